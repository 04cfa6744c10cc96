/*
 * Checks how PackCandidates lays zero-terminated candidates into an output of fixed length. Each
 * case goes through pack(), which hands over an input of exact size and returns the whole output,
 * so the units behind the packed text are compared as well as the text itself.
 */
#include "engine/rel/source/jni/result_pack.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>

namespace {

// The result buffer lives on the heap at its exact size, so the sanitizer
// catches any read past it.
std::vector<u16> pack(const std::vector<u16>& result, i32 count, i32 length) {
  auto* buf = static_cast<u16*>(std::malloc(result.size() * sizeof(u16)));
  std::copy(result.begin(), result.end(), buf);
  std::vector<u16> out(static_cast<size_t>(length), 0xEEEE);
  PackCandidates(buf, static_cast<u32>(result.size()), count, out.data(), length);
  std::free(buf);
  return out;
}

constexpr u16 E = 0xEEEE;  // untouched

TEST(ResultPack, CandidatesAreWrittenEachWithATerminatorAndOneMore) {
  struct Case {
    const char* what;
    std::vector<u16> result;
    i32 count;
    i32 length;
    std::vector<u16> want;
  };
  // The last two units are kept for a terminator and the closing zero, so characters stop at
  // length - 2: of ABCD into 4 units, A and B fit at 0 and 1. An empty slot adds nothing of its
  // own.
  const Case cases[] = {
      {"three single characters into ten", {'a', 0, 'b', 0, 'c', 0}, 3, 10, {'a', 0, 'b', 0, 'c', 0, 0, E, E, E}},
      {"two of three slots filled", {'a', 0, 'b', 0, 0, 0}, 3, 10, {'a', 0, 'b', 0, 0, E, E, E, E, E}},
      {"count stops before the buffer ends", {'a', 0, 'b', 0, 'c', 0}, 2, 10, {'a', 0, 'b', 0, 0, E, E, E, E, E}},
      {"second string gets no room", {'A', 'B', 0, 'C', 'D', 0}, 2, 5, {'A', 'B', 0, 0, 0}},
      {"first string cut", {'A', 'B', 'C', 'D', 0}, 1, 4, {'A', 'B', 0, 0}},
      {"two units only", {'a', 0}, 1, 2, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(pack(c.result, c.count, c.length), c.want) << c.what;
}

TEST(ResultPack, AFullBufferIsNotReadPastItsEnd) {
  // Every slot of a one-character buffer delivered, and a full string buffer.
  EXPECT_EQ(pack({'x', 0, 'y', 0}, 2, 8), (std::vector<u16>{'x', 0, 'y', 0, 0, E, E, E}));
  // Two strings of 20 characters and their zeros fill 42 units, so the closing zero lands at 42,
  // one past what the input holds.
  std::vector<u16> strings;
  for (int k = 0; k < 2; ++k) {
    strings.insert(strings.end(), 20, static_cast<u16>('a' + k));
    strings.push_back(0);
  }
  const std::vector<u16> out = pack(strings, 2, 50);
  EXPECT_EQ(out[20], 0);
  EXPECT_EQ(out[41], 0);
  EXPECT_EQ(out[42], 0);
}

}  // namespace
