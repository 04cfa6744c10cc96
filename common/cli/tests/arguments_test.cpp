// The words of a command line split by a program's table of options: each
// row reads as "these words give these options, these operands, or this
// error".
#include "arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The true on --lang lets it be given more than once, so two --lang pass where a second --bytes is
// an error. --sentence names no kind and so takes no value.
constexpr Option kTable[] = {
    {"--bytes", Option::kValue}, {"--dict", Option::kFileValue}, {"--lang", Option::kValue, true}, {"--sentence"}};

// One row: the words, then what must come out of them. Options and operands are flattened to
// strings so that a row stays short and a failure prints readably.
struct Case {
  std::vector<const char*> words;
  std::string options;  // each given option as NAME or NAME=VALUE, space-separated
  std::string operands;
  std::string error;
  bool help = false;
};

// Words joined by spaces.
void Join(std::string* to, std::string_view word) {
  // The space goes in front of a word when something already stands there, so an empty operand
  // after "w.txt" still shows, as "w.txt " with a trailing space.
  if (!to->empty()) to->push_back(' ');
  to->append(word);
}

// Returns the options and appends the operands to `operands`, which the caller passes in empty.
// The test on g.value is for null, not for emptiness: an empty value shows as "--dict=", a flag as
// its bare name.
std::string Shown(const Arguments& a, std::string* operands) {
  std::string options;
  for (const GivenOption& g : a.options) {
    Join(&options, g.option->name);
    if (g.value) options.append("=").append(g.value);
  }
  for (const char* o : a.operands) Join(operands, o);
  return options;
}

TEST(Arguments, SplitsTheWordsByTheTable) {
  // An error does not stop the split: operands behind it are still collected, and -h after an
  // unknown option still sets help. Where several words are wrong, the first is reported, as with
  // --area before -5.
  const Case cases[] = {
      {{"--bytes", "2", "w.txt", "o.qdf"}, "--bytes=2", "w.txt o.qdf", ""},
      {{"w.txt", "o.qdf", "--bytes", "2"}, "--bytes=2", "w.txt o.qdf", ""},
      {{"w.txt", "--sentence", "o.qdf"}, "--sentence", "w.txt o.qdf", ""},
      {{"--lang", "1", "--lang", "2", "x"}, "--lang=1 --lang=2", "x", ""},
      {{"--area", "-5", "x"}, "", "x", "unknown option --area"},
      {{"--bytes=2", "x"}, "", "x", "unknown option --bytes=2"},
      {{"--bytes", "2", "--bytes", "1", "x"}, "--bytes=2 --bytes=1", "x", "--bytes given twice"},
      {{"--sentence", "--sentence", "x"}, "--sentence --sentence", "x", "--sentence given twice"},
      {{"x", "--bytes"}, "", "x", "--bytes needs a value"},
      {{"--bytes", "-1", "x"}, "--bytes=-1", "x", ""},
      {{"-", "o.qdf"}, "", "- o.qdf", ""},
      {{"w.txt", ""}, "", "w.txt ", "an argument is empty"},
      {{"--", "-h", "--bytes", "--"}, "", "-h --bytes --", ""},
      {{"--dict", "-h", "x"},
       "--dict=-h",
       "x",
       "--dict wants a file name, not \"-h\" (a file whose name starts with '-' is ./-h)"},
      {{"--dict", "", "x"}, "--dict=", "x", "--dict wants a file name, not an empty word"},
      {{"--dict", "--", "--help"},
       "--dict=--",
       "--help",
       "--dict wants a file name, not \"--\" (a file whose name "
       "starts with '-' is ./--)"},
      {{"--bytes", "--help", "x"}, "--bytes=--help", "x", ""},
      {{"--bogus", "-h"}, "", "", "unknown option --bogus", true},
      {{"x", "--help"}, "", "x", "", true},
  };
  for (const Case& c : cases) {
    const Arguments a = ParseArguments(c.words, kTable);
    std::string operands;
    const std::string sentence = testing::PrintToString(c.words);
    // Shown fills `operands`, so this check has to come before the one that compares them.
    EXPECT_EQ(Shown(a, &operands), c.options) << sentence;
    EXPECT_EQ(operands, c.operands) << sentence;
    EXPECT_EQ(a.error, c.error) << sentence;
    EXPECT_EQ(a.help, c.help) << sentence;
  }
}

TEST(Arguments, AnswersForTheLastValueGiven) {
  const std::vector<const char*> words = {"--lang", "1", "--sentence", "--lang", "2", "x"};
  const Arguments a = ParseArguments(words, kTable);
  // --lang stands twice, as "1" and then "2", and the later one answers. An option that was not
  // given answers null.
  EXPECT_STREQ(a.Value("--lang"), "2");
  EXPECT_EQ(a.Value("--bytes"), nullptr);
  EXPECT_TRUE(a.Has("--sentence"));
  EXPECT_FALSE(a.Has("--dict"));
}

}  // namespace
