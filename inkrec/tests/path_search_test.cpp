/*
 * Exercises the search that turns the readings of a word's cells into ranked segmentations, from
 * the paths of one word up to the codes of a whole sentence. MakeWord builds a matrix from
 * readings, WORD_FindNthPath searches it and leaves its ranking in the global _udPaths, and
 * RunSentence carries several words through to result positions. Other tests drive helpers
 * directly: the bounded search list, the mix counter, the dictionary revision and the mean
 * adjusted for jamo. The ranking and the main dictionary are process-wide, so a test reads
 * _udPaths before the next search and puts the dictionary pointers back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/engine_state.h"
#include "core/path_search.h"
#include "core/zel_dict.h"
#include "support/lattice_fixture.h"
#include "support/qdf_block.h"

namespace {

// Three blocks: read apart (mean 500), 0 | 1-2 (600), 0-1 | 2 (650), whole (2000).
std::vector<CellReading> ThreeBlocks() {
  // A reading is first block, last block, then candidates as code and distance. A path's mean is
  // ten times its summed distances over its segment count: (40 + 50 + 60) x 10 / 3 = 500, (40 +
  // 80) x 10 / 2 = 600, (70 + 60) x 10 / 2 = 650 and 200 x 10 / 1 = 2000.
  return {{0, 0, {{'c', 40}}}, {1, 1, {{'l', 50}}}, {2, 2, {{'d', 60}}},
          {0, 1, {{'b', 70}}}, {1, 2, {{'k', 80}}}, {0, 2, {{'w', 200}}}};
}

struct Segments {
  i16 first, last;
};

// The segments form a ring, so the walk ends on meeting the head again and not on null. The head
// must not be null, since the body runs before the test. The cap of 50 turns a ring that never
// returns to its head into a failed size check instead of a hang.
std::vector<Segments> Walk(const BSEGMENT* head) {
  std::vector<Segments> out;
  const BSEGMENT* node = head;
  do {
    out.push_back({node->first, node->last});
    node = node->next;
  } while (node != head && out.size() < 50);
  return out;
}

TEST(PathSearch, PathsComeOutBestMeanFirst) {
  RCCONTEXT ctx{};
  MATRIXLST word = MakeWord(RowOfBoxes(3, 0), ThreeBlocks());
  // Seven paths are asked for although three blocks can be cut in four ways only, so the tail of
  // the buffer is tested as well.
  BSEGMENT** buffer = WORD_FindNthPath(&ctx, word.cell, word.cform, 3, 7);
  ASSERT_NE(buffer, nullptr);
  const struct {
    i16 count, mean;
    std::vector<std::pair<i16, i16>> segs;
  } expected[] = {
      {3, 500, {{0, 0}, {1, 1}, {2, 2}}},
      {2, 600, {{0, 0}, {1, 2}}},
      {2, 650, {{0, 1}, {2, 2}}},
      {1, 2000, {{0, 2}}},
  };
  for (size_t p = 0; p < 4; ++p) {
    EXPECT_EQ(_udPaths[p].count, expected[p].count) << p;
    EXPECT_EQ(_udPaths[p].mean, expected[p].mean) << p;
    // The buffer and the ranking share the same rings, so a path is freed once, through the
    // buffer.
    ASSERT_EQ(buffer[p], _udPaths[p].head) << p;
    const std::vector<Segments> segs = Walk(buffer[p]);
    ASSERT_EQ(segs.size(), expected[p].segs.size()) << p;
    for (size_t i = 0; i < segs.size(); ++i) {
      EXPECT_EQ(segs[i].first, expected[p].segs[i].first) << p << ":" << i;
      EXPECT_EQ(segs[i].last, expected[p].segs[i].second) << p << ":" << i;
    }
  }
  // The first slot after the last path found is null; a caller can stop there when fewer paths
  // exist than it asked for.
  EXPECT_EQ(buffer[4], nullptr);
  WORD_FreeBSEGMENTlst(buffer, 7);
  WORD_FreeMATRIXLST(&word, 1);
}

TEST(PathSearch, OnePathAskedComesFromTheChoiceLists) {
  RCCONTEXT ctx{};
  // Apart and joined tie at 550; the choice lists keep the longer segment.
  MATRIXLST word = MakeWord(RowOfBoxes(2, 0), {{0, 0, {{'l', 50}}}, {1, 1, {{'o', 60}}}, {0, 1, {{'b', 55}}}});
  // The tie is (50 + 60) x 10 / 2 = 550 against 55 x 10 / 1 = 550. With a count of 1 the single
  // segment 0-1 must come back.
  BSEGMENT** buffer = WORD_FindNthPath(&ctx, word.cell, word.cform, 2, 1);
  ASSERT_NE(buffer, nullptr);
  const std::vector<Segments> segs = Walk(buffer[0]);
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_EQ(segs[0].first, 0);
  EXPECT_EQ(segs[0].last, 1);
  WORD_FreeBSEGMENTlst(buffer, 1);
  WORD_FreeMATRIXLST(&word, 1);
  // A missing matrix gives a null buffer, so there is nothing to free afterwards.
  EXPECT_EQ(WORD_FindNthPath(&ctx, nullptr, nullptr, 2, 7), nullptr);
}

TEST(PathSearch, SentenceResults) {
  struct Case {
    const char* what;
    u32 mode;
    std::vector<std::vector<CellReading>> words;
    // Upper limit on result positions, spaces included; it may not exceed the 20 entries of the
    // results array below.
    i32 maxPositions;
    std::u16string codes;
    i32 blocks = 0;  // of every word; 0: up to the last block its readings name
  };
  const std::vector<CellReading> lo = {{0, 0, {{'l', 50}}}, {1, 1, {{'o', 60}}}, {0, 1, {{'b', 90}}}};
  // Three blocks of which one has no reading alone nor in any segment, as a
  // stroke too long for a character.
  const std::vector<CellReading> firstUnread = {{1, 1, {{'o', 60}}}, {2, 2, {{'d', 60}}}, {1, 2, {{'k', 80}}}};
  const std::vector<CellReading> middleUnread = {{0, 0, {{'l', 50}}}, {2, 2, {{'d', 60}}}};
  // An expected empty string means that no position came back. In the 15-worse case the means are
  // 300 apart and 310 joined, so the joined reading wins although it is not the best mean.
  const Case cases[] = {
      {"a word of one block is its cell's list", 0, {{{0, 0, {{'A', 40}, {'4', 70}}}}}, 20, u"A"},
      {"a shorter path at most 15 worse wins",
       0,
       {{{0, 0, {{'l', 30}}}, {1, 1, {{'o', 30}}}, {0, 1, {{'b', 31}}}}},
       20,
       u"b"},
      {"without a path the choice lists still read impossible cells",
       0,
       {{{0, 0, {{'l', 30000}}}, {1, 1, {{'o', 30000}}}, {0, 1, {{'b', 30000}}}}},
       20,
       u"lo"},
      {"an empty list drops the whole sentence", RM_WORDSPACE, {lo, {{0, 0, {}}, {1, 1, {{'x', 50}}}}}, 20, u""},
      {"word spacing puts a space between words only", RM_WORDSPACE, {lo, lo, lo}, 20, u"lo lo lo"},
      {"words run together without word spacing", 0, {lo, lo}, 20, u"lolo"},
      {"the result stops in the middle of a word", RM_WORDSPACE, {lo, lo}, 4, u"lo l"},
      {"a word that fills the result gets no space", RM_WORDSPACE, {lo, lo}, 2, u"lo"},
      {"a block without a reading first leaves the line unread", 0, {firstUnread}, 20, u"", 3},
      {"a block without a reading in the middle leaves the line unread", 0, {middleUnread}, 20, u"", 3},
      {"a block without a reading last leaves the line unread", 0, {lo}, 20, u"", 3},
      {"a block without a reading in a later word leaves the line unread",
       RM_WORDSPACE,
       {lo, {{0, 0, {{'x', 50}}}}},
       20,
       u"",
       2},
  };
  for (const Case& c : cases) {
    RCCONTEXT ctx{};
    ctx.nRecMode = c.mode;
    std::vector<MATRIXLST> words;
    i16 x = 0;
    for (const auto& reading : c.words) {
      i32 blocks = c.blocks;
      // A cell's c is its last block, counted from zero, hence the + 1. A larger count in the case
      // adds blocks that no reading covers, as the unread cases need.
      for (const CellReading& cell : reading) blocks = std::max(blocks, cell.c + 1);
      words.push_back(MakeWord(RowOfBoxes(blocks, x), reading));
      // Moves the next word 100 units to the right so that the words stand in writing order
      // without sharing boxes.
      x = static_cast<i16>(x + 100);
    }
    RCRESULT results[20] = {};
    const i32 n = RunSentence(ctx, words, results, c.maxPositions);
    EXPECT_EQ(TopCodes(results, n), c.codes) << c.what;
  }
}

// With syllables and lone jamo asked, a path of jamo pays for breaking a
// syllable; a word read as the pieces of a syllable too large to read whole
// does not, since no syllable reads it whole.
TEST(PathSearch, AWordReadAsPiecesIsSearchedAsSyllablesAloneSearchIt) {
  // Giyeok and a apart (mean 400), or gi whole (500).
  const std::vector<CellReading> ga = {{0, 0, {{0x3131, 40}}}, {1, 1, {{0x314F, 40}}}, {0, 1, {{0xAE30, 50}}}};
  const struct {
    const char* what;
    bool pieces;
    std::u16string codes;
  } cases[] = {
      {"a word read as written takes the syllable", false, u"\uAE30"},
      {"a word read as pieces takes the jamo", true, u"\u3131\u314F"},
  };
  for (const auto& c : cases) {
    RCCONTEXT ctx{};
    ctx.nRecMode = RM_HANGUL_KSC | RM_JASO_CONSONANT | RM_JASO_VOWEL;
    std::vector<MATRIXLST> words = {MakeWord(RowOfBoxes(2, 0), ga)};
    // The readings and the mode are the same in both cases; this flag alone switches the answer
    // from the syllable at mean 500 to the jamo at mean 400.
    words[0].pieces = c.pieces;
    RCRESULT results[20] = {};
    const i32 n = RunSentence(ctx, words, results, 20);
    EXPECT_TRUE(TopCodes(results, n) == c.codes) << c.what;
  }
}

TEST(PathSearch, AWordWithoutAMatrixLeavesTheLineUnread) {
  // A word whose matrix could not be allocated has no path to give.
  RCCONTEXT ctx{};
  ctx.nRecMode = RM_WORDSPACE;
  const std::vector<CellReading> a = {{0, 0, {{'a', 40}}}};
  MATRIXLST unread = MakeWord(RowOfBoxes(1, 50), a);
  // The candidate list is reached through the cell, so it has to be freed before the cell array.
  // Nulling the pointer afterwards gives the word the state of a failed allocation and leaves no
  // dangling pointer.
  std::free(WORD_Cell(unread.cell, 0, 0, 1)->result);
  std::free(unread.cell);
  unread.cell = nullptr;
  RCRESULT results[20] = {};
  // The first word alone would read as one letter, yet the whole line answers 0 positions.
  EXPECT_EQ(RunSentence(ctx, {MakeWord(RowOfBoxes(1, 0), a), unread}, results, 20), 0);
}

TEST(PathSearch, SpacePositionSitsRightOfThePreviousCharacter) {
  RCCONTEXT ctx{};
  ctx.nRecMode = RM_WORDSPACE;
  const std::vector<CellReading> a = {{0, 0, {{'a', 40}}}};
  RCRESULT results[20] = {};
  // Three positions are the letter, the space and the letter. The space is one unit wide, from 11
  // to 12, although the second word starts at 50: it follows the character before it and does not
  // fill the gap.
  ASSERT_EQ(RunSentence(ctx, {MakeWord(RowOfBoxes(1, 0), a), MakeWord(RowOfBoxes(1, 50), a)}, results, 20), 3);
  EXPECT_EQ(results[1].nCand, 1);
  const InkRect space = results[1].cand[0].box;
  EXPECT_EQ(space.left, 11);
  EXPECT_EQ(space.right, 12);
  EXPECT_EQ(space.top, 0);
  EXPECT_EQ(space.bottom, 20);
}

TEST(PathSearch, SearchListKeepsTheBestNinetyNine) {
  CANDSTR* list = nullptr;
  // Scores 0 to 99 with a count of 1 give keys 0 to 99. The hundredth node exceeds the limit, so
  // key 99 falls out and 98 is the last one left.
  for (i16 i = 0; i < 100; ++i) {
    auto* node = static_cast<CANDSTR*>(std::calloc(1, sizeof(CANDSTR)));
    node->score = i;
    node->count = 1;
    node->path = WORD_InsertBSEGMENT(nullptr, 0, 0, nullptr);
    list = WORD_InsertionSort(list, node);
  }
  auto* late = static_cast<CANDSTR*>(std::calloc(1, sizeof(CANDSTR)));
  late->score = 500;
  late->count = 0;  // read as one
  // With its count read as one, this node has key 500 and ranks behind the full list, so it is not
  // kept. Neither pointer passed in is used after an insertion; only the returned head is.
  list = WORD_InsertionSort(list, late);
  i32 n = 0;
  i16 lastKey = -1;
  for (CANDSTR* c = list; c != nullptr; c = c->next, ++n) {
    EXPECT_GE(WORD_GetNCLinCANDSTR(c), lastKey);
    lastKey = WORD_GetNCLinCANDSTR(c);
  }
  EXPECT_EQ(n, 99);
  EXPECT_EQ(lastKey, 98);
  // A null node has the worst key, 32767, so an absent entry never looks better than a real one.
  EXPECT_EQ(WORD_GetNCLinCANDSTR(nullptr), 32767);
  WORD_FreeCANDSTR(list);
}

// The last digit moves fastest and each maximum is inclusive. With maxima {1, 2}, {0, 2} carries
// to {1, 0}; when every digit is at its maximum, {1, 1} wraps to {0, 0}.
TEST(WordRevision, OdometerSteps) {
  const struct {
    std::vector<u8> digits, max, next;
  } cases[] = {
      {{0, 1}, {1, 1}, {1, 0}},
      {{1, 1}, {1, 1}, {0, 0}},
      {{0, 0}, {1, 2}, {0, 1}},
      {{0, 2}, {1, 2}, {1, 0}},
  };
  for (const auto& c : cases) {
    std::vector<u8> d = c.digits;
    WORDREV_GetNextMixCase(d.data(), c.max.data(), static_cast<i32>(d.size()));
    EXPECT_EQ(d, c.next);
  }
}

TEST(WordRevision, AKanaAlternativeThatMakesADictionaryWordWins) {
  const std::vector<u8> dict = MakeQdfBlock({u"がな"}, 2, 2);
  // The global points into the local vector, so the vector must live through the search, and the
  // pointer is cleared before the test ends.
  _pMainDict = dict.data();
  _nMainDictSize = static_cast<u32>(dict.size());
  RCCONTEXT ctx{};
  ctx.nRecMode = RM_HIRAGANA;
  // Read as か な with mean (115 + 125) x 10 / 2 = 1200; が is 15 worse.
  MATRIXLST word = MakeWord(RowOfBoxes(2, 0), {{0, 0, {{0x304B, 115}, {0x304C, 130}}}, {1, 1, {{0x306A, 125}}}});
  BSEGMENT** buffer = WORD_FindNthPath(&ctx, word.cell, word.cform, 2, 7);
  ASSERT_NE(buffer, nullptr);
  // The exchanged path carries the mean of the alternative, (130 + 125) x 10 / 2 = 1275, and not
  // the 1200 it was first found with.
  EXPECT_EQ(_udPaths[0].mean, 1275);
  EXPECT_EQ(buffer[0]->result->cand[0].code, 0x304C);
  EXPECT_EQ(buffer[0]->result->cand[0].distance, 130);
  EXPECT_EQ(buffer[0]->next->result->cand[0].code, 0x306A);
  WORD_FreeBSEGMENTlst(buffer, 7);
  WORD_FreeMATRIXLST(&word, 1);
  _pMainDict = nullptr;
  _nMainDictSize = 0;
  zelCloseAllDict();
}

TEST(WordRevision, LoneJamoPathsPayForBrokenSyllables) {
  RCCONTEXT ctx{};
  // The path refers to these lists and does not copy them: changing a code further down changes
  // the next result. They must therefore outlive the path.
  RCRESULT lists[2] = {};
  lists[0].nCand = lists[1].nCand = 1;
  lists[0].cand[0].code = 0x3131;  // a consonant alone
  lists[1].cand[0].code = 'a';
  BSEGMENT* path = WORD_InsertBSEGMENT(nullptr, 0, 0, &lists[0]);
  path = WORD_InsertBSEGMENT(path, 1, 1, &lists[1]);
  CANDSTR partial{2, 0, 2, path, nullptr};
  // 400 x 279 / 200 = 558, which becomes the best adjusted mean for the calls that follow.
  EXPECT_EQ(CalcJasoEmoPath(&ctx, &partial, 400, 0), 400 * 279 / 200);
  // A later path may not beat the best adjusted mean seen in this search.
  EXPECT_EQ(CalcJasoEmoPath(&ctx, &partial, 500, 1), 32767);
  lists[0].cand[0].code = 'b';
  // Without a lone jamo on the path the mean passes through unadjusted.
  EXPECT_EQ(CalcJasoEmoPath(&ctx, &partial, 500, 1), 500);
  WORD_FreeBSEGMENT(path);
}

}  // namespace
