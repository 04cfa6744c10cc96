// Down-sampling of the camera picture and its edge map: 0 on an edge, 255
// elsewhere, one byte a pixel with no row padding.
#pragma once

#include "frontend/frontend.h"

// ImageDownSample shrinks the grey picture to about 320 pixels on its long
// side and refuses a dark one (-4). DetectEdge turns the W x H picture into
// its edge map in place, with the 4 x W x H bytes after the picture holding
// the two derivative arrays: 1, -1 for a null picture, -6 for sizes not a
// multiple of 4, -3 for weak edges. RemoveLongEdge uses the 5 x W x H bytes
// after the map as scratch.
void derrivative_x_y(const u8* image, i32 width, i32 height, i32* threshold);
void NonMaxSupp(u8* image, i32 width, i32 height, i32 low, i32 high);
