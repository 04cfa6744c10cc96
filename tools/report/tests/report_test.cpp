/*
 * Checks the UTF-8 encoder on both sides of its length limits, the joining of surrogate pairs, and
 * the median of empty, odd and even sets.
 */
#include "report.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportUtf8, EncodesEachLengthAtItsEdges) {
  const struct {
    char32_t code;
    const char* utf8;
  } cases[] = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD55C, "\xED\x95\x9C"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0xD800, "?"},
      {0x110000, "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(report::Utf8(c.code), c.utf8) << std::hex << static_cast<uint32_t>(c.code);
}

TEST(ReportUtf8, JoinsSurrogatePairsAndMarksLoneOnes) {
  EXPECT_EQ(report::Utf8(std::u16string_view(u"a\u00E9\uD55C")), "a\xC3\xA9\xED\x95\x9C");
  EXPECT_EQ(report::Utf8(std::u16string_view(u"\U0002000B")), "\xF0\xA0\x80\x8B");
  // The closing 0 ends the view at three units: a low half with no high half before it, a letter,
  // and a high half with nothing after it to pair with.
  const char16_t lone[] = {0xDC00, u'x', 0xD800, 0};
  EXPECT_EQ(report::Utf8(std::u16string_view(lone)), "?x?");
}

TEST(ReportMedian, IsTheUpperMiddleAndZeroWhenEmpty) {
  EXPECT_EQ(report::Median({}), 0);
  EXPECT_EQ(report::Median({3, 1, 2}), 2);
  // Sorted to 1 2 3 4, index 4 / 2 = 2 holds 3.
  EXPECT_EQ(report::Median({4, 1, 3, 2}), 3);
}

}  // namespace
