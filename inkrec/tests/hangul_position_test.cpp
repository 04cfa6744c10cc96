#include <gtest/gtest.h>

#include "hangul/jaso_stages.h"
#include "support/prep_record.h"

namespace {

constexpr u16 kG = 0x0400, kM = 0x4400, kB = 0x4800, kS = 0x5400;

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

TEST(Position, InitialConsonantPenalties) {
  const struct {
    const char* what;
    u16 jung;
    PREPDATA rec;
    HANGULCAND cho[2];
    i16 score, want0, want1;
  } cases[] = {
      {"o with a g ending left of the stem marks only the first g", 0x180,
       MakePrep({{{10, 10}, {30, 10}, {30, 20}}, {{40, 30}, {40, 40}}}), {{kG, 0, 50}, {kG, 0, 60}}, 0, 80, 60},
      {"an empty list still pays for reaching into a", 0x40,
       MakePrep({{{10, 10}, {30, 10}, {30, 20}}, {{20, 5}, {20, 60}}}), {{0, 0, 500}, {0, 0, 500}}, 10, 300, 500},
      {"only the first candidate is clamped", 0x40,
       MakePrep({{{10, 10}, {30, 10}, {30, 20}}, {{20, 5}, {20, 60}}}), {{kM, 0, 295}, {kM, 0, 295}}, 10, 300, 305},
      {"eu with the initial's lowest point on the bar", 0x340,
       MakePrep({{{20, 10}, {30, 30}}, {{10, 30}, {60, 30}}}), {{kM, 0, 0}, {kS, 0, 0}}, 0, 0, 0},
      {"eu with the initial reaching five below the bar", 0x340,
       MakePrep({{{20, 10}, {30, 35}}, {{10, 30}, {60, 30}}}), {{kM, 0, 0}, {kS, 0, 0}}, 10, 10, 0},
  };
  for (const auto& c : cases) {
    _udSampling = c.rec;
    JUNGCAND j = Hypothesis(c.jung, c.cho[0], c.cho[1]);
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
