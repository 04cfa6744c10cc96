/*
 * Checks how the letter rules are chained: which rules a stage asks for a given top candidate,
 * stroke count, set of selector bits and languages, and what the answers do to the top. The rules
 * report through the _pairProbe hook, where Probe logs the name and may replace the answer, so a
 * case can script an outcome without drawing the letter. A test sets up strokes, answers and top,
 * runs a stage and reads _ucMinModels[0]. The last test takes the hook out and feeds random
 * strokes to the real rules.
 */
#include "disambig/latin1_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/engine_state.h"
#include "core/features.h"
#include "core/top20.h"
#include "disambig/accent_rivals.h"
#include "disambig/euro_lang.h"
#include "disambig/pair_probe.h"
#include "support/fet_fixture.h"

namespace {

constexpr u32 kAll = 0x7FFFFFFF;

// The probe stands in for the letter rules named by a case and lets every
// other rule judge the strokes.
struct ProbeState {
  std::vector<std::string> calls;
  std::map<std::string, i32> answers;
};
// Probe is a free function without a context argument, so its log and answers live here and last
// until Expect clears them.
ProbeState g_probe;

// The answer passed in is the rule's own result, and it goes through unchanged unless the case has
// scripted one for that name.
i32 Probe(const char* rule, i32 answer) {
  g_probe.calls.emplace_back(rule);
  const auto it = g_probe.answers.find(rule);
  return it != g_probe.answers.end() ? it->second : answer;
}

using Answers = std::vector<std::pair<std::string, i32>>;

class Latin1RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook and the writing area are global to the test program. TearDown clears the one and
    // restores the other, or later tests would get scripted answers and a foreign area.
    _pairProbe = Probe;
    _pcvtData = &_cvtData;
    saved_ = _rtWritingArea;
  }
  void TearDown() override {
    _pairProbe = nullptr;
    _rtWritingArea = saved_;
  }

  // n strokes: stroke 0 the body, low and tall; the others short marks
  // above it, each a little higher than the one before.
  void Strokes(int n) {
    // The buffer and all the features are cleared first, so strokes left from a larger case cannot
    // be read as part of a smaller one.
    _cvtData = CvtData{};
    _cvtData.nStrokes = static_cast<u8>(n);
    for (int k = 0; k < kMaxCvtStrokes; ++k) fet[k] = FetStroke{};
    fet[0] = MakeFet(FetLine(20, 40, 80, 100));
    SetBox(0, 40, 100, 60);
    for (int k = 1; k < n; ++k) {
      const int y = 30 - 10 * k;
      fet[k] = MakeFet(FetLine(30 + 10 * k, y, 40 + 10 * k, y));
      SetBox(k, y, y, 10);
    }
  }

  static void SetBox(int k, int top, int bottom, int size) {
    CvtBox& b = _cvtData.strokes[k].box;
    b.minY = static_cast<u16>(top);
    b.maxY = static_cast<u16>(bottom);
    // A level mark has bottom - top = 0 and still gets a height of 1, so a ratio taken over the
    // height has no zero divisor.
    b.h = static_cast<u16>(bottom - top > 1 ? bottom - top : 1);
    b.size = static_cast<u16>(size);
  }

  static void Expect(const Answers& answers) {
    // This drops the log as well as the old answers, so it has to run before the stage and not
    // after it.
    g_probe = {};
    for (const auto& [rule, answer] : answers) g_probe.answers[rule] = answer;
  }

  static bool Called(const std::string& rule) {
    return std::find(g_probe.calls.begin(), g_probe.calls.end(), rule) != g_probe.calls.end();
  }

  struct Case {
    const char* what;
    u16 top;
    int strokes;
    // These are the selector bits put in _cModelInfo[0]. "Bit 4" in a case name is the mask 4, so
    // a value of 3 lacks it.
    u16 flags;
    u32 lang1;
    Answers answers;
    u16 after;
    u16 flagsAfter;
  };

  // Runs the stage on each case's top, strokes, flags and languages.
  template <std::size_t N, class Stage>
  void Check(const Case (&cases)[N], Stage stage) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Strokes(c.strokes);
      Expect(c.answers);
      // P is the runner-up, the letter a two-stroke thorn falls back to when its bowl is not
      // closed.
      SetTop20({c.top, 'P'});
      _cModelInfo[0] = c.flags;
      const RCCONTEXT ctx = LangContext(c.lang1);
      stage(&ctx);
      EXPECT_EQ(_ucMinModels[0], c.after);
      EXPECT_EQ(_cModelInfo[0], c.flagsAfter);
    }
  }

  FetStroke fet[kMaxCvtStrokes];
  InkRect saved_{};
};

// Answers chain: an æ read as u goes on to the rule for u and n and ends as n. When a letter
// outside ASCII turns into a plain one its low seven bits are cleared, so 0x81 becomes 0x80, while
// an f that becomes ł keeps its 4.
TEST_F(Latin1RulesTest, PlainLettersAgainstTheirRelatives) {
  // clang-format off
  const Case cases[] = {
      {"a written in one stroke with bit 4 can be an ą", 'a', 1, 4, kAll, {{"pair_a_from_105_1", 0x105}}, 0x105, 4},
      {"a without bit 4 is never asked", 'a', 1, 3, kAll, {{"pair_a_from_105_1", 0x105}}, 'a', 3},
      {"a in two strokes is never asked", 'a', 2, 4, kAll, {{"pair_a_from_105_1", 0x105}}, 'a', 4},
      {"an ł read as f loses the selector bits", 0x142, 2, 0x81, kAll, {{"pair_f_from_142_2", 'f'}}, 'f', 0x80},
      {"an f read as f keeps its own bits", 'f', 2, 4, kAll, {{"pair_f_from_142_2", 'f'}}, 'f', 4},
      {"an f read as ł", 'f', 2, 4, kAll, {{"pair_f_from_142_2", 0x142}}, 0x142, 4},
      {"an ļ the languages do not write leaves the l", 'l', 1, 2, 0x1, {{"pair_l_from_13c_1", 0x13C}}, 'l', 2},
      {"an æ read as u and then as n", 0xE6, 1, 1, kAll, {{"pair_u_from_e6_1", 'u'}, {"pair_u_from_n_1", 'n'}}, 'n', 0},
      {"an Ł read as t", 0x141, 2, 1, kAll, {{"pair_t_from_141_2", 't'}}, 't', 0},
      {"a thorn in one stroke: the last of the thorn rules answers", 0xFE, 1, 7, kAll,
       {{"pair_D_from_thorn_1", 'D'}, {"pair_b_from_thorn_1", 'b'}, {"pair_p_from_thorn_1", 'p'}}, 'p', 0},
      {"a thorn in two strokes whose bowl is not closed takes the runner-up", 0xDE, 2, 2, kAll,
       {{"confirm_thorn_circle_2", 0}}, 'P', 0},
      {"a thorn in two strokes with a closed bowl stays", 0xDE, 2, 2, 0x4000,
       {{"confirm_thorn_circle_2", 1}}, 0xDE, 2},
  };
  // clang-format on
  Check(cases, [&](const RCCONTEXT* ctx) { Latin_Eng_Pairwise(_pcvtData, fet, ctx); });
}

// The base changes and the accent stays: ŕ (0x155) with an n for a body becomes ń (0x144), or ñ
// (0xF1) where the languages lack ń. The marks need strokes of their own, so ü is read again only
// with three, one for the body and two for the dots. The flags stay as they were, since the
// results are still accented letters.
TEST_F(Latin1RulesTest, TheBodyOfAnAccentedLetterDecidesItsBase) {
  // clang-format off
  const Case cases[] = {
      {"ŕ whose body is an n becomes ń", 0x155, 2, 1, kAll, {{"pair_r_from_n_1", 'n'}}, 0x144, 1},
      {"where ń is not written, the acute gives way to the tilde before the caron", 0x155, 2, 1, 0x2,
       {{"pair_r_from_n_1", 'n'}}, 0xF1, 1},
      {"ŕ with bit 4 whose body is an a becomes á", 0x155, 2, 5, kAll,
       {{"pair_r_from_n_1", 'n'}, {"pair_a_from_n_1", 'a'}}, 0xE1, 5},
      {"á whose body is a c becomes ć", 0xE1, 2, 2, kAll, {{"pair_c_from_a_1", 'c'}}, 0x107, 2},
      {"á alone in its stroke has no body", 0xE1, 1, 2, kAll, {{"pair_c_from_a_1", 'c'}}, 0xE1, 2},
      {"ü whose body under the two dots is an a becomes ä", 0xFC, 3, 4, kAll, {{"pair_a_from_u_1", 'a'}}, 0xE4, 4},
      {"ü in two strokes has no two dots", 0xFC, 2, 4, kAll, {{"pair_a_from_u_1", 'a'}}, 0xFC, 4},
      {"ň whose two-stroke body is an R becomes Ř", 0x148, 3, 2, kAll, {{"pair_R_from_n_2", 'R'}}, 0x158, 2},
      {"ĺ whose body is an r with bit 8 and then an n becomes ń", 0x139, 2, 0xA, kAll,
       {{"pair_r_from_L", 'r'}, {"pair_r_from_n_1", 'n'}}, 0x144, 0xA},
      {"Ć whose body is no L and no a stays", 0x106, 2, 3, kAll,
       {{"pair_L_from_C_1", 'c'}, {"pair_c_from_a_1", 'c'}}, 0x106, 3},
  };
  // clang-format on
  Check(cases, [&](const RCCONTEXT* ctx) { Latin1_LatinEx_BasePairWise(_pcvtData, fet, ctx, _cModelInfo[0]); });
}

// With bits 6 the ą is read as u, then as n, and then pair_a_from_105_2 overrules both with a.
// Bits 2 lack the 4 that asks for this rule, so the n stands and becomes ņ (0x146). In these cases
// the flags are cleared just when the result is a plain letter. Ķ needs three strokes, two for the
// body and one for the mark.
TEST_F(Latin1RulesTest, CedillasAndOgoneksAgainstTheirRelatives) {
  // clang-format off
  const Case cases[] = {
      {"ļ in one stroke read as l", 0x13C, 1, 1, kAll, {{"pair_l_from_13c_1", 'l'}}, 'l', 0},
      {"ļ in one stroke whose hook turns the other way is Į", 0x13C, 1, 1, kAll,
       {{"pair_l_from_13c_1", 0x13C}, {"pair_13c_from_12e_1", 0x12E}}, 0x12E, 1},
      {"ą in two strokes: the ogonek rule has the last word", 0x105, 2, 6, kAll,
       {{"pair_a_from_u_1", 'u'}, {"pair_u_from_n_1", 'n'}, {"pair_a_from_105_2", 'a'}}, 'a', 0},
      {"ą in two strokes without bit 4 keeps the body's answer", 0x105, 2, 2, kAll,
       {{"pair_a_from_u_1", 'u'}, {"pair_u_from_n_1", 'n'}}, 0x146, 2},
      {"Ų in one stroke without bit 2 keeps what its hook rule said", 0x172, 1, 1, kAll,
       {{"pair_u_from_173_1", 0x173}}, 0x173, 1},
      {"Ķ in three strokes whose body is an R", 0x136, 3, 2, kAll, {{"pair_K_from_R_2", 'R'}}, 0x156, 2},
      {"Ķ in two strokes is not asked", 0x136, 2, 2, kAll, {{"pair_K_from_R_2", 'R'}}, 0x136, 2},
      {"Į in two strokes read as t", 0x12E, 2, 2, kAll, {{"pair_t_from_12e_2", 't'}}, 't', 0},
      {"ş has no rule", 0x15F, 2, 0x7F, kAll, {}, 0x15F, 0x7F},
  };
  // clang-format on
  Check(cases, [&](const RCCONTEXT* ctx) { LatinCedillaPair(_pcvtData, fet, ctx); });
}

TEST_F(Latin1RulesTest, TheSizeOfTheStemTellsAnAcuteIFromAnAcuteL) {
  // The accent ends at y = 20, so a stem from 22 is close and one from 40 is far. An area with its
  // bottom at 119 is 120 high, and a third of that is 40: the stem from 22 to 62 is just long
  // enough for ĺ, while the one from 22 to 52 is only 30 and stays í. In an area 12 high the same
  // 30 is long.
  const struct {
    const char* what;
    u16 top;
    int bodyTop;
    int bodyBottom;
    i16 areaBottom;
    u16 after;
  } cases[] = {
      {"a close accent in a writing area 12 high makes ĺ", 0xED, 22, 52, 11, 0x13A},
      {"a close accent over a stem a third of the area makes ĺ", 0xED, 22, 62, 119, 0x13A},
      {"a close accent over a short stem stays í", 0xED, 22, 52, 119, 0xED},
      {"an accent far above a short stem makes í of ĺ", 0x13A, 40, 70, 11, 0xED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Strokes(2);
    // These boxes replace the ones that Strokes made, so they have to be set after it.
    SetBox(0, c.bodyTop, c.bodyBottom, 30);
    SetBox(1, 10, 20, 10);
    _rtWritingArea = InkRect{0, 0, 100, c.areaBottom};
    Expect({});
    SetTop20({c.top});
    RCCONTEXT ctx = LangContext(kAll);
    LatinSizeSensitivePair(_pcvtData, fet, &ctx);
    EXPECT_EQ(_ucMinModels[0], c.after);
  }
}

// The shape of the mark counts first, and 7 settles it as a caron. With 1, an acute, the side
// decides: 1 for beside an upright stem gives the caron, 2 for over the stem gives the acute, and
// 3 for a leaning stem changes nothing.
TEST_F(Latin1RulesTest, TheMarkOfAnLBesideItsStemIsACaron) {
  // clang-format off
  const Case cases[] = {
      {"Ĺ with a caron-shaped mark becomes Ľ", 0x139, 2, 0, kAll, {{"pair_caron_from_acute", 7}}, 0x13D, 0},
      {"Ĺ with an acute beside an upright stem becomes Ľ", 0x139, 2, 0, kAll,
       {{"pair_caron_from_acute", 1}, {"GetAccentSideOfStem", 1}}, 0x13D, 0},
      {"ľ with an acute over the stem becomes ĺ", 0x13E, 2, 0, kAll,
       {{"pair_caron_from_acute", 1}, {"GetAccentSideOfStem", 2}}, 0x13A, 0},
      {"Ĺ over a leaning stem stays", 0x139, 2, 0, kAll,
       {{"pair_caron_from_acute", 1}, {"GetAccentSideOfStem", 3}}, 0x139, 0},
      {"Ľ in three strokes is left alone", 0x13D, 3, 0, kAll, {{"pair_caron_from_acute", 1}}, 0x13D, 0},
  };
  // clang-format on
  Check(cases, [&](const RCCONTEXT* ctx) { EXPECT_EQ(LatinExAPairWiseRecognition(ctx, _pcvtData, fet), 1); });
}

TEST_F(Latin1RulesTest, TheEntryRunsTheStagesByTheRangeOfTheTop) {
  Strokes(2);
  Expect({{"pair_f_from_142_2", 0x142}});
  SetTop20({'f'});
  _cModelInfo[0] = 4;
  RCCONTEXT ctx = LangContext(kAll);
  EXPECT_EQ(Eng_Latin1_EX_PairWiseRecognition(_pcvtData, fet, &ctx), 1);
  EXPECT_EQ(_ucMinModels[0], 0x142);
  EXPECT_FALSE(Called("ChangeBaseByRegion")) << "ł is no accented letter";

  // The log is emptied here too, so the check on pair_ed_from_13a_1 speaks of the x alone.
  Expect({});
  SetTop20({'x'});
  Eng_Latin1_EX_PairWiseRecognition(_pcvtData, fet, &ctx);
  EXPECT_EQ(_ucMinModels[0], 'x');
  EXPECT_FALSE(Called("pair_ed_from_13a_1"));

  // No stroke buffer, no features, or too many strokes: nothing happens.
  EXPECT_EQ(Eng_Latin1_EX_PairWiseRecognition(nullptr, fet, &ctx), 1);
  EXPECT_EQ(Eng_Latin1_EX_PairWiseRecognition(_pcvtData, nullptr, &ctx), 1);
  // The entry returns 1 whether or not it did anything, so it is the unchanged x below that shows
  // the strokes were not judged.
  _cvtData.nStrokes = 9;
  EXPECT_EQ(Eng_Latin1_EX_PairWiseRecognition(_pcvtData, fet, &ctx), 1);
  EXPECT_EQ(_ucMinModels[0], 'x');
}

TEST_F(Latin1RulesTest, EveryStageLeavesTheTopAloneWithoutItsInputs) {
  RCCONTEXT ctx = LangContext(kAll);
  for (u16 top : {u16{0xE9}, u16{0xFC}, u16{0x105}, u16{0x13A}, u16{0xDE}}) {
    for (int n : {1, 2, 3, 9}) {
      // Only strokes that fit are built. For a count beyond the buffer the next line raises
      // nStrokes alone, and the stages have to notice that before they index by it.
      Strokes(n > kMaxCvtStrokes ? 2 : n);
      _cvtData.nStrokes = static_cast<u8>(n);
      SetTop20({top});
      // With all the selector bits on, no stage can leave the top alone merely because its bit is
      // missing.
      _cModelInfo[0] = 0x7F;
      Latin_Eng_Pairwise(nullptr, fet, &ctx);
      Latin_Eng_Pairwise(_pcvtData, nullptr, &ctx);
      Latin1_LatinEx_PairWiseRecognition(_pcvtData, fet, nullptr);
      Latin1_LatinEx_BasePairWise(_pcvtData, nullptr, &ctx, 0x7F);
      LatinCedillaPair(nullptr, fet, &ctx);
      LatinSizeSensitivePair(_pcvtData, nullptr, &ctx);
      EXPECT_EQ(LatinExAPairWiseRecognition(nullptr, _pcvtData, fet), 1);
      if (n > kMaxCvtStrokes) Latin1_LatinEx_PairWiseRecognition(_pcvtData, fet, &ctx);
      EXPECT_EQ(_ucMinModels[0], top) << n << " strokes";
    }
  }
}

// The scripted numbers stand for accents; the resulting letters fit 0 for grave, 1 for acute and 7
// for caron. In the third case è is read as acute and becomes é, so the trial of acute against
// caron starts from é and gives ě (0x11B).
TEST_F(Latin1RulesTest, RivalAccentsAreTriedInTurnFromTheCurrentTop) {
  const struct {
    const char* what;
    u16 top;
    Answers answers;
    u16 after;
    std::vector<std::string> skipped;
  } cases[] = {
      {"a caron read on é ends the acute trials",
       0xE9,
       {{"pair_caron_from_acute", 7}},
       0x11B,
       {"pair_macron_from_acute", "pair_circumflex_from_acute"}},
      {"è read as acute is no longer asked about the macron",
       0xE8,
       {{"pair_acute_from_grave", 1}, {"pair_circumflex_from_macron", 6}, {"pair_caron_from_acute", 1}},
       0xE9,
       {"pair_grave_from_macron"}},
      {"a later trial starts from the letter an earlier one chose",
       0xE8,
       {{"pair_acute_from_grave", 1}, {"pair_circumflex_from_macron", 6}, {"pair_caron_from_acute", 7}},
       0x11B,
       {}},
      {"ê read as grave skips the macron and caron trials",
       0xEA,
       {{"pair_grave_from_macron", 0}, {"pair_acute_from_circumflex", 2}, {"pair_tilde_from_macron", 6}},
       0xE8,
       {"pair_circumflex_from_macron", "pair_caron_from_circumflex", "pair_circumflex_from_acute"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Strokes(2);
    SetBox(1, 10, 30, 20);
    Expect(c.answers);
    SetTop20({c.top});
    const RCCONTEXT ctx = LangContext(kAll);
    Latin1_LatinEx_AccentPairWise(_pcvtData, fet, &ctx);
    EXPECT_EQ(_ucMinModels[0], c.after);
    for (const std::string& r : c.skipped) EXPECT_FALSE(Called(r)) << r;
  }
}

// Scribbles under every letter of the two ranges, with every selector bit:
// the rules may answer anything the languages write, and must read only
// the strokes there are.
TEST_F(Latin1RulesTest, ScribblesUnderAnyLetterStayInsideTheStrokes) {
  _pairProbe = nullptr;
  u32 seed = 12345;
  const auto next = [&seed](int range) {
    // The product wraps at 32 bits, which is the modulus of this generator. The result is taken
    // from the upper half because the low bits of such a generator repeat after a short period.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<u32>(range));
  };
  RCCONTEXT ctx = LangContext(kAll);
  for (u16 top = 0xC0; top <= 0x17F; ++top) {
    for (int n = 1; n <= kMaxCvtStrokes; ++n) {
      Strokes(n);
      for (int k = 0; k < n; ++k) {
        for (BytePoint& p : fet[k].xy) p = {static_cast<u8>(next(101)), static_cast<u8>(next(101))};
        // The top is at most 199 and the bottom at least 200, so no box is upside down, and the
        // size is at least 1.
        SetBox(k, next(200), 200 + next(200), 1 + next(300));
      }
      SetTop20({top, 'o'});
      _cModelInfo[0] = static_cast<u16>(next(0x80));
      EXPECT_EQ(Eng_Latin1_EX_PairWiseRecognition(_pcvtData, fet, &ctx), 1);
      const u16 after = _ucMinModels[0];
      // A rule may keep the top, fall back to the runner-up o or choose a letter the languages
      // write; a code outside these three fails.
      EXPECT_TRUE(after == top || after == 'o' || zelIsValidEuroAlpha(&ctx, after, 0)) << std::hex << top;
    }
  }
}

}  // namespace
