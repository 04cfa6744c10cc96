/*
 * Runs small tables of values through the vowel type lookup and the aspect rescaling of a box.
 */
#include <gtest/gtest.h>

#include "hangul/jaso_stages.h"

namespace {

// The whole code has to match: 0x180 is type 1, but 0x185 falls to 0.
TEST(SyllableBox, VowelTypes) {
  const struct {
    u16 jung;
    i16 type;
  } cases[] = {{0x40, 0}, {0x380, 0}, {0x180, 1}, {0x340, 1}, {0x1A0, 2}, {0x360, 2}, {0x185, 0}};
  for (const auto& c : cases) EXPECT_EQ(MAIN_WhatTypeVowel(c.jung), c.type) << std::hex << c.jung;
}

// Edges 1 and 2 are x, edges 0 and 3 are y. Aspect 200 scales x by 100/200, so 20 and 60 become 10
// and 30.
TEST(SyllableBox, AspectRestoreShrinksTheShorterSide) {
  const struct {
    const char* what;
    i32 aspect;
    i16 want[4];
  } cases[] = {
      {"no aspect leaves the box", 0, {10, 20, 60, 70}},
      {"a tall character narrows x", 200, {10, 10, 30, 70}},
      {"a wide character flattens y", 50, {5, 20, 60, 35}},
      {"a square character keeps it", 100, {10, 20, 60, 70}},
  };
  for (const auto& c : cases) {
    i16 r[4] = {10, 20, 60, 70};
    MAIN_RestoreAspectRect(r, c.aspect);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r[k], c.want[k]) << c.what << " edge " << k;
  }
}

}  // namespace
