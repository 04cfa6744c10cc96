/*
 * Checks how the pass over a word's matrix weighs joined readings against separate blocks, using
 * small matrices built by hand, and then tests the helpers for distance limits, double consonants
 * and emoticons. Cell (r, c) stands for blocks r to c read as one character. A cell keeps a
 * distance of its own next to the one in its candidate list, and the pass may change one without
 * the other. A Matrix is filled by its constructor, changed by Run and then read.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "hangul/jamo_join.h"
#include "support/list_fixture.h"

namespace {

constexpr u16 kGiyeok = 0x3131;
constexpr u16 kSsangGiyeok = 0x3132;
constexpr u16 kA = 0x314F;
constexpr u16 kGa = 0xAC00;

struct Reading {
  u16 code;
  u16 distance;
  InkRect box;
};

// The matrix of an n-block word; cells not given hold no reading.
struct Matrix {
  // lists gets its full size here and does not grow, so the pointers stored in the cells stay
  // valid. Members are initialised in declared order, so cells must stay declared before lists,
  // whose size comes from it.
  Matrix(int blocks, const std::map<std::pair<int, int>, Reading>& readings)
      : n(blocks), cells(static_cast<size_t>(blocks * (blocks + 1))), lists(cells.size()) {
    for (const auto& [at, r] : readings) {
      RCRESULT& list = lists[static_cast<size_t>(at.first * n + at.second)];
      list = ListOf({{r.code, r.distance}});
      list.cand[0].box = r.box;
      *WORD_Cell(cells.data(), at.first, at.second, n) = MCELL{&list, static_cast<i16>(r.distance), 0};
    }
  }
  const MCELL& At(int r, int c) { return *WORD_Cell(cells.data(), r, c, n); }
  // Follows the cell's list pointer, so ask just for cells that were given to the constructor.
  int ListDist(int r, int c) { return At(r, c).result->cand[0].distance; }
  void Run() {
    const RCCONTEXT ctx = ModeOf(RM_HANGUL_KSC | RM_JASO_CONSONANT | RM_UNICODE);
    WORD_MixJasoEmoProcess(&ctx, cells.data(), static_cast<i16>(n), 40);
  }
  int n;
  std::vector<MCELL> cells;
  std::vector<RCRESULT> lists;
};

// The arguments come as left, right, top, bottom, but InkRect is filled as top, left, right,
// bottom.
InkRect Box(int left, int right, int top = 0, int bottom = 40) {
  return {static_cast<i16>(top), static_cast<i16>(left), static_cast<i16>(right), static_cast<i16>(bottom)};
}

TEST(JamoJoin, TwoBlocks) {
  struct Case {
    const char* what;
    // x is the reading of both blocks together, a and b those of the single blocks.
    Reading x, a, b;
    int joined;  // the two-block cell's distance afterwards
    int first;   // the first block's own distance afterwards
  };
  // Far apart, the pair costs 40 + 30 = 70 instead of x's 30. Where the parts join, the results 28
  // and 32 are two fifths of the sums 70 and 80. In the last case a gap of 10 in a width of 50
  // already prevents ㄲ, and the sum 80 stands.
  const Case cases[] = {
      {"blocks far apart cost their own sum",
       {kGa, 30, Box(0, 50)},
       {kGiyeok, 40, Box(0, 10)},
       {kA, 30, Box(40, 50)},
       70,
       40},
      {"ㄱ touching a taller ㅏ joins as 가 and the lone ㄱ pays",
       {kGa, 45, Box(0, 40, 0, 60)},
       {kGiyeok, 40, Box(0, 20, 10, 40)},
       {kA, 30, Box(20, 40, 0, 60)},
       28,
       80},
      {"two touching ㄱ join as ㄲ",
       {kSsangGiyeok, 50, Box(0, 40)},
       {kGiyeok, 40, Box(0, 20)},
       {kGiyeok, 40, Box(20, 40)},
       32,
       40},
      {"two ㄱ a fifth of their width apart stay apart",
       {kSsangGiyeok, 50, Box(0, 50)},
       {kGiyeok, 40, Box(0, 20)},
       {kGiyeok, 40, Box(30, 50)},
       80,
       40},
  };
  for (const Case& c : cases) {
    Matrix m(2, {{{0, 1}, c.x}, {{0, 0}, c.a}, {{1, 1}, c.b}});
    m.Run();
    EXPECT_EQ(m.At(0, 1).distance, c.joined) << c.what;
    EXPECT_EQ(m.ListDist(0, 1), c.joined) << c.what;
    EXPECT_EQ(m.At(0, 0).distance, c.first) << c.what;
  }
}

TEST(JamoJoin, OneBlockIsLeftAlone) {
  Matrix m(1, {{{0, 0}, {kGiyeok, 40, Box(0, 20)}}});
  m.Run();
  EXPECT_EQ(m.At(0, 0).distance, 40);
}

TEST(JamoJoin, ThreeBlockYaOfBarsDoublesTheBars) {
  // ㅣ with two short bars: read as ㅑ, the bars alone (ㅡ) lose.
  const u16 eu = 0x3161;
  Matrix m(3, {{{0, 2}, {0x3151, 40, Box(0, 30)}},
               {{0, 0}, {0x3163, 30, Box(0, 10)}},
               {{1, 1}, {eu, 30, Box(8, 30, 5, 10)}},
               {{2, 2}, {eu, 30, Box(8, 30, 25, 30)}},
               {{1, 2}, {0x3154, 50, Box(8, 30)}},
               {{0, 1}, {0x3153, 50, Box(0, 30)}}});
  m.Run();
  // The two bars cost 30 + 30 before the pass and 60 + 60 after it, against the 40 given for ㅑ.
  EXPECT_EQ(m.At(1, 1).distance, 60);
  EXPECT_EQ(m.At(2, 2).distance, 60);
}

TEST(JamoJoin, FiveBlocksChangeOnlyTheLeftPartsList) {
  // A tall five-block syllable whose best split is two short syllables.
  const u16 nu = 0xB204, ri = 0xB9AC, ddal = 0xB531;
  Matrix m(5, {{{0, 4}, {ddal, 40, Box(0, 100, 0, 90)}},
               {{0, 1}, {nu, 20, Box(0, 40, 0, 20)}},
               {{2, 4}, {ri, 20, Box(50, 100, 0, 90)}}});
  m.Run();
  // The split costs 20 + 20 = 40, level with the whole. The list of the left part doubles to 40
  // while its cell keeps 20.
  EXPECT_EQ(m.ListDist(0, 1), 40);
  EXPECT_EQ(m.At(0, 1).distance, 20);
}

TEST(JamoJoin, RanksAndDoubles) {
  const RCCONTEXT ctx = ModeOf(0);
  // A lone jamo gets a tighter limit than a syllable for the same last argument: 44 against 50 at
  // 70, and 64 against 65 at 96.
  EXPECT_EQ(GetValidDistByRank(&ctx, kGiyeok, 70), 44);
  EXPECT_EQ(GetValidDistByRank(&ctx, kGa, 70), 50);
  EXPECT_EQ(GetValidDistByRank(&ctx, kGiyeok, 96), 64);
  EXPECT_EQ(GetValidDistByRank(&ctx, kGa, 96), 65);
  EXPECT_EQ(GetValidDistByRank(&ctx, kGa, 80), 0);
  int doubles = 0;
  for (u16 c = 0x3131; c <= 0x3163; ++c) doubles += IsDoubleConsonant(c);
  // Five tense consonants and eleven clusters make 16, so the vowels in the range count for
  // nothing.
  EXPECT_EQ(doubles, 16);
  EXPECT_FALSE(IsDoubleConsonant(kGiyeok));
}

TEST(JamoJoin, Emoticons) {
  const u16 smile[] = {'(', '^', '^', ')'};
  const u16 sulk[] = {0x3161, 0x3161, ';', ';'};
  const u16 none[] = {'^', '-', '^'};
  // A match returns the emoticon's number, 1 and 6 here, and a miss returns -1, so the result must
  // not be used as a truth value.
  EXPECT_EQ(CheckEmoticonSet(0, smile, 4), 1);
  EXPECT_EQ(CheckEmoticonSet(0, sulk, 4), 6);
  EXPECT_EQ(CheckEmoticonSet(0, none, 3), -1);
  EXPECT_EQ(CheckEmoticonSet(0, smile, 3), -1) << "a prefix is no emoticon";
  RCCONTEXT ctx = ModeOf(0);
  ctx.nMixMode = 0x1;
  EXPECT_TRUE(CheckValidEmoBlock(&ctx, 'x', 1, 0));
  EXPECT_TRUE(CheckValidEmoBlock(&ctx, '*', 3, 0));
  EXPECT_FALSE(CheckValidEmoBlock(&ctx, '(', 1, 1));
  EXPECT_FALSE(CheckValidEmoBlock(&ctx, 'x', 4, 0));
}

}  // namespace
