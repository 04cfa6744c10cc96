#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "hangul/jung_cand_info.h"
#include "support/ink_fixture.h"
#include "support/list_fixture.h"
#include "word/mix_pair.h"

namespace {

constexpr u16 kRieul = 0x3139;
constexpr u16 kGeun = 0xADFC;
constexpr u16 kRo = 0xB85C;
constexpr u16 kRieulGiyeok = 0x313A;
constexpr u16 kReo = 0xB7EC;
constexpr u16 kHieut = 0x314E;
constexpr u16 kNeung = 0xB2A5;
constexpr u16 kGeung = 0xAE0D;

// Sampled points of one stroke, split into initial, vowel and final.
struct Sampled {
  Sampled(const std::vector<std::pair<int, int>>& points, int choEnd, int firstPoint, int lastPoint, int jongStart) {
    std::memset(&rec, 0, sizeof rec);
    std::memset(&info, 0, sizeof info);
    for (const auto& [x, y] : points) {
      rec.xy[rec.nPoints][0] = static_cast<u8>(x);
      rec.xy[rec.nPoints][1] = static_cast<u8>(y);
      ++rec.nPoints;
    }
    rec.nStrokes = 1;
    rec.strokeStart[1] = rec.nPoints;
    info.sampling = &rec;
    info.best.choEnd = static_cast<u8>(choEnd);
    info.best.firstPoint = static_cast<u8>(firstPoint);
    info.best.lastPoint = static_cast<u8>(lastPoint);
    info.best.jongStart = static_cast<u8>(jongStart);
  }
  PREPDATA rec;
  JUNGCANDINFO info;
};

u16 Decide(RCRESULT list, const JUNGCANDINFO* info) {
  RCCONTEXT ctx = ModeOf(RM_HANGUL_KSC | RM_JASO_CONSONANT | RM_UNICODE, 10);
  InkC ink = MakeInkC({Line(0, 0, 60, 60, 10)});
  MIXPAIR_PairwiseRecognize(&ctx, &ink, nullptr, &list, const_cast<JUNGCANDINFO*>(info));
  return list.cand[0].code;
}

TEST(MixSyllableRules, GeunOrRieul) {
  // 근: initial on the left, a long bar, the final far right of the initial.
  Sampled geun({{10, 10}, {40, 10}, {40, 30}, {5, 40}, {65, 40}, {30, 50}, {30, 65}, {60, 65}}, 2, 3, 4, 5);
  // ㄹ: the "final" part comes back left over the initial.
  Sampled rieul({{10, 10}, {60, 10}, {60, 30}, {30, 30}, {40, 32}, {0, 35}, {0, 60}, {60, 60}}, 2, 3, 4, 5);
  struct Case {
    const char* what;
    RCRESULT list;
    const JUNGCANDINFO* info;
    u16 first;
  };
  const Case cases[] = {
      {"ㄹ first, written as 근", ListOf({{kRieul, 50}, {kGeun, 55}}), &geun.info, kGeun},
      {"근 first, written as ㄹ", ListOf({{kGeun, 50}, {kRieul, 55}}), &rieul.info, kRieul},
      {"no sampled points: no decision", ListOf({{kRieul, 50}, {kGeun, 55}}), nullptr, kRieul},
  };
  for (const Case& c : cases) EXPECT_EQ(Decide(c.list, c.info), c.first) << c.what;
}

TEST(MixSyllableRules, RoComesFirstWhenTheVowelBows) {
  // The vowel part bows deeply below its chord on both halves.
  Sampled ro({{10, 5}, {50, 5}, {50, 20}, {10, 20}, {10, 35}, {30, 60}, {50, 35}, {70, 60}}, 3, 4, 7, 8);
  EXPECT_EQ(Decide(ListOf({{kRieul, 50}, {kRo, 55}}), &ro.info), kRo);
  Sampled flat({{10, 5}, {50, 5}, {50, 20}, {10, 20}, {10, 35}, {30, 35}, {50, 35}, {70, 36}}, 3, 4, 7, 8);
  EXPECT_EQ(Decide(ListOf({{kRieul, 50}, {kRo, 55}}), &flat.info), kRieul);
}

// ㄹ on the left, then a bar and a long stroke: the bar lies low beside the
// ㄹ for 러's vowel, at its top for ㄺ's ㄱ.
TEST(MixSyllableRules, ReoOrRieulGiyeokByTheHeightOfTheBar) {
  const auto written = [](int barY) {
    return Sampled({{10, 10},
                    {30, 10},
                    {30, 30},
                    {10, 30},
                    {10, 50},
                    {30, 50},
                    {35, barY},
                    {45, barY},
                    {55, barY},
                    {60, 5},
                    {60, 35},
                    {60, 65}},
                   5, 6, 11, 12);
  };
  const Sampled reo = written(38);
  const Sampled rieulGiyeok = written(10);
  EXPECT_EQ(Decide(ListOf({{kRieulGiyeok, 50}, {kReo, 55}}), &reo.info), kReo);
  EXPECT_EQ(Decide(ListOf({{kReo, 50}, {kRieulGiyeok, 55}}), &rieulGiyeok.info), kRieulGiyeok);
}

// A syllable over a bar and a ring against ㅎ: the initial ㄴ or ㄱ bends,
// where ㅎ's top runs straight (drawn here as its bar alone).
TEST(MixSyllableRules, NeungAndGeungOrHieutByTheBendOfTheInitial) {
  // The bar and the ring after the initial's six points.
  const std::vector<std::pair<int, int>> tail = {{10, 55}, {50, 55}, {90, 55}, {50, 65},
                                                 {35, 80}, {50, 95}, {65, 80}, {50, 65}};
  const auto with = [&tail](std::vector<std::pair<int, int>> initial) {
    initial.insert(initial.end(), tail.begin(), tail.end());
    return Sampled(initial, 5, 6, 8, 9);
  };
  const Sampled neung = with({{20, 5}, {20, 20}, {20, 35}, {40, 40}, {60, 40}, {80, 40}});
  const Sampled geung = with({{20, 5}, {40, 5}, {60, 5}, {75, 5}, {70, 25}, {65, 40}});
  const Sampled hieut = with({{20, 20}, {35, 20}, {50, 20}, {65, 20}, {80, 20}, {95, 20}});
  const struct {
    const char* what;
    RCRESULT list;
    const JUNGCANDINFO* info;
    u16 first;
  } cases[] = {
      {"ㅎ first, written as 능", ListOf({{kHieut, 50}, {kNeung, 55}}), &neung.info, kNeung},
      {"능 first, written as ㅎ", ListOf({{kNeung, 50}, {kHieut, 55}}), &hieut.info, kHieut},
      {"ㅎ first, written as 긍", ListOf({{kHieut, 50}, {kGeung, 55}}), &geung.info, kGeung},
      {"긍 first, written as ㅎ", ListOf({{kGeung, 50}, {kHieut, 55}}), &hieut.info, kHieut},
  };
  for (const auto& c : cases) EXPECT_EQ(Decide(c.list, c.info), c.first) << c.what;
}

}  // namespace
