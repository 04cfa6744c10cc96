// The generic rule for small boxes with notches on both sides: cuts at the
// first three notches of each side, then a fallback cascade over leading
// punctuation, narrow letters, digits and a confident remainder.
#include <cstdlib>

#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

// Cuts a small wide box by reading trial pieces that start at its left edge and letting the letter
// they show choose the rule. t1 to t3 are the downward notches and b1 to b3 the upward ones; A
// ends at t1, B at b1, D at t3, F at b2 and H at t2. SegChar_Other_S reads A and B and sends clear
// shapes to the rules for them. The others go through Cascade, Chain and RemainderSearch, in that
// order, because Chain uses the F and H that Cascade has read.
struct OtherS {
  const SegFrame& f;
  i32 t1, t2, t3, b1, b2, b3;
  CharCell A, B, D, F, H;
  bool readF = false, readH = false;

  // The better of two first pieces (the second on a tie) with its tail.
  i32 BetterWithTail(const CharCell& a, i32 at, const CharCell& b, i32 bt, i32 code) const {
    f.StoreCuts({0, a.conf > b.conf ? at : bt, f.E});
    return code;
  }
  // F is read on first use and then kept, so a box settled earlier does not pay for the reading.
  // Code that uses F directly must come after a call of this method.
  const CharCell& ReadF() {
    if (!readF) F = f.Read(0, b2), readF = true;
    return F;
  }
  const CharCell& ReadH() {
    if (!readH) H = f.Read(0, t2), readH = true;
    return H;
  }
  // The cell narrowed to start at L + at and dispatched again.
  bool DropMark(i32 at) const {
    // A column at or beyond either edge would leave no mark to drop or no box to read, so the item
    // stays untouched and the caller has to store a cut instead.
    if (at <= 0 || at >= f.w) return false;
    f.ctx->items[f.index].box.left = static_cast<i16>(f.L + at);
    SegmentEngChar(f.ctx, f.index);
    return true;
  }

  i32 Slash();
  i32 VRules();
  i32 BRules();
  i32 MRules();
  i32 DRules();
  i32 Cascade();
  i32 Chain();
  i32 RemainderSearch();
};

i32 OtherS::Slash() {
  if (Reads(B, "R")) return f.StoreCuts({0, b1, f.E}), 7020;
  const CharCell e = f.Read(0, b2);
  if (Reads(e, "M") && e.conf >= 50) return f.StoreCuts({0, b2, f.E}), 7025;
  if (Reads(B, "A")) return f.StoreCuts({0, b1, f.E}), 7030;
  if (!f.StoreCuts({0, t1, f.E}, false)) return 7035;
  SplitContext* ctx = f.ctx;
  if (!Low(ctx->items[f.index + 1])) return 7035;
  SegmentEngChar(ctx, f.index + 1);
  CharCell tail = ctx->items[f.index + 1];
  if (Reads(tail, "W")) return 7035;
  // The first dispatch did not take the tail for a "W": start it two
  // columns further right and dispatch it afresh.
  tail.box.left = static_cast<i16>(tail.box.left + 2);
  // The first dispatch may have shortened the tail and added pieces after it. The right edge is
  // therefore put back to that of the box, and the count is set so that those pieces are dropped
  // before the second dispatch.
  tail.box.right = static_cast<i16>(f.R);
  ctx->items[f.index + 1] = tail;
  ctx->count = f.index + 2;
  SegmentEngChar(ctx, f.index + 1);
  return 7035;
}

i32 OtherS::VRules() {
  if (!Reads(f.Read(0, t2), "W")) return f.StoreCuts({0, t1, f.E}), 7050;
  const CharCell g = f.Read(t1, t2);
  if (Reads(g, "V")) return f.StoreCuts({0, t2, f.E}), 7045;
  // The W is split when its second part is much narrower than the first or reads as a round
  // letter. With t1 = 20 the limit is 15 columns: t2 = 34 gives a V and a separate letter, while
  // t2 = 35 passes the width test.
  if (t2 - t1 < 3 * t1 / 4 || Reads(g, "ea0C")) return f.StoreCuts({0, t1, t2, f.E}), 7040;
  return f.StoreCuts({0, t2, f.E}), 7045;
}

i32 OtherS::BRules() {
  const auto twiceB1IsM = [&] {
    // B may be just the left half of an M, so twice its width is read as well: b1 = 12 tries
    // columns 0 to 24. The M counts only while B itself is at 49 or less.
    const CharCell e = f.Read(0, 2 * b1);
    return Reads(e, "M") && e.conf > 25 && B.conf <= 49;
  };
  if (Reads(B, "R")) {
    if (Reads(A, "F")) return BetterWithTail(A, t1, B, b1, 7055);
    if (Reads(A, "P")) return f.StoreCuts({0, t1, f.E}), 7060;
    if (twiceB1IsM()) return f.StoreCuts({0, 2 * b1, f.E}), 7065;
    if (Reads(A, "rS")) return f.StoreCuts({0, t1, f.E}), 7070;
    return f.StoreCuts({0, b1, f.E}), 7075;
  }
  if (Reads(B, "A")) {
    if (twiceB1IsM()) return f.StoreCuts({0, 2 * b1, f.E}), 7080;
    return f.StoreCuts({0, b1, f.E}), 7085;
  }
  if (Reads(A, "C")) return f.StoreCuts({0, t1, f.E}), 7090;
  CharCell tail = f.Read(b1, f.E);
  if (Reads(tail, "XK")) {
    tail.code[0] = 'X';
    tail.conf = 100;
    tail.nCand = 1;
  }
  f.StorePassOn({B, tail});
  return 7095;
}

// Called when B reads m at 25 or more but under 50, so two letters inside it are looked for before
// the m is kept. A 0 in the first half has to be surer than the m itself.
i32 OtherS::MRules() {
  if (t1 < b1 - f.h / 4 && Reads(f.Read(t1, b1), "D0eaRB8")) return f.StoreCuts({0, t1, b1, f.E}), 7105;
  const CharCell half = f.Read(0, b1 / 2);
  if (Reads(half, "Ca") || (Reads(half, "0") && half.conf > B.conf)) return f.StoreCuts({0, b1 / 2, b1, f.E}), 7110;
  return f.StoreCuts({0, b1, f.E}), 7115;
}

i32 OtherS::DRules() {
  if (Reads(D, "MT")) return f.StoreCuts({0, t3, f.E}), 7130;
  if (Reads(D, "m")) {
    // bk becomes the first upward notch past t3, or the right edge if there is none. With t1 = 10,
    // t3 = 30 and upward notches at 12, 25 and 38, a separate m is sought in columns 10 to 38,
    // leaving 0 to 10 as the letter before it.
    i32 bk = f.E;
    for (i32 b : {b1, b2, b3}) {
      if (b > t3) {
        bk = b;
        break;
      }
    }
    const CharCell e = f.Read(t1, bk);
    if (Reads(e, "m") && e.conf > 50) {
      if (bk != f.E)
        f.StoreCuts({0, t1, bk, f.E});
      else
        f.StoreCuts({0, t1, f.E}, false);
      return 7135;
    }
    return f.StoreCuts({0, t3, f.E}), 7140;
  }
  if (Reads(D, "W")) {
    if (t3 > b2 && Reads(f.Read(0, b2), "M")) return f.StoreCuts({0, b2, f.E}), 7145;
    return f.StoreCuts({0, t3, f.E}), 7150;
  }
  return f.StoreCuts({0, t3, f.E}), 7155;
}

i32 OtherS::Cascade() {
  const CharCell e = f.Read(0, b3);
  if (Reads(e, "m") && e.conf > 25) return f.StoreCuts({0, b3, f.E}), 7160;
  ReadF();
  if (!Low(F)) {
    if (F.conf <= 49 && Reads(B, "8BCGd0iS")) return f.StoreCuts({0, b1, f.E}), 7165;
    if (Reads(A, "r")) {
      const CharCell g = f.Read(t1, f.E);
      if (g.conf > 50) return f.Store({A, g}), 7170;
    }
    const CharCell& h = ReadH();
    if (Reads(h, "W") && h.conf > 50) return f.StoreCuts({0, t2, f.E}), 7175;
    return f.StoreCuts({0, b2, f.E}), 7180;
  }
  if (Reads(F, "m") && F.conf > 25) {
    const CharCell g = f.Read(b1, b2);
    if (Reads(g, "D0eB8")) return f.StoreCuts({0, t1 < b1 ? t1 : b1, b1, b2, f.E}), 7185;
    return f.StoreCuts({0, b2, f.E}), 7190;
  }
  ReadH();
  if (!Low(H)) {
    if (Reads(H, "n")) {
      if (Reads(f.Read(t1, t2), "t")) return f.StoreCuts({0, t1, t2, f.E}), 7195;
      return f.StoreCuts({0, t2, f.E}), 7200;
    }
    if (Reads(B, "CS@")) return f.StoreCuts({0, b1, f.E}), 7205;
    return f.StoreCuts({0, t2, f.E}), 7210;
  }
  return Chain();
}

i32 OtherS::Chain() {
  if (Reads(A, ":")) {
    if (Reads(B, "S5")) return f.StoreCuts({0, b1, f.E}), 7215;
    return f.StoreCuts({0, t1, f.E}), 7220;
  }
  if (Reads(A, ",.")) {
    if (Reads(f.Read(0, t3), "T")) return f.StoreCuts({0, t3, f.E}), 7225;
    H = f.Read(0, t2);
    if (Reads(H, "7T")) return f.StoreCuts({0, t2, f.E}), 7230;
    CharCell g = f.Read(t2, t3);
    if (Reads(g, "b")) {
      f.CutFarQuarter(g);
      f.StorePassOn({H, g, f.Read(t3, f.E)});
      return 7235;
    }
    // A leading mark is dropped only if another item stands before this one. For the first item,
    // or when DropMark declines, the mark is stored as a piece of its own.
    if (f.index > 0 && DropMark(t1)) return 7240;
    return f.StoreCuts({0, t1, f.E}), 7245;
  }
  if (Reads(B, "-")) return f.StoreCuts({0, b1, f.E}), 7250;
  if (Reads(A, ")") && Reads(f.Read(0, 2 * t1), "X")) {
    const CharCell g = f.Read(t1, t2);
    if ((Reads(g, "0") && g.conf > 25) || Reads(g, "56")) return f.StoreCuts({0, t1, t2, f.E}), 7255;
    if (Reads(f.Read(t1, b2), "56")) return f.StoreCuts({0, t1, b2, f.E}), 7260;
    return f.StoreCuts({0, 2 * t1, f.E}), 7265;
  }
  if (Reads(B, ":")) {
    if (A.conf > 24) return f.StoreCuts({0, t1, f.E}), 7270;
    if (Reads(F, "Sa") || Digit29(F)) return f.StoreCuts({0, b2, f.E}), 7275;
    return f.StoreCuts({0, b1, f.E}), 7280;
  }
  if (Reads(B, ",.")) {
    if (Reads(A, "J") && A.conf > 25) return f.StoreCuts({0, t1, f.E}), 7285;
    if (Digit29(F)) {
      if (b1 > 6 && Digit29(f.Read(b1, b2))) return f.StoreCuts({0, b1, b2, f.E}), 7290;
      return f.StoreCuts({0, b2, f.E}), 7295;
    }
    if (f.index > 0 && DropMark(b1)) return 7300;
    return f.StoreCuts({0, b1, f.E}), 7305;
  }
  if (Reads(A, "r")) {
    if (Reads(B, "hn") && B.conf > 25) {
      if (Reads(f.Read(t1, t2), "CVt")) return f.StoreCuts({0, t1, t2, f.E}), 7310;
      if (Reads(f.Read(b1, t3), "X")) return f.StoreCuts({0, b1, t3, f.E}), 7315;
      const CharCell g = f.Read(t1, b2);
      if (Reads(g, "U") && g.conf > 25) return f.StoreCuts({0, t1, b2, f.E}), 7320;
      return f.StoreCuts({0, b1, f.E}), 7325;
    }
    return f.StoreCuts({0, t1, f.E}), 7330;
  }
  if (Reads(B, "n") && B.conf > 25) return f.StoreCuts({0, b1, f.E}), 7335;
  if (Reads(A, "Yy")) return f.StoreCuts({0, t1, f.E}), 7340;
  if (Reads(A, "U")) {
    if (!Low(f.Read(b1, b2)) && !Reads(B, "\\")) return f.StoreCuts({0, b1, b2, f.E}), 7345;
    if (t1 > b2 && Reads(F, "U")) return f.StoreCuts({0, b2, f.E}), 7350;
    if (A.conf > 25) return f.StoreCuts({0, t1, f.E}), 7355;
    // The shorter piece replaces A for the rest of the search. With t1 = 20 it ends at 15, and if
    // its U is still too unsure, the later tests and the cuts taken from f.Rel(A) work with 15,
    // not 20.
    A = f.Read(0, 3 * t1 / 4);
    if (Reads(A, "U") && A.conf > 25) return f.StoreCuts({0, 3 * t1 / 4, f.E}), 7360;
  }
  if (!Low(B)) return f.StoreCuts({0, b1, f.E}), 7365;
  if (Reads(H, "N") && H.conf > 25) return f.StoreCuts({0, t2, f.E}), 7370;
  if (Low(A)) return RemainderSearch();
  // A thin stroke may be the left leg of a wider letter, so two wider pieces are read before it is
  // cut off. With t1 = 6 and b1 = 10 they end at 20 for an M and at 16 for an N.
  if (t1 < f.h / 2 && Reads(A, "lI1")) {
    const CharCell e = f.Read(0, 2 * b1);
    if (Reads(e, "M") && e.conf > 12) return f.StoreCuts({0, 2 * b1, f.E}), 7375;
    if (Reads(f.Read(0, b1 + t1), "N")) return f.StoreCuts({0, b1 + t1, f.E}), 7380;
  }
  return f.StoreCuts({0, f.Rel(A), f.E}), 7385;
}

i32 OtherS::RemainderSearch() {
  const i32 cuts[] = {b1, b2, b3, t3, t2};
  const i32 codes[] = {7390, 7395, 7400, 7405, 7410};
  // cuts and codes are matched by position, and their order is the order of preference: the first
  // cut with a strong remainder wins, even if a later one would read better.
  for (i32 k = 0; k < 5; k++) {
    const i32 cut = cuts[k];
    if (cut <= 0 || cut >= f.w) continue;
    const CharCell rest = f.Read(cut, f.E);
    if (Low(rest)) continue;
    // The left part goes to the dispatcher before the remainder is put
    // after all of its pieces.
    f.StorePassLeft(f.Piece(0, cut), rest, true);
    return codes[k];
  }
  if (Reads(B, "D0")) return f.StoreCuts({0, b1, f.E}), 7415;
  if (Digit29(B)) return f.StoreCuts({0, b1, f.E}), 7420;
  const i32 a = f.Rel(A);
  if (Reads(A, "D0")) return f.StoreCuts({0, a, f.E}), 7425;
  if (Digit29(A)) return f.StoreCuts({0, a, f.E}), 7430;
  // On equal confidence the cut falls at b1, whereas BetterWithTail would be given the same pair
  // and also settle on its second piece.
  if (A.conf > B.conf) return f.StoreCuts({0, a, f.E}), 7435;
  return f.StoreCuts({0, b1, f.E}), 7440;
}

}  // namespace

i32 SegChar_Other_S(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  if (f.w <= f.h) return 7000;
  if (f.w <= 24) return 7010;
  // The values are matched to the members by position, so this list must follow the order of the
  // declarations. readF and readH are left out and keep their default of false.
  OtherS r{f, f.Down(0), f.Down(1), f.Down(2), f.Up(0), f.Up(1), f.Up(2), {}, {}, {}, {}, {}};
  r.A = f.Read(0, r.t1);
  r.B = f.Read(0, r.b1);
  if (Reads(r.A, "/")) return r.Slash();
  if (Reads(r.A, "V")) return r.VRules();
  if (std::abs(r.b1 - r.t1) < f.h / 8 && r.A.conf > 12 && (Reads(r.A, "Se0BDC") || Digit29(r.A)))
    return r.BetterWithTail(r.A, r.t1, r.B, r.b1, 7055);
  if (Reads(r.B, "RAa")) return r.BRules();
  if (Reads(r.B, "m")) {
    if (r.B.conf >= 50) return f.StoreCuts({0, r.b1, f.E}), 7100;
    if (r.B.conf >= 25) return r.MRules();
  }
  CharCell c = f.Read(r.t1, f.E);
  // Two strong halves end the search at once, first for the cut at t1 and then for the one at b1.
  // c is reused, so each test has to follow its own Read.
  if (!Low(r.A) && !Low(c)) return f.Store({r.A, c}), 7120;
  c = f.Read(r.b1, f.E);
  if (!Low(r.B) && !Low(c)) return f.Store({r.B, c}), 7125;
  r.D = f.Read(0, r.t3);
  if (!Low(r.D)) return r.DRules();
  return r.Cascade();
}
