// A word read again as pieces keeps the readings only the pieces rule gives
// on its cheapest cover, and its blocks too large for a character are cut
// into their strokes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/word_pieces.h"
#include "support/lattice_fixture.h"

namespace {

// Blocks s to e, both included, which is also row s and column e of the word's matrix.
struct Mark {
  i32 s, e;
};

// Marked readings stay only on the cheapest cover of the word; the others
// are emptied, so that none is left where it leads nowhere.
TEST(WordPieces, ThePiecesOfTheCheapestCoverAreKept) {
  // A cell gives its first block, its last block and its readings with their distances. In the
  // first case a, b and d cover the word for 50 + 50 + 130 = 230, while c ends at block 0 and
  // nothing starts at block 1, so c is emptied. In the last case a and c cost 50 + 300 = 350 and
  // beat a, b and d at 50 + 400 + 50 = 500.
  const struct {
    const char* what;
    i32 n;
    std::vector<CellReading> cells;
    std::vector<Mark> marked;
    std::vector<Mark> kept;  // of the marked
  } cases[] = {
      {"a gap at the end",
       4,
       {{0, 1, {{'a', 50}}}, {2, 2, {{'b', 50}}}, {0, 0, {{'c', 120}}}, {3, 3, {{'d', 130}}}},
       {{0, 0}, {3, 3}},
       {{3, 3}}},
      {"a gap in the middle, bridged by the run that leads on, not the one that stops",
       4,
       {{0, 0, {{'a', 50}}}, {1, 1, {{'b', 150}}}, {1, 2, {{'c', 150}}}, {3, 3, {{'d', 50}}}},
       {{1, 1}, {1, 2}},
       {{1, 2}}},
      {"two gaps",
       4,
       {{0, 0, {{'a', 50}}}, {1, 1, {{'b', 150}}}, {2, 2, {{'c', 50}}}, {3, 3, {{'d', 150}}}},
       {{1, 1}, {3, 3}},
       {{1, 1}, {3, 3}}},
      {"covered without pieces", 4, {{0, 3, {{'a', 50}}}, {0, 0, {{'b', 150}}}}, {{0, 0}}, {}},
      {"a block nothing reads, past which no piece helps",
       4,
       {{0, 0, {{'a', 50}}}, {2, 3, {{'b', 150}}}},
       {{2, 3}},
       {}},
      {"a cheaper cover through an earlier row: 200 against 50 + 900",
       3,
       {{0, 0, {{'a', 50}}}, {0, 2, {{'b', 200}}}, {1, 2, {{'c', 900}}}},
       {{0, 2}, {1, 2}},
       {{0, 2}}},
      {"the cheaper of two pieces over one gap",
       3,
       {{0, 0, {{'a', 50}}}, {1, 1, {{'b', 400}}}, {1, 2, {{'c', 300}}}, {2, 2, {{'d', 50}}}},
       {{1, 1}, {1, 2}},
       {{1, 2}}},
  };
  for (const auto& c : cases) {
    MATRIXLST word = MakeWord(RowOfBoxes(c.n, 0), c.cells);
    // Room for 4 x 4 flags, laid out by row like the matrix. A case of more than four blocks needs
    // a larger array.
    u8 marks[16] = {};
    for (const Mark& m : c.marked) marks[m.s * c.n + m.e] = 1;
    // The matrix is changed in place, so kept and emptied readings are both looked up in the same
    // word afterwards.
    WORD_ChoosePieces(word.cell, marks, c.n);
    for (const Mark& m : c.marked) {
      bool kept = false;
      for (const Mark& k : c.kept) kept = kept || (k.s == m.s && k.e == m.e);
      const MCELL* cell = WORD_Cell(word.cell, m.s, m.e, c.n);
      // An emptied cell has to show it twice, with no candidates here and with an impossible
      // distance below.
      EXPECT_EQ(cell->result->nCand > 0, kept) << c.what << ": blocks " << m.s << ".." << m.e;
      if (!kept) {
        EXPECT_EQ(cell->distance, kImpossibleDist) << c.what << ": blocks " << m.s << ".." << m.e;
      }
    }
    // A reading without a mark has to survive even when no cover uses it, such as a over block 0
    // in the case where nothing reads block 1.
    for (const CellReading& r : c.cells) {
      bool marked = false;
      for (const Mark& m : c.marked) marked = marked || (m.s == r.r && m.e == r.c);
      if (!marked) {
        EXPECT_GT(WORD_Cell(word.cell, r.r, r.c, c.n)->result->nCand, 0) << c.what << ": an unmarked reading";
      }
    }
    WORD_FreeMATRIXLST(&word, 1);
  }
}

// One stroke a block, of the given points; stroke s over x 100 s .. 100 s + 49.
std::unique_ptr<ZelInk> Strokes(const std::vector<i32>& points) {
  // The ink starts zeroed, so strokeStart[0] is 0 and each later start is the sum of the counts
  // before it: 300, 300, 250 and 500 points give 0, 300, 600, 850 and 1350.
  auto ink = std::make_unique<ZelInk>();
  const i32 n = static_cast<i32>(points.size());
  ink->nStrokes = static_cast<u16>(n);
  for (i32 s = 0; s < n; ++s) {
    ink->strokeStart[s + 1] = static_cast<u16>(ink->strokeStart[s] + points[static_cast<size_t>(s)]);
    // k runs on through the whole ink and does not restart with a stroke. A stroke of 50 points or
    // more still fills its 50 columns, which the test of the cut boxes relies on.
    for (i32 k = ink->strokeStart[s]; k < ink->strokeStart[s + 1]; ++k) {
      ink->points[k] = {static_cast<u16>(100 * s + k % 50), static_cast<u16>(10 + k % 7)};
    }
  }
  ink->nPoints = ink->strokeStart[n];
  return ink;
}

// Strokes of 300, 300, 250 and 500 points.
std::unique_ptr<ZelInk> FourStrokes() { return Strokes({300, 300, 250, 500}); }

// Only a word whose readings stop at a gap too large to read whole, alone or
// with the reading that reached it, is read again as pieces.
TEST(WordPieces, AWordStoppedByARunTooLargeIsReadAsPieces) {
  const auto large = FourStrokes();
  const auto small = Strokes({200, 200, 200, 200});
  // Block b holds the strokes from bound[b] up to, but not including, bound[b + 1], so n blocks
  // need n + 1 entries. paired joins strokes 1 and 2 in one block, and bound + 3 in the last case
  // makes a word of stroke 3 alone.
  u16 bound[] = {0, 1, 2, 3, 4};
  u16 paired[] = {0, 1, 3, 4};
  // The boxes are all zero, so the answers can differ only through the strokes, the bounds and the
  // readings.
  InkRect boxes[4] = {};
  const struct {
    const char* what;
    const ZelInk* ink;
    CFORM word;
    std::vector<CellReading> cells;
    bool pieces;
  } cases[] = {
      {"covered",
       large.get(),
       {4, bound, boxes},
       {{0, 0, {{'a', 50}}}, {1, 1, {{'b', 50}}}, {2, 3, {{'c', 50}}}},
       false},
      {"stopped before strokes 1 and 2, 550 points together",
       large.get(),
       {4, bound, boxes},
       {{0, 0, {{'a', 50}}}, {3, 3, {{'b', 50}}}},
       true},
      {"stopped before a block of strokes 1 and 2", large.get(), {3, paired, boxes}, {{0, 0, {{'a', 50}}}}, true},
      {"stroke 1 read alone, stroke 2 of 250 points not: 550 points with the reading that reached it",
       large.get(),
       {4, bound, boxes},
       {{0, 0, {{'a', 50}}}, {1, 1, {{'b', 50}}}, {3, 3, {{'c', 50}}}},
       true},
      {"four strokes of 200 points, the second read by nothing",
       small.get(),
       {4, bound, boxes},
       {{0, 0, {{'a', 50}}}, {2, 2, {{'b', 50}}}, {3, 3, {{'c', 50}}}},
       false},
      {"four strokes of 200 points, the last read by nothing",
       small.get(),
       {4, bound, boxes},
       {{0, 0, {{'a', 50}}}, {1, 1, {{'b', 50}}}, {2, 2, {{'c', 50}}}},
       false},
      {"the stroke of 500 points alone, which no pieces read", large.get(), {1, bound + 3, boxes}, {}, false},
  };
  for (const auto& c : cases) {
    MATRIXLST m = MakeWord(RowOfBoxes(c.word.nBlock, 0), c.cells);
    EXPECT_EQ(WORD_NeedsPieces(m.cell, c.ink, &c.word), c.pieces) << c.what;
    // The same readings flagged alone, as the Hangul road flags a syllable's.
    std::vector<u8> reads(static_cast<size_t>(c.word.nBlock * c.word.nBlock));
    // A flag says only that a reading exists. The answer has to be the same as from the matrix, so
    // codes and distances play no part in it.
    for (const CellReading& r : c.cells) reads[static_cast<size_t>(r.r * c.word.nBlock + r.c)] = 1;
    EXPECT_EQ(WORD_NeedsPiecesOf(reads.data(), c.ink, &c.word), c.pieces) << c.what << ", flagged";
    WORD_FreeMATRIXLST(&m, 1);
  }
}

TEST(WordPieces, ABlockPastTheLimitIsCutIntoItsStrokes) {
  // Blocks {0}, {1, 2}, {3}.
  const auto ink = FourStrokes();
  u16 bound[] = {0, 1, 3, 4};
  // The edges are in the order top, left, right, bottom. Stroke 0 reaches x 49 but its box ends at
  // 10, and stroke 2 ends at 249 but the box of its block at 250, which tells a copied box from a
  // measured one.
  InkRect box[] = {{0, 0, 10, 10}, {0, 100, 250, 20}, {0, 300, 350, 20}};
  const CFORM word{3, bound, box};
  // Block 1 has 300 + 250 = 550 points and is cut, so three blocks become four and each bound
  // equals its index. The new form belongs to the caller, who gives it back with WORD_FreeCFORM.
  CFORM* pieces = WORD_PieceForm(ink.get(), &word, kMaxCharPoints);
  ASSERT_NE(pieces, nullptr);
  ASSERT_EQ(pieces->nBlock, 4);
  for (i32 b = 0; b <= 4; ++b) EXPECT_EQ(pieces->bound[b], b) << "bound " << b;
  EXPECT_EQ(pieces->box[0].right, 10) << "a block within the limit keeps its box";
  EXPECT_EQ(pieces->box[1].left, 100) << "a cut stroke takes its own box";
  EXPECT_EQ(pieces->box[2].left, 200);
  EXPECT_EQ(pieces->box[2].right, 249);
  WORD_FreeCFORM(pieces);
  // With one stroke a block nothing can be divided further, not even the 500 points of the last.
  // The answer is then null and there is no form to free.
  u16 apart[] = {0, 1, 2, 3, 4};
  InkRect boxes[4] = {};
  const CFORM strokes{4, apart, boxes};
  EXPECT_EQ(WORD_PieceForm(ink.get(), &strokes, kMaxCharPoints), nullptr)
      << "nothing to cut: a stroke past the limit is no pieces";
}

}  // namespace
