/*
 * Pins down the integer helpers of the recogniser by their exact results: directions and angle
 * differences, length and root, bounds and shifts, searching, and memory routines. The tests share
 * no state and need no order. Their edge cases matter, since several helpers differ from their
 * standard namesakes on null, negative lengths and overlap.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/hw_model_writer.h"
#include "template/hw_base.h"

namespace {

TEST(HWBase, EightDirectionsAreCentredOnTheAxes) {
  // The ratio is the smaller part over the larger in 256ths, so (10, 4) gives 4 * 256 / 10 = 102.
  // The threshold of 106 is the tangent of 22.5 degrees, halfway between axis and diagonal.
  struct Case {
    i32 dx, dy, want;
  } cases[] = {
      {1, 0, 0},    {1, 1, 1},  {0, 1, 2}, {-1, 1, 3}, {-1, 0, 4}, {-1, -1, 5},
      {0, -1, 6},   {1, -1, 7}, {0, 0, 0}, {10, 4, 0},  // ratio 102 below the 106 threshold stays on the axis
      {10, 5, 1},                                       // ratio 128 leans to the diagonal
      {4, 10, 2},                                       // the steep one leans to +y
      {10, -4, 0},                                      // a zero sector index below the axis is still 0
      {-10, -4, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(Drctn_GetDirection8(c.dx, c.dy), c.want) << c.dx << "," << c.dy;
}

TEST(HWBase, FinerResolutionsCountTheirOwnSectors) {
  EXPECT_EQ(Drctn_GetDirection(0, 1, 16), 4);
  EXPECT_EQ(Drctn_GetDirection(0, -1, 32), 24);
  EXPECT_EQ(Drctn_GetDirection(1, 1, 256), 32);
  EXPECT_EQ(Drctn_GetDirection(-100, 1, 256), 128);  // ratio 2 falls in the first sector
  EXPECT_EQ(Drctn_GetDirection(0, 1, 7), 2);         // any other resolution is 8
}

TEST(HWBase, AngleDifferencesWrapAroundTheCircle) {
  // The turn goes from the first angle to the second, so swapping them matters: 1 - 6 = -5, which
  // wraps to 3. The absolute form takes the shorter way round, at most half a circle.
  EXPECT_EQ(Drctn_DiffAngle(6, 1, 8), 3);
  EXPECT_EQ(Drctn_DiffAngle(1, 6, 8), 5);
  EXPECT_EQ(Drctn_DiffAngleAbs(1, 7, 8), 2);
  EXPECT_EQ(Drctn_DiffAngleAbs(2, 6, 8), 4);
}

TEST(HWBase, IntegerLengthAndRoot) {
  EXPECT_EQ(HW_GetDeuceDistance(3, 4), 5);  // index 12: 160 * 4 / 128
  EXPECT_EQ(HW_GetDeuceDistance(2, -1), 2);
  EXPECT_EQ(HW_GetDeuceDistance(-7, 7), 9);  // a = b uses index 15: 175 * 7 / 128
  // 32768 squared is exactly 2^30, so one less must round down to 32767.
  EXPECT_EQ(HW_sqrt((1u << 30) - 1), 32767u);
  EXPECT_EQ(HW_sqrt(15), 3u);
  EXPECT_EQ(HW_sqrt(16), 4u);
  EXPECT_EQ(HW_sqrt(0), 0u);
  EXPECT_EQ(GL_BoundValue(70, 63, 0), 63);
  EXPECT_EQ(GL_BoundValue(-3, 63, 0), 0);
  EXPECT_EQ(BO_LeftShift(1, 31), 0x80000000u);
  EXPECT_EQ(BO_LeftShift(1, 32), 0u);
  EXPECT_EQ(BO_LeftShift(1, 0x101), 2u);  // only the low byte of the count counts
}

TEST(HWBase, BinarySearchFindsTheFirstOfEqualKeys) {
  // The first probe may well hit the middle 5; the answer must still be index 1.
  const std::vector<u8> keys = U16Bytes({3, 5, 5, 5, 9});
  struct Case {
    u16 key;
    i32 want;
  } cases[] = {{5, 1}, {3, 0}, {9, 4}, {4, -1}, {10, -1}, {0, -1}};
  for (const Case& c : cases) {
    const std::vector<u8> key = U16Bytes({c.key});
    EXPECT_EQ(HW_BiSearch(key.data(), keys.data(), 5, 2, HW_CompareUnsigned2BYTE), c.want) << c.key;
    EXPECT_EQ(HW_SearchInList(key.data(), keys.data(), 5, 2, HW_CompareUnsigned2BYTE), c.want) << c.key;
  }
  EXPECT_EQ(HW_BiSearch(nullptr, keys.data(), 5, 2, HW_CompareUnsigned2BYTE), -1);
  EXPECT_EQ(HW_BiSearch(keys.data(), keys.data(), 0, 2, HW_CompareUnsigned2BYTE), -1);
}

TEST(HWBase, CopiesAreSafeForOverlappingAreas) {
  u8 up[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Source and target overlap upwards. Copying from the front would overwrite up[3] before it is
  // read for up[5].
  EXPECT_EQ(HW_memcpy(up + 3, up + 1, 6), 6);
  const u8 wantUp[10] = {0, 1, 2, 1, 2, 3, 4, 5, 6, 9};
  EXPECT_EQ(std::memcmp(up, wantUp, 10), 0);
  u8 down[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(HW_memmove(down, down + 2, 7), 7);
  const u8 wantDown[10] = {2, 3, 4, 5, 6, 7, 8, 7, 8, 9};
  EXPECT_EQ(std::memcmp(down, wantDown, 10), 0);
}

TEST(HWBase, MemoryRoutinesIgnoreNullAndNonPositiveLengths) {
  u8 buf[4] = {1, 2, 3, 4};
  EXPECT_EQ(HW_memset(buf, 0x1FF, -1), 0);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(HW_memset(buf, 0x1FF, 2), 2);
  EXPECT_EQ(buf[1], 0xFF);
  EXPECT_EQ(buf[2], 3);
  EXPECT_EQ(HW_memcpy(nullptr, buf, 4), 0);
  EXPECT_EQ(HW_memcpy(buf, buf + 1, 0), 0);
  const u8 a[3] = {1, 2, 3};
  const u8 b[3] = {1, 5, 3};
  // The difference of the first unequal bytes, 2 - 5.
  EXPECT_EQ(HW_memcmp(a, b, 3), -3);
  EXPECT_EQ(HW_memcmp(a, a, 3), 0);
  EXPECT_EQ(HW_memcmp(nullptr, a, 3), 0);
  const char text[] = "ab\0c";
  EXPECT_EQ(HW_memchr(text, 'b', 4), text + 1);
  EXPECT_EQ(HW_memchr(text, 'c', 4), nullptr);  // the zero byte stops the search
  EXPECT_EQ(HW_strlen("abc"), 3);
  EXPECT_EQ(HW_strlen(nullptr), 0);
}

}  // namespace
