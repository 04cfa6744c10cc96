// Boxes read as a capital "R", "H", "N" or "U" that hold two to four touching
// characters ("P" + "A", "f" + "f" + "i", "T" + "E" + "L" + ":", "E" + "X" + "t").
#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

// Cuts a box the dispatcher read as "R", "H", "N" or "U" into two to four pieces, at its notches
// or at fixed fractions of its width, mostly when a piece reads as an expected letter. Each entry
// builds a CapitalRule, which copies notch data out of the recognition record before new readings
// replace it, then walks an ordered list of tests in which the first match decides. Entries ending
// in S serve boxes up to 48 rows high, those ending in L taller ones. The dispatcher hands the
// returned trace code on unchanged, and it is often the same whether or not the box was cut.
struct CapitalRule {
  const SegFrame& f;
  i32 T, B, d0, d1, u0, u1;
  i32 s0, s1;   // first left and right side notch, -1 when none
  i32 inkAtD0;  // firstInkRow[d0] as the dispatcher's reading left it

  explicit CapitalRule(const SegFrame& frame) : f(frame) {
    T = f.T;
    B = f.B;
    d0 = f.Down(0);
    d1 = f.Down(1);
    u0 = f.Up(0);
    u1 = f.Up(1);
    // A reading refills this shared record, so the side notches and the ink row must be copied
    // before a rule reads its first piece.
    const CharRecogRecord* rec = f.ctx->recogRecord;
    s0 = rec->leftCount > 0 ? rec->leftPos[0] : -1;
    s1 = rec->rightCount > 0 ? rec->rightPos[0] : -1;
    inkAtD0 = FirstInkRow(rec, d0, f.h);
  }
  // The down-notch cut of a rule without upward notches: the second notch
  // when there is one, the middle when the notch lies in the last quarter.
  i32 DownCut(bool secondFrom1) const {
    i32 p = T >= 2 && (secondFrom1 ? d1 >= 1 : d1 > 0) ? d1 : d0;
    // With w = 40 the last quarter starts at 30: a notch at 32 moves to 20, one at 29 stays.
    return p >= 3 * f.w / 4 ? f.w / 2 : p;
  }
  // The first piece comes in already read; only the other two are read here. Callers pass the end
  // of that piece as x0, so that no columns are lost between them.
  bool Three(const CharCell& a, i32 x0, i32 x1) const { return f.Store({a, f.Read(x0, x1), f.Read(x1, f.E)}); }
};

}  // namespace

i32 SegChar_LRL(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const CapitalRule c(f);
  if (c.T == 0 || c.B == 0) return 4900;
  const auto cut = f.Cut(c.B >= 2 && c.u1 > 0 ? c.u1 : c.u0);
  if (Reads(cut.Q, "A") || Reads(cut.P, "P")) return f.Accept(cut), 4910;
  return 4920;
}

i32 SegChar_LRS(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const CapitalRule c(f);
  if (c.T == 0) {
    // Upward notches alone end in 4900 whatever happens. When the left piece is not E, K or 2 and
    // u0 is above 24, the cut moves to half of u0 (30 becomes 15) and is accepted without a test
    // of its letters.
    const auto cut = f.Cut(c.u0);
    if (Reads(cut.P, "EK2"))
      f.Accept(cut);
    else if (c.u0 > 24)
      f.Accept(f.Cut(c.u0 / 2));
    return 4900;
  }
  auto cut = f.Cut(c.d0);
  const CharCell &P = cut.P, &Q = cut.Q;
  if (c.B == 0) {
    // The comma makes 4910 the result even when the confidence is too low and nothing is accepted;
    // the later tests are skipped all the same.
    if (Reads(P, "PDS")) return P.conf > 25 && f.Accept(cut), 4910;
    if (Reads(P, "fr")) return P.conf > 25 && Reads(Q, "Saft") && f.Accept(cut), 4915;
    if (Reads(Q, "FP7")) return Q.conf > 25 && f.Accept(cut), 4920;
    if (Reads(Q, "Se")) return f.Accept(cut), 4925;
    if (Reads(Q, "b")) return f.CutFarQuarter(cut.Q), f.Accept(cut), 4925;
    if (Reads(P, "F") && !Reads(Q, "\\:t1") && P.conf > 25 && Q.conf > 25) return f.Accept(cut), 4940;
    return 4930;
  }
  if (Reads(P, "tPfr")) return f.Accept(cut), 4945;
  // A right "t" above 50 is enough by itself. At 50 or less it needs an "S" or "i" above 25 on its
  // left, otherwise the upward cut is not tried either.
  if (Reads(Q, "t")) return (Q.conf > 50 || (P.conf > 25 && Reads(P, "Si"))) && f.Accept(cut), 4950;
  const auto up = f.Cut(c.u0);
  if (Reads(up.P, "FTeR")) return f.Accept(up), 4955;
  if (Reads(up.P, "E")) {
    // This is the "Ext" case. With w = 50 and u0 = 14 the "X" is set on 14 to 28 and the "t" on
    // the rest; u0 below w / 2 guarantees that columns remain for the "t".
    if (up.P.conf > 50 && c.u0 < f.w / 2)
      f.Store({up.P, f.Fixed(c.u0, 2 * c.u0, 'X'), f.Fixed(2 * c.u0, f.E, 't')});
    else
      f.Accept(up);
    return 4960;
  }
  return 4965;
}

i32 SegChar_LHL(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const CapitalRule c(f);
  if (c.T == 0 || c.B == 0) return 4800;
  auto cut = f.Cut(c.B >= 2 && c.u1 > 0 ? c.u1 : c.u0);
  if (cut.P.conf > 25 && Reads(cut.P, "tfA")) {
    if (Reads(cut.Q, "j")) f.LowerTop(cut.P, f.h / 4);
    return f.Accept(cut), 4810;
  }
  // Here && binds tighter than ?:, so 4810 also needs Accept to succeed. The comma form below
  // returns 4810 regardless.
  if (Reads(cut.Q, "4")) return cut.Q.conf > 25 && f.Accept(cut) ? 4810 : 4820;
  if (Reads(cut.Q, "j")) return f.LowerTop(cut.P, f.h / 4), f.Accept(cut), 4810;
  return 4820;
}

i32 SegChar_LHS(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const CapitalRule c(f);
  const i32 w = f.w;
  if (c.T == 0) {
    const auto cut = f.Cut(c.u0);
    if (Reads(cut.P, "f")) {
      // The middle between the cut and the right border, taken in image columns and turned back
      // into an offset: L = 10, u0 = 12 and R = 51 give 36 - 10 = 26.
      const i32 m = (f.L + c.u0 + f.R) / 2 - f.L;
      f.Store({cut.P, f.Fixed(c.u0, m, 'f'), f.Fixed(m, f.E, 'i')});
      return 4800;
    }
    if (Reads(cut.P, "eaEti") || Reads(cut.Q, "ij2")) return f.Accept(cut), 4805;
    return 4810;
  }
  if (c.B == 0) {
    const auto cut = f.Cut(c.DownCut(true));
    if (Reads(cut.P, "Sr56")) return f.Accept(cut), 4815;
    if (Reads(cut.P, "geJCZf")) return f.Accept(cut), 4820;
    return 4825;
  }
  const auto half = f.Cut(w / 2);
  // An "f" or "t" in either half lets the left half's confidence carry the cut. If neither test
  // holds, the notches are tried as if the halves had not been read.
  if (Reads(half.P, "ft") || Reads(half.Q, "ft")) {
    if (half.P.conf > 24) return f.Accept(half), 4830;
    if (half.Q.conf > 25 && Reads(half.Q, "tf")) return f.Accept(half), 4835;
  }
  // Two cuts compete from here on. c2 stays at the first downward notch, while c3 starts at the
  // first upward one and may be replaced by later trials.
  const auto c2 = f.Cut(c.d0);
  if (Reads(c2.P, "SregyC")) return f.Accept(c2), 4840;
  auto c3 = f.Cut(c.u0);
  if (c3.P.conf > 25) {
    if (Reads(c3.P, "ea)")) {
      if (Reads(c3.P, ")") && c.d1 > 0) c3 = f.Cut(c.d1);
      return f.Accept(c3), 4845;
    }
    if (Reads(c3.P, "EZbA")) return f.Accept(c3), 4845;
  }
  const auto& pq = Reads(c3.P, "ft") ? c3 : c2;
  if (Reads(pq.P, "tf")) {
    if (pq.P.conf <= 25) return 4895;
    const i32 pw = pq.P.box.right - pq.P.box.left;
    // A third piece needs a notch more than a quarter of the width beyond the "f" or "t". With w =
    // 40 and pw = 10 the bound is 20: d1 = 26 gives three pieces cut at 10 and 26, while d1 = 18
    // with d0 = 15 keeps the pair.
    const i32 e = pw + w / 4;
    if (c.d1 > e)
      c.Three(pq.P, f.Rel(pq.P), c.d1);
    else if (c.d0 <= e)
      f.Accept(pq);
    else
      c.Three(pq.P, f.Rel(pq.P), c.d0);
    return 4850;
  }
  if (Reads(c3.Q, "d") && c3.Q.conf > 25) return f.Accept(c3), 4855;
  if (c.u1 > 0) {
    c3.P = f.Read(0, c.u1);
    if (Reads(c3.P, "kK")) return c3.Q = f.Read(c.u1, f.E), f.Accept(c3), 4865;
  }
  if (c.d1 > 0) {
    c3.P = f.Read(0, c.d1);
    if (Reads(c3.P, "X")) return c3.Q = f.Read(c.d1, f.E), f.Accept(c3), 4870;
  }
  if (Reads(c3.P, "0") || Digit29(c3.P)) {
    if (c.u1 > 0 && c3.Q.box.right - c3.Q.box.left > 24)
      c.Three(c3.P, f.Rel(c3.P), c.u1);
    else
      f.Accept(c3);
    return 4875;
  }
  if (Reads(c2.P, "V")) return f.Accept(c2), 4880;
  if (Reads(c2.P, "i")) {
    if (c2.P.conf <= 25) return 4895;
    if (c.d1 > 0)
      c.Three(c2.P, c.d0, c.d1);
    else
      f.Accept(c2);
    return 4885;
  }
  if (Reads(c2.P, "(")) f.Accept(c2);
  return 4895;
}

i32 SegChar_LNL(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const CapitalRule c(f);
  if (c.T == 0 || c.B == 0) return 4700;
  // Each cut is judged by one piece, and the other piece is read only once that one has passed.
  const CharCell p = f.Read(0, c.u0);
  if (Reads(p, "A") && p.conf > 50) return f.Store({p, f.Read(c.u0, f.E)}), 4705;
  const CharCell q = f.Read(c.d0, f.E);
  if (Reads(q, "U") && q.conf > 25) return f.Store({f.Read(0, c.d0), q}), 4710;
  return 4715;
}

i32 SegChar_LNS(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const CapitalRule c(f);
  const i32 w = f.w, h = f.h;
  if (c.T == 0) {
    const auto cut = f.Cut(c.u0);
    if (Reads(cut.P, "3")) f.Accept(cut);
    return 4700;
  }
  // Without upward notches the cut is accepted whatever its pieces read.
  if (c.B == 0) return f.Accept(f.Cut(c.DownCut(true))), 4705;
  const auto c1 = f.Cut(c.u0);
  const CharCell &P1 = c1.P, &Q1 = c1.Q;
  if (Reads(P1, "A")) {
    // An "A" below 25 is refused only when the ink at d0 starts in the lower half: with h = 40,
    // row 20 refuses it and row 19 lets it through.
    if (P1.conf < 25 && c.inkAtD0 >= h / 2) return 4795;
    return f.Accept(c1), 4710;
  }
  if (Reads(P1, "P")) {
    if (P1.conf < 50) return 4795;
    if (c.u1 > 0)
      c.Three(P1, c.u0, c.u1);
    else
      f.Accept(c1);
    return 4715;
  }
  // A right "i" settles the box here, so a left piece other than these four letters leaves it
  // whole.
  if (Reads(Q1, "i")) {
    if (Reads(P1, "nt") || (Reads(P1, "bh") && P1.conf >= 26)) return f.Accept(c1), 4720;
    return 4795;
  }
  auto c2 = f.Cut(c.d0);
  const CharCell& P2 = c2.P;
  if (Reads(c2.Q, "U") && c2.Q.conf > 37) return f.Accept(c2), 4725;
  if (c.d0 < w / 2 && Reads(P2, "y")) {
    if (c.d1 > 0)
      c.Three(P2, c.d0, c.d1);
    else
      f.Accept(c2);
    return 4730;
  }
  // Both downward notches lie before their upward partners, which is the order in which "W" is
  // looked for on the right.
  if (0 < c.d1 && c.d1 < c.u1 && c.d0 < c.u0) {
    if (Reads(c2.Q, "W") && c2.Q.conf > 37) return f.Accept(c2), 4735;
    if (Reads(P2, "/")) {
      // After a "/" the right piece is overwritten as a sure "W" with one candidate, whatever it
      // read before. This is why c2 is not const.
      c2.Q.code[0] = 'W';
      c2.Q.conf = 100;
      c2.Q.nCand = 1;
      return f.Accept(c2), 4740;
    }
  }
  if (Reads(c2.Q, "V")) {
    if (Reads(P2, "trECi") || (Reads(P2, "j") && P2.conf > 50)) return f.Accept(c2), 4745;
    return 4795;
  }
  if (Reads(P1, "bh")) return P1.conf >= 31 && f.Accept(c1) ? 4750 : 4795;
  if (Reads(P1, "R")) return P1.conf >= 26 && f.Accept(c1) ? 4755 : 4795;
  if (Reads(P1, "ea0")) return f.Accept(c1), 4760;
  if (Digit29(P1) || Digit29(Q1)) {
    // With w = 48 and u0 = 14, u1 must be above 26, so the middle piece is wider than a quarter of
    // the box.
    if (w > 45 && c.u1 > c.u0 + w / 4) return c.Three(P1, c.u0, c.u1), 4765;
    // The mirrored case cuts before u0: with w = 48 and u0 = 30, d0 must lie from 13 to 17. Q1
    // already starts at u0 and is reused.
    if (w > 45 && w / 4 < c.d0 && c.d0 < c.u0 - w / 4) return f.Store({f.Read(0, c.d0), f.Read(c.d0, c.u0), Q1}), 4770;
    return Digit29(P1) && f.Accept(c1) ? 4775 : 4795;
  }
  if (Reads(P2, "r")) {
    if (Reads(P1, "n") && P1.conf > 50)
      f.Accept(c1);
    else
      f.Accept(c2);
    return 4780;
  }
  // A second upward notch ends the rule in either case, so the tests below see only boxes without
  // one.
  if (c.u1 > 0) {
    const auto c3 = f.Cut(c.u1);
    if (Reads(c3.P, "A209") || (Reads(c3.P, "Kkh") && c3.P.conf >= 26)) return f.Accept(c3), 4785;
    return 4795;
  }
  if (Reads(P2, "f0")) return P2.conf >= 26 && f.Accept(c2) ? 4790 : 4795;
  if (Reads(P2, "t")) return (P2.conf >= 38 || (Reads(c2.Q, "N") && P2.conf >= 26)) && f.Accept(c2) ? 4790 : 4795;
  if (Reads(P2, "D")) {
    // For w = 48 this tries column 15 instead of the notch. Both pieces use the same expression
    // and therefore meet exactly.
    const CharCell r = f.Read(5 * w / 16, f.E);
    if (Reads(r, "N")) return f.Store({f.Read(0, 5 * w / 16), r}), 4790;
    return P2.conf >= 26 && f.Accept(c2) ? 4790 : 4795;
  }
  if (Reads(c2.Q, "N")) return P2.conf >= 26 && f.Accept(c2) ? 4790 : 4795;
  return 4795;
}

i32 SegChar_LUL(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const CapitalRule c(f);
  if (c.T == 0) {
    const auto cut = f.Cut(c.B >= 2 && c.u1 >= 1 ? c.u1 : c.u0);
    if (Reads(cut.P, "i") || Reads(cut.Q, "ijt")) f.Accept(cut);
    return 4600;
  }
  if (c.B == 0) {
    // A single downward notch is not enough here: the box stays whole and still returns 4610.
    if (c.T >= 2 && c.d1 >= 1) {
      auto cut = f.Cut(c.d1);
      if (Reads(cut.Q, "b")) f.CutFarQuarter(cut.Q);
      f.Accept(cut);
    }
    return 4610;
  }
  const auto up = f.Cut(c.u0);
  if (Reads(up.Q, "A")) return f.w > 60 && f.Accept(up) ? 4620 : 4695;
  // A first notch inside the left quarter gives way to the second: with w = 80, d0 = 19 and d1 =
  // 50 cut at 50, but d0 = 20 cuts at 20.
  auto cut = f.Cut(c.d1 > 0 && c.d0 < f.w / 4 ? c.d1 : c.d0);
  if (Reads(cut.Q, "b")) f.CutFarQuarter(cut.Q);
  return f.Accept(cut), 4630;
}

namespace {

i32 LusNoDownNotch(const SegFrame& f, const CapitalRule& c) {
  const i32 u0 = c.u0, u1 = c.u1;
  CharCell P = f.Read(0, u0);
  if (f.w > 24 && u1 > 0) {
    const CharCell Q2 = f.Read(u1, f.E);
    // A "b" after the second notch means two letters before it, split evenly: u1 = 30 gives 0 to
    // 15, 15 to 30 and the rest.
    if (Reads(Q2, "b")) return f.Store({f.Read(0, u1 / 2), f.Read(u1 / 2, u1), Q2}), 4600;
    const CharCell M = f.Read(u0, u1);
    if (Reads(Q2, "2")) return f.Store({P, M, Q2}), 4605;
    if (Reads(Q2, "i")) {
      const CharCell D = f.Read(0, u1);
      if (Reads(D, "gkh"))
        f.Store({D, Q2});
      else
        f.Store({P, M, Q2});
      return 4605;
    }
    if (Reads(M, "ia")) return f.Store({P, M, Q2}), 4605;
    if (Reads(Q2, "aSrC/EZ")) return f.Store({f.Read(0, u1), Q2}), 4610;
    if (Reads(P, "I") && Reads(Q2, "l")) return f.Store({P, M, Q2}), 4610;
  }
  // Reached also when the second notch gave no match; the box is then judged as a pair cut at u0.
  const CharCell Q = f.Read(u0, f.E);
  if (Reads(Q, "/")) return Reads(P, "P2t:C") && f.Store({P, Q}), 4615;
  if (Reads(P, "t")) {
    if (Reads(Q, "ardeSiZ")) return f.Store({P, Q}), 4620;
    if (Reads(Q, "j")) {
      if (f.w > 24) return 4620;
      if (P.conf > 25) return f.Store({P, Q}), 4620;
      // A weak "t" before "j" gets a second chance with its top lowered, by 6 rows for h = 32, and
      // must then read "i".
      f.LowerTop(P, 3 * f.h / 16);
      return Reads(P, "i") && f.Store({P, Q}), 4620;
    }
    return P.conf >= 50 && f.Store({P, Q}) ? 4620 : 4635;
  }
  if (Reads(P, "2ZiaSEh") || Reads(Q, "2ZiadrSDPEe")) return f.Store({P, Q}), 4625;
  if (Reads(Q, "j")) {
    // A right "j" is believed only if the whole box had a notch on its left or right side.
    if (c.s0 == -1 && c.s1 == -1) return 4635;
    if (Reads(P, "L")) return f.h > 24 && P.conf > 50 && c.s1 > 0 && f.Store({P, Q}) ? 4630 : 4635;
    return f.Store({P, Q}), 4630;
  }
  return 4635;
}

i32 LusBothSides(const SegFrame& f, const CapitalRule& c) {
  const i32 w = f.w, d0 = c.d0, d1 = c.d1, u0 = c.u0, u1 = c.u1;
  // P and Q refer into the cut, so whatever is assigned to them below is what Accept(up) stores.
  auto up = f.Cut(u0);
  CharCell &P = up.P, &Q = up.Q;
  if (Reads(P, "Aa") || Reads(Q, "Aa")) return w > 24 && f.Accept(up) ? 4645 : 4695;
  if (Digit29(P) || Digit29(Q)) return w > 24 && !(Reads(Q, "4") && Reads(P, "I1l")) && f.Accept(up) ? 4650 : 4695;
  if (Reads(P, "E")) {
    const i32 k = Q.box.right - Q.box.left;
    if (u1 > 0 && k > 24) {
      // The "X" is tried on five eighths of the right piece, 20 columns for k = 32, and the
      // remainder is set to "t" unread.
      const CharCell X = f.Read(u0, u0 + 5 * k / 8);
      if (Reads(X, "X"))
        f.Store({P, X, f.Fixed(f.Rel(X), f.E, 't')});
      else
        f.Store({P, f.Read(u0, u1), f.Read(u1, f.E)});
    } else {
      f.Accept(up);
    }
    return 4655;
  }
  if (Reads(P, "B0CDGRSbZ") || Reads(Q, "Z") || (u1 == -1 && Reads(Q, "d")) || (Reads(P, "h") && Reads(Q, "ki")) ||
      Reads(P, "e"))
    return f.Accept(up), 4660;
  auto down = f.Cut(d0);
  CharCell &D = down.P, &E = down.Q;
  if (Reads(D, "YtyCU")) return f.Accept(down), 4665;
  if (Reads(P, "L")) return f.Accept(up), 4665;
  if (Reads(D, "T")) {
    if (d0 > 5 * w / 8) return 4695;
    if (d0 > 3 * w / 8) return f.Accept(down), 4665;
    // The "TEL:" case: w = 64 and d0 = 16 cut at 16, 32 and 48. Since d0 is at most 3w/8 here, x2
    // is at most 7w/8 and the colon keeps some columns.
    const i32 x1 = d0 + w / 4, x2 = x1 + w / 4;
    CharCell first = D;
    first.conf = 100;
    first.nCand = 1;
    f.Store({first, f.Fixed(d0, x1, 'E'), f.Fixed(x1, x2, 'L'), f.Fixed(x2, f.E, ':')});
    return 4665;
  }
  if (Reads(D, "g0GPiSF")) return f.Accept(down), 4670;
  if (Reads(D, "V")) {
    if (Reads(E, "i")) return f.Accept(down), 4675;
    f.CutFarQuarter(E);
    return Reads(E, "ae") && f.Accept(down) ? 4675 : 4695;
  }
  if (Reads(P, "i")) {
    if (u1 > 0)
      f.Store({P, f.Read(d0, u1), f.Read(u1, f.E)});
    else
      f.Accept(up);
    return 4675;
  }
  if (Reads(Q, "i")) return f.Accept(up), 4675;
  if (u1 > 0) {
    P = f.Read(0, u1);
    if (Reads(P, "KkXh")) return Q = f.Read(u1, f.E), f.Accept(up), 4675;
  }
  if (ReadsIn(D, '2', '9')) return f.Accept(down), 4680;
  if (d1 > 0) {
    // Both boxes now meet at d1, and they stay so when this trial fails; the last three-piece cut
    // below takes its edge from them.
    P.box.right = Q.box.left = static_cast<i16>(f.L + d1);
    f.Reread(Q);
    if (Reads(Q, "kb")) {
      f.CutFarQuarter(Q);
      f.Reread(P);
      return f.Accept(up), 4680;
    }
  }
  if (d0 <= w / 4) return 4695;
  f.CutFarQuarter(E);
  if (!Reads(E, "eaC")) return 4695;
  // In the three-piece cuts the last piece ends one row short of the item.
  const auto three = [&](i32 midFrom, i32 midTo, i32 lastFrom) {
    // The pieces are read after the bottom is set, so that each reading belongs to the box that is
    // stored.
    CharCell mid = f.Piece(midFrom, midTo), last = f.Piece(lastFrom, f.E);
    last.box.bottom = static_cast<i16>(last.box.top + f.h);
    f.Reread(mid);
    f.Reread(last);
    f.Store({D, mid, last});
  };
  // With w = 48 and d0 = 14 a third piece needs an upward notch beyond 26. If neither qualifies,
  // the pair at d0 is kept.
  if (u1 > d0 + w / 4)
    three(d0, u1, u1);
  else if (u0 <= d0 + w / 4)
    f.Accept(down);
  else
    three(d0, f.Rel(P), Q.box.left - f.L);
  return 4685;
}

}  // namespace

i32 SegChar_LUS(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const CapitalRule c(f);
  if (c.T == 0) return LusNoDownNotch(f, c);
  if (c.B == 0) {
    auto cut = f.Cut(c.DownCut(false));
    if (Reads(cut.Q, "b")) f.CutFarQuarter(cut.Q);
    return f.Accept(cut), 4640;
  }
  return LusBothSides(f, c);
}
