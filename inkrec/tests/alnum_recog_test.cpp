/*
 * Runs the letter, digit and symbol recogniser on drawn ink, then tests two list functions of the
 * same driver on hand-made candidates. The context carries the mode, the language masks and the
 * candidate limit, and the recogniser must leave its mode and second mask as they were. _pcvtData
 * is pointed at _cvtData before zelRecognizeAlnum is called. The list functions get no ink and
 * change an RCRESULT in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/features.h"
#include "core/user_sets.h"
#include "disambig/euro_lang.h"
#include "driver/alnum_recog.h"
#include "support/ink_fixture.h"
#include "support/list_fixture.h"

namespace {

// The stroke is 80 wide and 10 high. Letters and digits refuse it with 0 and an empty list, yet
// the same ink must give candidates once symbols are asked.
TEST(AlnumRecog, ALongFlatStrokeIsNoLetterOrDigit) {
  _pcvtData = &_cvtData;
  InkC flat = MakeInkC({Line(10, 50, 90, 60, 10)});
  RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_DIGIT | RM_UNICODE);
  RCRESULT r{};
  EXPECT_EQ(zelRecognizeAlnum(&ctx, &flat, &r), 0);
  EXPECT_EQ(r.nCand, 0);
  ctx = ModeOf(RM_SYMBOL | RM_UNICODE);
  EXPECT_EQ(zelRecognizeAlnum(&ctx, &flat, &r), 1) << "symbols are matched";
  EXPECT_GT(r.nCand, 0);
  EXPECT_EQ(ctx.nRecMode, RM_SYMBOL | RM_UNICODE);
  EXPECT_EQ(zelRecognizeAlnum(nullptr, &flat, &r), 0);
}

TEST(AlnumRecog, LanguagesChooseTheLetters) {
  _pcvtData = &_cvtData;
  // An a with two dots above.
  InkC ink = MakeInkC({Concat(Line(62, 40, 35, 40, 5), Concat(Line(32, 45, 35, 70, 5), Line(40, 72, 65, 70, 6))),
                       Line(45, 20, 46, 22, 3), Line(60, 20, 61, 22, 3)});
  struct Case {
    const char* what;
    u32 lang1;
    u32 lang2;
  };
  const std::vector<Case> cases = {
      {"no language", 0, 0},
      {"language id 1", 1, 0},
      {"every first-mask language", 0x7FFFFFFF, 0},
      {"a Cyrillic language", 0, 1},
  };
  for (const Case& c : cases) {
    RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_UNICODE, 20);
    ctx.nEuroLang1 = c.lang1;
    ctx.nEuroLang2 = c.lang2;
    RCRESULT r{};
    zelRecognizeAlnum(&ctx, &ink, &r);
    // Each code returned must belong to the languages set. An empty list passes too, since the
    // test judges what is answered and not how much.
    for (int i = 0; i < r.nCand; ++i) {
      EXPECT_TRUE(MatchingEuroLang(&ctx, r.cand[i].code)) << c.what << ": " << std::hex << r.cand[i].code;
    }
    EXPECT_EQ(ctx.nEuroLang2, c.lang2) << "restored";
    EXPECT_EQ(ctx.nRecMode, RM_LETTERS | RM_UNICODE) << "restored";
  }
}

// The partner ends up directly behind its letter, whether added or moved up: 0x041F gets 0x043F,
// 0x20 higher, while the extension letter 0x0492 gets 0x0493. The context allows 5 candidates, so
// in the full list two partners push out the last two letters.
TEST(AlnumRecog, CyrillicLettersAreFollowedByTheirOtherCase) {
  const RCCONTEXT ctx = ModeOf(RM_LETTERS, 5);
  struct Case {
    const char* what;
    std::vector<u16> in;
    std::vector<u16> want;
  };
  const std::vector<Case> cases = {
      {"the partner is inserted", {0x041F, 0x0422}, {0x041F, 0x043F, 0x0422}},
      {"a later partner moves up", {0x0448, 0x0449, 0x0428}, {0x0448, 0x0428, 0x0449}},
      {"letters whose cases differ have none", {0x0410, 0x0411}, {0x0410, 0x0411}},
      {"a full list drops its last",
       {0x0416, 0x0417, 0x0418, 0x0419, 0x041A},
       {0x0416, 0x0436, 0x0417, 0x0437, 0x0418}},
      {"extension letters pair by parity", {0x0492, 0x0410}, {0x0492, 0x0493, 0x0410}},
  };
  for (const Case& c : cases) {
    RCRESULT r{};
    // The count is read and raised in separate statements: within one
    // assignment compilers disagree on which side goes first.
    for (u16 code : c.in) {
      r.cand[r.nCand] = CandEntry{code, static_cast<u16>(100 + r.nCand), 0, {}};
      ++r.nCand;
    }
    CompleteCyrillicCase(&ctx, &r);
    EXPECT_EQ(Codes(r), c.want) << c.what;
    // An inserted partner needs a distance that fits between its neighbours, or the list would no
    // longer ascend.
    for (int i = 1; i < r.nCand; ++i) EXPECT_LE(r.cand[i - 1].distance, r.cand[i].distance) << c.what;
  }
}

// In these rows '5' gives way to 's' when letters and digits are asked together and the ink has
// one stroke. Alef trades places with the bar at the top, and the 'l' between them stays.
TEST(AlnumRecog, PriorityRulesSwapCodesOnly) {
  struct Case {
    const char* what;
    u32 mode;
    i16 strokes;
    std::vector<u16> in;
    std::vector<u16> want;
  };
  const std::vector<Case> cases = {
      {"letters and digits: 5 and s", RM_LETTERS | RM_DIGIT, 1, {'5', 's'}, {'s', '5'}},
      {"a lone 5 is s", RM_LETTERS | RM_DIGIT, 1, {'5'}, {'s'}},
      {"two strokes keep 5", RM_LETTERS | RM_DIGIT, 2, {'5', 's'}, {'5', 's'}},
      {"digits alone keep 5", RM_DIGIT, 1, {'5', 's'}, {'5', 's'}},
      {"symbols with option 0x4000: a lone bar stays, no list reads alef", RM_SYMBOL | 0x4000, 1, {'1'}, {'1'}},
      {"alef later in the list comes first", RM_SYMBOL | 0x80000, 1, {'|', 'l', 0x0627}, {0x0627, 'l', '|'}},
      {"symbols alone keep the bar", RM_SYMBOL, 1, {'|'}, {'|'}},
  };
  for (const Case& c : cases) {
    const RCCONTEXT ctx = ModeOf(c.mode);
    RCRESULT r{};
    // The count is read and raised in separate statements: within one
    // assignment compilers disagree on which side goes first.
    for (u16 code : c.in) {
      // Distances 10 apart show whether whole entries moved: had 0x0627 brought its own along, the
      // first would be 120 and not 100.
      r.cand[r.nCand] = CandEntry{code, static_cast<u16>(100 + 10 * r.nCand), 0, {}};
      ++r.nCand;
    }
    ChangeOrderDevPriority(&ctx, &r, c.strokes);
    EXPECT_EQ(Codes(r), c.want) << c.what;
    EXPECT_EQ(r.cand[0].distance, 100) << c.what;
  }
}

}  // namespace
