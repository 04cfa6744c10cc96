// Turning pictures, edge maps and text blocks by the card's skew, quarter
// turns, the border thumbnail and the mapping of corners back into the
// camera picture. Angles are in half-degrees.
#pragma once

#include "pipeline/frontend_records.h"

// Whole pictures, double precision, nearest neighbour.
i32 GetRotateImageSize(i32 a, i32 width, i32 height, i32* outWidth, i32* outHeight);
i32 RotateImage(const u8* src, i32 width, i32 height, i32 a, u8* dst, i32 w, i32 h);
i32 RotateColorImage(const u8* src, i32 width, i32 height, i32 a, u8* dst, i32 w, i32 h);
// Corners (left, top), (right, top), (right, bottom), (left, bottom) of box
// in the turned w x h frame, mapped into the width x height picture. 1 when
// all four lie inside it.
i32 getPointInSrcImg(BoundBox box, i32 width, i32 height, i32 a, i32 w, i32 h, i32* xs,
                     i32* ys);
i32 ScaleImageTo320x240(const u8* src, i32 w, i32 h, u8* dst);
void ColorToGreen(const u8* color, u8* gray, i32 width, i32 height);

// In place; the quarter turns swap *w and *h and return -1 (nothing
// changed) when their temporary copy cannot be allocated.
i32 rotateImg90(u8* image, i32* w, i32* h);
i32 rotateImg270(u8* image, i32* w, i32* h);
i32 rotateImg180(u8* image, i32 w, i32 h);

// Edge map and blocks, 16.16 fixed point.
i32 RotateEdgeImage(i32 a, const u8* edge, u8* dst, ImageSizeInfo* info);
i32 RotateImageBlocks(LayoutContext* ctx, const u8* gray, const ImageSizeInfo* info);
i32 RotateOneBlock(LayoutContext* ctx, const u8* gray, const ImageSizeInfo* info,
                   BlockRect* block);
void AmendTextBlockBound(LayoutContext* ctx, ImageSizeInfo info);
