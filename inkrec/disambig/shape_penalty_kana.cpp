// The kana rows of the shape penalty: kana whose hand-written forms come
// close to Latin letters, digits or symbols (し and 'L', ろ and '3', ト and
// 't', フ and '7', ...).
#include "core/char_class.h"
#include "disambig/shape_penalty.h"
#include "disambig/shape_penalty_points.h"

namespace shape {
namespace {

// The bows of the two arms meeting at b add up: 12 and 8 make 20 and cost 200, 11 and 8 pass. A
// missing bow means no penalty.
i32 Ku(const BytePoint* s) {
  const i32 a = E(s, 0, 2, 135, 1);
  const i32 c = E(s, 9, 11, 45, 1);
  const i32 b = E(s, a, c, 90, 0);
  const Found upper = D(s, a, b, 0);
  const Found lower = D(s, b, c, 0);
  if (!upper.ok || !lower.ok) return 0;
  return upper.dist + lower.dist <= 19 ? 0 : 200;
}

i32 Sa(const Top& t) {
  const i32 y = t.low();
  if (y < 0) return 0;
  const BytePoint* s = t.s(y);
  const i32 a = E(s, 0, 2, 0, 1);
  const i32 b = E(s, 6, 10, 135, 0);
  const Found f = D(s, a, b, 1);
  return f.ok && f.dist > 9 ? 0 : 200;
}

// Squared lengths compare like the lengths themselves, without a root. Arms of equal length cost
// 200 too.
i32 He(const BytePoint* s) {
  const i32 a = E(s, 0, 2, 135, 0);
  const i32 c = E(s, 9, 11, 45, 1);
  const i32 b = E(s, a, c, 0, 1);
  const auto sq = [](BytePoint p, BytePoint q) { return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y); };
  return sq(s[a], s[b]) >= sq(s[c], s[b]) ? 200 : 0;
}

i32 Ko(const BytePoint* s) {
  // The end comes first because the range for b stops two points before it.
  const i32 c = E(s, 9, 11, 110, 0);
  const i32 b = E(s, 4, c - 2, 50, 1);
  const i32 a = E(s, 1, 4, 135, 1);
  const Found f = D(s, b, c, 1);
  if (f.ok && f.dist > 6) return 300;
  return abs_i32(A3(s[a], s[b], s[c])) >= 106 ? 200 : 0;
}

i32 Se(const Top& t) {
  // The -1 must be caught before 1 - y picks the other stroke.
  const i32 y = t.low();
  return y >= 0 && Flat(t.s(1 - y), 5, 11, 1, 9) ? 400 : 0;
}

// A bar that runs straight: the 0-degree extremes of the two ends.
i32 StraightBar(const BytePoint* s, i32 limit, bool both) {
  const i32 a = E(s, 0, 2, 0, 1);
  const i32 b = E(s, 9, 11, 0, 0);
  // The flag also reverses the verdict: with both sides summed a bent bar costs 400, while with
  // side 1 alone a flat one does.
  if (both) return D0(s, a, b, 1) + D0(s, a, b, 0) > limit ? 400 : 0;
  return Flat(s, a, b, 1, limit) ? 400 : 0;
}

i32 ToOneStroke(const BytePoint* s) {
  const i32 a = E(s, 0, 2, 0, 1);
  const i32 b = E(s, 3, 8, 0, 0);
  const i32 c = E(s, b, 10, 45, 0);
  // Multiplying the length instead of dividing T avoids rounding and needs no guard against a zero
  // length.
  if (T(s[a], s[c], s[b]) > 15 * L(s[a], s[b])) return 200;
  return D0(s, b, c, 1) + D0(s, c, 11, 1) > 12 ? 200 : 0;
}

i32 Nu(const Top& t) {
  const BytePoint* s0 = t.s(0);
  const BytePoint* s1 = t.s(1);
  const i32 a = E(s0, 0, 2, 45, 0);
  const i32 b = E(s0, a + 2, 8, 135, 1);
  const i32 c = E(s1, 0, 2, 70, 0);
  const i32 d = E(s1, 9, 11, 70, 1);
  // Both angles look from the later point back to the earlier: 70 against 40 differs by 30 and
  // passes, 60 against 40 costs 200.
  return A2(s0[b], s0[a]) - A2(s1[d], s1[c]) > 24 ? 0 : 200;
}

// フ and ワ against '7': too narrow or too tall a box.
i32 Fu(const Top& t) {
  // The narrower case goes first, as it would meet the second test too. At height 100, width 60
  // costs 100, width 70 costs 66 and width 80 nothing.
  if (3 * t.w() < 2 * t.h()) return 100;
  return 3 * t.h() > 4 * t.w() ? 66 : 0;
}

i32 Re(const BytePoint* s) {
  i32 a, b, c;
  if (!Bent(s, &a, &b, &c)) return 133;
  // An end level with or below the middle of a and b passes: with a at y 10 and b at 90, c at 60
  // does, but c at 40 must also have a nearly straight run from b.
  if (s[a].y + s[b].y <= 2 * s[c].y) return 0;
  return Flat(s, b, c, 1, 5) ? 0 : 133;
}

}  // namespace

// A known code whose conditions fail gives 0; the caller adds nothing for 0 or -1.
i32 KanaRow(const Top& t, u16 code) {
  const i32 n = t.strokes;
  const BytePoint* s = t.s(0);
  const bool digits = t.mix(kMixDigits);
  const bool letters = t.mix(kMixLetters);
  switch (code) {
    case 0x304F: return letters || IsSameMode(t.rc, '(') ? Ku(s) : 0;
    case 0x3055: return n == 2 && letters ? Sa(t) : 0;
    case 0x3057: return letters ? MIXPAIR_ShapeTest_3057(t.fet) : 0;
    case 0x3078:
    case 0x30D8: return n == 1 && IsSameMode(t.rc, '^') ? He(s) : 0;
    case 0x308D: return digits ? MIXPAIR_ShapeTest_308d(t.fet) : 0;
    case 0x30A8:
      if (n == 1) return digits ? 200 : 0;
      return n == 3 && letters && 10 * t.w() < 9 * t.h() ? 400 : 0;
    case 0x30B3: return n == 1 && letters ? Ko(s) : 0;
    case 0x30BB: return n == 2 && letters ? Se(t) : 0;
    case 0x30C1: return n == 2 && digits ? StraightBar(t.s(1), 9, false) : 0;
    case 0x30C8:
      if (n == 2) return digits ? StraightBar(s, 20, true) : 0;
      return n == 1 && letters ? ToOneStroke(s) : 0;
    case 0x30CA: return n == 2 && letters ? MIXPAIR_ShapeTest_30ca(t.fet, t.work) : 0;
    case 0x30CC: return n == 2 && digits ? Nu(t) : 0;
    case 0x30D5: return digits ? Fu(t) : 0;
    case 0x30EE:
    case 0x30EF: return n == 2 && digits ? Fu(t) : 0;
    case 0x30E5:
    case 0x30E6:
    case 0x30F1: return n == 1 && digits ? 200 : 0;
    case 0x30EC: return letters ? Re(s) : 0;
    case 0x30F2: return n == 2 && digits ? MIXPAIR_ShapeTest_30f2(t.fet) : 0;
    default: return -1;
  }
}

}  // namespace shape
