/*
 * Checks the rules that correct the candidates of a segment by the geometry of its strokes and by
 * the characters beside it. A typical test sets up ink and a leading candidate, calls one rule and
 * reads slot 0 of _udSegCand, where the distance may have moved or another code may stand. The
 * rules also draw on globals such as _pFet, _cvtData and _rtWritingArea, which have to be filled
 * before the call. The last test looks at the path rows instead, where a path that took a mark for
 * a character is struck out.
 */
#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "core/features.h"
#include "support/drawn_fet.h"
#include "support/ink_fixture.h"
#include "support/list_fixture.h"
#include "word/runon_lattice.h"
#include "word/runon_rules.h"

namespace {

TEST(RunonMeasures, OverlapRate) {
  const struct {
    i32 a0, a1, b0, b1, rate;
  } cases[] = {
      {0, 9, 5, 14, 50},
      {0, 9, 20, 30, 0},
      {0, 9, 2, 5, 100},
      {0, 9999, 5000, 14999, 50},  // scaled to stay within 16 bits
  };
  for (const auto& c : cases) EXPECT_EQ(RUNON_GetOverlapRate(c.a0, c.a1, c.b0, c.b1), c.rate) << c.a0 << " " << c.b0;
}

class RunonRules : public ::testing::Test {
 protected:
  void SetUp() override {
    RUNON_AllocResult();
    RUNON_InitResult(0, kRunonRows);
    _nRunonCurEnd = 1;
    // A zeroed slot would look like a perfect match at distance 0, so each one is turned into an
    // empty place, code 5 without a match.
    for (i32 i = 0; i < kRunonPathLen; ++i) {
      _udSegCand[i] = RUNONPATH{};
      _udSegCand[i].code = 5;
      _udSegCand[i].distance = kNoMatchDist;
    }
    // Tests fill _cvtData by name while other code can reach it through this pointer, so both have
    // to mean the same data.
    _pcvtData = &_cvtData;
  }
  // The runner-up x follows 100 behind, which gives a rule something to swap with or to scale
  // along. The slots after it stay empty.
  void Top(u16 code, i32 distance) {
    _udSegCand[0].code = code;
    _udSegCand[0].distance = distance;
    _udSegCand[1].code = 'x';
    _udSegCand[1].distance = distance + 100;
  }
};

// x is already in slot 1, so it trades places with a. q is in no slot, so it goes on top and x and
// a move down by one. Distances belong to the rank, not to the code, so the slots keep 100 and
// 200.
TEST_F(RunonRules, RecodeSwapsOrShiftsOnlyCodes) {
  Top('a', 100);
  RUNON_Recode('x');
  EXPECT_EQ(_udSegCand[0].code, 'x');
  EXPECT_EQ(_udSegCand[1].code, 'a');
  EXPECT_EQ(_udSegCand[0].distance, 100);
  RUNON_Recode('q');
  EXPECT_EQ(_udSegCand[0].code, 'q');
  EXPECT_EQ(_udSegCand[1].code, 'x');
  EXPECT_EQ(_udSegCand[2].code, 'a');
  EXPECT_EQ(_udSegCand[1].distance, 200) << "distances stay in place";
}

// The dot starts at row 15, three rows below the end of the bar at 12. The ink is the same in both
// cases, so the shape alone is not enough: at 400 the sign is confirmed, at 600 it is left as it
// was.
TEST_F(RunonRules, AnExclamationMarkWithItsDotClose) {
  ZelInk ink = MakeZelInk({Line(20, 0, 20, 12, 5), Line(24, 15, 25, 15, 2)});
  InkC inkc = MakeInkC({Line(20, 0, 20, 12, 5), Line(24, 15, 25, 15, 2)});
  RCCONTEXT ctx = ModeOf(RM_SYMBOL, 5);
  u16 last = '.';
  const struct {
    i32 distance;
    i32 after;
  } cases[] = {{400, kConfirmDistance}, {600, 600}};
  for (const auto& c : cases) {
    Top('!', c.distance);
    RUNON_SymbolDistRegulation(1, 1, &ctx, 1, &inkc, &ink, &last);
    EXPECT_EQ(_udSegCand[0].distance, c.after) << c.distance;
  }
}

TEST_F(RunonRules, TheBarsOfAnEqualsSign) {
  ZelInk ink = MakeZelInk({Line(0, 10, 80, 10, 5), Line(0, 20, 80, 20, 5)});
  InkC inkc = MakeInkC({Line(0, 10, 80, 10, 5), Line(0, 20, 80, 20, 5)});
  RCCONTEXT ctx = ModeOf(RM_SYMBOL, 5);
  u16 last = '-';
  const struct {
    u8 secondFrom;
    i32 after;
  } cases[] = {{60, 700}, {0, kConfirmDistance}};
  for (const auto& c : cases) {
    // The bars are given as feature points, since the ink is the same in both cases. Bar 0 runs
    // from x 0 to 80 and bar 1 from secondFrom to 100. From 60 they share only 60 to 80, and the
    // sign pays 300, from 400 to 700; from 0 they share the whole of bar 0, and it is confirmed.
    for (i32 k = 0; k < kFetPoints; ++k) {
      _pFet[0].xy[k] = {static_cast<u8>(k * 80 / 11), 10};
      _pFet[1].xy[k] = {static_cast<u8>(c.secondFrom + k * (100 - c.secondFrom) / 11), 60};
    }
    Top('=', 400);
    RUNON_SymbolDistRegulation(1, 1, &ctx, 1, &inkc, &ink, &last);
    EXPECT_EQ(_udSegCand[0].distance, c.after) << int{c.secondFrom};
  }
}

TEST_F(RunonRules, ANineStandingOnAZeroIsAnEight) {
  RCCONTEXT ctx = ModeOf(RM_DIGIT, 5);
  InkC inkc = MakeInkC({Line(10, 0, 10, 20, 5), Line(10, 22, 10, 40, 5)});
  // The edges are top, left, right, bottom. lower starts at row 22 in the same columns as upper, 5
  // to 20, so the two make one figure. aside starts at column 40, past the right edge of upper,
  // and the B is kept.
  const InkRect upper{0, 5, 20, 20};
  const InkRect lower{22, 5, 20, 40};
  const InkRect aside{22, 40, 55, 40};
  const struct {
    InkRect cur;
    u16 code;
  } cases[] = {{lower, '8'}, {aside, 'B'}};
  for (const auto& c : cases) {
    Top('B', 300);
    u16 last = '0';
    RUNON_AlnumDistRegulation(1, 1, &ctx, &inkc, &last, upper, c.cur, '9');
    EXPECT_EQ(_udSegCand[0].code, c.code);
  }
  // Only the code was replaced, so the 8 takes over the distance of the B.
  EXPECT_EQ(_udSegCand[0].distance, 300);
}

// k and G confirmed by the shape of their strokes, at distances the overlap
// and link tests alone would leave alone.
TEST_F(RunonRules, LettersConfirmedByTheirStrokes) {
  const struct {
    const char* what;
    std::vector<Stroke> strokes;
    u16 code;
    u16 last;
    i32 distance;
    i32 after;
  } cases[] = {
      {"k of two strokes: the arm turns back sharply",
       {Through({{20, 0}, {20, 100}}), Through({{85, 55}, {20, 70}, {85, 85}})},
       'k',
       'c',
       900,
       kConfirmDistance},
      {"k of two strokes: a round arm",
       {Through({{20, 0}, {20, 100}}), Through({{50, 40}, {30, 55}, {25, 70}, {30, 85}, {50, 100}})},
       'k',
       'c',
       900,
       900},
      {"k of three strokes: stem, arm up and leg down",
       {Through({{20, 0}, {20, 100}}), Through({{22, 65}, {70, 30}}), Through({{38, 52}, {75, 100}})},
       'k',
       'x',
       950,
       kConfirmDistance},
      {"G after T: the bar ends inside the curve",
       {Through({{85, 15}, {50, 0}, {10, 30}, {10, 70}, {50, 100}, {85, 85}, {85, 55}}), Through({{55, 55}, {85, 55}})},
       'G',
       'T',
       1500,
       kConfirmDistance},
      {"G after T: the bar ends beyond the curve",
       {Through({{60, 15}, {35, 0}, {10, 30}, {10, 70}, {35, 100}, {60, 85}, {60, 55}}),
        Through({{70, 55}, {100, 55}})},
       'G',
       'T',
       1500,
       1500},
  };
  RCCONTEXT ctx = ModeOf(RM_LETTERS, 5);
  for (const auto& c : cases) {
    // Draw has to come first, as DrawnInk gives back the ink it has just made.
    Draw(c.strokes);
    const InkC& inkc = DrawnInk();
    Top(c.code, c.distance);
    u16 last = c.last;
    // One box serves for both the previous and the current character, so the boxes cannot tell the
    // cases apart and the strokes must. The sharp arm of the k comes back to x 20 between two ends
    // at 85. The bar of the G ends at 85, level with its curve, or at 100, well past a curve that
    // ends at 60.
    const InkRect box{0, 0, 100, 100};
    RUNON_AlnumDistRegulation(inkc.nStrokes, inkc.nStrokes - 1, &ctx, &inkc, &last, box, box, ' ');
    EXPECT_EQ(_udSegCand[0].distance, c.after) << c.what;
  }
}

// A dash or a dot placed by where it sits in the word.
TEST_F(RunonRules, SymbolsByTheirPlaceInTheWord) {
  const struct {
    const char* what;
    Stroke mark;
    u16 code;
    u32 mode;
    u16 wantCode;
    // A mark can change its code for nothing, as the dash that becomes an underscore at 300, or
    // keep its code and pay, as the dash at the top does with 300 + 200 = 500.
    i32 wantDistance;
  } cases[] = {
      {"a dash at the foot of the word is an underscore", Line(30, 95, 50, 96, 4), '-', RM_SYMBOL, '_', 300},
      {"a dash at the top of the word, extra symbols only", Line(30, 2, 50, 3, 4), '-', RM_EXTSYMBOL, '-', 500},
      {"a dot half-way up is a middle dot", Line(40, 50, 41, 51, 2), '.', RM_SYMBOL, 0xB7, 300},
  };
  // Marks are placed against the strokes around them, rows 0 to 100, and not against this area of
  // 200 rows, in which a dash at row 95 would be near the middle.
  _rtWritingArea = InkRect{0, 0, 200, 200};
  for (const auto& c : cases) {
    // The mark between two strokes the height of the word.
    const ZelInk ink = MakeZelInk({Line(10, 0, 10, 100, 8), c.mark, Line(70, 0, 70, 100, 8)});
    // inkc holds the mark alone, while ink holds the whole word that gives the mark its place.
    const InkC inkc = MakeInkC({c.mark});
    RCCONTEXT ctx = ModeOf(c.mode, 5);
    u16 last = c.code;
    Top(c.code, 300);
    RUNON_SymbolDistRegulation(1, 0, &ctx, 1, &inkc, &ink, &last);
    EXPECT_EQ(_udSegCand[0].code, c.wantCode) << c.what;
    EXPECT_EQ(_udSegCand[0].distance, c.wantDistance) << c.what;
  }
}

TEST_F(RunonRules, AThinLetterTouchingItsNeighbourPays300) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS, 5);
  ctx.nEuroLang1 = 1;
  const struct {
    i16 neighbour;
    i32 after;
  } cases[] = {{24, 400}, {40, 100}};
  for (const auto& c : cases) {
    // A stroke 4 columns to the right, or 20.
    ZelInk ink = MakeZelInk({Line(c.neighbour, 0, c.neighbour, 60, 6), Line(20, 0, 20, 60, 6)});
    // The box describes the second stroke, the l at column 20, and has to agree with the ink by
    // hand. A neighbour at column 24 brings 100 + 300 = 400; one at 40 is far enough away and the
    // distance stays at 100.
    _cvtData.box = {20, 0, 20, 60, 20, 30, 60, 1, 60};
    Top('l', 100);
    RUNON_LatinDistRegulation(1, 0, &ctx, &ink, 61, ' ');
    EXPECT_EQ(_udSegCand[0].distance, c.after) << c.neighbour;
  }
}

TEST_F(RunonRules, ACyrillicLetterOfTwoStrokesOfVeryDifferentHeights) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS, 5);
  ctx.nEuroLang2 = 1;
  // The strokes are 50 and 10 rows high. For such a pair both filled slots are divided by 3, 300
  // to 100 and 400 to 133, rounded down, so the order of the candidates does not change.
  ZelInk ink = MakeZelInk({Line(10, 0, 10, 49, 6), Line(12, 20, 20, 29, 6)});
  _cvtData.box = {10, 0, 20, 49, 15, 25, 49, 10, 49};
  Top(0x404, 300);
  RUNON_CyrillicDistRegulation(1, 1, &ctx, &ink, 50);
  EXPECT_EQ(_udSegCand[0].distance, 100);
  EXPECT_EQ(_udSegCand[1].distance, 133);
}

// Ж has a lower distance limit and a wider gap between its parts than other
// letters of its stroke count.
TEST_F(RunonRules, ACyrillicLetterWhosePartsTouch) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS, 5);
  ctx.nEuroLang2 = 1;
  // The stem at x 38 stands 8 columns from the tips of the outer strokes, at 30 and at 46.
  const ZelInk ink = MakeZelInk({Concat(Line(0, 0, 30, 50, 6), Line(30, 50, 0, 100, 6)), Line(38, 0, 38, 100, 8),
                                 Concat(Line(76, 0, 46, 50, 6), Line(46, 50, 76, 100, 6))});
  const struct {
    u16 code;
    i32 distance;
    i32 after;
  } cases[] = {{0x416, 400, 210}, {0x416, 500, 500}, {0x41C, 500, 210}};
  // The ink is the same each time, so letter and distance decide. Ж goes to 210 from 400 but not
  // from 500, while М still does from 500.
  for (const auto& c : cases) {
    Top(c.code, c.distance);
    RUNON_CyrillicDistRegulation(2, 2, &ctx, &ink, 100);
    EXPECT_EQ(_udSegCand[0].distance, c.after) << std::hex << c.code << std::dec << " " << c.distance;
  }
}

TEST_F(RunonRules, AMarkAboveACyrillicLetterIsNoCharacter) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS, 3);
  ctx.nEuroLang2 = 1;
  // A short stroke over the two strokes of an И, and one far to the right.
  ZelInk ink =
      MakeZelInk({Line(30, 0, 31, 2, 2), Line(20, 10, 20, 50, 6), Line(20, 50, 40, 10, 6), Line(80, 30, 81, 32, 2)});
  // The И is made of strokes 1 and 2, so the segment ends at stroke 2 and not at the 1 set by the
  // fixture.
  _nRunonCurEnd = 2;
  // Row 0 holds the reading of stroke 0 as a full stop. Left there, it could be joined to the И as
  // a character of its own.
  RUNONPATH* dot = _pppRes[0][0];
  dot->codes[0] = '.';
  dot->codes[1] = 0;
  dot->strokes[0] = 1;
  dot->distance = 99;
  // One flag for each stroke of the ink. Stroke 0 lies above row 10, where the И begins, and
  // within its columns 20 to 40, so it is flagged; stroke 3 lies at column 80.
  i16 flags[kRunonMaxStrokes] = {};
  Top(0x418, 200);
  RUNON_ConfirmUmlautChar(&ink, &ctx, 2, 1, flags);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[3], 0) << "the stroke aside is no mark";
  EXPECT_EQ(_pppRes[0][0]->distance, kRunonEmptyPath) << "the path that read the mark alone is gone";
}

}  // namespace
