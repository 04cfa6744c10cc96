// Down-sampling of the camera picture and its edge map: 0 on an edge, 255
// elsewhere, one byte a pixel with no row padding.
#pragma once

#include "pipeline/frontend_records.h"

// Shrinks the grey picture to about 320 pixels on its long side into dst and
// refuses a dark picture. 1, -1 for a null pointer, -4 when too dark.
i32 ImageDownSample(ImageSizeInfo* info, const u8* gray, u8* dst);

// Turns the W x H picture into its edge map in place. The 4 x W x H bytes
// after the picture hold the two derivative arrays. 1, -1 for a null
// picture, -6 for sizes not a multiple of 4, -3 for weak edges.
i32 DetectEdge(u8* image, float a, float b, i32 width, i32 height);
void derrivative_x_y(const u8* image, i32 width, i32 height, i32* threshold);
void NonMaxSupp(u8* image, i32 width, i32 height, i32 low, i32 high);

// Sets a frame of n pixels to background.
void FillImageBound(u8* image, i32 n, const ImageSizeInfo* info);

// Removes specks, card borders and rules from the edge map. Uses the
// 5 x W x H bytes after the map as scratch.
void RemoveLongEdge(u8* image, i32 width, i32 height);
