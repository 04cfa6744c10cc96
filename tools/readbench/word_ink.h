// Words written from the validation pen paths or from a hand of the corpus:
// each character in the 200 x 200 box frame of the pen paths, with a
// writer's changes from one letter to the next, put side by side on one line.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "distort.h"
#include "pen_paths.h"

namespace words {

// The pen paths by hand and character; a character the hand never wrote is
// taken from the printing hand.
class PenHands {
 public:
  explicit PenHands(const std::vector<strokes::PenSample>& samples);
  // Null when no hand wrote the character.
  const strokes::Shape* Find(char hand, char16_t c) const;
  bool Writes(const std::u16string& word) const;

 private:
  std::map<std::pair<char, char16_t>, strokes::Shape> shapes_;
};

// The empty columns between one letter and the next, in parts of the
// x-height (60 ink units): negative gaps overlap.
struct Spacing {
  double minGap, maxGap;
};

struct WrittenWord {
  strokes::Ink line;                  // letters left to right from x = 10
  std::vector<strokes::Ink> letters;  // each alone in its 200 x 200 box
};

// On the box frame's lines: capitals on 40..160, small letters on 100..160.
WrittenWord WriteWord(const PenHands& hands, char hand, const std::u16string& word, const Spacing& spacing,
                      strokes::Rng& rng);

// A hand of the corpus: the first shape of each code it writes, moved from
// the corpus frame (capitals 0..100, baseline at 100) onto the box lines, so
// that its own x-height, ascenders and descenders stay as the font drew them.
using HandLetters = std::map<char16_t, strokes::Shape>;
HandLetters InBox(const strokes::ShapeLibrary& hand);
bool Writes(const HandLetters& hand, const std::u16string& word);
// Every letter of the word must be in the hand.
WrittenWord WriteWord(const HandLetters& hand, const std::u16string& word, const Spacing& spacing, strokes::Rng& rng);

// The right end of the ink.
int InkRight(const strokes::Ink& ink);

}  // namespace words
