#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/word_lattice.h"
#include "kana/kana_blocks.h"
#include "kana/kana_recog.h"
#include "kana/kana_sentence.h"
#include "support/ink_fixture.h"
#include "support/list_fixture.h"

namespace {

// A word of blocks with the given boxes, one stroke each.
struct Word {
  std::vector<u16> bound;
  std::vector<InkRect> box;
  CFORM cform;

  explicit Word(std::vector<InkRect> boxes) : box(std::move(boxes)) {
    for (size_t i = 0; i <= box.size(); ++i) bound.push_back(static_cast<u16>(i));
    cform = CFORM{static_cast<u16>(box.size()), bound.data(), box.data()};
  }
};

TEST(KanaBlocks, OverlapOfHorizontalExtents) {
  struct Case {
    i32 l1, r1, l2, r2, rate;
  } cases[] = {{0, 9, 5, 14, 50}, {0, 9, 20, 30, 0}, {0, 9, 0, 9, 100}, {0, 9, 2, 4, 100}};
  for (const Case& c : cases) EXPECT_EQ(KANA_GetOverlapRate(c.l1, c.r1, c.l2, c.r2), c.rate) << c.l2;
}

TEST(KanaBlocks, RunsTooLongOrWholeWordsAreNotJudgedAgainstNeighbours) {
  std::vector<InkRect> boxes;
  for (i16 i = 0; i < 6; ++i) boxes.push_back(InkRect{0, static_cast<i16>(30 * i), static_cast<i16>(30 * i + 20), 40});
  Word w(boxes);
  EXPECT_EQ(KANA_Confirm_MultiGapChar(&w.cform, 0, 5, 40, 0), 0);
  EXPECT_EQ(KANA_IsConnectedBlk(&w.cform, 0, 5, 1000, 0), 0);
  // A block next door within the gap limit connects.
  EXPECT_EQ(KANA_IsConnectedBlk(&w.cform, 1, 1, 10, 0), 1);
  EXPECT_EQ(KANA_IsConnectedBlk(&w.cform, 1, 1, 5, 0), 0);
  u16 lo = 0, hi = 0;
  EXPECT_EQ(KANA_GetBlkSearchRange(&w.cform, 2, 1, 0, &lo, &hi), 0);
  EXPECT_EQ(KANA_GetBlkSearchRange(&w.cform, 2, 2, 1, nullptr, &hi), 0);
}

// ワ written with its second stroke starting on the first: the reading is
// divided by the stroke count and then by 50.
TEST(KanaRegulation, ATouchingTwoStrokeWaIsFavoured) {
  InkC ink = MakeInkC({Line(10, 10, 10, 50, 5), Line(12, 10, 90, 10, 8)});
  Word w({InkRect{10, 10, 90, 50}});
  RCRESULT list = ListOf({{0x30EF, 1200}, {0x30AF, 1500}});
  KANA_DistRegulation(&ink, &w.cform, 100, 0, 0, &list);
  EXPECT_EQ(list.cand[0].code, 0x30EF);
  EXPECT_EQ(list.cand[0].distance, 12);
  // Apart, only the division by the stroke count remains.
  InkC apart = MakeInkC({Line(10, 10, 10, 50, 5), Line(60, 10, 90, 10, 8)});
  list = ListOf({{0x30EF, 1200}, {0x30AF, 1500}});
  KANA_DistRegulation(&apart, &w.cform, 100, 0, 0, &list);
  EXPECT_EQ(list.cand[0].distance, 600);
}

TEST(KanaInput, BadRequestsAnswerNothingAndLeaveTheListAlone) {
  RCCONTEXT rc = ModeOf(RM_HIRAGANA);
  RCCONTEXT off = ModeOf(0);
  InkC one = MakeInkC({Line(10, 10, 60, 60, 10)});
  InkC seven = MakeInkC({Line(0, 0, 5, 5, 3), Line(10, 0, 15, 5, 3), Line(20, 0, 25, 5, 3), Line(30, 0, 35, 5, 3),
                         Line(40, 0, 45, 5, 3), Line(50, 0, 55, 5, 3), Line(60, 0, 65, 5, 3)});
  RCRESULT out = ListOf({{'A', 7}});
  CvtData work;
  EXPECT_EQ(zelRecognizeKana(nullptr, &one, &out, &work), 0u);
  EXPECT_EQ(zelRecognizeKana(&off, &one, &out, &work), 0u);
  EXPECT_EQ(zelRecognizeKana(&rc, &seven, &out, &work), 0u);
  EXPECT_EQ(zelRecognizeKana(&rc, &one, &out, nullptr), 0u);
  EXPECT_EQ(zelRecognizeKana(&rc, nullptr, &out, &work), 0u);
  EXPECT_EQ(Codes(out), (std::vector<u16>{'A'}));
  // Stroke starts that run past the points read as empty strokes.
  InkC broken = one;
  broken.nStrokes = 2;
  broken.strokeStart[2] = 400;
  zelRecognizeKana(&rc, &broken, &out, &work);
  InkC empty{};
  EXPECT_EQ(zelRecognizeKana(&rc, &empty, &out, &work), 0u);
  EXPECT_EQ(out.nCand, 0);

  RCRESULT pos[10];
  ZelInk none{};
  EXPECT_EQ(zelRecognizeSentenceKana(&rc, &none, pos, 10), 0);
  ZelInk line = MakeZelInk({Line(10, 10, 60, 60, 10)});
  EXPECT_EQ(zelRecognizeSentenceKana(&rc, &line, pos, 0), 0);
  EXPECT_EQ(zelRecognizeSentenceKana(nullptr, &line, pos, 10), 0);
  ZelInk many{};
  many.nStrokes = 99;
  for (int s = 0; s <= 99; ++s) many.strokeStart[s] = static_cast<u16>(s);
  many.nPoints = 99;
  // As many one-point strokes as the ink holds: read without running past a buffer.
  EXPECT_LE(zelRecognizeSentenceKana(&rc, &many, pos, 10), 10);
}

}  // namespace
