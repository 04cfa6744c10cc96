// Until the splitter lands, a low-confidence box stays whole.
#include "segment/split_context.h"

i32 SegmentEngChar(SplitContext*, i32) { return 1; }
