// The pre-detector, the re-ranker and the later list stages are not in this
// build yet: the pre-detector finds nothing special and the later stages
// leave the list as it is.
#include "template/hw_stages.h"

i32 HWX_DetectSpecialShape(const u16*, const HWXContext*) { return 0; }

i32 HWX_PostProcess(const u16*, u8*, HWXCandidate*, i32 n, const HWTemplateModel*, u32, u32, u8*) { return n; }

i32 HWX_ApplySizeRules(const HWXContext*, const u16*, HWXCandidate*, i32 n) { return n; }

i32 HWX_FoldCaseWidth(HWXCandidate*, i32 n, const HWXContext*) { return n; }
