/*
 * Checks the reading of a run-on word step by step, from single context states to the corrected
 * text. In the lattice, the candidates of a segment in _udSegCand are joined to the paths in
 * _pppRes, and a path carries its distance and its context state along. Those tests share globals,
 * which their fixture has to allocate and clear before each one. The whole recogniser is then run
 * on written ink for its limits and return values, and the corrections afterwards are checked on
 * paths built by hand, without a lattice.
 */
#include <gtest/gtest.h>

#include <string>

#include "disambig/euro_lang.h"
#include "driver/zel_entry.h"
#include "support/ink_fixture.h"
#include "support/list_fixture.h"
#include "support/word_ink.h"
#include "word/runon_lattice.h"
#include "word/runon_post.h"
#include "word/word_recog.h"

namespace {

// Serves in the table both as a resulting state and as a code that is itself impossible.
constexpr u16 X = kImpossibleContext;

// The next state follows from the state so far, the code and its position, counted from 1. The
// letters a and c lead from 0 to 1 and stay there, while a and A lead from 0 to 1 and then to X.
TEST(RunonContext, StatesFollowTheShapeClasses) {
  const struct {
    u16 state;
    u16 code;
    i32 position;
    u16 next;
    const char* why;
  } cases[] = {
      {0, 'a', 1, 1, "a lower-case-only letter starts state 1"},
      {1, 'A', 2, X, "a capital after a lower-case-only letter is impossible"},
      {1, 'c', 2, 1, "a letter alike in both cases keeps lower case"},
      {0, 'n', 1, 5, "n first may be a letter or a 7-like digit"},
      {1, '0', 2, 7, "0 after a letter counts as a digit"},
      {0, '0', 1, 6, "0 first is still a letter or a digit"},
      {0, 'z', 2, 4, "z later counts as a case-alike letter"},
      {7, 'a', 3, X, "a letter after letters and digits is impossible"},
      {9, '.', 3, 9, "a full stop leaves the state"},
      {9, 5, 3, 9, "an empty code leaves the state"},
      {3, X, 3, X, "an impossible code stays impossible"},
      {26, 'a', 3, X, "a state past the table is impossible"},
  };
  for (const auto& c : cases) EXPECT_EQ(RUNON_CheckContext(c.state, c.code, c.position), c.next) << c.why;
}

// A row of _pppRes holds the paths that end at that stroke. The tests join a path in row 0 to a
// segment that ends at stroke 1, and the merged paths land in row 1.
class RunonLattice : public ::testing::Test {
 protected:
  // The rows have to be allocated before they are initialised. The candidates outlive a test, so a
  // box edge set by an earlier one is wiped here.
  void SetUp() override {
    RUNON_AllocResult();
    RUNON_InitResult(0, kRunonRows);
    _nRunonCurEnd = 1;
    for (RUNONPATH& s : _udSegCand) s = RUNONPATH{};
  }
  // Puts a path ending at stroke 0 into row 0.
  void PathAtZero(const std::u16string& codes, i32 distance, u16 context) {
    RUNONPATH* p = _pppRes[0][0];
    for (size_t i = 0; i < codes.size(); ++i) {
      p->codes[i] = codes[i];
      p->strokes[i] = 1;
    }
    // The zero ends the path. After 19 characters it stands at index 19, so codes needs at least
    // 20 places.
    p->codes[codes.size()] = 0;
    p->distance = distance;
    p->context = context;
  }
  // Only slot 0 gets a candidate, and its box edges are left as they were, so a test can set them
  // apart from this call.
  void Segment(u16 code, i32 distance) {
    _udSegCand[0].code = code;
    _udSegCand[0].distance = distance;
    // The other slots get the empty code 5 and no match, so they add no competing path.
    for (i32 i = 1; i < kRunonPathLen; ++i) _udSegCand[i] = {{}, {}, 5, kNoMatchDist, 0, 0, 0, 0, 0, 0, 0, 0};
  }
  RCCONTEXT ctx_ = ModeOf(RM_LETTERS, 3);
};

// After a, the capital B costs 60000 + 100 = 60100, so such a path ranks far behind but can still
// be used when nothing else is found. The letter b costs 100 + 100 = 200 and keeps state 1.
TEST_F(RunonLattice, AnImpossibleContextIsAPenaltyNotAnExclusion) {
  PathAtZero(u"a", 100, 1);
  Segment('B', 100);
  u16 context = 0;
  u16 start = 1;
  // The segment distance is replaced by 60000, the path distance stays.
  EXPECT_EQ(RUNON_GetAccumDist(&ctx_, &context, &start, 1, 0, 0, 0, 1), 60000 + 100);
  EXPECT_EQ(context, X);
  Segment('b', 100);
  EXPECT_EQ(RUNON_GetAccumDist(&ctx_, &context, &start, 1, 0, 0, 0, 1), 200);
  EXPECT_EQ(context, 1);
}

TEST_F(RunonLattice, ACharacterWhollyAboveItsPredecessorPays750) {
  PathAtZero(u"a", 100, 1);
  // Rows count downwards, and the last character of the path covers 50 to 90. A segment that ends
  // at 40 lies wholly above it and costs 100 + 100 + 750 = 950; one that ends at 80 reaches into
  // those rows and costs 200.
  _pppRes[0][0]->top = 50;
  _pppRes[0][0]->bottom = 90;
  Segment('b', 100);
  _udSegCand[0].bottom = 40;
  u16 context = 0;
  u16 start = 1;
  EXPECT_EQ(RUNON_GetAccumDist(&ctx_, &context, &start, 1, 0, 0, 0, 1), 950);
  _udSegCand[0].bottom = 80;
  EXPECT_EQ(RUNON_GetAccumDist(&ctx_, &context, &start, 1, 0, 0, 0, 1), 200);
}

// From the top down, the first distance is raised to at least 99 and each next one to at least 35
// more than the one before, as already raised. So 40, 50, 60 become 99, 134, 169, while in 300,
// 200, 500 only the 200 moves, to 335, as 500 is already above 370.
TEST_F(RunonLattice, TheTopDistanceRule) {
  const struct {
    i32 in[4];
    i32 out[4];
  } cases[] = {
      {{40, 50, 60, 5000}, {99, 134, 169, 5000}},
      {{300, 200, 500, 5000}, {300, 335, 500, 5000}},
      {{64, 70, 200, 5000}, {99, 134, 200, 5000}},
  };
  for (const auto& c : cases) {
    for (i32 i = 0; i < 4; ++i) _udSegCand[i].distance = c.in[i];
    for (i32 i = 4; i < kRunonPathLen; ++i) _udSegCand[i].distance = kNoMatchDist;
    RUNON_SmoothTopDistances();
    for (i32 i = 0; i < 4; ++i) EXPECT_EQ(_udSegCand[i].distance, c.out[i]) << c.in[0] << " at " << i;
  }
}

TEST_F(RunonLattice, RowsStaySortedAndPathsStopAtNineteenCharacters) {
  PathAtZero(u"abcdefghijklmnopqrs", 100, 1);
  Segment('t', 50);
  // t makes 100 + 50 = 150 and u makes 100 + 20 = 120, which goes in front although it came later.
  // The distance is added even though the full path takes no further code.
  RUNON_PathMergingDP(&ctx_, 1, 0, 1);
  Segment('u', 20);
  RUNON_PathMergingDP(&ctx_, 1, 0, 1);
  RUNONPATH** row = _pppRes[1];
  EXPECT_EQ(row[0]->distance, 120);
  EXPECT_EQ(row[1]->distance, 150);
  EXPECT_EQ(RUNON_PathLength(row[0]), 19);
  EXPECT_EQ(row[0]->codes[18], 's') << "a path of 19 characters is not lengthened";
  EXPECT_EQ(row[2]->distance, kRunonEmptyPath);
}

TEST(RunonWord, BoundsAndShortcuts) {
  // A short stroke that fits in a 7 x 7 box is a full stop at once.
  ZelInk dot = MakeZelInk({Line(50, 50, 54, 53, 4)});
  RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_UNICODE, 5);
  RCRESULT out[20] = {};
  ASSERT_EQ(RUNON_WordRecognition(&ctx, &dot, out, 20, zelRecognizeAlnumSup), 1);
  EXPECT_EQ(out[0].cand[0].code, '.');
  EXPECT_EQ(out[0].cand[0].distance, 99);
  EXPECT_EQ(_bAlnumWordRec, 0) << "the word flag is down after every return";

  // Letters with symbols need the language 118 bit.
  ZelInk word = WriteWord(u"hello");
  ctx = ModeOf(RM_LETTERS | RM_SYMBOL | RM_UNICODE, 5);
  EXPECT_EQ(RUNON_WordRecognition(&ctx, &word, out, 20, zelRecognizeAlnumSup), 0);

  // The positions stop at maxPos, and the next count is cleared.
  ctx = ModeOf(RM_LETTERS | RM_UNICODE, 3);
  RCRESULT few[3] = {};
  few[2].nCand = 7;
  EXPECT_EQ(RUNON_WordRecognition(&ctx, &word, few, 2, zelRecognizeAlnumSup), 2);
  // The count is of places, not of readings, so whoever walks the candidates has to look for the
  // empty code 5.
  EXPECT_EQ(few[0].nCand, 20) << "every position reports 20 places";
  EXPECT_EQ(few[0].cand[3].code, 5) << "places past the ones written are empty";

  // A word of 25 letters answers at most 19 positions; more than 99 strokes none.
  ZelInk longWord = WriteWord(u"abcdefghijklmnopqrstuvwxy", {0.5, 6, 10, 10, {}});
  RCRESULT many[20] = {};
  ctx = ModeOf(RM_LETTERS | RM_UNICODE, 3);
  // How many characters are found depends on how the drawn letters are cut, so only the bounds are
  // checked. The upper one is the path length of 19 from the lattice.
  const i32 n = RUNON_WordRecognition(&ctx, &longWord, many, 20, zelRecognizeAlnumSup);
  EXPECT_GT(n, 0);
  EXPECT_LE(n, 19);
  ZelInk tooMany{};
  for (int s = 0; s < 99; ++s) AddStroke(&tooMany, Line(10 + 12 * s, 10, 10 + 12 * s, 40, 5));
  EXPECT_GT(RUNON_WordRecognition(&ctx, &tooMany, many, 20, zelRecognizeAlnumSup), 0) << "99 strokes are read";
  // Only the count goes up and no hundredth stroke is drawn, so the refusal has to rest on the
  // count alone.
  tooMany.nStrokes = 100;
  EXPECT_EQ(RUNON_WordRecognition(&ctx, &tooMany, many, 20, zelRecognizeAlnumSup), 0);
  EXPECT_EQ(RUNON_WordRecognition(&ctx, nullptr, many, 20, zelRecognizeAlnumSup), 0);
  EXPECT_EQ(RUNON_WordRecognition(&ctx, &word, many, 0, zelRecognizeAlnumSup), 0);
}

// Codes written as a path of one-stroke characters.
RUNONPATH PathOf(const std::u16string& codes, const std::u16string& twoStroke = u"") {
  // The path starts zeroed, so the code after the last one is already the zero that ends it.
  RUNONPATH p{};
  for (size_t i = 0; i < codes.size(); ++i) {
    p.codes[i] = codes[i];
    // A code named in twoStroke gets two strokes wherever it stands. The conversion to digits
    // depends on this number.
    p.strokes[i] = twoStroke.find(codes[i]) == std::u16string::npos ? 1 : 2;
  }
  return p;
}

// Codes are narrowed to char, so this suits plain ASCII paths only; the accented letters in
// Conversions are compared by number.
std::string Codes(const RUNONPATH& p) {
  std::string s;
  for (i32 i = 0; i < RUNON_PathLength(&p); ++i) s += static_cast<char>(p.codes[i]);
  return s;
}

// The pattern returned is also the index in positions where its split is stored, the length of the
// first part: ab34 gives 7, and positions[7] is 2.
TEST(RunonPost, WordPatterns) {
  const struct {
    const char16_t* path;
    i32 pattern;
    i32 split;
  } cases[] = {
      {u"He1lo", 8, 0}, {u"AB3l", 10, 2}, {u"hello", 1, 0}, {u"HELLO", 2, 0},
      {u"2026", 3, 0},  {u"ab34", 7, 2},  {u"34ab", 14, 2},
  };
  for (const auto& c : cases) {
    RUNONPATH p = PathOf(c.path);
    i32 positions[kPostPatterns] = {};
    const i32 len = RUNON_PathLength(&p);
    EXPECT_EQ(RUNON_GetPostPssInfo(positions, &p, len), c.pattern) << Codes(p);
    // A split of 0 in the table means that the position is not compared.
    if (c.split) {
      EXPECT_EQ(positions[c.pattern], c.split) << Codes(p);
    }
  }
}

TEST(RunonPost, SplitTiesGoFirstForLettersBeforeDigitsAndLastForDigitsBefore) {
  // 4 and a digit-or-letter 0: digits then lower case ties at splits 1 and 2.
  RUNONPATH p = PathOf(u"40ab");
  i32 positions[kPostPatterns] = {};
  RUNON_GetPostPssInfo(positions, &p, 4);
  EXPECT_EQ(positions[14], 2);
  // The 0 may also be an o, so letters before digits fit at split 2 as ab and 01, and at split 3
  // as abo and 1. The first is taken here and the last above, so in both words the doubtful
  // character goes to the digits.
  RUNONPATH q = PathOf(u"ab0l");
  RUNON_GetPostPssInfo(positions, &q, 4);
  EXPECT_EQ(positions[7], 2);
}

TEST(RunonPost, Conversions) {
  // Conversion goes by shape: 1 becomes l and T becomes i, while A and E look like no small letter
  // and stay.
  RUNONPATH p = PathOf(u"1ZTAE", u"Z");
  RUNON_IntoLower(&p, 0, 5);
  EXPECT_EQ(Codes(p), "lziAE");
  RUNONPATH q = PathOf(u"lOsZz", u"Z");
  RUNON_IntoDigit(&q, 0, 5);
  EXPECT_EQ(Codes(q), "105Z2") << "a two-stroke Z never becomes 2";
  // Here too the shape counts and not only the case, so g becomes S.
  RUNONPATH r = PathOf(u"1iogn");
  RUNON_IntoUpper(&r, 0, 5);
  EXPECT_EQ(Codes(r), "IIOSN");
  // U+00D7 stands among the Latin-1 capitals. Moved by 32 like its neighbours it would turn into
  // U+00F7, the division sign.
  RUNONPATH m = PathOf(u"\u00D7\u00E9");
  RUNON_IntoUpper(&m, 0, 2);
  RUNON_IntoLower(&m, 0, 2);
  EXPECT_EQ(m.codes[0], 0xD7) << "the multiplication sign is no letter";
  EXPECT_EQ(m.codes[1], 0xE9);
}

TEST(RunonPost, AnAllCapitalWordWhoseLettersSitLowIsCapitalised) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS, 3);
  // The X is 25 rows high beside an A of 50, so everything after the first letter is lowered, even
  // the E, which is 50 high and which RUNON_IntoLower leaves alone. With its top at 10 the X is 40
  // high and the word stays as it is.
  RUNONLETTERS boxes{};
  boxes.top[0] = 0, boxes.bottom[0] = 50;
  boxes.top[1] = 25, boxes.bottom[1] = 50;
  boxes.top[2] = 0, boxes.bottom[2] = 50;
  RUNONPATH low = PathOf(u"AXE");
  RUNON_ChangeCase(&ctx, boxes, &low, -1, 3, 3);
  EXPECT_EQ(Codes(low), "Axe");
  boxes.top[1] = 10;
  RUNONPATH high = PathOf(u"AXE");
  RUNON_ChangeCase(&ctx, boxes, &high, -1, 3, 3);
  EXPECT_EQ(Codes(high), "AXE");
}

}  // namespace
