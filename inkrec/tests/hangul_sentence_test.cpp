/*
 * Tests how a written line is taken apart before its characters are read, and how the results
 * leave. Strokes are reduced to their ends and turns, grouped into blocks by their boxes, and
 * joined within a word; the last tests call the whole sentence recognition or its character
 * segmentation. The block functions take lists of BLOCK that the caller frees. Several steps talk
 * through globals: stroke boxes in _udRectBound, the writing's size in _nWritingArea, and the
 * number of words in _nWordCount.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "core/area_unit.h"
#include "core/engine_state.h"
#include "core/word_lattice.h"
#include "hangul/hangul_recog.h"
#include "hangul/sentence.h"
#include "support/ink_fixture.h"
#include "support/list_fixture.h"

namespace {

constexpr u32 kSyllables = RM_HANGUL_KSC | RM_UNICODE;

// Coordinates must not be negative, since ZelPoint is filled with unsigned values and a negative
// one would wrap.
std::vector<ZelPoint> Points(const Stroke& s) {
  std::vector<ZelPoint> v;
  for (const InkPoint& p : s) v.push_back({static_cast<u16>(p.x), static_cast<u16>(p.y)});
  return v;
}

// The kept points of one stroke after the sentence preprocessing.
std::vector<std::pair<int, int>> Segmented(const Stroke& s) {
  auto ink = std::make_unique<ZelInk>(MakeZelInk({s}));
  auto out = std::make_unique<ZelInk>();
  WORD_Preprocessing(ink.get(), out.get());
  std::vector<std::pair<int, int>> v;
  for (int i = out->strokeStart[0]; i < out->strokeStart[1]; ++i) v.emplace_back(out->points[i].x, out->points[i].y);
  return v;
}

// The count includes the start and the end, so even a single point gives 2. In the jitter row x
// goes from 22 back to 20, too little to count, while y keeps rising.
TEST(SentenceStrokes, TurnPointsOfAStroke) {
  struct Case {
    const char* what;
    Stroke stroke;
    int turns;
  };
  const Case cases[] = {
      {"one point: start and end", {{5, 5}}, 2},
      {"two points: start and end", {{5, 5}, {9, 9}}, 2},
      {"a straight line keeps its ends", Line(0, 0, 60, 0, 20), 2},
      {"a V turns once in y", Concat(Line(0, 0, 20, 40, 10), Line(20, 40, 40, 0, 10)), 3},
      {"a jitter of 2 units is no turn", {{0, 0}, {10, 0}, {20, 0}, {22, 2}, {20, 4}, {30, 4}, {40, 4}}, 2},
  };
  for (const Case& c : cases) {
    const std::vector<ZelPoint> p = Points(c.stroke);
    // The last argument is the index of the last point, not a count.
    EXPECT_EQ(WORD_CheckXYTurn(p.data(), 0, static_cast<int>(p.size()) - 1), c.turns) << c.what;
  }
}

// The writing area that a recognition call's writing stands for, in one
// scope; none after it.
struct WritingArea {
  explicit WritingArea(int height) { _nWritingArea = height * kAreaParts; }
  ~WritingArea() { _nWritingArea = 0; }
};

Stroke Times(const Stroke& s, int k) {
  Stroke out;
  for (const InkPoint& p : s) out.push_back({static_cast<i16>(k * p.x), static_cast<i16>(k * p.y)});
  return out;
}

// A stroke k times larger in writing k times larger keeps the same turns: a
// jitter of 3 units cancels at any size, a V turns at any size.
TEST(SentenceStrokes, TurnsAlikeAtWholeMultiplesOfTheWriting) {
  // The first stroke steps back 3 units in x, from 23 to 20, the second 3 units in y, from 10 to
  // 7. At 8x these are 24 raw units, which must still cancel, while the V in the third has to
  // stay.
  const Stroke strokes[] = {
      {{0, 0}, {10, 0}, {20, 0}, {23, 3}, {20, 6}, {30, 6}, {40, 6}},
      {{0, 0}, {10, 10}, {13, 7}, {20, 14}, {30, 24}},
      Concat(Line(0, 0, 20, 40, 10), Line(20, 40, 40, 0, 10)),
  };
  for (size_t i = 0; i < std::size(strokes); ++i) {
    // The base is read with no writing area set; the copies at 2x, 4x and 8x are read with heights
    // of 200, 400 and 800.
    const auto base = Segmented(strokes[i]);
    for (const int k : {2, 4, 8}) {
      const WritingArea area(100 * k);
      auto want = base;
      for (auto& [x, y] : want) x *= k, y *= k;
      EXPECT_EQ(Segmented(Times(strokes[i], k)), want) << "stroke " << i << " at " << k << "x";
    }
  }
}

TEST(SentenceStrokes, SegmentationKeepsCornersAndEnds) {
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Segmented({{5, 5}}), (P{{5, 5}, {5, 5}})) << "a dot keeps two points";
  EXPECT_EQ(Segmented(Line(0, 0, 60, 0, 20)), (P{{0, 0}, {60, 0}}));
  EXPECT_EQ(Segmented(Concat(Line(0, 0, 20, 40, 10), Line(20, 40, 40, 0, 10))), (P{{0, 0}, {20, 40}, {40, 0}}));
}

TEST(SentenceStrokes, ManyPointsStayInTheRecord) {
  // 99 one-point strokes and one long stroke fill the whole point table.
  auto ink = std::make_unique<ZelInk>();
  std::memset(ink.get(), 0, sizeof *ink);
  for (int s = 0; s < 99; ++s) {
    const int first = ink->nPoints;
    // The long stroke takes what the other 98 strokes leave, so the total is exactly
    // kZelMaxPoints.
    const int n = s == 0 ? kZelMaxPoints - 98 : 1;
    for (int i = 0; i < n; ++i)
      ink->points[ink->nPoints++] = {static_cast<u16>(i % 2 == 0 ? i : 0), static_cast<u16>(i)};
    ink->strokeStart[s] = static_cast<u16>(first);
    ink->nStrokes = static_cast<u16>(s + 1);
  }
  ink->strokeStart[ink->nStrokes] = ink->nPoints;
  auto out = std::make_unique<ZelInk>();
  WORD_Preprocessing(ink.get(), out.get());
  // A dot comes out as two points, so 98 dots alone need 98 places more than they had, and the
  // long stroke swings wider at each step and has many turns. The output has to be cut off at the
  // table's end without losing a stroke.
  EXPECT_LE(out->nPoints, kZelMaxPoints);
  EXPECT_EQ(out->nStrokes, 99);
}

// Blocks of a line whose strokes have the given boxes.
struct Line_ {
  explicit Line_(const std::vector<InkRect>& boxes, u32 mode = kSyllables) : ctx(ModeOf(mode, 5)) {
    std::memset(ink.get(), 0, sizeof *ink);
    for (size_t k = 0; k < boxes.size(); ++k) {
      // The boxes are global, so Blocks must run before another Line_ or WordBlocks is built.
      // InkRect lists top, left, right, bottom in that order.
      _udRectBound[k] = boxes[k];
      // Each stroke runs along its box's diagonal.
      ink->points[ink->nPoints++] = {static_cast<u16>(boxes[k].left), static_cast<u16>(boxes[k].top)};
      ink->points[ink->nPoints++] = {static_cast<u16>(boxes[k].right), static_cast<u16>(boxes[k].bottom)};
      ink->strokeStart[k + 1] = ink->nPoints;
    }
    ink->nStrokes = static_cast<u16>(boxes.size());
  }
  // Strokes per block.
  std::vector<std::pair<int, int>> Blocks(int gap, int size) {
    u16 count = 0;
    BLOCK* list = WORD_BlockSegment(&ctx, ink.get(), gap, size, &count);
    std::vector<std::pair<int, int>> v;
    for (BLOCK* b = list; b != nullptr; b = b->next) v.emplace_back(b->first, b->last);
    // The list belongs to the caller, so the stroke ranges are copied out before it is freed.
    WORD_FreeBlock(list);
    EXPECT_EQ(count, v.size());
    return v;
  }
  RCCONTEXT ctx;
  std::unique_ptr<ZelInk> ink = std::make_unique<ZelInk>();
};

using Spans = std::vector<std::pair<int, int>>;

// A range runs up to, not including, its second number. In the first line the second stroke ends
// at x 45 and the third starts at 75, well over the gap of 10. In the second line the last stroke
// lies below the others at y 35 but starts at x 5, under them.
TEST(SentenceBlocks, StrokesGroupIntoBlocks) {
  // Two strokes of one syllable overlap; the next syllable stands 30 apart.
  EXPECT_EQ(Line_({{0, 0, 30, 40}, {0, 10, 45, 60}, {0, 75, 105, 40}}).Blocks(10, 60), (Spans{{0, 2}, {2, 3}}))
      << "two syllables with a clear gap";
  // A final consonant written under its syllable, starting left of its right edge.
  EXPECT_EQ(Line_({{0, 0, 30, 30}, {0, 25, 45, 30}, {35, 5, 40, 50}}).Blocks(10, 60), (Spans{{0, 3}}))
      << "a final under its syllable stays";
}

TEST(SentenceBlocks, ABlockHoldsAtMostSixteenStrokes) {
  // The boxes are identical, so nothing but the stroke limit can part them.
  std::vector<InkRect> boxes(17, InkRect{0, 0, 40, 40});
  EXPECT_EQ(Line_(boxes).Blocks(10, 60), (Spans{{0, 16}, {16, 17}}));
}

TEST(SentenceBlocks, LaterStrokeComingBackPullsInTheOnesBetween) {
  // A short stroke to the right, then a stroke back over the first block.
  const std::vector<InkRect> boxes = {{0, 0, 40, 40}, {10, 50, 56, 20}, {0, 5, 45, 40}};
  // The third stroke, x 5 to 45, lies over the first. A block is an unbroken run of strokes, so
  // the one at 50 to 56 has to come along.
  EXPECT_EQ(Line_(boxes).Blocks(10, 60), (Spans{{0, 3}}));
  // With line spaces, a stroke that jumps far back to the left ends the
  // look-ahead once the line is wide.
  const std::vector<InkRect> line = {{0, 0, 40, 40}, {10, 50, 90, 20}, {10, 100, 190, 40}, {0, 5, 45, 40}};
  EXPECT_EQ(Line_(line, kSyllables | RM_LINESPACE).Blocks(10, 60), (Spans{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
}

TEST(SentenceBlocks, KindsAndContainment) {
  EXPECT_EQ(WORD_DecideHV({0, 0, 40, 10}), 1);
  EXPECT_EQ(WORD_DecideHV({0, 0, 10, 40}), 2);
  EXPECT_EQ(WORD_DecideHV({0, 0, 30, 30}), 0);
  // Near the limits, in writing as much larger as the box: a side counted
  // with a whole end pixel made the larger copy vertical or horizontal.
  for (const InkRect box : {InkRect{0, 0, 8, 29}, InkRect{0, 0, 29, 8}, InkRect{3, 5, 45, 15}}) {
    // For 8 by 29, counting an end pixel gives 30 / 9 = 3.3, but 233 / 65 = 3.6 at 8x, so the
    // ratio would drift with size. The plain sides give 3.6 both times.
    const i16 kind = WORD_DecideHV(box);
    for (const int k : {2, 4, 8}) {
      const WritingArea area(100 * k);
      const InkRect large{static_cast<i16>(k * box.top), static_cast<i16>(k * box.left),
                          static_cast<i16>(k * box.right), static_cast<i16>(k * box.bottom)};
      EXPECT_EQ(WORD_DecideHV(large), kind) << box.right << " x " << box.bottom << " at " << k << "x";
    }
  }
  const RCCONTEXT ctx = ModeOf(kSyllables);
  RCCONTEXT mixed = ctx;
  mixed.nMixMode = 0x1;
  // The third and fourth rows differ in overlap: 35 of the stroke's 40 units lie over the block in
  // one, 5 in the other. The dot in the last row also lies below and starts left of the right
  // edge, like the first row, but the mixed mode keeps it out.
  struct Case {
    const char* what;
    const RCCONTEXT* ctx;
    InkRect a, b;
    int belongs;
  };
  const Case cases[] = {
      {"below and starting left of its right edge", &ctx, {0, 0, 40, 40}, {42, 10, 30, 60}, 1},
      {"beside a tall block, high up", &ctx, {0, 0, 10, 40}, {5, 5, 30, 30}, 0},
      {"mostly over the block", &ctx, {0, 0, 40, 40}, {0, 5, 45, 40}, 1},
      {"just touching", &ctx, {0, 0, 40, 40}, {0, 35, 75, 40}, 0},
      {"a dot in a mixed line", &mixed, {0, 0, 40, 40}, {45, 10, 15, 50}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WORD_Contain(c.ctx, c.a, c.b), c.belongs) << c.what;
}

// A word's block list from boxes, one stroke each.
struct WordBlocks {
  explicit WordBlocks(const std::vector<InkRect>& boxes) {
    BLOCK* prev = &head;
    for (size_t k = 0; k < boxes.size(); ++k) {
      _udRectBound[k] = boxes[k];
      prev = WORD_InsertBlock(prev, &boxes[k], WORD_DecideHV(boxes[k]), static_cast<u16>(k), static_cast<u16>(k + 1));
    }
  }
  ~WordBlocks() { WORD_FreeBlock(head.next); }
  Spans Spans_() const {
    Spans v;
    for (BLOCK* b = head.next; b != nullptr; b = b->next) v.emplace_back(b->first, b->last);
    return v;
  }
  BLOCK head{};
};

TEST(SentenceBlocks, StackedBlocksOfAWordMerge) {
  const RCCONTEXT ctx = ModeOf(kSyllables);
  // A syllable, a small block wholly below its neighbour, then another syllable.
  WordBlocks w({{0, 0, 40, 40}, {0, 50, 80, 30}, {45, 52, 78, 60}, {0, 100, 140, 40}});
  // The third box starts at y 45, under the second's bottom at 30, and its x range 52 to 78 lies
  // within 50 to 80. Those two merge; the outer blocks stand clear at both sides.
  EXPECT_EQ(WORD_MergeBasicBlock(&ctx, w.head.next, 4, 40, 40, 40), 1);
  EXPECT_EQ(w.Spans_(), (Spans{{0, 1}, {1, 3}, {3, 4}}));
  // With lone jamo asked, blocks stay as they are.
  const RCCONTEXT jamo = ModeOf(kSyllables | RM_JASO_CONSONANT);
  WordBlocks v({{0, 0, 40, 40}, {0, 50, 80, 30}, {45, 52, 78, 60}, {0, 100, 140, 40}});
  EXPECT_EQ(WORD_MergeBasicBlock(&jamo, v.head.next, 4, 40, 40, 40), 0);
}

// The lists come in as Unicode and are changed in place. The mode picks the outgoing code, so the
// same syllable leaves as 0xB0A1, as 0x8861 with bit 0x4 added, or unchanged with RM_UNICODE,
// while the letter and the space pass through.
TEST(SentenceResult, CodesLeaveInTheAskedSet) {
  struct Case {
    u32 mode;
    u16 syllable;  // 가
    u16 jamo;      // ㄱ
  };
  const Case cases[] = {
      {RM_HANGUL_KSC, 0xB0A1, 0xA4A1},
      {RM_HANGUL_KSC | 0x4, 0x8861, 0x8841},
      {RM_HANGUL_KSC | RM_UNICODE, 0xAC00, 0x3131},
  };
  for (const Case& c : cases) {
    RCCONTEXT ctx = ModeOf(c.mode);
    RCRESULT r[2] = {ListOf({{0xAC00, 10}, {'a', 20}}), ListOf({{32, 0}, {0x3131, 5}})};
    WORD_ChangeHangulCode(&ctx, r, 2);
    EXPECT_EQ(Codes(r[0]), (std::vector<u16>{c.syllable, 'a'})) << std::hex << c.mode;
    EXPECT_EQ(Codes(r[1]), (std::vector<u16>{32, c.jamo})) << std::hex << c.mode;
  }
}

TEST(SentenceResult, InkThatMakesNoLine) {
  RCCONTEXT ctx = ModeOf(kSyllables | RM_WORDSPACE);
  RCRESULT results[20];
  auto ink = std::make_unique<ZelInk>();
  std::memset(ink.get(), 0, sizeof *ink);
  EXPECT_EQ(zelRecognizeSentenceIn(&ctx, ink.get(), results, 20), 0) << "no stroke";
  ink->nStrokes = 100;
  EXPECT_EQ(zelRecognizeSentenceIn(&ctx, ink.get(), results, 20), 0) << "more strokes than the record holds";
  *ink = MakeZelInk({Line(0, 0, 10, 10, 3)});
  EXPECT_EQ(zelRecognizeSentenceIn(&ctx, ink.get(), results, 0), 0) << "no room for a position";
}

// The word count shows that the line was still divided into words before the call returned 0. Word
// spaces are not asked for, so the two distant strokes count as one word.
TEST(SentenceResult, MixedSegmentationBuildsNoMatrix) {
  RCCONTEXT ctx = ModeOf(kSyllables);
  ctx.nMixMode = 0x1;
  RCRESULT results[20];
  auto ink = std::make_unique<ZelInk>(MakeZelInk({Line(0, 0, 40, 40, 5), Line(80, 0, 120, 40, 5)}));
  EXPECT_EQ(zelRecognizeSentenceIn(&ctx, ink.get(), results, 20), 0);
  EXPECT_EQ(_nWordCount, 1);
}

TEST(SentenceResult, WordsAfterTheTwentiethAreNotRead) {
  // 21 words of two tall strokes each, words far apart.
  RCCONTEXT ctx = ModeOf(kSyllables | RM_WORDSPACE);
  auto ink = std::make_unique<ZelInk>();
  std::memset(ink.get(), 0, sizeof *ink);
  for (int k = 0; k < 42; ++k) {
    // The strokes of a word start 45 apart and words 150 apart, which leaves gaps of 40 inside a
    // word and 100 between words.
    const int x = (k / 2) * 150 + (k % 2) * 45;
    for (const InkPoint& p : Line(x, 0, x + 5, 40, 4))
      ink->points[ink->nPoints++] = {static_cast<u16>(p.x), static_cast<u16>(p.y)};
    ink->strokeStart[k + 1] = ink->nPoints;
  }
  ink->nStrokes = 42;
  RCRESULT results[20];
  zelRecognizeSentenceIn(&ctx, ink.get(), results, 20);
  EXPECT_EQ(_nWordCount, 20);
}

TEST(SentenceResult, ARunOfSeventeenStrokesIsNotRead) {
  RCCONTEXT ctx = ModeOf(kSyllables);
  std::vector<Stroke> strokes;
  auto ink = std::make_unique<ZelInk>();
  std::memset(ink.get(), 0, sizeof *ink);
  for (int k = 0; k < 17; ++k) {
    for (const InkPoint& p : Line(k * 3, 0, k * 3 + 30, 40, 4))
      ink->points[ink->nPoints++] = {static_cast<u16>(p.x), static_cast<u16>(p.y)};
    ink->strokeStart[k + 1] = ink->nPoints;
  }
  ink->nStrokes = 17;
  // Entry i is the first stroke of block i, and the closing 17 ends the last block. The blocks
  // hold 16 strokes and 1 stroke.
  u16 bound[3] = {0, 16, 17};
  InkRect box[2] = {{0, 0, 78, 40}, {0, 48, 78, 40}};
  CFORM form{2, bound, box};
  MCELL* cells = WORD_CharacterSegmentation(&ctx, ink.get(), &form, 40, nullptr, nullptr);
  ASSERT_NE(cells, nullptr);
  // This cell spans blocks 0 to 1, so it would need all 17 strokes as one character. Its result
  // list exists but stays empty.
  EXPECT_EQ(WORD_Cell(cells, 0, 1, 2)->result->nCand, 0);
  // The cells can only be released through a row, so they are wrapped in a local one that names
  // the two blocks; the 1 in the next call is the number of rows.
  MATRIXLST row{2, nullptr, cells};
  WORD_FreeMATRIXLST(&row, 1);
}

}  // namespace
