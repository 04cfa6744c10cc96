// Size tests of one character's ink, shared by the entry points and the word
// recognisers. Coordinates are those of the ink.
#pragma once
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

constexpr u16 kDotCode = '.';
// Every caller measures a dot with this span.
constexpr i32 kDotSpan = 7;

// One stroke of at most kMaxCharPoints points, and at most one point or an
// extent below span both ways.
i32 IsDotSize(const InkC* ink, i32 span);
// One stroke of at most kMaxCharPoints points, and one point or a small
// stroke read with a poor distance.
i32 IsDotPostConfirm(const InkC* ink, i16 distance);
// One stroke too small to be a gesture; ctx does not change the answer.
i32 IsTooShort(const InkC* ink, const RCCONTEXT* ctx);
u16 zelGetDotSizeCode(const RCCONTEXT* ctx);
