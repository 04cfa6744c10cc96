// The rectangle of ink coordinates shared by the API and the recognisers.
#pragma once
#include "core/types.h"

struct InkRect {
  i16 top;
  i16 left;
  i16 right;
  i16 bottom;
};
static_assert(sizeof(InkRect) == 8, "four 16-bit edges");

// Two conventions for a rectangle's size: the span between its edges, and
// the count of pixels when both edges are inside it.
inline i32 SpanWidth(const InkRect& r) { return r.right - r.left; }
inline i32 SpanHeight(const InkRect& r) { return r.bottom - r.top; }
inline i32 InclusiveWidth(const InkRect& r) { return r.right + 1 - r.left; }
inline i32 InclusiveHeight(const InkRect& r) { return r.bottom + 1 - r.top; }
