/*
 * Checks the pairwise rules that settle close kana readings by looking at the shape of the ink.
 * Most tests follow one path: Draw lays down strokes, IndexOfDrawn indexes them where a rule needs
 * it, and the rule or dispatch then reads that index together with the shared _cvtData and _pFet.
 * Because the drawn ink is shared state, Draw has to come before the index and before the call
 * under test. List-level rules are judged by the order, distances and survivors of the candidate
 * list, single rules by the code they return.
 */
#include <gtest/gtest.h>

#include "core/kana_tables.h"
#include "kana/kana_discrim.h"
#include "kana/kana_pairwise.h"
#include "kana/kana_recog.h"
#include "support/drawn_fet.h"
#include "support/kana_writer.h"
#include "support/list_fixture.h"

namespace {

// Indexes whatever was drawn last, so it must follow Draw. The tests take a new index after each
// new drawing; only list or code arguments may change while one index is reused.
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
  // The closed circle is a single stroke, so it bears out the handakuten and not the dakuten. The
  // dakuten starts first at 300, gains 3000 and ends at 3300, behind the handakuten at 900.
  RCRESULT marks = ListOf({{KANA_DAKUTEN, 300}, {KANA_HANDAKUTEN, 900}});
  KanaDakutenPairwise(&marks, &_cvtData, _pFet, &rc);
  ASSERT_EQ(marks.nCand, 2);
  EXPECT_EQ(Codes(marks), (std::vector<u16>{KANA_HANDAKUTEN, KANA_DAKUTEN}));
  EXPECT_EQ(marks.cand[1].distance, 3300);

  // A far reading that is not borne out leaves the list.
  marks = ListOf({{KANA_HANDAKUTEN, 900}, {KANA_DAKUTEN, 2500}});
  // The circle from above is still the drawn ink. This time the dakuten already starts second, at
  // 2500, and is dropped instead of being kept with a larger distance.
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
  // The top, 0x304C, is voiced, so even 'A' keeps its place between the two kana. Any filtering by
  // script would have removed it, which makes it the sign that the list was left whole.
  BasicKanaPairwise(&list, &index, &_cvtData, _pFet, &rc);
  EXPECT_EQ(Codes(list), (std::vector<u16>{0x304C, 'A', 0x30AB}));
  // A plain top: what is not kana leaves; the scripts merge back by distance.
  list = ListOf({{0x305D, 100}, {0x30BD, 200}, {0x308D, 300}, {'A', 400}});
  // The expected order runs hiragana 100, katakana 200, hiragana 300. Joining the two scripts one
  // after the other would put 0x308D ahead of 0x30BD, so this order shows a merge by distance.
  BasicKanaPairwise(&list, &index, &_cvtData, _pFet, &rc);
  EXPECT_EQ(Codes(list), (std::vector<u16>{0x305D, 0x30BD, 0x308D}));
}

// A hiragana top whose template carries the cross-script bit is weighed
// against its katakana look-alike, and the reverse.
TEST(BasicKanaPairwise, LookAlikesAcrossTheScripts) {
  const struct {
    const char* shape;
    u16 top;
    u16 flags;
    u16 other;
    u16 want;
  } cases[] = {
      {"10,40 50,28 80,35 86,55 65,80 35,90", 0x30D5, 4, 0x3064, 0x3064},
      {"25,5 25,90 86,56", 0x3057, 16, 0x30EC, 0x30EC},
      {"30,5 28,70 40,92 60,90 82,70", 0x30EC, 2, 0x3057, 0x3057},
  };
  RCCONTEXT rc = ModeOf(RM_HIRAGANA | RM_KATAKANA);
  // In each row the look-alike starts second, at 200 against 100, and must still come out first.
  // The last two rows are a mirrored pair: し gives way to レ for one shape, and レ gives way to し
  // for the other.
  for (const auto& c : cases) {
    const KanaStrokes written = WriteKana(c.shape, 1, 0, 0);
    Draw(std::vector<Stroke>(written.begin(), written.end()));
    InkCInd index = IndexOfDrawn();
    RCRESULT list = ListOf({{c.top, 100}, {c.other, 200}});
    // ListOf takes only a code and a distance, so the template flags of the top candidate are set
    // by hand. They differ per row: 4 for フ, 16 for し and 2 for レ.
    list.cand[0].flags = c.flags;
    BasicKanaPairwise(&list, &index, &_cvtData, _pFet, &rc);
    // A fatal check, because the next line reads cand[0] and the rule is able to remove
    // candidates.
    ASSERT_GT(list.nCand, 0);
    EXPECT_EQ(list.cand[0].code, c.want) << c.shape;
  }
}

TEST(KanaStrokes, HaOrHeByGapAndHeights) {
  struct Case {
    const char* what;
    std::vector<Stroke> strokes;
    u32 want;
  } cases[] = {
      {"a gap of a quarter of the right stroke's width",
       {Through({{30, 20}, {10, 80}}), Through({{45, 20}, {85, 80}})},
       0x30CF},
      {"joined at a roof", {Through({{10, 60}, {35, 30}}), Through({{36, 30}, {90, 80}})}, 0x30D8},
      {"apart in height", {Through({{20, 20}, {10, 40}}), Through({{22, 60}, {40, 95}})}, 0x30CF},
  };
  // In the first row the left stroke ends at x 30 and the right one spans 45 to 85: the gap of 15
  // exceeds a quarter of the width 40, which is 10, so ハ. In the second the gap is 1 against a
  // width of 54, and the heights overlap, so ヘ. In the third the gap of 2 is under a quarter of
  // 18, but the strokes cover y 20 to 40 and 60 to 95, and that separation in height gives ハ.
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
  // The first stroke is the same in all rows, so only the second one can change the answer. The
  // rule is given 0x3044 as the current reading: the first two rows keep it, and only the long
  // stroke that turns at both ends moves it to 0x306B.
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
    // The rules under test share this signature, which lets one table hold them. The last argument
    // is the current reading; a rule either hands it back or returns its rival, as in the ル row,
    // where 0x30CF goes in and 0x30EB comes out.
    u32 (*rule)(const InkCInd*, const CvtData*, const FetStroke*, u32);
    u32 code;
    u32 want;
  } cases[] = {
      {"ハ with a straight right stroke",
       {Through({{35, 20}, {10, 76}}), Through({{60, 20}, {90, 80}})},
       pair_30cf_from_30eb,
       0x30CF,
       0x30CF},
      {"ル with its right stroke hooked up",
       {Through({{35, 10}, {30, 60}, {10, 90}}), Through({{60, 5}, {60, 90}, {90, 62}})},
       pair_30cf_from_30eb,
       0x30CF,
       0x30EB},
      {"ナ with a straight first stroke",
       {Through({{10, 35}, {90, 35}}), Through({{56, 5}, {56, 60}, {30, 95}})},
       pair_30ca_from_30e4,
       0x30CA,
       0x30CA},
      {"ヤ with a first stroke hooked down",
       {Through({{10, 35}, {86, 25}, {70, 55}}), Through({{30, 5}, {56, 95}})},
       pair_30ca_from_30e4,
       0x30CA,
       0x30E4},
      {"チ or テ needs three strokes",
       {Through({{10, 35}, {90, 35}}), Through({{50, 5}, {50, 95}})},
       pair_30c1_from_30c6,
       0x30C6,
       0x30C6},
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
  // 0xFF sets all of the low eight selector bits, so the 0 cannot be blamed on a step among them
  // being left unselected. In the second call the stroke count of 3 comes from the argument, since
  // the drawn ink has only two strokes.
  EXPECT_EQ(KatakanaPairwise(&index, &_cvtData, _pFet, 2, &rc, 0x30AC, 0xFF), 0u);
  EXPECT_EQ(KatakanaPairwise(&index, &_cvtData, _pFet, 3, &rc, 0x30CA, 0xFF), 0u);
}

// Kana as the stroke data writes them, read by the dispatch with the top code
// of a look-alike and the selector bit of one step: the step finds the kana
// that was written.
TEST(KanaDispatch, EachStepFindsTheKanaWrittenForIt) {
  // In every row the wanted code differs from the top code and is never 0, so neither an unchanged
  // reading nor an undecided step can pass. For example, the ink "65,5 25,50 65,95" is read with
  // top 0x3057 and bit 0x1, and must come back as 0x304F. The rule name only labels a failure;
  // which step runs depends on the top, the bit and the stroke count.
  struct Case {
    const char* rule;
    const char* shape;
    u16 top;
    u16 bit;
    u32 want;
  } cases[] = {
      {"pair_304d_from_3082", "40,5 25,70 35,92 60,95 80,80 / 15,30 66,28 / 15,55 66,52", 0x304D, 0x1, 0x3082},
      {"pair_304f_from_3093", "56,5 15,95 35,55 50,50 56,86 86,70", 0x304F, 0x2, 0x3093},
      {"pair_3055_from_3061", "15,30 80,25 / 40,5 30,60 55,48 75,55 76,75 55,92 35,96", 0x3055, 0x4, 0x3061},
      {"pair_304f_from_3057", "65,5 25,50 65,95", 0x3057, 0x1, 0x304F},
      {"pair_3061_from_3092", "15,20 70,15 / 45,5 20,55 60,40 65,56 76,45 40,65 45,90 80,92", 0x3061, 0x4, 0x3092},
      {"pair_3059_from_3061", "10,30 90,28 / 55,5 55,55 45,62 38,52 45,45 55,50 55,75 40,96", 0x3061, 0x1, 0x3059},
      {"pair_3064_from_309d", "35,20 65,55 30,90", 0x3064, 0x1, 0x309D},
      {"pair_305d_from_308b", "30,10 65,8 25,45 82,40 50,55 40,75 50,95 76,95", 0x3066, 0x1, 0x305D},
      {"pair_3066_from_3068", "10,25 90,15 55,30 40,55 50,85 76,95", 0x3068, 0x2, 0x3066},
      {"pair_305f_from_306a_1", "10,30 50,28 / 35,5 15,95 / 56,52 86,48 / 56,76 60,90 90,90", 0x306A, 0x1, 0x305F},
      {"pair_305f_from_306a_2", "10,30 50,28 / 35,5 15,95 / 56,52 86,48 56,76 60,90 90,90", 0x306A, 0x2, 0x305F},
      {"pair_3044_from_306b", "20,20 17,50 22,75 30,86 36,78 / 70,30 80,50 82,72", 0x306B, 0x1, 0x3044},
      {"pair_3086_from_308f", "15,20 12,70 20,86 25,60 45,35 76,40 80,65 60,86 40,80 / 50,10 55,60 45,96", 0x306D, 0x2,
       0x3086},
      {"pair_3066_from_3072", "10,25 90,15 55,30 40,55 50,85 76,95", 0x3072, 0x1, 0x3066},
      {"pair_3064_from_3078", "10,40 50,28 80,35 86,55 65,80 35,90", 0x3078, 0x1, 0x3064},
      {"pair_304d_from_307e", "20,20 70,15 / 20,40 76,35 / 40,5 70,65 / 30,72 35,90 72,95", 0x307E, 0x2, 0x304D},
      {"pair_304a_from_3080", "10,28 60,25 / 35,5 35,75 30,90 15,86 14,70 40,60 65,62 76,76 66,92 50,96 / 72,20 88,35",
       0x3080, 0x1, 0x304A},
      {"pair_306c_from_3081", "20,15 35,86 / 56,10 35,70 15,80 15,55 45,35 80,45 86,70 70,90 55,80 70,75 90,95", 0x3081,
       0x1, 0x306C},
      {"pair_307e_from_3082", "15,20 86,18 / 15,45 86,42 / 50,5 52,75 40,90 25,85 35,72 60,78 86,95", 0x3082, 0x1,
       0x307E},
      {"pair_3055_from_3088", "15,30 76,25 / 40,5 66,58 45,68 35,76 40,90 72,95", 0x3088, 0x1, 0x3055},
      {"pair_3061_from_3089", "15,30 80,25 / 40,5 30,60 55,48 75,55 76,75 55,92 35,96", 0x3089, 0x8, 0x3061},
      {"pair_3046_from_3089", "35,5 62,14 / 25,42 50,35 70,40 73,60 60,80 35,95", 0x3089, 0x4, 0x3046},
      {"pair_3089_from_308d", "30,10 65,8 25,45 82,40 50,55 40,75 50,95 76,95", 0x3089, 0x1, 0x305D},
      {"pair_3044_from_308a", "20,20 17,50 22,75 30,86 36,78 / 70,30 80,50 82,72", 0x308A, 0x1, 0x3044},
      {"pair_308b_from_308d", "25,10 70,10 25,55 60,45 80,65 65,90 40,96", 0x308B, 0x4, 0x308D},
      {"pair_308c_from_308f", "30,5 30,95 / 10,35 40,28 15,80 45,40 76,45 86,70 70,88 50,92", 0x308C, 0x1, 0x308F},
      {"pair_306d_from_308c", "30,5 30,95 / 10,30 40,25 15,80 45,40 75,45 80,70 65,88 50,80 65,75 90,92", 0x308C, 0x2,
       0x306D},
      {"pair_308b_from_3090", "25,10 70,10 25,55 60,45 80,65 65,90 40,92 30,82 45,76 56,90", 0x308D, 0x2, 0x308B},
      {"pair_3055_from_3092", "15,30 76,25 / 40,5 66,58 45,68 35,76 40,90 72,95", 0x3092, 0x2, 0x3055},
      {"pair_3064_from_308d", "10,40 50,28 80,35 86,55 65,80 35,90", 0x309D, 0x1, 0x3064},
      {"pair_30a2_from_30d5", "15,20 86,20 70,60 30,95", 0x30A2, 0x1, 0x30D5},
      {"pair_30e6_from_30f1", "15,30 76,30 70,85 / 10,85 90,85", 0x30A8, 0x2, 0x30E6},
      {"pair_30af_from_30b1_1", "40,5 15,45 / 35,20 80,20 60,65 25,95", 0x30B1, 0x1, 0x30AF},
      {"pair_30c1_from_30e2", "20,15 80,15 / 10,46 90,46 / 46,15 46,80 56,90 90,90", 0x30C1, 0x10, 0x30E2},
      {"pair_30c1_from_30f2", "15,15 80,15 / 15,46 80,46 / 80,15 70,60 30,95", 0x30C1, 0x8, 0x30F2},
      {"pair_30c1_from_30c6", "25,10 76,10 / 10,40 90,40 / 50,40 50,70 35,95", 0x30C1, 0x4, 0x30C6},
      {"pair_30ad_from_30c1", "15,30 80,25 / 10,58 90,52 / 42,5 58,95", 0x30C1, 0x1, 0x30AD},
      {"pair_30c4_from_30ef", "40,5 15,45 / 35,20 80,20 60,65 25,95", 0x30C4, 0x1, 0x30AF},
      {"pair_30c6_from_30e9", "25,10 76,10 / 15,35 86,35 70,70 35,95", 0x30C6, 0x1, 0x30E9},
      {"pair_30ca_from_30e1", "10,35 90,35 / 56,5 56,60 30,95", 0x30C8, 0x4, 0x30CA},
      {"pair_30b9_from_30cc_30de_2", "15,20 80,20 50,65 15,92 / 52,60 86,90", 0x30CC, 0x1, 0x30B9},
      {"pair_30cf_from_30eb", "35,10 30,60 10,90 / 60,5 60,90 90,66", 0x30CF, 0x1, 0x30EB},
      {"pair_30bb_from_30d2", "10,46 86,35 66,56 / 35,5 35,80 45,90 86,90", 0x30D2, 0x1, 0x30BB},
      {"pair_30d8_from_30fd", "35,25 66,66", 0x30D8, 0x2, 0x30FD},
      {"pair_30bb_from_30e4", "10,46 86,35 66,56 / 35,5 35,80 45,90 86,90", 0x30DE, 0x4, 0x30BB},
      {"pair_30a2_from_30de_2", "15,15 85,15 70,35 56,45 / 50,30 45,70 20,95", 0x30DE, 0x2, 0x30A2},
      {"pair_30ca_from_30e4", "10,35 90,35 / 56,5 56,60 30,95", 0x30E4, 0x2, 0x30CA},
      {"pair_30ab_from_30e4", "15,35 80,32 78,76 65,92 56,85 / 45,5 40,56 15,95", 0x30E4, 0x4, 0x30AB},
      {"pair_30cb_from_30f3", "25,25 76,25 / 10,80 90,80", 0x30E6, 0x1, 0x30CB},
      {"pair_30b3_from_30e6", "15,20 85,20 85,85 / 15,85 85,85", 0x30E6, 0x4, 0x30B3},
      {"pair_30a6_from_30e9", "50,5 50,20 / 15,46 15,25 85,25 80,60 50,95", 0x30E9, 0x2, 0x30A6},
      {"pair_30bd_from_30ea_1", "20,20 35,46 / 80,15 65,60 30,95", 0x30EA, 0x1, 0x30BD},
      {"pair_30af_from_30ef", "40,5 15,45 / 35,20 80,20 60,65 25,95", 0x30EF, 0x1, 0x30AF},
      {"pair_30a8_from_30f1_2", "20,15 80,15 / 50,15 50,85 / 10,85 90,85", 0x30F1, 0x2, 0x30A8},
  };
  for (const Case& c : cases) {
    const KanaStrokes written = WriteKana(c.shape, 1, 0, 0);
    // The dispatch is told the stroke count separately, so it is taken from the written strokes.
    // Top 0x306A shows both forms: た in four strokes goes with bit 0x1, た in three strokes with
    // bit 0x2.
    const i32 n = static_cast<i32>(written.size());
    Draw(std::vector<Stroke>(written.begin(), written.end()));
    InkCInd index = IndexOfDrawn();
    RCCONTEXT rc = ModeOf(RM_HIRAGANA | RM_KATAKANA);
    // 0x30A0 is where the Unicode katakana block begins, so a lower top goes to the hiragana
    // dispatch. Only the katakana dispatch also takes the mode context.
    const u32 got = c.top < 0x30A0 ? HiraganaPairwise(&index, &_cvtData, _pFet, n, c.top, c.bit)
                                   : KatakanaPairwise(&index, &_cvtData, _pFet, n, &rc, c.top, c.bit);
    EXPECT_EQ(got, c.want) << c.rule << ": " << c.shape;
  }
}

TEST(KanaGeometry, FarthestPointFromALine) {
  const BytePoint pts[12] = {{0, 0},  {10, 10}, {20, 0}, {30, 0}, {40, 0}, {50, 0},
                             {60, 0}, {70, 0},  {80, 0}, {90, 0}, {95, 5}, {100, 0}};
  u16 idx = 0;
  // Both range ends are inclusive. The line from the first to the last point lies on y = 0, so a
  // point's distance is its y: 10 at index 1 beats 5 at index 10.
  EXPECT_EQ(zelGetMaxDistB(pts, 0, 11, nullptr, nullptr, &idx), 10);
  EXPECT_EQ(idx, 1);
  // Both line points equal: the distance from that point to the last one.
  EXPECT_EQ(zelGetMaxDistB(pts, 0, 11, &pts[3], &pts[3], &idx), 70);
  EXPECT_EQ(idx, 11);
  EXPECT_EQ(zelGetMaxDistB(nullptr, 0, 11, nullptr, nullptr, nullptr), 0);
  // Points 5 and 6 are neighbours, so no point lies between the two ends and the result is 0. The
  // null array before it and the negative start after it also give 0.
  EXPECT_EQ(zelGetMaxDistB(pts, 5, 6, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(zelGetMaxDistB(pts, -1, 6, nullptr, nullptr, nullptr), 0);
}

}  // namespace
