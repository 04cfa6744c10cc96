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

}  // namespace
