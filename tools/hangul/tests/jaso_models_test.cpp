#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <vector>

#include "hangul/consonant_codes.h"
#include "hangul/jaso_match.h"
#include "hangul/jaso_models.h"
#include "jaso_builder.h"
#include "pair_bits.h"

#ifndef HANGUL_DATA_DIR
#error "HANGUL_DATA_DIR names tools/hangul/data"
#endif

namespace {

bool MayBeInitial(u16 code) {
  switch ((code >> 10) & 31) {
    case 3:
    case 5:
    case 6:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 20: return false;
    default: return true;
  }
}

TEST(JasoModels, CompiledDatabaseIsWellFormedAndCoversEveryJamo) {
  ASSERT_TRUE(JASO_ModelsValid());
  int classesWithModels = 0, records = 0;
  for (const auto& h : _udClassHeader) {
    classesWithModels += h.nModels > 0;
    records += h.nModels;
  }
  EXPECT_GT(classesWithModels, 51);
  EXPECT_GT(records, 5000);
}

// The builder switches pair rules on only for the codes whose rules read
// the model bits, and for each of the consonant pairs on some of their models.
TEST(JasoModels, PairRuleBitsBelongToTheCodesOfTheirRules) {
  std::map<u16, int> rule, rule2;
  for (const auto& h : _udClassHeader) {
    const u8* m = _ucModels + h.offset;
    for (int k = 0; k < h.nModels; ++k, m += m[0]) {
      rule[JASO_ModelCode(m)] += (JASO_ModelAux(m) & kAuxPairRule) != 0;
      rule2[JASO_ModelCode(m)] += (JASO_ModelAux(m) & kAuxPairRule2) != 0;
    }
  }
  constexpr u16 kRiul = 0x2400, kTiut = 0x7000, kMium = 0x4400, kBiup = 0x4800, kSiot = 0x5400, kI = 0x0380;
  for (const auto& [code, n] : rule) {
    const bool reads = code == kRiul || code == kTiut || code == kMium || code == kBiup || code == kSiot || code == kI;
    if (!reads) {
      EXPECT_EQ(n, 0) << std::hex << code;
    }
  }
  for (const auto& [code, n] : rule2) {
    if (code != kMium && code != kBiup) {
      EXPECT_EQ(n, 0) << std::hex << code;
    }
  }
  for (u16 code : {kRiul, kTiut, kMium, kBiup}) EXPECT_GT(rule[code], 0) << std::hex << code;
}

// Whether a ㅁ/ㅂ rule earns its bit depends on the samples, so its verdict
// is checked on tallies of its own: switched on for the pair's codes when
// it puts right far more than it undoes, and never for another code. The
// first rule may undo one in ten of the code's own readings, the second
// fewer.
TEST(JasoModels, MiumBiupRuleBitsFollowTheirTallies) {
  struct Case {
    const char* name;
    int rule;
    u16 bit;
    u16 code;
    int own, harmed, rescued;
    bool set;
  } const cases[] = {
      {"helps ㅁ", jamo::kRuleMiumBiup2, kAuxPairRule2, kConMium, 100, 0, 40, true},
      {"helps ㅂ, harms few", jamo::kRuleMiumBiup2, kAuxPairRule2, kConBiup, 100, 5, 20, true},
      {"harms one in ten", jamo::kRuleMiumBiup2, kAuxPairRule2, kConMium, 100, 10, 60, false},
      {"rescues too little", jamo::kRuleMiumBiup2, kAuxPairRule2, kConBiup, 100, 2, 7, false},
      {"another code", jamo::kRuleMiumBiup2, kAuxPairRule2, kConGiyuk, 100, 0, 40, false},
      {"first rule harms one in ten", jamo::kRuleMiumBiup1, kAuxPairRule, kConBiup, 100, 10, 40, true},
      {"first rule harms one in eight", jamo::kRuleMiumBiup1, kAuxPairRule, kConBiup, 80, 10, 60, false},
      {"first rule rescues too little", jamo::kRuleMiumBiup1, kAuxPairRule, kConMium, 100, 5, 19, false},
  };
  for (const Case& c : cases) {
    jamo::PairTally t;
    t.own[c.rule] = t.rival[c.rule] = c.own;
    t.harmed[c.rule] = c.harmed;
    t.rescued[c.rule] = c.rescued;
    EXPECT_EQ((jamo::PairRuleBits(c.code, t) & c.bit) != 0, c.set) << c.name;
  }
}

// Each jamo written plainly in its first way, with a seed the builder never
// used, reads as itself first; ㄹ and ㅌ, which the ㄹ/ㅌ rule settles
// after matching, at least second behind the other.
TEST(JasoModels, PlainlyWrittenJamoMatchItsOwnCodeFirst) {
  const auto jamo = jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt");
  ASSERT_EQ(jamo.size(), 51u);
  strokes::Rng rng(20261214);
  for (const auto& j : jamo) {
    jamo::Sample s = jamo::SampleOf(j, strokes::Distort(j.shapes[0], rng, jamo::kJamoDistortion));
    ASSERT_GE(s.cls, 0) << std::hex << j.unicode;
    RCCONTEXT rc{1, RM_HANGUL_ALL, 0, 0, 0, 0, 0};
    if (!j.vowel && !MayBeInitial(j.code)) s.js.type = kJasoFinal;
    MATCH_ModelMatching(&rc, s.cls, &s.js, j.vowel ? j.code : 0);
    HANGULCAND best{};
    ASSERT_EQ(MATCH_GetBestMatch(&best, s.js.nStrokes), 1) << std::hex << j.unicode;
    constexpr u16 kRiul = 0x2400, kTiut = 0x7000;
    if (best.code != j.code && (j.code == kRiul || j.code == kTiut) && best.code == (kRiul ^ kTiut ^ j.code)) {
      ASSERT_EQ(MATCH_GetBestMatch(&best, s.js.nStrokes), 1) << std::hex << j.unicode;
    }
    EXPECT_EQ(best.code, j.code) << std::hex << j.unicode;
  }
}

const jamo::Jamo& Find(const std::vector<jamo::Jamo>& all, u16 unicode) {
  for (const auto& j : all) {
    if (j.unicode == unicode) return j;
  }
  throw std::runtime_error("no such jamo");
}

// A double initial proposed by a two-part model is read part by part: each
// part that does not read as the single consonant costs 20.
TEST(JasoModels, DoubleInitialIsConfirmedPartByPart) {
  const auto all = jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt");
  const struct {
    const char* what;
    u16 written;
    u16 firstPartStrokes;
    i16 penalty;
  } cases[] = {
      {"ㄲ written as two ㄱ", 0x3132, 1, 0},
      {"ㄸ taken for ㄲ: neither ㄷ reads as ㄱ", 0x3138, 2, 40},
  };
  for (const auto& c : cases) {
    const jamo::Jamo& j = Find(all, c.written);
    strokes::Rng rng(77);
    jamo::Sample s = jamo::SampleOf(j, strokes::Distort(j.shapes[0], rng, jamo::kJamoDistortion));
    ASSERT_GE(s.cls, 0) << c.what;
    JUNGCAND jc{};
    jc.recFirstStroke = _udPrepData.nStrokes;
    HANGULCAND list[2] = {{0x0800, static_cast<u16>(kAuxTwoParts | (c.firstPartStrokes - 1) << 12), 40},
                          {0x0400, 0, 50}};
    RCCONTEXT rc{1, 0, 0x3F8, 0, 0, 0, 0};
    JASOSAMPLE work{};
    MATCH_ConfirmCompositeJaso(&rc, list, 2, &_udPrepData, &jc, &work);
    EXPECT_EQ(list[0].score, 40 + c.penalty) << c.what;
    EXPECT_EQ(list[1].score, 50 + c.penalty) << c.what;
  }
}

// A second source adds its ways to the jamo of the first and to the
// composed jamo built on them, each way marked with its source; the ways of
// the first source keep their order, so syllables whose partners come from
// the first source alone are written as before.
TEST(JasoModels, SecondSourceAddsWaysAndKeepsTheFirst) {
  const std::string dir = HANGUL_DATA_DIR;
  const auto first = jamo::LoadJamo(dir + "/jamo.txt", true);
  const auto both = jamo::LoadJamo({dir + "/jamo.txt", dir + "/jamo_orders.txt"}, true);
  ASSERT_EQ(both.size(), first.size());
  int added = 0;
  for (size_t k = 0; k < both.size(); ++k) {
    const jamo::Jamo& a = first[k];
    const jamo::Jamo& b = both[k];
    ASSERT_EQ(b.unicode, a.unicode);
    ASSERT_EQ(b.hand.size(), b.shapes.size());
    std::vector<size_t> own;
    for (size_t w = 0; w < b.shapes.size(); ++w)
      if (b.hand[w] == 0) own.push_back(w);
    ASSERT_EQ(own.size(), a.shapes.size()) << std::hex << a.unicode;
    for (size_t w = 0; w < own.size(); ++w) {
      EXPECT_EQ(b.shapes[own[w]].size(), a.shapes[w].size()) << std::hex << a.unicode << " way " << w;
      EXPECT_EQ(b.aux[own[w]], a.aux[w]) << std::hex << a.unicode << " way " << w;
      EXPECT_EQ(b.shapes[own[w]][0][0].x, a.shapes[w][0][0].x) << std::hex << a.unicode << " way " << w;
    }
    added += b.shapes.size() > a.shapes.size();
  }
  // ㅗ ㅛ ㅜ ㅠ and the compounds built on ㅗ and ㅜ.
  for (u16 u : {0x3157, 0x315B, 0x315C, 0x3160, 0x3158, 0x315D, 0x315F})
    EXPECT_GT(Find(both, u).shapes.size(), Find(first, u).shapes.size()) << std::hex << u;
  EXPECT_EQ(added, 10);
}

// The builder also writes a composed jamo in one go: after the two-part ways,
// which keep their places, each pair of parts again with the first part's
// last stroke running on into the second's first; and the models read such
// a double as itself.
TEST(JasoModels, ComposedJamoAreAlsoWrittenInOneGo) {
  const std::string path = std::string(HANGUL_DATA_DIR) + "/jamo.txt";
  const auto apart = jamo::LoadJamo(path);
  const auto oneGo = jamo::LoadJamo(path, true);
  for (u16 unicode : {0x3132, 0x3138, 0x3146, 0x3149, 0x3158, 0x3162}) {
    const jamo::Jamo& a = Find(apart, unicode);
    const jamo::Jamo& j = Find(oneGo, unicode);
    ASSERT_GT(j.shapes.size(), a.shapes.size()) << std::hex << unicode;
    for (size_t w = 0; w < a.shapes.size(); ++w) {
      EXPECT_EQ(j.shapes[w].size(), a.shapes[w].size()) << std::hex << unicode << " way " << w;
      EXPECT_EQ(j.aux[w], a.aux[w]) << std::hex << unicode << " way " << w;
    }
    // The first two-part way, joined, comes first among the one-go ways.
    const strokes::Shape& split = a.shapes[0];
    const strokes::Shape& run = j.shapes[a.shapes.size()];
    const size_t k = ((a.aux[0] >> kAuxFirstPartShift) & 3) + 1;
    ASSERT_EQ(run.size(), split.size() - 1) << std::hex << unicode;
    EXPECT_EQ(j.aux[a.shapes.size()], 0) << std::hex << unicode;
    EXPECT_EQ(run[k - 1].size(), split[k - 1].size() + split[k].size()) << std::hex << unicode;
    EXPECT_EQ(run[k - 1].back().x, split[k].back().x) << std::hex << unicode;
  }
  strokes::Rng rng(5);
  for (u16 unicode : {0x3132, 0x3138, 0x3146, 0x3149}) {
    const jamo::Jamo& j = Find(oneGo, unicode);
    const strokes::Shape& run = j.shapes[Find(apart, unicode).shapes.size()];
    jamo::Sample s = jamo::SampleOf(j, strokes::Distort(run, rng, jamo::kJamoDistortion));
    ASSERT_GE(s.cls, 0) << std::hex << unicode;
    RCCONTEXT rc{1, RM_HANGUL_ALL, 0, 0, 0, 0, 0};
    MATCH_ModelMatching(&rc, s.cls, &s.js, 0);
    HANGULCAND best{};
    ASSERT_EQ(MATCH_GetBestMatch(&best, s.js.nStrokes), 1) << std::hex << unicode;
    EXPECT_EQ(best.code, j.code) << std::hex << unicode;
  }
}

// Another hand's turns wander from ours, so the classes up to two turns away
// from where a consonant plainly written falls hold models of it too.
TEST(JasoModels, ClassesNearAConsonantsOwnHoldItsModels) {
  const auto all = jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt");
  strokes::Rng rng(11);
  for (u16 unicode : {0x3141, 0x3142, 0x3139}) {  // ㅁ ㅂ ㄹ
    const jamo::Jamo& j = Find(all, unicode);
    const jamo::Sample s = jamo::SampleOf(j, strokes::Distort(j.shapes[0], rng, jamo::kJamoDistortion));
    ASSERT_GE(s.cls, 0) << std::hex << unicode;
    const int x = s.cls % 48 / 6, y = s.cls % 48 % 6;
    for (int c = s.cls / 48 * 48; c < s.cls / 48 * 48 + 48; ++c) {
      if (std::abs(c % 48 / 6 - x) + std::abs(c % 48 % 6 - y) > 2) continue;
      const JasoClassHeader& h = _udClassHeader[c];
      int own = 0;
      const u8* m = _ucModels + h.offset;
      for (int k = 0; k < h.nModels; ++k, m += m[0]) own += JASO_ModelCode(m) == j.code;
      EXPECT_GT(own, 0) << std::hex << unicode << " class " << std::dec << c;
    }
  }
}

// However many orders a double has, its class holds a model that accepts
// each: every way of ㅃ, alone, finds ㅃ among its class's matches.
TEST(JasoModels, EveryWayOfADoubleFindsItsCodeInItsClass) {
  const auto all = jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt", true);
  const jamo::Jamo& j = Find(all, 0x3143);
  strokes::Rng rng(12);
  int missed = 0;
  for (size_t w = 0; w < j.shapes.size(); ++w) {
    jamo::Sample s = jamo::SampleOf(j, strokes::Distort(j.shapes[w], rng, jamo::kJamoDistortion));
    if (s.cls < 0) continue;
    RCCONTEXT rc{1, RM_HANGUL_ALL, 0, 0, 0, 0, 0};
    MATCH_ModelMatching(&rc, s.cls, &s.js, 0);
    HANGULCAND c{};
    bool found = false;
    while (!found && MATCH_GetBestMatch(&c, s.js.nStrokes)) found = c.code == j.code;
    missed += !found;
    EXPECT_TRUE(found) << "way " << w;
  }
  EXPECT_EQ(missed, 0);
}

}  // namespace
