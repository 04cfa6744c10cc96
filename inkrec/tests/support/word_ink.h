// Words written for the word recognisers' tests: letters from the template
// source shapes, scaled onto one baseline and placed side by side.
#pragma once
#include <string>
#include <vector>

#include "core/ink.h"

struct WordLayout {
  double scale = 0.6;      // source units (100 = capital height) to ink units
  double gap = 8;          // ink units between the boxes of neighbours
  int x = 10;              // left edge of the first letter
  int y = 10;              // top of the source frame
  std::vector<int> shape;  // per letter, the index of its way of writing (0 default)
  double wobble = 0;       // source units each corner may move, for a sloppier hand
  unsigned seed = 1;
};

// The letters' strokes in writing order, a point every two units or so.
// Letters without a source shape throw std::runtime_error.
ZelInk WriteWord(const std::u16string& word, const WordLayout& layout = {});
// Appends a stroke to an ink record; false when it no longer fits.
bool AddStroke(ZelInk* ink, const std::vector<InkPoint>& points);
// ASCII as it stands, every other unit as '?', for messages.
std::string Utf8(const std::u16string& s);
// The candidate-0 codes of n positions.
std::u16string Top1(const struct RCRESULT* results, int n);
