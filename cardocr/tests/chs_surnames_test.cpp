/*
 * Checks the lookup of single-character surnames, with a mark for the weak ones, and of
 * two-character surnames, whose order counts.
 */
#include <gtest/gtest.h>

#include "classify/chs_surnames.h"

namespace {

TEST(ChsSurnames, FrequentAndWeakSurnames) {
  const struct {
    u16 c;
    i32 result;
    // The weak mark is written only for a character that is found; the -1 set before the call
    // shows that a miss leaves it alone.
    i32 weak;  // -1: left as it was
  } cases[] = {{u'王', 1, 0}, {u'薄', 1, 0}, {u'华', 1, 1}, {u'镇', 1, 1}, {u'經', 0, -1}, {'W', 0, -1}, {0, 0, -1}};
  for (const auto& c : cases) {
    i32 weak = -1;
    EXPECT_EQ(IsFrequentChsNameChar(c.c, &weak), c.result) << c.c;
    EXPECT_EQ(weak, c.weak) << c.c;
  }
  // The mark is optional and may be null.
  EXPECT_EQ(IsFrequentChsNameChar(u'王', nullptr), 1);
}

TEST(ChsSurnames, CompoundSurnamesInOrder) {
  const struct {
    char16_t first;
    char16_t second;
    i32 result;
  } cases[] = {
      {u'欧', u'阳', 1}, {u'阳', u'欧', 0}, {u'歐', u'陽', 0}, {u'司', u'马', 1}, {u'司', u'徒', 1},
      {u'司', u'空', 1}, {u'司', u'机', 0}, {u'公', u'孙', 1}, {u'公', u'冶', 1}, {u'公', u'羊', 1},
      {u'长', u'孙', 1}, {u'长', u'羊', 0}, {0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFrequentChsName(c.first, c.second), c.result)
        << static_cast<int>(c.first) << " " << static_cast<int>(c.second);
  }
}

}  // namespace
