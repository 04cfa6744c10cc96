// Stand-ins for line recognition until it lands: nothing can be read.
#include "linerec/linerec.h"

i32 FirstRoundRecog(EnginePara*) { return -1; }
void CombineCloseLine(EnginePara*) {}
i32 SegLowConfChar(EnginePara*) { return 0; }
void CheckChnCharSegResults(EnginePara*) {}
void ReArrangeWords(LayoutContext*) {}
void CardPostRecog(EnginePara*) {}
