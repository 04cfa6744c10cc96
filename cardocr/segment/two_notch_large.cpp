// The generic cutter for tall boxes with at most two notches on each side
// whose best code has no rule of its own.
#include "segment/seg_frame.h"
#include "segment/splitter.h"

// Splits by notch side: T == 0 has only upward notches to cut at, B == 0 only downward ones, and
// the rest weigh both. A matching letter test returns even when its confidence or width condition
// refuses the cut, so the later tests are then not tried.
i32 SegChar_22L(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const i32 w = f.w, h = f.h, E = f.E, T = f.T, B = f.B;
  const i32 d0 = f.Down(0), u0 = f.Up(0), u1 = f.Up(1);
  // Reads at u1 without testing it, so every caller checks u1 > 0 first.
  const auto threeAtU = [&](const CharCell& first) { return f.Store({first, f.Read(u0, u1), f.Read(u1, E)}); };
  if (T == 0) {
    const auto up = f.Cut(u0);
    if (Reads(up.Q, "h")) {
      if (B >= 2 && u1 > 0 && up.Q.conf <= 24) return threeAtU(up.P), 5000;
      return f.Accept(up), 5000;
    }
    if (Reads(up.Q, "ij")) {
      // up is const, so a copy takes the lowered top; it is tested after the change and stored in
      // place of up.P.
      CharCell p = up.P;
      f.LowerTop(p, h / 4);
      return Reads(p, "Zdi") && f.Store({p, up.Q}), 5010;
    }
    if (Reads(up.P, "@")) return up.P.conf > 25 && up.Q.conf > 25 && f.Accept(up), 5020;
    return 5090;
  }
  if (B == 0) {
    auto down = f.Cut(d0);
    const CharCell &P = down.P, &Q = down.Q;
    if (Reads(P, "@")) return P.conf > 25 && Q.conf > 25 && f.Accept(down), 5210;
    if (Reads(P, "t")) return Reads(Q, "Yy") && f.Accept(down), 5220;
    if (Reads(P, "g")) return P.conf > 25 && f.Accept(down), 5230;
    if (Reads(Q, "bk")) {
      // Changes the piece in place before the test, so Accept stores the changed one.
      f.CutFarQuarter(down.Q);
      return Reads(down.Q, "aeq") && f.Accept(down), 5240;
    }
    if (Reads(P, "E")) {
      const auto half = f.Cut(w / 2);
      return Reads(half.Q, "T") && f.Accept(half), 5250;
    }
    return 5290;
  }
  const auto up = f.Cut(u0);
  const auto down = f.Cut(d0);
  const CharCell &P1 = up.P, &Q1 = up.Q, &P = down.P, &Q = down.Q;
  if (Reads(Q, "V")) return 5300;
  if (Reads(P, "Yy") || Reads(Q, "Yy")) return d0 >= w / 8 && f.Accept(down) ? 5320 : 5310;
  if (Reads(P1, "g")) {
    if (u1 > 0 && Q1.conf <= 24) return threeAtU(P1), 5330;
    return f.Accept(up), 5330;
  }
  if (Reads(P1, "Tt")) return f.Accept(up), 5340;
  if (Reads(P1, "A")) return u0 > 7 * w / 16 && P1.conf > 25 && f.Accept(up), 5350;
  if (Reads(P1, "a")) {
    if (P1.conf <= 25) return 5360;
    // A wide enough "a", 18 of 48 columns, gives two pieces; after a narrower one the rest is
    // divided at m.
    if (u0 >= 3 * w / 8) return f.Accept(up), 5360;
    const i32 m = f.Mid(u0);
    return f.Store({P1, f.Read(u0, m), f.Read(m, E)}), 5360;
  }
  if (Reads(P1, "n")) return f.Accept(up), 5370;
  if (Reads(P1, "@") || Reads(Q1, "@")) {
    if (u1 > 0) return threeAtU(P1), 5380;
    return f.Accept(up), 5380;
  }
  if (Reads(P1, "f")) return f.Accept(up), 5390;
  if (Reads(Q1, "ij")) {
    CharCell p = P1;
    f.LowerTop(p, h / 4);
    if (Reads(p, "dn")) return f.Store({p, Q1}), 5400;
    return f.Accept(up), 5400;
  }
  if (Reads(P1, "0iES")) return f.Accept(up), 5410;
  if (Reads(P, "@")) return P.conf > 25 && f.Accept(down), 5420;
  if (Reads(P, "t")) return f.Accept(down), 5430;
  if (Reads(P, "g")) {
    // For w = 40, u0 has to be more than 5 past d0 before a middle piece is cut out.
    if (u0 > d0 + w / 8) return f.Store({P, f.Read(d0, u0), f.Read(u0, E)}), 5440;
    return f.Accept(down), 5440;
  }
  if (Reads(P, "0") || Reads(Q, "0")) return f.Accept(down), 5450;
  if (Reads(P1, "q") || Reads(Q1, "f")) return f.Accept(up), 5460;
  // Placed before the Low tests, so that a pair with a dot, comma or colon is left whole and not
  // accepted there.
  if (Reads(P1, ".,:") || Reads(Q1, ".,:")) return 5470;
  if (Reads(P, ".,:") || Reads(Q, ".,:")) return 5480;
  if (!Low(P1) && !Low(Q1)) return f.Accept(up), 5490;
  if (!Low(P) && !Low(Q)) return f.Accept(down), 5500;
  if (u1 <= 0) return 5600;
  const auto second = f.Cut(u1);
  if (Reads(second.P, "knKX")) return f.Accept(second), 5510;
  if (Reads(second.Q, "ij")) {
    // The columns between d0 and u1 belong to neither piece.
    CharCell p = P;
    f.LowerTop(p, h / 4);
    if (Reads(p, "nkU")) return f.Store({p, second.Q}), 5520;
    return f.Accept(second), 5520;
  }
  return 5600;
}
