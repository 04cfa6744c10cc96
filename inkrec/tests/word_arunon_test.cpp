/*
 * Writes whole words as synthetic ink and checks the best reading of zelRecognizeSentence, first
 * on plain words and then on distorted ones with and without a dictionary. The dictionary reaches
 * the recogniser through the globals _pMainDict and _nMainDictSize, not through an argument, so
 * the test that sets them must also clear them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/engine_state.h"
#include "core/word_lattice.h"
#include "core/zel_dict.h"
#include "driver/zel_entry.h"
#include "support/list_fixture.h"
#include "support/qdf_block.h"
#include "support/word_ink.h"
#include "word/arunon.h"

namespace {

struct WordCase {
  const char16_t* word;
  u32 mode;
  const char16_t* expected;
};

// The mode decides which characters may be read, so "hello" is asked both with all letters and
// with lower case alone.
TEST(ArunonWords, WordsWrittenFromTheSourceShapesReadTopOne) {
  const WordCase cases[] = {
      {u"hello", RM_LETTERS, u"hello"},
      {u"Tel", RM_LETTERS, u"Tel"},
      {u"hello", RM_LOWER, u"hello"},  // a bar is l, not an I made i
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

// A sloppier hand: the corners of the letters moved by a few units. Each
// word reads wrong on its own and right with a dictionary that holds it.
TEST(ArunonWords, TheDictionaryTurnsANearMissIntoItsWord) {
  const struct {
    const char16_t* written;
    unsigned seed;
    const char16_t* alone;
  } cases[] = {{u"cat", 6, u"cGt"}, {u"dog", 23, u"doS"}, {u"word", 98, u"wora"}, {u"house", 23, u"howe"}};
  const std::vector<u8> block = MakeQdfBlock({u"cat", u"dog", u"word", u"house"}, 1, 10);
  for (const auto& c : cases) {
    // The sixth value follows from the seed: 4 + 6 % 5 = 5 for "cat", and 7 for seeds 23 and 98.
    WordLayout sloppy{0.5, 8, 10, 10, {}, static_cast<double>(4 + c.seed % 5), c.seed};
    // Both readings use this one ink, so the dictionary makes the difference between them.
    ZelInk ink = WriteWord(c.written, sloppy);
    RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_UNICODE, 5);
    RCRESULT out[20] = {};
    i32 n = zelRecognizeSentence(&ctx, &ink, out, 20);
    EXPECT_EQ(Utf8(Top1(out, n)), Utf8(c.alone)) << "without a dictionary";
    _pMainDict = block.data();
    _nMainDictSize = static_cast<u32>(block.size());
    ctx = ModeOf(RM_LETTERS | RM_UNICODE, 5);
    RCRESULT revised[20] = {};
    n = zelRecognizeSentence(&ctx, &ink, revised, 20);
    EXPECT_EQ(Utf8(Top1(revised, n)), Utf8(c.written)) << "with the dictionary";
    // The globals point into block, which ends with this test, and the next round's first reading
    // must again run without a dictionary.
    _pMainDict = nullptr;
    _nMainDictSize = 0;
    zelCloseAllDict();
  }
}

}  // namespace
