// Stand-ins for line recognition until it lands: nothing can be read.
#include "linerec/chs_seg_check.h"
#include "linerec/linerec.h"

i32 SegLowConfChar(EnginePara*) { return 0; }
void CheckChnCharSegResults(EnginePara*) {}
void ReArrangeWords(LayoutContext*) {}
void CardPostRecog(EnginePara*) {}

i32 SearchPostCodeInText(const u16*, i32*, i32*) { return 0; }
