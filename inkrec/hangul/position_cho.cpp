// The initial consonant against the vowel: a consonant reaching into the
// vowel's side or bar, and consonant shapes that fit one vowel position only.
#include <cstdlib>

#include "core/geometry.h"
#include "hangul/jaso_stages.h"
#include "hangul/pair_rules.h"
#include "hangul/position.h"

using namespace position;

namespace {

const PREPDATA& S() { return _udSampling; }
bool InS(i32 i) { return i >= 0 && i < S().nPoints && i < kPrepMaxPoints; }
BytePoint P(const PREPDATA& r, i32 i) {
  if (i < 0 || i >= r.nPoints || i >= kPrepMaxPoints) return {0, 0};
  return {r.xy[i][0], r.xy[i][1]};
}
// Index where stroke k starts in the segmentation record. With k equal to nStrokes it is the end
// of the last stroke, so Qs(k) - 1 is the last point of stroke k - 1.
i32 Qs(const PREPDATA& q, i32 k) { return k >= 0 && k <= q.nStrokes && k <= kPrepMaxStrokes ? q.strokeStart[k] : 0; }

// Scores are costs: a positive v counts against code. Nothing changes when code is not in the
// list.
void AddFirst(JUNGCAND* jc, i16 n, u16 code, i32 v) {
  for (i32 t = 0; t < n; ++t) {
    if (jc->cho[t].code == code) {
      jc->cho[t].score = static_cast<i16>(jc->cho[t].score + v);
      return;
    }
  }
}

void AddScore(i16& s, i32 v) { s = static_cast<i16>(s + v); }

// Box of sampled points a..b inclusive.
void SampleBox(i32 a, i32 b, u16 out[4]) { Box(S(), a, b + 1, out); }

}  // namespace

// Charges a consonant that dips into the vowel below it. Since y grows downwards, m ends as the
// lowest sampled consonant point; the depth p goes to the hypothesis and again to each candidate
// without shape bit 1.
void PAIR_ConfirmCJCrossingUU(JUNGCAND* jc, i16 n) {
  i32 m = 0;
  for (i32 i = 1; i <= jc->choEnd && InS(i); ++i) {
    if (S().xy[i][1] > S().xy[m][1]) m = i;
  }
  i32 p = 0;
  if (jc->jung == 0x340 || jc->jung == 0x360) {
    const BytePoint a = P(S(), jc->segFirst[0]), b = P(S(), jc->segLast[0]);
    const i32 len = newGetPointDistB(a, b);
    if (len == 0) return;
    const i32 c = zelRecClockwiseB(a, P(S(), m), b);
    if (c >= 0) return;
    p = 2 * std::abs(c / len);
  } else {
    i32 t = jc->segFirst[0];
    if (!InS(t)) return;
    for (i32 i = t + 1; i <= jc->segLast[0] && InS(i); ++i) {
      if (S().xy[i][1] < S().xy[t][1]) t = i;
    }
    // A lowest consonant point at y 40 against a vowel stroke whose top is at 35 gives p = 5.
    p = S().xy[m][1] - S().xy[t][1];
    if (p < 2) return;
  }
  AddScore(jc->score, p);
  for (i32 t = 0; t < n; ++t) {
    if (!(ShapeFlags(jc->cho[t].code) & 2)) AddScore(jc->cho[t].score, p);
  }
}

void PAIR_CheckCJOverlap(const PREPDATA*, JUNGCAND* jc, i16 n, const u16 C[4], const u16 V[4], i16) {
  const u16 v = jc->jung;
  const bool eo = IsOneOf(v, {0xC0, 0xE0, 0x140, 0x160});
  i32 u = 0;
  u16 W[4] = {V[0], V[1], V[2], V[3]};
  if (eo) {
    // Only a third of the overlap counts here and the hypothesis itself is not charged: consonant
    // right 40 and vowel left 28 give u = 4, where the next branch would take 12 and charge both.
    u = (C[2] - V[1]) / 3;
  } else if (IsOneOf(v, {0x1A0, 0x1C0, 0x1E0, 0x2C0, 0x360, 0x380, 0x40, 0x80, 0x60, 0xA0})) {
    // For these the left edge comes from chosen sampled segments, so the vowel's other segments
    // cannot widen the overlap.
    if (IsOneOf(v, {0x1A0, 0x1C0, 0x1E0, 0x2C0}))
      SampleBox(jc->segFirst[2], jc->segLast[2], W);
    else if (v == 0x360 || (v == 0x380 && jc->nSeg == 2))
      SampleBox(jc->segFirst[1], jc->segLast[1], W);
    else if (v == 0x40 && jc->nSeg == 3)
      SampleBox(jc->segFirst[1], jc->segLast[2], W);
    else if (v == 0x80 && jc->nSeg == 4)
      SampleBox(jc->segFirst[1], jc->segLast[3], W);
    u = C[2] - W[1];
    if (u > 2) AddScore(jc->score, u);
  }
  if (u > 2) {
    for (i32 t = 0; t < n; ++t) {
      const u16 code = jc->cho[t].code;
      // These three get 5 units of grace in the first vowel group: u = 8 costs them 3 there, but
      // the full 8 elsewhere.
      if (IsOneOf(code, {kG, kGG, kK})) {
        if (!eo)
          AddScore(jc->cho[t].score, u);
        else if (u > 5)
          AddScore(jc->cho[t].score, u - 5);
      } else if (!(ShapeFlags(code) & 1)) {
        AddScore(jc->cho[t].score, u);
      }
    }
  }
  if (IsOneOf(v, {0x260, 0x280, 0x2A0, 0x2C0, 0x2E0, 0x340, 0x360})) {
    PAIR_ConfirmCJCrossingUU(jc, n);
    return;
  }
  i32 top = 0;
  if (IsOneOf(v, {0x1A0, 0x1C0, 0x1E0})) {
    SampleBox(jc->segFirst[0], jc->segLast[0], W);
    top = W[0];
  } else if (v == 0x180 || v == 0x240) {
    top = V[0];
  } else {
    return;
  }
  // A consonant bottom at 30 against a top of 21 gives 3, the smallest reach that is charged.
  const i32 d = (C[3] - top) / 3;
  if (d <= 2) return;
  for (i32 t = 0; t < n; ++t) {
    if (!(ShapeFlags(jc->cho[t].code) & 2)) AddScore(jc->cho[t].score, d);
  }
}

void PAIR_ConfirmJungAccordCho(const PREPDATA* q, JUNGCAND* jc) {
  if (!q || !jc) return;
  // PAIR_DistinctDigut_Riul below measures its stroke in _pudPdata, so this must be set before
  // that call.
  _pudPdata = q;
  const PREPDATA& Q = *q;
  const i32 cF = jc->recFirstStroke, jE = jc->recEndStroke;
  const auto x = [&](i32 i) { return static_cast<i32>(P(Q, i).x); };
  const auto y = [&](i32 i) { return static_cast<i32>(P(Q, i).y); };
  u16 C[4], V[4], C0[4], Cp[4];
  Box(Q, 0, Qs(Q, cF), C);
  Box(Q, Qs(Q, cF), Qs(Q, jE), V);
  Box(Q, 0, Qs(Q, 1), C0);
  const i32 vS = jE - cF;
  const i16 n = Filled(jc->cho);
  // Nonzero when the vowel begins inside a stroke instead of at a stroke start, so consonant and
  // vowel share ink.
  const i16 lig = jc->firstStroke <= kPrepMaxStrokes && jc->firstPoint != S().strokeStart[jc->firstStroke];
  PAIR_CheckCJOverlap(q, jc, n, C, V, lig);
  const u16 v = jc->jung;
  if (v == 0x180 || v == 0x240) {
    for (i32 t = 0; t < n; ++t) {
      if (jc->cho[t].code == kG && x(Qs(Q, 1) - 1) < P(S(), jc->segFirst[0]).x) {
        AddScore(jc->cho[t].score, 30);
        break;
      }
    }
  } else if (IsOneOf(v, {0xC0, 0xE0, 0x140, 0x160})) {
    // Counts against kJ when the second stroke ends higher than it starts, starts no lower than
    // the first stroke's top, or ends higher than the vowel starts.
    if (cF == 2 && n > 0 && (y(Qs(Q, 2) - 1) < y(Qs(Q, 1)) || y(Qs(Q, 1)) <= C0[0] || y(Qs(Q, 2) - 1) < y(Qs(Q, 2))))
      AddFirst(jc, n, kJ, 30);
    if (vS == 2 && v == 0xC0) {
      const i32 d1 = std::abs(x(Qs(Q, cF)) - C[1]), d2 = std::abs(V[2] - x(Qs(Q, cF + 1) - 1));
      if (d1 < d2) AddFirst(jc, n, kD, 30);
    }
    for (i32 t = 0; t < n; ++t) {
      i16& s = jc->cho[t].score;
      const u16 code = jc->cho[t].code;
      if (code == kG) {
        // Comes on top of PAIR_CheckCJOverlap: an overlap of 6 gives u = 2 there and no charge,
        // but 4 here.
        if (C[2] - V[1] > 2) AddScore(s, C[2] - 2 - V[1]);
        if (vS > 2 && (v == 0x140 || v == 0x160) && y(Qs(Q, cF + 2) - 1) <= y(Qs(Q, cF + 1) - 1) - 3) AddScore(s, 30);
        if (vS == 2 && v == 0xC0 && y(Qs(Q, cF)) + 5 < y(Qs(Q, cF + 1) - 1) &&
            C[3] - (C[3] - C[0]) / 3 < y(Qs(Q, cF + 1) - 1))
          AddScore(s, 30);
      }
      if (IsOneOf(code, {kB, kK, kGG, kBB})) {
        if (C[2] - V[1] > 2) AddScore(s, C[2] - 2 - V[1]);
      } else if (IsOneOf(code, {kJ, kS, kJJ, kSS, kC, kH})) {
        // Integer halving makes this hold from an overlap of 2 on: 20 and 21 fail, 20 and 22 pass
        // and cost 2.
        if (!lig && V[1] < (V[1] + C[2]) / 2) AddScore(s, C[2] - V[1]);
      }
    }
  } else if (IsOneOf(v, {0x40, 0x60, 0x80, 0xA0, 0x380})) {
    // True when the consonant's vertical middle lies above the vowel's top; the hypothesis pays,
    // not a candidate.
    if (lig && C[0] + C[3] < 2 * V[0]) AddScore(jc->score, 30);
    if (cF == 2 && v == 0x380) {
      if (n > 0 && (y(Qs(Q, 2) - 1) <= y(Qs(Q, 1)) || y(Qs(Q, 1)) <= C0[0])) AddFirst(jc, n, kJ, 30);
      const i32 xl = x(Qs(Q, cF) - 1);
      if (C0[2] <= xl && std::abs(xl - V[2]) < std::abs(xl - C0[2]) && n > 0) AddFirst(jc, n, kK, 30);
    }
    Box(Q, 0, Qs(Q, cF - 1), Cp);
    if (v == 0x380 && (cF == 2 || cF == 3) && y(Qs(Q, cF - 1)) < y(Qs(Q, cF - 1) - 1) && n > 0 &&
        std::abs(V[2] - x(Qs(Q, cF) - 1)) < std::abs(x(Qs(Q, cF - 1)) - Cp[1]))
      AddFirst(jc, n, kT, 30);
    // A one-stroke ㄹ before ㅣ whose corner opens like a ㄷ.
    if (!lig && v == 0x380 && cF == 1 && Qs(Q, 1) > 5 && jc->cho[0].code == kR && PAIR_DistinctDigut_Riul(0) == 1)
      AddScore(jc->cho[0].score, 30);
  }
  if (jc->cho[0].score > kHangulNoScore) jc->cho[0].score = kHangulNoScore;
}
