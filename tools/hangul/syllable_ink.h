// Syllables and lines written from jamo: each syllable's jamo placed where a
// writer puts them for its vowel's shape, and lines of such syllables with
// word gaps, a drifting baseline and a changing size, as a hand writes them.
#pragma once
#include <string>
#include <vector>

#include "distort.h"
#include "jamo_source.h"

namespace jamo {

// The jamo of a source, by compatibility code.
class JamoSet {
 public:
  explicit JamoSet(std::vector<Jamo> all);
  // One way of writing the syllable (or lone jamo) u in a 100 x 100 frame,
  // each jamo's way chosen by rng; false when a jamo has no shape.
  bool Compose(char16_t u, strokes::Rng& rng, strokes::Shape* out) const;

 private:
  const Jamo* Find(char16_t u) const;
  std::vector<Jamo> all_;
};

struct LineStyle {
  double size = 60;         // ink units of a syllable's frame
  double syllableGap = 0.08;  // of the size, between syllables of a word
  double wordGap = 0.7;       // of the size, between words
  double drift = 0.12;        // of the size, the baseline's wander over the line
  double sizeJitter = 0.12;   // log-range of one syllable's size
};

// A line of words (spaces between them) written left to right from x, y.
// False when a character cannot be composed. perChar, when given, receives
// the stroke count of each character written.
bool WriteLine(const JamoSet& set, const std::u16string& text, const LineStyle& style,
               const strokes::Distortion& hand, strokes::Rng& rng, strokes::Ink* out,
               std::vector<int>* perChar = nullptr);

}  // namespace jamo
