// Stand-ins for the image front end until it lands: each answers "nothing
// found", so a recognition stops cleanly at the text-area search.
#include "pipeline/frontend.h"

i32 ImageDownSample(ImageSizeInfo* info, const u8* gray, u8* dst)
{
    // The null checks come first, so a refused call leaves info untouched.
    if (info == nullptr || gray == nullptr || dst == nullptr) return -1;
    // The division drops the remainder: a width of 643 gives downWidth 128, and 128 * 5 = 640, so
    // the last 3 columns have no downsampled counterpart. dst is not written.
    info->factor = 5;
    info->downWidth = info->width / 5;
    info->downHeight = info->height / 5;
    return 1;
}

i32 DetectEdge(u8* image, float, float, i32, i32) { return image == nullptr ? -1 : 1; }
void FillImageBound(u8*, i32, const ImageSizeInfo*) {}
void RemoveLongEdge(u8*, i32, i32) {}
i32 GetImageSkew(LayoutContext*, u8*, i32, i32) { return 0; }

i32 GetRotateImageSize(i32, i32 width, i32 height, i32* outWidth, i32* outHeight)
{
    *outWidth = width;
    *outHeight = height;
    return 1;
}

i32 RotateImage(const u8*, i32, i32, i32, u8*, i32, i32) { return 1; }
i32 RotateColorImage(const u8*, i32, i32, i32, u8*, i32, i32) { return 1; }

i32 RotateEdgeImage(i32, const u8* edge, u8* dst, ImageSizeInfo* info)
{
    // info is not checked, so it must be valid. The turned sizes repeat the unturned ones, which
    // agrees with the skew of 0 from GetImageSkew.
    if (edge == nullptr || dst == nullptr) return -1;
    info->edgeWidth = info->downWidth;
    info->edgeHeight = info->downHeight;
    info->rotWidth = info->width;
    info->rotHeight = info->height;
    return 1;
}

i32 getPointInSrcImg(u32 leftRight, u32 topBottom, i32 srcWidth, i32 srcHeight, i32, i32, i32, i32* xs,
                     i32* ys)
{
    // The low half holds the first edge, the high half the second. The i16 cast restores the sign,
    // so 0xFFFF becomes -1 and not 65535.
    const i32 left = static_cast<i16>(leftRight & 0xFFFF);
    const i32 right = static_cast<i16>(leftRight >> 16);
    const i32 top = static_cast<i16>(topBottom & 0xFFFF);
    const i32 bottom = static_cast<i16>(topBottom >> 16);
    const i32 x[4] = {left, right, right, left};
    const i32 y[4] = {top, top, bottom, bottom};
    i32 inside = 1;
    for (int i = 0; i < 4; i++) {
        xs[i] = x[i];
        ys[i] = y[i];
        // One corner outside clears the result, yet all four are still written. x equal to
        // srcWidth already counts as outside.
        if (x[i] < 0 || x[i] >= srcWidth || y[i] < 0 || y[i] >= srcHeight) inside = 0;
    }
    return inside;
}

i32 ScaleImageTo320x240(const u8*, i32, i32, u8*) { return 1; }
i32 rotateImg90(u8*, i32*, i32*) { return 0; }
i32 rotateImg270(u8*, i32*, i32*) { return 0; }
i32 rotateImg180(u8*, i32, i32) { return 0; }

i32 FindTextArea(u8* edge, i32, i32, LayoutContext*) { return edge == nullptr ? -1 : -6; }
void AmendTextBlockBound(LayoutContext*, ImageSizeInfo) {}
i32 RotateImageBlocks(LayoutContext*, const u8*, ImageSizeInfo*) { return 1; }

i16 BorderLocationImg(const u8*, i32, i32, u8* sides, BoundBox*)
{
    // sides needs room for four bytes; they are zeroed so that no stale value accompanies the -1.
    for (int i = 0; i < 4; i++) sides[i] = 0;
    return -1;
}
