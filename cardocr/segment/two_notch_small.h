// The small two-notch rule's case with notches on both sides, which the
// rule's entry hands over to.
#pragma once
#include "segment/seg_frame.h"

i32 TwoNotchSmallBothSides(const SegFrame& f);
