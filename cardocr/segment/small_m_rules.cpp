// Boxes read as a small "m" that hold two or three narrow letters ("r" and
// "n", "n" and "i") whose arches and stems merge into the stems of an "m".
#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

// A piece never cut: its first code and confidence fail every test.
CharCell Unread(const SegFrame& f) {
  // The rest stays as in the whole item, box included, so this is only a marker; SmS stores such a
  // cell only after a Read has replaced it.
  CharCell p = f.item;
  p.code[0] = 0;
  p.conf = 0;
  return p;
}

}  // namespace

// T counts the downward notches (d0, d1) and B the upward ones (u0, u1). T == 0 leaves the box
// whole, B == 0 tries fixed fractions of the width, and otherwise the cuts at u0 and d0 are judged
// by what their pieces read. The first match wins, so the order of the tests decides which cut is
// taken.
i32 SegChar_SmL(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const i32 w = f.w, T = f.T, B = f.B, d0 = f.Down(0), d1 = f.Down(1), u0 = f.Up(0), u1 = f.Up(1);
  if (T == 0) return 1000;
  if (B == 0) {
    const auto half = f.Cut(w / 2);
    // The comma yields its right side, so 1010 comes back whether or not Accept succeeded; the ?:
    // forms give a failed Accept its own code. Either is above 0 and ends the dispatch.
    if (Reads(half.Q, "E")) return f.Accept(half), 1010;
    if (d1 < w / 2 && Reads(half.Q, "0D")) return f.Accept(half), 1010;
    const auto cut = f.Cut(3 * w / 8);
    return Reads(cut.Q, "R") && f.Accept(cut) ? 1020 : 1030;
  }
  const auto up = f.Cut(u0);
  if (!Low(up.P) && !Low(up.Q)) return f.Accept(up), 1040;
  auto down = f.Cut(d0);
  if (Reads(down.P, "@") || (Reads(down.P, "U") && Reads(down.Q, "N"))) return f.Accept(down), 1050;
  if (Reads(up.P, "0") || Reads(up.Q, "0")) return f.Accept(up), 1060;
  if (Reads(up.P, "ARaT")) return up.P.conf > 25 && f.Accept(up) ? 1070 : 1080;
  // Must precede the plain B == 1 block: each path in here returns, so T is exactly 1 when that
  // block is reached.
  if (B == 1 && T >= 2) {
    f.Reread(down.P);
    f.Reread(down.Q);
    if (Reads(down.P, "CDE") || Reads(down.Q, "N")) return f.Accept(down), 1170;
    const i32 m = f.Mid(d0);
    if (Reads(down.P, "fZT")) return f.Store({down.P, f.Read(d0, m), f.Read(m, f.E)}), 1180;
    const CharCell mid = f.Read(d0, m), right = f.Read(m, f.E);
    if (Reads(right, "EY") || Reads(mid, "V")) return f.Store({down.P, mid, right}), 1190;
    return 1200;
  }
  if (B == 1) {
    auto cut = f.Cut(3 * w / 8);
    if (Reads(cut.Q, "N")) return f.Accept(cut), 1090;
    cut = f.Cut(3 * w / 4);
    if (Reads(cut.P, "K")) return f.Accept(cut), 1100;
    cut = f.Cut(d0);
    if (cut.P.conf <= 25) return 1120;
    return (Reads(cut.P, "Eg") || Reads(cut.Q, "Y")) && f.Accept(cut) ? 1110 : 1120;
  }
  // B is at least 2 from here on, so u1 is a real column and needs no test.
  if (T >= 2) {
    if (Reads(up.P, "f")) {
      const i32 m = f.Mid(u0);
      return f.Store({up.P, f.Read(d0, m), f.Read(m, f.E)}), 1210;
    }
    const auto cut = f.Cut(u1);
    if (Reads(cut.Q, "aAG")) {
      if (Reads(cut.P, "K")) return f.Accept(cut), 1240;
      // With a, A or G on the right, the left part is searched for a narrower X or M: for u1 = 32
      // the trial cuts are 20 and then 24.
      const CharCell x = f.Read(0, 5 * u1 / 8);
      if (Reads(x, "X")) return f.Store({x, f.Read(5 * u1 / 8, u1), cut.Q}), 1220;
      const CharCell m = f.Read(0, 3 * u1 / 4);
      if (Reads(m, "M")) return f.Store({m, f.Read(3 * u1 / 4, u1), cut.Q}), 1230;
      return f.Accept(cut), 1240;
    }
    if (Reads(cut.P, "0N") || Reads(cut.Q, "0")) return f.Accept(cut), 1250;
    return 1260;
  }
  if (Reads(up.P, "f")) return f.Store({up.P, f.Read(u0, u1), f.Read(u1, f.E)}), 1130;
  const CharCell left = f.Read(0, u1);
  if (Reads(left, "KX")) return f.Store({left, f.Read(u1, f.E)}), 1140;
  const auto cut = f.Cut(d0);
  return (Reads(cut.P, "0") || Reads(cut.Q, "0")) && f.Accept(cut) ? 1150 : 1160;
}

i32 SegChar_SmS(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const i32 w = f.w, E = f.E;
  const i32 d0 = f.Down(0, 0), d1 = f.Down(1, 0), u0 = f.Up(0, 0), u1 = f.Up(1, 0);
  CharCell P = Unread(f), Q = P, C = P, A = P;
  // Tall boxes get a cut at 3w/8 first, whatever their notches; C and A keep these readings for
  // the last test if no upward notch replaces them.
  if (f.item.box.bottom - f.item.box.top > 25) {
    C = f.Read(0, 3 * w / 8);
    A = f.Read(3 * w / 8, E);
    if ((Reads(A, "N") && A.conf > 49) || (Reads(A, "R") && A.conf > 17) || Reads(A, "F")) return f.Store({C, A}), 1600;
  }
  if (d0 > 0) {
    P = f.Read(0, d0);
    Q = f.Read(d0, E);
    if (Reads(P, "r")) {
      // 1601 without a Store leaves the "m" whole yet ends the dispatch.
      if (Reads(Q, "n")) return 1601;
      if (!Low(Q) || Reads(Q, "abCe0S8gD")) return f.Store({P, Q}), 1601;
      const i32 q = (w - d0) / 4;
      CharCell H = f.Read(d0, d0 + q), G = f.Read(d0 + q, E);
      if (Reads(G, "m") && Reads(H, "t")) return f.Store({P, H, G}), 1602;
      const i32 e = d0 + w / 4;
      // Takes the first upward notch more than a quarter width past d0, 0 if none: with w = 48, d0
      // = 16, u0 = 26 and u1 = 36, e is 28 and x is 36.
      const i32 x = u0 > e ? u0 : u1 > e ? u1 : 0;
      if (x != 0) {
        H = f.Read(d0, x);
        G = f.Read(x, E);
        if (Reads(H, "0eD")) return f.Store({P, H, G}), 1603;
      }
      H = f.Read(d0, d0 + w / 4);
      G = f.Read(d0 + w / 4, E);
      if (Reads(H, "t") && H.conf > 25 && !Reads(Q, "U")) return f.Store({P, H, G}), 1604;
      if (Reads(G, "W")) return f.Store({P, H, G}), 1606;
    }
    if (Reads(Q, "n")) {
      const CharCell H = f.Read(0, 1 + w / 4), G = f.Read(1 + w / 4, E);
      if (Reads(G, "m") && Reads(H, "-t")) return f.Store({H, G}), 1608;
      if (d1 > 0) {
        const CharCell M = f.Read(d0, d1);
        if (Reads(P, "f") || Reads(M, "Sf")) return f.Store({P, M, f.Read(d1, E)}), 1610;
      }
      if (Reads(P, "I1l/:")) return 1612;
    }
    if (Reads(Q, "@") && Q.conf > 24) return f.StorePassLeft(P, Q), 1620;
  }
  if (u0 > 0) {
    C = f.Read(0, u0);
    A = f.Read(u0, E);
    if (Reads(C, "a") && C.conf > 24) return f.StorePassOn({C, A}), 1630;
    if (A.conf > 24 && Reads(A, "agS0")) return f.StorePassLeft(C, A), 1640;
  }
  if (u1 > 0) {
    const CharCell F = f.Read(0, u1), e = f.Read(u1, E);
    if (!Low(e) && !Reads(e, "1") && (Reads(e, "ahnS") || ReadsIn(e, '0', '9'))) return f.StorePassLeft(F, e), 1680;
  }
  if (d1 > 0) {
    const CharCell H = f.Read(0, d1), G = f.Read(d1, E);
    if (!Low(G) && ReadsIn(G, 'A', 'Z') && !Reads(G, "I")) return f.StorePassLeft(H, G), 1700;
  }
  if (P.conf > 12 && (Reads(P, "gCP0eDS") || ReadsIn(P, '2', '9'))) return f.StorePassOn({P, Q}), 1707;
  if (P.conf <= 12 && ReadsIn(P, '2', '9')) return f.StorePassOn({P, Q}), 1709;
  // C and A come from u0 if there was one, otherwise from the 3w/8 cut of a tall box, otherwise
  // they are unread and fail.
  if (ReadsIn(C, '3', '9')) return f.StorePassOn({C, A}), 1710;
  // Not above 0, so unlike the codes above it does not end the dispatch.
  return -1;
}
