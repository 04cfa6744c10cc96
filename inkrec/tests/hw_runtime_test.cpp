/*
 * Exercises the sort, comparator, string, hash and arena helpers on small inputs. The sort is
 * checked against std::sort over the same values; the other tests compare with literal results.
 * The tests share no state, but inside the arena test order matters, because each call starts from
 * the tops the previous one left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/hw_model_writer.h"
#include "template/hw_base.h"

namespace {

TEST(HWRuntime, QuicksortOrdersAnySizeWithDuplicates) {
  for (i32 n : {0, 1, 2, 8, 9, 10, 31, 200, 1000}) {
    std::vector<u32> values;
    u32 seed = 12345u + static_cast<u32>(n);
    for (i32 i = 0; i < n; ++i) {
      // Unsigned arithmetic wraps modulo 2^32, so a given n yields the same values on each run.
      seed = seed * 1103515245u + 12345u;
      values.push_back((seed >> 16) % 50);  // many equal keys
    }
    std::vector<u8> bytes = U32Bytes(values);
    HW_qsort(bytes.data(), n, 4, HW_CompareUnsigned4BYTE);
    // Sorted only after the bytes were taken, so both sorts start from the same order. Equal keys
    // are identical here, so an unstable sort still matches.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(bytes, U32Bytes(values)) << n;
  }
  std::vector<u8> sorted = U32Bytes(std::vector<u32>(300, 7));
  HW_qsort(sorted.data(), 300, 4, HW_CompareUnsigned4BYTE);  // all equal: no runaway stack
  EXPECT_EQ(sorted, U32Bytes(std::vector<u32>(300, 7)));
}

TEST(HWRuntime, ComparatorsReadSignedAndUnsignedValues) {
  const std::vector<u8> minusOne = U16Bytes({0xFFFF});
  const std::vector<u8> one = U16Bytes({1});
  // The 2-byte comparators return the difference itself: -1 - 1 = -2 signed, 65535 - 1 = 65534
  // unsigned.
  EXPECT_EQ(HW_CompareSigned2BYTE(minusOne.data(), one.data()), -2);
  EXPECT_EQ(HW_CompareUnsigned2BYTE(minusOne.data(), one.data()), 65534);
  const std::vector<u8> big = U32Bytes({0xFFFFFFFFu});
  const std::vector<u8> small = U32Bytes({1});
  // The unsigned difference 0xFFFFFFFE does not fit a positive i32, so only the sign of the order
  // is returned.
  EXPECT_EQ(HW_CompareUnsigned4BYTE(big.data(), small.data()), 1);
  EXPECT_EQ(HW_CompareSigned4BYTE(big.data(), small.data()), -2);
}

TEST(HWRuntime, StringRoutines) {
  char buf[16] = "ab";
  HW_strcat(buf, "cd");
  EXPECT_STREQ(buf, "abcd");
  HW_strncpy(buf, "xy", 5);
  EXPECT_EQ(buf[1], 'y');
  EXPECT_EQ(buf[2], 0);
  EXPECT_EQ(buf[4], 0);  // padded over the old 'd'
  const char* text = "hello";
  EXPECT_EQ(HW_strchr(text, 'l'), text + 2);
  EXPECT_EQ(HW_strchr(text, 'z'), nullptr);
  EXPECT_EQ(HW_strcmp("ab", "ac"), -1);
  EXPECT_EQ(HW_strcmp("ab", "ab"), 0);
  EXPECT_EQ(HW_strcmp("\x80", "a"), -1);  // 8-bit characters compare signed
  EXPECT_EQ(HW_strcmp(nullptr, "a"), -1);
  EXPECT_EQ(HW_strcmp(nullptr, nullptr), 0);
  const u16 wide[] = {0x4E00, 0x41, 0};
  const u16 wider[] = {0x4E00, 0x8000, 0};
  EXPECT_EQ(HW_wcslen(wide), 2);
  EXPECT_EQ(HW_wcscmp(wide, wider), -1);  // 16-bit units compare unsigned
  EXPECT_EQ(HW_wcsncmp(wide, wider, 1), 0);
  EXPECT_EQ(HW_wcspos(wide, 0x41), 1);
  EXPECT_EQ(HW_wcspos(wide, 0), 2);
  EXPECT_EQ(HW_wcspos(wide, 0x42), -1);
  u16 copy[8] = {};
  EXPECT_EQ(HW_wcscpy(copy, wide), copy);
  EXPECT_EQ(HW_wcscat(copy, wide), copy);
  EXPECT_EQ(HW_wcslen(copy), 4);
  EXPECT_EQ(HW_wcscpy(nullptr, wide), nullptr);
  u16 widened[8] = {};
  EXPECT_EQ(HW_mbstowcs(widened, "\xE9z", 7), 2);
  EXPECT_EQ(widened[0], 0xE9);
  EXPECT_EQ(widened[2], 0);
  // With no destination the count passed in comes back, not the length 3 of the text.
  EXPECT_EQ(HW_mbstowcs(nullptr, "abc", 7), 7);
  char narrowed[8] = {};
  EXPECT_EQ(HW_wcstombs(narrowed, wide, 1), 1);
  EXPECT_EQ(static_cast<u8>(narrowed[0]), 0x00);  // the low byte of U+4E00
  alignas(4) const char a[8] = "abcdefg";
  alignas(4) const char b[8] = "abcdefh";
  // The strings first differ at index 6, which a length of 6 does not reach and a length of 7
  // does.
  EXPECT_EQ(HW_strcmpLen(a, b, 6), 0);
  EXPECT_EQ(HW_strcmpLen(a, b, 7), -1);
}

TEST(HWRuntime, StringHashAddsSevenTimesTheHash) {
  // Each step is hash * 7 + character: 0 * 7 + 97 = 97, then 97 * 7 + 98 = 777.
  EXPECT_EQ(GL_CompStringHash("ab"), 7u * 97u + 98u);
  EXPECT_EQ(GL_CompStringHash(""), 0u);
  EXPECT_EQ(GL_CompStringHash(nullptr), 0u);
  EXPECT_EQ(GL_ComputeStringTailHash(1, 2), 9u);
}

TEST(HWRuntime, ArenaHandsOutBlocksFromBothEnds) {
  alignas(4) u8 memory[64];
  GL_GlobalMem arena{};
  // The size 60 is a multiple of four, but the start is not aligned to four bytes, so it is
  // refused with 6.
  EXPECT_EQ(GL_InitGlobalMem(&arena, memory + 1, 60), 6);
  ASSERT_EQ(GL_InitGlobalMem(&arena, memory, 64), 0);
  u8* low = static_cast<u8*>(GL_AllocateBuffer(&arena, 5, 0));  // 8 bytes and a length word
  EXPECT_EQ(low, memory);
  EXPECT_EQ(arena.lowTop, memory + 12);
  // The high block's length word lies below its data: data at 56, word at 52, which becomes
  // highTop.
  u8* high = static_cast<u8*>(GL_AllocateBuffer(&arena, 8, 1));
  EXPECT_EQ(high, memory + 64 - 8);
  EXPECT_EQ(arena.highTop, memory + 52);
  EXPECT_EQ(GL_AllocateBuffer(&arena, 40, 0), nullptr);  // 44 is not below the 40 free
  EXPECT_EQ(GL_ExtendBuffer(&arena, 3, 0), memory);      // the low block grows by 4
  EXPECT_EQ(arena.lowTop, memory + 16);
  // The high side grows downwards: highTop goes from 52 to 48, and the block now starts at 52
  // instead of 56.
  EXPECT_EQ(GL_ExtendBuffer(&arena, 4, 1), memory + 48 + 4);
  GL_DeallocateBuffer(&arena, 0);
  EXPECT_EQ(arena.lowTop, memory);
  GL_DeallocateBuffer(&arena, 0);  // nothing left on that side
  EXPECT_EQ(arena.lowTop, memory);
  GL_DeallocateBuffer(&arena, 1);
  EXPECT_EQ(arena.highTop, memory + 64);
  EXPECT_EQ(GL_ExtendBuffer(&arena, 4, 1), nullptr);
}

}  // namespace
