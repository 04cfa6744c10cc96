/*
 * Runs LIGAT_RemoveLigarture on a vowel hypothesis and checks how it moves the point indices that
 * separate initial, vowel and final when they were written without lifting the pen. SetSampling
 * loads the stroke into the global _udSampling, which the rules read, so it must run before the
 * call; the hypothesis itself is changed in place. One table gives shapes with known results, and
 * a second test gives indices the record does not hold.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "hangul/jaso_stages.h"
#include "hangul/prep.h"

namespace {

// One stroke of sampled points; types[i] is the piece type from point i.
void SetSampling(const char* types, const u8 (*xy)[2]) {
  _udSampling = PREPDATA{};
  const i32 n = static_cast<i32>(std::strlen(types));
  for (i32 i = 0; i < n; ++i) {
    _udSampling.pointType[i] = static_cast<u8>(types[i] - '0');
    _udSampling.xy[i][0] = xy[i][0];
    _udSampling.xy[i][1] = xy[i][1];
    _udSampling.sourceIndex[i] = static_cast<u16>(i);
  }
  _udSampling.nPoints = static_cast<u8>(n);
  _udSampling.nStrokes = 1;
  // Closes the only stroke; strokeStart[0] is already 0 from the reset above.
  _udSampling.strokeStart[1] = static_cast<u8>(n);
}

// Point indices into the sampled stroke, in the order the table's braces use. Equal values of
// firstPoint and choEnd mean that initial and vowel share a point; equal values of lastPoint and
// jongStart mean the same for vowel and final.
struct Bounds {
  u8 firstPoint, choEnd, lastPoint, jongStart;
};

TEST(Ligature, RulesMoveTheBoundariesOffTheConnectingStroke) {
  const struct {
    const char* what;
    // The vowel number sits above the five low bits: 0x40 is 2 << 5, 0x180 is 12 << 5, 0x340 is 26
    // << 5 and 0x380 is 28 << 5. The last case, 0x183, is 0x180 with 3 in the low bits.
    u16 jung;
    const char* types;
    // Rows past the length of types stay unused. In the first case the vertical pieces run from
    // point 2 to point 8, where the final starts, and firstPoint moves to 8 - 3 = 5; in the second
    // only three such pieces exist, so it stays at 2.
    u8 xy[16][2];
    // In the flat descent of eu, points 3 to 6 drop 1 for every 4 across, and the next piece drops
    // 4 for 1 across, so jongStart goes from 3 to 6. In the last case neither pair of boundaries
    // is equal, and nothing moves.
    Bounds in, want;
  } cases[] = {
      {"a long stem of o keeps its last three points",
       0x180,
       "1122222210",
       {{10, 10}, {20, 10}, {30, 10}, {30, 14}, {30, 18}, {30, 22}, {30, 26}, {30, 30}, {30, 34}, {40, 34}},
       {2, 2, 9, 8},
       {5, 2, 9, 8}},
      {"a stem of three pieces stays",
       0x180,
       "1122210000",
       {{10, 10}, {20, 10}, {30, 10}, {30, 14}, {30, 18}, {30, 22}, {40, 22}, {40, 22}, {40, 22}, {40, 22}},
       {2, 2, 9, 8},
       {2, 2, 9, 8}},
      {"a bar before a vertical ends the initial three points on",
       0x40,
       "1220000100",
       {{10, 10}, {10, 20}, {10, 30}, {12, 30}, {14, 30}, {16, 30}, {18, 30}, {20, 30}, {30, 30}, {30, 40}},
       {6, 6, 9, 8},
       {6, 5, 9, 8}},
      {"a level typed piece ends the initial",
       0x40,
       "1001000100",
       {{10, 10}, {10, 20}, {10, 30}, {12, 30}, {14, 30}, {16, 30}, {18, 30}, {20, 30}, {30, 30}, {30, 40}},
       {6, 6, 9, 8},
       {6, 4, 9, 8}},
      {"a flat descent of eu goes to the final up to a steep piece",
       0x340,
       "0000000000",
       {{10, 30}, {20, 30}, {30, 30}, {40, 30}, {44, 31}, {48, 32}, {52, 33}, {53, 37}, {54, 41}, {55, 45}},
       {0, 1, 3, 3},
       {0, 1, 3, 6}},
      {"eu gives back the side of a flat final o it walked round",
       0x340,
       "111000000000000",
       {{10, 20},
        {30, 20},
        {45, 20},
        {60, 20},
        {50, 25},
        {40, 30},
        {30, 35},
        {20, 40},
        {10, 48},
        {16, 50},
        {28, 51},
        {40, 49},
        {46, 42},
        {38, 37},
        {30, 36}},
       {0, 1, 3, 3},
       {0, 1, 3, 6}},
      {"i goes left to the final's bar where the pen turns back right",
       0x380,
       "222000011120",
       {{50, 10},
        {50, 20},
        {50, 30},
        {50, 40},
        {40, 40},
        {30, 41},
        {20, 41},
        {10, 41},
        {20, 42},
        {30, 42},
        {40, 43},
        {40, 52}},
       {0, 1, 3, 3},
       {0, 1, 3, 7}},
      {"i gives back the side of a flat final o it walked down",
       0x380,
       "22200000110000",
       {{50, 10},
        {50, 20},
        {50, 30},
        {50, 40},
        {42, 44},
        {34, 48},
        {26, 52},
        {18, 56},
        {10, 60},
        {18, 61},
        {30, 60},
        {40, 54},
        {36, 46},
        {28, 44}},
       {0, 1, 3, 3},
       {0, 1, 3, 4}},
      {"i leaves the level top of a round final to the final",
       0x380,
       "222000000000",
       {{50, 10},
        {50, 20},
        {50, 30},
        {50, 40},
        {40, 40},
        {30, 41},
        {20, 41},
        {14, 46},
        {10, 50},
        {12, 58},
        {20, 62},
        {30, 60}},
       {0, 1, 3, 3},
       {0, 1, 3, 3}},
      {"no shared boundary leaves the hypothesis alone",
       0x183,
       "2222222222",
       {{30, 10}, {30, 14}, {30, 18}, {30, 22}, {30, 26}, {30, 30}, {30, 34}, {30, 38}, {30, 42}, {30, 46}},
       {2, 1, 8, 9},
       {2, 1, 8, 9}},
  };
  for (const auto& c : cases) {
    // Reload for each case: the record is global and would otherwise still hold the stroke of the
    // case before.
    SetSampling(c.types, c.xy);
    JUNGCAND j{};
    j.jung = c.jung;
    j.firstPoint = c.in.firstPoint;
    j.choEnd = c.in.choEnd;
    j.lastPoint = c.in.lastPoint;
    j.jongStart = c.in.jongStart;
    LIGAT_RemoveLigarture(&j);
    EXPECT_EQ(j.firstPoint, c.want.firstPoint) << c.what;
    EXPECT_EQ(j.choEnd, c.want.choEnd) << c.what;
    EXPECT_EQ(j.lastPoint, c.want.lastPoint) << c.what;
    EXPECT_EQ(j.jongStart, c.want.jongStart) << c.what;
    // The rules may move boundaries but must not change which vowel is being tried.
    EXPECT_EQ(j.jung, c.jung) << c.what;
  }
}

TEST(Ligature, BoundariesOutsideTheRecordChangeNothingUnsafe) {
  const u8 xy[3][2] = {{10, 10}, {20, 10}, {30, 10}};
  SetSampling("110", xy);
  // The vowels of the table above, plus two others, so that different rules meet the bad indices.
  for (u16 jung : {0x40, 0xC0, 0x180, 0x260, 0x340, 0x380}) {
    JUNGCAND j{};
    j.jung = jung;
    // Indices of 250 in a record of three points, and strokes of 20 where there is one. The
    // boundaries that come out are left open; the call must return and keep the vowel.
    j.firstPoint = j.choEnd = 250;
    j.lastPoint = j.jongStart = 250;
    j.firstStroke = j.lastStroke = 20;
    LIGAT_RemoveLigarture(&j);
    EXPECT_EQ(j.jung, jung);
  }
  LIGAT_RemoveLigarture(nullptr);
}

}  // namespace
