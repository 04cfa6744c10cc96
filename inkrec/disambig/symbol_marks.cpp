// Confirmations of '\', '#' and '?', and the two-stroke marks ':', ';', '!',
// inverted '!' and '?', and the broken bar told apart by their heights.
#include "disambig/fet_notation.h"
#include "disambig/symbols.h"
#include "disambig/top_access.h"

using fetn::Pts;
using fetn::slope;

namespace {

// Each rule here measures one or more feature strokes and returns a character code, leaving it to
// the caller to store it. The confirmations of '\', '#' and '?' return 5 when the shape fails,
// while pair rules that find no evidence fall back on Top(), the current decision. Rules that read
// box edges or heights call GetMinMaxValue first, so that call must stay ahead of those reads.
constexpr i32 kInvertedExclamation = 0xA1;
constexpr i32 kBrokenBar = 0xA6;
constexpr i32 kInvertedQuestion = 0xBF;

i32 Width(const FetStroke& s) { return s.maxX - s.minX; }
i32 Height(const FetStroke& s) { return s.maxY - s.minY; }

// h(s): the height of stroke s counting both end rows.
i32 MarkHeight(const FetStroke& s) { return s.maxY + 1 - s.minY; }

}  // namespace

i32 confirm_symbol_slash(FetStroke* f) {
  const Pts p(f[0]);
  const i32 s = slope(p[11], p[0]);
  // Too steep or too flat for a backslash.
  const bool bad = abs_i32(s) > 140 || (s >= -34 && s <= 34);
  // A stroke that fails either straightness test can still pass if each of its eleven steps has a
  // slope within 100 of the end-to-end slope. With s = 80, one step of 190 is enough to answer 5.
  if (!(IsStraightLineY(&f[0], 3) && IsStraightLineX(&f[0], 3))) {
    for (i32 k = 0; k <= 10; ++k) {
      if (abs_i32(slope(p[k + 1], p[k]) - s) > 100) return 5;
    }
  }
  return bad ? 5 : Top();
}

namespace {

// Two strokes of one direction: first the one whose first point comes
// earlier by key, then the other.
struct Pair {
  i32 first = -1;
  i32 second = -1;
  // A tie on the key keeps the stroke added earlier in first. A third stroke would push one out
  // unnoticed, but with four strokes the other pair then stays short and Full() rejects the split.
  void Add(i32 s, const FetStroke* f, bool byX) {
    const auto key = [&](i32 k) { return byX ? f[k].xy[0].x : f[k].xy[0].y; };
    if (first < 0) {
      first = s;
    } else if (key(s) < key(first)) {
      second = first;
      first = s;
    } else {
      second = s;
    }
  }
  bool Full() const { return first >= 0 && second >= 0; }
};

// A bar of '#' runs one way across, turning back at most once.
bool RunsAcross(const FetStroke& s) {
  const Pts p(s);
  bool right = p.x(1) <= p.x(2);
  i32 changes = 0;
  for (i32 k = 2; k <= 10; ++k) {
    // Equal x counts as running right, so a leftward bar with one level step, such as 50, 40, 40,
    // 30, already uses two changes and fails.
    const bool r = p.x(k) <= p.x(k + 1);
    if (r != right) ++changes;
    right = r;
  }
  return changes <= 1;
}

}  // namespace

i32 confirm_symbol_sharp(FetStroke* f) {
  GetMinMaxValue(f, 4);
  Pair H;
  Pair V;
  for (i32 s = 0; s < 4; ++s) {
    if (Width(f[s]) > Height(f[s])) {
      H.Add(s, f, false);
    } else {
      V.Add(s, f, true);
    }
  }
  if (!H.Full() || !V.Full()) return 5;
  const FetStroke& h1 = f[H.first];
  const FetStroke& h2 = f[H.second];
  const FetStroke& v1 = f[V.first];
  const FetStroke& v2 = f[V.second];
  if (abs_i32(h2.minX - h1.minX) > 49) return 5;
  if (!RunsAcross(h1) || !RunsAcross(h2)) return 5;
  // Both bars must reach over the gap between the uprights, and both uprights must end below the
  // lower bar. At the top v1 has to clear h1 entirely, while v2 need only start above the lowest
  // row of h1.
  const bool crossed = h1.minX < v1.maxX && v2.minX < h1.maxX && h2.minX < v1.maxX && v2.minX < h2.maxX &&
                       v1.minY < h1.minY && v1.maxY > h2.maxY && v2.minY < h1.maxY && v2.maxY > h2.maxY;
  return crossed ? '#' : 5;
}

i32 confirm_symbol_question(FetStroke* f) {
  GetMinMaxValue(f, 2);
  const FetStroke& A = f[0];
  const FetStroke& B = f[1];
  const i32 hA = Height(A);
  const i32 hB = Height(B);
  const i32 wA = Width(A);
  const i32 wB = Width(B);
  const i32 H = B.maxY - A.minY;
  if (7 * hA > 10 * H) return 5;
  if (10 * H < 3 * hB) return 5;
  // The hook must end above the dot.
  if (A.maxY > B.minY) return 5;
  const i32 reach = B.maxX - A.minX;
  const i32 d2 = H * H + reach * reach;
  if (wB * wB >= 2 && d2 < 2 * wB * wB) return 5;
  const i32 hook = wA > hA ? wA : hA;
  const i32 dot = wB > hB ? wB : hB;
  // The halving drops the remainder: a dot of 20 needs a hook of at least 42, since 41 / 2 gives
  // 20.
  return hook / 2 > dot ? '?' : 5;
}

i32 pair_colon_from_emark(FetStroke* f) {
  GetMinMaxValue(f, 2);
  const i32 h0 = MarkHeight(f[0]);
  const i32 h1 = MarkHeight(f[1]);
  if (h0 <= 19) return ':';
  // Only first strokes of 20 to 34 rows reach the ratio test: at 30 rows, a second of 15 keeps the
  // top and one of 16 gives ':'.
  if (h0 > 34 || h0 >= 2 * h1) return Top();
  return ':';
}

i32 pair_colon_from_a1(FetStroke* f) {
  GetMinMaxValue(f, 2);
  const i32 h0 = MarkHeight(f[0]);
  const i32 h1 = MarkHeight(f[1]);
  if (h1 <= 19) return ':';
  if (h1 > 39 || h1 >= 2 * h0) return Top();
  return ':';
}

i32 pair_brokenbar_from_a1(FetStroke* f) {
  GetMinMaxValue(f, 2);
  // The first stroke must be under three fifths of the second: 11 rows against 20 gives the
  // inverted mark, 12 against 20 the broken bar.
  return 5 * MarkHeight(f[0]) < 3 * MarkHeight(f[1]) ? kInvertedExclamation : kBrokenBar;
}

i32 pair_brokenbar_from_emark(FetStroke* f) {
  GetMinMaxValue(f, 2);
  return 5 * MarkHeight(f[1]) < 3 * MarkHeight(f[0]) ? '!' : kBrokenBar;
}

i32 pair_invquestion_from_semicolon(FetStroke* f) { return Pts(f[1]).cw(6, 8, 10) < -45 ? kInvertedQuestion : ';'; }

i32 pair_colon_from_semicolon(FetStroke* f) {
  GetMinMaxValue(f, 2);
  if (MarkHeight(f[1]) >= 40) return ';';
  const i32 s0 = slope(f[0].xy[0], f[0].xy[11]);
  const i32 s1 = slope(f[1].xy[0], f[1].xy[11]);
  if (!IsStraightLineY(&f[0], 1) || !IsStraightLineY(&f[1], 1)) return ';';
  return s0 - s1 < -39 || s0 - s1 > 39 ? ';' : ':';
}

i32 pair_semicolor_from_a1(FetStroke* f) { return IsStraightLineY(&f[1], 1) ? Top() : ';'; }

i32 pair_semicolon_from_colon(FetStroke* f) {
  GetMinMaxValue(f, 2);
  // A straight second stroke ending within one unit of its right edge settles on ':' before any
  // height is compared.
  if (IsStraightLineY(&f[1], 1) && f[1].xy[11].x >= f[1].maxX - 1) return ':';
  const i32 h0 = MarkHeight(f[0]);
  const i32 h1 = MarkHeight(f[1]);
  if (h1 > 35) return ';';
  if (h1 <= 15) return Top();
  return 3 * h0 < 2 * h1 ? ';' : Top();
}
