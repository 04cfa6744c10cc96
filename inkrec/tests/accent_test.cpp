/*
 * Checks the accent table, the swaps in the candidate list, the shape tests and the decisions
 * about the dot of an i. A table row stands for a letter and a column for an accent, so a code can
 * be decoded to both and rebuilt with another accent. The list lives in globals, so each case
 * fills it with SetTop20 before the call and reads _ucMinModels afterwards. The tests on the i
 * also need ink, which the AccentInk fixture lends through _pOrgInkData, while shapes come from
 * feature records.
 */
#include <gtest/gtest.h>

#include "core/top20.h"
#include "disambig/accent.h"
#include "support/fet_fixture.h"
#include "support/ink_fixture.h"

namespace {

// Writes the plain letters of the accent table; none of its accented forms.
constexpr u32 kLatvianLike = 0x00020000;

// A filled cell must decode to its own column and row, and GetCorrespondCode must reach each cell
// of that row from it, the empty ones as 0. A changed table entry therefore has to fit the
// decoders too.
TEST(AccentTable, EveryCellIsItsRowsLetterWithItsColumnsAccent) {
  for (int row = 0; row < kAccentRows; ++row) {
    for (int k = 0; k < kAccentKinds; ++k) {
      const u16 code = _ucAccentTable[row][k];
      if (code == 0) continue;
      // These cells cannot make the round trip: the dot form of i is the plain letter i, which
      // must not count as accented.
      if (k == kAccentDot && (row == 8 || row == 9)) {
        EXPECT_EQ(GetBaseCode(code), kNoBaseRow) << "the dot cells of I and i are no accented letters";
        continue;
      }
      EXPECT_EQ(GetAccentType(code), k) << std::hex << code;
      EXPECT_EQ(GetBaseCode(code), row) << std::hex << code;
      for (int other = 0; other < kAccentKinds; ++other) {
        EXPECT_EQ(GetCorrespondCode(other, code), _ucAccentTable[row][other]) << std::hex << code;
      }
    }
  }
}

// Type and row are separate answers: D caron has an accent and still no row. A double acute shares
// the dieresis column, so 0x150 decodes to row 14, the row of O, just as the dieresis form does.
TEST(AccentTable, CodesOutsideTheCells) {
  struct Case {
    const char* name;
    u16 code;
    int type;
    int row;
  } cases[] = {
      {"O double acute counts as a dieresis of O", 0x150, kAccentDieresis, 14},
      {"u double acute counts as a dieresis of u", 0x171, kAccentDieresis, 23},
      {"capital Y dieresis joins the Y row", 0x178, kAccentDieresis, 24},
      {"the internal Y dieresis is the Y row's cell", kInternalYDieresis, kAccentDieresis, 24},
      {"capital I dot has no row", 0x130, kAccentNone, kNoBaseRow},
      {"plain i has no row", 'i', kAccentNone, kNoBaseRow},
      {"C cedilla has no row", 0xC7, kAccentNone, kNoBaseRow},
      {"a plain letter has no row", 'A', kAccentNone, kNoBaseRow},
      {"g cedilla is written as an acute", 0x123, kAccentAcute, 7},
      {"g dot above", 0x121, kAccentDot, 7},
      {"E dot above", 0x116, kAccentDot, 4},
      {"D caron has an accent but no row", 0x10E, kAccentCaron, kNoBaseRow},
      {"code 0", 0, kAccentNone, kNoBaseRow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetAccentType(c.code), c.type) << c.name;
    EXPECT_EQ(GetBaseCode(c.code), c.row) << c.name;
  }
}

// The code gives the row and the kind the column: 0xE8 is e grave, so kAccentCaron leads to 0x11B.
// A kind outside the columns, a code without a row and an empty cell all give 0.
TEST(AccentTable, CorrespondingCodes) {
  struct Case {
    const char* name;
    int kind;
    u16 code;
    u16 want;
  } cases[] = {
      {"Y acute with a dieresis is the internal code", kAccentDieresis, 0xDD, kInternalYDieresis},
      {"i acute with a dot is the plain i", kAccentDot, 0xED, 'i'},
      {"C cedilla has no row", kAccentAcute, 0xC7, 0},
      {"e grave with a caron", kAccentCaron, 0xE8, 0x11B},
      {"a kind below the table", -1, 0xE8, 0},
      {"a kind past the table", 9, 0xE8, 0},
      {"the none kind", kAccentNone, 0xE8, 0},
      {"t caron has no grave form", kAccentGrave, 0x165, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetCorrespondCode(c.kind, c.code), c.want) << c.name;
}

TEST(AccentTop20, SwapsMoveOnlyCodes) {
  SetTop20({0xE1, 'a', 0xE0});
  SwapResult(kAccentGrave);  // the grave a stands at place 2
  EXPECT_EQ(_ucMinModels[0], 0xE0);
  EXPECT_EQ(_ucMinModels[2], 0xE1);
  // The distance stays with the place while the code moves, so a list sorted by distance remains
  // sorted.
  EXPECT_EQ(_unMinDist[0], 100);

  SetTop20({0xE1, 'a'});
  SwapResult(kAccentRing);  // no ring a in the list
  EXPECT_EQ(_ucMinModels[0], 0xE1);

  SetTop20({0xE1, 'a'});
  // Written after SetTop20, which leaves place 2 empty; the search ends at that gap, so the grave
  // a behind it is not found.
  _ucMinModels[3] = 0xE0;  // behind an empty slot: not searched
  SwapResult(kAccentGrave);
  EXPECT_EQ(_ucMinModels[0], 0xE1);

  SetTop20({0xE1, 'a', 0xE0});
  EXPECT_EQ(SwapResultByValue('a'), 'a');
  EXPECT_EQ(_ucMinModels[0], 'a');
  EXPECT_EQ(_ucMinModels[1], 0xE1);

  SetTop20({0xE1, 'a'});
  SwapResultByValue('o');  // absent: overwrites the top, losing it
  EXPECT_EQ(_ucMinModels[0], 'o');
  EXPECT_EQ(_ucMinModels[1], 'a');
}

// The code is built from row and kind and written over the top, without having to be in the list:
// row 1 with the macron puts 0x101 in place of 'x'. When the cell is empty, outside the table or
// not written by the languages, the result is 0 and the top stays.
TEST(AccentTop20, ReplacementsCheckedAgainstTheLanguages) {
  const RCCONTEXT latvian = LangContext(kLatvianLike);
  struct Case {
    const char* name;
    RCCONTEXT ctx;
    int row;
    int kind;
    int want;
    u16 top;
  } cases[] = {
      {"a macron is written", latvian, 1, kAccentMacron, 1, 0x101},
      {"a grave is not written", latvian, 1, kAccentGrave, 0, 'x'},
      {"no t with a grave exists", LangContext(0x7FFFFFFF), 21, kAccentGrave, 0, 'x'},
      {"row past the table", LangContext(0x7FFFFFFF), 28, kAccentAcute, 0, 'x'},
      {"kind past the table", LangContext(0x7FFFFFFF), 1, 9, 0, 'x'},
  };
  for (const Case& c : cases) {
    SetTop20({'x'});
    EXPECT_EQ(SwapResultByBase(&c.ctx, c.row, c.kind), c.want) << c.name;
    EXPECT_EQ(_ucMinModels[0], c.top) << c.name;
  }
}

// For a grave the tries run dot, acute, macron: a has no dot form and the Latvian-like mask does
// not write its acute, so the macron is the answer. The result is an accent constant, with -1 when
// nothing fits.
TEST(AccentTop20, SimilarAccentIsTheFirstWrittenInTheOrder) {
  struct Case {
    const char* name;
    RCCONTEXT ctx;
    int row;
    int kind;
    int want;
  } cases[] = {
      {"grave a: dot missing, acute unwritten, macron written", LangContext(kLatvianLike), 1, kAccentGrave,
       kAccentMacron},
      {"grave a: the acute comes first when written", LangContext(0x7FFFFFFF), 1, kAccentGrave, kAccentAcute},
      {"no language writes an accented a", LangContext(0), 1, kAccentGrave, -1},
      {"row past the table", LangContext(0x7FFFFFFF), 28, kAccentGrave, -1},
      {"negative kind", LangContext(0x7FFFFFFF), 1, -1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPossibleSimilarAccent(&c.ctx, c.row, c.kind), c.want) << c.name;
}

const FetPoints kGraveStroke = FetLine(10, 10, 98, 98);
const FetPoints kAcuteStroke = FetLine(98, 10, 10, 98);
// The line of kAcuteStroke in the opposite direction; drawn upward it must pass none of the shape
// tests.
const FetPoints kRisingStroke = FetLine(10, 98, 98, 10);
const FetPoints kDotStroke = FetLine(50, 50, 50, 50);
const FetPoints kCircumflexStroke = Pts({{10, 60},
                                         {18, 52},
                                         {26, 44},
                                         {34, 36},
                                         {42, 28},
                                         {50, 20},
                                         {58, 28},
                                         {66, 36},
                                         {74, 44},
                                         {82, 52},
                                         {90, 60},
                                         {98, 68}});
// Goes up from y 50 to 30, down to 70 and up again to 20, so it turns twice where the circumflex
// turns once.
const FetPoints kTildeStroke = Pts({{10, 50},
                                    {18, 40},
                                    {26, 30},
                                    {34, 40},
                                    {42, 50},
                                    {50, 60},
                                    {58, 70},
                                    {66, 60},
                                    {74, 50},
                                    {82, 40},
                                    {90, 30},
                                    {98, 20}});
const FetPoints kRingStroke = Pts({{40, 10},
                                   {60, 12},
                                   {75, 25},
                                   {80, 45},
                                   {72, 65},
                                   {55, 75},
                                   {38, 72},
                                   {25, 58},
                                   {22, 40},
                                   {28, 22},
                                   {42, 12},
                                   {55, 10}});

// The tests do not exclude one another: the acute and the tilde also pass as rings, and a dot
// passes as grave, acute and ring. The order in which they are tried therefore decides the accent.
TEST(AccentShape, EachShapeTestOnDrawnStrokes) {
  struct Case {
    const char* name;
    FetPoints pts;
    int grave, acute, circumflex, tilde, ring;
  } cases[] = {
      {"down to the right", kGraveStroke, 1, 0, 0, 0, 0},
      {"down to the left, ending left of its start", kAcuteStroke, 0, 1, 0, 0, 1},
      {"up and down", kCircumflexStroke, 0, 0, 1, 0, 0},
      {"up, down and up, its valley low enough for a ring too", kTildeStroke, 0, 0, 0, 1, 1},
      {"a closed loop ending right of its start", kRingStroke, 0, 0, 0, 0, 1},
      {"up to the right", kRisingStroke, 0, 0, 0, 0, 0},
      {"all twelve points on one spot", kDotStroke, 1, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // Record 0 is a filler dot: a test that read it instead of record 1 would answer 1, 1, 0, 0, 1
    // and fail in all rows but the last.
    FetStroke f[2] = {MakeFet(kDotStroke), MakeFet(c.pts)};
    EXPECT_EQ(IsGraveShape(f, 1), c.grave) << c.name;
    EXPECT_EQ(IsAcuteShape(f, 1), c.acute) << c.name;
    EXPECT_EQ(IsCircumflexShape(f, 1), c.circumflex) << c.name;
    EXPECT_EQ(IsTildeShape(f, 1), c.tilde) << c.name;
    EXPECT_EQ(IsRingShape(f, 1), c.ring) << c.name;
  }
  EXPECT_EQ(IsGraveShape(nullptr, 0), 0);
  FetStroke one = MakeFet(kGraveStroke);
  EXPECT_EQ(IsGraveShape(&one, -1), 0);
}

class AccentInk : public ::testing::Test {
 protected:
  // The global points into the fixture object, so it must be cleared before that object is
  // destroyed, or it would be left dangling for later tests.
  void TearDown() override { _pOrgInkData = nullptr; }
  InkC ink_{};
};

// The body of an i: a down stroke ending at y 200.
const Stroke kBody = Line(100, 100, 100, 200, 8);

// The mark's shape names an accent, and the top letter trades places with its counterpart if the
// list holds one. The dot passes as both grave and acute; that 0xE0 comes up instead of 0xE1
// staying shows that the grave wins.
TEST_F(AccentInk, CheckAccentShapeBringsTheShapesLetterUp) {
  // The accent was written last but lies above the body's end.
  ink_ = MakeInkC({kBody, Line(95, 60, 105, 50, 3)});
  _pOrgInkData = &ink_;
  struct Case {
    const char* name;
    FetPoints accent;
    std::initializer_list<u16> list;
    u16 top;
  } cases[] = {
      {"a dot-like mark reads as a grave", kDotStroke, {0xE1, 'a', 0xE0}, 0xE0},
      {"a dieresis letter is left alone", kDotStroke, {0xE4, 0xE0}, 0xE4},
      {"no shape holds: nothing changes", kRisingStroke, {0xE1, 0xE0}, 0xE1},
      {"an acute top with an acute stroke stays", kAcuteStroke, {0xE1, 0xE0}, 0xE1},
      {"the tilde counterpart of n acute is brought up", kTildeStroke, {0x144, 'n', 0xF1}, 0xF1},
      {"a wide acute over an i body stays an accented i", kAcuteStroke, {0xEC, 'i', 0xED}, 0xED},
  };
  for (const Case& c : cases) {
    // Feature record 1 is the accent; it spans more than 13 units, so the
    // accented i is kept.
    FetStroke f[2] = {MakeFet(FetLine(50, 0, 50, 100)), MakeFet(c.accent)};
    SetTop20(c.list);
    CheckAccentShape(f, 1);
    EXPECT_EQ(_ucMinModels[0], c.top) << c.name;
  }
}

TEST_F(AccentInk, AMarkBelowTheBodysEndIsTheDotOfPlainI) {
  ink_ = MakeInkC({kBody, Line(100, 220, 104, 224, 3)});
  _pOrgInkData = &ink_;
  FetStroke f[2] = {MakeFet(FetLine(50, 0, 50, 100)), MakeFet(kAcuteStroke)};
  SetTop20({0xEC, 'i', 0xED});
  CheckAccentShape(f, 1);
  // This order is what two swaps leave: the acute shape trades 0xEC with 0xED, then i trades with
  // the new top.
  EXPECT_EQ(_ucMinModels[0], 'i');
  EXPECT_EQ(_ucMinModels[1], 0xED);
  EXPECT_EQ(_ucMinModels[2], 0xEC);
}

// The size comes from the second stroke of the ink: 8 by 5 counts as a dot, while 11 wide or 7
// high does not. The result tells what the mark is, not whether the list changed: with no i in the
// list it is still 1 and the top stays 0xED.
TEST_F(AccentInk, ConfirmLowerIBySizeOfTheSecondStroke) {
  struct Case {
    const char* name;
    Stroke mark;
    std::initializer_list<u16> list;
    int want;
    u16 top;
  } cases[] = {
      {"i acute with an 8 x 5 mark becomes i", Line(100, 50, 108, 55, 3), {0xED, 'x', 'i'}, 1, 'i'},
      {"i acute without i in the list stays", Line(100, 50, 108, 55, 3), {0xED, 'x'}, 1, 0xED},
      {"plain i stays plain i", Line(100, 50, 108, 55, 3), {'i', 0xED}, 1, 'i'},
      {"i dieresis is never taken", Line(100, 50, 108, 55, 3), {0xEF, 'i'}, 0, 0xEF},
      {"an 11 units wide mark is an accent", Line(100, 50, 111, 55, 3), {0xED, 'i'}, 0, 0xED},
      {"a 7 units high mark is an accent", Line(100, 50, 104, 57, 3), {0xED, 'i'}, 0, 0xED},
      {"another letter is no i", Line(100, 50, 108, 55, 3), {'x', 'i'}, 0, 'x'},
  };
  for (const Case& c : cases) {
    ink_ = MakeInkC({kBody, c.mark});
    _pOrgInkData = &ink_;
    SetTop20(c.list);
    EXPECT_EQ(ConfirmLower_i(), c.want) << c.name;
    EXPECT_EQ(_ucMinModels[0], c.top) << c.name;
  }
}

// The box is that of feature record 1: 13 by 13 passes, 14 on either side fails, and a mark with
// no width passes even at 60 high. The ink mark is 40 by 30, so its size cannot be what gives the
// 1.
TEST_F(AccentInk, ConfirmEuropeanLowerIByTheMarksFeatureBox) {
  ink_ = MakeInkC({kBody, Line(90, 50, 130, 20, 3)});  // too large for a dot, above the end
  _pOrgInkData = &ink_;
  struct Case {
    const char* name;
    FetPoints mark;
    int want;
  } cases[] = {
      {"a vertical mark, no width", FetLine(40, 0, 40, 60), 1},
      {"14 units wide", FetLine(40, 0, 54, 5), 0},
      {"13 wide and 13 high", FetLine(40, 0, 53, 13), 1},
      {"13 wide and 14 high", FetLine(40, 0, 53, 14), 0},
  };
  for (const Case& c : cases) {
    FetStroke f[2] = {MakeFet(FetLine(50, 0, 50, 100)), MakeFet(c.mark)};
    SetTop20({0xED, 'i'});
    EXPECT_EQ(ConfirmEuropeanLower_i(f), c.want) << c.name;
    // Even when the answer is 1 and i is in the list, the top must stay; the call gives a verdict
    // and does not bring the i up.
    EXPECT_EQ(_ucMinModels[0], 0xED) << c.name;
  }
}

}  // namespace
