#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/area_unit.h"
#include "core/baseline.h"
#include "core/code_position.h"
#include "core/engine_state.h"
#include "support/lattice_fixture.h"

namespace {

using Cands = std::vector<std::pair<u16, u16>>;

RCCONTEXT Mode(u32 mode) {
  RCCONTEXT ctx{};
  ctx.nRecMode = mode;
  ctx.nCand = 5;
  return ctx;
}

// One character per block, each read alone.
MATRIXLST CharPerBlock(const std::vector<InkRect>& boxes, const std::vector<Cands>& lists) {
  std::vector<CellReading> cells;
  for (size_t i = 0; i < lists.size(); ++i) cells.push_back({static_cast<i32>(i), static_cast<i32>(i), lists[i]});
  return MakeWord(boxes, cells);
}

// Runs the pass alone on the single-block path of a word; answers the
// lists afterwards as {code, distance} rows.
struct PassRun {
  i32 result;
  std::vector<Cands> lists;
};
PassRun RunPass(const RCCONTEXT& ctx, const std::vector<InkRect>& boxes, const std::vector<Cands>& lists) {
  MATRIXLST word = CharPerBlock(boxes, lists);
  const i32 n = static_cast<i32>(boxes.size());
  WORDPATH paths[1] = {{WORD_MakeBSEGMENTlist(word.cell, nullptr, n - 1, 1, n), static_cast<i16>(n), 0}};
  PassRun run{ARPOST_BaseLinePostProcess(&ctx, paths, word.cform), {}};
  for (i32 i = 0; i < n; ++i) {
    const RCRESULT* r = WORD_Cell(word.cell, i, i, n)->result;
    Cands c;
    for (i32 k = 0; k < r->nCand; ++k) c.push_back({r->cand[k].code, r->cand[k].distance});
    run.lists.push_back(c);
  }
  WORD_FreeBSEGMENT(paths[0].head);
  WORD_FreeMATRIXLST(&word, 1);
  return run;
}

class Baseline : public ::testing::Test {
 protected:
  void SetUp() override {
    _rtWritingArea = {0, 0, 100, 100};
    _sizeRate = 40;
  }
};

TEST(CodePosition, ClassesOfCodes) {
  const struct {
    u16 code;
    i32 cls;
  } cases[] = {{'b', 0},   {'A', 0},  {',', 9},  {0x30FC, 16}, {0x4E00, 0}, {'a', 1},   {'g', 2},
               {'j', 3},   {'i', 4},  {0xC9, 5}, {'0', 6},     {0x3044, 8}, {0x434, 2}, {0x419, 5},
               {0x131, 1}, {'~', 12}, {'"', 15}, {0x3041, 1},  {0x492, 0},  {0x1CC, 0}, {0x17D, 5}};
  for (const auto& c : cases) EXPECT_EQ(AOFFSET_GetOffsetOfCode(c.code), c.cls) << std::hex << c.code;
}

TEST(CodePosition, BaseAndHeightByClass) {
  const struct {
    u16 code;
    InkRect box;  // top, left, right, bottom
    i16 base, height;
  } cases[] = {
      {',', {10, 0, 4, 14}, 12, 21},      // a small comma
      {',', {10, 0, 4, 20}, 15, 33},      // 3 + 3 x 10
      {'b', {0, 0, 10, 20}, 20, 21},      // not listed: the box itself
      {'a', {10, 0, 10, 20}, 20, 22},     // x-height letter: the line is twice as tall
      {'g', {10, 0, 10, 30}, 20, 21},     // descender: the base is mid-box
      {'0', {0, 0, 10, 19}, 24, 25},      // B + H / 4, 5H / 4
      {'-', {10, 0, 12, 11}, 23, 18},     // B + W, 3W / 2
      {'\'', {0, 0, 2, 4}, 21, 21},       // T + 21
      {0x30FC, {10, 0, 20, 12}, 22, 20},  // B + W / 2, W
  };
  for (const auto& c : cases) {
    BASEPOS p{};
    ASSERT_EQ(AOFFSET_GetBasePosition(c.code, &c.box, &p), 1);
    EXPECT_EQ(p.base, c.base) << static_cast<char>(c.code);
    EXPECT_EQ(p.height, c.height) << static_cast<char>(c.code);
  }
  BASEPOS untouched{7, 7, 7, 7};
  const InkRect box{0, 0, 1, 1};
  EXPECT_EQ(AOFFSET_GetBasePosition(0, &box, &untouched), 0);
  EXPECT_EQ(untouched.base, 7);
}

TEST(CodePosition, SameShapeAlternativesInTheEnabledClasses) {
  const RCRESULT none{};
  const RCCONTEXT letters = Mode(RM_LETTERS);
  EXPECT_EQ(AOFFSET_GetFirstSameShapeCode(&letters, 'c', &none), 'C');
  EXPECT_EQ(AOFFSET_GetNextSameShapeCode(&letters, 'c', &none), 0);
  // l: the comma and the apostrophe need symbols, ı a European language,
  // and e, a sensitive code, must have been read.
  EXPECT_EQ(AOFFSET_GetFirstSameShapeCode(&letters, 'l', &none), 0);
  RCRESULT read{};
  read.nCand = 2;
  read.cand[0] = {'e', 200, 0, {}};
  read.cand[1] = {',', 300, 0, {}};
  EXPECT_EQ(AOFFSET_GetFirstSameShapeCode(&letters, 'l', &read), 'e');
  EXPECT_EQ(AOFFSET_GetNumSameShapeCode(&letters, 'l', &read), 1);
  const RCCONTEXT symbols = Mode(RM_SYMBOL | RM_LOWER);
  EXPECT_EQ(AOFFSET_GetFirstSameShapeCode(&symbols, 'l', &read), ',');
  EXPECT_EQ(AOFFSET_GetNextSameShapeCode(&symbols, 'l', &read), 'e');
  EXPECT_EQ(AOFFSET_GetNumSameShapeCode(&symbols, 'l', &read), 2);
  // Sensitive codes count only above the first candidate past the limit.
  read.cand[0].distance = 1100;
  EXPECT_EQ(AOFFSET_GetNumSameShapeCode(&symbols, 'l', &read), 0);
  const RCRESULT nothing{};
  EXPECT_EQ(AOFFSET_GetFirstSameShapeCode(&letters, 0x4E00, &nothing), 0);
  // With a European language the language filter decides: only a language
  // that writes the dotless i offers it for an l.
  RCCONTEXT euro = Mode(RM_LETTERS);
  euro.nEuroLang1 = 0x20;
  EXPECT_EQ(AOFFSET_GetFirstSameShapeCode(&euro, 'l', &none), 0x131);
  euro.nEuroLang1 = 0x1;
  EXPECT_EQ(AOFFSET_GetFirstSameShapeCode(&euro, 'l', &none), 0);
}

TEST(CodePosition, ShiftRulesByPlacement) {
  const RCCONTEXT letters = Mode(RM_LETTERS);
  const RCRESULT none{};
  const struct {
    const char* what;
    u16 code, alt;
    InkRect box;
    i32 method;
  } cases[] = {
      {"a c as tall as the line is a C", 'c', 'C', {0, 0, 10, 20}, 0},
      {"a c of half the line stays", 'c', 'C', {10, 0, 10, 20}, 2},
      {"an O of half the line is an o", 'O', 'o', {10, 0, 10, 20}, 0},
      {"an O as tall as the line stays", 'O', 'o', {0, 0, 10, 20}, 2},
      {"no such pair", 'O', 'q', {0, 0, 10, 20}, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AOFFSET_GetShiftMethod(&letters, &none, c.code, c.alt, 21, 20, &c.box), c.method) << c.what;
  }
  const RCCONTEXT lowerOnly = Mode(RM_LOWER);
  const InkRect tall{0, 0, 10, 20};
  EXPECT_EQ(AOFFSET_GetShiftMethod(&lowerOnly, &none, 'c', 'C', 21, 20, &tall), 2);
}

TEST_F(Baseline, WordsAreReCasedByTheirLine) {
  // C is as tall as the line, o and s half as tall, all on one baseline.
  const std::vector<InkRect> boxes = {{0, 0, 10, 20}, {10, 14, 24, 20}, {10, 28, 38, 20}};
  const struct {
    std::u16string read, written;
  } cases[] = {{u"COS", u"Cos"}, {u"cos", u"Cos"}, {u"CoS", u"Cos"}, {u"Cos", u"Cos"}};
  for (const auto& c : cases) {
    std::vector<Cands> lists;
    for (char16_t ch : c.read) lists.push_back({{static_cast<u16>(ch), 50}});
    RCRESULT results[20] = {};
    const i32 n = RunSentence(Mode(RM_LETTERS), {CharPerBlock(boxes, lists)}, results, 20);
    EXPECT_EQ(TopCodes(results, n), c.written) << std::string(c.read.begin(), c.read.end());
  }
}

TEST_F(Baseline, APromotedCodeKeepsTheTopDistance) {
  const std::vector<InkRect> boxes = {{0, 0, 10, 20}, {10, 14, 24, 20}};
  // o read as O with four more candidates: the list is full, the last drops out.
  const PassRun run =
      RunPass(Mode(RM_LETTERS), boxes, {{{'C', 50}}, {{'O', 40}, {'Q', 60}, {'D', 70}, {'U', 80}, {'0', 90}}});
  ASSERT_EQ(run.result, 1);
  const Cands promoted = {{'o', 40}, {'O', 40}, {'Q', 60}, {'D', 70}, {'U', 80}};
  EXPECT_EQ(run.lists[1], promoted);
  // Already in the list: the ones above it move down one place.
  const PassRun inList = RunPass(Mode(RM_LETTERS), boxes, {{{'C', 50}}, {{'O', 40}, {'Q', 60}, {'o', 70}}});
  const Cands moved = {{'o', 40}, {'O', 40}, {'Q', 60}};
  EXPECT_EQ(inList.lists[1], moved);
}

TEST_F(Baseline, NothingToDoOrTooLong) {
  // Digits alone have no same-shape alternative in digit mode.
  const PassRun digits = RunPass(Mode(RM_DIGIT), {{0, 0, 10, 20}, {0, 12, 22, 20}}, {{{'1', 50}}, {{'2', 60}}});
  EXPECT_EQ(digits.result, 1);
  EXPECT_EQ(digits.lists[0], (Cands{{'1', 50}}));
  std::vector<Cands> lists(21, Cands{{'O', 40}});
  const PassRun longWord = RunPass(Mode(RM_LETTERS), RowOfBoxes(21, 0), lists);
  EXPECT_EQ(longWord.result, 0);
  for (const Cands& c : longWord.lists) EXPECT_EQ(c, (Cands{{'O', 40}}));
}

TEST_F(Baseline, OneCharacterIsSizedByTheWritingArea) {
  // A lone o: both readings score alike, so the height comes from the
  // writing area (40 % of 100, times 6 / 5 = 48).
  const struct {
    const char* what;
    InkRect box;
    u16 top;
  } cases[] = {
      {"a small o stays", {70, 0, 10, 80}, 'o'},
      {"an o half the area tall is an O", {40, 0, 40, 80}, 'O'},
  };
  for (const auto& c : cases) {
    const PassRun run = RunPass(Mode(RM_LETTERS), {c.box}, {{{'o', 50}}});
    ASSERT_EQ(run.result, 1) << c.what;
    EXPECT_EQ(run.lists[0][0].first, c.top) << c.what;
  }
}

// The same word, its writing area and its size 2, 4 or 8 times larger keep
// their cases: the pass measures in hundredths of the writing's size. In ink
// units the fit error grew with the ink against penalties that do not, and
// the heights' end pixels and roundings fell apart.
TEST_F(Baseline, TheSameWordLargerKeepsItsCases) {
  const struct {
    const char* word;
    u32 mode;
    i16 right;  // of the writing area; it is 200 high
    std::vector<InkRect> boxes;
    std::vector<Cands> lists;
  } cases[] = {
      {"somie",
       RM_LETTERS,
       545,
       {{28, 10, 88, 156}, {93, 131, 197, 160}, {38, 231, 401, 197}, {80, 420, 428, 160}, {98, 464, 535, 163}},
       {{{'s', 41}, {'S', 46}}, {{'o', 11}, {'O', 99}}, {{'m', 50}}, {{'i', 13}}, {{'e', 133}}}},
      {"RsY2jI",
       RM_LETTERS | RM_DIGIT,
       616,
       {{33, 10, 100, 157},
        {51, 124, 190, 154},
        {41, 222, 307, 165},
        {38, 340, 417, 168},
        {44, 458, 545, 157},
        {38, 592, 606, 158}},
       {{{'R', 47}},
        {{'s', 31}, {'S', 31}},
        {{'Y', 50}},
        {{'2', 30}},
        {{'j', 77}, {'J', 106}},
        {{'I', 30}, {'l', 30}}}},
  };
  for (const auto& c : cases) {
    for (const i16 k : {1, 2, 4, 8}) {
      _rtWritingArea = {0, 0, static_cast<i16>(c.right * k), static_cast<i16>(200 * k)};
      _nWritingArea = 200 * k * kAreaParts;
      std::vector<InkRect> boxes;
      for (const InkRect& b : c.boxes) {
        boxes.push_back({static_cast<i16>(b.top * k), static_cast<i16>(b.left * k), static_cast<i16>(b.right * k),
                         static_cast<i16>(b.bottom * k)});
      }
      const PassRun run = RunPass(Mode(c.mode), boxes, c.lists);
      std::string read;
      for (const Cands& l : run.lists) read += static_cast<char>(l[0].first);
      EXPECT_EQ(read, c.word) << "at " << k << "x";
    }
  }
  _nWritingArea = 0;
}

TEST_F(Baseline, AmbiguousPlacementFallsBackToTheWritingAreaLine) {
  // A lone comma has three placements at three baselines that score alike:
  // the line drops to two thirds down the area (66), height 48.
  const struct {
    const char* what;
    InkRect box;
    Cands after;
  } cases[] = {
      {"written high it is an apostrophe", {10, 0, 4, 16}, {{'\'', 60}, {',', 75}}},
      {"written low it stays a comma", {56, 0, 4, 62}, {{',', 50}, {'\'', 60}}},
  };
  for (const auto& c : cases) {
    const PassRun run = RunPass(Mode(RM_SYMBOL), {c.box}, {{{',', 50}, {'\'', 60}}});
    ASSERT_EQ(run.result, 1) << c.what;
    EXPECT_EQ(run.lists[0], c.after) << c.what;
  }
}

}  // namespace
