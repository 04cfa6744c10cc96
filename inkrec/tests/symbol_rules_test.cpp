/*
 * Checks the symbol rules by giving each one strokes and comparing the code it returns. Strokes
 * are either drawn on a pad and put through Draw, or given directly as twelve feature points when
 * a case must sit exactly beside a limit. Rules that weigh candidates work on the global list that
 * SetTop20 fills, and some also reorder it, so those tests set the list again before every call.
 * An answer equal to the first candidate set there means that the rule kept the top.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/int_math.h"
#include "core/top20.h"
#include "disambig/symbols.h"
#include "support/drawn_fet.h"
#include "support/fet_fixture.h"

namespace {

using Rule = i32 (*)(FetStroke*);

// Symbols written on a 200 x 200 pad, y growing downward.
const Stroke kRound = Through({{120, 10}, {75, 50}, {62, 100}, {75, 150}, {120, 190}});
// Begins with the top bar, drawn leftward, before the stem goes down. The feature-point test
// further on, whose stroke starts with the stem, expects 'c' instead.
const Stroke kSquare = Through({{130, 10}, {60, 10}, {60, 190}, {130, 190}});
// A single corner at (40, 100) between two straight arms of equal slope.
const Stroke kAngle = Through({{150, 20}, {40, 100}, {150, 180}});
// The stem runs near x = 90 and juts out to x = 60 at half height, which sets it apart from the
// plain arc of kRound.
const Stroke kCurly = Through({{130, 10}, {95, 20}, {90, 80}, {60, 100}, {90, 120}, {95, 180}, {130, 190}});
const Stroke kLetterC = Through({{150, 40}, {110, 15}, {60, 30}, {40, 100}, {60, 170}, {110, 185}, {150, 160}});
// The hook ends at y = 140. The two question mark cases place their dot from y = 178, clear below
// that end, and from y = 120, above it.
const Stroke kHook = Through({{50, 50}, {80, 15}, {140, 30}, {140, 70}, {100, 100}, {100, 140}});

// Fits the five-argument rule to the Rule signature. The argument is evaluated first, so Draw has
// already run by the time DrawnContext() and DrawnInk() are read here.
i32 BracketShape(FetStroke* f) { return confirm_resampledBrackets(&DrawnContext(), &DrawnInk(), &_cvtData, f, 0); }

struct DrawnCase {
  const char* what;
  Rule rule;
  std::vector<Stroke> strokes;
  // The code of the symbol decided on, or 5 when a confirm rule turns the strokes down.
  i32 answer;
};

TEST(SymbolRules, DrawnSymbols) {
  // Both '#' cases have four strokes, so the stroke count alone cannot decide: two stems with two
  // bars pass, one stem with three bars does not. The bracket that starts with its stem has its
  // corner search begin at the first point, where there is no earlier point to look at.
  const std::vector<DrawnCase> cases = {
      {"an arc is a round bracket", BracketShape, {kRound}, '('},
      {"a stem with corners is a square bracket", BracketShape, {kSquare}, '['},
      {"one sharp turn back is an angle bracket", BracketShape, {kAngle}, '<'},
      {"a stem bulging in its middle is a curly bracket", BracketShape, {kCurly}, '{'},
      {"a stem from the very first point reads no point before it",
       BracketShape,
       {Through({{60, 10}, {60, 190}, {130, 190}})},
       '('},
      {"a sharp turn is a '<', not a 'c'", pair_c_C_smallLB, {kAngle}, '<'},
      {"a square bracket stays '[' against 'c'", pair_SquareLB_from_c, {kSquare}, '['},
      {"a '#' of two bars across two stems is confirmed",
       confirm_symbol_sharp,
       {Through({{70, 20}, {60, 180}}), Through({{130, 20}, {120, 180}}), Through({{30, 70}, {170, 70}}),
        Through({{30, 130}, {170, 130}})},
       '#'},
      {"three bars and one stem are no '#'",
       confirm_symbol_sharp,
       {Through({{70, 20}, {60, 180}}), Through({{30, 50}, {170, 50}}), Through({{30, 100}, {170, 100}}),
        Through({{30, 150}, {170, 150}})},
       5},
      {"a hook above a dot is a '?'", confirm_symbol_question, {kHook, Through({{100, 178}, {102, 184}})}, '?'},
      {"a hook reaching below the top of the dot is no '?'",
       confirm_symbol_question,
       {kHook, Through({{100, 120}, {102, 184}})},
       5},
  };
  for (const DrawnCase& c : cases) {
    EXPECT_EQ(c.rule(Draw(c.strokes)), c.answer) << c.what;
  }
}

TEST(SymbolRules, ARoundStrokeIsACNotAnAngleBracket) {
  // '<' goes on top, so a 'c' both in the answer and in entry 0 shows that the rule chose it and
  // moved it up.
  SetTop20({'<', 'c'});
  EXPECT_EQ(pair_c_C_smallLB(Draw({kLetterC})), 'c');
  EXPECT_EQ(_ucMinModels[0], 'c');
}

// Arcs opening to the right: the deeper the arc, the more clearly a 'c'.
TEST(SymbolRules, CFromAngleBracketByHowFarTheArcBows) {
  struct Case {
    const char* what;
    FetPoints points;
    i32 answer;
    // Entry 0 of the candidate list after the call, checked apart from the answer because the rule
    // may change the list as well as return a code.
    u16 top;
  };
  // The arcs reach 30, 49 and 60 units left of their first point (70 to 40, 76 to 27, 80 to 20),
  // and the total grows in size with that depth. With '<' on top, the first two rows expect the
  // same code, though the first is a decision and the second only a kept top.
  const std::vector<Case> cases = {
      {"a shallow arc (total -2490) is a '<'",
       Pts({{70, 32},
            {62, 30},
            {55, 30},
            {48, 33},
            {43, 39},
            {40, 46},
            {40, 53},
            {43, 60},
            {48, 66},
            {55, 69},
            {62, 69},
            {70, 67}}),
       '<', '<'},
      {"an arc of total -6759 keeps the top",
       Pts({{76, 21},
            {64, 17},
            {52, 17},
            {40, 23},
            {32, 32},
            {27, 43},
            {27, 56},
            {32, 67},
            {40, 76},
            {52, 82},
            {64, 82},
            {76, 78}}),
       '<', '<'},
      {"a deep arc (total -10047) is a 'c' and becomes the top",
       Pts({{80, 15},
            {65, 10},
            {50, 11},
            {36, 17},
            {26, 28},
            {20, 42},
            {20, 57},
            {26, 71},
            {36, 82},
            {50, 88},
            {65, 89},
            {80, 84}}),
       'c', 'c'},
  };
  for (const Case& c : cases) {
    SetTop20({'<', 'c'});
    FetStroke f[1] = {MakeFet(c.points)};
    EXPECT_EQ(pair_c_C_smallLB(f), c.answer) << c.what;
    EXPECT_EQ(_ucMinModels[0], c.top) << c.what;
  }
}

TEST(SymbolRules, ASquareBracketStartingDownwardIsAC) {
  SetTop20({'[', 'c'});
  // Five points straight down at x = 50, then seven to the right along y = 90: there is a bottom
  // bar but no top one.
  FetStroke f[1] = {MakeFet(Pts({{50, 10},
                                 {50, 30},
                                 {50, 50},
                                 {50, 70},
                                 {50, 90},
                                 {60, 90},
                                 {70, 90},
                                 {80, 90},
                                 {85, 90},
                                 {90, 90},
                                 {95, 90},
                                 {99, 90}}))};
  EXPECT_EQ(pair_SquareLB_from_c(f), 'c');
  EXPECT_EQ(_ucMinModels[0], 'c');
}

// A vertical stroke whose points stand dx off the line x = 50.
FetPoints Bowed(std::initializer_list<int> dx) {
  FetPoints p{};
  int i = 0;
  for (int d : dx) {
    // Twelve offsets give y = 0, 9, ... 99, the full height. A shorter list would leave the
    // remaining points at (0, 0).
    p[i] = {to_u8(50 + d), to_u8(9 * i)};
    ++i;
  }
  return p;
}

TEST(SymbolRules, VerticalBarAgainstBrackets) {
  struct Case {
    const char* what;
    FetPoints points;
    i32 answer;
  };
  // Bows of 3 and 4 stand on either side of the limit. The level stroke is just as straight as the
  // first one, so straightness without an upright direction must not give the bar.
  const std::vector<Case> cases = {
      {"a straight vertical stroke is the bar", FetLine(50, 0, 50, 99), 0x7C},
      {"a stroke bowing 4 to each side keeps the bracket", Bowed({0, 2, 4, 4, 2, 0, -2, -4, -4, -2, 0, 0}), '('},
      {"a stroke bowing 3 to each side is the bar", Bowed({0, 2, 3, 3, 2, 0, -2, -3, -3, -2, 0, 0}), 0x7C},
      {"a level stroke keeps the bracket", FetLine(0, 50, 99, 50), '('},
  };
  for (const Case& c : cases) {
    FetStroke f[1] = {MakeFet(c.points)};
    // '(' is passed in as the current top and comes back unchanged when the rule does not see a
    // bar.
    EXPECT_EQ(pair_verticalbar_from_brackets(f, '('), c.answer) << c.what;
  }
}

TEST(SymbolRules, OneOrLFromARoundBracketByTheRequestedClasses) {
  struct Case {
    const char* what;
    u32 mode;
    FetPoints points;
    i32 answer;
  };
  // Leans by only 2 over the full height. Four rows share it, so between them only the requested
  // classes can change the answer.
  const FetPoints straight = FetLine(50, 0, 52, 99);
  // The last row requests digits as the first does but is curved, which shows that the shape must
  // pass before the classes matter.
  const std::vector<Case> cases = {
      {"a straight stroke with digits requested is a '1'", RM_DIGIT, straight, '1'},
      {"a straight stroke for language 118 is a '1'", 0x4000, straight, '1'},
      {"a straight stroke with only extra symbols is an 'l'", RM_EXTSYMBOL, straight, 'l'},
      {"a straight stroke with neither keeps the top", RM_SYMBOL, straight, '('},
      {"a round stroke keeps the top", RM_DIGIT,
       Pts({{70, 0},
            {55, 10},
            {45, 20},
            {38, 35},
            {35, 50},
            {36, 60},
            {38, 70},
            {45, 80},
            {55, 90},
            {62, 95},
            {68, 98},
            {70, 99}}),
       '('},
  };
  for (const Case& c : cases) {
    // 'l' is not among the candidates set here, yet one row expects it: the rule can answer with a
    // code that was never proposed.
    SetTop20({'(', '1'});
    RCCONTEXT ctx{};
    ctx.nRecMode = c.mode;
    FetStroke f[1] = {MakeFet(c.points)};
    EXPECT_EQ(pair_1_from_RoundBracket(&ctx, f), c.answer) << c.what;
  }
}

TEST(SymbolRules, CommaFromAShortInk) {
  struct Case {
    const char* what;
    InkC ink;
    i32 answer;
  };
  // Heights here are plain differences: 70 - 40 = 30 is still a comma, while 71 - 40 = 31 is not.
  // The single point has height 0.
  const std::vector<Case> cases = {
      {"an ink of one point is a comma", MakeInkC({{{40, 40}}}), ','},
      {"an ink 30 high is a comma", MakeInkC({Line(40, 40, 35, 70, 6)}), ','},
      {"an ink 31 high keeps the top", MakeInkC({Line(40, 40, 35, 71, 6)}), ')'},
  };
  // Every row uses this same full-height feature stroke, so only the size of the ink can decide.
  FetStroke f[1] = {MakeFet(FetLine(50, 0, 50, 99))};
  for (const Case& c : cases) {
    SetTop20({')', ','});
    EXPECT_EQ(pair_comma_from_confused_char(&c.ink, f), c.answer) << c.what;
  }
}

struct PointCase {
  const char* what;
  Rule rule;
  std::vector<FetPoints> strokes;
  // 'T' stands for a kept top, 5 for a rejection, and anything else for a symbol the rule chose.
  i32 answer;
};

void RunPointCases(const std::vector<PointCase>& cases) {
  for (const PointCase& c : cases) {
    // None of the rules run through here is expected to choose 'T' or 'U', so a 'T' in the answer
    // can only be the untouched top.
    SetTop20({'T', 'U'});
    // Room for four strokes, zeroed, so a rule looking past the strokes of a case finds empty
    // ones; a case must not list more than four.
    FetStroke f[4] = {};
    for (size_t i = 0; i < c.strokes.size(); ++i) f[i] = MakeFet(c.strokes[i]);
    EXPECT_EQ(c.rule(f), c.answer) << c.what;
  }
}

TEST(SymbolRules, BackslashBySlope) {
  // The slope is the run across per 100 down: (44 - 10) * 100 / 100 = 34 and (45 - 10) * 100 / 100
  // = 35 lie on either side of the lower limit, and 99 * 100 / 70 = 141 is beyond the upper one.
  // The last stroke has an acceptable chord of about 89, but its step from (50, 40) to (20, 42)
  // runs backward.
  RunPointCases({
      {"a chord slope of 34 is too steep for a backslash", confirm_symbol_slash, {FetLine(10, 0, 44, 100)}, 5},
      {"a chord slope of 35 keeps the top", confirm_symbol_slash, {FetLine(10, 0, 45, 100)}, 'T'},
      {"a chord slope of 141 is too flat", confirm_symbol_slash, {FetLine(0, 30, 99, 100)}, 5},
      {"a step far off the chord's slope rejects it",
       confirm_symbol_slash,
       {Pts({{10, 0},
             {20, 10},
             {30, 20},
             {40, 30},
             {50, 40},
             {20, 42},
             {55, 50},
             {60, 60},
             {70, 70},
             {80, 80},
             {90, 90},
             {99, 99}})},
       5},
  });
}

// Two marks on the line x = 50, stroke 0 from y0 to y1, stroke 1 from y2 to y3.
std::vector<FetPoints> Marks(int y0, int y1, int y2, int y3) {
  // The heights named in the cases count both end rows, so a mark from 10 to 28 is 28 - 10 + 1 =
  // 19 high.
  return {FetLine(50, y0, 50, y1), FetLine(50, y2, 50, y3)};
}

TEST(SymbolRules, ColonFamilyByTheHeightsOfTwoMarks) {
  // 15 high, turning back left after a short run to the right.
  const FetPoints hooked = Pts({{50, 80},
                                {53, 81},
                                {56, 83},
                                {58, 85},
                                {58, 87},
                                {56, 88},
                                {52, 89},
                                {48, 90},
                                {44, 91},
                                {40, 92},
                                {36, 93},
                                {33, 94}});
  // For '!' against a colon both heights count: a first mark of 20 keeps '!' over one of 10 but
  // not over one of 11, while a first mark of 35 keeps it even over one of 20. The short hooked
  // mark is enough for a semicolon in two of the rules, but pair_semicolon_from_colon keeps the
  // top for it and needs the taller hook, from 60 to 95.
  RunPointCases({
      {"a first mark 19 high is a colon, not '!'", pair_colon_from_emark, Marks(10, 28, 80, 89), ':'},
      {"a first mark 20 high over one of 10 keeps '!'", pair_colon_from_emark, Marks(10, 29, 80, 89), 'T'},
      {"a first mark 20 high over one of 11 is a colon", pair_colon_from_emark, Marks(10, 29, 80, 90), ':'},
      {"a first mark 35 high keeps '!'", pair_colon_from_emark, Marks(10, 44, 80, 99), 'T'},
      {"a second mark 19 high is a colon, not inverted '!'", pair_colon_from_a1, Marks(10, 12, 40, 58), ':'},
      {"a second mark 40 high keeps inverted '!'", pair_colon_from_a1, Marks(10, 30, 40, 79), 'T'},
      {"a short first mark over a long one is inverted '!'", pair_brokenbar_from_a1, Marks(10, 13, 30, 90), 0xA1},
      {"two long marks are the broken bar", pair_brokenbar_from_a1, Marks(10, 40, 50, 90), 0xA6},
      {"a long first mark over a short one is '!'", pair_brokenbar_from_emark, Marks(10, 70, 85, 88), '!'},
      {"two long marks are the broken bar, not '!'", pair_brokenbar_from_emark, Marks(10, 40, 50, 90), 0xA6},
      {"a second mark 40 high is a semicolon", pair_colon_from_semicolon, Marks(10, 12, 50, 89), ';'},
      {"two short level dots are a colon", pair_colon_from_semicolon, Marks(10, 12, 80, 82), ':'},
      {"a second mark hooking left is a semicolon", pair_colon_from_semicolon, {FetLine(50, 10, 50, 12), hooked}, ';'},
      {"a straight second mark keeps inverted '!'", pair_semicolor_from_a1, Marks(10, 12, 50, 89), 'T'},
      {"a hooked second mark is a semicolon", pair_semicolor_from_a1, {FetLine(50, 10, 50, 12), hooked}, ';'},
      {"a straight second mark ending at its right is a colon", pair_semicolon_from_colon, Marks(10, 12, 80, 82), ':'},
      {"a hooked second mark 36 high is a semicolon",
       pair_semicolon_from_colon,
       {FetLine(50, 10, 50, 12), Pts({{50, 60},
                                      {53, 64},
                                      {56, 68},
                                      {58, 72},
                                      {58, 76},
                                      {56, 80},
                                      {52, 84},
                                      {48, 88},
                                      {44, 90},
                                      {40, 92},
                                      {36, 94},
                                      {33, 95}})},
       ';'},
      {"a hooked second mark 15 high keeps the top", pair_semicolon_from_colon, {FetLine(50, 10, 50, 12), hooked}, 'T'},
  });
}

// Stroke 1 turning at point 8 by a clockwise value of cw.
FetPoints TurnAt8(int cx) {
  // Points 0 to 8 run straight down and the tail then moves right by cx. Taking the steps from
  // point 6 to 8, (0, 9), and from 8 to 10, (cx, 11), their cross product is 0 * 11 - 9 * cx, so
  // cx = 5 gives -45 and cx = 6 gives -54.
  return Pts({{50, 20},
              {50, 25},
              {50, 30},
              {50, 35},
              {50, 40},
              {50, 45},
              {50, 50},
              {50, 55},
              {50, 59},
              {to_u8(50 + cx / 2), 64},
              {to_u8(50 + cx), 70},
              {to_u8(50 + cx), 75}});
}

TEST(SymbolRules, InvertedQuestionFromSemicolonByTheTurnOfTheTail) {
  // One unit of cx separates the rows, which pins the limit: -45 itself still belongs to the
  // semicolon. Neither answer is 'T', so the rule makes a decision on both sides.
  RunPointCases({
      {"a tail turning by exactly -45 is a semicolon",
       pair_invquestion_from_semicolon,
       {FetLine(50, 5, 50, 7), TurnAt8(5)},
       ';'},
      {"a tail turning by -54 is an inverted question mark",
       pair_invquestion_from_semicolon,
       {FetLine(50, 5, 50, 7), TurnAt8(6)},
       0xBF},
  });
}

}  // namespace
