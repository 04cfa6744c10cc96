/*
 * Checks the rules that settle pairs of easily confused jamo after matching, by giving them small
 * hand-made strokes and candidate lists. The single-pair rules and the list rules take much of
 * their geometry from the globals _udSampling and _udPrepData, so a test must fill these before
 * the call. Some rules return a code or a small number, while the dispatchers reorder the list in
 * place, and the tests then look at its first entry. Broken samples and null arguments must leave
 * the list as it was.
 */
#include <gtest/gtest.h>

#include "hangul/pair_rules.h"
#include "support/prep_record.h"

namespace {

// Entries keep the order given, since the rules treat cand[0] as the leader. Nothing checks the
// capacity of cand, so lists must stay short.
RCRESULT List(std::initializer_list<std::pair<u16, u16>> entries) {
  RCRESULT r{};
  for (const auto& [code, dist] : entries) {
    r.cand[r.nCand] = {code, dist, 0, {}};
    ++r.nCand;
  }
  return r;
}

TEST(JasoPairRules, IsInCandsLooksAtTheCountedEntriesOnly) {
  RCRESULT r = List({{kJungA, 10}, {kJungO, 20}});
  // Writes a third entry without raising nCand, so a search that ran past the count of 2 would
  // find it.
  r.cand[2].code = kJungEo;
  EXPECT_EQ(PAIR_IsInCands(&r, kJungO), 1);
  EXPECT_EQ(PAIR_IsInCands(&r, kJungEo), 0) << "past the count";
  EXPECT_EQ(PAIR_IsInCands(nullptr, kJungO), 0);
}

TEST(JasoPairRules, TwoStrokeSiotPenalty) {
  const struct {
    const char* what;
    PREPDATA rec;
    u16 top;
    u16 wantTop, wantSecond;
  } cases[] = {
      {"a first stroke straight down lifts a top of 40 to 100",
       MakePrep({{{20, 0}, {20, 30}, {20, 60}}, {{20, 30}, {50, 60}}}), 40, 100, 110},
      {"a top of 100 or more is never moved", MakePrep({{{20, 0}, {20, 30}, {20, 60}}, {{20, 30}, {50, 60}}}), 100, 100,
       50},
      {"a first stroke down to the left keeps the list",
       MakePrep({{{40, 0}, {30, 30}, {20, 60}}, {{30, 30}, {50, 60}}}), 40, 40, 50},
  };
  for (auto c : cases) {
    _udSampling = c.rec;
    // The second entry is fixed at 50. In the first case both entries rise by 60, 40 to 100 and 50
    // to 110, so the penalty weakens the whole list without changing its order.
    RCRESULT r = List({{kConSiot, c.top}, {kConJiut, 50}});
    Confirm_2stk_SIOT(&r);
    EXPECT_EQ(r.cand[0].distance, c.wantTop) << c.what;
    EXPECT_EQ(r.cand[1].distance, c.wantSecond) << c.what;
  }
}

TEST(JasoPairRules, EdgesOfTheLoneJamoRules) {
  // One stroke: the rules that read a second stroke say "not the consonant".
  _udSampling = MakePrep({{{10, 10}, {40, 10}, {40, 60}}});
  EXPECT_EQ(PAIR_DistinctTIUT_AA(), 2);
  EXPECT_EQ(PAIR_DistinctMIUM_AI(), 2);
  // A straight two-point sample has no bend: ㅡ.
  _udSampling = MakePrep({{{0, 20}, {70, 22}}});
  EXPECT_EQ(PAIR_DistinctNiun_EU(kJungEu, 71), kJungEu);
  // Strokes before the last that reach the top edge: ㅠ.
  _udSampling = MakePrep({{{0, 0}, {70, 0}}, {{25, 2}, {24, 20}}, {{45, 2}, {46, 20}}});
  EXPECT_EQ(PAIR_DistinctUI_YU(), kJungYu);

  // The first two points coincide, so one arm of the corner has no length and no angle can be
  // taken; the rule must hand back the code it was given.
  const BytePoint zeroArm[] = {{10, 0}, {10, 0}, {30, 30}};
  EXPECT_EQ(PAIR_DistinctAA_OO(zeroArm, 3, kJungO), kJungO) << "a corner on an end point";
  // Three points on one diagonal: no point stands off the line, so the candidate comes back
  // unchanged.
  const BytePoint noCorner[] = {{0, 0}, {10, 10}, {20, 20}};
  EXPECT_EQ(PAIR_DistinctEO_UU(noCorner, 3, kJungU), kJungU) << "the corner at the first point";

  InkC ink{};
  ink.nStrokes = 1;
  ink.nPoints = 2;
  // strokeStart holds one entry more than there are strokes; the last one closes the final stroke.
  ink.strokeStart[1] = 2;
  ink.points[0] = {10, 0};
  ink.points[1] = {10, 50};
  EXPECT_EQ(PAIR_DistinctEU_II(&ink, 0), 2) << "upright";
  // Now 100 across and 99 down, just on the flat side of the diagonal, so the answer changes from
  // 2 to 1.
  ink.points[1] = {110, 99};
  EXPECT_EQ(PAIR_DistinctEU_II(&ink, 0), 1) << "rising 99 per 100";
  EXPECT_EQ(PAIR_DistinctEU_II(&ink, 3), 2) << "a stroke the ink does not hold";
}

TEST(JasoPairRules, BarBeforeAStemIsUiWhenWideOrLowWhicheverOfUiAndEoLeads) {
  // A bar from barX to x 40, then a stem at x 50. Clearly wide it is ㅢ's ㅡ,
  // clearly narrow ㅓ's bar; in between, its start low in the box is ㅢ's,
  // high up ㅓ's. The ink is the sample itself, in its own box.
  const auto write = [](u8 barY, u8 barX) {
    const u8 mid = static_cast<u8>((barX + 40) / 2);
    // The third value of a point is its piece type: 1 along the bar, 2 along the stem, 0 on the
    // last point of a stroke, where no piece begins.
    _udSampling = MakePrep({{{barX, barY, 1}, {mid, barY, 1}, {40, barY, 0}}, {{50, 0, 2}, {50, 35, 2}, {50, 71, 0}}});
    // Both globals get the same sample, so a rule sees the same strokes whichever of the two it
    // reads.
    _udPrepData = _udSampling;
    InkC ink{};
    ink.nStrokes = 2;
    ink.nPoints = 6;
    ink.strokeStart[1] = 3;
    ink.strokeStart[2] = 6;
    for (int k = 0; k < 6; ++k) ink.points[k] = {_udSampling.xy[k][0], _udSampling.xy[k][1]};
    return ink;
  };
  // The bar ends at x 40, so barX sets its length: 18 gives 22 units, 0 gives 40 and 36 only 4.
  // Only the 22-unit bar is decided by height, where 55 of 71 counts as low and 30 does not.
  const struct {
    const char* what;
    u8 barY, barX;
    u16 first, second, want;
  } cases[] = {
      {"a low bar: ㅓ on top gives way to ㅢ", 55, 18, kJungEo, kJungUi, kJungUi},
      {"a low bar: ㅢ on top stays", 55, 18, kJungUi, kJungEo, kJungUi},
      {"a bar at the middle: ㅓ on top stays", 30, 18, kJungEo, kJungUi, kJungEo},
      {"a bar at the middle: ㅢ on top gives way to ㅓ", 30, 18, kJungUi, kJungEo, kJungEo},
      {"a low bar with no ㅢ in the list stays ㅓ", 55, 18, kJungEo, kJungU, kJungEo},
      {"a long bar at the middle: ㅓ on top gives way to ㅢ", 30, 0, kJungEo, kJungUi, kJungUi},
      {"a long bar at the middle: ㅢ on top stays", 30, 0, kJungUi, kJungEo, kJungUi},
      {"a short low bar: ㅢ on top gives way to ㅓ", 55, 36, kJungUi, kJungEo, kJungEo},
  };
  const RCCONTEXT rc{10, 0, 0, 0, 0, 0, 0};
  for (const auto& c : cases) {
    InkC ink = write(c.barY, c.barX);
    // The sides follow the ink written above: the bar starts at the left edge, and the stem gives
    // the right edge and the full height. A box that did not match would shift what counts as wide
    // or low.
    const InkRect box{.top = 0, .left = c.barX, .right = 50, .bottom = 71};
    // Distances of 20 and 22 are close, so the order depends on the shape and not on the scores.
    RCRESULT r = List({{c.first, 20}, {c.second, 22}});
    PAIR_JasoVowelRules(&rc, &r, &ink, &box);
    EXPECT_EQ(r.cand[0].code, c.want) << c.what;
  }
}

TEST(JasoPairRules, DispatchersRefuseWhatTheyCannotRead) {
  const RCCONTEXT rc{10, 0, 0, 0, 0, 0, 0};
  InkC ink{};
  ink.nStrokes = 1;
  ink.nPoints = 2;
  ink.strokeStart[1] = 2;
  const InkRect box{0, 0, 50, 50};
  RCRESULT empty{};
  PAIR_JasoConsonantRules(&rc, &empty, &ink, &box);
  PAIR_JasoVowelRules(&rc, &empty, &ink, &box);
  EXPECT_EQ(empty.nCand, 0);
  _udSampling = PREPDATA{};
  // The counts claim 40 strokes and 250 points while the tables behind them are zero, so
  // strokeStart cannot describe them.
  _udSampling.nStrokes = 40;
  _udSampling.nPoints = 250;
  _udPrepData = _udSampling;
  RCRESULT r = List({{kJungI, 10}, {kJungEu, 20}, {kJungEo, 30}});
  r.cand[0].flags = 1;
  PAIR_JasoVowelRules(&rc, &r, &ink, &box);
  PAIR_JasoConsonantVowelRules(&rc, &r, kConGiyuk, kJungI, 10, &ink, &box);
  EXPECT_EQ(r.cand[0].code, kJungI) << "a broken sample gives no opinion";
  // The same demand on the ink: a stroke count of 500 that its two points cannot bear out.
  ink.nStrokes = 500;
  PAIR_JasoConsonantRules(&rc, &r, &ink, &box);
  // With a null context or a null list the call has to return without touching r; the last check
  // proves that ㅣ still leads.
  PAIR_JasoConsonantRules(nullptr, &r, &ink, &box);
  PAIR_JasoConsonantVowelRules(&rc, nullptr, 0, 0, 0, &ink, &box);
  EXPECT_EQ(r.cand[0].code, kJungI);
}

}  // namespace
