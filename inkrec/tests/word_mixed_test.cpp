#include <gtest/gtest.h>

#include <string>

#include "core/zel_entry.h"
#include "support/ink_fixture.h"
#include "support/list_fixture.h"
#include "support/word_ink.h"
#include "word/mixed.h"

namespace {

TEST(MixedWords, LettersAndSymbolsAskedTogetherReadTheWord) {
  const struct {
    const char16_t* word;
    u32 mode;
  } cases[] = {
      {u"hello", RM_LETTERS | RM_SYMBOL},
      {u"Tel", RM_LETTERS | RM_DIGIT | RM_SYMBOL},
      {u"2026", RM_DIGIT | RM_SYMBOL},
  };
  for (const auto& c : cases) {
    ZelInk ink = WriteWord(c.word);
    RCCONTEXT ctx = ModeOf(c.mode | RM_UNICODE, 5);
    RCRESULT out[20] = {};
    const i32 n = zelRecognizeSentence(&ctx, &ink, out, 20);
    EXPECT_EQ(Utf8(Top1(out, n)), Utf8(c.word)) << Utf8(c.word);
  }
}

}  // namespace
