// Ink as a screen that reports each pixel the pen moves to would give it.
#pragma once
#include "cli/ink_file.h"

// The stroke's points k times the file's, joined one pixel at a time (eight
// looks a pixel, rounded), as samples/ink/every_pixel.awk draws it.
Stroke EveryPixel(const Stroke& s, i32 k);
