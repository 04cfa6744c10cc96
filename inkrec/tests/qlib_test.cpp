/*
 * Checks qlib's formatting, string, memory and sort routines at their edges, above all where they
 * part from the C library's. The format helper shows a formatted text cut to the returned length,
 * and the other tests call the routines directly on small arrays.
 */
#include "core/qlib.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const u8* U(const char* s) { return reinterpret_cast<const u8*>(s); }

// size must not exceed the 64 bytes of buf. The terminator is checked only for n > 0, since a
// result of 0 can leave the buffer unwritten.
std::string format(u32 size, const char* fmt, ...) {
  u8 buf[64];
  std::memset(buf, '#', sizeof buf);
  va_list args;
  va_start(args, fmt);
  const u32 n = QLIB_vsnprintf(buf, size, U(fmt), args);
  va_end(args);
  if (n > 0) {
    EXPECT_EQ(buf[n], 0) << fmt;
  }
  return std::string(reinterpret_cast<char*>(buf), n);
}

// A width is accepted but not applied, so %08x of 255 gives ff. A lone % at the end vanishes.
TEST(QlibFormat, ConversionsPrintAsTheFormatterDefinesThem) {
  EXPECT_EQ(format(64, "%08x", 255u), "ff");
  EXPECT_EQ(format(64, "%04X", 0xABu), "AB");
  EXPECT_EQ(format(64, "%d", -7), "-7");
  EXPECT_EQ(format(64, "%i|%d", 0, -2147483647 - 1), "0|-2147483648");
  EXPECT_EQ(format(64, "%x", 0xF0000000u), "f0000000");
  EXPECT_EQ(format(64, "%x", 0u), "0");
  EXPECT_EQ(format(64, "<%s>", static_cast<const char*>(nullptr)), "<(null)>");
  EXPECT_EQ(format(64, "100%%"), "100%");
  EXPECT_EQ(format(64, "cut%"), "cut");
}

// A piece goes in whole or not at all, and size counts the terminator: abc and 123 need 7 bytes,
// so sizes 5 and 6 both leave abc.
TEST(QlibFormat, APieceThatDoesNotFitEndsTheText) {
  EXPECT_EQ(format(5, "abc%d", 123), "abc");
  EXPECT_EQ(format(7, "abc%d", 123), "abc123");
  EXPECT_EQ(format(6, "abc%dxyz", 123), "abc");
  EXPECT_EQ(format(4, "%s", "abcd"), "");
}

TEST(QlibFormat, TheTerminatorStaysInsideTheSize) {
  u8 buf[8];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(QLIB_snprintf(buf, 4, U("%s"), "abc"), 3u);
  EXPECT_EQ(buf[3], 0);
  EXPECT_EQ(buf[4], '#');
}

// Not even a terminator is written, so a caller must check for the returned 0 before reading the
// buffer.
TEST(QlibFormat, NothingWrittenLeavesTheBufferAlone) {
  u8 buf[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(QLIB_snprintf(buf, 4, U("")), 0u);
  EXPECT_EQ(QLIB_snprintf(buf, 0, U("abc")), 0u);
  EXPECT_EQ(QLIB_snprintf(nullptr, 4, U("abc")), 0u);
  EXPECT_EQ(QLIB_snprintf(buf, 4, nullptr), 0u);
  EXPECT_EQ(buf[0], '#');
}

// As a signed char 0xff would be -1 and sort before a.
TEST(QlibStrings, StrncmpComparesUnsignedBytesAndAtLeastOne) {
  EXPECT_EQ(QLIB_strncmp(U("QHWRx"), U("QHWRy"), 4), 0);
  EXPECT_LT(QLIB_strncmp(U("QHWRx"), U("QHWRy"), 5), 0);
  EXPECT_GT(QLIB_strncmp(U("\xff"), U("a"), 1), 0);
  EXPECT_NE(QLIB_strncmp(U("a"), U("b"), 0), 0);
  EXPECT_EQ(QLIB_strlen(U("abc")), 3);
  const u16 w[] = {'a', 0x3042, 0};
  EXPECT_EQ(QLIB_wcslen(w), 2);
}

// The ranges overlap, which the standard memcpy does not allow. Copying upwards reads each byte
// before it is overwritten.
TEST(QlibMemory, CopyForwardsWithinOneBufferAndSetUsesTheLowByte) {
  u8 b[6] = {1, 2, 3, 4, 5, 6};
  QLIB_memcpy(b, b + 2, 4);
  EXPECT_EQ(std::vector<u8>(b, b + 6), (std::vector<u8>{3, 4, 5, 6, 5, 6}));
  QLIB_memset(b, 0x1FF, 3);
  EXPECT_EQ(std::vector<u8>(b, b + 6), (std::vector<u8>{0xFF, 0xFF, 0xFF, 6, 5, 6}));
}

// The subtraction orders correctly only while the difference fits i32, as it does for the small
// values below.
i32 by_value(const void* a, const void* b) { return *static_cast<const i32*>(a) - *static_cast<const i32*>(b); }

TEST(QlibSort, SortsAnyInputAscending) {
  const std::vector<std::vector<i32>> cases = {
      {}, {1}, {2, 1}, {5, 5, 5}, {3, 1, 2, 3, 1}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {4, -2, 7, 0, 0, 11, -9, 3},
  };
  for (std::vector<i32> v : cases) {
    std::vector<i32> want = v;
    std::sort(want.begin(), want.end());
    QLIB_qsort(v.data(), static_cast<u32>(v.size()), sizeof(i32), by_value);
    EXPECT_EQ(v, want);
  }
}

}  // namespace
