// Boxes read as a capital "W" that hold letter groups whose strokes zigzag
// like a W ("h", "t", "t", "p" or "d", "i", "n", "g" and the like).
#include <cstdlib>

#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

// Splits a box read as "W" by cutting it at its notches, reading the pieces and choosing a rule
// from what they read as. SegChar_Sw copies the notch columns into a WRule and branches on which
// sides have notches; with both, the readings left and right of d0 and their confidence pick the
// method. SegChar_Lw runs a shorter chain of its own. Columns count from the left edge of the box.
// The returned number names the rule reached, not success: the result of Store is dropped by the
// comma operator, and some rules store nothing and leave the box as it was.
struct WRule {
  const SegFrame& f;
  i32 w, h, E, T, B, d0, d1, u0, u1, q;
  CharCell D, Bp;  // the cut at d0

  bool Sure(const CharCell& p) const { return !Low(p) || Reads(p, "yY"); }
  bool Three(const CharCell& first, i32 a, i32 b) const { return f.Store({first, f.Read(a, b), f.Read(b, E)}); }
  // A piece with a code of the rule's own whose candidate count stays.
  CharCell Coded(i32 a, i32 b, u16 code) const {
    CharCell p = f.Piece(a, b);
    p.code[0] = code;
    p.conf = 100;
    return p;
  }
  static CharCell Sure100(CharCell p) {
    p.conf = 100;
    p.nCand = 1;
    return p;
  }
  // A sure reading followed by three coded letters, two of a quarter of the
  // width and the rest; fixed ones get one candidate, the first one too.
  i32 FourCoded(const CharCell& first, i32 from, const char* codes, bool fixed, i32 code) const {
    const auto piece = [&](i32 a, i32 b, char c) { return fixed ? f.Fixed(a, b, c) : Coded(a, b, c); };
    CharCell lead = first;
    lead.conf = 100;
    if (fixed) lead.nCand = 1;
    f.Store({lead, piece(from, from + q, codes[0]), piece(from + q, from + 2 * q, codes[1]),
             piece(from + 2 * q, E, codes[2])});
    return code;
  }

  i32 NoDown() const;
  i32 NoUp() const;
  i32 Both() const;
  i32 DSureBUnsure() const;
  i32 DSureBUnsureLate() const;
  i32 DUnsureBSure() const;
  i32 DUnsureBUnsure() const;
};

// Runs before D and Bp are filled, so it may use only the upward notches and its own readings. It
// tries the cut at u1 first, then the middle, then u0.
i32 WRule::NoDown() const {
  if (u1 > 0) {
    const auto c = f.Cut(u1);
    if (Reads(c.Q, "@")) return f.Accept(c), 3000;
    if (Reads(c.Q, "g")) {
      const CharCell d = f.Read(0, u0);
      if (Reads(d, "d")) {
        // The "i" gets three eighths of the span and the "n" the rest: u0 = 20 and u1 = 52 give x
        // = 32.
        const i32 x = u0 + 3 * (u1 - u0) / 8;
        return f.Store({d, Coded(u0, x, 'i'), Coded(x, u1, 'n'), c.Q}), 3010;
      }
      return f.Store({d, f.Read(u0, u1), c.Q}), 3020;
    }
  }
  const i32 m = (f.L + f.R) / 2 - f.L;
  auto c = f.Cut(m);
  if (Reads(c.P, "\\")) return 3030;
  if (Reads(c.Q, "P")) {
    if (Reads(c.P, "a") || (Reads(c.P, "U") && c.P.conf >= 26)) return f.Accept(c), 3040;
    // Compares the middle with the first notch. For m = 30, a u0 of 24 to 36 replaces the middle
    // as the cut, a larger u0 leaves the cut at 30, and a smaller one leaves room for a third
    // piece between them.
    const i32 e = m - u0;
    if (e < 7) {
      if (e > -7) c = f.Cut(u0);
      return f.Accept(c), 3060;
    }
    const CharCell d = f.Read(0, u0);
    i32 a = m;
    // Moves the second cut to the middle of what remains after the "a". The sum uses page columns:
    // L = 100, u0 = 20 and R = 180 give 150 - 100 = 50.
    if (Reads(d, "a")) a = (f.L + u0 + f.R) / 2 - f.L;
    return f.Store({d, f.Read(u0, a), f.Read(a, E)}), 3050;
  }
  if (Reads(c.P, "Ea") || (Reads(c.P, "t") && Reads(c.Q, "r")) || Reads(c.Q, "yg")) return f.Accept(c), 3070;
  const CharCell c2 = f.Read(0, u0);
  if (w >= 48 && Reads(c2, "bh")) return FourCoded(c2, u0, "ttp", false, 3080);
  if (w >= 48 && Reads(c2, "a")) return FourCoded(c2, u0, "ngh", false, 3090);
  return 3100;
}

// Runs with at least one downward notch and no upward one, so its cuts come from d0, d1 or fixed
// fractions of the box.
i32 WRule::NoUp() const {
  if (Reads(D, "(gPe76T/")) {
    // A weak "P" or "g" that is wide for its height is cut again by height: for h = 32, a d0 above
    // 20 moves the cut to 22.
    if (D.conf < 25 && Reads(D, "Pg") && d0 > 5 * h / 8) return f.Accept(f.Cut(11 * h / 16)), 3110;
    // The rest after "(" is split at seven sixteenths: d0 = 10 and E = 74 put the second cut at
    // 38.
    if (Reads(D, "(") && E - d0 > 36) return Three(D, d0, d0 + 7 * (E - d0) / 16), 3120;
    return f.Store({D, Bp}), 3130;
  }
  if (Reads(D, "Fft")) return f.Store({D, Bp}), 3140;
  if (Reads(Bp, "hPyEF7)S")) return f.Store({D, Bp}), 3150;
  if (d1 > 0) {
    const auto c = f.Cut(d1);
    if (Reads(c.Q, "EFeyP")) {
      if (Reads(D, "r") && !Reads(c.P, "F")) return f.Store({D, f.Read(d0, d1), c.Q}), 3160;
      return f.Accept(c), 3160;
    }
  }
  return 3170;
}

// Handles "V" readings first, since half of a "W" looks like a "V" and its confidence proves
// little. Other pairs are sorted by Sure on each side, and the three methods called at the end
// rely on the tests already passed here.
i32 WRule::Both() const {
  if (Reads(D, "V")) {
    // Two "V" halves confirm a real "W", so the box stays whole and only its confidence is raised.
    if (Reads(Bp, "V")) {
      f.ctx->items[f.index].conf = 100;
      return 3200;
    }
    if (d1 <= 0) return f.Store({D, Bp}), 3220;
    CharCell M = f.Read(d0, d1);
    const CharCell e = f.Read(d1, E);
    // With neither an "I" or "i" in the middle nor a "C" at the end, the middle strip joins the
    // left piece. Otherwise it is coded "i", even if it read as something else.
    if (!Reads(M, "Ii") && !Reads(e, "C")) return f.Store({f.Read(0, d1), e}), 3210;
    M.code[0] = 'i';
    return f.Store({D, M, e}), 3210;
  }
  if (Reads(Bp, "V")) {
    if (Reads(D, "D0etarTIly")) {
      if (d1 <= 0) return f.Store({D, Bp}), 3260;
      const CharCell a = f.Read(0, d1), e = f.Read(d1, E);
      if (Reads(a, "gk")) return f.Store({a, e}), 3230;
      const CharCell a2 = f.Read(0, u0);
      if (Reads(a2, "R")) return f.Store({a2, f.Read(u0, E)}), 3240;
      return f.Store({D, f.Read(d0, d1), e}), 3250;
    }
    if (Reads(D, "C")) {
      if (d1 > 0) return Three(D, d0, d1), 3270;
      return f.Store({D, Bp}), 3270;
    }
    if (d1 > 0 && Reads(D, "4i6")) return Three(D, d0, d1), 3280;
    const CharCell a = f.Read(0, u0);
    if (Reads(a, "A")) return f.Store({a, f.Read(u0, E)}), 3290;
    if (Reads(a, "t")) {
      if (u0 < d0) return f.Store({a, f.Read(u0, d0), Bp}), 3300;
      return f.Store({a, f.Read(u0, E)}), 3300;
    }
    return 3310;
  }
  if (Sure(D) && Sure(Bp)) return f.Store({D, Bp}), 3320;
  if (Sure(D)) return DSureBUnsure();
  // Asks Low and not Sure, so a weak "y" or "Y" on the right goes to DUnsureBUnsure. That is why
  // both methods carry the same rule 3730.
  if (!Low(Bp)) return DUnsureBSure();
  return DUnsureBUnsure();
}

// Tries the cut at u0 against the one at d0, because the right piece was weak. What C reads as
// selects a group of rules; the last resort is DSureBUnsureLate.
i32 WRule::DSureBUnsure() const {
  const auto cut = f.Cut(u0);
  const CharCell &C = cut.P, &A = cut.Q;
  const i32 aw = A.box.right - A.box.left;
  if (Reads(C, "n")) {
    if (A.conf > 25 && Reads(A, "Xg")) return f.Accept(cut), 3330;
    if (aw > 24) {
      const i32 mid = (A.box.left + A.box.right) / 2 - f.L;
      const CharCell M = f.Read(u0, mid);
      if (Reads(M, "age")) return f.Store({C, M, f.Read(mid, E)}), 3340;
    }
    if (d1 > 0) {
      const CharCell M = f.Read(d0, d1);
      if (Reads(M, "eyC09SU") || (Reads(M, "t") && !Reads(A, "g"))) return f.Store({D, M, f.Read(d1, E)}), 3350;
    }
    if (Reads(D, "/7T")) return f.Store({D, Bp}), 3360;
    return f.Accept(cut), 3370;
  }
  if (Reads(C, "R") && (C.conf > 25 || Reads(A, "N"))) return f.Accept(cut), 3380;
  if (C.conf > 24 && Reads(C, "AP")) {
    // Both second notches missing means there is no column for a third piece, so the cut at u0 is
    // final.
    if (Reads(A, "XNaeC/P") || (d1 < 0 && u1 < 0)) return f.Accept(cut), 3390;
    if (u1 > 0 && Reads(C, "A")) return Three(C, u0, u1), 3400;
    if (u1 > 0 && Reads(C, "P") && Reads(f.Read(u0, u1), "ean0")) return Three(C, u0, u1), 3410;
    // Keeps at least two columns between the cuts and also fails when there is no second downward
    // notch.
    if (d1 > u0 + 1) return Three(C, u0, d1), 3420;
    return f.Accept(cut), 3430;
  }
  if (Digit29(C) || Reads(C, "0eEBaSD")) {
    if (Reads(A, "0") && aw <= 3 * h / 4) return f.Accept(cut), 3440;
    // The middle piece must be wider than an eighth of the box. A missing d1 is not positive, so
    // it fails here without a test of its own.
    if (d1 - u0 > w / 8) {
      const CharCell mid = f.Read(u0, d1), last = f.Read(d1, E);
      if (Reads(last, "yYUFg") || mid.conf > 25) return f.Store({C, mid, last}), 3450;
    }
    if (u1 - u0 > w / 8) {
      const CharCell mid = f.Read(u0, u1), last = f.Read(u1, E);
      if (mid.conf > 24 || Digit29(last)) return f.Store({C, mid, last}), 3460;
    }
    // Both pieces of the cut at u0 are weak, so the split goes back to d0, where the left piece
    // was sure.
    if (C.conf < 25 && A.conf < 25 && !Digit29(A)) {
      if (d1 > 0) return Three(D, d0, d1), 3480;
      return f.Store({D, Bp}), 3480;
    }
    return f.Accept(cut), 3470;
  }
  if (d1 > 0) {
    // Prefers the real notch when it is close to the middle: for w = 80, a d1 of 31 to 49 is used,
    // otherwise column 40.
    const i32 x = std::abs(w / 2 - d1) < w / 8 ? d1 : w / 2;
    const auto c = f.Cut(x);
    if ((c.P.conf < 26 && Reads(c.P, "N") && Reads(c.Q, "TY")) || (c.P.conf >= 26 && Reads(c.P, "Kk0DN")))
      return f.Accept(c), 3490;
  }
  if (u1 > 0) {
    const CharCell c = f.Read(0, u1);
    if (c.conf > 25 && Reads(c, "KkH")) {
      if (u1 < d1) return Three(c, u1, d1), 3500;
      return f.Store({c, f.Read(u1, E)}), 3500;
    }
  }
  return DSureBUnsureLate();
}

// Reached when no reading of the cut at u0 settled the split. A second downward notch is used
// first; without one, the cuts come from the upward notches or from fractions of the space right
// of d0.
i32 WRule::DSureBUnsureLate() const {
  if (d1 > 0 && !Reads(D, "1l/I")) {
    const i32 x = Reads(D, ")") ? (f.L + d0 + f.R) / 2 - f.L : d1;
    return Three(D, d0, x), 3580;
  }
  // D reads as a bare stroke here, since the other readings with a d1 have returned above.
  if (d1 > 0) {
    CharCell C = f.Read(d0, d1), A = f.Read(d1, E);
    if (Reads(C, "0eayYtSP")) return f.Store({D, C, A}), 3510;
    if (Reads(C, "b") && Reads(A, "Il\\1")) {
      const auto fixed = [](CharCell p, u16 code) {
        p.code[0] = code;
        return Sure100(p);
      };
      return f.Store({fixed(D, 'T'), fixed(C, 'e'), fixed(A, 'l')}), 3520;
    }
    const i32 x = 11 * w / 16;
    C = f.Read(d0, x);
    A = f.Read(x, E);
    if (Reads(C, "M") || Reads(A, "P")) {
      // Keeps both middle pieces wider than an eighth of the box. For w = 64, x is 44, u0 must be
      // below 28, and d1 must lie more than 8 past u0 and below 36.
      if (u0 < x - w / 4 && u0 + w / 8 < d1 && d1 < x - w / 8) {
        const CharCell d = f.Read(0, u0);
        if (Reads(d, "k")) return f.Store({d, f.Read(u0, d1), f.Read(d1, x), A}), 3530;
      }
      // Leaves room for the two quarter-width letters: for w = 64, d1 is below 24, so the last
      // piece starts before 56.
      if (d1 < 3 * w / 8) {
        const CharCell d = f.Read(0, d1);
        if (Reads(d, "h")) return FourCoded(d, d1, "ttP", true, 3540);
      }
      // The columns left of d0 go into neither piece.
      return f.Store({C, A}), 3550;
    }
    // A now holds the piece starting at x, so the one starting at d1 is read again.
    const CharCell e = f.Read(d1, E);
    if (e.conf < 26) return 3570;
    if (Reads(e, "dP")) return f.Store({D, f.Read(d0, d1), e}), 3560;
    // Codes below 47, the "/", include marks such as "." and ",". For these the cut at d0 is kept
    // instead of d1.
    if (e.code[0] < 47) return f.Store({D, Bp}), 3560;
    return f.Store({f.Read(0, d1), e}), 3560;
  }
  // The code 3700 is returned either way, because the comma binds more loosely than &&. The pieces
  // are stored only when D reads as one of the listed characters.
  if (w - d0 < 19 || std::abs(d0 - w / 2) < w / 8 || d0 < 6) return Reads(D, "YygT0tf") && f.Store({D, Bp}), 3700;
  if (Reads(D, "Ygy")) return Three(D, d0, u1 > w / 2 ? u1 : u0), 3590;
  // Three eighths into the rest, plus one column: d0 = 10 and E = 58 give y = 29.
  const i32 y = d0 + 1 + 3 * (E - d0) / 8;
  const CharCell e = f.Read(y, E);
  if (Reads(D, "t")) return f.Store({Sure100(D), f.Fixed(d0, y, 't'), f.Fixed(y, E, 'P')}), 3600;
  if (Reads(e, "P")) {
    if (Reads(D, ")")) return f.Store({f.Fixed(0, y, 'X'), e}), 3610;
    const i32 x = u1 > w / 2 ? u1 : u0;
    const CharCell M = f.Read(0, x);
    if (Reads(M, "A")) return f.Store({M, f.Read(x, E)}), 3620;
    // Anything but an "m" left of x is taken as two "t" before the "P", and all three codes are
    // set by the rule.
    if (!Reads(M, "m")) return f.Store({f.Fixed(0, d0, 't'), f.Fixed(d0, y, 't'), f.Fixed(y, E, 'P')}), 3650;
    const CharCell m2 = f.Read(d0, x);
    if (Reads(m2, "ta")) return f.Store({D, m2, f.Read(x, E)}), 3630;
    return f.Store({M, f.Read(x, E)}), 3640;
  }
  const i32 x = d0 < u1 ? u1 : u0;
  const CharCell e2 = f.Read(x, E);
  if (Reads(e2, "2g")) {
    if (Reads(D, "C")) return f.Store({D, f.Read(d0, x), e2}), 3660;
    return f.Store({f.Read(0, x), e2}), 3670;
  }
  const CharCell M = f.Read(d0, x);
  if (Reads(M, "hb")) return f.Store({D, M, e2}), 3680;
  // D ends at d0 and the right piece starts at x.
  return f.Store({D, e2}), 3690;
}

// Bp is not Low here, so its reading chooses the rule and the work is to find cuts inside the
// doubtful left part.
i32 WRule::DUnsureBSure() const {
  if (Reads(Bp, "PF")) {
    const CharCell d = f.Read(0, u0);
    // A "b" here is also taken as an "h", so the first piece is coded "h" whichever of the two was
    // read.
    if (Reads(d, "bh")) return FourCoded(f.Fixed(0, u0, 'h'), u0, "ttP", true, 3710);
    // Takes the second upward notch if it lies more than an eighth of the width before d0, else
    // the first. For w = 80 and d0 = 50, u1 may be 1 to 39.
    const i32 v = 1 <= u1 && u1 < d0 - w / 8 ? u1 : u0;
    const CharCell d2 = f.Read(0, v);
    // A strip this narrow before d0 cannot stand alone, so it joins the right piece.
    if (d0 - v <= w / 8) return f.Store({d2, f.Read(v, E)}), 3720;
    return f.Store({d2, f.Read(v, d0), Bp}), 3720;
  }
  if (Reads(Bp, "Yy")) {
    // The left part is too narrow for two letters, or already reads as "C", so the cut at d0
    // stands.
    if (d0 < 19 || Reads(D, "C") || d0 <= h / 2) return f.Store({D, Bp}), 3730;
    const i32 x = u0 < d0 ? u0 : d0 / 2;
    return f.Store({f.Read(0, x), f.Read(x, d0), Bp}), 3730;
  }
  if (Reads(Bp, "@0genaS")) {
    if (d0 < 5 * w / 8 && d0 < 31) return f.Store({D, Bp}), 3790;
    CharCell d = f.Read(0, u0), c = f.Read(u0, d0);
    if (Reads(d, "na") || Reads(c, "anPg")) return f.Store({d, c, Bp}), 3740;
    d = f.Read(0, d0 / 2);
    c = f.Read(d0 / 2, d0);
    if (Reads(c, "Yy0") || Reads(d, "k")) return f.Store({d, c, Bp}), 3750;
    // Third attempt, after the cuts at u0 and d0 / 2 gave nothing usable. With u1 = 40 the pieces
    // meet at 15 and 40; without a u1 the columns are 3 * d0 / 8 and u0.
    const i32 x = u1 >= 1 ? 3 * u1 / 8 : 3 * d0 / 8, y = u1 >= 1 ? u1 : u0;
    d = f.Read(0, x);
    c = f.Read(x, y);
    if (Reads(c, "CaeL8m")) return f.Store({d, c, f.Read(y, E)}), 3760;
    d = f.Read(0, y);
    if (Reads(d, "U")) return f.Store({d, f.Read(y, E)}), 3770;
    return f.Store({D, Bp}), 3780;
  }
  if (Reads(Bp, "U)t")) return f.Store({f.Read(0, u0), f.Read(u0, d0), Bp}), 3800;
  if (d0 < 25 || d0 - w / 8 <= u0) {
    if (u1 - d0 > w / 8 && d0 - u0 > w / 8) return 3820;
    return f.Store({D, Bp}), 3830;
  }
  // The guard above has ensured that u0 is more than an eighth of the width before d0, so either
  // choice of x moves the cut clearly left.
  const i32 x = 1 <= u1 && u1 < d0 - w / 8 ? u1 : u0;
  return f.Accept(f.Cut(x)), 3810;
}

// Neither side can be relied on, so the cuts at d1, u1 and u0 are tried in that order, and the
// readings they give decide.
i32 WRule::DUnsureBUnsure() const {
  if (Reads(Bp, "yY")) {
    if (d0 < 19 || Reads(D, "C") || d0 <= h / 2) return f.Store({D, Bp}), 3730;
    const i32 x = u0 < d0 ? u0 : d0 / 2;
    return f.Store({f.Read(0, x), f.Read(x, d0), Bp}), 3730;
  }
  if (d1 > 0) {
    const CharCell d = f.Read(0, d1), e = f.Read(d1, E);
    if (Reads(e, "g0")) {
      if (d1 - d0 > w / 8) {
        const CharCell mid = f.Read(d0, d1);
        if (Reads(mid, "P0D")) return f.Store({D, mid, e}), 3840;
      }
      if (d1 >= 5 * w / 8 && u0 < d1 - w / 8) return f.Store({f.Read(0, u0), f.Read(u0, d1), e}), 3850;
      return f.Store({d, e}), 3850;
    }
    if (!Reads(e, "Yyb)aGC")) {
      if (u1 > 0) {
        const CharCell k = f.Read(0, u1);
        if (Reads(k, "KHk")) {
          if (u1 < d1 - w / 8) return f.Store({k, f.Read(u1, d1), e}), 3900;
          return f.Store({k, f.Read(u1, E)}), 3900;
        }
      }
      const CharCell d2 = f.Read(0, u0), g = f.Read(u0, E);
      if (!Reads(g, "NX") && u1 >= 0) return Three(d2, u0, u1), 3920;
      return f.Store({d2, g}), 3910;
    }
    // Only a left part that resembles none of these wide letters is opened again at u0; otherwise
    // the two pieces around d1 are kept.
    if (!Reads(d, "kKNHghWn9") && !Reads(e, "C")) {
      const CharCell d2 = f.Read(0, u0);
      if (Reads(d2, "ea")) return FourCoded(d2, u0, "rry", true, 3870);
      if (Reads(d2, "0")) return f.Store({d2, f.Read(u0, d1), e}), 3880;
      return f.Store({d, e}), 3890;
    }
    return f.Store({d, e}), 3860;
  }
  if (u1 > 0) {
    const CharCell k = f.Read(0, u1);
    if (Reads(k, "KHYk")) return f.Store({k, f.Read(u1, E)}), 3930;
  }
  const CharCell d = f.Read(0, u0), e = f.Read(u0, E);
  bool toC = false;
  // A weak left piece goes on only if it reads as "A", "e", "0" or "h", or if the right piece
  // reads as "X" or "P". Otherwise the box is left whole.
  if (d.conf < 25) {
    if (Reads(d, "A")) {
      toC = true;
    } else if (!Reads(e, "XP")) {
      if (!Reads(d, "e0h")) return 3990;
      toC = true;
    }
  }
  if (!toC && Reads(d, "\\Il")) return 3940;
  if (Reads(d, "1")) return 3940;
  // The bound leaves room for FourCoded: for w = 64, u0 is below 28 and the last quarter-width cut
  // below 60.
  if (u0 < 7 * w / 16 && !Reads(e, "N")) {
    if (Reads(d, "bh")) return FourCoded(d, u0, "ttP", true, 3960);
    if (u1 > 0) {
      CharCell c = f.Read(u0, u1), rest = f.Read(u1, E);
      if (Reads(c, ")")) {
        c.code[0] = 'X';
        // Only the shared edge moves, an eighth of the width to the right, to give the "X" its
        // full breadth; neither piece is read again. L = 100, u1 = 40 and w = 80 put it at 150.
        c.box.right = rest.box.left = static_cast<i16>(f.L + u1 + w / 8);
      }
      return f.Store({d, c, rest}), 3970;
    }
    return f.Store({d, e}), 3980;
  }
  return f.Store({d, e}), 3950;
}

}  // namespace

i32 SegChar_Sw(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  WRule r{f, f.w, f.h, f.E, f.T, f.B, f.Down(0), f.Down(1), f.Up(0), f.Up(1), f.w / 4, {}, {}};
  // Has to come before the cut at d0, which needs a downward notch. D and Bp stay empty on this
  // path.
  if (r.T == 0) return r.NoDown();
  const auto cut = f.Cut(r.d0);
  r.D = cut.P;
  r.Bp = cut.Q;
  if (r.B == 0) return r.NoUp();
  return r.Both();
}

// Starts with the cut at d0 and accepts it early when both pieces read well. Only doubtful pairs
// go on to the cuts at u0 and then u1, so the order of the tests decides which reading wins.
i32 SegChar_Lw(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const i32 w = f.w, E = f.E, d0 = f.Down(0), d1 = f.Down(1), u0 = f.Up(0), u1 = f.Up(1);
  if (f.T == 0) return 3000;
  const auto cut = f.Cut(d0);
  if (f.B == 0) return f.Accept(cut), 3010;
  const CharCell &D = cut.P, &Ep = cut.Q;
  if (Reads(D, "V") && Reads(Ep, "V")) return 3020;
  if ((!Low(D) && !Low(Ep)) || (Reads(D, "I") && Reads(Ep, "V"))) return f.Accept(cut), 3030;
  if (Reads(D, "yY0")) {
    // Slightly right of the middle: column 34 for w = 64. It is used only if the piece after it
    // reads as "g".
    const i32 x = 17 * w / 32;
    const CharCell a = f.Read(x, E);
    if (Reads(a, "g")) return f.Store({f.Read(0, x), a}), 3040;
    return f.Accept(cut), 3040;
  }
  if (Reads(Ep, "yY")) {
    const CharCell c = f.Read(0, d0 / 2);
    if (Reads(c, "t")) return f.Store({c, f.Read(d0 / 2, d0), Ep}), 3050;
    return f.Accept(cut), 3050;
  }
  if (D.conf >= 26 && Reads(D, "ifgt") && d1 >= 1) return f.Store({D, f.Read(d0, d1), f.Read(d1, E)}), 3060;
  if (Reads(D, "(")) return f.Accept(cut), 3070;
  const auto up = f.Cut(u0);
  if (Reads(up.P, "aAR@PenT") || Reads(up.Q, "0")) {
    if (u1 > 0) {
      const CharCell mid = f.Read(u0, u1), last = f.Read(u1, E);
      if (Reads(last, "g@a")) return f.Store({up.P, mid, last}), 3080;
    }
    // The test on d1 also covers a missing notch, which would give no middle piece.
    if (d1 > u0 + 1) {  // a middle piece with at least one column
      const CharCell mid = f.Read(u0, d1), last = f.Read(d1, E);
      if (Reads(last, "y") || Reads(mid, "t")) return f.Store({up.P, mid, last}), 3090;
    }
    return f.Accept(up), 3100;
  }
  if (u1 > 0) {
    const CharCell left = f.Read(0, u1);
    if (Reads(left, "Kkn")) return f.Store({left, f.Read(u1, E)}), 3110;
  }
  return 3120;
}
