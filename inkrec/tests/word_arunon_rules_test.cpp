#include <gtest/gtest.h>

#include <cstdlib>

#include "core/area_unit.h"
#include "core/engine_state.h"
#include "core/word_lattice.h"
#include "driver/zel_entry.h"
#include "support/ink_fixture.h"
#include "support/lattice_fixture.h"
#include "support/list_fixture.h"
#include "support/word_ink.h"
#include "word/arunon.h"
#include "word/runon_dot.h"

namespace {

InkC OneStroke() { return MakeInkC({Line(10, 10, 10, 60, 6)}); }

TEST(ArunonRules, ThinStrokesAndSeveralStrokes) {
  RCCONTEXT ctx = ModeOf(RM_DIGIT, 20);
  MATRIXLST word = MakeWord(RowOfBoxes(1, 0), {});
  InkC one = OneStroke();
  RCRESULT thin = ListOf({{'l', 30}, {'1', 60}});
  ARUNON_DistRegulation(&ctx, &one, word.cform, 20, 0, 0, &thin, word.cell);
  EXPECT_EQ(thin.cand[0].distance, 80) << "a thin stroke read too well rises to 80";
  EXPECT_EQ(thin.cand[1].distance, 110);

  InkC three = MakeInkC({Line(0, 0, 0, 9, 3), Line(3, 0, 3, 9, 3), Line(6, 0, 6, 9, 3)});
  RCRESULT m = ListOf({{'m', 900}, {'n', 1000}});
  ARUNON_DistRegulation(&ctx, &three, word.cform, 20, 0, 0, &m, word.cell);
  EXPECT_EQ(m.cand[0].distance, 300);
  EXPECT_EQ(m.cand[1].distance, 400);
  WORD_FreeMATRIXLST(&word, 1);
}

TEST(ArunonRules, PartsThatTogetherReadAsOneLetter) {
  const struct {
    u16 a;
    u16 b;
    u16 joined;
    i16 gap;  // empty columns between the two boxes
    bool rejected;
    const char* why;
  } cases[] = {
      {'l', 'o', 'p', 3, true, "l and o close together are a p"},
      {'l', 'o', 'p', 4, false, "four empty columns keep them apart"},
      {'l', 'o', 'b', 0, false, "joined as b no rule applies"},
      {'c', 'l', 'd', 2, true, "c and l close together are a d"},
      {'o', 'x', 'p', 0, false, "x may not stand second"},
  };
  for (const auto& c : cases) {
    const InkRect prev{0, 0, 9, 20};
    const InkRect cur{0, static_cast<i16>(10 + c.gap), static_cast<i16>(19 + c.gap), 20};
    RCRESULT joined = ListOf({{c.joined, 300}});
    RCRESULT result = ListOf({{c.b, 200}, {'x', 300}});
    ARUNON_Apply3Code_Latin_Rule(c.a, c.b, &joined, &cur, &prev, &result);
    EXPECT_EQ(result.cand[0].distance == kRejectPenalty, c.rejected) << c.why;
  }
}

// The same pair or stroke k times as large, in writing k times as high,
// joins and keeps its dots alike; in writing 100 high the columns count as
// they stand.
TEST(ArunonRules, InkScaledWithItsWritingJoinsAndKeepsItsDotsAlike) {
  for (const i16 k : {1, 2, 4, 8}) {
    _nWritingArea = 100 * k * kAreaParts;
    for (const i16 gap : {3, 4}) {
      const InkRect prev{0, 0, static_cast<i16>(9 * k), static_cast<i16>(20 * k)};
      const InkRect cur{0, static_cast<i16>((10 + gap) * k), static_cast<i16>((19 + gap) * k),
                        static_cast<i16>(20 * k)};
      RCRESULT joined = ListOf({{'p', 300}});
      RCRESULT result = ListOf({{'o', 200}, {'x', 300}});
      ARUNON_Apply3Code_Latin_Rule('l', 'o', &joined, &cur, &prev, &result);
      EXPECT_EQ(result.cand[0].distance == kRejectPenalty, gap == 3) << "gap " << gap << " at " << k;
    }
    for (const i16 size : {6, 7}) {
      const ZelInk ink = MakeZelInk({Line(50 * k, 50 * k, (50 + size) * k, (50 + size) * k, 4)});
      const InkC inkc = MakeInkC({Line(50 * k, 50 * k, (50 + size) * k, (50 + size) * k, 4)});
      const RCCONTEXT ctx = ModeOf(RM_LETTERS, 20);
      EXPECT_EQ(IsDot(&ctx, &inkc, &ink, 0, 1), size == 6 ? 1 : 0) << "a stroke " << size << " across at " << k;
    }
  }
  _nWritingArea = 0;
}

// Boxes that must not touch (t from -1 up), the ink and its writing 2, 4 or
// 8 times larger: touching at size 1 is a column apart at 2x, and still
// touching.
TEST(ArunonRules, TouchingBoxesAttachAlikeAtWholeMultiples) {
  for (const i32 t : {-1, 0, 1}) {
    for (const i16 gap : {0, 1}) {
      for (const i16 k : {1, 2, 4, 8}) {
        _nWritingArea = 100 * k * kAreaParts;
        const InkRect prev{0, 0, static_cast<i16>(9 * k), static_cast<i16>(20 * k)};
        const InkRect cur{0, static_cast<i16>((10 + gap) * k), static_cast<i16>((19 + gap) * k),
                          static_cast<i16>(20 * k)};
        RCRESULT result = ListOf({{'t', 200}});
        EXPECT_EQ(WORD_AttachBlk(&cur, &prev, &result, t, kRejectPenalty), gap == 0 ? 1 : 0)
            << "t " << t << " gap " << gap << " at " << k;
      }
    }
  }
  _nWritingArea = 0;
}

// A gap of 12 empty columns against 9 steps of the writing, in a line of
// writing H high: the writing stands for an area 1.5 H high, so the gap
// stays apart up to H = 96 (9 x 1.44 units = 13 columns) and attaches from
// there on, one unit of writing at a time, with no size where the unit
// doubles.
TEST(ArunonRules, AttachmentMovesWithTheWritingUnitByUnit) {
  const InkRect prev{0, 0, 9, 20};
  const InkRect cur{0, 22, 31, 20};
  for (i32 height = 60; height <= 220; ++height) {
    const ZelInk line = MakeZelInk({Line(0, 0, 31, height, 8)});
    const WritingSizeScope size(&line, true);
    RCRESULT result = ListOf({{'n', 200}});
    EXPECT_EQ(WORD_AttachBlk(&cur, &prev, &result, -8, kRejectPenalty), height <= 96 ? 0 : 1) << "writing " << height;
  }
}

// Cyrillic parts that together read as one letter: the rules answer 0 and act
// on the distance alone.
TEST(ArunonRules, CyrillicPartsThatTogetherReadAsOneLetter) {
  const struct {
    u16 a;
    u16 b;
    u16 joined;
    i16 gap;  // empty columns between the two boxes, negative when they overlap
    i32 after;
    const char* why;
  } cases[] = {
      {0x433, 0x441, 0x430, 8, 1200, "г and с with а close in reading pay 1000"},
      {0x43E, 0x441, 0x430, 1, kRejectPenalty, "о and с one column apart are an а"},
      {0x43E, 0x441, 0x430, 2, 200, "two columns keep о and с apart"},
      {0x43F, 0x433, 0x442, 3, kRejectPenalty, "п and г close together are a т"},
      {0x406, 0x43E, 0x44E, -2, 800, "І overlapping the letter beside it pays 600"},
      {0x440, 0x441, 0x44F, -5, kRejectPenalty, "р and с overlapping by half are a я"},
  };
  for (const auto& c : cases) {
    const InkRect prev{0, 0, 9, 20};
    const InkRect cur{0, static_cast<i16>(10 + c.gap), static_cast<i16>(19 + c.gap), 20};
    RCRESULT joined = ListOf({{c.joined, 300}});
    RCRESULT result = ListOf({{c.b, 200}, {'x', 300}});
    EXPECT_EQ(ARUNON_Apply3Code_Cyrillic_Rule(c.a, c.b, &joined, &cur, &prev, &result), 0) << c.why;
    EXPECT_EQ(result.cand[0].distance, c.after) << c.why;
  }
}

TEST(ArunonRules, BoxRelation) {
  const InkRect a{0, 0, 9, 9};
  const InkRect apart{0, 13, 20, 9};
  const InkRect inside{2, 2, 7, 7};
  EXPECT_EQ(WORD_BlockRelation(&a, &apart).ovX, -3);
  EXPECT_EQ(WORD_BlockRelation(&a, &apart).relation, 2);
  EXPECT_EQ(WORD_BlockRelation(&inside, &a).relation, 0xC3);
  EXPECT_EQ(WORD_BlockRelation(&a, &inside).relation, 0x33);
  // A thin letter over most of its neighbour's columns is rejected.
  RCRESULT l = ListOf({{'l', 100}});
  const InkRect cur{0, 8, 9, 20};
  EXPECT_EQ(WORD_WidthOverlapPenalty(&cur, &a, &l, 10, kRejectPenalty), 1);
  EXPECT_EQ(l.cand[0].distance, kRejectPenalty);
}

// The same two boxes, and the writing, 2, 4 or 8 times larger: a thin
// letter over its neighbour's last columns is judged alike. Counted in
// columns, one column of overlap was 2 of 15 at size 1 and 3 of 29 at 2x.
TEST(ArunonRules, WidthOverlapAlikeAtWholeMultiples) {
  const struct {
    i16 left, right;
    i32 fires;
  } cases[] = {{164, 178, 1}, {165, 178, 0}, {166, 178, 0}, {150, 160, 1}};
  for (const auto& c : cases) {
    for (const i16 f : {1, 2, 4, 8}) {
      _nWritingArea = 100 * f * kAreaParts;
      const InkRect prev{static_cast<i16>(98 * f), static_cast<i16>(111 * f), static_cast<i16>(165 * f),
                         static_cast<i16>(154 * f)};
      const InkRect cur{static_cast<i16>(107 * f), static_cast<i16>(c.left * f), static_cast<i16>(c.right * f),
                        static_cast<i16>(161 * f)};
      RCRESULT l = ListOf({{'l', 34}});
      EXPECT_EQ(WORD_WidthOverlapPenalty(&cur, &prev, &l, 10, kRejectPenalty), c.fires) << c.left << " x" << f;
    }
  }
  _nWritingArea = 0;
}

TEST(ArunonRules, ZeroTouchingItsNeighbour) {
  // Block 1 a 0 of 20 x 20 whose neighbour overlaps it by half or a fifth
  // of the size, or stays apart.
  RCCONTEXT ctx = ModeOf(RM_DIGIT, 20);
  InkC one = OneStroke();
  const struct {
    i16 gap;
    u16 added;
  } cases[] = {{-12, 600}, {-6, 300}, {3, 0}};
  for (const auto& c : cases) {
    std::vector<InkRect> boxes = {{0, 0, 20, 20},
                                  {0, static_cast<i16>(20 + c.gap + 1), static_cast<i16>(40 + c.gap + 1), 20}};
    MATRIXLST word = MakeWord(boxes, {});
    RCRESULT zero = ListOf({{'0', 100}});
    ARUNON_DistRegulation(&ctx, &one, word.cform, 20, 1, 1, &zero, word.cell);
    EXPECT_EQ(zero.cand[0].distance, 100 + c.added) << c.gap;
    WORD_FreeMATRIXLST(&word, 1);
  }
}

// The segmentation of a one-word ink into its matrix.
struct Segmented {
  explicit Segmented(ZelInk ink) : ink_(ink) {
    RCCONTEXT ctx = ModeOf(RM_LETTERS, 5);
    i16 w = 0, h = 0;
    WORD_CharSizeEstimation(_udRectBound, &ink_, &w, &h);
    i16 count = 0;
    blocks_ = ARUNON_BlockSegment(&ctx, &ink_, &count);
    word_.nBlock = static_cast<u16>(count);
    word_.cform = WORD_Blklist2cForm(blocks_, count);
    word_.cell = ARUNON_CharacterSegmentation(&ctx, &ink_, word_.cform, 40, zelRecognizeAlnumSup);
  }
  ~Segmented() {
    WORD_FreeMATRIXLST(&word_, 1);
    WORD_FreeBlock(blocks_);
  }
  const MCELL& Cell(i32 r, i32 c) const { return *WORD_Cell(word_.cell, r, c, word_.nBlock); }
  ZelInk ink_;
  BLOCK* blocks_ = nullptr;
  MATRIXLST word_{};
};

TEST(ArunonSegmentation, ADotBesideAStemCostsMore) {
  Segmented i(MakeZelInk({Line(20, 30, 20, 90, 12), Line(20, 12, 22, 14, 3), Line(80, 12, 82, 14, 3)}));
  ASSERT_NE(i.Cell(1, 1).result, nullptr);
  EXPECT_EQ(i.Cell(1, 1).result->cand[0].code, '.');
  EXPECT_EQ(i.Cell(1, 1).result->cand[0].distance, 500) << "the dot over the stem";
  ASSERT_NE(i.Cell(2, 2).result, nullptr);
  EXPECT_EQ(i.Cell(2, 2).result->cand[0].distance, 200) << "the dot far from any stroke";
}

TEST(ArunonSegmentation, NoCharacterStartsAfterAnUnreadableBlock) {
  // The first stroke has more points than a character may hold.
  Stroke huge;
  for (int k = 0; k < 520; ++k) huge.push_back({static_cast<i16>(10 + k % 20), static_cast<i16>(10 + k / 10)});
  Segmented s(MakeZelInk({huge, Line(60, 10, 60, 60, 10), Line(80, 10, 80, 60, 10)}));
  EXPECT_EQ(s.Cell(0, 0).result, nullptr);
  EXPECT_EQ(s.Cell(1, 1).result, nullptr);
  EXPECT_NE(s.Cell(2, 2).result, nullptr) << "the block after next is read again";
}

TEST(ArunonWord, Bounds) {
  RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_UNICODE, 5);
  RCRESULT out[20] = {};
  ZelInk ink = MakeZelInk({Line(10, 10, 10, 60, 6)});
  ink.nStrokes = 100;
  EXPECT_EQ(ARUNON_WordRecognition(&ctx, &ctx, &ink, out, 20, zelRecognizeAlnumSup), 0);
  ink.nStrokes = 0;
  EXPECT_EQ(ARUNON_WordRecognition(&ctx, &ctx, &ink, out, 20, zelRecognizeAlnumSup), 0);
  ink.nStrokes = 1;
  EXPECT_EQ(ARUNON_WordRecognition(&ctx, &ctx, &ink, out, 0, zelRecognizeAlnumSup), 0);
  EXPECT_EQ(ARUNON_WordRecognition(&ctx, &ctx, nullptr, out, 20, zelRecognizeAlnumSup), 0);
  ZelInk full{};
  for (int s = 0; s < 99; ++s) AddStroke(&full, Line(10 + 12 * s, 10, 10 + 12 * s, 40, 5));
  EXPECT_GT(ARUNON_WordRecognition(&ctx, &ctx, &full, out, 20, zelRecognizeAlnumSup), 0) << "99 strokes are read";
}

}  // namespace

namespace {

// A word of one-stroke blocks whose cells hold the given readings as they
// stand, without the path pass.
struct Cells {
  Cells(const std::vector<InkRect>& boxes, const std::vector<CellReading>& readings) {
    word = MakeWord(boxes, {});
    for (const CellReading& r : readings) {
      MCELL* cell = WORD_Cell(word.cell, r.r, r.c, word.nBlock);
      auto* list = static_cast<RCRESULT*>(std::calloc(1, sizeof(RCRESULT)));
      for (const auto& [code, dist] : r.cands) list->cand[list->nCand++] = {code, dist, 0, {0, 0, 0, 0}};
      cell->result = list;
      cell->distance = static_cast<i16>(r.cands[0].second);
    }
  }
  ~Cells() { WORD_FreeMATRIXLST(&word, 1); }
  RCRESULT* At(i32 r, i32 c) { return WORD_Cell(word.cell, r, c, word.nBlock)->result; }
  MATRIXLST word;
};

TEST(ArunonSegmentation, ATwoPartShaMustBeMadeOfItsParts) {
  const struct {
    u16 nibble;
    u16 first;
    u16 second;
    u16 top;
    const char* why;
  } cases[] = {
      {1, 0x418, 0x418, 1300, "its first part reads И where С belongs"},
      {1, 0x421, 0x418, 300, "С then И make it"},
      {2, 0x418, 0x418, 1300, "И passes first, but the second part must read С"},
      {2, 0x418, 0x441, 300, "И then с make it"},
  };
  for (const auto& c : cases) {
    Cells cells(RowOfBoxes(2, 0), {{0, 0, {{c.first, 200}}}, {1, 1, {{c.second, 200}}}, {0, 1, {{0x428, 300}}}});
    cells.At(0, 1)->cand[0].flags = static_cast<u16>(c.nibble << 8);
    ARUNON_CheckComposites(cells.word.cform, cells.word.cell);
    EXPECT_EQ(cells.At(0, 1)->cand[0].distance, c.top) << c.why;
  }
}

TEST(ArunonSegmentation, AStrokeUnderALetterThatTakesACedilla) {
  // A c of 20 x 20 and a short stroke hanging under its lower third.
  const std::vector<InkRect> boxes = {{0, 0, 20, 20}, {16, 8, 12, 26}};
  const struct {
    u32 lang1;
    u16 letter;
    i32 after;
    const char* why;
  } cases[] = {
      {0x2, 'c', 800, "a selected language writes ç"},
      {0x0, 'c', 200, "with no language no cedilla is looked for"},
      {0x2, 'x', 200, "x takes no cedilla"},
  };
  for (const auto& c : cases) {
    Cells cells(boxes, {{0, 0, {{c.letter, 100}}}, {1, 1, {{'l', 200}}}});
    RCCONTEXT ctx = ModeOf(RM_LETTERS, 20);
    ctx.nEuroLang1 = c.lang1;
    ARUNON_PenaliseMarkStrokes(&ctx, cells.word.cform, cells.word.cell);
    EXPECT_EQ(cells.At(1, 1)->cand[0].distance, c.after) << c.why;
  }
}

}  // namespace
