// Syllables and lines written from jamo: each syllable's jamo placed where a
// writer puts them for its vowel's shape, and lines of such syllables with
// word gaps, a drifting baseline and a changing size, as a hand writes them.
#pragma once
#include <string>
#include <vector>

#include "distort.h"
#include "jamo_source.h"

namespace jamo {

// The jamo of one character and the way each is written: initial (or the
// lone jamo), vowel, final; 0 where there is none.
struct SyllablePick {
  char16_t jamo[3] = {};
  size_t way[3] = {};
};

// The initial, vowel and final (0 = none) of syllable u; false when u is
// not a syllable.
bool Decompose(char16_t u, char16_t out[3]);

// How a hand places the parts: each part's box moves by up to `jitter`
// units of the 100-unit frame, and with chance `runOn` the pen runs on from
// the vowel into the final without lifting.
struct SyllableStyle {
  double jitter = 0;
  double runOn = 0;
};

// The jamo of a source, by compatibility code.
class JamoSet {
 public:
  explicit JamoSet(std::vector<Jamo> all);
  const std::vector<Jamo>& all() const { return all_; }
  // The jamo of the syllable (or lone jamo) u, each jamo's way chosen by
  // rng; false when u is neither or a jamo has no shape.
  bool Pick(char16_t u, strokes::Rng& rng, SyllablePick* out) const;
  // The picked jamo in a 100 x 100 frame; parts, when given, receives the
  // strokes each part adds (a run-on final adds one fewer). False when a
  // jamo or way is missing.
  bool Write(const SyllablePick& pick, const SyllableStyle& style, strokes::Rng& rng, strokes::Shape* out,
             int parts[3] = nullptr) const;
  // Pick and Write with a steady hand.
  bool Compose(char16_t u, strokes::Rng& rng, strokes::Shape* out) const;

 private:
  const Jamo* Find(char16_t u) const;
  std::vector<Jamo> all_;
};

struct LineStyle {
  double size = 60;           // ink units of a syllable's frame
  double syllableGap = 0.08;  // of the size, between syllables of a word
  double wordGap = 0.7;       // of the size, between words
  double drift = 0.12;        // of the size, the baseline's wander over the line
  double sizeJitter = 0.12;   // log-range of one syllable's size
};

// A line of words (spaces between them) written left to right from x, y.
// False when a character cannot be composed. perChar, when given, receives
// the stroke count of each character written.
bool WriteLine(const JamoSet& set, const std::u16string& text, const LineStyle& style, const strokes::Distortion& hand,
               strokes::Rng& rng, strokes::Ink* out, std::vector<int>* perChar = nullptr);

}  // namespace jamo
