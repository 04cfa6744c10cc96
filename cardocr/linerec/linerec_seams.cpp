// Stand-ins for line recognition until it lands: nothing can be read.
#include "linerec/case_fixes.h"
#include "linerec/chs_seg_check.h"
#include "linerec/chs_surnames.h"
#include "linerec/colon_split.h"
#include "linerec/linerec.h"
#include "linerec/number_lines.h"

i32 FirstRoundRecog(EnginePara*) { return -1; }
void CombineCloseLine(EnginePara*) {}

// A result below 2 tells SegLowConfChar that the line was not split, so its line index moves by
// one and the address test still runs.
i32 SeparateLineByColon(EnginePara*) { return 1; }
// Only the count is written, so the position array holds nothing to read after this call.
void FindColonInLine(LayoutContext*, i32, i32*, i32* count) {
    if (count != nullptr) *count = 0;
}
void GetPostCode(EnginePara*, LayoutNode*) {}

i32 IsNumeric(u16 code) { return code >= '0' && code <= '9' ? 1 : 0; }
void ChangePunc(EnginePara*, i32, i32) {}
void CombineChar(EnginePara*, i32) {}
// Leaves the cell as it reads, so DigitRule's floor of 50 reaches only cells that already hold a
// digit.
void ChangeToNumeric(EnginePara*, CharCell*, i32) {}
void ChangeToCharacter(EnginePara*, i32, i32, i32, i32) {}
void AdjustInsideWord(EnginePara*, i32, i32, i32) {}
i32 IsInvalidLine(LayoutContext*, i32, i32) { return 0; }

i32 IsFrequentChsNameChar(u16, i32*) { return 0; }
i32 IsFrequentChsName(u16, u16) { return 0; }

void FindChsKeyword(EnginePara*, LayoutNode*, i32) {}
