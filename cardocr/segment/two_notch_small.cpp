// The generic cutter for small boxes with at most two notches on each side
// whose best code has no rule of its own: here the boxes with notches on one
// side only.
#include "segment/two_notch_small.h"

#include "segment/splitter.h"

namespace {

// Only upward notches exist here. up stays mutable because some branches alter P or Q through the
// references before Accept(up) stores them. A letter test that matches settles the outcome, even
// if it refuses the cut, so the order of the tests counts.
i32 NoDownNotch(const SegFrame& f) {
  const i32 w = f.w, h = f.h, E = f.E, u0 = f.Up(0), u1 = f.Up(1);
  const u16 X = f.item.code[0];
  auto up = f.Cut(u0);
  CharCell &P = up.P, &Q = up.Q;
  const i32 rest = E - u0;
  const auto threeAtU = [&] { return f.Store({P, f.Read(u0, u1), f.Read(u1, E)}); };
  if (Reads(P, "eCa0S")) {
    if (!Reads(Q, ":") && Q.conf > 25) return f.Accept(up), 5000;
    // From here on Q is weak or a colon, so the left piece has to carry the cut: wider than 12,
    // confidence above 24, and more than 5 columns left over. A box up to 25 wide also needs "i"
    // or "j" on the right.
    if (w <= 25 && !Reads(Q, "ij")) return 5190;
    if (u0 <= 12 || P.conf <= 24 || rest <= 5) return 5190;
    if (Reads(P, "C") && Reads(Q, ":")) return 5191;
    if (u1 > 0) return threeAtU(), 5000;
    return f.Accept(up), 5000;
  }
  if (Reads(P, "@")) {
    if (u1 > 0) return threeAtU(), 5010;
    return Reads(Q, "Shr") && f.Accept(up) ? 5010 : 5192;
  }
  if (Reads(P, "2Z")) return u0 > 12 && (P.conf > 25 || rest > 12) && f.Accept(up) ? 5020 : 5193;
  if (Reads(Q, "2Z")) {
    if (rest <= 12 || (u0 <= 12 && !Reads(P, ")it"))) return 5194;
    // Also true when u1 is 0 or less, so threeAtU is reached only with a real second notch.
    if (u1 <= u0 + w / 4) return f.Accept(up), 5030;
    return threeAtU(), 5030;
  }
  if (Reads(Q, "j")) {
    if (X == '3' || X == '9') return 5195;
    if (Reads(P, ":Egdt")) return f.Accept(up), 5040;
    // Lowers the top of P by 3h/16, 6 rows for h = 32, before the test; P belongs to up, so Accept
    // stores the lowered piece.
    f.LowerTop(P, 3 * h / 16);
    return Reads(P, "Zaenit0S") && f.Accept(up) ? 5045 : 5195;
  }
  if (Reads(P, "E")) {
    if (Reads(Q, "E")) return f.Accept(up), 5050;
    return u0 > 12 && P.conf > 50 && f.Accept(up) ? 5050 : 5196;
  }
  if (Reads(P, "g")) {
    if (P.conf <= 25) return 5197;
    if (u1 > 0) {
      const CharCell M = f.Read(u0, u1), R = f.Read(u1, E);
      if (Reads(M, "i") || Reads(R, "i")) return f.Store({P, M, R}), 5060;
      return f.Store({P, R}), 5060;
    }
    return f.Accept(up), 5060;
  }
  if (Reads(Q, "g")) return X != 'g' && Q.conf > 25 && rest > 12 && f.Accept(up) ? 5070 : 5198;
  if (Reads(Q, "E")) {
    if (X == 'E') return 5198;
    if (Q.conf > 49 || Reads(P, "L")) return rest > 12 && f.Accept(up) ? 5080 : 5198;
    return 5198;
  }
  if (Reads(P, "35")) return P.conf > 25 && f.Accept(up) ? 5090 : 5198;
  if (Reads(P, "t")) {
    if (Reads(Q, "):")) return 5198;
    if (P.conf <= 25) return 5199;
    if (rest <= 24) return f.Accept(up), 5100;
    CharCell R = f.Read(2 * u0, E);
    if (Reads(R, "P")) {
      // Both outer pieces are raised to full confidence with one candidate, and the strip between
      // them is set to "t" unread: u0 = 10 gives [0, 10), [10, 20) and [20, E).
      P.conf = R.conf = 100;
      P.nCand = R.nCand = 1;
      return f.Store({P, f.Fixed(u0, 2 * u0, 't'), R}), 5100;
    }
    return f.Store({P, R}), 5100;
  }
  // X is the item's own code: when the right piece merely repeats it, the box stays whole.
  if (Digit29(Q)) return Q.conf > 25 && X != Q.code[0] && f.Accept(up) ? 5110 : 5199;
  if (Reads(Q, "S")) return Q.conf > 25 && X != 'S' && rest > 12 && f.Accept(up) ? 5120 : 5199;
  if (Reads(P, "ndm")) {
    if (u0 <= 12 || P.conf <= 6) return 5199;
    if (u1 > u0 + w / 8) {
      const CharCell M = f.Read(u0, u1), R = f.Read(u1, E);
      if (Reads(M, "gai")) return f.Store({P, M, R}), 5130;
    }
    f.Reread(Q);
    return f.Accept(up), 5135;
  }
  if (Reads(P, "i")) {
    if (X == 'i' || P.conf <= 25 || Reads(Q, ":")) return 5199;
    if (u1 > u0 + w / 8) return threeAtU(), 5140;
    return f.Accept(up), 5145;
  }
  if (Reads(P, ":")) {
    if (!Reads(Q, "/Il")) return 5199;
    // Only the first code changes: after a colon, "I" and "l" are stored as a slash.
    Q.code[0] = '/';
    return f.Accept(up), 5150;
  }
  // Reached when no letter test matched: the notch is dropped and the two halves are tried. The
  // left half is tested as read, then again with its top lowered by h/4.
  const CharCell right = f.Read(w / 2, E);
  if (!Reads(right, "Yy")) return 5199;
  CharCell left = f.Read(0, w / 2);
  if (Reads(left, "g")) return f.Store({left, right}), 5160;
  f.LowerTop(left, h / 4);
  return Reads(left, "St") && f.Store({left, right}) ? 5165 : 5199;
}

// Only the cut at d0 is tried. The first matching test decides, and a left piece that repeats the
// item's own code leaves the box whole unless it is an "f" or "r", which are tested earlier.
i32 NoUpNotchNarrow(const SegFrame& f, const SegFrame::Pair& down) {
  const u16 X = f.item.code[0];
  const CharCell &P = down.P, &Q = down.Q;
  if (Reads(P, "f")) return X != '5' && X != '6' && Reads(Q, ")irt") && f.Accept(down) ? 5200 : 5390;
  if (Reads(P, "r")) return Reads(Q, "f:t") && f.Accept(down) ? 5210 : 5391;
  if (P.code[0] == X) return 5392;
  if (Reads(P, "F")) return Q.conf > 50 && Reads(Q, "Ii") && f.Accept(down) ? 5220 : 5393;
  if (Reads(P, "t")) {
    if (X == 'f') return 5393;
    if (X == 'L' && Reads(Q, ",.")) return f.Accept(down), 5230;
    return Q.conf > 25 && Reads(Q, "Sr") && f.Accept(down) ? 5235 : 5393;
  }
  if (Reads(P, "i")) return P.conf > 25 && Reads(Q, "ijl") && f.Accept(down) ? 5240 : 5393;
  const bool digit = X >= '0' && X <= '9';
  if (Reads(Q, "i")) return !digit && f.Down(0) > 6 && Q.conf > 25 && Reads(P, "JTj") && f.Accept(down) ? 5250 : 5394;
  return 5394;
}

// The pair is taken by value because CutFarQuarter may change Q near the end, and the changed copy
// is what Accept then stores.
i32 NoUpNotchWide(const SegFrame& f, SegFrame::Pair down) {
  const i32 w = f.w, E = f.E, d0 = f.Down(0), d1 = f.Down(1);
  CharCell &P = down.P, &Q = down.Q;
  // A second cut tried at c = d0 - w/8: kept when its right piece reads
  // "T" and its left piece passes leftOk.
  const auto cutBefore = [&](const char* leftOk) {
    // w = 40 and d0 = 20 give c = 15. A null leftOk accepts any left piece.
    const i32 c = d0 - w / 8;
    const CharCell right = f.Read(c, E), left = f.Read(0, c);
    return Reads(right, "T") && (leftOk == nullptr || Reads(left, leftOk)) && f.Store({left, right});
  };
  if (Reads(P, "@")) return P.conf != 0 && Reads(Q, "mnPr") && f.Accept(down) ? 5260 : 5394;
  if (Reads(Q, "@")) return Q.conf != 0 && Reads(P, "gr") && f.Accept(down) ? 5270 : 5394;
  if (Reads(P, "g")) return f.Accept(down), 5270;
  if (Reads(P, "P")) return P.conf > 50 && f.Accept(down) ? 5270 : 5394;
  if (Reads(P, "r")) {
    if (P.conf <= 25) return 5394;
    // When the "r" takes more than half the box, a cut at 3w/8 is tried first, 15 for w = 40, and
    // the notch is used only if that fails.
    if (d0 > w / 2) {
      const CharCell right = f.Read(3 * w / 8, E);
      if (Reads(right, "7T")) return f.Store({f.Read(0, 3 * w / 8), right}), 5280;
    }
    return f.Accept(down), 5280;
  }
  const i32 m = f.Mid(d0);
  if (Reads(Q, "Ygy")) {
    if (Q.conf > 25 || Reads(P, "t")) return f.Accept(down), 5290;
    if (Digit29(P) && P.conf > 25) return f.Store({P, f.Read(d0, m), f.Read(m, E)}), 5295;
    return 5395;
  }
  if (Reads(Q, "bkKh")) {
    // R starts from a fresh piece so that down.Q keeps its own reading for the Accept at the end
    // of this block.
    CharCell R = f.Piece(d0, E);
    f.CutFarQuarter(R);
    if (Reads(R, "eBa08DS")) return f.Store({P, R}), 5300;
    if (Digit29(P) && P.conf > 25) {
      CharCell last = f.Piece(m, E);
      f.CutFarQuarter(last);
      return f.Store({P, f.Read(d0, m), last}), 5304;
    }
    return Q.conf > 25 && f.Accept(down) ? 5308 : 5395;
  }
  if (Reads(P, "0D") || Digit29(P)) return P.conf > 25 && f.Accept(down) ? 5310 : 5395;
  if (Reads(P, "(C")) {
    if (Reads(Q, "Tt0D2eES7P")) return f.Accept(down), 5320;
    // The two right-hand letters are set, not read.
    if (Reads(Q, "L")) return f.Store({P, f.Fixed(d0, m, 't'), f.Fixed(m, E, '.')}), 5325;
    return cutBefore(nullptr) ? 5328 : 5395;
  }
  if (Reads(Q, ":)")) {
    if (Reads(P, "t") && d0 < w / 2) return f.Store({P, f.Fixed(d0, E + w / 2, 'y')}), 5330;
    return 5395;
  }
  if (Reads(P, ":")) return 5395;
  if (Reads(Q, "r")) {
    if (Reads(P, "eft")) return f.Accept(down), 5340;
    return cutBefore("STE") ? 5345 : 5396;
  }
  if (Reads(Q, "ij")) return Q.conf > 25 && f.Accept(down) ? 5350 : 5396;
  if (Reads(P, "T")) {
    if (P.conf != 0 && Q.conf != 0) return f.Accept(down), 5360;
    if (Reads(Q, "t")) {
      f.CutFarQuarter(Q);
      if (Reads(Q, "r")) return f.Accept(down), 5365;
    }
    return 5396;
  }
  if (Reads(Q, "n") && d1 > w / 2) {
    const CharCell left = f.Read(0, 7 * w / 8);
    if (Reads(left, "T")) return f.Store({left, f.Read(7 * w / 8, E)}), 5370;
    return 5396;
  }
  if (!Low(P) && !Low(Q)) return f.Accept(down), 5380;
  // The last tries ignore the notches: for w = 48 the cuts are 18 and 30, then 24 alone.
  const CharCell g = f.Read(0, 3 * w / 8);
  if (g.conf > 50 && Reads(g, "g")) return f.Store({g, f.Read(3 * w / 8, 5 * w / 8), f.Read(5 * w / 8, E)}), 5385;
  const CharCell half = f.Read(0, w / 2);
  if (half.conf > 25 && Reads(half, "Zg")) return f.Store({half, f.Read(w / 2, E)}), 5388;
  return 5397;
}

}  // namespace

i32 SegChar_22S(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  // The order matters: the cut at Down(0) is made only after T == 0 has returned, so a downward
  // notch exists there, and with B also 0 only the width is left to choose by.
  if (f.T == 0) return NoDownNotch(f);
  if (f.B >= 1) return TwoNotchSmallBothSides(f);
  const auto down = f.Cut(f.Down(0));
  if (f.w <= 24) return NoUpNotchNarrow(f, down);
  return NoUpNotchWide(f, down);
}
