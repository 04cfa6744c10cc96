// The final consonant against the vowel: reaching up into the vowel or out
// to its right.
#include "core/geometry.h"
#include "hangul/jaso_stages.h"
#include "hangul/position.h"

using namespace position;

namespace {

BytePoint SP(i32 i) {
  if (i < 0 || i >= _udSampling.nPoints || i >= kPrepMaxPoints) return {0, 0};
  return {_udSampling.xy[i][0], _udSampling.xy[i][1]};
}

void AddScore(i16& s, i32 v) { s = static_cast<i16>(s + v); }

// Upward reach into the vowel. The listed shapes get 6 units of grace: u = 9 costs them 3 and the
// others 9.
void RuleU(JUNGCAND* jc, i16 n, i32 u) {
  for (i32 t = 0; t < n; ++t) {
    if (!IsOneOf(jc->jong[t].code, {kB, kN, kS, kSS, kC, kH}))
      AddScore(jc->jong[t].score, u);
    else if (u > 6)
      AddScore(jc->jong[t].score, u - 6);
  }
}

// Here the listed shapes pay in full and the others get the grace, the reverse of RuleU.
void RuleW(JUNGCAND* jc, i16 n, i32 w) {
  for (i32 t = 0; t < n; ++t) {
    if (IsOneOf(jc->jong[t].code, {kG, kGG, kNg, kK, kRG}))
      AddScore(jc->jong[t].score, w);
    else if (w > 6)
      AddScore(jc->jong[t].score, w - 6);
  }
}

}  // namespace

// Takes the vowel's last segment as a chord from its leftmost to its rightmost sampled point and
// measures how far the final's topmost point lies beyond it. A chord follows a slanted bar, which
// a box edge would not.
i16 PAIR_GetJJOverlapPenaltyEU(const JUNGCAND* jc, const u16[4]) {
  const i32 k = jc->nSeg - 1;
  if (k < 0 || k > 4) return 0;
  const i32 np = _udSampling.nPoints;
  i32 a = jc->segFirst[k], b = a;
  if (a >= np) return 0;
  for (i32 i = a + 1; i <= jc->segLast[k] && i < np; ++i) {
    if (SP(i).x < SP(a).x) a = i;
    if (SP(i).x > SP(b).x) b = i;
  }
  i32 t = jc->jongStart;
  if (t >= np) return 0;
  for (i32 i = t + 1; i < np; ++i) {
    if (SP(i).y < SP(t).y) t = i;
  }
  const i32 c = zelRecClockwiseB(SP(a), SP(t), SP(b));
  if (c < 1) return 0;
  const i32 len = newGetPointDistB(SP(a), SP(b));
  if (len == 0) return 0;
  // Truncates before doubling, so a c smaller than len costs nothing.
  return static_cast<i16>(2 * (c / len));
}

void PAIR_CheckJJOverlap(const PREPDATA*, JUNGCAND* jc, i16 n, const u16 J[4], const u16 V[4]) {
  const u16 v = jc->jung;
  if (v == 0x180 || v == 0x240 || v == 0x340) {
    const i32 u = PAIR_GetJJOverlapPenaltyEU(jc, J);
    if (u > 2) {
      AddScore(jc->score, u);
      RuleU(jc, n, u);
    }
    return;
  }
  // Half the vertical overlap: vowel bottom 50 and final top 40 give 5, which RuleU charges to the
  // unlisted shapes only. Unlike the branch above, the hypothesis score stays as it is.
  const i32 u = (V[3] - J[0]) / 2;
  if (u > 2) RuleU(jc, n, u);
  const bool narrow = IsOneOf(v, {0xC0, 0x140, 0x1E0, 0x280, 0x2C0, 0x360, 0x380});
  // An overhang of 12 to the right counts as 4 for the narrow group and 6 otherwise.
  const i32 w = (J[2] - V[2]) / (narrow ? 3 : 2);
  if (w > 2) RuleW(jc, n, w);
}

void PAIR_ConfirmJongAccordJung(const PREPDATA* q, JUNGCAND* jc) {
  if (!q || !jc) return;
  if (q->nStrokes > kPrepMaxStrokes || jc->recEndStroke > q->nStrokes || jc->recFirstStroke > jc->recEndStroke) return;
  u16 J[4], V[4];
  Box(*q, q->strokeStart[jc->recEndStroke], q->nPoints, J);
  Box(*q, q->strokeStart[jc->recFirstStroke], q->strokeStart[jc->recEndStroke], V);
  PAIR_CheckJJOverlap(q, jc, Filled(jc->jong), J, V);
}
