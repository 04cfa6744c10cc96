/*
 * Exercises the reading of mixed-script words, from single segments up to composed sentences.
 * Readings placed in a word's cells are searched for paths, the paths are revised by script
 * changes and the dictionary, and the words are then combined into ranked sentences. Separate
 * checks feed short candidate lists with matching strokes to the rules that choose between
 * lookalike characters. Path slots and word lattices are released by hand, and the globals for the
 * dictionary and writing area are reset after use.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/area_unit.h"
#include "core/engine_state.h"
#include "core/features.h"
#include "core/zel_dict.h"
#include "driver/alnum_recog.h"
#include "driver/mix_similar.h"
#include "driver/zel_entry.h"
#include "hangul/hangul_codes.h"
#include "support/ink_fixture.h"
#include "support/lattice_fixture.h"
#include "support/list_fixture.h"
#include "support/qdf_block.h"
#include "support/word_ink.h"
#include "word/mix_pair.h"
#include "word/mix_path_search.h"
#include "word/mixed.h"
#include "word/word_recog.h"

namespace {

// The whole route is run, from drawn strokes to the first candidate at each position.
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

namespace {

TEST(MixedSegment, ALoneSmallStrokeIsADotAndTheMarksItMayBe) {
  const struct {
    // Size is the extent of the stroke in both directions. At 5 the dot is joined by three other
    // marks, at 3 it stands alone.
    i16 size;
    std::u16string codes;
  } cases[] = {{5, u".,'`"}, {3, u"."}};
  for (const auto& c : cases) {
    ZelInk ink = MakeZelInk({Line(50, 50, 50 + c.size, 50 + c.size, 4)});
    MATRIXLST word = MakeWord({{50, 50, static_cast<i16>(50 + c.size), static_cast<i16>(50 + c.size)}}, {});
    RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_SYMBOL | RM_UNICODE, 20);
    RCRESULT out{};
    InkC inkc{};
    ASSERT_EQ(MIXMAIN_RecognizeOneChar(&ctx, &ink, word.cform, 0, 0, &inkc, &_cvtData, &out, 40, zelRecognizeAlnum), 1);
    std::u16string codes;
    for (i32 i = 0; i < out.nCand; ++i) {
      codes += static_cast<char16_t>(out.cand[i].code);
      // Steps of 3 keep the marks in a fixed order of preference: 40, 43, 46, 49.
      EXPECT_EQ(out.cand[i].distance, 40 + 3 * i);
    }
    EXPECT_EQ(Utf8(codes), Utf8(c.codes)) << c.size;
    WORD_FreeMATRIXLST(&word, 1);
  }
}

TEST(MixedSegment, LookalikeSymbolsAndTheOneStrokeFive) {
  RCCONTEXT ctx = ModeOf(RM_SYMBOL | RM_LETTERS, 4);
  RCRESULT a = ListOf({{'l', 40}, {'/', 50}, {'x', 60}});
  // The string lists the donors, characters whose presence suggests a comma. Here '/' at 50 is the
  // one found, and the list has a fourth place free for the comma.
  MIXMAIN_AddLookalikeSymbol(&ctx, &a, ',', reinterpret_cast<const u16*>(u"/)}>'`\\"));
  ASSERT_EQ(a.nCand, 4);
  EXPECT_EQ(a.cand[3].code, ',');
  EXPECT_EQ(a.cand[3].distance, 100) << "the donor's distance and 50";
  RCRESULT b = ListOf({{'l', 40}, {'/', 50}, {',', 90}});
  MIXMAIN_AddLookalikeSymbol(&ctx, &b, ',', reinterpret_cast<const u16*>(u"/)}>'`\\"));
  EXPECT_EQ(b.cand[1].code, '/');
  EXPECT_EQ(b.cand[2].code, ',');
  EXPECT_EQ(b.cand[2].distance, 50) << "a later comma takes the donor's distance";

  InkC one = MakeInkC({Line(10, 10, 10, 60, 6)});
  RCRESULT five = ListOf({{'5', 40}, {'s', 60}});
  AddNumberPenaltyByCase(&ctx, &one, &five);
  // A single straight stroke makes a poor 5, so 200 is added. The list is not sorted again: the 5
  // stays first although 's' has 60.
  EXPECT_EQ(five.cand[0].distance, 240);
}

TEST(MixedSentence, BoundsAndTheClassesLeftInTheCaller) {
  RCCONTEXT ctx = ModeOf(RM_UNICODE, 5);
  ctx.nMixMode = 0x18 | 0x80;
  RCRESULT out[20] = {};
  ZelInk ink = WriteWord(u"hi");
  EXPECT_GT(MIXRUNON_Recognize(&ctx, &ink, out, 20, zelRecognizeAlnum), 0);
  // The call writes the classes it chose into the caller's context, so later calls with the same
  // context start from them.
  EXPECT_EQ(ctx.nRecMode, RM_UNICODE | RM_LETTERS | RM_SYMBOL);
  // Only the count is raised. 100 strokes are refused as a whole, while the 99 drawn further down
  // are accepted.
  ink.nStrokes = 100;
  EXPECT_EQ(MIXRUNON_Recognize(&ctx, &ink, out, 20, zelRecognizeAlnum), 0);
  EXPECT_EQ(MIXRUNON_Recognize(&ctx, nullptr, out, 20, zelRecognizeAlnum), 0);
  ink = WriteWord(u"hello");
  RCRESULT two[2] = {};
  // The result is bounded by the capacity passed in: five letters, but two positions to write to.
  EXPECT_EQ(MIXRUNON_Recognize(&ctx, &ink, two, 2, zelRecognizeAlnum), 2);

  // A single tiny stroke is one block, one word and one cell: a dot.
  ZelInk dot = MakeZelInk({Line(50, 50, 52, 52, 3)});
  ASSERT_EQ(MIXRUNON_Recognize(&ctx, &dot, out, 20, zelRecognizeAlnum), 1);
  EXPECT_EQ(out[0].cand[0].code, '.');

  // The most strokes a line may have are all read.
  ZelInk full{};
  for (int s = 0; s < 99; ++s) AddStroke(&full, Line(10 + 12 * s, 10, 10 + 12 * s, 40, 5));
  EXPECT_GT(MIXRUNON_Recognize(&ctx, &full, out, 20, zelRecognizeAlnum), 0);
}

TEST(MixedPaths, SlotsGrowAndShrink) {
  MIXPATHSLOT slot{};
  ASSERT_EQ(MIXPATH_ResizePathSeg(&slot, 3), 1);
  i32 n = 1;
  // Segments form a ring, so a walk ends on returning to the head, not on null. The count starts
  // at 1 for the head itself.
  for (BSEGMENT* at = slot.head->next; at != slot.head; at = at->next) ++n;
  EXPECT_EQ(n, 3);
  ASSERT_EQ(MIXPATH_ResizePathSeg(&slot, 1), 1);
  // A ring of one points to itself; a walk that expected null would not stop.
  EXPECT_EQ(slot.head->next, slot.head);
  EXPECT_EQ(slot.count, 1);
  MIXPATH_FreeSlots(&slot, 1);
  // Freeing clears the head, which lets the same slot array be used for another search.
  EXPECT_EQ(slot.head, nullptr);
}

TEST(MixedPaths, TheSearchKeepsTheBestSegmentationsFirst) {
  // Two blocks read as one character or as two; the two-character path has
  // the better mean.
  MATRIXLST word = MakeWord(RowOfBoxes(2, 0), {{0, 0, {{'l', 50}}}, {1, 1, {{'o', 50}}}, {0, 1, {{'b', 150}}}});
  // Slots start out zeroed and are filled from the front, with the better mean first. Read apart,
  // the letters average 50 against 150 for the joined reading.
  MIXPATHSLOT slots[kMixPathSlots] = {};
  const i32 used = MIXPATH_SearchWord(word.cell, 2, slots);
  ASSERT_EQ(used, 2);
  EXPECT_EQ(slots[0].count, 2);
  EXPECT_EQ(slots[1].count, 1);
  EXPECT_LE(slots[0].mean, slots[1].mean);
  MIXPATH_FreeSlots(slots, kMixPathSlots);
  WORD_FreeMATRIXLST(&word, 1);

  // A word of 25 blocks written one character per block ends at 20.
  std::vector<CellReading> cells;
  for (i32 k = 0; k < 25; ++k) cells.push_back({k, k, {{'l', 50}}});
  MATRIXLST longWord = MakeWord(RowOfBoxes(25, 0), cells);
  const i32 kept = MIXPATH_SearchWord(longWord.cell, 25, slots);
  ASSERT_GE(kept, 1);
  // The path is cut at the limit and still returned, so a result need not reach the last block of
  // a long word.
  EXPECT_EQ(slots[0].count, kMixMaxChars);
  MIXPATH_FreeSlots(slots, kMixPathSlots);
  WORD_FreeMATRIXLST(&longWord, 1);
}

// A block that nothing reads alone nor with its neighbours: no path covers
// the word, and the choice-list path must not step over the block either.
TEST(MixedPaths, ABlockWithoutAReadingLeavesTheWordWithoutAPath) {
  // Each reading names its first block, its last block and its candidates. In the middle case no
  // segment contains block 1, so block 0 and block 2 cannot be linked.
  const struct {
    const char* what;
    std::vector<CellReading> cells;  // of three blocks
  } cases[] = {
      {"the first block unread", {{1, 1, {{'o', 50}}}, {2, 2, {{'d', 50}}}, {1, 2, {{'k', 80}}}}},
      {"the middle block unread", {{0, 0, {{'l', 50}}}, {2, 2, {{'d', 50}}}}},
      {"the last block unread", {{0, 0, {{'l', 50}}}, {1, 1, {{'o', 50}}}, {0, 1, {{'b', 90}}}}},
  };
  for (const auto& c : cases) {
    MATRIXLST word = MakeWord(RowOfBoxes(3, 0), c.cells);
    MIXPATHSLOT slots[kMixPathSlots] = {};
    EXPECT_EQ(MIXPATH_SearchWord(word.cell, 3, slots), 0) << c.what;
    // A search that finds nothing must leave no segments behind, since callers look at the slots
    // as well as at the count.
    EXPECT_EQ(slots[0].head, nullptr) << c.what;
    MIXPATH_FreeSlots(slots, kMixPathSlots);
    WORD_FreeMATRIXLST(&word, 1);
  }
}

// A bar and the letter that starts over its last columns, ink and its
// writing 2, 4 or 8 times larger: the advance is judged in proportion alike.
// Counted in whole columns, the bar's end column weighed less in larger ink
// (the penalty fell from 10 at size 1 to 6 at 4x).
TEST(MixedPaths, TheAdvanceOverANarrowLetterWeighsAlikeAtWholeMultiples) {
  for (const i16 k : {1, 2, 4, 8}) {
    _nWritingArea = 100 * k * kAreaParts;
    // In {top, left, right, bottom} order the bar covers columns 0 to 6k and the letter starts at
    // 4k, so they overlap by 2k at each size.
    const InkRect bar{0, 0, static_cast<i16>(6 * k), static_cast<i16>(60 * k)};
    const InkRect x{static_cast<i16>(20 * k), static_cast<i16>(4 * k), static_cast<i16>(60 * k),
                    static_cast<i16>(62 * k)};
    MATRIXLST word = MakeWord({bar, x}, {{0, 0, {{'I', 30}}}, {1, 1, {{'X', 50}}}});
    MIXPATHSLOT slots[kMixPathSlots] = {};
    const i32 used = MIXPATH_SearchWord(word.cell, 2, slots);
    // There is no joined reading of the two boxes, which leaves one path and makes the penalty
    // belong to it for certain.
    ASSERT_EQ(used, 1);
    EXPECT_EQ(slots[0].penalty, 10) << "at " << k << "x";
    MIXPATH_FreeSlots(slots, kMixPathSlots);
    WORD_FreeMATRIXLST(&word, 1);
  }
  // Left set, the area would change how later tests weigh their columns.
  _nWritingArea = 0;
}

// Reads one segmentation of readings through the revision; the change of
// its mean.
i32 RevisedMeanChange(const std::u16string& codes, const RCCONTEXT& ctx) {
  std::vector<CellReading> cells;
  for (size_t k = 0; k < codes.size(); ++k)
    cells.push_back({static_cast<i32>(k), static_cast<i32>(k), {{codes[k], 50}}});
  const i32 n = static_cast<i32>(codes.size());
  MATRIXLST word = MakeWord(RowOfBoxes(n, 0), cells);
  MIXPATHSLOT slots[kMixPathSlots] = {};
  i32 used = MIXPATH_SearchWord(word.cell, n, slots);
  i32 best = 0;
  for (i32 i = 0; i < used; ++i) {
    // Picks the path with one character per block. The text must not exceed kMixMaxChars, because
    // a longer path is cut and its count could not equal n.
    if (slots[i].count == n) best = i;
  }
  const i32 before = slots[best].mean;
  // The chosen path is revised alone, so that no other path can take its place at the front and
  // blur the difference.
  MIXPATHSLOT one[kMixPathSlots] = {};
  one[0] = slots[best];
  // The copy now owns the ring. Without clearing the source, the two calls that free the slots
  // would release the same segments twice.
  slots[best] = MIXPATHSLOT{};
  i32 count = 1;
  MIXREV_PostWordComposition(&ctx, one, &count);
  const i32 change = one[0].mean - before;
  MIXPATH_FreeSlots(one, kMixPathSlots);
  MIXPATH_FreeSlots(slots, kMixPathSlots);
  WORD_FreeMATRIXLST(&word, 1);
  return change;
}

TEST(MixedRevision, ScriptChangesBracketsAndOperators) {
  const RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_DIGIT | RM_SYMBOL, 5);
  // Means are in tenths of a distance per character. In "3x" the x lacks a digit on its right and
  // counts as a letter. "(a)" has two changes of 16, and the closed pair returns half of the 32.
  const struct {
    const char16_t* codes;
    i32 change;
    const char* why;
  } cases[] = {
      {u"cat", 0, "one script costs nothing"},
      {u"3x4", 0, "a digit operator between digits costs nothing"},
      {u"3x", 20, "a digit and a letter cost a change"},
      {u"a1", 20, "a letter and a digit cost a change"},
      {u"a-", 16, "a letter and a symbol"},
      {u"(a)", 16, "a closed bracket takes back half of its changes"},
  };
  for (const auto& c : cases) EXPECT_EQ(RevisedMeanChange(c.codes, ctx), c.change) << c.why;
}

TEST(MixedRevision, AWordInTheDictionaryGainsSixACharacter) {
  const std::vector<u8> block = MakeQdfBlock({u"cat", u"dog"}, 1, 10);
  // The engine reads the dictionary straight from the local vector, so the pointer has to be
  // cleared before the vector goes away.
  _pMainDict = block.data();
  _nMainDictSize = static_cast<u32>(block.size());
  const RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_DIGIT, 5);
  // Six for each of three letters, in tenths and divided by the length: 6 * 3 * 10 / 3 = 60. "cot"
  // is not listed and gains nothing.
  EXPECT_EQ(RevisedMeanChange(u"cat", ctx), -60);
  EXPECT_EQ(RevisedMeanChange(u"cot", ctx), 0);
  // The change to a digit costs 20 and the run gives back 60 / 4 = 15, a net rise of 5.
  EXPECT_EQ(RevisedMeanChange(u"dog1", ctx), 20 - 2 * 3 * 10 / 4) << "the run dog before the digit gains 2 each";
  _pMainDict = nullptr;
  _nMainDictSize = 0;
  zelCloseAllDict();
}

}  // namespace

namespace {

TEST(MixedSimilar, TheGateWantsACloseHangulFirstAndALatinLetter) {
  const RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_HANGUL_KSC | RM_UNICODE, 5);
  const struct {
    RCRESULT list;
    i32 open;
  } cases[] = {
      {ListOf({{0xB2C8, 41}, {'n', 50}}), 1}, {ListOf({{0xB2C8, 70}, {'n', 80}}), 1},
      {ListOf({{0xB2C8, 40}, {'n', 50}}), 0}, {ListOf({{0xB2C8, 71}, {'n', 80}}), 0},
      {ListOf({{0xB2C8, 50}, {'1', 60}}), 0}, {ListOf({{'n', 50}, {'u', 60}}), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FindSimialMixed(&ctx, &c.list), c.open) << c.list.cand[0].distance;
}

TEST(MixedSimilar, TwoStrokesThatCrossAreAnX) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_HANGUL_KSC | RM_UNICODE, 5);
  // Two strokes crossing: a0..b0 and a1..b1 share columns.
  InkC cross = MakeInkC({Line(10, 10, 40, 40, 6), Line(40, 10, 10, 40, 6)});
  RCRESULT close = ListOf({{0xAC00, 50}, {'x', 60}});
  SimiarMixPairwise(&ctx, &cross, &close);
  EXPECT_EQ(close.cand[0].code, 'x');
  // Swapping codes alone keeps the distances in ascending order, so the list needs no new sort.
  EXPECT_EQ(close.cand[0].distance, 50) << "codes change places, distances stay";
  EXPECT_EQ(close.cand[1].code, 0xAC00);
  // The strokes are the same as before; only the gap grew from 10 to 15, which shows that the
  // limit lies in the list and not in the ink.
  RCRESULT far = ListOf({{0xAC00, 50}, {'x', 65}});
  SimiarMixPairwise(&ctx, &cross, &far);
  EXPECT_EQ(far.cand[0].code, 0xAC00) << "a gap of 15 keeps the order";
}

// One stroke read first as 그 with e close behind: an e's bowl turns back
// above the line of its first bar, 그's foot bar runs below its top bar.
TEST(MixedSimilar, GeuOrETheBowlAboveTheFirstBar) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_HANGUL_KSC | RM_UNICODE, 5);
  // Smaller y is higher. The first bar ends at (40, 28) and the bowl climbs to y = 12, above it,
  // before the stroke closes below.
  const Stroke e = {{10, 32}, {20, 31}, {30, 30}, {40, 28}, {38, 20}, {30, 12},
                    {20, 12}, {12, 20}, {10, 30}, {12, 40}, {20, 48}, {35, 48}};
  // After the top bar at y = 10 the stroke only descends, down to the foot at y = 40.
  const Stroke geu = {{10, 10}, {20, 10}, {30, 10}, {40, 10}, {38, 20},
                      {36, 30}, {25, 35}, {10, 40}, {25, 40}, {45, 40}};
  const struct {
    const char* what;
    Stroke stroke;
    u16 first;
  } cases[] = {{"written as e", e, 'e'}, {"written as 그", geu, 0xADF8}};
  for (const auto& c : cases) {
    InkC ink = MakeInkC({c.stroke});
    RCRESULT list = ListOf({{0xADF8, 50}, {'e', 55}});
    SimiarMixPairwise(&ctx, &ink, &list);
    EXPECT_EQ(list.cand[0].code, c.first) << c.what;
  }
}

TEST(MixedSimilar, SlopeAndOffsetFromALine) {
  // Slopes are scaled by ten to stay integers: 20 * 10 / 10 = 20. A vertical line gets 32767 in
  // place of a division by zero.
  EXPECT_EQ(get_10slope_in_2points({0, 0}, {10, 20}), 20);
  EXPECT_EQ(get_10slope_in_2points({5, 0}, {5, 20}), 32767);
  // The line through (0, 0) with slope 2: at y = 20 it runs through x = 10.
  EXPECT_EQ(get_xdiff_from_line(20, {15, 20}, {0, 0}), 5);
  EXPECT_EQ(get_xdiff_from_line(20, {5, 20}, {0, 0}), -5);
  // A level line has no single x at a given y. The value is then the y of the line's own point, 7,
  // and not a horizontal offset.
  EXPECT_EQ(get_xdiff_from_line(0, {5, 20}, {3, 7}), 7);
}

}  // namespace

namespace {

// Draws 41 points from x = 10 to x = 90: up to 50 - amplitude at k = 10, through the middle at k =
// 20, down to 50 + amplitude at k = 30 and back to 50. Amplitude 0 gives a level stroke.
Stroke Wave(int amplitude) {
  Stroke s;
  for (int k = 0; k <= 40; ++k) {
    const int y = 50 + (k < 10   ? -amplitude * k / 10
                        : k < 30 ? -amplitude + amplitude * (k - 10) / 10
                                 : amplitude - amplitude * (k - 30) / 10);
    s.push_back({static_cast<i16>(10 + 2 * k), static_cast<i16>(y)});
  }
  return s;
}

TEST(MixedPairRules, ATildeBowsBothWaysAndALevelStrokeIsEu) {
  // Both readings are 5 apart and the tilde leads each time, so only the shape of the wave can
  // change the order.
  RCCONTEXT ctx = ModeOf(RM_SYMBOL | RM_UNICODE | 0x10000001, 5);
  const struct {
    int amplitude;
    u16 first;
  } cases[] = {{12, '~'}, {0, 0x3161}};
  for (const auto& c : cases) {
    InkC ink = MakeInkC({Wave(c.amplitude)});
    RCRESULT list = ListOf({{'~', 50}, {0x3161, 55}});
    MIXPAIR_PairwiseRecognize(&ctx, &ink, &_cvtData, &list, nullptr);
    EXPECT_EQ(list.cand[0].code, c.first) << c.amplitude;
  }
  // Without a jamo in the list nothing is resampled or decided.
  InkC ink = MakeInkC({Wave(0)});
  RCRESULT symbols = ListOf({{'~', 50}, {'-', 55}});
  MIXPAIR_PairwiseRecognize(&ctx, &ink, &_cvtData, &symbols, nullptr);
  EXPECT_EQ(symbols.cand[0].code, '~');
}

}  // namespace

namespace {

// One-stroke 디 and 그, two-stroke 오, each against the Latin letter it
// resembles.
TEST(MixedSimilar, SyllablesAgainstTheLettersTheyResemble) {
  // After the leftward bar, the stem and the foot, the pen rises to (45, 5) and draws the long
  // vowel stem down to y = 60.
  const Stroke di = Concat(Concat(Line(40, 10, 10, 10, 6), Line(10, 10, 10, 50, 8)),
                           Concat(Concat(Line(10, 50, 35, 50, 5), Line(35, 50, 45, 5, 9)), Line(45, 5, 45, 60, 11)));
  // Begins at (40, 25) and goes up before it turns left, the opposite of the bar that starts the
  // syllable.
  const Stroke a = Concat(Concat(Concat(Line(40, 25, 35, 5, 5), Line(35, 5, 10, 20, 5)), Line(10, 20, 10, 45, 5)),
                          Concat(Concat(Line(10, 45, 30, 50, 4), Line(30, 50, 40, 30, 4)), Line(40, 30, 42, 50, 4)));
  const Stroke z = Concat(Concat(Line(10, 10, 40, 10, 6), Line(40, 10, 10, 40, 6)), Line(10, 40, 40, 40, 6));
  const Stroke circle = Concat(Concat(Line(30, 10, 10, 30, 5), Line(10, 30, 30, 50, 5)),
                               Concat(Line(30, 50, 50, 30, 5), Line(50, 30, 30, 10, 5)));
  const Stroke ieung = Concat(Concat(Line(25, 5, 10, 17, 4), Line(10, 17, 25, 30, 4)),
                              Concat(Line(25, 30, 40, 17, 4), Line(40, 17, 25, 5, 4)));
  // The stem starts at (25, 30), where the ring has its lowest point, and the bar runs below it.
  // The tail of the Q starts at (30, 30), the middle of its circle.
  const Stroke oBar = Concat(Concat(Line(25, 30, 25, 40, 3), Line(25, 40, 5, 40, 5)), Line(5, 40, 45, 40, 8));
  const struct {
    std::vector<Stroke> ink;
    u16 top;
    u16 second;
    u16 first;
    const char* why;
  } cases[] = {
      {{di}, 0xB514, 'a', 0xB514, "a bar drawn leftwards from the start is 디"},
      {{a}, 0xB514, 'a', 'a', "a bowl begun upwards is an a"},
      {{z}, 0xADF8, 'z', 'z', "a diagonal meeting the foot is a z"},
      {{circle, Line(30, 30, 55, 55, 6)}, 0xC624, 'Q', 'Q', "a tail from inside the circle is a Q"},
      {{ieung, oBar}, 0xC624, 'Q', 0xC624, "a stem and bar under the circle is 오"},
  };
  RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_HANGUL_KSC | RM_UNICODE, 5);
  for (const auto& c : cases) {
    InkC ink = c.ink.size() == 1 ? MakeInkC({c.ink[0]}) : MakeInkC({c.ink[0], c.ink[1]});
    // The syllable leads by 10 in each case, near enough for the rules to decide. An expected
    // syllable therefore means that the order was left alone.
    RCRESULT list = ListOf({{c.top, 50}, {c.second, 60}});
    SimiarMixPairwise(&ctx, &ink, &list);
    EXPECT_EQ(list.cand[0].code, c.first) << c.why;
  }
}

// One-stroke jamo against the symbols they resemble.
TEST(MixedPairRules, JamoAgainstTheSymbolsTheyResemble) {
  const Stroke corner = Concat(Line(10, 10, 10, 50, 8), Line(10, 50, 50, 50, 8));
  const Stroke less = Concat(Line(50, 10, 10, 30, 8), Line(10, 30, 50, 50, 8));
  const Stroke hook = Concat(Line(10, 10, 50, 10, 8), Line(50, 10, 50, 50, 8));
  const Stroke caret = Concat(Line(10, 50, 30, 10, 8), Line(30, 10, 50, 50, 8));
  // Each jamo appears twice with the same list, once drawn as itself and once as the symbol, so
  // the ink alone accounts for the different outcomes.
  const struct {
    Stroke ink;
    u16 top;
    u16 flags;
    u16 symbol;
    u16 first;
    const char* why;
  } cases[] = {
      {corner, 0x3134, 0, '<', 0x3134, "a right-angled corner is ㄴ"},
      {less, 0x3134, 0, '<', '<', "an angle opening right is <"},
      {hook, 0x3131, 1, '^', 0x3131, "a bar and a stem down its right end is ㄱ"},
      {caret, 0x3131, 1, '^', '^', "a peak is ^"},
  };
  RCCONTEXT ctx = ModeOf(RM_SYMBOL | RM_UNICODE | 0x10000001, 5);
  for (const auto& c : cases) {
    InkC ink = MakeInkC({c.ink});
    RCRESULT list = ListOf({{c.top, 50}, {c.symbol, 55}});
    // The list helper takes codes and distances only, so the flags are set afterwards.
    list.cand[0].flags = c.flags;
    MIXPAIR_PairwiseRecognize(&ctx, &ink, &_cvtData, &list, nullptr);
    EXPECT_EQ(list.cand[0].code, c.first) << c.why;
  }
}

// The rules name syllables by internal codes while the lists hold Unicode. If a mapping slipped, a
// decision would name a code that is not in the list and silently change nothing.
TEST(MixedSimilar, TheInternalCodesOfTheRulesAreTheirSyllables) {
  // 니, 디 and 그 as the rules decide them, in Unicode.
  EXPECT_EQ(CODE_Ksa2Unicode(0x9380), 0xB2C8u);
  EXPECT_EQ(CODE_Ksa2Unicode(0x9F80), 0xB514u);
  EXPECT_EQ(CODE_Ksa2Unicode(0x8740), 0xADF8u);
}

}  // namespace

namespace {

// Composes the sentence of three words with 3 candidates into out[8], read
// with the classes of mode; the number of positions written.
i32 ComposeThreeWords(const MATRIXLST& first, const MATRIXLST& second, const MATRIXLST& third, RCRESULT* out,
                      u32 mode = RM_DIGIT) {
  // The words are copied as plain structures and freed below, so the caller hands its lattices
  // over and must not free them again.
  MIXRUNONCTX m{};
  m.words[0] = first;
  m.words[1] = second;
  m.words[2] = third;
  std::vector<MIXPATHSLOT> slots(3 * kMixPathSlots);
  // Three words with three candidates each; the stride used below must match the candidate count
  // given to the composition.
  std::vector<MIXWORDCAND> cands(3 * 3);
  for (i32 w = 0; w < 3; ++w) {
    m.paths[w] = &slots[static_cast<size_t>(w * kMixPathSlots)];
    m.cands[w] = &cands[static_cast<size_t>(w * 3)];
  }
  RCCONTEXT ctx = ModeOf(mode, 3);
  const i32 n = MIXPATH_Matrix2Res(&m, &ctx, 3, out, 8);
  // The sentences have been copied into out by now, so paths and words can go before the caller
  // reads them.
  for (i32 w = 0; w < 3; ++w) MIXPATH_FreeSlots(m.paths[w], kMixPathSlots);
  WORD_FreeMATRIXLST(m.words, 3);
  return n;
}

// Three one-letter words, each read with runners-up; readings 15 or more
// behind their first stay unscored.
TEST(MixedComposition, EachSlotAdvancesTheWordOfTheSmallestStep) {
  RCRESULT out[8] = {};
  ASSERT_EQ(ComposeThreeWords(MakeWord(RowOfBoxes(1, 0), {{0, 0, {{'a', 50}, {'b', 60}, {'c', 90}}}}),
                              MakeWord(RowOfBoxes(1, 40), {{0, 0, {{'x', 50}, {'y', 55}, {'z', 100}}}}),
                              MakeWord(RowOfBoxes(1, 80), {{0, 0, {{'m', 50}, {'n', 80}}}}), out),
            5);
  // Reads one candidate across the five positions: three letters and the two spaces between words.
  auto slot = [&](i32 c) {
    std::string s;
    for (i32 p = 0; p < 5; ++p) s += static_cast<char>(out[p].cand[c].code);
    return s;
  };
  EXPECT_EQ(slot(0), "a x m");
  // The possible steps are 10 for a to b and 5 for x to y. The runner-up n is 30 behind m and z is
  // 50 behind x, so neither takes part.
  EXPECT_EQ(slot(1), "a y m") << "the second word steps by 5";
  EXPECT_EQ(slot(2), "b y m") << "then the first by 10";
  EXPECT_EQ(out[0].nCand, 3);
  EXPECT_EQ(out[7].nCand, 3) << "every position carries the number of slots";
  // The distance belongs to the letter shown, 55 for y, and is not a sum over the sentence.
  EXPECT_EQ(out[2].cand[1].distance, 55);
  EXPECT_EQ(out[5].cand[0].code, 0) << "positions past the sentence are cleared";
}

// A word whose second block nothing reads, between two words that read: the
// line is not read, rather than read without that word or that block.
TEST(MixedComposition, AWordWithoutAPathLeavesTheLineUnread) {
  // Only block 0 of the middle word has a reading. The count of 0 and the empty first position
  // both tell the caller that nothing was read.
  RCRESULT out[8] = {};
  EXPECT_EQ(ComposeThreeWords(MakeWord(RowOfBoxes(1, 0), {{0, 0, {{'a', 50}}}}),
                              MakeWord(RowOfBoxes(2, 40), {{0, 0, {{'x', 50}}}}),
                              MakeWord(RowOfBoxes(1, 80), {{0, 0, {{'m', 50}}}}), out),
            0);
  EXPECT_EQ(out[0].nCand, 0);
}

// A hiragana iteration mark after a katakana, an order the kana checks
// refuse: dropped while another path of the word holds, kept when it is the
// word's only reading, since the strokes are read all the same.
TEST(MixedComposition, AKanaOrderRefusedOnEveryPathStillReads) {
  const struct {
    const char* what;
    std::vector<CellReading> cells;  // of the middle word's two blocks
    i32 length;
    std::u16string word;  // empty: the ya, in whichever size the baseline gives it
  } cases[] = {
      {"a ya read as one character too",
       {{0, 0, {{0x30A2, 50}}}, {1, 1, {{0x309D, 50}}}, {0, 1, {{0x3084, 60}}}},
       1,
       u""},
      {"no other reading", {{0, 0, {{0x30A2, 50}}}, {1, 1, {{0x309D, 50}}}}, 2, u"\u30A2\u309D"},
  };
  for (const auto& c : cases) {
    RCRESULT out[8] = {};
    const i32 n =
        ComposeThreeWords(MakeWord(RowOfBoxes(1, 0), {{0, 0, {{'a', 50}}}}), MakeWord(RowOfBoxes(2, 40), c.cells),
                          MakeWord(RowOfBoxes(1, 120), {{0, 0, {{'m', 50}}}}), out, RM_HIRAGANA | RM_KATAKANA);
    // The 4 are the letters a and m and the two spaces, so the middle word takes positions 2 to n
    // - 3.
    ASSERT_EQ(n, c.length + 4) << c.what;
    std::u16string word;
    for (i32 p = 2; p < n - 2; ++p) word += static_cast<char16_t>(out[p].cand[0].code);
    // Read apart, the pair averages 50 against 60 for the ya, yet the ya must win because the
    // refused order outweighs the better mean.
    if (!c.word.empty()) EXPECT_TRUE(word == c.word) << c.what;
  }
}

}  // namespace

namespace {

TEST(MixedSimilar, NiAgainstTheLettersItResembles) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_HANGUL_KSC | RM_UNICODE, 5);
  // The stem goes down, is retraced to y = 25 and arches over to a second leg. The cup of the u
  // turns at the bottom instead, and the syllable has a square corner there.
  const Stroke n = Concat(Concat(Concat(Line(10, 10, 10, 50, 9), Line(10, 50, 10, 25, 6)),
                                 Concat(Line(10, 25, 25, 15, 5), Line(25, 15, 40, 25, 5))),
                          Line(40, 25, 40, 50, 6));
  const Stroke u = Concat(Concat(Line(10, 10, 10, 45, 8), Concat(Line(10, 45, 25, 50, 4), Line(25, 50, 40, 45, 4))),
                          Concat(Line(40, 45, 40, 10, 8), Line(40, 10, 40, 50, 9)));
  const Stroke ni = Concat(Concat(Line(10, 10, 10, 50, 9), Line(10, 50, 30, 50, 5)),
                           Concat(Line(30, 50, 40, 10, 9), Line(40, 10, 40, 60, 11)));
  // In the second case the ink is an n but the runner-up is u. A decision can only promote a code
  // already in the list; it does not insert one.
  const struct {
    const Stroke* ink;
    u16 second;
    u16 first;
    const char* why;
  } cases[] = {
      {&n, 'n', 'n', "an arch is an n"},
      {&n, 'u', 0xB2C8, "an n decided where the list holds none changes nothing"},
      {&u, 'u', 'u', "a cup with its stem is a u"},
      {&ni, 'n', 0xB2C8, "a corner and a stem is 니"},
  };
  for (const auto& c : cases) {
    InkC ink = MakeInkC({*c.ink});
    RCRESULT list = ListOf({{0xB2C8, 50}, {c.second, 60}});
    SimiarMixPairwise(&ctx, &ink, &list);
    EXPECT_EQ(list.cand[0].code, c.first) << c.why;
  }
}

}  // namespace

namespace {

TEST(MixedPaths, LettersReadApartLiftTheSyllableTheyForm) {
  const struct {
    i16 syllableMean;
    i16 after;
  } cases[] = {{350, 295}, {691, 691}};
  // The lifted mean is 5 better than the 300 of the letters, just enough to lead. At 691 the
  // syllable is too far off, so its mean and its place stay the same.
  for (const auto& c : cases) {
    RCRESULT big = ListOf({{'L', 150}});
    RCRESULT small = ListOf({{'l', 150}});
    RCRESULT ni = ListOf({{0xB2C8, 350}});
    MIXPATHSLOT slots[kMixPathSlots] = {};
    MIXPATH_ResizePathSeg(&slots[0], 2);
    // Segments borrow their candidate lists. These live on the stack, so freeing the slots must
    // leave them untouched.
    slots[0].head->result = &big;
    slots[0].head->next->result = &small;
    slots[0].mean = 300;
    MIXPATH_ResizePathSeg(&slots[1], 1);
    slots[1].head->result = &ni;
    slots[1].mean = c.syllableMean;
    MIXPATH_SplitSyllables(slots, 2);
    const bool lifted = c.after != c.syllableMean;
    // Lifting also moves the path to the front, so the syllable is found in slot 0 afterwards and
    // in slot 1 otherwise.
    EXPECT_EQ(slots[lifted ? 0 : 1].mean, c.after);
    EXPECT_EQ(slots[0].head->result->cand[0].code, lifted ? 0xB2C8 : 'L');
    if (lifted) {
      // The shared list itself is rewritten, so anything else pointing to it sees the new
      // distance: 350 * 295 / 350 = 295.
      EXPECT_EQ(ni.cand[0].distance, 295) << "its distance scaled by 295 / 350";
    }
    MIXPATH_FreeSlots(slots, kMixPathSlots);
  }
}

}  // namespace
