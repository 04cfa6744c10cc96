// A word read again as pieces keeps the readings only the pieces rule gives
// where its other readings stop short, and its blocks too large for a
// character are cut into their strokes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/word_pieces.h"
#include "support/lattice_fixture.h"

namespace {

struct Mark {
  i32 s, e;
};

TEST(WordPieces, OnlyThePiecesWhereTheOtherReadingsStopShortAreKept) {
  const struct {
    const char* what;
    std::vector<CellReading> cells;  // of four blocks
    std::vector<Mark> marked;
    std::vector<Mark> kept;  // of the marked
  } cases[] = {
      {"a gap at the end",
       {{0, 1, {{'a', 50}}}, {2, 2, {{'b', 50}}}, {0, 0, {{'c', 120}}}, {3, 3, {{'d', 130}}}},
       {{0, 0}, {3, 3}},
       {{3, 3}}},
      {"a gap in the middle, bridged from the latest block reached",
       {{0, 0, {{'a', 50}}}, {1, 1, {{'b', 150}}}, {1, 2, {{'c', 150}}}, {3, 3, {{'d', 50}}}},
       {{1, 1}, {1, 2}},
       {{1, 1}, {1, 2}}},
      {"two gaps",
       {{0, 0, {{'a', 50}}}, {1, 1, {{'b', 150}}}, {2, 2, {{'c', 50}}}, {3, 3, {{'d', 150}}}},
       {{1, 1}, {3, 3}},
       {{1, 1}, {3, 3}}},
      {"covered without pieces", {{0, 3, {{'a', 50}}}, {0, 0, {{'b', 150}}}}, {{0, 0}}, {}},
      {"a block nothing reads, past which no piece helps", {{0, 0, {{'a', 50}}}, {2, 3, {{'b', 150}}}}, {{2, 3}}, {}},
  };
  for (const auto& c : cases) {
    MATRIXLST word = MakeWord(RowOfBoxes(4, 0), c.cells);
    u8 marks[16] = {};
    for (const Mark& m : c.marked) marks[m.s * 4 + m.e] = 1;
    WORD_ChoosePieces(word.cell, marks, 4);
    for (const Mark& m : c.marked) {
      bool kept = false;
      for (const Mark& k : c.kept) kept = kept || (k.s == m.s && k.e == m.e);
      EXPECT_EQ(marks[m.s * 4 + m.e], kept ? 0 : 1) << c.what << ": blocks " << m.s << ".." << m.e;
    }
    WORD_FreeMATRIXLST(&word, 1);
  }
}

// Strokes of 300, 300, 250 and 500 points, stroke s over x 100 s .. 100 s + 49.
std::unique_ptr<ZelInk> FourStrokes() {
  auto ink = std::make_unique<ZelInk>();
  const i32 points[] = {300, 300, 250, 500};
  ink->nStrokes = 4;
  for (i32 s = 0; s < 4; ++s) {
    ink->strokeStart[s + 1] = static_cast<u16>(ink->strokeStart[s] + points[s]);
    for (i32 k = ink->strokeStart[s]; k < ink->strokeStart[s + 1]; ++k) {
      ink->points[k] = {static_cast<u16>(100 * s + k % 50), static_cast<u16>(10 + k % 7)};
    }
  }
  ink->nPoints = ink->strokeStart[4];
  return ink;
}

// Only a word that no reading covers and that stops where a run of several
// strokes too large to read whole starts is read again as pieces.
TEST(WordPieces, AWordStoppedByARunTooLargeIsReadAsPieces) {
  const auto ink = FourStrokes();
  u16 bound[] = {0, 1, 2, 3, 4};
  InkRect boxes[4] = {};
  const struct {
    const char* what;
    CFORM word;
    std::vector<CellReading> cells;
    bool pieces;
  } cases[] = {
      {"covered", {4, bound, boxes}, {{0, 0, {{'a', 50}}}, {1, 1, {{'b', 50}}}, {2, 3, {{'c', 50}}}}, false},
      {"stopped before strokes 1 and 2, 550 points together",
       {4, bound, boxes},
       {{0, 0, {{'a', 50}}}, {3, 3, {{'b', 50}}}},
       true},
      {"the stroke of 500 points alone, which no pieces read", {1, bound + 3, boxes}, {}, false},
  };
  for (const auto& c : cases) {
    MATRIXLST m = MakeWord(RowOfBoxes(c.word.nBlock, 0), c.cells);
    EXPECT_EQ(WORD_NeedsPieces(m.cell, ink.get(), &c.word), c.pieces) << c.what;
    WORD_FreeMATRIXLST(&m, 1);
  }
}

TEST(WordPieces, ABlockPastTheLimitIsCutIntoItsStrokes) {
  // Blocks {0}, {1, 2}, {3}.
  const auto ink = FourStrokes();
  u16 bound[] = {0, 1, 3, 4};
  InkRect box[] = {{0, 0, 10, 10}, {0, 100, 250, 20}, {0, 300, 350, 20}};
  const CFORM word{3, bound, box};
  CFORM* pieces = WORD_PieceForm(ink.get(), &word, kMaxCharPoints);
  ASSERT_NE(pieces, nullptr);
  ASSERT_EQ(pieces->nBlock, 4);
  for (i32 b = 0; b <= 4; ++b) EXPECT_EQ(pieces->bound[b], b) << "bound " << b;
  EXPECT_EQ(pieces->box[0].right, 10) << "a block within the limit keeps its box";
  EXPECT_EQ(pieces->box[1].left, 100) << "a cut stroke takes its own box";
  EXPECT_EQ(pieces->box[2].left, 200);
  EXPECT_EQ(pieces->box[2].right, 249);
  WORD_FreeCFORM(pieces);
  u16 apart[] = {0, 1, 2, 3, 4};
  InkRect boxes[4] = {};
  const CFORM strokes{4, apart, boxes};
  EXPECT_EQ(WORD_PieceForm(ink.get(), &strokes, kMaxCharPoints), nullptr)
      << "nothing to cut: a stroke past the limit is no pieces";
}

}  // namespace
