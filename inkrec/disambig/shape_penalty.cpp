// Shape penalty of a mixed-class list: a top template marked as a look-alike
// of another mixed-in class must show the stroke detail that tells it from
// that class, or its whole list loses ground in the merge that follows.
#include "disambig/shape_penalty.h"

#include <cstdlib>

#include "core/char_class.h"
#include "disambig/shape_penalty_points.h"

using namespace shape;

namespace {

// Bit of the top entry's flags; without it no row runs.
constexpr u16 kLookAlike = 0x40;

// The stroke of '+' whose upper end (the higher of its two ends) is higher;
// -1 when both upper ends stand at one height.
i32 UpperStroke(const Top& t) {
  i32 end[2];
  for (i32 k = 0; k < 2; ++k) {
    const BytePoint* s = t.s(k);
    end[k] = s[11].y < s[0].y ? s[11].y : s[0].y;
  }
  if (end[0] == end[1]) return -1;
  return end[0] < end[1] ? 0 : 1;
}

// Judges the stroke UpperStroke picks, and settles for 200 when there is none. The stroke's end
// may lie at most 15 left of its rightmost point from 6 on.
i32 Plus(const Top& t) {
  const i32 u = UpperStroke(t);
  if (u < 0) return 200;
  const BytePoint* s = t.s(u);
  const i32 m = s[FirstRightmost(s, 6, 11)].x - s[11].x;
  if (m > 15) return 200;
  const i32 top = MinY(s, 1, 11) < t.s(1)[0].y ? MinY(s, 1, 11) : t.s(1)[0].y;
  // With top at y 10 and the end at 110 a quarter is 25: a start at 36 costs 400, one at 35
  // nothing.
  return s[0].y - top > (s[11].y - top) / 4 ? 400 : 0;
}

// A bow above 15 on either side costs 200 before the direction counts; then 241 to 299, within 29
// degrees of 270, passes.
i32 One(const BytePoint* s) {
  const i32 a = E(s, 0, 2, 0, 1);
  const i32 b = E(s, 9, 11, 0, 1);
  if (!Flat(s, a, b, 1, 15) || !Flat(s, a, b, 0, 15)) return 200;
  const i32 dir = A2(s[a], s[b]);
  return dir >= 241 && dir <= 299 ? 0 : 400;
}

// The letter test goes first and its penalty ends the row. MIXPAIR_ShapeTest_308d is read in
// reverse: its 0, which it also gives for a missing bow, costs 200 here.
i32 Three(const Top& t) {
  if (t.mix(kMixLetters)) {
    const i32 p = MIXPAIR_ShapeTest_0042(&t.fet[0]);
    if (p > 0) return p;
  }
  if (t.mix(kMixHiragana)) return MIXPAIR_ShapeTest_308d(t.fet) == 0 ? 200 : 0;
  return 0;
}

// Two extremes of one tip more than one point apart end the row without a penalty. Only then must
// the run between the tips bow by more than 34, and a missing bow costs 200.
i32 LetterC(const BytePoint* s) {
  const i32 a = E(s, 0, 2, 90, 1);
  const i32 b = E(s, a, a + 2, 180, 1);
  if (std::abs(a - b) > 1) return 0;
  const i32 c = E(s, 9, 11, 90, 1);
  const i32 e = E(s, c - 2, c, 180, 0);
  if (std::abs(c - e) > 1) return 0;
  const Found open = D(s, a, c, 0);
  return open.ok && open.dist > 34 ? 0 : 200;
}

// Here the straight run is penalised: a bow of 2 or less, or none found, costs 400.
i32 TwoStrokeH(const BytePoint* s) {
  const i32 a = E(s, 9, 11, 90, 1);
  const i32 b = E(s, 3, a, 150, 0);
  return Flat(s, b, a, 1, 2) ? 400 : 0;
}

// The strokes add up: bows of 25, 31 and 10, both sides summed, give 200 + 400 + 0 = 600.
i32 ThreeStrokeH(const Top& t) {
  i32 sum = 0;
  for (i32 k = 0; k < 3; ++k) {
    const i32 v = D0(t.s(k), 0, 11, 1) + D0(t.s(k), 0, 11, 0);
    if (v > 30) {
      sum += 400;
    } else if (v > 20) {
      sum += 200;
    }
  }
  return sum;
}

// After the first test each early return clears the 'J', so a later penalty needs a hook over 8, q
// over 14 and an angle of at most 150 at b together.
i32 LetterJ(const BytePoint* s) {
  if (Flat(s, 0, 11, 1, 5)) return 200;
  const i32 a = E(s, 0, 2, 90, 0);
  i32 b = E(s, a, a + 2, 135, 1);
  i32 c = E(s, 5, 11, 45, 1);
  b = E(s, b, b + 2, 100, 1);
  c = E(s, c - 2, c, 90, 1);
  const Found hook = D(s, b, c, 0);
  if (!hook.ok || hook.dist <= 8) return 0;
  const i32 len = L(s[a], s[b]);
  if (len == 0) return 0;
  const Found top = D(s, a, b, 1);
  // Dividing by the length brings T to the scale of a distance, so the bow can be added: 1200 /
  // 100 + 3 = 15, just past the limit.
  const i32 q = T(s[a], s[b], s[hook.idx]) / len + (top.ok ? top.dist : 0);
  if (q <= 14) return 0;
  // The point before point 0 is the record's header: a bend at point 0 is
  // measured from point 0 itself.
  if (std::abs(A3(s[b > 0 ? b - 1 : 0], s[b], s[b + 1])) > 150) return 0;
  // The hook is over 8 by now, so 100 is left for exactly 9.
  return hook.dist > 9 ? 200 : 100;
}

// A 0 from MIXPAIR_ShapeTest_3057 means its bows exceed 9 together, which counts against an 'L'.
// The bend is tried only after that, so the two penalties never add up.
i32 LetterL(const Top& t) {
  if (t.mix(kMixHiragana) && MIXPAIR_ShapeTest_3057(t.fet) == 0) return 133;
  if (!t.mix(kMixKatakana)) return 0;
  i32 a, b, c;
  return Bent(t.s(0), &a, &b, &c) ? 133 : 0;
}

// The foot of the stem on the bottom stroke of 'T' and 't' hooks up.
i32 HookedFoot(const BytePoint* s) {
  const Found f = D(s, 1, 9, 0);
  // Without a bow the hook is sought from point 9 on.
  const i32 i = f.ok ? f.idx : 9;
  const Found hook = D(s, i, 11, 1);
  return hook.ok && hook.dist > 13 ? 200 : 0;
}

// The gap needed depends on where stroke 1 runs: a gap of 10 is enough when it ends right of its
// start, but costs 200 otherwise.
i32 LetterY(const Top& t) {
  const BytePoint* s0 = t.s(0);
  const BytePoint* s1 = t.s(1);
  const i32 g = s1[0].x - s0[0].x;
  if (s1[0].x < s1[11].x) return g > 2 ? 0 : 200;
  return g > 14 ? 0 : 200;
}

i32 LetterZ(const BytePoint* s) {
  // Each range starts one past the last find, so a < b < c and neither run is empty.
  const i32 a = E(s, 0, 3, 70, 0);
  const i32 b = E(s, a + 1, 6, 130, 1);
  const i32 c = E(s, b + 1, 9, 135, 0);
  const i32 v = D0(s, a, b, 1) + D0(s, b, c, 1);
  if (v > 20) return 200;
  return v >= 13 ? 100 : 0;
}

i32 LetterG(const BytePoint* s) {
  const i32 a = E(s, 1, 3, 0, 1);
  const i32 b = E(s, a + 1, a + 2, 90, 0);
  // b lies between 2 and 5, so both neighbours are on the stroke.
  return T(s[b - 1], s[b], s[b + 1]) > 0 ? 200 : 0;
}

i32 LetterSmallL(const BytePoint* s) {
  const i32 a = E(s, 0, 2, 0, 1);
  const i32 b = E(s, 9, 11, 0, 0);
  return Flat(s, a, b, 1, 20) && Flat(s, a, b, 0, 20) ? 0 : 200;
}

i32 LetterS(const BytePoint* s) {
  const i32 a = E(s, 0, 1, 135, 1);
  const i32 b = E(s, 3, 7, 100, 0);
  return Flat(s, a, b, 1, 10) ? 0 : 200;
}

i32 LetterSmallT(const Top& t) {
  const i32 bot = t.bottom();
  // Past this point bot is 0 or 1, so 1 - bot names the other stroke.
  if (bot < 0) return 0;
  i32 p = 0;
  if (t.mix(kMixDigits)) p = HookedFoot(t.s(bot));
  if (t.rec(kRecSyllablesOrVowels)) {
    const BytePoint* sb = t.s(bot);
    const BytePoint* so = t.s(1 - bot);
    const i32 a = E(sb, 0, 2, 30, 1);
    const i32 b = E(sb, 0, 11, 90, 1);
    const i32 c = E(sb, 0, 11, 90, 0);
    // The bar must cross the stem near its top.
    if (!zelIsCrossing(sb[a], sb[a + 5], so[c], so[b])) p += 300;
  }
  return p;
}

i32 LetterX(const BytePoint* s) {
  const i32 a = E(s, 0, 3, 0, 1);
  const i32 b = E(s, 9, 11, 0, 0);
  return Flat(s, a, b, 0, 19) ? 400 : 0;
}

i32 LetterSmallY(const Top& t) {
  const Found f = D(t.s(0), 0, 11, 0);
  if (f.ok && f.dist > 20) return 200;
  return Flat(t.s(1), 0, 11, 1, 30) ? 0 : 200;
}

// The Latin rows; -1 for a code without one.
i32 LatinRow(const Top& t, u16 code) {
  // A row whose conditions fail gives 0, not -1, which keeps the kana rows from being tried.
  const i32 n = t.strokes;
  const BytePoint* s = t.s(0);
  const bool digits = t.mix(kMixDigits);
  switch (code) {
    case '+': return n == 2 && digits ? Plus(t) : 0;
    case '1': return n == 1 && t.mix(kMixSymbols) ? One(s) : 0;
    case '3': return n == 1 ? Three(t) : 0;
    case '5': return n == 2 && (t.mix(0x238) || t.rec(kRecHangul)) && Flat(s, 2, 11, 1, 4) ? 400 : 0;
    case 'B': return n == 2 && digits ? MIXPAIR_ShapeTest_0042(&t.fet[1]) : 0;
    case 'C':
    case 'c': return n == 1 && t.mix(kMixSymbols) ? LetterC(s) : 0;
    case 'G': return n == 1 && digits && (t.flags & 0x4) != 0 ? 200 : 0;
    case 'H':
      if (n == 3) return ThreeStrokeH(t);
      return n == 2 && (digits || t.rec(kRecSyllables)) ? TwoStrokeH(s) : 0;
    case 'J': return n == 1 && digits ? LetterJ(s) : 0;
    case 'L': return LetterL(t);
    case 'T': {
      const i32 bot = t.bottom();
      return n == 2 && digits && bot >= 0 ? HookedFoot(t.s(bot)) : 0;
    }
    case 'Y': return n == 2 && digits ? LetterY(t) : 0;
    case 'Z':
    case 'z': return n == 1 && digits ? LetterZ(s) : 0;
    case 'a': return n == 1 && digits ? MIXPAIR_ShapeTest_0061(t.fet) : 0;
    case 'b': return n == 1 && digits && (t.flags & 0x1) != 0 ? 200 : 0;
    case 'g': return n == 1 && digits ? LetterG(s) : 0;
    case 'l': return n == 1 && digits ? LetterSmallL(s) : 0;
    case 's': return n == 1 && digits ? LetterS(s) : 0;
    case 't': return n == 2 ? LetterSmallT(t) : 0;
    case 'x': return n == 2 && t.mix(0xB8) ? LetterX(t.s(1)) : 0;
    case 'y': return n == 2 && digits ? LetterSmallY(t) : 0;
    default: return -1;
  }
}

}  // namespace

void MIXPAIR_AddShapePenalty(RCCONTEXT* rc, InkC* ink, CvtData* work, FetStroke* fet, RCRESULT* list) {
  if (rc == nullptr || ink == nullptr || work == nullptr || fet == nullptr || list == nullptr) return;
  // An empty list must leave before its first entry is read.
  if (list->nCand <= 0) return;
  const CandEntry& first = list->cand[0];
  if (first.code == kEmptyCode || (first.flags & kLookAlike) == 0) return;
  const Top t{rc, work, fet, ink->nStrokes, first.flags};
  i32 p = LatinRow(t, first.code);
  if (p < 0) p = KanaRow(t, first.code);
  if (p > 0) zelAddResScore(list, p);
}
