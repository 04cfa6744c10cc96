// Rules the dispatcher reaches that are not built yet: each declines, so the
// dispatcher goes on or keeps the box whole.
#include "segment/splitter.h"

i32 Segment_NoPoint(SplitContext*, i32) { return 0; }
i32 SegChar_UpZero_S(SplitContext*, i32) { return 0; }
i32 SegChar_DownZero_S(SplitContext*, i32) { return 0; }
i32 SegChar_DownZero_L(SplitContext*, i32) { return 0; }
