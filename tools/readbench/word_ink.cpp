/*
 * Turns a word into pen strokes by distorting one stored shape per letter and setting the results
 * side by side on a line. Shapes come either from pen samples keyed by hand and character, or from
 * a corpus library that is first scaled into the box. Both routes gather pointers to their shapes
 * and share one layout routine, which returns each letter by itself as well as the joined line.
 * The random generator is passed through by reference, so the order of draws decides the ink a
 * seed gives.
 */
#include "word_ink.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace words {

namespace {

constexpr double kXHeight = 60;
constexpr int kLeftMargin = 10;
// The corpus frame's capitals, 100 high, stand 120 high from y 40 in the box.
constexpr double kBoxPerCorpus = 1.2;
constexpr double kBoxCapTop = 40;

// The interface drops points left of or above the box: a letter whose
// changes carry it past an edge moves back in whole, so that read alone it
// is the same ink as in the word.
strokes::Ink InsideBox(strokes::Ink letter) {
  // Starting from 0 means only negative coordinates cause a move: a leftmost x of -8 adds 8 to
  // every x, while a letter already inside stays put.
  int left = 0, top = 0;
  for (const strokes::InkStroke& s : letter) {
    for (const InkPoint& p : s) {
      left = std::min(left, static_cast<int>(p.x));
      top = std::min(top, static_cast<int>(p.y));
    }
  }
  for (strokes::InkStroke& s : letter) {
    for (InkPoint& p : s) p = {static_cast<i16>(p.x - left), static_cast<i16>(p.y - top)};
  }
  return letter;
}

// The shapes side by side from x = kLeftMargin, each with the pen-path writer's changes.
WrittenWord WriteShapes(const std::vector<const strokes::Shape*>& shapes, const Spacing& spacing, strokes::Rng& rng) {
  WrittenWord out;
  strokes::Ink& line = out.line;
  int cursor = kLeftMargin;
  for (const strokes::Shape* shape : shapes) {
    out.letters.push_back(InsideBox(strokes::Distort(*shape, rng, strokes::kBoxWriter, &strokes::kPenBox)));
    // A copy is shifted, so the entry in out.letters keeps its own position; only x changes, which
    // leaves heights equal in both.
    strokes::Ink letter = out.letters.back();
    int left = INT_MAX;
    for (const strokes::InkStroke& s : letter) {
      for (const InkPoint& p : s) left = std::min(left, static_cast<int>(p.x));
    }
    // The first letter takes no gap and draws no random number. Later, a draw of 0.5 gives 30
    // units.
    const int gap =
        line.empty() ? 0 : static_cast<int>(std::lround(rng.Uniform(spacing.minGap, spacing.maxGap) * kXHeight));
    // Puts the letter's leftmost point exactly at cursor + gap: with cursor 50, gap 30 and left 22
    // the shift is 58.
    const int shift = cursor + gap - left;
    for (strokes::InkStroke& s : letter) {
      for (InkPoint& p : s) p.x = static_cast<i16>(p.x + shift);
    }
    cursor = InkRight(letter);
    line.insert(line.end(), letter.begin(), letter.end());
  }
  return out;
}

}  // namespace

PenHands::PenHands(const std::vector<strokes::PenSample>& samples) {
  // emplace keeps the first sample for a repeated hand and character.
  for (const strokes::PenSample& s : samples) shapes_.emplace(std::make_pair(s.hand, char16_t{s.code}), s.shape);
}

const strokes::Shape* PenHands::Find(char hand, char16_t c) const {
  auto found = shapes_.find({hand, c});
  // Hand 'P' stands in for a character the requested hand lacks. The result points into shapes_,
  // so it must not outlive this object.
  if (found == shapes_.end()) found = shapes_.find({'P', c});
  return found == shapes_.end() ? nullptr : &found->second;
}

bool PenHands::Writes(const std::u16string& word) const {
  // Checking 'P' alone is enough for any hand, because Find falls back to it.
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
  std::vector<const strokes::Shape*> shapes;
  for (const char16_t c : word) {
    // Characters with no shape are skipped, so the result can hold fewer letters than the word.
    if (const strokes::Shape* shape = hands.Find(hand, c)) shapes.push_back(shape);
  }
  return WriteShapes(shapes, spacing, rng);
}

HandLetters InBox(const strokes::ShapeLibrary& hand) {
  HandLetters out;
  for (const auto& [code, shapes] : hand) {
    // Without this skip, a code with no shapes would get an empty entry and Writes would accept
    // it.
    if (shapes.empty()) continue;
    strokes::Shape& box = out[static_cast<char16_t>(code)];
    for (const strokes::Stroke& s : shapes.front()) {
      box.emplace_back();
      // Only y gets the offset: the corpus baseline 100 lands on 40 + 120 = 160.
      for (const strokes::Point& p : s) box.back().push_back({p.x * kBoxPerCorpus, kBoxCapTop + p.y * kBoxPerCorpus});
    }
  }
  return out;
}

bool Writes(const HandLetters& hand, const std::u16string& word) {
  return std::all_of(word.begin(), word.end(), [&](char16_t c) { return hand.count(c) > 0; });
}

WrittenWord WriteWord(const HandLetters& hand, const std::u16string& word, const Spacing& spacing, strokes::Rng& rng) {
  std::vector<const strokes::Shape*> shapes;
  // at throws for a missing letter, so check the word with Writes first.
  for (const char16_t c : word) shapes.push_back(&hand.at(c));
  return WriteShapes(shapes, spacing, rng);
}

}  // namespace words
