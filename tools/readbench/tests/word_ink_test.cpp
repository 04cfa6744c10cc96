#include <gtest/gtest.h>

#include <algorithm>

#include "word_ink.h"

namespace {

struct Extent {
  int left, right, top, bottom;
};

Extent Of(const strokes::InkStroke& s) {
  Extent e{s[0].x, s[0].x, s[0].y, s[0].y};
  for (const InkPoint& p : s) {
    e.left = std::min<int>(e.left, p.x);
    e.right = std::max<int>(e.right, p.x);
    e.top = std::min<int>(e.top, p.y);
    e.bottom = std::max<int>(e.bottom, p.y);
  }
  return e;
}

// A hand in the corpus frame (capitals 0..100, baseline at 100): a tall l,
// an o on the x-height band 40..100 and a g whose tail hangs to 140, one
// stroke each.
strokes::ShapeLibrary Hand() {
  strokes::ShapeLibrary hand;
  hand['l'] = {{{{10, 0}, {10, 100}}}};
  hand['o'] = {{{{20, 40}, {2, 55}, {2, 85}, {20, 100}, {38, 85}, {38, 55}, {20, 40}}}};
  hand['g'] = {{{{36, 45}, {20, 40}, {2, 55}, {2, 85}, {20, 100}, {36, 85}, {36, 40}, {36, 130}, {20, 140}, {4, 132}}}};
  return hand;
}

// Each letter keeps its place on the lines of the box (capitals from 40,
// baseline at 160, 1.2 box units per corpus unit) and the word runs left
// to right in the order of its letters.
TEST(WordInk, HandLettersKeepTheirOrderAndTheirLines) {
  const words::HandLetters letters = words::InBox(Hand());
  ASSERT_TRUE(words::Writes(letters, u"log"));
  for (const uint64_t seed : {1u, 2u, 3u, 0x30D5u, 0xBEEFu}) {
    strokes::Rng rng(seed);
    const words::WrittenWord w = words::WriteWord(letters, u"log", {0.3, 0.8}, rng);
    ASSERT_EQ(w.line.size(), 3u) << seed;
    const Extent l = Of(w.line[0]), o = Of(w.line[1]), g = Of(w.line[2]);
    EXPECT_LT(l.right, o.left) << seed;
    EXPECT_LT(o.right, g.left) << seed;
    EXPECT_NEAR(l.top, 40, 14) << seed;
    EXPECT_NEAR(l.bottom, 160, 14) << seed;
    EXPECT_NEAR(o.top, 88, 14) << seed;  // the x-height
    EXPECT_NEAR(o.bottom, 160, 14) << seed;
    EXPECT_NEAR(g.top, 88, 14) << seed;
    EXPECT_GT(g.bottom, 190) << seed;  // the descender
  }
}

// A letter drawn past the box's left edge (an overhang, or the writer's
// shift) is read alone and in the word with every point: the interface
// drops negative coordinates, so it moves into the box whole.
TEST(WordInk, LettersStayInsideTheBoxWhole) {
  strokes::ShapeLibrary hand = Hand();
  hand['j'] = {{{{-30, 40}, {-30, 130}, {-45, 140}, {-60, 132}}}};
  const words::HandLetters letters = words::InBox(hand);
  for (const uint64_t seed : {1u, 2u, 3u, 0x30D5u, 0xBEEFu}) {
    strokes::Rng rng(seed);
    const words::WrittenWord w = words::WriteWord(letters, u"jog", {0.3, 0.8}, rng);
    ASSERT_EQ(w.letters.size(), 3u) << seed;
    const Extent alone = Of(w.letters[0][0]), inWord = Of(w.line[0]);
    EXPECT_GE(alone.left, 0) << seed;
    EXPECT_GE(alone.top, 0) << seed;
    EXPECT_EQ(alone.right - alone.left, inWord.right - inWord.left) << seed;
    EXPECT_EQ(alone.top, inWord.top) << seed;
    EXPECT_GT(inWord.bottom, 190) << seed;  // its tail stays below the line
  }
}

}  // namespace
