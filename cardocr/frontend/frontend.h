// The image front end as the pipeline calls it: down-sampling and edges,
// skew, rotation and scaling, the text-area finder, block cutting and the
// card border. Angles are in half-degrees.
#pragma once
#include "records/card_records.h"
#include "records/progress.h"

i32 ImageDownSample(ImageSizeInfo* info, const u8* gray, u8* dst, ProgressFn progress);
// Turns the picture into an edge map in place (0 edge, 255 background).
i32 DetectEdge(u8* image, float a, float b, i32 width, i32 height);
void FillImageBound(u8* image, i32 margin, const ImageSizeInfo* info);
void RemoveLongEdge(u8* image, i32 width, i32 height);
i32 GetImageSkew(LayoutContext* ctx, u8* edge, i32 width, i32 height);

i32 GetRotateImageSize(i32 angle, i32 width, i32 height, i32* outWidth, i32* outHeight);
i32 RotateImage(const u8* src, i32 srcWidth, i32 srcHeight, i32 angle, u8* dst, i32 width, i32 height);
i32 RotateColorImage(const u8* src, i32 srcWidth, i32 srcHeight, i32 angle, u8* dst, i32 width, i32 height);
i32 RotateEdgeImage(i32 angle, const u8* edge, u8* dst, ImageSizeInfo* info);
// Maps the corners of a box of the turned w x h frame into the W x H frame;
// the box comes packed: left | right << 16, then top | bottom << 16.
i32 getPointInSrcImg(u32 leftRight, u32 topBottom, i32 srcWidth, i32 srcHeight, i32 angle, i32 width, i32 height,
                     i32* xs, i32* ys);
i32 ScaleImageTo320x240(const u8* src, i32 width, i32 height, u8* dst);
// Quarter turns swap the sizes; -1 when the temporary copy is refused.
i32 rotateImg90(u8* image, i32* width, i32* height);
i32 rotateImg270(u8* image, i32* width, i32* height);
i32 rotateImg180(u8* image, i32 width, i32 height);

i32 FindTextArea(u8* edge, i32 width, i32 height, LayoutContext* ctx);
void AmendTextBlockBound(LayoutContext* ctx, ImageSizeInfo info);
i32 RotateImageBlocks(LayoutContext* ctx, const u8* gray, ImageSizeInfo* info);

// Looks for the card's four edges on a 320 x 240 thumbnail. sides: left,
// top, right, bottom, 1 when found; box receives the found positions.
// 0 when a side was found, -1 when none, 260 when the scratch heap refused
// a request, kBorderNoMemory when there was no memory for the heap itself:
// the card is then not read, where 260 crops it by its text.
// With the text's box (thumbnail pixels) the search runs between the
// thumbnail's edges and the text; without, in fixed strips along the edges.
inline constexpr i16 kBorderNoMemory = -12;
i16 BorderLocationImg(const u8* thumb, i32 width, i32 height, u8* sides, BoundBox* box, const BoundBox* text = nullptr);
