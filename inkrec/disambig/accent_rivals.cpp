// Which rival accents an accented top letter is tried against, in what order,
// and the size tests of dot-like accent strokes.
#include "disambig/accent_rivals.h"

#include "core/shape_measures.h"
#include "disambig/accent.h"
#include "disambig/euro_lang.h"
#include "disambig/pair_probe.h"
#include "disambig/top_access.h"

namespace {

using AccentRule = i32 (*)(FetStroke*, i32);

// A trial: the rival accent, the rule and the answer that lets the rival
// win. skip holds the accent kinds of the current top that leave the trial
// out, need (when not 0) the only kinds that run it; a trial that wants 0
// holds when the rule answers anything but circumflex.
struct Trial {
  // Accent kind whose letter GetCorrespondCode builds for this trial; that letter becomes the top
  // when the trial holds.
  i32 rival;
  const char* name;
  AccentRule rule;
  i32 want;
  u16 skip;
  u16 need;
  // Ends the walk once this trial has changed the top. A trial that does not hold lets the walk go
  // on even when this is set.
  bool last;
};

constexpr u16 K(i32 kind) { return static_cast<u16>(1u << kind); }
// Lies outside the AccentType values, so it cannot be mistaken for a kind that a rule answers.
constexpr i32 kAnyButCircumflex = -1;

// Expands one token into both the name string and the function pointer, so a table entry cannot
// pair a rule with another rule's name.
#define RULE(r) #r, r

// Order matters, since each trial sees the top left by the ones before it. The macron trial asks a
// grave-or-macron rule, which answers macron for whatever is not a steep grave. Without its skip
// mask it would therefore overwrite an acute that has just won.
const Trial kGraveTrials[] = {
    {kAccentAcute, RULE(pair_acute_from_grave), kAccentAcute, 0, 0, false},
    {kAccentMacron, RULE(pair_grave_from_macron), kAccentMacron, K(kAccentAcute), 0, false},
    {kAccentCircumflex, RULE(pair_circumflex_from_macron), kAccentCircumflex, 0, 0, false},
    {kAccentTilde, RULE(pair_tilde_from_macron), kAccentTilde, 0, 0, false},
    {kAccentCaron, RULE(pair_caron_from_acute), kAccentCaron, 0, 0, false},
};
// The caron trial ends the walk because the macron rule can accept the same stroke. With extent
// 28, depth 5, angle 10 and side 0, a bend of 174 or less gives caron, yet 5 * 5 < 28 and a level
// angle would then give macron.
const Trial kAcuteTrials[] = {
    {kAccentCaron, RULE(pair_caron_from_acute), kAccentCaron, 0, 0, true},
    {kAccentMacron, RULE(pair_macron_from_acute), kAccentMacron, 0, 0, false},
    {kAccentCircumflex, RULE(pair_circumflex_from_acute), kAccentCircumflex, 0, 0, false},
};
// The rule of the dot trial answers circumflex or acute. Run while the top is still a circumflex,
// it turns an acute answer into a win for the dot. The masks on macron and caron keep a grave or
// acute won earlier.
const Trial kCircumflexTrials[] = {
    {kAccentGrave, RULE(pair_grave_from_macron), kAccentGrave, 0, 0, false},
    {kAccentAcute, RULE(pair_acute_from_circumflex), kAccentAcute, 0, 0, false},
    {kAccentMacron, RULE(pair_circumflex_from_macron), kAccentMacron, K(kAccentGrave) | K(kAccentAcute), 0, false},
    {kAccentCaron, RULE(pair_caron_from_circumflex), kAccentCaron, K(kAccentGrave) | K(kAccentAcute),
     K(kAccentCircumflex), false},
    {kAccentTilde, RULE(pair_tilde_from_macron), kAccentTilde, 0, 0, false},
    {kAccentDot, RULE(pair_circumflex_from_acute), kAnyButCircumflex, 0, K(kAccentCircumflex), false},
};
const Trial kTildeTrials[] = {
    {kAccentCircumflex, RULE(pair_circumflex_from_macron), kAccentCircumflex, 0, 0, false},
};
const Trial kRingTrials[] = {
    {kAccentGrave, RULE(pair_grave_from_macron), kAccentGrave, 0, 0, false},
    {kAccentAcute, RULE(pair_acute_from_macron), kAccentAcute, 0, 0, false},
    {kAccentCircumflex, RULE(pair_circumflex_from_ring), kAccentCircumflex, 0, 0, false},
};
const Trial kMacronTrials[] = {
    {kAccentGrave, RULE(pair_grave_from_macron), kAccentGrave, 0, 0, false},
    {kAccentAcute, RULE(pair_acute_from_macron), kAccentAcute, 0, 0, false},
    {kAccentCircumflex, RULE(pair_circumflex_from_macron), kAccentCircumflex, 0, 0, false},
    {kAccentTilde, RULE(pair_tilde_from_macron), kAccentTilde, 0, 0, false},
};
// The macron trial skips grave and acute because a low slanted stroke, of height 5 or less and
// without a turn, also gets macron from its rule.
const Trial kCaronTrials[] = {
    {kAccentGrave, RULE(pair_grave_from_macron), kAccentGrave, 0, 0, false},
    {kAccentAcute, RULE(pair_acute_from_caron), kAccentAcute, 0, 0, false},
    {kAccentCircumflex, RULE(pair_circumflex_from_macron), kAccentCircumflex, 0, 0, false},
    {kAccentTilde, RULE(pair_tilde_from_caron), kAccentTilde, 0, 0, false},
    {kAccentRing, RULE(pair_ring_from_caron), kAccentRing, K(kAccentAcute), 0, false},
    {kAccentMacron, RULE(pair_macron_from_caron), kAccentMacron, K(kAccentGrave) | K(kAccentAcute), 0, false},
};
const Trial kDotTrials[] = {
    {kAccentAcute, RULE(pair_acute_from_caron), kAccentAcute, 0, 0, false},
    {kAccentGrave, RULE(pair_grave_from_macron), kAccentGrave, 0, 0, false},
    {kAccentCircumflex, RULE(pair_circumflex_from_macron), kAccentCircumflex, 0, 0, false},
    {kAccentCaron, RULE(pair_caron_from_acute), kAccentCaron, 0, 0, false},
};

#undef RULE

struct TrialRow {
  const Trial* trials;
  i32 count;
};

// N is deduced from the array, so the count follows the table when trials are added or removed.
template <i32 N>
constexpr TrialRow Row(const Trial (&t)[N]) {
  return {t, N};
}

// By accent kind 0..8; the dieresis has its own rule.
const TrialRow kTrials[kAccentKinds] = {
    Row(kGraveTrials), Row(kAcuteTrials),  Row(kCircumflexTrials), Row(kTildeTrials), {nullptr, 0},
    Row(kRingTrials),  Row(kMacronTrials), Row(kCaronTrials),      Row(kDotTrials),
};

// Kind is the accent of the current top, not the one the walk began with. The range check keeps
// the shift in K within the 16 bits of the masks; kAccentNone, 10, passes it.
bool Runs(const Trial& t, i32 kind) {
  if (kind < 0 || kind >= 16) return false;
  if ((t.skip & K(kind)) != 0) return false;
  return t.need == 0 || (t.need & K(kind)) != 0;
}

bool Holds(const Trial& t, FetStroke* f, i32 s) {
  const i32 answer = PairAsk(t.name, t.rule(f, s));
  return t.want == kAnyButCircumflex ? answer != kAccentCircumflex : answer == t.want;
}

// The largest box height among the strokes other than a and b, divided by 5;
// none gives -32768 / 5.
i32 FifthOfOthers(const CvtData* d, i32 n, i32 a, i32 b) {
  i32 m = -32768;
  for (i32 k = 0; k < n; ++k) {
    // Callers with a single stroke to leave out pass it as both a and b.
    if (k == a || k == b) continue;
    if (d->strokes[k].box.h > m) m = d->strokes[k].box.h;
  }
  return m / 5;
}

// A buffer claiming more strokes than it holds counts as none.
i32 StrokeCount(const CvtData* d) { return d == nullptr || d->nStrokes > kMaxCvtStrokes ? 0 : d->nStrokes; }

// {accent-table row, dieresis letter, double-acute letter}, ended by row 29.
const u16 _unDoubleAccentTbl[][3] = {
    {14, 0x00D6, 0x0150}, {15, 0x00F6, 0x0151}, {22, 0x00DC, 0x0170}, {23, 0x00FC, 0x0171}, {kNoBaseRow, 0, 0},
};

}  // namespace

u16 GetDoubleAccentCode(i32 row, i32 which) {
  // The end row equals kNoBaseRow, GetBaseCode's answer for a letter without a row, so such a
  // letter stops the loop unmatched and gets 0.
  for (i32 k = 0; _unDoubleAccentTbl[k][0] != kNoBaseRow; ++k) {
    if (_unDoubleAccentTbl[k][0] == row) return _unDoubleAccentTbl[k][which == 0 ? 1 : 2];
  }
  return 0;
}

i32 IsDotAccentSize(const CvtData* d, i32 s) {
  const i32 n = StrokeCount(d);
  if (s < 0 || s >= n) return 0;
  const i32 size = d->strokes[s].box.size;
  // A size up to 2 is a dot whatever the other strokes are. Above that it must be strictly under a
  // fifth of the tallest other stroke: with a height of 50, size 9 passes and 10 does not.
  if (size <= 2) return 1;
  return size < FifthOfOthers(d, n, s, s) ? 1 : 0;
}

i32 IsTwoDotAccentSize(const CvtData* d, i32 a, i32 b) {
  const i32 n = StrokeCount(d);
  if (a < 0 || a >= n || b < 0 || b >= n) return 0;
  const i32 m = FifthOfOthers(d, n, a, b);
  // Both strokes must pass, and here equality counts: with a tallest other stroke of 50, two sizes
  // of 10 are dots.
  return d->strokes[a].box.size <= m && d->strokes[b].box.size <= m ? 1 : 0;
}

void LatinDieresisAccentPair(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx) {
  // Two marks and at least one body stroke are needed, hence three strokes.
  if (StrokeCount(d) < 3 || f == nullptr || ctx == nullptr) return;
  u8 a = 0;
  u8 b = 0;
  if (!GetTopTwoStrokeIdx(f, &a, &b)) return;
  const i32 row = GetBaseCode(Top());
  // Dot-sized marks select the dieresis, larger ones the double acute. For row 15 that is 0x00F6
  // or 0x0151.
  const u16 c = GetDoubleAccentCode(row, IsTwoDotAccentSize(d, a, b) ? 0 : 1);
  if (zelIsValidEuroAlpha(ctx, c, _bAlnumWordRec)) SetTop(c);
}

void Latin1_LatinEx_AccentPairWise(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx) {
  if (StrokeCount(d) < 1 || f == nullptr || ctx == nullptr) return;
  const i32 kind = GetAccentType(Top());
  if (kind == kAccentDieresis) {
    LatinDieresisAccentPair(d, f, ctx);
    return;
  }
  // Keeps the index into kTrials in range; a plain letter, kAccentNone, leaves here with the top
  // unchanged.
  if (kind < 0 || kind >= kAccentKinds) return;
  const i32 s = GetTopStrokeIdx(f);
  // Size is tested before shape. When the base has no dotted form, or the languages do not match
  // it, the shape trials below still run.
  if (IsDotAccentSize(d, s)) {
    const u16 c = GetCorrespondCode(kAccentDot, Top());
    if (c != 0 && MatchingEuroLang(ctx, c)) {
      SetTop(c);
      return;
    }
  }
  // The row is fixed by the accent found at the start, even though the top may change during the
  // walk.
  const TrialRow& row = kTrials[kind];
  for (i32 k = 0; k < row.count; ++k) {
    const Trial& t = row.trials[k];
    if (!Runs(t, GetAccentType(Top()))) continue;
    const u16 c = GetCorrespondCode(t.rival, Top());
    // The table and language tests come first, so a rule is asked just for a letter that could
    // become the top. A later win replaces an earlier one.
    if (c == 0 || !MatchingEuroLang(ctx, c) || !Holds(t, f, s)) continue;
    SetTop(c);
    if (t.last) return;
  }
}
