/*
 * Drives the one-character and sentence entry points with small synthetic inks, and checks the
 * mixed-mode setup on its own. The recogniser's writing area, size rate and user character set are
 * globals, which the fixture resets around each test. Several tests call more than once with the
 * same result_, so a later expectation also shows what the call did to a list left by the one
 * before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/crange.h"
#include "core/engine_state.h"
#include "core/gesture.h"
#include "core/user_sets.h"
#include "driver/zel_entry.h"
#include "support/ink_fixture.h"
#include "support/list_fixture.h"

namespace {

const Stroke kDot = {{50, 50}, {52, 53}, {54, 51}};
const Stroke kLeftStroke = Line(190, 100, 10, 102, 12);

class ZelEntry : public ::testing::Test {
 protected:
  // Fixed values for the globals keep a result from depending on which test ran before.
  void SetUp() override {
    _rtWritingArea = {0, 0, 100, 100};
    _sizeRate = 40;
    _pwUserCharSet = nullptr;
    _nUserCharSet = 0;
  }
  // Some tests point the set at an array on their own stack, so the pointer must be dropped before
  // another test runs.
  void TearDown() override {
    _pwUserCharSet = nullptr;
    _nUserCharSet = 0;
  }
  RCRESULT result_{};
};

TEST_F(ZelEntry, ATinyStrokeIsTheDot) {
  ZelInk ink = MakeZelInk({kDot});
  RCCONTEXT ctx = ModeOf(0xC8);
  ASSERT_EQ(zelRecognizeOneChar(&ctx, &ink, &result_), 1);
  ASSERT_EQ(result_.nCand, 1);
  EXPECT_EQ(result_.cand[0].code, '.');
  EXPECT_EQ(result_.cand[0].distance, CRANGE_GetNormDist(1, 99));

  u16 set[] = {'A', 'B'};
  _pwUserCharSet = set;
  _nUserCharSet = 2;
  ctx = ModeOf(0xC8);
  // The return value stays 1 although the list is empty, so a caller has to look at nCand as well.
  EXPECT_EQ(zelRecognizeOneChar(&ctx, &ink, &result_), 1) << "a dot the user set excludes";
  EXPECT_EQ(result_.nCand, 0);
}

TEST_F(ZelEntry, OptionsThatTurnTheDotTestOff) {
  ZelInk ink = MakeZelInk({kDot});
  // Each mode sets one high bit on top of the class bits; that bit is what should disable the
  // early dot test.
  for (u32 mode : {0xC8u | 0x10000u, 0xC8u | 0x100000u, 0x108u | 0x80000u}) {
    RCCONTEXT ctx = ModeOf(mode);
    zelRecognizeOneChar(&ctx, &ink, &result_);
    // A normal reading may still rank a full stop first, so only the whole signature of the
    // shortcut is excluded: one candidate, distance 35 and a box whose right edge is 0.
    const bool earlyDot = result_.nCand == 1 && result_.cand[0].code == '.' && result_.cand[0].distance == 35 &&
                          result_.cand[0].box.right == 0;
    EXPECT_FALSE(earlyDot) << std::hex << mode;
    EXPECT_EQ(ctx.nRecMode, mode);
  }
}

TEST_F(ZelEntry, GesturesComeFirst) {
  ZelInk ink = MakeZelInk({kLeftStroke});
  RCCONTEXT ctx = ModeOf(RM_GESTURE | RM_LETTERS | RM_UNICODE);
  ASSERT_EQ(zelRecognizeOneChar(&ctx, &ink, &result_), 1);
  ASSERT_EQ(result_.nCand, 1);
  EXPECT_EQ(result_.cand[0].code, kGestureBackspace);
  EXPECT_EQ(result_.cand[0].distance, 0);
  EXPECT_EQ(ctx.nRecMode, RM_GESTURE | RM_LETTERS | RM_UNICODE);

  // Too short for a gesture: gestures alone then find nothing.
  ZelInk shortInk = MakeZelInk({Line(10, 10, 20, 12, 5)});
  // With no other class requested there is nothing to fall back on, unlike the RM_LOWER request
  // further down, which reads the same short ink as a letter.
  ctx = ModeOf(RM_GESTURE | RM_UNICODE);
  EXPECT_EQ(zelRecognizeOneChar(&ctx, &shortInk, &result_), 0);
  EXPECT_EQ(result_.nCand, 0);

  RCRESULT pos[20] = {};
  ctx = ModeOf(RM_GESTURE | RM_LOWER | RM_UNICODE);
  EXPECT_EQ(zelRecognizeSentence(&ctx, &ink, pos, 20), 1);
  EXPECT_EQ(pos[0].cand[0].code, kGestureBackspace);
  // Too short for a gesture, it is read as a word of one letter.
  ctx = ModeOf(RM_GESTURE | RM_LOWER | RM_UNICODE);
  ASSERT_EQ(zelRecognizeSentence(&ctx, &shortInk, pos, 20), 1);
  EXPECT_NE(pos[0].cand[0].code, kGestureBackspace);
}

TEST_F(ZelEntry, CandidateCountIsClamped) {
  ZelInk ink = MakeZelInk({Line(20, 10, 20, 90, 8)});
  struct Case {
    u16 in;
    u16 out;
  };
  // 30 is cut to 20. 0xFFFE is -2 as a signed 16-bit value and comes out as 1, not 20, while 0 is
  // kept as 0.
  for (const Case c : {Case{30, 20}, Case{0xFFFE, 1}, Case{0, 0}, Case{7, 7}}) {
    RCCONTEXT ctx = ModeOf(0xC8, c.in);
    zelRecognizeOneChar(&ctx, &ink, &result_);
    EXPECT_EQ(ctx.nCand, c.out) << c.in;
    EXPECT_LE(result_.nCand, c.out);
    // The first call wrote the clamped count back into ctx, so the raw value has to be set again.
    ctx = ModeOf(0xC8, c.in);
    RCRESULT pos[20] = {};
    zelRecognizeSentence(&ctx, &ink, pos, 20);
    EXPECT_EQ(ctx.nCand, c.out) << c.in;
  }
}

TEST_F(ZelEntry, RefusedInks) {
  RCCONTEXT ctx = ModeOf(0xC8);
  RCRESULT pos[20] = {};
  ZelInk ok = MakeZelInk({Line(20, 10, 20, 90, 8)});
  EXPECT_EQ(zelRecognizeSentence(&ctx, &ok, pos, 0), 0) << "maxPos 0";
  EXPECT_EQ(zelRecognizeSentence(nullptr, &ok, pos, 5), 0);
  EXPECT_EQ(zelRecognizeOneChar(&ctx, nullptr, &result_), 0);

  static ZelInk big;
  big = ok;
  big.nStrokes = 100;
  EXPECT_EQ(zelRecognizeSentence(&ctx, &big, pos, 5), 0) << "100 strokes";
  EXPECT_EQ(zelRecognizeOneChar(&ctx, &big, &result_), 0);
  big = ok;
  big.nPoints = 2501;
  EXPECT_EQ(zelRecognizeSentence(&ctx, &big, pos, 5), 0) << "2501 points";

  // A stroke table running backwards would index outside the points.
  big = MakeZelInk({Line(20, 10, 20, 90, 8), Line(30, 10, 30, 90, 8)});
  // Two strokes of 8 points make 16 in total, so a second stroke starting at 20 lies past both its
  // end and the data.
  big.strokeStart[1] = 20;
  // A count of 3 tells an untouched list from a cleared one.
  result_.nCand = 3;
  EXPECT_EQ(zelRecognizeOneChar(&ctx, &big, &result_), 0);
  EXPECT_EQ(result_.nCand, 3) << "a refused ink leaves the list alone";
}

TEST_F(ZelEntry, TheLastStrokeRunsToTheLastPoint) {
  // Two strokes of 30 and 15 points whose table ends at 40.
  static ZelInk ink;
  ink = MakeZelInk({Line(20, 10, 20, 90, 30), Line(30, 50, 80, 50, 15)});
  // The points number 30 + 15 = 45, so trusting the table would drop the last five.
  ink.strokeStart[2] = 40;
  RCCONTEXT ctx = ModeOf(0xC8);
  EXPECT_EQ(zelRecognizeOneChar(&ctx, &ink, &result_), 1);
  EXPECT_EQ(ink.strokeStart[2], 40) << "the caller's ink is not changed";
  // Now the last stroke begins at 45, the total itself, and has no point left.
  ink.strokeStart[1] = 45;
  ink.strokeStart[2] = 40;
  result_.nCand = 0;
  EXPECT_EQ(zelRecognizeOneChar(&ctx, &ink, &result_), 0);
}

TEST_F(ZelEntry, MixedRequests) {
  struct Case {
    const char* what;
    u32 mode;
    i32 mixed;
    u32 mix;
  };
  const std::vector<Case> cases = {
      {"letters and digits", 0xC8 | RM_DIGIT, 1, 0x38},
      {"both cases alone", 0xC8, 0, 0},
      {"symbols alone", 0x208, 0, 0},
      {"digits and symbols", RM_DIGIT | RM_SYMBOL, 1, 0xA0},
      {"symbols and extra symbols", RM_SYMBOL | RM_EXTSYMBOL, 0, 0},
      {"upper case and Hangul", RM_UPPER | RM_HANGUL_ALL, 1, 0x10},
      {"hiragana and katakana", RM_HIRAGANA | RM_KATAKANA, 0, 0},
      {"katakana and digits", RM_KATAKANA | RM_DIGIT, 1, 0x220},
  };
  for (const Case& c : cases) {
    RCCONTEXT one = ModeOf(c.mode);
    EXPECT_EQ(SetOneCharMixedMode(&one), c.mixed) << c.what;
    EXPECT_EQ(one.nMixMode, c.mix) << c.what;
    EXPECT_EQ(one.nRecMode, c.mode) << c.what;
    RCCONTEXT str = ModeOf(c.mode);
    EXPECT_EQ(SetMixedMode(&str), c.mixed) << c.what;
    EXPECT_EQ(str.nMixMode, c.mix) << c.what;
    // SetOneCharMixedMode leaves nRecMode alone, while SetMixedMode clears the class bits in this
    // mask once the request is mixed. With 0xC8 | RM_DIGIT the bits 0xC0 go and 0x8 stays.
    const u32 moved = c.mixed ? (c.mode & (0x3C0 | RM_EXTSYMBOL | RM_HIRAGANA | RM_KATAKANA)) : 0;
    EXPECT_EQ(str.nRecMode, c.mode & ~moved) << c.what;
  }
}

TEST_F(ZelEntry, ALetterWithinTheRequestedClasses) {
  // An upright stroke: l, 1, I, | are all plausible; each request keeps its class.
  ZelInk ink = MakeZelInk({Line(50, 10, 50, 90, 10)});
  struct Case {
    const char* what;
    u32 mode;
    bool (*allowed)(u16);
  };
  const std::vector<Case> cases = {
      {"digits", RM_DIGIT | RM_UNICODE, [](u16 c) { return c >= '0' && c <= '9'; }},
      {"upper case", RM_UPPER | RM_UNICODE, [](u16 c) { return c >= 'A' && c <= 'Z'; }},
      {"lower case", RM_LOWER | RM_UNICODE, [](u16 c) { return c >= 'a' && c <= 'z'; }},
      {"symbols", RM_SYMBOL | RM_UNICODE,
       [](u16 c) { return !(c >= '0' && c <= '9') && c > 0x20 && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }},
  };
  for (const Case& c : cases) {
    RCCONTEXT ctx = ModeOf(c.mode, 10);
    ASSERT_EQ(zelRecognizeOneChar(&ctx, &ink, &result_), 1) << c.what;
    for (int i = 0; i < result_.nCand; ++i)
      EXPECT_TRUE(c.allowed(result_.cand[i].code)) << c.what << " " << result_.cand[i].code;
    for (int i = 1; i < result_.nCand; ++i) EXPECT_LE(result_.cand[i - 1].distance, result_.cand[i].distance);
  }
}

TEST_F(ZelEntry, AUserSetNarrowsTheClassesItCovers) {
  // A user set of capitals with upper case and digits asked: letters come
  // only from the set, digits are not restricted by it.
  ZelInk ink = MakeZelInk({Line(50, 10, 50, 90, 10)});
  u16 set[] = {'I', 'T'};
  _pwUserCharSet = set;
  _nUserCharSet = 2;
  RCCONTEXT ctx = ModeOf(RM_UPPER | RM_DIGIT | RM_UNICODE, 10);
  ASSERT_EQ(zelRecognizeOneChar(&ctx, &ink, &result_), 1);
  // Without this flag the test would also pass if the set had removed the digits altogether.
  bool digit = false;
  for (int i = 0; i < result_.nCand; ++i) {
    const u16 c = result_.cand[i].code;
    digit = digit || (c >= '0' && c <= '9');
    EXPECT_TRUE(c == 'I' || c == 'T' || (c >= '0' && c <= '9')) << c;
  }
  EXPECT_TRUE(digit);
}

}  // namespace
