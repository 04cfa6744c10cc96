/*
 * Writes short words as synthetic ink and checks that the top reading of the run-on word
 * recogniser, driven with the alphanumeric character reader, spells each word back in letter,
 * digit and letter-plus-extra-symbol modes.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/zel_entry.h"
#include "support/list_fixture.h"
#include "support/word_ink.h"
#include "word/runon_lattice.h"
#include "word/word_recog.h"

namespace {

TEST(RunonWords, WordsWrittenFromTheSourceShapesReadTopOne) {
  const struct {
    const char16_t* word;
    u32 mode;
  } cases[] = {
      {u"hello", RM_LETTERS},
      {u"Tel", RM_LETTERS},
      {u"2026", RM_DIGIT},
      {u"hello", RM_LETTERS | RM_EXTSYMBOL},
  };
  for (const auto& c : cases) {
    ZelInk ink = WriteWord(c.word);
    RCCONTEXT ctx = ModeOf(c.mode | RM_UNICODE, 5);
    RCRESULT out[20] = {};
    const i32 n = RUNON_WordRecognition(&ctx, &ink, out, 20, zelRecognizeAlnumSup);
    EXPECT_EQ(Utf8(Top1(out, n)), Utf8(c.word)) << Utf8(c.word) << " mode " << std::hex << c.mode;
  }
}

}  // namespace
