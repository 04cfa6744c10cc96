#include <gtest/gtest.h>

#include "core/kana_tables.h"
#include "kana/kana_discrim.h"
#include "kana/kana_pairwise.h"
#include "kana/kana_recog.h"
#include "support/drawn_fet.h"
#include "support/list_fixture.h"

namespace {

InkCInd IndexOfDrawn() {
  InkCInd index;
  InitInkCInd(&index, &DrawnInk());
  return index;
}

// A one-stroke mark: a circle bulges one way only, two ticks in one go
// bend both ways.
TEST(KanaDakutenPairwise, AMarkThatLacksTheShapeOfItsReadingGoesBack) {
  RCCONTEXT rc = ModeOf(RM_HIRAGANA);
  Draw({Through({{50, 10}, {20, 20}, {10, 50}, {20, 80}, {50, 90}, {80, 80}, {90, 50}, {80, 20}, {52, 10}})});
  RCRESULT marks = ListOf({{KANA_DAKUTEN, 300}, {KANA_HANDAKUTEN, 900}});
  KanaDakutenPairwise(&marks, &_cvtData, _pFet, &rc);
  ASSERT_EQ(marks.nCand, 2);
  EXPECT_EQ(Codes(marks), (std::vector<u16>{KANA_HANDAKUTEN, KANA_DAKUTEN}));
  EXPECT_EQ(marks.cand[1].distance, 3300);

  // A far reading that is not borne out leaves the list.
  marks = ListOf({{KANA_HANDAKUTEN, 900}, {KANA_DAKUTEN, 2500}});
  KanaDakutenPairwise(&marks, &_cvtData, _pFet, &rc);
  EXPECT_EQ(Codes(marks), (std::vector<u16>{KANA_HANDAKUTEN}));

  // Two strokes: both readings stand, the list is only sorted.
  Draw({Through({{10, 10}, {20, 40}}), Through({{40, 5}, {50, 35}})});
  marks = ListOf({{KANA_DAKUTEN, 900}, {KANA_HANDAKUTEN, 300}});
  KanaDakutenPairwise(&marks, &_cvtData, _pFet, &rc);
  EXPECT_EQ(Codes(marks), (std::vector<u16>{KANA_HANDAKUTEN, KANA_DAKUTEN}));
}

TEST(BasicKanaPairwise, OnlyAPlainKanaTopIsSplitAndMerged) {
  RCCONTEXT rc = ModeOf(RM_HIRAGANA | RM_KATAKANA);
  Draw({Through({{30, 5}, {28, 70}, {40, 92}, {60, 90}, {82, 70}})});
  InkCInd index = IndexOfDrawn();
  // A voiced top: nothing happens, not even the split.
  RCRESULT list = ListOf({{0x304C, 100}, {'A', 200}, {0x30AB, 300}});
  BasicKanaPairwise(&list, &index, &_cvtData, _pFet, &rc);
  EXPECT_EQ(Codes(list), (std::vector<u16>{0x304C, 'A', 0x30AB}));
  // A plain top: what is not kana leaves; the scripts merge back by distance.
  list = ListOf({{0x305D, 100}, {0x30BD, 200}, {0x308D, 300}, {'A', 400}});
  BasicKanaPairwise(&list, &index, &_cvtData, _pFet, &rc);
  EXPECT_EQ(Codes(list), (std::vector<u16>{0x305D, 0x30BD, 0x308D}));
}

TEST(KanaStrokes, HaOrHeByGapAndHeights) {
  struct Case {
    const char* what;
    std::vector<Stroke> strokes;
    u32 want;
  } cases[] = {
      {"a gap of a quarter of the right stroke's width", {Through({{30, 20}, {10, 80}}), Through({{45, 20}, {85, 80}})},
       0x30CF},
      {"joined at a roof", {Through({{10, 60}, {35, 30}}), Through({{36, 30}, {90, 80}})}, 0x30D8},
      {"apart in height", {Through({{20, 20}, {10, 40}}), Through({{22, 60}, {40, 95}})}, 0x30CF},
  };
  for (const Case& c : cases) {
    Draw(c.strokes);
    EXPECT_EQ(pair_30cf_from_30d8(&_cvtData), c.want) << c.what;
  }
}

TEST(KanaDiscriminators, IOrNiByTheSecondStroke) {
  struct Case {
    const char* what;
    Stroke second;
    u32 want;
  } cases[] = {
      {"bulging only to the left", Through({{70, 20}, {60, 50}, {70, 80}}), 0x3044},
      {"straight", Through({{70, 20}, {70, 80}}), 0x3044},
      {"a short stroke and a long one turning at both ends",
       Through({{40, 30}, {75, 25}, {45, 60}, {50, 85}, {86, 85}}), 0x306B},
  };
  for (const Case& c : cases) {
    Draw({Through({{20, 10}, {15, 50}, {20, 90}}), c.second});
    InkCInd index = IndexOfDrawn();
    EXPECT_EQ(pair_3044_from_306b(&index, &_cvtData, _pFet, 0x3044), c.want) << c.what;
  }
}

TEST(KanaDiscriminators, KatakanaByHooksAndStrokeCount) {
  struct Case {
    const char* what;
    std::vector<Stroke> strokes;
    u32 (*rule)(const InkCInd*, const CvtData*, const FetStroke*, u32);
    u32 code;
    u32 want;
  } cases[] = {
      {"ハ with a straight right stroke", {Through({{35, 20}, {10, 76}}), Through({{60, 20}, {90, 80}})},
       pair_30cf_from_30eb, 0x30CF, 0x30CF},
      {"ル with its right stroke hooked up", {Through({{35, 10}, {30, 60}, {10, 90}}), Through({{60, 5}, {60, 90}, {90, 62}})},
       pair_30cf_from_30eb, 0x30CF, 0x30EB},
      {"ナ with a straight first stroke", {Through({{10, 35}, {90, 35}}), Through({{56, 5}, {56, 60}, {30, 95}})},
       pair_30ca_from_30e4, 0x30CA, 0x30CA},
      {"ヤ with a first stroke hooked down", {Through({{10, 35}, {86, 25}, {70, 55}}), Through({{30, 5}, {56, 95}})},
       pair_30ca_from_30e4, 0x30CA, 0x30E4},
      {"チ or テ needs three strokes", {Through({{10, 35}, {90, 35}}), Through({{50, 5}, {50, 95}})},
       pair_30c1_from_30c6, 0x30C6, 0x30C6},
  };
  for (const Case& c : cases) {
    Draw(c.strokes);
    InkCInd index = IndexOfDrawn();
    EXPECT_EQ(c.rule(&index, &_cvtData, _pFet, c.code), c.want) << c.what;
  }
  // Codes outside the katakana the dispatch knows decide nothing.
  Draw({Through({{10, 35}, {90, 35}}), Through({{50, 5}, {50, 95}})});
  InkCInd index = IndexOfDrawn();
  RCCONTEXT rc = ModeOf(RM_KATAKANA);
  EXPECT_EQ(KatakanaPairwise(&index, &_cvtData, _pFet, 2, &rc, 0x30AC, 0xFF), 0u);
  EXPECT_EQ(KatakanaPairwise(&index, &_cvtData, _pFet, 3, &rc, 0x30CA, 0xFF), 0u);
}

TEST(KanaGeometry, FarthestPointFromALine) {
  const BytePoint pts[12] = {{0, 0}, {10, 10}, {20, 0}, {30, 0}, {40, 0}, {50, 0},
                             {60, 0}, {70, 0}, {80, 0}, {90, 0}, {95, 5}, {100, 0}};
  u16 idx = 0;
  EXPECT_EQ(zelGetMaxDistB(pts, 0, 11, nullptr, nullptr, &idx), 10);
  EXPECT_EQ(idx, 1);
  // Both line points equal: the distance from that point to the last one.
  EXPECT_EQ(zelGetMaxDistB(pts, 0, 11, &pts[3], &pts[3], &idx), 70);
  EXPECT_EQ(idx, 11);
  EXPECT_EQ(zelGetMaxDistB(nullptr, 0, 11, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(zelGetMaxDistB(pts, 5, 6, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(zelGetMaxDistB(pts, -1, 6, nullptr, nullptr, nullptr), 0);
}

}  // namespace
