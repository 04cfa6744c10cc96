// Template-engine ink for tests: strokes of points, each closed by a pen-up
// {0xFFFF, 0}, the whole closed by the end point {0xFFFF, 0xFFFF}.
#pragma once
#include <initializer_list>
#include <vector>

#include "core/types.h"

struct HWPoint {
  i32 x, y;
};
using HWStroke = std::vector<HWPoint>;

std::vector<u16> HWInkOf(const std::vector<HWStroke>& strokes);
// n evenly spaced points from (x0, y0) to (x1, y1), both ends included.
HWStroke HWLine(i32 x0, i32 y0, i32 x1, i32 y1, i32 n);
// Lines through the corners, each leg with n points.
HWStroke HWPolyline(std::initializer_list<HWPoint> corners, i32 n);
