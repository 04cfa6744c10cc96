// Hangul syllables against the Latin letters they resemble, for one
// character read by both recognisers.
#include <initializer_list>

#include "core/geometry.h"
#include "driver/mix_similar.h"
#include "halcyon/int_math.h"
#include "hangul/hangul_codes.h"

namespace {

// Syllables the rules name, in the internal code and in Unicode.
constexpr u16 kKsaNi = 0x9380;
constexpr u16 kKsaDi = 0x9F80;
constexpr u16 kKsaGeu = 0x8740;
constexpr u16 kUniNi = 0xB2C8;
constexpr u16 kUniDi = 0xB514;
constexpr u16 kUniGeu = 0xADF8;
constexpr u16 kUniOh = 0xC624;

struct Pts {
  const InkPoint* p;
  i32 n;
};

u16 FoldAZ(u16 c) { return (c >= 'A' && c <= 'Z') ? static_cast<u16>(c + 32) : c; }

bool Has(const RCRESULT* list, std::initializer_list<u16> codes) {
  for (i32 i = 0; i < list->nCand && i < kMaxCands; ++i) {
    for (u16 c : codes) {
      if (list->cand[i].code == c) return true;
    }
  }
  return false;
}

// Reads two entries, so both callers test the count first.
i32 Gap(const RCRESULT* list) { return list->cand[1].distance - list->cand[0].distance; }

// Leftward and rightward turns of the stroke, for the sums of offsets.
void SideSums(const Pts& s, i32 from, i32 to, InkPoint a, InkPoint b, i32* right, i32* left) {
  const i32 slope = get_10slope_in_2points(a, b);
  *right = 0;
  *left = 0;
  // The point at to is excluded. Both sums come out non-negative, and a zero offset counts for
  // neither side.
  for (i32 k = from; k < to; ++k) {
    const i32 o = get_xdiff_from_line(slope, s.p[k], a);
    if (o > 0) *right += o;
    if (o < 0) *left -= o;
  }
}

// Scores kKsaNi, u, n and a from the shape of one stroke. T1 is the first point where y begins to
// fall more than half the height away from the smallest y; T2 is the next point where y rises
// again, more than half the height away from T1.
u16 NiNua(const RCRESULT* list, const Pts& s) {
  i32 vNi = 0, vU = 0, vN = 0, vA = 0;
  // A second candidate closer than 15 gives kKsaNi 5 points, and as many to n, u or a if it is
  // that letter in either case.
  if (list->nCand > 1 && Gap(list) < 15) {
    const u16 c = FoldAZ(list->cand[1].code);
    vNi = 5;
    if (c == 'n') vN = 5;
    if (c == 'u') vU = 5;
    if (c == 'a') vA = 5;
  }
  i32 minX = 32767, minY = 32767, maxY = -32768;
  for (i32 k = 0; k < s.n; ++k) {
    minX = s.p[k].x < minX ? s.p[k].x : minX;
    minY = s.p[k].y < minY ? s.p[k].y : minY;
    maxY = s.p[k].y > maxY ? s.p[k].y : maxY;
  }
  const i32 h = s.n > 0 ? maxY - minY : -32767;
  const i32 half = h / 2;
  // s.n means not found, and without t1 the search for t2 does not run. With y values 0, 10, 20,
  // 12, 4, 9 the height is 20, so t1 is 2 and t2 is 4.
  i32 t1 = s.n;
  i32 t2 = s.n;
  for (i32 k = 0; k + 1 < s.n; ++k) {
    if (s.p[k + 1].y - s.p[k].y < 0 && Abs(s.p[k].y - minY) > half) {
      t1 = k;
      break;
    }
  }
  for (i32 k = t1 + 1; t1 < s.n && k + 1 < s.n; ++k) {
    if (s.p[k + 1].y - s.p[k].y >= 1 && Abs(s.p[k].y - s.p[t1].y) > half) {
      t2 = k;
      break;
    }
  }
  const InkPoint none{0, 0};
  const InkPoint T1 = t1 < s.n ? s.p[t1] : none;
  const InkPoint T2 = t2 < s.n ? s.p[t2] : none;
  const InkPoint last = s.p[s.n - 1];
  if (minX == T1.x) vN += 5, vNi += 3;
  if (last.y <= T1.y) vU += 5, vN += 3, vA += 5;
  if (Abs(s.p[0].x - T2.x) < Abs(minX - T2.x) / 2) vA += 10;
  if (T2.x != T1.x) {
    if (t1 < t2) {
      i32 r = 0, l = 0;
      SideSums(s, t1, t2, T1, T2, &r, &l);
      // The sides are compared by a factor of five: r 50 and l 8 favour u, since 8 is below 10; r
      // 5 and l 40 favour n, since 5 is below 8; what lies between gives a 2 points.
      if (l < r / 5) {
        vU += 10, vNi += 2;
      } else if (r >= l / 5) {
        vA += 2;
      } else {
        vN += 10;
      }
    } else {
      vA += 2;
    }
  }
  if (last.x != T2.x) {
    i32 r = 0, l = 0;
    if (t2 < s.n) SideSums(s, t2, s.n, T2, last, &r, &l);
    const i32 lo = r < l ? r : l;
    const i32 hi = r < l ? l : r;
    // A lean to one side, equal sums or a missing T2 speaks for the letters. A sway to both sides
    // speaks for kKsaNi: with 30 and 20, 20 is above 30 / 5.
    if (t2 >= s.n || lo == hi || lo <= hi / 5) {
      vU += 3, vN += 1, vA += 5;
    } else {
      vNi += 5;
    }
  } else if (t2 < s.n && s.p[(t2 + s.n - 1) / 2].x != T2.x) {
    vU += 5, vN += 5;
  }
  // The winner must lead the other three strictly. A tie returns 0, and the caller then keeps the
  // first candidate.
  if (vNi > vU && vNi > vN && vNi > vA) return kKsaNi;
  if (vU > vNi && vU > vN && vU > vA) return 'u';
  if (vN > vNi && vN > vU && vN > vA) return 'n';
  if (vA > vNi && vA > vU && vA > vN) return 'a';
  return 0;
}

// Skips the rightward run, then judges only the first point that is back at or left of the start's
// x. Within 4 of the start's y the shape counts as closed; otherwise the best later candidate
// below 0x8000 is taken, or 0 if there is none.
u16 DiA(const RCRESULT* list, const Pts& s) {
  const InkPoint p0 = s.p[0];
  i32 k = 2;
  while (k + 1 < s.n && s.p[k + 1].x >= s.p[k].x) ++k;
  // Only a stroke that comes back left can close a 디.
  for (k = k + 1 < s.n ? k : s.n; k < s.n; ++k) {
    if (s.p[k].x > p0.x) continue;
    if (Abs(s.p[k].y - p0.y) <= 4) return kKsaDi;
    break;
  }
  for (i32 i = 1; i < list->nCand && i < kMaxCands; ++i) {
    if (list->cand[i].code < 0x8000) return list->cand[i].code;
  }
  return 0;
}

// Finds a, where x first turns back left, and b, where it turns right again, and weighs the points
// between against the line from the start to a. Too few points or a missing turn keeps kKsaGeu.
u16 GeuE(const Pts& s) {
  if (s.n - 1 < 3) return kKsaGeu;
  i32 a = -1;
  for (i32 k = 2; k + 1 < s.n; ++k) {
    if (s.p[k + 1].x < s.p[k].x) {
      a = k;
      break;
    }
  }
  if (a < 0) return kKsaGeu;
  i32 b = -1;
  for (i32 k = a + 1; k + 1 < s.n; ++k) {
    if (s.p[k + 1].x > s.p[k].x) {
      b = k;
      break;
    }
  }
  if (b < 0) return kKsaGeu;
  i32 r = 0, l = 0;
  SideSums(s, a, b, s.p[0], s.p[a], &r, &l);
  return l > r ? 'e' : kKsaGeu;
}

u16 GeuZ(const Pts& s) {
  // Steps back to the left end of the final rightward run, which is the corner whose angle is
  // measured.
  i32 r = s.n - 1;
  while (r > 0 && s.p[r - 1].x <= s.p[r].x) --r;
  // A tenth of the run's width: a run from x 20 to x 120 gives w 10 and a limit of 30. Points
  // nearer to the corner are passed over, so small wobbles there do not set the direction of the
  // arms.
  i32 w = (s.p[s.n - 1].x - s.p[r].x) / 10;
  if (w == 0) w = s.p[r].x + 2;
  const i32 limit = s.p[r].x + w;
  // Without a point that far out, the stroke's own end stands in.
  InkPoint a = s.p[0];
  for (i32 k = r - 1; k >= 0; --k) {
    if (s.p[k].x > limit) {
      a = s.p[k];
      break;
    }
  }
  InkPoint c = s.p[s.n - 1];
  for (i32 k = r + 1; k < s.n; ++k) {
    if (s.p[k].x > limit) {
      c = s.p[k];
      break;
    }
  }
  return newGetThreePtAngle(a, s.p[r], c) > 9 ? 'z' : kKsaGeu;
}

u16 OhQ(const InkC* ink) {
  const i32 s1 = ink->strokeStart[1];
  const i32 end = ink->nPoints - 1;
  i32 maxY = -32768;
  for (i32 k = 0; k < s1; ++k) maxY = ink->points[k].y > maxY ? ink->points[k].y : maxY;
  i32 minX = 32767;
  for (i32 k = s1; k < end; ++k) minX = ink->points[k].x < minX ? ink->points[k].x : minX;
  const InkPoint s = ink->points[s1];
  // The start of the second stroke is held against two thirds of the first stroke's largest y:
  // with maxY 90, a start at y 60 or more stays kUniOh.
  return (s.y < 2 * maxY / 3 && minX - 2 <= s.x) ? 'Q' : kUniOh;
}

u16 XFromHangul(const InkC* ink) {
  const i32 s1 = ink->strokeStart[1];
  const i32 end = ink->nPoints - 1;
  i32 a0 = 32767, b0 = -32768, a1 = 32767, b1 = -32768;
  for (i32 k = 0; k < s1; ++k) {
    a0 = ink->points[k].x < a0 ? ink->points[k].x : a0;
    b0 = ink->points[k].x > b0 ? ink->points[k].x : b0;
  }
  for (i32 k = s1; k < end; ++k) {
    a1 = ink->points[k].x < a1 ? ink->points[k].x : a1;
    b1 = ink->points[k].x > b1 ? ink->points[k].x : b1;
  }
  // With a first stroke from x 10 to 40, a second one starting at 42 is an x. One from 43 to 70 is
  // too, as the widths 30 and 27 differ by 3, but one from 43 to 60 gives 0.
  return (a1 <= b0 + 2 || Abs((b0 - a0) - (b1 - a1)) <= 4) ? 'x' : 0;
}

// A decision in the internal code, in the output code set.
u16 ToOutput(const RCCONTEXT* ctx, u16 d) {
  // Only the three internal codes need converting; letters and Unicode codes pass through. Bit 0x4
  // is tested first and wins over RM_UNICODE.
  if (d != kKsaNi && d != kKsaDi && d != kKsaGeu) return d;
  if (ctx->nRecMode & 0x4) return static_cast<u16>(CODE_Ksa2Kssm(ConvertKSA_Consonant_ForKSSM(d)));
  if (ctx->nRecMode & RM_UNICODE) return static_cast<u16>(CODE_Ksa2Unicode(d));
  return static_cast<u16>(CODE_Ksa2Ksc(d, ctx->nRecMode));
}

// Exchanges the codes of the first entry and the decided one when the two
// best lie close.
u16 Tail(const RCCONTEXT* ctx, RCRESULT* list, u16 t, u16 d) {
  if (d == t) return d;
  const u16 out = ToOutput(ctx, d);
  // From a gap of 15 on, the decision is returned but the list stays as it is. HangulSteps ignores
  // the return value, so only the exchange below affects its result.
  if (out == 0 || out == t || list->nCand < 2 || Gap(list) >= 15) return out;
  for (i32 k = 1; k < list->nCand && k < kMaxCands; ++k) {
    // Case is ignored in the search: for x an entry X also matches, and slot 0 then gets the small
    // x. If the decided code is not listed, nothing is exchanged.
    if (FoldAZ(list->cand[k].code) != FoldAZ(out)) continue;
    list->cand[k].code = t;
    list->cand[0].code = out;
    break;
  }
  return out;
}

}  // namespace

i32 get_10slope_in_2points(InkPoint a, InkPoint b) {
  if (a.x == b.x) return 32767;
  return 10 * (b.y - a.y) / (b.x - a.x);
}

i32 get_xdiff_from_line(i32 slope, InkPoint p, InkPoint a) {
  if (slope == 0) return a.y;
  // Solves the line for x at the height of p. With slope 10, a at (5, 0) and p at (20, 10), v is
  // 15 and the result 5. The product is taken in 64 bits because an upright line has slope 32767.
  const i64 v = (static_cast<i64>(a.x) * slope + 10 * (p.y - a.y)) / slope;
  return static_cast<i32>(p.x - v);
}

i32 FindSimialMixed(const RCCONTEXT* ctx, const RCRESULT* list) {
  if (ctx->nCand < 1 || list->nCand < 1 || list->cand[0].code == 0) return 0;
  // Only a first distance from 41 to 70 is open to these rules.
  if (list->cand[0].distance < 41 || list->cand[0].distance > 70) return 0;
  bool letter = false;
  bool high = false;
  for (i32 i = 0; i < ctx->nCand && i < list->nCand && i < kMaxCands && list->cand[i].code != 0; ++i) {
    const u16 c = list->cand[i].code;
    letter = letter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    high = high || c >= 0x8000;
  }
  return letter && high ? 1 : 0;
}

u16 MixedPairOneStroke(const RCCONTEXT* ctx, const InkC* ink, RCRESULT* list) {
  const bool uni = (ctx->nRecMode & RM_UNICODE) != 0;
  const u16 t = list->cand[0].code;
  const Pts s{ink->points, ink->nPoints};
  u16 d = 0;
  if (s.n < 1) return 0;
  if (t == (uni ? kUniNi : kKsaNi)) {
    d = NiNua(list, s);
  } else if (t == (uni ? kUniDi : kKsaDi)) {
    d = DiA(list, s);
  } else if (t == (uni ? kUniGeu : kKsaGeu)) {
    // z is looked for first, so a list holding both z and e is judged by GeuZ alone.
    if (Has(list, {'z', 'Z'})) {
      d = GeuZ(s);
    } else if (Has(list, {'e', 'E'})) {
      d = GeuE(s);
    }
  }
  // The rules answer in the internal code even when t is Unicode; Tail converts the answer before
  // comparing it with t again.
  return Tail(ctx, list, t, d == 0 ? t : d);
}

u16 MixedPairTwoStroke(const RCCONTEXT* ctx, const InkC* ink, RCRESULT* list) {
  const u16 t = list->cand[0].code;
  if (ink->nPoints < 2 || ink->strokeStart[1] >= ink->nPoints) return 0;
  const u16 d = (t == kUniOh && (ctx->nRecMode & RM_UNICODE)) ? OhQ(ink) : XFromHangul(ink);
  return Tail(ctx, list, t, d == 0 ? t : d);
}

i32 MixedPairwise(const RCCONTEXT* ctx, const InkC* ink, RCRESULT* list) {
  if (ink->nStrokes == 1) return MixedPairOneStroke(ctx, ink, list);
  if (ink->nStrokes == 2) return MixedPairTwoStroke(ctx, ink, list);
  return 0;
}

i32 SimiarMixPairwise(RCCONTEXT* ctx, InkC* ink, RCRESULT* list) {
  if (ctx == nullptr || ink == nullptr || list == nullptr) return 0;
  // strokeStart[1] bounds the loops over the first stroke, so it must not lie past the points.
  if (ink->nPoints < 1 || ink->nPoints > kInkCMaxPoints || ink->strokeStart[1] > ink->nPoints) return 0;
  if (!FindSimialMixed(ctx, list)) return 0;
  return MixedPairwise(ctx, ink, list);
}
