// The re-ranker is not in this build yet: the candidates keep the order and
// distances the classifier gave them.
#include "template/hw_stages.h"

u32 HWX_RerankCandidates(const u16*, u8*, HWXCandidate*, u32*, i32, const u8*, const u8*, i32, u16*) {
  return 0;
}
