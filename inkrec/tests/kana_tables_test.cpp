/*
 * Checks the kana helpers from the bottom up: first the code tables for type, voiced, half-voiced
 * and small forms and mark placement, then the code that reads a kana in context. Context is
 * tested along two routes. A KANACTX takes one kana at a time and judges it against the one
 * before, while a WORDPATH of candidate lists is measured for its tallest character, which helps
 * decide whether a plain kana was written small. PathFixture builds such a path by hand.
 */
#include "core/kana_tables.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "core/features.h"
#include "core/path_search.h"
#include "kana/kana_recog.h"
#include "support/list_fixture.h"

namespace {

// The types are 1 for plain, 2 for small, 3 for voiced and 4 for half-voiced kana, and 0 for the
// rest. The two scripts are not symmetrical: ヴ is 3 and ヵ and ヶ are 2, but the hiragana ゔ, ゕ and ゖ
// are 0.
TEST(KanaTables, TypesOfTheEdgesOfBothBlocks) {
  struct Case {
    u16 code;
    i32 type;
  };
  const Case cases[] = {
      {u'あ', 1}, {u'ぁ', 2}, {u'が', 3}, {u'ぱ', 4},  {u'ん', 1},  {u'ゔ', 0},  {u'ゕ', 0}, {u'ゖ', 0},  {0x3099, 0},
      {u'゛', 0}, {u'ゝ', 1}, {u'ゞ', 3}, {0x309F, 0}, {0x30A0, 0}, {u'ァ', 2},  {u'ヴ', 3}, {u'ヵ', 2},  {u'ヶ', 2},
      {u'ヷ', 0}, {u'・', 0}, {u'ー', 1}, {u'ヽ', 1},  {u'ヾ', 3},  {0x30FF, 0}, {'A', 0},   {0x3040, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetKanaType(c.code), c.type) << std::hex << c.code;
}

// Every marked form must be of the marked type and have a mark placement.
TEST(KanaTables, MarkedAndSmallFormsAgreeWithTheTypeTable) {
  // A code without a given form comes back unchanged and is skipped below, so a table that lost a
  // row would still pass the loop. These counters catch that. The 43 fits 20 voiced kana in each
  // script plus ゝ, ヽ and ウ.
  i32 voiced = 0, semi = 0, small = 0;
  for (u16 c = 0x3041; c <= 0x30FE; ++c) {
    u16 rec[4] = {};
    const u16 v = GetDakuonCode(c);
    if (v != c) {
      ++voiced;
      EXPECT_EQ(GetKanaType(c), 1) << std::hex << c;
      EXPECT_EQ(GetKanaType(v), 3) << std::hex << c;
      rec[0] = v;
      EXPECT_EQ(GetDakutenMeanPos(rec), 1) << std::hex << v;
    }
    const u16 h = GetHandakuonCode(c);
    if (h != c) {
      ++semi;
      EXPECT_EQ(GetKanaType(h), 4) << std::hex << c;
      rec[0] = h;
      EXPECT_EQ(GetDakutenMeanPos(rec), 1) << std::hex << h;
    }
    const u16 s = GetSmallKana(c);
    if (s != c) {
      ++small;
      EXPECT_EQ(GetKanaType(s), 2) << std::hex << c;
    }
  }
  EXPECT_EQ(voiced, 43);
  EXPECT_EQ(semi, 10);
  EXPECT_EQ(small, 22);
}

TEST(KanaTables, FormsOfSingleCodes) {
  struct Case {
    const char* what;
    u16 got;
    u16 want;
  };
  const Case cases[] = {
      {"か voices to が", GetDakuonCode(u'か'), u'が'},
      {"ゝ voices to ゞ", GetDakuonCode(u'ゝ'), u'ゞ'},
      {"が is no plain kana", GetDakuonCode(u'が'), u'が'},
      {"あ has no voiced form", GetDakuonCode(u'あ'), u'あ'},
      {"ホ takes the circle", GetHandakuonCode(u'ホ'), u'ポ'},
      {"か takes no circle", GetHandakuonCode(u'か'), u'か'},
      {"カ is written small as ヵ", ConvBasicKana2Small(u'カ'), u'ヵ'},
      {"つ is written small as っ", GetSmallKana(u'つ'), u'っ'},
      {"ぁ is already small", GetSmallKana(u'ぁ'), u'ぁ'},
      {"A has no small form", ConvBasicKana2Small('A'), 'A'},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  // ExistDakuonCode accepts a kana that can take a mark as well as one that already has it;
  // ConvertableKana refuses が and ぱ, which are marked already.
  EXPECT_EQ(ExistDakuonCode(u'か') + ExistDakuonCode(u'が') + ExistDakuonCode(u'ぱ') + ExistDakuonCode(u'ヴ'), 4);
  EXPECT_EQ(ExistDakuonCode(u'あ') + ExistDakuonCode('A'), 0);
  EXPECT_EQ(ConvertableKana(u'は') + ConvertableKana(u'か'), 2);
  EXPECT_EQ(ConvertableKana(u'あ') + ConvertableKana(u'が') + ConvertableKana(u'ぱ'), 0);
}

TEST(KanaTables, APlainKanaAndASeparateMarkCompose) {
  struct Case {
    u16 plain;
    u16 mark;
    i32 flag;
    u16 code;
  };
  // A result of 0 means that the pair does not compose. ゾ is the voiced ソ, so リ with a voicing
  // mark gives it only when the flag is 1.
  const Case cases[] = {
      {u'ウ', 0x309B, 0, u'ヴ'}, {u'リ', 0x309B, 1, u'ゾ'}, {u'リ', 0x309B, 0, 0}, {u'は', 0x309C, 0, u'ぱ'},
      {u'か', 0x309C, 0, 0},     {u'か', 0x309B, 1, u'が'}, {u'か', u'ー', 0, 0},  {u'が', 0x309B, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetKanaCompCode(c.plain, c.mark, c.flag), c.code) << std::hex << c.plain << " " << c.mark;
  }
}

TEST(KanaTables, RowsAreCopiedOnlyForKnownCodes) {
  // Slot 0 is both the key and the first value of the row; a hit overwrites the other three slots.
  u16 mark[4] = {u'ヾ', 0, 0, 0};
  ASSERT_EQ(GetDakutenMeanPos(mark), 1);
  EXPECT_EQ(std::vector<u16>(mark, mark + 4), (std::vector<u16>{u'ヾ', 59, 82, 57}));
  u16 small[4] = {u'ユ', 0, 0, 0};
  ASSERT_EQ(GetSmallKanaInfo(small), 1);
  EXPECT_EQ(std::vector<u16>(small, small + 4), (std::vector<u16>{u'ユ', u'ュ', 45, 75}));

  // The sevens show that a miss leaves the caller's slots alone.
  u16 none[4] = {u'あ', 7, 7, 7};
  EXPECT_EQ(GetDakutenMeanPos(none), 0);
  none[0] = u'ヵ';
  EXPECT_EQ(GetSmallKanaInfo(none), 0);
  EXPECT_EQ(std::vector<u16>(none, none + 4), (std::vector<u16>{u'ヵ', 7, 7, 7}));
  EXPECT_EQ(GetDakutenMeanPos(nullptr), 0);
  EXPECT_EQ(GetSmallKanaInfo(nullptr), 0);
}

TEST(KanaContext, EachKanaIsCheckedAgainstTheOneBefore) {
  struct Case {
    const char* what;
    u32 mode;
    u16 prev;  // 0: first of the word
    u16 code;
    i32 ok;
  };
  // Small ya, yu and yo need a kana such as き or し before them, in the same script. Mode 1 lifts
  // this rule and the one for the kana after っ, but ゞ after あ stays refused. At the start of a
  // word っ and ゃ pass and ゝ does not.
  const Case cases[] = {
      {"small ya after ki", 0, u'き', u'ゃ', 1},
      {"small yo after shi", 0, u'し', u'ょ', 1},
      {"small ya after ka", 0, u'か', u'ゃ', 0},
      {"small ya after a, below ki", 0, u'あ', u'ゃ', 0},
      {"small yu after n, past the list", 0, u'ん', u'ゅ', 0},
      {"small ya after ka with the rules off", 1, u'か', u'ゃ', 1},
      {"katakana small yu after shi", 0, u'シ', u'ュ', 1},
      {"katakana small ya after ka", 0, u'カ', u'ャ', 0},
      {"katakana small ya after a hiragana ki", 0, u'き', u'ャ', 0},
      {"ka after small tsu", 0, u'っ', u'か', 1},
      {"pa after small tsu", 0, u'っ', u'ぱ', 1},
      {"na after small tsu", 0, u'っ', u'な', 0},
      {"a after small tsu", 0, u'っ', u'あ', 0},
      {"na after small tsu with the rules off", 1, u'っ', u'な', 1},
      {"small tsu first", 0, 0, u'っ', 1},
      {"small ya first", 0, 0, u'ゃ', 1},
      {"voiced iteration after ka", 0, u'か', u'ゞ', 1},
      {"voiced iteration after a", 0, u'あ', u'ゞ', 0},
      {"voiced iteration after katakana a", 0, u'ア', u'ゞ', 0},
      {"voiced iteration after a with the rules off", 1, u'あ', u'ゞ', 0},
      {"iteration after a", 0, u'あ', u'ゝ', 1},
      {"iteration first", 0, 0, u'ゝ', 0},
      {"katakana iteration after a", 0, u'ア', u'ヽ', 1},
      {"katakana iteration after hiragana a", 0, u'あ', u'ヽ', 0},
      {"katakana voiced iteration after ka", 0, u'カ', u'ヾ', 1},
      {"katakana voiced iteration after a", 0, u'ア', u'ヾ', 0},
  };
  for (const Case& c : cases) {
    KANACTX* ctx = KANACTX_Create(c.mode);
    ASSERT_NE(ctx, nullptr);
    // This call only sets up the previous kana; without it the code under test is the first of the
    // word.
    if (c.prev != 0) KANACTX_Append(ctx, c.prev);
    EXPECT_EQ(KANACTX_Append(ctx, c.code), c.ok) << c.what;
    EXPECT_EQ(ctx->prev, c.code) << c.what;
    KANACTX_Close(ctx);
  }
}

TEST(KanaContext, ANewWordForgetsThePreviousKana) {
  KANACTX* ctx = KANACTX_Create(0);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(KANACTX_Append(ctx, u'か'), 1);
  EXPECT_EQ(KANACTX_Append(ctx, u'ゃ'), 0);
  EXPECT_EQ(KANACTX_Append(ctx, u'ゃ'), 0) << "a refused kana still becomes the previous one";
  KANACTX_BeginCheck(ctx);
  EXPECT_EQ(KANACTX_Append(ctx, u'ゃ'), 1);
  KANACTX_Close(ctx);
  KANACTX_Close(nullptr);
  KANACTX_BeginCheck(nullptr);
  EXPECT_EQ(KANACTX_Append(nullptr, u'あ'), 0);
}

TEST(KanaContext, TheLowestStrokeWinsTiesForTheLaterOne) {
  auto cvt = std::make_unique<CvtData>();
  EXPECT_EQ(KANAPAIR_GetMaxYStroke(cvt.get()), 0u);
  EXPECT_EQ(KANAPAIR_GetMaxYStroke(nullptr), 0u);
  // Strokes 1 and 2 share the largest maxY, 80, and the later index is expected. An answer of 0 is
  // ambiguous: it can mean stroke 0, no strokes or a null buffer.
  const u16 maxY[] = {50, 80, 80, 20};
  cvt->nStrokes = 4;
  for (int i = 0; i < 4; ++i) cvt->strokes[i].box.maxY = maxY[i];
  EXPECT_EQ(KANAPAIR_GetMaxYStroke(cvt.get()), 2u);
  cvt->nStrokes = 200;  // never read past the stroke buffer
  EXPECT_EQ(KANAPAIR_GetMaxYStroke(cvt.get()), 2u);
}

// Both end rows belong to the rectangle, so Rows(0, 99) is 100 high and Rows(40, 39) is 0 high.
InkRect Rows(i16 top, i16 bottom) { return InkRect{top, 0, 10, bottom}; }

TEST(KanaContext, SmallPositionByNeighboursAndBasicSize) {
  const InkRect full = Rows(0, 99);
  const InkRect lowerHalf = Rows(50, 99);
  const InkRect lowThird = Rows(70, 99);
  const InkRect flat = Rows(40, 39);  // no height
  struct Case {
    const char* what;
    u16 code;
    const InkRect* prev;
    InkRect box;
    const InkRect* next;
    i32 basic;
    i32 small;
  };
  // Position and height are added as percentages, and the kana is small when the sum is below its
  // own two limits, 73 + 70 = 143 for や. The cases fit a position counted up from the neighbours'
  // bottom: a full や gives 100 + 100 = 200 and stays plain. Without neighbours the position is
  // 100, so a box 30 high gives 130 and is small.
  const Case cases[] = {
      {"ya at mid-height, half the size: 50 + 50 < 73 + 70", u'や', &full, lowerHalf, &full, 100, 1},
      {"ya of full size", u'や', &full, full, &full, 100, 0},
      {"i at mid-height, half the size: 50 + 50 >= 40 + 50", u'い', &full, lowerHalf, &full, 100, 0},
      {"the nearer neighbour counts", u'や', &full, lowerHalf, nullptr, 100, 1},
      {"no neighbours count as 100", u'や', nullptr, lowThird, nullptr, 100, 1},
      {"a flat neighbour counts as none", u'や', &flat, lowThird, &flat, 100, 1},
      {"ka has no small row", u'か', &full, lowerHalf, &full, 100, 0},
      {"no basic size", u'や', &full, lowerHalf, &full, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSmallPos(c.code, c.prev, &c.box, c.next, c.basic), c.small) << c.what;
  EXPECT_EQ(IsSmallPos(u'や', &full, nullptr, &full, 100), 0);
}

// A path over hand-made lists; the nodes form a circle as the search leaves them.
struct PathFixture {
  // The nodes point into lists and to each other, so neither vector may grow once the links are
  // made, and a copy of the fixture would still point at the original.
  std::vector<RCRESULT> lists;
  std::vector<BSEGMENT> nodes;
  WORDPATH path{};

  PathFixture(std::initializer_list<std::pair<u16, InkRect>> chars) {
    for (auto [code, box] : chars) {
      RCRESULT r = ListOf({{code, 100}, {u'ん', 200}});
      r.cand[0].box = box;
      lists.push_back(r);
    }
    nodes.resize(lists.size());
    // The modulo leads the last node back to the first, and a single node to itself, since (0 + 1)
    // % 1 is 0. No link is null, so a walk has to stop by the node count.
    for (size_t i = 0; i < nodes.size(); ++i) {
      nodes[i] = BSEGMENT{static_cast<i16>(i), static_cast<i16>(i), 0, &lists[i], &nodes[(i + 1) % nodes.size()]};
    }
    path = WORDPATH{nodes.empty() ? nullptr : &nodes[0], static_cast<i16>(nodes.size()), 0};
  }
};

TEST(KanaContext, BasicSizeIsTheTallestCharacter) {
  // The heights are 90, 60 and 50, so 90 wins although や reaches lower. An empty path gives 0, but
  // a null path or a node without a result gives -1.
  PathFixture p({{u'き', Rows(0, 89)}, {u'や', Rows(40, 99)}, {u'く', Rows(10, 59)}});
  EXPECT_EQ(GetBasicCharSize(&p.path), 90);
  PathFixture none({});
  EXPECT_EQ(GetBasicCharSize(&none.path), 0);
  EXPECT_EQ(GetBasicCharSize(nullptr), -1);
  p.nodes[1].result = nullptr;
  EXPECT_EQ(GetBasicCharSize(&p.path), -1);
  p.nodes[0].next = nullptr;
  EXPECT_EQ(GetBasicCharSize(&p.path), -1) << "a broken circle is no crash";
}

TEST(KanaContext, APlainKanaWrittenSmallGetsItsSmallFormFirst) {
  // The tallest character is 100 high, so や scores 50 + 50 = 100, below its 143, and ゃ goes in
  // before it.
  PathFixture p({{u'き', Rows(0, 99)}, {u'や', Rows(50, 99)}, {u'く', Rows(0, 99)}, {u'あ', Rows(0, 99)}});
  KANA_ConvBasic2Small(&p.path);
  EXPECT_EQ(Codes(p.lists[1]), (std::vector<u16>{u'ゃ', u'や', u'ん'}));
  EXPECT_EQ(p.lists[1].cand[1].distance, 100) << "both copies keep the entry's distance";
  EXPECT_EQ(Codes(p.lists[3]), (std::vector<u16>{u'あ', u'ん'})) << "a full-size あ stays";

  // A lone character is its own tallest, so it measures 100% of the basic size.
  PathFixture one({{u'や', Rows(50, 99)}});
  KANA_ConvBasic2Small(&one.path);
  EXPECT_EQ(Codes(one.lists[0]), (std::vector<u16>{u'や', u'ん'}));

  PathFixture broken({{u'き', Rows(0, 99)}, {u'や', Rows(50, 99)}});
  broken.nodes[0].next = nullptr;
  KANA_ConvBasic2Small(&broken.path);
  EXPECT_EQ(Codes(broken.lists[1]), (std::vector<u16>{u'や', u'ん'}));
  KANA_ConvBasic2Small(nullptr);
}

TEST(KanaContext, SmallFormsAreInsertedBesideEachPlainKana) {
  struct Case {
    const char* what;
    std::vector<u16> codes;
    u32 smallFirst;
    std::vector<u16> want;
  };
  const std::vector<Case> cases = {
      {"small first", {u'あ', u'か', u'つ'}, 1, {u'ぁ', u'あ', u'か', u'っ', u'つ'}},
      {"small after", {u'あ', u'か', u'つ'}, 0, {u'あ', u'ぁ', u'か', u'つ', u'っ'}},
      {"no plain kana with a small form", {u'か', u'ぁ'}, 1, {u'か', u'ぁ'}},
  };
  for (const Case& c : cases) {
    RCRESULT r{};
    for (u16 code : c.codes) r.cand[r.nCand++].code = code;
    zelInsertSmallKanaToCand(&r, c.smallFirst);
    EXPECT_EQ(Codes(r), c.want) << c.what;
  }
  // A full list loses its last entry; no write lands past the 20th.
  RCRESULT full{};
  full.nCand = kMaxCands;
  for (int i = 0; i < kMaxCands; ++i) full.cand[i].code = u'か';
  // The last place goes to whichever of the pair comes first: with small first っ takes it and つ
  // drops out, otherwise つ stays and っ finds no room.
  full.cand[kMaxCands - 1].code = u'つ';
  RCRESULT after = full;
  zelInsertSmallKanaToCand(&full, 1);
  EXPECT_EQ(full.nCand, kMaxCands);
  EXPECT_EQ(full.cand[kMaxCands - 1].code, u'っ');
  zelInsertSmallKanaToCand(&after, 0);
  EXPECT_EQ(after.cand[kMaxCands - 1].code, u'つ');
  RCRESULT bad{};
  // A count beyond the array is brought down to kMaxCands before it can be used as an index.
  bad.nCand = 300;
  zelInsertSmallKanaToCand(&bad, 1);
  EXPECT_EQ(bad.nCand, kMaxCands);
  zelInsertSmallKanaToCand(nullptr, 1);
}

}  // namespace
