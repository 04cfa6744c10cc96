/*
 * Makes the ink pairs of the step test and prints what their readings gave. ReadSteps passes each
 * ink through AtHeight and then LowestMovedDown, so its two readings differ by one unit in one
 * point. Both functions work on copies.
 */
#include "step_sweep.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace strokes {

// Ink with no points or no height keeps its size, and *k is 1.
Ink AtHeight(const Ink& ink, int h, double* k) {
  int top = INT_MAX, bottom = INT_MIN;
  for (const InkStroke& s : ink) {
    for (const InkPoint& p : s) {
      top = std::min(top, static_cast<int>(p.y));
      bottom = std::max(bottom, static_cast<int>(p.y));
    }
  }
  *k = bottom > top ? static_cast<double>(h) / (bottom - top) : 1;
  // The top lands where the scaling puts it, the rest at exact offsets from it.
  const int newTop = static_cast<int>(std::lround(top * *k));
  Ink out = ink;
  for (InkStroke& s : out) {
    for (InkPoint& p : s) {
      p.x = static_cast<i16>(std::lround(p.x * *k));
      // Rounding each y by itself could miss h: y from -1 to 1 at h 3 gives k 1.5 and -2 to 2, 4
      // high, where this gives -2 to 1.
      p.y = static_cast<i16>(newTop + std::lround((p.y - top) * *k));
    }
  }
  return out;
}

Ink LowestMovedDown(const Ink& ink) {
  Ink out = ink;
  InkPoint* lowest = nullptr;
  for (InkStroke& s : out) {
    for (InkPoint& p : s) {
      if (lowest == nullptr || p.y > lowest->y) lowest = &p;
    }
  }
  if (lowest != nullptr) ++lowest->y;
  return out;
}

std::vector<int> StepHeights(bool everyHeight) {
  std::vector<int> out;
  if (everyHeight) {
    for (int h = 30; h < 420; ++h) out.push_back(h);
    return out;
  }
  // For 50 the steps run from 48 to 49 up to 51 to 52.
  for (const int p : {50, 100, 200, 400}) {
    for (int h = p - 2; h <= p + 1; ++h) out.push_back(h);
  }
  return out;
}

void PrintStepHead(const char* what) {
  std::printf("%s read at ink height H and again with the lowest point one unit down (H + 1), area scaled alike\n",
              what);
  std::printf("%-18s %12s %6s %8s %12s %12s\n", "group", "step", "read", "changed", "right>wrong", "wrong>right");
}

void PrintSteps(const char* group, const std::vector<int>& heights, const std::vector<StepCount>& counts) {
  for (size_t i = 0; i < heights.size() && i < counts.size(); ++i) {
    const StepCount& c = counts[i];
    // The step takes 4 + 4 + 4 characters, the 12 of the head's column.
    std::printf("%-18s %4d -> %-4d %6d %8d %12d %12d\n", group, heights[i], heights[i] + 1, c.read, c.changed,
                c.rightToWrong, c.wrongToRight);
  }
}

}  // namespace strokes
