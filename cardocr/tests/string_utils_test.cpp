/*
 * Pins down the edge results of the integer root and the string helpers: rounding, null arguments
 * and bytes above 127.
 */
#include <gtest/gtest.h>

#include "records/int_sqrt.h"
#include "records/string_utils.h"

namespace {

// The result is not a plain floor: 15 gives 3, but 8 gives 3 and 24 gives 5.
TEST(FastSqrt, GivesTheRootOrOneAbove) {
  const std::pair<u32, u16> cases[] = {
      {0, 0},  {1, 1},  {3, 1},  {4, 2},    {8, 3},       {9, 3},       {15, 3},
      {16, 4}, {24, 5}, {48, 7}, {100, 10}, {65535, 255}, {65536, 256}, {4294967295u, 65535}};
  for (const auto& [a, root] : cases) EXPECT_EQ(FastSqrt(a), root) << a;
}

TEST(Strings, LengthsAndCopies) {
  const u16 empty16[] = {0};
  const u16 text16[] = {'a', 0x4E2D, 'b', 0};
  EXPECT_EQ(strlenShort(empty16), 0);
  EXPECT_EQ(strlenShort(text16), 3);
  EXPECT_EQ(strlenSigned(""), 0);
  // Bytes are counted, not characters: two 2-byte letters and a "t" make 5.
  EXPECT_EQ(strlenSigned("\xC3\xA9t\xC3\xA9"), 5);

  u16 dst16[4] = {9, 9, 9, 9};
  EXPECT_EQ(strcpyShort(dst16, nullptr), nullptr);
  EXPECT_EQ(dst16[0], 9);
  EXPECT_EQ(strcpyShort(dst16, text16), dst16);
  EXPECT_EQ(dst16[1], 0x4E2D);
  EXPECT_EQ(dst16[3], 0);

  char dst[8] = "xxxxxxx";
  // A null on either side must leave the target untouched.
  EXPECT_EQ(CopyString(dst, nullptr), -1);
  EXPECT_EQ(CopyString(nullptr, "a"), -1);
  EXPECT_EQ(dst[0], 'x');
  EXPECT_EQ(CopyString(dst, "\xFFgo"), 1);
  EXPECT_EQ(static_cast<u8>(dst[0]), 0xFF);
  EXPECT_EQ(dst[3], 0);
  EXPECT_EQ(dst[4], 'x');
}

}  // namespace
