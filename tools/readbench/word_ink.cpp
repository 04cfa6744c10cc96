#include "word_ink.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace words {

namespace {

constexpr double kXHeight = 60;
constexpr int kLeftMargin = 10;

}  // namespace

PenHands::PenHands(const std::vector<strokes::PenSample>& samples) {
  for (const strokes::PenSample& s : samples) shapes_.emplace(std::make_pair(s.hand, char16_t{s.code}), s.shape);
}

const strokes::Shape* PenHands::Find(char hand, char16_t c) const {
  auto found = shapes_.find({hand, c});
  if (found == shapes_.end()) found = shapes_.find({'P', c});
  return found == shapes_.end() ? nullptr : &found->second;
}

bool PenHands::Writes(const std::u16string& word) const {
  return std::all_of(word.begin(), word.end(), [&](char16_t c) { return Find('P', c) != nullptr; });
}

int InkRight(const strokes::Ink& ink) {
  int right = INT_MIN;
  for (const strokes::InkStroke& s : ink) {
    for (const InkPoint& p : s) right = std::max(right, static_cast<int>(p.x));
  }
  return right;
}

WrittenWord WriteWord(const PenHands& hands, char hand, const std::u16string& word, const Spacing& spacing,
                      strokes::Rng& rng) {
  WrittenWord out;
  strokes::Ink& line = out.line;
  int cursor = kLeftMargin;
  for (const char16_t c : word) {
    const strokes::Shape* shape = hands.Find(hand, c);
    if (shape == nullptr) continue;
    out.letters.push_back(strokes::Distort(*shape, rng, strokes::kBoxWriter, &strokes::kPenBox));
    strokes::Ink letter = out.letters.back();
    int left = INT_MAX;
    for (const strokes::InkStroke& s : letter) {
      for (const InkPoint& p : s) left = std::min(left, static_cast<int>(p.x));
    }
    const int gap =
        line.empty() ? 0 : static_cast<int>(std::lround(rng.Uniform(spacing.minGap, spacing.maxGap) * kXHeight));
    const int shift = cursor + gap - left;
    for (strokes::InkStroke& s : letter) {
      for (InkPoint& p : s) p.x = static_cast<i16>(p.x + shift);
    }
    cursor = InkRight(letter);
    line.insert(line.end(), letter.begin(), letter.end());
  }
  return out;
}

}  // namespace words
