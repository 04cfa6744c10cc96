// Boxes read as a capital "M" that hold touching letters or digits whose
// stems and arches merge into the four strokes of an "M".
#include <algorithm>
#include <cstdlib>

#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

// The middle column of a piece, relative to the item's left.
i32 Middle(const SegFrame& f, const CharCell& p) { return (p.box.left + p.box.right) / 2 - f.L; }

// Columns count from the item's left edge, so f.L is added wherever a box is set. T goes with d0
// and d1, B with u0 and u1; the rules look at these counts to choose which columns to cut at. The
// numbers returned name the branch taken, not success: several branches return one with nothing
// stored.
struct MRule {
  const SegFrame& f;
  i32 T, B, d0, d1, u0, u1;

  // Neighbouring pieces share a cut column and the last runs to f.E. The braces evaluate the reads
  // from left to right, which matters because a read leaves its notches in the shared recognition
  // record.
  bool Three(i32 a, i32 b) const { return f.Store({f.Read(0, a), f.Read(a, b), f.Read(b, f.E)}); }
  bool Three(const CharCell& first, i32 a, i32 b) const { return f.Store({first, f.Read(a, b), f.Read(b, f.E)}); }
  // Stores both pieces and dispatches the right one again when it is weak.
  void AcceptPassRight(const CharCell& p, const CharCell& q) const { f.StorePassOn({p, q}); }

  i32 SmallNoDown() const;
  i32 SmallBothSure(const CharCell& C, const CharCell& A) const;
  i32 SmallUnsure(CharCell C, CharCell A) const;
  i32 SmallTwoUpOneDown(CharCell C, CharCell A) const;
  i32 SmallOneEach(const CharCell& C, const CharCell& A) const;
  i32 SmallTwoDownOneUp(const CharCell& C, const CharCell& A) const;
};

// Runs when T is 0. The cut at u0 stands unless a half is weak and B gives a second column; then
// u0 and u1 together offer three pieces, or the first two joined as D.
i32 MRule::SmallNoDown() const {
  if (f.h < 24 && f.w < 24) return 2000;
  const auto cut = f.Cut(u0);
  CharCell C = cut.P, A = cut.Q;
  if (B >= 2 && (Low(C) || Low(A)) && !Reads(A, "X")) {
    const CharCell M = f.Read(u0, u1);
    A = f.Read(u1, f.E);
    if (Reads(M, "AaihndtEZS2") || Reads(C, "hami")) return f.Store({C, M, A}), 2020;
    const CharCell D = f.Read(0, u1);
    if (Reads(D, "U")) return f.Store({D, A}), 2030;
    if (Reads(D, "k")) {
      const i32 x = Middle(f, A);
      return f.Store({D, f.Read(u1, x), f.Read(x, f.E)}), 2040;
    }
    // With u0 below 13 the first piece is narrow, so it stays joined to the second in D; from 13
    // up all three are stored.
    if (u0 < 13)
      f.Store({D, A});
    else
      f.Store({C, M, A});
    return 2050;
  }
  return f.Accept(cut), 2010;
}

// Neither half of the cut at u0 is weak here. A left half read as ")" may still be a letter cut
// short, so the later column d1 is tried first. Both outcomes return 2100.
i32 MRule::SmallBothSure(const CharCell& C, const CharCell& A) const {
  if (d1 > u0 && Reads(C, ")")) {
    const auto cut = f.Cut(d1);
    if (!Low(cut.Q) && (!Low(cut.P) || (Reads(cut.P, "X") && cut.P.conf > 12))) return f.Accept(cut), 2100;
  }
  return f.Store({C, A}), 2100;
}

// At least one half is weak, and T and B are both at least 1. The letter pairs and digits are
// tested first, then the counts pick a rule.
i32 MRule::SmallUnsure(CharCell C, CharCell A) const {
  const i32 w = f.w, h = f.h;
  if (Reads(C, "A") && Reads(A, "NXR")) return f.Store({C, A}), 2110;
  if (Reads(C, "a") && Reads(A, "X")) {
    if (SpanW(A.box) <= h) return f.Store({C, A}), 2120;
    // A right half wider than the item is tall gives up its last quarter as a colon, set without a
    // read. With its right edge at column 60 and a span of 28, x is 60 - 7 = 53.
    const i32 x = A.box.right - SpanW(A.box) / 4 - f.L;
    CharCell mid = A, colon = A;
    mid.box.right = static_cast<i16>(f.L + x);
    colon.box.left = static_cast<i16>(f.L + x);
    colon.code[0] = ':';
    colon.conf = 100;
    return f.Store({C, mid, colon}), 2120;
  }
  if (Digit(C) && Digit(A)) {
    // Three pieces need a gap between u0 and u1 of more than w/8 and a right half at least four
    // fifths as wide as the item is tall: for h = 30, a span of 24 passes, since 5 * 24 / 4 = 30.
    if (u1 - u0 > w / 8 && 5 * SpanW(A.box) / 4 >= h)
      Three(C, u0, u1);
    else
      f.Store({C, A});
    return 2130;
  }
  // With two columns of both kinds, only a sure digit on the left is split off, and not when the
  // part up to d0 reads as a backslash or "V". Otherwise -1 is returned and nothing is stored.
  if (B >= 2 && T >= 2) {
    if (Digit(C) && C.conf > 25 && !Reads(f.Read(0, d0), "\\V")) return Three(C, u0, u1), 2610;
    return -1;
  }
  if (B >= 2) return SmallTwoUpOneDown(C, A);
  if (T == 1) return SmallOneEach(C, A);
  return SmallTwoDownOneUp(C, A);
}

// T is 1 and B at least 2. D, the part up to u1, is judged first; the cut at u0 comes into play
// when D reads "U" or gives no good letter.
i32 MRule::SmallTwoUpOneDown(CharCell C, CharCell A) const {
  const i32 w = f.w, h = f.h;
  const CharCell D = f.Read(0, u1);
  if (Reads(D, "U")) {
    CharCell M = f.Read(u0, u1);
    // A is only laid out here, not read. The branches that store it either call Reread first, set
    // its code by hand, or replace it with a fresh read.
    A = f.Piece(u1, f.E);
    if (Reads(M, "aA") || Reads(C, "h")) return f.Reread(A), f.Store({C, M, A}), 2240;
    if (Reads(C, "a") && Reads(M, ")")) {
      M.code[0] = 'X';
      // M takes w/4 more columns and A starts where M now ends, so the two boxes still meet; for w
      // = 40 the border moves 10 columns right.
      M.box.right = static_cast<i16>(M.box.right + w / 4);
      A.box.left = M.box.right;
      A.code[0] = ':';
      A.conf = 100;
      return f.Store({C, M, A}), 2240;
    }
    if (Reads(C, "aS") || Reads(M, "retS") || Digit(M)) return f.Reread(A), f.Store({C, M, A}), 2240;
    if (u1 - d0 >= w / 8) {
      // C is replaced by the narrower part up to d0, and the "L" test further down then judges
      // this piece instead of the one up to u0.
      C = f.Read(0, d0);
      if (Reads(C, "U")) return Three(C, d0, u1), 2250;
    }
    A = f.Read(u1, f.E);
    if (Reads(A, "d") && Reads(C, "L")) return f.Store({C, M, A}), 2260;
    if (Reads(A, "Z")) return f.Store({D, A}), 2280;
    if (SpanW(A.box) > h) {
      const i32 x = Middle(f, A);
      return f.Store({D, f.Read(u1, x), f.Read(x, f.E)}), 2270;
    }
    return f.Store({D, A}), 2280;
  }
  if (Reads(D, "KXk") || Digit(D) || !Low(D)) {
    if (!Reads(C, "S5geh-_")) return f.Store({D, f.Read(u1, f.E)}), 2300;
    return Three(C, u0, u1), 2290;
  }
  if (Low(C)) return -1;
  if (Reads(C, "\\")) return 2310;
  const CharCell M = f.Read(u0, u1);
  A = f.Read(u1, f.E);
  if (M.conf > 24 || Reads(C, "@agS8n0dXA") || Reads(M, "ar")) return f.Store({C, M, A}), 2320;
  if (Reads(C, "hE")) {
    AcceptPassRight(C, f.Read(u0, f.E));
    return 2330;
  }
  if (Reads(A, "hb")) {
    // The f.L terms cancel, leaving half of u1: with f.L = 100 and u1 = 30, x is 230 / 2 - 100 =
    // 15.
    const i32 x = (2 * f.L + u1) / 2 - f.L;
    return f.Store({f.Read(0, x), f.Read(x, u1), A}), 2340;
  }
  const CharCell D2 = f.Read(0, d0);
  if (!Reads(D2, "iU")) return u1 <= d0 ? -1 : 2360;
  return f.Store({D2, f.Read(d0, u1), A}), 2350;
}

// T and B are both 1, so d0 and u0 are the only columns to work with; other cuts are fractions of
// a width or of d0.
i32 MRule::SmallOneEach(const CharCell& C, const CharCell& A) const {
  const i32 w = f.w, h = f.h;
  if (Reads(C, ")")) {
    if (u0 < w / 2) {
      // Tries a first piece about twice as wide as the ")". The test on u0 keeps its end inside
      // the item: for w = 40 and u0 = 15 it ends at column 29.
      const CharCell D = f.Read(0, 2 * u0 - 1);
      if (Reads(D, "X")) return f.Store({D, f.Read(f.Rel(D), f.E)}), 2140;
    }
    return f.Store({C, A}), 2145;
  }
  // Halves the part before d0 and stores three pieces if a half reads "t" or "r". It returns 0
  // when nothing was stored, so callers can go on to their next choice. They ask for d0 above 12,
  // which leaves both halves at least 6 columns.
  const auto split = [&](i32 code) {
    const CharCell D = f.Read(0, d0 / 2), M = f.Read(d0 / 2, d0);
    if (Reads(D, "t") || Reads(M, "r")) return f.Store({D, M, f.Read(d0, f.E)}), code;
    return 0;
  };
  if (Reads(C, "eaABd0DGZRSnt") || Digit29(C) || Digit29(A)) {
    if (Low(C)) {
      if (!Low(A)) return f.Store({C, A}), 2180;
      if (d0 > 12 && split(2190) != 0) return 2190;
      return f.Store({C, A}), 2200;
    }
    // C is sure from here on, so A is the weak half, since two sure halves go to SmallBothSure. A
    // gap of up to w/4 between the columns is not cut out as a piece.
    if (d0 - u0 <= w / 4) return f.Store({C, A}), 2170;
    if (SpanW(A.box) < 24 && Reads(A, "AnX")) return f.Store({C, A}), 2150;
    return Three(C, u0, SpanW(A.box) > h ? Middle(f, A) : d0), 2160;
  }
  if (d0 > 12 && split(2210) != 0) return 2210;
  // Two widths compete for the first letter, for w = 40 columns 30 and 25. The narrower wins only
  // with the higher confidence; a tie keeps the wider.
  const CharCell wide = f.Read(0, 3 * w / 4), narrow = f.Read(0, 5 * w / 8);
  const CharCell& D = narrow.conf > wide.conf ? narrow : wide;
  if (Reads(D, "KHkV")) return f.Store({D, f.Read(f.Rel(D), f.E)}), 2220;
  if (std::abs(d0 - u0) > w / 8 && h <= w) {
    // d0 and u0 may come in either order, so min and max put the smaller first; f.L turns them
    // into image columns.
    BreakInTwoPos(f.ctx, f.index, f.L + std::min(d0, u0), f.L + std::max(d0, u0));
    return 2230;
  }
  return f.Store({C, A}), 2230;
}

// B is 1 and T at least 2. The tests run from the most telling reading to the weakest and the
// first match ends the search, so moving one changes which later rules are reached.
i32 MRule::SmallTwoDownOneUp(const CharCell& C, const CharCell& A) const {
  const i32 w = f.w, h = f.h;
  const CharCell M = f.Read(d0, d1);
  if (Reads(M, "V") && M.conf > 24) {
    const CharCell D = f.Read(0, d0), Z = f.Read(d1, f.E);
    if (Reads(D, "dEG") || Reads(Z, "d") || (Reads(D, "r") && D.conf >= 26) || (Reads(Z, "i") && Z.conf >= 26))
      f.Store({D, M, Z});
    return 2370;
  }
  if (Reads(C, "A")) {
    if (Reads(A, "Fd") || C.conf >= 50) return AcceptPassRight(C, A), 2380;
    const i32 x = Middle(f, A);
    const CharCell e = f.Read(u0, x);
    if (Reads(e, "E")) f.Store({C, e, f.Read(x, f.E)});
    return 2380;
  }
  if (Reads(A, "n")) {
    if (Reads(C, "m") && C.conf > 25) {
      // Cuts the right half at five eighths of its width: with f.L = 100, a left edge of 130 and a
      // span of 32, y is 130 + 20 - 100 = 50.
      const i32 y = A.box.left + 5 * SpanW(A.box) / 8 - f.L;
      return Three(C, A.box.left - f.L, y), 2390;
    }
    const CharCell D = f.Read(0, d0);
    if (u0 - d0 > w / 8 && Reads(D, "grf")) return f.Store({D, f.Read(d0, u0), A}), 2410;
    if (d1 > 0 && Reads(D, "Gf")) return Three(D, d0, d1), 2420;
    if (Reads(C, "e0a")) return f.Store({C, A}), 2430;
    const CharCell n = f.Read(0, d1);
    if (Reads(n, "N")) f.Store({n, f.Read(d1, f.E)});
    return 2440;
  }
  if (Reads(C, "m")) {
    // Mu must stay the last piece read before the notch lookup below, because the record holds the
    // notches of the latest read.
    const CharCell D = f.Read(0, d0), Mu = f.Read(d0, u0);
    if (Reads(Mu, "0aDe8B") || Reads(D, "S")) return f.Store({D, Mu, A}), 2450;
    if (SpanW(A.box) < 25) return f.Store({C, A}), 2450;
    // The first downward notch of the middle piece just read; the middle
    // of the right piece when it has none.
    const CharRecogRecord* rec = f.ctx->recogRecord;
    const i32 p = rec->downCount > 0 ? rec->downPos[0] : SpanW(A.box) / 2;
    const i32 a = A.box.left - f.L;
    return Three(C, a, a + p), 2450;
  }
  if (Reads(C, "R")) {
    if (Reads(A, "R4")) return 2460;
    if (C.conf < 25 && Reads(A, "hm")) {
      const i32 x = (2 * f.L + u0) / 2 - f.L;
      // The left half is set to "r" and "t" without a read, so confidence and candidate count must
      // be filled in by hand; the count is borrowed from C.
      CharCell r = f.Piece(0, x), t = f.Piece(x, u0);
      r.code[0] = 'r';
      t.code[0] = 't';
      r.conf = t.conf = 100;
      r.nCand = t.nCand = C.nCand;
      return f.Store({r, t, A}), 2470;
    }
    return f.Store({C, A}), 2470;
  }
  const CharCell D = f.Read(0, d0), M1 = f.Read(0, d1);
  if (Reads(D, "r")) {
    // After an "r" the whole rest is tried as one letter, then the part up to d1, and last the
    // part up to u0, with a sure "n" on the left taken in between.
    const CharCell rest = f.Read(d0, f.E);
    if (Reads(rest, "Kk") && rest.conf > 25) return f.Store({D, rest}), 2480;
    const CharCell m2 = f.Read(d0, d1);
    if (Reads(m2, "iVSCeab")) return Three(D, d0, d1), 2490;
    if (Reads(C, "n") && C.conf > 25) return f.Store({C, A}), 2510;
    const CharCell m3 = f.Read(d0, u0);
    if (Reads(m3, "etSCb")) return f.Store({D, m3, A}), 2500;
    if (Reads(C, "n")) return f.Store({C, A}), 2510;
    return f.Store({D, f.Read(d0, f.E)}), 2510;
  }
  if (Reads(M1, "kXK") && M1.conf > 25) {
    // The second cut lies midway between d1 and the right edge: with f.L = 100, f.R = 160 and d1 =
    // 20, it is 280 / 2 - 100 = 40.
    if (f.E - d1 > h) return Three(M1, d1, (f.L + d1 + f.R) / 2 - f.L), 2520;
    return f.Store({M1, f.Read(d1, f.E)}), 2520;
  }
  if (Reads(C, "S")) return f.Store({C, A}), 2530;
  if (Reads(D, "t")) {
    if (!Reads(f.Read(d0, d1), "V")) return Three(D, d0, d1), 2540;
    return f.Store({D, f.Read(d0, f.E)}), 2540;
  }
  if (Reads(D, "SgDyfCPd0a") || Digit29(D)) return -1;
  if (C.conf >= 26 && Reads(C, "n")) return f.Store({C, A}), 2550;
  if (C.conf >= 26 && Reads(C, "aeB")) {
    const CharCell m = f.Read(u0, d1);
    if (m.conf > 25) return f.Store({C, m, f.Read(d1, f.E)}), 2550;
    return f.Store({C, A}), 2550;
  }
  if (Reads(D, "(") && C.conf <= 5) {
    const CharCell rest = f.Read(d0, f.E);
    if (Reads(rest, "H") && rest.conf > 25) return f.Store({D, rest}), 2560;
    // The middle piece takes five eighths of what follows d0: for d0 = 10 and f.E = 50, y is 35.
    // The last piece is not read; its code follows from whether the middle reads "H".
    const i32 y = d0 + 5 * (f.E - d0) / 8;
    const CharCell m = f.Read(d0, y);
    return f.Store({D, m, f.Fixed(y, f.E, Reads(m, "H") ? ')' : 'a')}), 2560;
  }
  if (A.conf > 25 && Reads(A, "0dae6C")) {
    if (u0 - d0 > w / 4) {
      const CharCell m = f.Read(d0, u0);
      if (Reads(m, "Se0")) return f.Store({D, m, A}), 2570;
    }
    return f.Store({C, A}), 2580;
  }
  if (Reads(M1, "N") && M1.conf > 25) return f.Store({M1, f.Read(d1, f.E)}), 2590;
  return 2600;
}

}  // namespace

// Picks the rule by which columns exist: T of 0 is tested first, so an item with neither kind also
// goes to SmallNoDown. With B of 0 the cut is at d0, otherwise at u0, and the confidence of both
// halves decides the rest.
i32 SegChar_LmS(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const MRule r{f, f.T, f.B, f.Down(0), f.Down(1), f.Up(0), f.Up(1)};
  if (r.T == 0) return r.SmallNoDown();
  if (r.B == 0) {
    const auto cut = f.Cut(r.d0);
    if (Reads(cut.P, "r")) {
      if (SpanW(cut.Q.box) <= 3 * f.h / 4) return f.Accept(cut), 2070;
      // The piece after the "r" gets three quarters of its width: for d0 = 20 the cuts are at 20
      // and 35.
      return r.Three(cut.P, r.d0, r.d0 + 3 * r.d0 / 4), 2060;
    }
    if (Reads(cut.P, "gStXf@0C")) return f.Accept(cut), 2080;
    if (r.d1 > 0) {
      const CharCell x = f.Read(0, r.d1);
      if (Reads(x, "X")) f.Store({x, f.Read(r.d1, f.E)});
    }
    return 2090;
  }
  const auto cut = f.Cut(r.u0);
  if (!Low(cut.P) && !Low(cut.Q)) return r.SmallBothSure(cut.P, cut.Q);
  return r.SmallUnsure(cut.P, cut.Q);
}

// A more cautious set of rules than SegChar_LmS: a cut is kept only for listed readings, except
// when T is 0, and many paths store nothing. The two functions reuse the same numbers for
// different outcomes, so a code means something only together with the function that returned it.
i32 SegChar_LmL(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const MRule r{f, f.T, f.B, f.Down(0), f.Down(1), f.Up(0), f.Up(1)};
  const i32 w = f.w, u0 = r.u0, u1 = r.u1, d1 = r.d1;
  if (r.T == 0) {
    if (r.B >= 2 && u1 > 0) {
      const CharCell h = f.Read(0, u1);
      if (Reads(h, "h") && h.conf > 25) return f.Store({h, f.Read(u1, f.E)}), 2000;
      const auto cut = f.Cut(u0);
      if (Reads(cut.P, "i")) return r.Three(cut.P, u0, u1), 2010;
      return f.Accept(cut), 2020;
    }
    return f.Accept(f.Cut(u0)), 2020;
  }
  if (r.B == 0) return 2030;
  const auto cut = f.Cut(u0);
  const CharCell &P = cut.P, &Q = cut.Q;
  if (P.conf > 25 && Reads(P, "AR")) {
    // The cut is kept only if the right half also convinces; 2040 comes back either way.
    if (Q.conf > 50 || Reads(Q, "ISN") || (Reads(Q, "RA") && Q.conf > 25)) f.Accept(cut);
    return 2040;
  }
  if (Reads(P, "0")) {
    if (u1 - u0 > w / 4) return r.Three(P, u0, u1), 2050;
    return f.Accept(cut), 2060;
  }
  if (Reads(Q, "0") || Reads(P, "S") || Reads(Q, "S")) return f.Accept(cut), 2060;
  if (P.conf > 25 && Reads(P, "8h")) return f.Accept(cut), 2070;
  if ((Reads(P, "a") && P.conf >= 38) || (Reads(Q, "a") && Q.conf >= 38) || (Reads(P, "g") && Reads(Q, "@")) ||
      (Reads(P, "t") && Reads(Q, "t")) || (Reads(P, "L") && Reads(Q, "A")))
    return f.Accept(cut), 2080;
  if (P.conf > 50 && Reads(P, "CieEQ") && u1 > u0) return r.Three(P, u0, u1), 2090;
  // From here B is at least 2; with a single column of that kind there is no further cut to try
  // and nothing is stored.
  if (r.B == 1) return r.T == 1 ? 2100 : 2140;
  if (r.T == 1) {
    if (Reads(Q, "X")) return f.Accept(cut), 2110;
    if (u1 > 0) {
      const CharCell left = f.Read(0, u1);
      if (Reads(left, "hXkmA")) return f.Store({left, f.Read(u1, f.E)}), 2120;
    }
    return 2130;
  }
  if (d1 > 0) {
    // The cut at u0 has failed, so d1 and then u1 are tried. Both ask for a confidence above 37 on
    // the one half that is checked.
    const auto c2 = f.Cut(d1);
    if (Reads(c2.P, "N") && c2.P.conf > 37) return f.Accept(c2), 2150;
  }
  if (u1 > 0) {
    const auto c3 = f.Cut(u1);
    if (Reads(c3.Q, "eA") && c3.Q.conf > 37) return f.Accept(c3), 2160;
  }
  return 2170;
}
