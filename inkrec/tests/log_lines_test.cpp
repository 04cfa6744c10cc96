/*
 * Feeds pieces of log text to LogLines and compares the entries it hands to a callback with the
 * lines expected, covering split, joined, empty and overlong lines.
 */
#include "engine/rel/source/jni/log_lines.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The callback is a plain function with no state of its own, so the entries it receives are
// collected here.
std::vector<std::string> g_entries;

void record(const char* line) { g_entries.emplace_back(line); }

// Builds a new LogLines for each call, so an unfinished piece from one case cannot run into the
// next.
std::vector<std::string> entries(const std::vector<std::string>& texts) {
  g_entries.clear();
  LogLines lines;
  for (const std::string& text : texts) lines.Add(text.c_str(), record);
  return g_entries;
}

TEST(LogLines, EachLineIsOneEntryWithoutItsNewline) {
  const std::string cut(QLOG_MAX_TEXT, 'x');
  const struct {
    const char* what;
    std::vector<std::string> texts;
    std::vector<std::string> want;
  } cases[] = {
      {"a line", {"[I] f.cpp(3) F: x:1\n"}, {"[I] f.cpp(3) F: x:1"}},
      {"a candidate's trace in pieces",
       {"pResult[0]: 0x1000\n", "\t", "0x0061, ", "0x0062, ", "\n"},
       {"pResult[0]: 0x1000", "\t0x0061, 0x0062, "}},
      {"a piece waits for its line's end", {"\t", "0x0061, "}, {}},
      {"two lines in one text", {"a\nb\n"}, {"a", "b"}},
      {"empty lines", {"\n", "a\n\n"}, {"a"}},
      {"a text cut at the longest, then a line", {cut, "b\n"}, {cut, "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(entries(c.texts), c.want) << c.what;
}

TEST(LogLines, ALineTooLongToHoldLosesNothing) {
  // 200 pieces of 8 characters make a line of 1600, which must arrive as more than one entry.
  std::vector<std::string> texts(200, "0x0061, ");
  std::string line;
  for (const std::string& text : texts) line += text;
  texts.push_back("\n");
  const std::vector<std::string> got = entries(texts);
  std::string joined;
  for (const std::string& entry : got) joined += entry;
  EXPECT_GT(got.size(), 1u);
  EXPECT_EQ(joined, line);
}

}  // namespace
