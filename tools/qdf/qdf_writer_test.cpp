/*
 * Checks the dictionary writer against the engine's own reader. Blocks built in memory or read
 * from the English and French dictionary files are loaded through QHWRLoadDict, then queried by
 * exact and by accent-tolerant lookup. The loaded dictionary is global engine state, so the
 * fixture clears it after each test. The order test needs no dictionary and calls QdfLess
 * directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/qdf_dictionary.h"
#include "core/zel_dict.h"
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "qdf_writer.h"

namespace {

std::vector<u8> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lookup gets no length, hence c_str() with its terminator; the pointer lasts only as long as
// s.
const u16* U16(const std::u16string& s) { return reinterpret_cast<const u16*>(s.c_str()); }

RCCONTEXT Euro() {
  RCCONTEXT ctx{};
  ctx.nRecMode = RM_LETTERS;
  ctx.nEuroLang1 = 1;
  return ctx;
}

// The written block goes in through the API, as an application hands it over.
class WrittenDict : public ::testing::Test {
 protected:
  void Load(std::vector<u8> block) {
    block_ = std::move(block);
    ASSERT_EQ(QHWRLoadDict(block_.data(), static_cast<u32>(block_.size()), nullptr), QHWR_OK);
  }
  // Runs before block_ is destroyed, so the engine globals are reset while the bytes still exist.
  void TearDown() override {
    _pMainDict = nullptr;
    _nMainDictSize = 0;
    zelCloseAllDict();
  }
  std::vector<u8> block_;
};

TEST(QdfOrder, FoldedFormFirstThenRawUnits) {
  // Folding keeps case, so Zoo sorts before abc (0x5A < 0x61), and it maps one unit to one unit,
  // so œ cannot spread into oe.
  const struct {
    std::u16string a, b;
    bool less;
  } cases[] = {
      {u"cafe", u"café", true}, {u"café", u"cafe", false}, {u"café", u"cafg", true}, {u"Zoo", u"abc", true},
      {u"élan", u"ezra", true}, {u"rosé", u"roses", true}, {u"œuf", u"oeuf", false}, {u"same", u"same", false},
  };
  for (const auto& c : cases) EXPECT_EQ(QdfLess(c.a, c.b), c.less);
}

TEST_F(WrittenDict, UnsortedListWithDuplicatesAndStrangersReadsBack) {
  // Of ten words the second cat, the empty one, the 11-letter one and the Cyrillic one are
  // skipped, which leaves six.
  const QdfBuild built =
      QdfWrite({u"rosé", u"cat", u"rose", u"cat", u"résumé", u"", u"abcdefghijk", u"нет", u"Café", u"a"}, 1);
  EXPECT_EQ(built.written, 6u);
  EXPECT_EQ(built.skipped, 4u);
  Load(built.block);
  for (const char16_t* w : {u"a", u"cat", u"rose", u"rosé", u"résumé", u"Café"})
    EXPECT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(w)), 1);
  for (const char16_t* w : {u"resume", u"cafe", u"нет", u"abcdefghijk", u"b"})
    EXPECT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(w)), 0);
  // The header allows 10, but the longest word stored is résumé with 6 letters.
  EXPECT_EQ(GetDictMaxWordLen(nullptr), 6);
}

TEST_F(WrittenDict, EnglishFromWamerican) {
  Load(ReadFile(QDF_ENGLISH));
  // A second view over the same bytes gives access to the bucket counts.
  QDFDICT view{};
  ASSERT_EQ(QDF_SetMemory(&view, nullptr, 0, 2, 0), 0);
  ASSERT_EQ(QDF_ReadDict(&view, block_.data(), static_cast<i32>(block_.size())), 0);
  ASSERT_EQ(QDF_IsValidDict(&view), 1);
  EXPECT_GT(QDF_GetWordCount(&view, 5), 5000);
  EXPECT_EQ(GetDictMaxWordLen(nullptr), 10);
  for (const std::u16string w : {u"a", u"begat", u"blubber", u"bite", u"hello", u"Paris", u"café", u"zygote"})
    EXPECT_EQ(zelCheckWordInDict(nullptr, U16(w)), 1) << w.size();
  // Hello must fail although hello is present: exact lookup respects case.
  for (const std::u16string w : {u"dejcdt", u"bihedep", u"bitn", u"Hello", u"helloo"})
    EXPECT_EQ(zelCheckWordInDict(nullptr, U16(w)), 0) << w.size();
  RCCONTEXT ctx = Euro();
  // The approximate lookup writes the dictionary's spelling back into this buffer, so it must be
  // writable.
  std::u16string word = u"cafe";
  ASSERT_EQ(zelCheckWordInDictApprox(&ctx, reinterpret_cast<u16*>(word.data()), 4), 1);
  EXPECT_EQ(word, u"café");
}

TEST_F(WrittenDict, FrenchAccentsFoldAndComeBack) {
  Load(ReadFile(QDF_FRENCH));
  for (const std::u16string w : {u"été", u"élève", u"château", u"naïf", u"garçon", u"maïs"})
    EXPECT_EQ(zelCheckWordInDict(nullptr, U16(w)), 1) << w.size();
  RCCONTEXT ctx = Euro();
  const struct {
    std::u16string typed, dictionary;
  } cases[] = {{u"eleve", u"élève"}, {u"chateau", u"château"}, {u"garcon", u"garçon"}};
  for (const auto& c : cases) {
    std::u16string word = c.typed;
    ASSERT_EQ(zelCheckWordInDictApprox(&ctx, reinterpret_cast<u16*>(word.data()), static_cast<i32>(word.size())), 1);
    EXPECT_EQ(word, c.dictionary);
  }
}

}  // namespace
