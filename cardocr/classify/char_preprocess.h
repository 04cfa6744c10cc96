// Character image preprocessing shared by the classifiers (and by the model
// trainer, so that training and reading run the same arithmetic). Images are
// row-major, 0 ink, any other value paper; row 0 is the printed lower edge.
#pragma once
#include "records/boxes.h"
#include "records/char_recog_records.h"
#include "records/krd_types.h"
#include "records/template_card.h"

// Removes isolated pixels and short one-pixel spurs inside box (right and
// bottom exclusive). Does nothing for a box under 2 x 2 or not inside the
// image.
void SmoothInsideBox(u8* image, i32 width, i32 height, BoundBox box);
void SmoothCorner(BoundBox* box, u8* image, i32 width);
void SmoothBoundary(BoundBox* box, u8* image, i32 width);

// Cuts the image to its ink in place. No ink, or ink touching all four
// borders: unchanged.
void BoundText(u8* image, i32* width, i32* height);
// Both classifiers start here: smooths the context's whole image and cuts it
// to its ink (its width and height become the ink's; inkLeft and inkTop tell
// where the ink began). False, with the card's lowInk set, when the ink is
// lower than half the image.
bool SmoothAndBound(CharRecogContext* context);
void LinearNorm_UnequalRate(const u8* src, i32 width, i32 height, u8* dst, i32 n);
// Latin: 32 x 32 into normImage, with the colon test; -1 for a null image
// or a side above 254.
i32 EngNormalize(TemplateCard* card, u8* image, i32 width, i32 height);
// Chinese: 64 x 64 into normImage; -1 for a null image or a side above 256.
i32 ChsNormalize(TemplateCard* card, u8* image, i32 width, i32 height);
// Keeps only contour pixels (0); everything else becomes 255.
void GetEdge(u8* image, i32 width, i32 height);
// 64 bytes: four direction counters per zone of a 32 x 32 contour image.
void GetDirEng(const u8* contour32, u8* feature64, i32 grid);
// 440 bytes: the 7 x 7, 6 x 6 and 5 x 5 zone grids of a 64 x 64 contour.
i32 ChsDirFea(const u8* contour64, u8* feature440);

// Profiles and notches of the context's (unscaled) image into the record.
void FindExtremePoint(CharRecogContext* context, CharRecogRecord* record);
void GetVertExPoint(CharRecogContext* context, CharRecogRecord* record);
void GetHoriExPoint(CharRecogContext* context, CharRecogRecord* record);

enum class NotchDirection { kVertical, kHorizontal };
void GetExtremePoints(CharRecogRecord* record, NotchDirection direction, i32 n);
