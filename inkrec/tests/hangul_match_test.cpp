/*
 * Tests the matching of a written jamo against stored models: the angle, root and distance
 * helpers, the list of best models, the rules that skip a model, and the classification that comes
 * before matching. The list lives in the globals _udMatchList and _nMatchNum, so a test that fills
 * it first sets the count to 0. MATCH_PutMatchResult enters scores, where lower is better, and
 * MATCH_GetBestMatch takes them out again in order of score. Models are byte records built by
 * Model.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hangul/jaso_class.h"
#include "hangul/jaso_match.h"

namespace {

// Consonant numbers sit from bit 10 up and vowel numbers from bit 5, so a vowel and a consonant
// can never share a code: ㅏ is 0x40 and ㄱ is 0x400.
constexpr u16 kG = 1 << 10;   // ㄱ
constexpr u16 kGG = 2 << 10;  // ㄲ
constexpr u16 kGS = 3 << 10;  // ㄳ
constexpr u16 kN = 4 << 10;   // ㄴ
constexpr u16 kB = 18 << 10;  // ㅂ
constexpr u16 kA = 2 << 5;    // ㅏ
constexpr u16 kUi = 27 << 5;  // ㅢ

// A one-stroke model record of the given points.
std::vector<u8> Model(u16 code, std::vector<std::pair<u8, u8>> pts) {
  const u8 P = static_cast<u8>(pts.size());
  // Nine header bytes come before the points: the record length, the code with its low byte third
  // after it, and the point count last. Three points give a length of 9 + 6 = 15; the length is
  // one byte, so 123 points are the most that fit.
  std::vector<u8> r = {static_cast<u8>(9 + 2 * P), 0, 0, static_cast<u8>(code), static_cast<u8>(code >> 8), 0, 0, 0, P};
  for (auto [x, y] : pts) {
    r.push_back(x);
    r.push_back(y);
  }
  return r;
}

TEST(JasoMatch, FowlerPseudoAngle) {
  const struct {
    // The angle grows by 45 times the shorter side over the longer within an eighth of a turn,
    // rounded down: (2, 1) gives 22.5 and so 22, (10, -1) gives 355.5 and so 355. Two equal points
    // have no direction and give 0.
    int dx, dy, want;
  } cases[] = {{1, 0, 0},    {2, 1, 22},   {1, 1, 45},    {0, 1, 90}, {-1, 0, 180},
               {0, -1, 270}, {2, -1, 337}, {10, -1, 355}, {0, 0, 0},  {-1, 1, 135}};
  for (const auto& c : cases)
    EXPECT_EQ(HMATCH_FowlerAngle(5, 5, 5 + c.dx, 5 + c.dy, 360), c.want) << c.dx << "," << c.dy;
}

TEST(JasoMatch, IntegerSquareRootRoundsDown) {
  // The largest 32-bit value must give 65535: 65536 squared is one more than it, and already
  // outside the type.
  const struct { u32 v, want; } cases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {99, 9}, {100, 10}, {4294967295u, 65535}};
  for (const auto& c : cases) EXPECT_EQ(MATCH_Sqrt(c.v), c.want) << c.v;
}

TEST(JasoMatch, PenUpMovesCostTheirDifference) {
  const struct {
    const char* what;
    // Each move is x and y of its start, then x and y of its end. Lengths 30 and 9 in one
    // direction cost 21 / 3 = 7; two opposite moves of 10 cost 20 * 2 / 3 = 13, rounded down.
    u8 m[4], s[4];
    i16 want;
  } cases[] = {
      {"the same move costs nothing", {0, 0, 10, 0}, {0, 0, 10, 0}, 0},
      {"moves of one direction cost a third of their length difference", {0, 0, 30, 0}, {0, 0, 0 + 9, 0}, 7},
      {"opposite moves cost two thirds of both lengths", {0, 0, 10, 0}, {10, 0, 0, 0}, 13},
      {"a short move has no direction", {0, 0, 3, 0}, {3, 0, 0, 0}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MATCH_LigarturePenalty(c.m, c.s), c.want) << c.what;
}

TEST(JasoMatch, ElasticDistanceOfStrokes) {
  // One work area serves the calls in turn, so a result must not depend on what the call before
  // left in it.
  auto work = std::make_unique<MatchWork>();
  const u8 line[] = {0, 0, 10, 0, 20, 0, 30, 0, 40, 0};
  // The same path with twice as many pieces. Its distance need not be 0, only smaller than that of
  // the path walked backwards.
  const u8 denser[] = {0, 0, 5, 0, 10, 0, 15, 0, 20, 0, 25, 0, 30, 0, 35, 0, 40, 0};
  const u8 back[] = {40, 0, 30, 0, 20, 0, 10, 0, 0, 0};
  EXPECT_EQ(MATCH_Elastic_Ang_P05(line, 0, 5, line, 0, 5, work.get(), kJasoInitial), 0);
  const i16 stretched = MATCH_Elastic_Ang_P05(line, 0, 5, denser, 0, 9, work.get(), kJasoInitial);
  const i16 reversed = MATCH_Elastic_Ang_P05(line, 0, 5, back, 0, 5, work.get(), kJasoInitial);
  EXPECT_LT(stretched, reversed);
  EXPECT_LE(reversed, kMatchCap);
  EXPECT_EQ(MATCH_Elastic_Ang_P05(line, 0, 0, line, 0, 5, work.get(), kJasoInitial), kMatchCap) << "no points";
}

TEST(JasoMatch, ListKeepsTheBestModelPerCodeAndHandsThemOutBestFirst) {
  const auto g3 = Model(kG, {{0, 0}, {10, 0}, {10, 10}});
  const auto g4 = Model(kG, {{0, 0}, {5, 0}, {10, 0}, {10, 10}});
  const auto n2 = Model(kN, {{0, 0}, {0, 10}});
  // Empties the list shared by the tests; the records need no clearing because only counted
  // entries are read.
  _nMatchNum = 0;
  ASSERT_EQ(MATCH_PutMatchResult(g3.data(), 40, 1), 1);
  ASSERT_EQ(MATCH_PutMatchResult(n2.data(), 30, 1), 1);
  // The return value 1 does not mean that the entry was stored, only that the list could handle
  // it; the pointer checked next shows that g3 stayed.
  ASSERT_EQ(MATCH_PutMatchResult(g4.data(), 50, 1), 1) << "a worse score is dropped";
  // The list keeps the address of a model and not a copy, so the vectors must outlive the list's
  // use.
  EXPECT_EQ(_udMatchList[0].model, g3.data());
  ASSERT_EQ(MATCH_PutMatchResult(g4.data(), 40, 1), 1) << "an equal score with more points replaces";
  EXPECT_EQ(_udMatchList[0].model, g4.data());
  EXPECT_EQ(_nMatchNum, 2);
  // Taking an entry uses it up: ㄴ with 30 comes first, then ㄱ with 40, and the third call finds
  // nothing and writes kHangulNoScore.
  HANGULCAND c{};
  ASSERT_EQ(MATCH_GetBestMatch(&c, 1), 1);
  EXPECT_EQ(c.code, kN);
  EXPECT_EQ(c.score, 30);
  ASSERT_EQ(MATCH_GetBestMatch(&c, 1), 1);
  EXPECT_EQ(c.code, kG);
  EXPECT_EQ(MATCH_GetBestMatch(&c, 1), 0);
  EXPECT_EQ(c.score, kHangulNoScore);
}

TEST(JasoMatch, ListStopsAtThirtyNineCodes) {
  std::vector<std::vector<u8>> models;
  // Forty different codes, so no entry can replace another and each needs a place of its own.
  for (int v = 1; v <= 40; ++v) models.push_back(Model(static_cast<u16>(v << 10), {{0, 0}, {1, 1}}));
  _nMatchNum = 0;
  for (int k = 0; k < 39; ++k) ASSERT_EQ(MATCH_PutMatchResult(models[k].data(), 10, 1), 1);
  // A score of 1 would be the best of all, yet a new code is refused once 39 are held; the list
  // does not push out a worse one.
  EXPECT_EQ(MATCH_PutMatchResult(models[39].data(), 1, 1), 0);
  EXPECT_EQ(_nMatchNum, 39);
}

TEST(JasoMatch, SkipRulesByJasoType) {
  const RCCONTEXT plain{1, 0, 0, 0, 0, 0, 0};
  const RCCONTEXT all{1, RM_HANGUL_ALL, 0, 0, 0, 0, 0};
  const struct {
    const char* what;
    const RCCONTEXT* rc;
    int type;
    // The vowel of the hypothesis, then the code of the model. A value in the low bits, as in kA |
    // 1, marks the hypothesis in which the initial consonant is read again.
    u16 vowel, code;
    i16 skip;
  } cases[] = {
      {"a vowel model of another vowel", &plain, kJasoVertVowel, kA, kUi, 1},
      {"a vowel model of the hypothesised vowel", &plain, kJasoCompVowel, kUi, kUi, 0},
      {"a cluster cannot begin a syllable", &plain, kJasoInitial, 0, kGS, 1},
      {"a plain initial", &plain, kJasoInitial, 0, kG, 0},
      {"a re-read consonant keeps only ㅂ ㅃ ㅋ", &plain, kJasoInitial, kA | 1, kG, 1},
      {"a re-read consonant may be ㅂ", &plain, kJasoInitial, kA | 1, kB, 0},
      {"KS X 1001 has no final ㄱ after ㅢ", &plain, kJasoFinal, kUi, kG, 1},
      {"all syllables admit it", &all, kJasoFinal, kUi, kG, 0},
      {"final ㄴ after ㅢ", &plain, kJasoFinal, kUi, kN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MATCH_SkipModel(c.rc, c.type, c.vowel, c.code), c.skip) << c.what;
}

TEST(JasoMatch, PartialCodesOfDoubles) {
  // The order of arguments matters: ㄱ is a part of ㄲ, but not the other way round, and a cluster
  // such as ㄳ does not count as a double.
  EXPECT_EQ(MATCH_IsPartialCode(kG, kGG), 1);
  EXPECT_EQ(MATCH_IsPartialCode(kGG, kG), 0);
  EXPECT_EQ(MATCH_IsPartialCode(kG, kGS), 0);
  EXPECT_EQ(MATCH_IsPartialCode(kN, static_cast<u16>(5 << 10)), 0);
}

TEST(JasoClass, VowelTypesAndTurnCounts) {
  const struct {
    u16 vowel;
    u8 type;
  } vowels[] = {{kA, 0}, {28 << 5, 0}, {12 << 5, 1}, {26 << 5, 1}, {kUi, 2}, {13 << 5, 2}, {0, 2}};
  for (const auto& c : vowels) EXPECT_EQ(CLAS_GetJungsungType(c.vowel), c.type) << c.vowel;
  const struct {
    const char* what;
    // Bytes in x, y pairs with y held at 0, so only x moves. The zigzag 0, 30, 0, 30 turns twice;
    // in the last case x falls back just 4, from 30 to 26, before going on to 40.
    std::vector<u8> values;
    i16 turns;
  } cases[] = {
      {"two values", {0, 0, 50, 0}, 0},
      {"straight on", {0, 0, 20, 0, 40, 0}, 0},
      {"there and back", {0, 0, 30, 0, 0, 0}, 1},
      {"a zigzag", {0, 0, 30, 0, 0, 0, 30, 0}, 2},
      {"jitter of 4 is no turn", {0, 0, 30, 0, 26, 0, 40, 0}, 0},
  };
  for (const auto& c : cases) {
    // The end index counts pairs and not bytes, hence the size halved.
    EXPECT_EQ(CLAS_GetTurnCount(c.values.data(), 0, static_cast<i32>(c.values.size() / 2)), c.turns) << c.what;
  }
}

TEST(JasoClass, JasoWithoutPointsHasNoClassAndNoCandidates) {
  PREPDATA rec{};
  rec.nStrokes = 1;
  JASOSAMPLE js{};
  const i16 cls = CLAS_PreClassification(&rec, 0, 1, kJasoKindInitial, 0, &js);
  EXPECT_LT(cls, 0);
  EXPECT_EQ(CLAS_PreClassification(&rec, 0, 1, 7, 0, &js), -1) << "an unknown kind";
  RCCONTEXT rc{1, 0, 0, 0, 0, 0, 0};
  // The negative class goes straight on into matching, which must then offer nothing. No line here
  // resets _nMatchNum, so the empty answer has to come from the calls themselves.
  MATCH_ModelMatching(&rc, cls, &js, 0);
  HANGULCAND c{};
  EXPECT_EQ(MATCH_GetBestMatch(&c, 1), 0);
  EXPECT_EQ(c.score, kHangulNoScore);
  MATCH_ModelMatching(&rc, 5, &js, 0);  // a sample that does not fit its class
  EXPECT_EQ(_nMatchNum, 0);
}

}  // namespace
