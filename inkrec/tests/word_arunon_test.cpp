#include <gtest/gtest.h>

#include <string>

#include "core/word_lattice.h"
#include "core/zel_entry.h"
#include "support/list_fixture.h"
#include "support/word_ink.h"
#include "word/arunon.h"

namespace {

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

struct WordCase {
  const char16_t* word;
  u32 mode;
  const char16_t* expected;
};

TEST(ArunonWords, WordsWrittenFromTheSourceShapesReadTopOne) {
  const WordCase cases[] = {
      {u"hello", RM_LETTERS, u"hello"},
      {u"Tel", RM_LETTERS, u"Tel"},
      {u"2026", RM_DIGIT, u"2026"},
  };
  for (const WordCase& c : cases) {
    ZelInk ink = WriteWord(c.word);
    RCCONTEXT ctx = ModeOf(c.mode | RM_UNICODE, 5);
    RCRESULT out[20] = {};
    const i32 n = zelRecognizeSentence(&ctx, &ink, out, 20);
    EXPECT_EQ(Utf8(Top1(out, n)), Utf8(c.expected)) << Utf8(c.word);
  }
}

}  // namespace
