// Turning pictures, edge maps and text blocks by the card's skew, quarter
// turns, the border thumbnail and the mapping of corners back into the
// camera picture (declared in frontend.h). Whole pictures use double
// precision and nearest neighbour; the edge map and blocks 16.16 fixed
// point. Angles are in half-degrees.
#pragma once

#include "frontend/frontend.h"

// Cuts one block out of the grey picture, turned by its angle, into its
// pixels from row 5 on. 1, or -1 (image set to 255) when it reaches outside.
i32 RotateOneBlock(LayoutContext* ctx, const u8* gray, const ImageSizeInfo* info, BlockRect* block);
void ColorToGreen(const u8* color, u8* gray, i32 width, i32 height);
