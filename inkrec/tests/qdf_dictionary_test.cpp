/*
 * Checks the word dictionary from its binary block up to the public API: exact lookup, lookup that
 * ignores accents, refusal of malformed blocks and the return of accents to a recognized path. A
 * test builds a block with MakeQdfBlock, points the main dictionary globals at it and asks for
 * words; the lookups parse the block themselves when needed. The parsed view, the block pointer
 * and its size are shared by the whole process, so the fixture owns the bytes and clears
 * everything after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/path_search.h"
#include "core/qdf_dictionary.h"
#include "core/zel_dict.h"
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "support/qdf_block.h"

namespace {

// A Latin-1 dictionary: bucket order is by the folded form, then raw units.
const std::vector<std::u16string> kLatin = {u"I",    u"a",    u"an",   u"to",   u"cat",   u"dog",    u"café",
                                            u"cake", u"rose", u"rosé", u"zoom", u"hello", u"résumé", u"seventeen"};

// The accent-insensitive lookup runs only with a European language chosen. Setting nEuroLang1 back
// to 0 turns it off, which one test relies on.
RCCONTEXT Euro() {
  RCCONTEXT ctx{};
  ctx.nRecMode = RM_LETTERS;
  ctx.nEuroLang1 = 1;
  return ctx;
}

class MainDict : public ::testing::Test {
 protected:
  // Keeps a copy because the global holds a bare pointer, and takes the pointer after the
  // assignment, which may move the storage. Nothing is parsed here, so a malformed block shows up
  // at the first lookup.
  void Use(const std::vector<u8>& block) {
    block_ = block;
    _pMainDict = block_.data();
    _nMainDictSize = static_cast<u32>(block_.size());
  }
  // Clears the globals before block_ is destroyed and drops the parsed view, so the next test
  // cannot look into freed bytes.
  void TearDown() override {
    _pMainDict = nullptr;
    _nMainDictSize = 0;
    zelCloseAllDict();
  }
  std::vector<u8> block_;
};

TEST_F(MainDict, ExactLookupFindsOnlyStoredSpellings) {
  Use(MakeQdfBlock(kLatin, 1, 10));
  const struct {
    const char16_t* word;
    i32 found;
  } cases[] = {
      {u"a", 1},         {u"I", 1},    {u"cat", 1},    {u"café", 1},   {u"cafe", 0},
      {u"rose", 1},      {u"rosé", 1}, {u"résumé", 1}, {u"resume", 0}, {u"zoom", 1},
      {u"seventeen", 1}, {u"Cat", 0},  {u"", 0},       {u"cats", 0},   {u"abcdefghijk", 0},
  };
  // Case and accents both count here: the stored "cat" does not answer for "Cat", nor "café" for
  // "cafe". The eleven-letter word is longer than the ten letters the block allows.
  for (const auto& c : cases) {
    EXPECT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(c.word)), c.found)
        << std::char_traits<char16_t>::length(c.word);
  }
  // The block allows ten letters, but the longest stored word, "seventeen", has nine; the answer
  // follows the words and not the header.
  EXPECT_EQ(GetDictMaxWordLen(nullptr), 9);
}

TEST_F(MainDict, TwoByteEntriesWithExtraBytes) {
  Use(MakeQdfBlock({u"да", u"нет", u"かな", u"ひらがな"}, 2, 4, 1));
  EXPECT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(u"нет")), 1);
  EXPECT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(u"ひらがな")), 1);
  // Differs from the stored word in one voiced kana only, so exact lookup must tell the two apart.
  EXPECT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(u"ひらかな")), 0);
}

TEST_F(MainDict, AccentInsensitiveLookupReturnsTheDictionarySpelling) {
  Use(MakeQdfBlock(kLatin, 1, 10));
  RCCONTEXT ctx = Euro();
  std::u16string word = u"resume";
  // The spelling found is written over the caller's word in place, which works because folding an
  // accent keeps the number of units.
  ASSERT_EQ(zelCheckWordInDictApprox(&ctx, reinterpret_cast<u16*>(word.data()), 6), 1);
  EXPECT_EQ(word, u"résumé");
  word = u"RESUME";
  // Folding removes accents but not case, so capitals do not match the lower-case entry.
  EXPECT_EQ(zelCheckWordInDictApprox(&ctx, reinterpret_cast<u16*>(word.data()), 6), 0);
  // No European language selected: no lookup at all.
  ctx.nEuroLang1 = 0;
  word = u"resume";
  EXPECT_EQ(zelCheckWordInDictApprox(&ctx, reinterpret_cast<u16*>(word.data()), 6), 0);
  EXPECT_EQ(word, u"resume");
}

TEST_F(MainDict, ApproxLookupRefusesAnOutputTooSmall) {
  Use(MakeQdfBlock(kLatin, 1, 10));
  ASSERT_EQ(zelLoadMainDict(_pMainDict, _nMainDictSize), 1);
  // Six units and the terminator need exactly seven places: a size of 6 is refused and 7 is
  // enough.
  u16 out[7];
  EXPECT_EQ(QDF_SearchDataApprox(&_udMainDict, reinterpret_cast<const u16*>(u"resume"), out, 6), 0);
  EXPECT_EQ(QDF_SearchDataApprox(&_udMainDict, reinterpret_cast<const u16*>(u"resume"), out, 7), 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out)), u"résumé");
}

// Ligatures such as 0xC6, plain ASCII and letters of other scripts such as 0x430 come back
// unchanged, so folding can be applied to any unit.
TEST(QdfFold, FoldsOnlyLettersWithAPlainForm) {
  const struct {
    u16 code, folded;
  } cases[] = {{0xC0, 'A'},  {0xE9, 'e'},  {0xC6, 0xC6}, {0xDF, 0xDF}, {0x152, 0x152}, {0x17F, 0x17F},
               {0x178, 'Y'}, {0x149, 'n'}, {0x17E, 'z'}, {0xBF, 0xBF}, {'a', 'a'},     {0x430, 0x430}};
  for (const auto& c : cases) EXPECT_EQ(QDF_FoldAccent(c.code), c.folded) << std::hex << c.code;
}

TEST_F(MainDict, EmptyBucketsBoundTheWordLength) {
  Use(MakeQdfBlock({u"a", u"ab", u"abc", u"abcd", u"abcde", u"abcdef", u"abcdefg"}, 1, 10));
  EXPECT_EQ(GetDictMaxWordLen(nullptr), 7);
  EXPECT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(u"abcdefg")), 1);
  EXPECT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(u"abcdefgh")), 0);
  // A block without words is well formed: it loads, reports a longest word of 0 and finds nothing.
  Use(MakeQdfBlock({}, 1, 0));
  EXPECT_EQ(zelLoadMainDict(_pMainDict, _nMainDictSize), 1);
  EXPECT_EQ(GetDictMaxWordLen(nullptr), 0);
  EXPECT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(u"a")), 0);
}

TEST_F(MainDict, MalformedBlocksAreRefusedWhole) {
  const std::vector<u8> good = MakeQdfBlock({u"ab", u"cd", u"xyz"}, 1, 3);
  struct Case {
    const char* what;
    std::vector<u8> block;
  };
  std::vector<Case> cases;
  // Each case starts from a fresh copy of the good block and gets one kind of damage, so a refusal
  // can be traced to that damage.
  auto edit = [&](const char* what, auto change) {
    std::vector<u8> b = good;
    change(&b);
    cases.push_back({what, b});
  };
  edit("foreign magic", [](auto* b) { (*b)[0] = 'X'; });
  edit("version 2", [](auto* b) { (*b)[4] = 2; });
  edit("three bytes a character", [](auto* b) { (*b)[5] = 3; });
  edit("maximum length 11", [](auto* b) { (*b)[6] = 11; });
  edit("two extra bytes", [](auto* b) { (*b)[7] = 2; });
  edit("negative offset", [](auto* b) { SetQdfOffset(b, 0, -2); });
  // The good offsets are 0, 0, 4, 7: no one-letter words, two of two letters, one of three.
  // Raising the second to 6 puts it above the 4 that follows.
  edit("decreasing offsets", [](auto* b) { SetQdfOffset(b, 1, 6); });
  // Offsets 0, 0, 3, 6 still rise, but the two-letter bucket holds 3 bytes, which is no whole
  // number of entries.
  edit("bucket not whole entries", [](auto* b) {
    SetQdfOffset(b, 2, 3);
    SetQdfOffset(b, 3, 6);
  });
  edit("data area past the block", [](auto* b) { SetQdfOffset(b, 3, 4000); });
  // A header of 8 bytes and four offsets of 4 bytes need 24, so 14 bytes end inside the offset
  // table.
  edit("offsets cut off", [](auto* b) { b->resize(14); });
  edit("shorter than the fixed header", [](auto* b) { b->resize(7); });
  edit("last bytes missing", [](auto* b) { b->pop_back(); });
  for (const Case& c : cases) {
    EXPECT_EQ(zelLoadMainDict(c.block.data(), static_cast<u32>(c.block.size())), 0) << c.what;
  }
  // The unchanged block still loads after all the refusals, so the cases fail through their edits
  // and a refusal does not stick.
  EXPECT_EQ(zelLoadMainDict(good.data(), static_cast<u32>(good.size())), 1);
  EXPECT_EQ(zelLoadMainDict(nullptr, 100), 0);
}

TEST_F(MainDict, EntriesShorterThanTheirWordsAreNeverReadPastTheBlock) {
  // Zero bytes a character with one extra byte: entries of one byte, read as
  // three characters each.
  std::vector<u8> block = {'Q', 'D', 'W', 'R', 1, 0, 3, 1};
  for (i32 off : {0, 0, 0, 2}) {
    // Offsets are stored low byte first.
    for (int k = 0; k < 4; ++k) block.push_back(static_cast<u8>(off >> (8 * k)));
  }
  block.push_back('a');
  block.push_back('b');
  Use(block);
  EXPECT_EQ(GetDictMaxWordLen(nullptr), 3);
  EXPECT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(u"abc")), 0);
}

TEST_F(MainDict, ARefusedBlockLeavesTheParsedViewButAnswersNothing) {
  Use(MakeQdfBlock(kLatin, 1, 10));
  ASSERT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(u"cat")), 1);
  // Taken by value, because the comparison below needs the fields as they were before the refused
  // block.
  const QDFDICT before = _udMainDict;
  std::vector<u8> foreign = block_;
  foreign[0] = 'Z';
  Use(foreign);
  EXPECT_EQ(zelCheckWordInDict(nullptr, reinterpret_cast<const u16*>(u"cat")), 0);
  EXPECT_EQ(GetDictMaxWordLen(nullptr), 0);
  // The old counts survive a refusal, so a filled _udMainDict does not mean that the current block
  // can be used.
  EXPECT_EQ(_udMainDict.nTotal, before.nTotal);
  EXPECT_EQ(_udMainDict.ucCharBytes, before.ucCharBytes);
}

TEST_F(MainDict, PathWordGetsItsAccentsBack) {
  Use(MakeQdfBlock(kLatin, 1, 10));
  RCRESULT lists[6] = {};
  BSEGMENT* path = nullptr;
  const std::u16string read = u"resume";
  for (size_t i = 0; i < read.size(); ++i) {
    lists[i].nCand = 1;
    lists[i].cand[0].code = read[i];
    path = WORD_InsertBSEGMENT(path, static_cast<i32>(i), static_cast<i32>(i), &lists[i]);
  }
  // Insertion returns the last segment, and its next closes the ring back to the first.
  BSEGMENT* first = path->next;
  RCCONTEXT ctx = Euro();
  // The refused calls come before the accepted one, which overwrites the candidate codes; after it
  // the path no longer reads "resume".
  EXPECT_EQ(WORD_CheckWordApproxInDict(&ctx, first, 6, 5), 0);  // longer than the longest word
  ctx.nRecMode = RM_DIGIT;
  EXPECT_EQ(WORD_CheckWordApproxInDict(&ctx, first, 6, 10), 0);
  ctx.nRecMode = RM_LOWER;
  ASSERT_EQ(WORD_CheckWordApproxInDict(&ctx, first, 6, 10), 1);
  std::u16string now;
  for (const RCRESULT& r : lists) now += static_cast<char16_t>(r.cand[0].code);
  EXPECT_EQ(now, u"résumé");
  WORD_FreeBSEGMENT(first);
}

TEST_F(MainDict, TheApiChecksWordsInTheLoadedBlock) {
  ASSERT_EQ(QHWRCreate(), 0u);
  const std::vector<u8> block = MakeQdfBlock(kLatin, 1, 10);
  ASSERT_EQ(QHWRLoadDict(block.data(), static_cast<u32>(block.size()), nullptr), 0u);
  EXPECT_EQ(QHWRCheckWordInDict(reinterpret_cast<const u16*>(u"hello")), 0u);
  EXPECT_NE(QHWRCheckWordInDict(reinterpret_cast<const u16*>(u"hallo")), 0u);
  // The same block announced shorter than it is: its data lies beyond the length.
  ASSERT_EQ(QHWRLoadDict(block.data(), 40, nullptr), 0u);
  EXPECT_NE(QHWRCheckWordInDict(reinterpret_cast<const u16*>(u"hello")), 0u);
  QHWRClose();
}

}  // namespace
