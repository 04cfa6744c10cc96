// The body of an accented top read again without its accent: when it is
// another letter, the top becomes that letter with the same accent.
#include "disambig/accent.h"
#include "disambig/latin1_letter_rules.h"
#include "disambig/latin1_rules.h"
#include "disambig/lower_an.h"
#include "disambig/lower_oz.h"
#include "disambig/mark_points.h"
#include "disambig/pair_probe.h"
#include "disambig/top_access.h"
#include "disambig/upper_letters.h"

namespace {

// Accent-table rows.
enum : i32 {
  // These numbers are exchanged with GetBaseCode and SwapResultByBase, so they must match the
  // accent table. A capital has an even row and its small letter the next one: kRowO is 14, kRowo
  // 15.
  kRowA = 0,
  kRowa = 1,
  kRowC = 2,
  kRowc = 3,
  kRowE = 4,
  kRowe = 5,
  kRowG = 6,
  kRowg = 7,
  kRowI = 8,
  kRowi = 9,
  kRowL = 10,
  kRowl = 11,
  kRowN = 12,
  kRown = 13,
  kRowO = 14,
  kRowo = 15,
  kRowR = 16,
  kRowr = 17,
  kRowS = 18,
  kRows = 19,
  kRowT = 20,
  kRowt = 21,
  kRowU = 22,
  kRowu = 23,
  kRowY = 24,
  kRowy = 25,
  kRowZ = 26,
  kRowz = 27,
};

// No row decided.
constexpr i32 kStay = -1;

// The body of an e that starts with a hook or bows back is an I.
i32 RowOfEBody(FetStroke* body) {
  const BytePoint* p = body[0].xy;
  // The search starts at point 1 so that a - 1 is still on the stroke. A positive turn at a
  // settles the row without the bow test.
  const i32 a = Far(p, 1, 3, 0, 70, 1).idx;
  if (Cw(p, a - 1, a, a + 1) > 0) return kRowI;
  // Each search starts past the point found before, which keeps a, b and c in drawing order. A
  // search that finds nothing leaves the letter as it is.
  const Found b = FarOn(p, a + 1, 6, 0, 35, 1);
  if (!b.ok) return kStay;
  const Found c = FarOn(p, b.idx + 1, 10, 0, 135, 0);
  if (!c.ok) return kStay;
  const Found bow = Bow(p, b.idx, c.idx, 1);
  return bow.ok && bow.dist > 0 ? kRowI : kStay;
}

// A y body whose arms are both nearly straight is an I.
i32 RowOfStraightY(FetStroke* body) {
  const BytePoint* p = body[0].xy;
  const i32 a = Far(p, 0, 1, 0, 0, 1).idx;
  const Found b = FarOn(p, a + 1, 4, 0, 135, 1);
  if (!b.ok) return kStay;
  const Found d1 = Bow(p, a, b.idx, 0);
  if (!d1.ok) return kRowI;
  const i32 l1 = Len(p, a, b.idx);
  // The first arm must be longer than twice its bow: at length 100 a bow of 49 passes and 50 does
  // not. The second arm is held to four times, where 25 still passes and 26 does not.
  if (l1 == 0 || l1 <= 2 * d1.dist) return kStay;
  const Found c = FarOn(p, b.idx + 1, 9, 0, 0, 0);
  if (!c.ok) return kStay;
  const Found e = FarOn(p, c.idx + 1, 11, 0, 90, 1);
  if (!e.ok) return kStay;
  const Found d2 = Bow(p, c.idx, e.idx, 1);
  if (!d2.ok) return kRowI;
  const i32 l2 = Len(p, c.idx, e.idx);
  if (l2 == 0 || l2 < 4 * d2.dist) return kStay;
  return kRowI;
}

// The new row of a body of nb strokes under the top of row `row`; the
// steps of a row run in order until one decides.
i32 DecideRow(const RCCONTEXT* ctx, FetStroke* b, i32 nb, i32 row, u16 F) {
  // Holds the latest probe answer. It starts at 0, which equals no letter, so the closing test of
  // a row fails when no selector bit asked a probe.
  i32 last = 0;
  switch (row) {
    case kRowa:
      if (nb != 1) return kStay;
      if ((F & 2) && PAIR_ASK(pair_c_from_a_1, b) == 'c') return kRowc;
      if (F & 1) {
        if (PAIR_ASK(pair_u_from_a_1, b) != 'u') return kStay;
        // A body read as u is checked once more against n, so an a can end up in either row.
        return PAIR_ASK(pair_u_from_n_1, ctx, b, 'u') == 'n' ? kRown : kRowu;
      }
      return kStay;
    case kRowC:
    case kRowc:
      if (F & 1) {
        last = PAIR_ASK(pair_L_from_C_1, b, 'c');
        if (last == 'L') return kRowL;
      }
      if (F & 2) last = PAIR_ASK(pair_c_from_a_1, b);
      return last == 'a' ? kRowa : kStay;
    case kRowE:
      if (nb != 1 || !(F & 1)) return kStay;
      last = PAIR_ASK(pairU_C_from_E_1, b);
      if (last == 's') return kRows;
      if (last != 'c') return kStay;
      // A c answer is only provisional and goes on to the L probe, while an s is final.
      last = PAIR_ASK(pair_L_from_C_1, b, 'c');
      return last == 'L' ? kRowL : last == 'c' ? kRowc : kStay;
    case kRowe: return (F & 1) ? RowOfEBody(b) : kStay;
    case kRowG: return nb == 1 && (F & 1) && PAIR_ASK(pair_a_from_G_1, b) == 'a' ? kRowa : kStay;
    case kRowg: return nb == 2 && (F & 1) && PAIR_ASK(pair_y_from_g_2, b) == 'y' ? kRowy : kStay;
    case kRowi:
      if (nb != 1 || !(F & 1) || PAIR_ASK(pair_y_from_i_1, b) != 'y') return kStay;
      // confirm_y splits the y reading into y and g; the z rows end with the same split.
      return PAIR_ASK(confirm_y, b) == 'g' ? kRowg : kRowy;
    case kRowL:
      // The bits are tried in the order 2, 4, 1, 0x10. An r answer ends the row: with bit 8 a
      // further probe chooses between n and r, and anything else keeps the L. With F = 0x0A an r
      // followed by an n gives kRown.
      if (F & 2) {
        last = PAIR_ASK(pair_r_from_L, b, 'L');
        if (last == 'r') {
          if (!(F & 8)) return kRowr;
          last = PAIR_ASK(pair_r_from_n_1, b);
          if (last == 'n') return kRown;
          if (last == 'r') return kRowr;
          return kStay;
        }
      }
      if (F & 4) {
        last = PAIR_ASK(pair_z_from_L, b);
        if (last == 'z') return PAIR_ASK(pair_a_from_z_1, b) == 'a' ? kRowa : kRowz;
      }
      if (F & 1) {
        last = PAIR_ASK(pair_L_from_C_1, b, 'L');
        if (last == 'c') return kRowc;
      }
      if (F & 0x10) last = PAIR_ASK(pair_y_from_z_1, b);
      return last == 'y' ? kRowy : kStay;
    case kRowl:
      if (!(F & 1) || PAIR_ASK(pair_s_from_l_1, b) != 's') return kStay;
      return PAIR_ASK(pair_g_from_s_1, b) == 'g' ? kRowg : kRows;
    case kRown:
      // A body of two strokes has the capital R as its one rival; the other probes here are for a
      // single stroke.
      if (nb == 2) return (F & 2) && PAIR_ASK(pair_R_from_n_2, b, 'n') == 'R' ? kRowR : kStay;
      if (nb != 1) return kStay;
      if (F & 2) {
        last = PAIR_ASK(pair_u_from_n_1, ctx, b, 'n');
        if (last == 'u') return PAIR_ASK(pair_a_from_u_1, b) == 'a' ? kRowa : kRowu;
        if (last == 'R') return kRowR;
      }
      if (F & 1) {
        last = PAIR_ASK(pair_r_from_n_1, b);
        if (last == 'r') return kRowr;
      }
      if (F & 4) last = PAIR_ASK(pair_a_from_n_1, b);
      return last == 'a' ? kRowa : kStay;
    case kRowO:
    case kRowo: {
      if (nb != 1) return kStay;
      // Unlike the other rows, a later step here overrides an earlier one: bit 4 beats bit 8,
      // which beats bit 1. If none applies, the row itself comes back, and the caller treats that
      // as no change.
      i32 r = row;
      const BytePoint* p = b[0].xy;
      if ((F & 1) && PAIR_ASK(pair_u_from_o_1, b) == 'u') r = kRowu;
      if (F & 8) {
        const Found top = Far(p, 0, 4, 0, 40, 0);
        if (top.ok && p[top.idx].y <= 70) r = kRowe;
      }
      // Point 11 is the last of the twelve, so this looks at where the stroke ends. An end at x =
      // 70, y = 30 just qualifies.
      if ((F & 4) && p[11].y > 29 && p[11].x <= 70) r = kRowG;
      return r;
    }
    case kRowR:
      if (!(F & 1)) return kStay;
      if (nb == 1) return PAIR_ASK(pair_R_from_n_1, b, 'R') == 'n' ? kRown : kStay;
      if (nb == 2) return PAIR_ASK(pair_R_from_n_2, b, 'R') == 'n' ? kRown : kStay;
      return kStay;
    case kRowr:
      if (nb != 1) return kStay;
      if (F & 1) {
        last = PAIR_ASK(pair_r_from_n_1, b);
        // An n answer ends the row: bit 4 may refine it to a, and the N probe below is not
        // reached.
        if (last == 'n') return (F & 4) && PAIR_ASK(pair_a_from_n_1, b) == 'a' ? kRowa : kRown;
      }
      if (F & 2) last = PAIR_ASK(pair_N_from_r_1, b, 'r');
      return last == 'N' ? kRowN : kStay;
    case kRowS:
    case kRows: return (F & 1) && PAIR_ASK(pair_g_from_s_1, b) == 'g' ? kRowg : kStay;
    case kRowT: return nb == 2 && (F & 1) && PAIR_ASK(pair_I_from_T_2, b) == 'I' ? kRowI : kStay;
    case kRowU:
    case kRowu:
      if (nb != 1) return kStay;
      // The a reading goes first and is final; the o probe runs only if neither n nor R was found.
      if ((F & 4) && PAIR_ASK(pair_a_from_u_1, b) == 'a') return kRowa;
      if (F & 1) {
        last = PAIR_ASK(pair_u_from_n_1, ctx, b, 'u');
        if (last == 'n') return kRown;
        if (last == 'R') return kRowR;
      }
      if (F & 2) last = PAIR_ASK(pair_u_from_o_1, b);
      return last == 'o' ? kRowo : kStay;
    case kRowy:
      if (nb != 1) return kStay;
      if ((F & 1) && PAIR_ASK(pair_y_from_z_1, b) == 'z') return kRowz;
      if (F & 2) {
        if (PAIR_ASK(confirm_y, b) == 'g') return kRowg;
      }
      return (F & 4) ? RowOfStraightY(b) : kStay;
    case kRowZ:
    case kRowz:
      if (nb != 1) return kStay;
      if ((F & 1) && PAIR_ASK(pair_a_from_z_1, b) == 'a') return kRowa;
      if (!(F & 2) || PAIR_ASK(pair_y_from_z_1, b) != 'y') return kStay;
      return PAIR_ASK(confirm_y, b) == 'g' ? kRowg : kRowy;
    default: return kStay;
  }
}

}  // namespace

i32 ChangeBaseByRegion(const RCCONTEXT* ctx, i32 row) {
  // The accent is read from the top before any swap, because a swap changes the top. If the new
  // letter does not take that accent, a similar one is tried, and the result of that second
  // attempt is returned.
  const i32 k = GetAccentType(Top());
  if (SwapResultByBase(ctx, row, k)) return 1;
  return SwapResultByBase(ctx, row, GetPossibleSimilarAccent(ctx, row, k));
}

void Latin1_LatinEx_BasePairWise(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx, u16 flags) {
  // The stroke limit matters because body has room for kMaxCvtStrokes strokes.
  if (d == nullptr || f == nullptr || ctx == nullptr || d->nStrokes > kMaxCvtStrokes) return;
  const i32 row = GetBaseCode(Top());
  if (row == kNoBaseRow) return;
  const i32 n = d->nStrokes;
  FetStroke body[kMaxCvtStrokes];
  i32 nb;
  if (IsDieresisChar(Top())) {
    u8 a = 0;
    u8 b = 0;
    // The two dots take two strokes, so at least three are needed to leave a body: n = 3 gives nb
    // = 1.
    if (n < 3 || !GetTopTwoStrokeIdx(f, &a, &b)) return;
    ExtractLetterBody(f, n, body, a, b);
    nb = n - 2;
  } else {
    if (n < 2) return;
    const i32 s = GetTopStrokeIdx(f);
    // Other accents count as one stroke, and its index is passed twice to fill both places. With n
    // = 2 one stroke remains as the body.
    ExtractLetterBody(f, n, body, s, s);
    nb = n - 1;
  }
  const i32 r = DecideRow(ctx, body, nb, row, flags);
  // The top is touched only for a row that differs from the present one; the probes before this
  // worked on body, not on f.
  if (r != kStay && r != row) PAIR_ASK(ChangeBaseByRegion, ctx, r);
}
