/*
 * Checks the penalties a vowel hypothesis pays for where its initial and final lie against the
 * vowel. A test loads a record into the global _udSampling, builds a JUNGCAND with Hypothesis,
 * sets the point numbers that split the record, and passes both to PAIR_ConfirmJungAccordCho or
 * PAIR_ConfirmJongAccordJung, which write scores back into the hypothesis. The riul test also
 * supplies the ink behind the record, through _udPrepData and _pudNormal, before its call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "hangul/jaso_stages.h"
#include "hangul/pair_rules.h"
#include "support/prep_record.h"

namespace {

constexpr u16 kG = 0x0400, kM = 0x4400, kB = 0x4800, kS = 0x5400;

// The vowel is one segment in stroke 1, which leaves stroke 0 to the initial; recEndStroke is one
// past the vowel. Point numbers stay zero until the caller sets them.
JUNGCAND Hypothesis(u16 jung, HANGULCAND a, HANGULCAND b) {
  JUNGCAND j{};
  j.jung = jung;
  j.nSeg = 1;
  j.firstStroke = 1;
  j.recFirstStroke = 1;
  j.recEndStroke = 2;
  j.cho[0] = a;
  j.cho[1] = b;
  return j;
}

// In the second and third rows the stem at x 20 stands left of the initial's right end at 30, and
// the hypothesis pays 10. Candidate 0 stops at 300, whether it comes down from 500 or up from 295
// + 10, while candidate 1 goes on to 305.
TEST(Position, InitialConsonantPenalties) {
  const struct {
    const char* what;
    u16 jung;
    PREPDATA rec;
    HANGULCAND cho[2];
    i16 score, want0, want1;
  } cases[] = {
      {"o with a g ending left of the stem marks only the first g",
       0x180,
       MakePrep({{{10, 10}, {30, 10}, {30, 20}}, {{40, 30}, {40, 40}}}),
       {{kG, 0, 50}, {kG, 0, 60}},
       0,
       80,
       60},
      {"an empty list still pays for reaching into a",
       0x40,
       MakePrep({{{10, 10}, {30, 10}, {30, 20}}, {{20, 5}, {20, 60}}}),
       {{0, 0, 500}, {0, 0, 500}},
       10,
       300,
       500},
      {"only the first candidate is clamped",
       0x40,
       MakePrep({{{10, 10}, {30, 10}, {30, 20}}, {{20, 5}, {20, 60}}}),
       {{kM, 0, 295}, {kM, 0, 295}},
       10,
       300,
       305},
      {"eu with the initial's lowest point on the bar",
       0x340,
       MakePrep({{{20, 10}, {30, 30}}, {{10, 30}, {60, 30}}}),
       {{kM, 0, 0}, {kS, 0, 0}},
       0,
       0,
       0},
      {"eu with the initial reaching five below the bar",
       0x340,
       MakePrep({{{20, 10}, {30, 35}}, {{10, 30}, {60, 30}}}),
       {{kM, 0, 0}, {kS, 0, 0}},
       10,
       10,
       0},
  };
  for (const auto& c : cases) {
    _udSampling = c.rec;
    JUNGCAND j = Hypothesis(c.jung, c.cho[0], c.cho[1]);
    // Both ends of a range are inclusive: three initial points and two vowel points give
    // firstPoint 3, choEnd 2, segFirst 3 and segLast 4.
    j.firstPoint = c.rec.strokeStart[1];
    j.choEnd = static_cast<u8>(j.firstPoint - 1);
    j.segFirst[0] = j.firstPoint;
    j.segLast[0] = static_cast<u16>(c.rec.nPoints - 1);
    PAIR_ConfirmJungAccordCho(&c.rec, &j);
    EXPECT_EQ(j.score, c.score) << c.what;
    EXPECT_EQ(j.cho[0].score, c.want0) << c.what;
    EXPECT_EQ(j.cho[1].score, c.want1) << c.what;
  }
}

// The final starts at y 35, five above the bar at y 40. The two candidates do not pay alike: the
// first goes from 10 to 14, the second from 20 to 30.
TEST(Position, FinalRisingAboveTheBarOfO) {
  const PREPDATA rec = MakePrep({{{10, 10}, {20, 20}}, {{10, 40}, {60, 40}}, {{30, 35}, {30, 50}}});
  _udSampling = rec;
  JUNGCAND j = Hypothesis(0x180, {}, {});
  j.segFirst[0] = 2;
  j.segLast[0] = 3;
  j.jongStart = 4;
  j.jong[0] = {kB, 0, 10};
  j.jong[1] = {kG, 0, 20};
  PAIR_ConfirmJongAccordJung(&rec, &j);
  EXPECT_EQ(j.score, 10);
  EXPECT_EQ(j.jong[0].score, 14);
  EXPECT_EQ(j.jong[1].score, 30);
}

// A one-stroke initial drawn in a 100 x 100 box at the left of the frame,
// then a ㅣ; the record's points are the ink's, one for one.
struct DrawnSyllable {
  PREPDATA rec{};
  InkC ink{};
};

DrawnSyllable InitialBeforeI(const std::vector<std::pair<int, int>>& stroke) {
  DrawnSyllable d;
  auto add = [&](int x, int y) {
    const int k = d.rec.nPoints++;
    d.rec.xy[k][0] = static_cast<u8>(x);
    d.rec.xy[k][1] = static_cast<u8>(y);
    d.rec.sourceIndex[k] = static_cast<u16>(k);
    d.ink.points[k] = {static_cast<i16>(x), static_cast<i16>(y)};
  };
  d.rec.strokeStart[d.rec.nStrokes++] = 0;
  add(stroke[0].first * 42 / 100, stroke[0].second * 60 / 100);
  for (size_t i = 1; i < stroke.size(); ++i) {
    const int dx = stroke[i].first - stroke[i - 1].first, dy = stroke[i].second - stroke[i - 1].second;
    // A side of 65 box units gives 65 / 8 = 8 parts, so points lie about 8 units apart. The last
    // part lands exactly on the corner, because the product is taken before the division.
    const int parts = std::max(1, std::max(std::abs(dx), std::abs(dy)) / 8);
    for (int p = 1; p <= parts; ++p)
      add((stroke[i - 1].first + dx * p / parts) * 42 / 100, (stroke[i - 1].second + dy * p / parts) * 60 / 100);
  }
  d.rec.strokeStart[d.rec.nStrokes++] = d.rec.nPoints;
  for (int y = 2; y <= 70; y += 17) add(60, y);
  d.rec.strokeStart[d.rec.nStrokes] = d.rec.nPoints;
  d.ink.nStrokes = d.rec.nStrokes;
  d.ink.nPoints = d.rec.nPoints;
  for (int s = 0; s <= d.rec.nStrokes; ++s) d.ink.strokeStart[s] = d.rec.strokeStart[s];
  return d;
}

// The digut's bar comes back only from y 15 to y 20 of the box, while the middle bar of the riul
// lies well below at 48. The 30 falls on the riul candidate alone.
TEST(Position, OneStrokeRiulBeforeIThatOpensLikeDigut) {
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> stroke;
    i16 want;
  } cases[] = {
      {"a digut whose bar doubles back pays as riul", {{15, 15}, {80, 15}, {15, 20}, {15, 85}, {90, 85}}, 30},
      {"a one-stroke riul does not", {{15, 12}, {80, 12}, {80, 48}, {15, 48}, {15, 88}, {85, 88}}, 0},
  };
  for (const auto& c : cases) {
    DrawnSyllable d = InitialBeforeI(c.stroke);
    _udPrepData = d.rec;
    _udSampling = d.rec;
    _pudNormal = &d.ink;
    JUNGCAND j = Hypothesis(0x380, {kConRiul, 0, 0}, {kConDigut, 0, 0});
    j.firstPoint = d.rec.strokeStart[1];
    j.choEnd = static_cast<u8>(j.firstPoint - 1);
    j.segFirst[0] = j.firstPoint;
    j.segLast[0] = static_cast<u16>(d.rec.nPoints - 1);
    PAIR_ConfirmJungAccordCho(&_udPrepData, &j);
    EXPECT_EQ(j.cho[0].score, c.want) << c.what;
    EXPECT_EQ(j.cho[1].score, 0) << c.what;
    EXPECT_EQ(_pudPdata, &_udPrepData) << c.what;
  }
  // The pointer was set to an ink that lives for one round of the loop, so it must not stay behind
  // for later tests.
  _pudNormal = nullptr;
}

// The record has one stroke of two points, and the stroke and point numbers set here lie past it.
// There is nothing to compare: the test holds if the calls return, also with null for both
// arguments.
TEST(Position, HypothesesOutsideTheRecordAreSafe) {
  const PREPDATA rec = MakePrep({{{10, 10}, {20, 20}}});
  _udSampling = rec;
  for (u16 jung : {0x40, 0xC0, 0x180, 0x1A0, 0x260, 0x340, 0x380}) {
    JUNGCAND j = Hypothesis(jung, {kG, 0, 0}, {kS, 0, 0});
    j.recFirstStroke = 9;
    j.recEndStroke = 30;
    j.firstStroke = 40;
    j.nSeg = 7;
    j.choEnd = j.jongStart = 200;
    for (i32 k = 0; k < 5; ++k) j.segFirst[k] = j.segLast[k] = 300;
    PAIR_ConfirmJungAccordCho(&rec, &j);
    PAIR_ConfirmJongAccordJung(&rec, &j);
  }
  PAIR_ConfirmJungAccordCho(nullptr, nullptr);
  PAIR_ConfirmJongAccordJung(nullptr, nullptr);
}

}  // namespace
