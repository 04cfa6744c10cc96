// The benchmarks' step test: each item read with its ink H units high, the
// writing area scaled alike, and again with only its lowest point moved one
// unit down (H + 1 high). A rule whose lengths jump at some writing size
// shows as a peak of changed answers at that step.
#pragma once
#include <string>
#include <vector>

#include "distort.h"

namespace strokes {

// The ink scaled so that its height (bottom - top) is exactly h; *k is the
// factor, for the writing area.
Ink AtHeight(const Ink& ink, int h, double* k);
// The same ink one unit higher: its lowest point (the first met) one unit down.
Ink LowestMovedDown(const Ink& ink);

// The heights H each step starts from: every height from 30 to 419, or a
// fine sweep around 50, 100, 200 and 400 (each from two below to one above).
std::vector<int> StepHeights(bool everyHeight);

struct StepCount {
  int read = 0, changed = 0, rightToWrong = 0, wrongToRight = 0;
};

// read(ink, k) gives the first answer of the ink, the area scaled by k.
template <typename Read>
void ReadSteps(const Ink& ink, const std::u16string& want, const std::vector<int>& heights, Read read,
               std::vector<StepCount>* counts) {
  counts->resize(heights.size());
  for (size_t i = 0; i < heights.size(); ++i) {
    double k = 1;
    const Ink at = AtHeight(ink, heights[i], &k);
    const std::u16string low = read(at, k), high = read(LowestMovedDown(at), k);
    StepCount& c = (*counts)[i];
    ++c.read;
    c.changed += low != high;
    c.rightToWrong += low == want && high != want;
    c.wrongToRight += low != want && high == want;
  }
}

// The table's head, then one row per step for each group.
void PrintStepHead(const char* what);
void PrintSteps(const char* group, const std::vector<int>& heights, const std::vector<StepCount>& counts);

}  // namespace strokes
