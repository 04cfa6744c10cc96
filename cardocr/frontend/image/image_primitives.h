// The card engine's small image library: byte loops, fixed-point
// trigonometry, a line drawer, a strip crop, smoothing and dilation,
// connected components and a Canny edge detector. Pictures are 8-bit grey;
// where a primitive takes a width its rows are PaddedStride(width) bytes.
// The crop, smoothing, dilation, labelling and edge detector work on the
// scratch heap (scratch_heap.h).
#pragma once

#include "frontend/image/img_types.h"

// Rectangle for the crop, x1 and y1 exclusive.
struct StripRect {
  u16 x0;
  u16 x1;
  u16 y0;
  u16 y1;
};

// One labelled component; right and bottom are inclusive.
struct ComponentRecord {
  u16 left;
  u16 right;
  u16 top;
  u16 bottom;
  i32 pixelCount;  // 0 marks a record merged into `link` while labelling
  i32 link;
  u16 widestRun;
  u16 renumber;
};
static_assert(sizeof(ComponentRecord) == 20);

// 65536 x cos(i half-degrees), floored, for i = 0..180.
extern const i32 Vorlix_Cos_IndexTable[181];

void __memset__(void* dst, i32 value, i32 n);
void* __memcpy__(void* dst, const void* src, i32 n);

// 16.16 fixed point; a in half-degrees, 0 beyond +-360.
i32 qCos(i32 a);
i32 qSin(i32 a);

// Draws a 4-connected line; both ends must lie inside the picture.
i32 PNLine(i32 value, u8* image, i32 stride, i32 x0, i32 y0, i32 x1, i32 y1);

// Crops rect out of src onto the heap (width rounded down to a multiple of
// 4). The caller gives back outWidth x outHeight bytes. nullptr on refusal.
u8* ImgExtFit_Track_ROI(const u8* src, i32 srcWidth, i32 srcHeight, i32* outWidth, i32* outHeight, StripRect rect);

// 3 x 3 binomial smoothing in place; 0, or 260 when the heap refuses.
i32 ImgGaussSmooth(u8* image, i32 width, i32 height);

// Bridges one-pixel gaps of a 0/255 picture; 0, or 260 when the heap refuses.
i32 dilation(u8* image, i32 width, i32 height);

// Components of the pixels equal to value (8-connected when connectivity is
// non-zero). The records stay on the heap for the caller to give back
// (count x sizeof(ComponentRecord) bytes). nullptr when there is none, the
// width is above 395, or the heap refuses.
ComponentRecord* CCAnalysis(const u8* image, i32 width, i32 height, i32* count, i32 connectivity, i32 value);

// Edge map of src into dst: 255 on edges, 0 elsewhere. 0, or -1 for a null
// picture or a heap refusal.
i32 CannyEdge(const u8* src, u8* dst, i32 low, i32 high, i32 width, i32 height, i32 percent);
