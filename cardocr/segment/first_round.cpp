// The first-round rule: its entry, the order of its sections, and the cases
// of boxes 24 columns wide or less.
#include "segment/first_round.h"

#include "segment/splitter.h"

// Decides small boxes with notches first, before the dispatcher turns to its letter rules. The
// constructor copies the notch positions and the ink column while the record still describes the
// whole box, and prepares four unread pieces. SegChar_FirstRoundSmall then sends boxes up to 24
// columns wide to Narrow; wider ones go through FirstDownNotch if d0 exists, and on to Later when
// that returns 0. A positive code is final for the dispatcher even if the box stayed whole, while
// 0 or less makes it read the box again and go on.
FirstRound::FirstRound(const SegFrame& frame) : f(frame) {
  X = f.item.code[0];
  confX = f.item.conf;
  w = f.w;
  h = f.h;
  E = f.E;
  r34 = LastInkCol(f.ctx->recogRecord, 3 * h / 4);
  d0 = f.Down(0, 0);
  d1 = f.Down(1, 0);
  u0 = f.Up(0, 0);
  u1 = f.Up(1, 0);
  u2 = f.Up(2, 0);
  DL = Standing(0, d0);
  DR = Standing(d0, E);
  UL = Standing(0, u0);
  UR = Standing(u0, E);
}

// Without the clearing, a piece whose notch is missing would carry the whole box's letter into the
// tests of Narrow.
CharCell FirstRound::Standing(i32 a, i32 b) const {
  CharCell p = f.Piece(a, b);
  p.code[0] = 0;
  p.conf = 0;
  return p;
}

// The first matching case decides, so order matters. Every path returns a positive code, and a
// narrow box therefore gets no other rule.
i32 FirstRound::Narrow() {
  if (d0 > 0) f.Reread(DL), f.Reread(DR);
  if (u0 > 0) f.Reread(UL), f.Reread(UR);
  if (X == '#') {
    if (Reads(DR, "f") && (Reads(DL, "f") || DR.conf > 25)) return Accept({DL, DR}, 1005);
    if (DL.conf > 25 && Reads(DL, "ft")) return Accept({DL, DR}, 1005);
    if (Reads(UR, "f") && (UR.conf > 25 || Reads(UL, "f"))) return Accept({UL, UR}, 1005);
    if (UL.conf > 49 && Reads(UL, "ft")) return Accept({UL, UR}, 1005);
    if (Reads(UL, "4") && Reads(UR, "4")) return Accept({UL, UR}, 1005);
    return 1000;
  }
  if (X < 128 && Reads(f.item, "8Sg95Be6")) {
    if (Reads(DR, "i") && Reads(DL, "St") && DL.conf > 24) return Accept({DL, DR}, 1005);
    return 1000;
  }
  if (Reads(DL, "i")) {
    if (h <= 22) return 1010;
    if (Reads(DR, "ijtfrlCe0aVbhgSny")) {
      f.Store({DL, DR});
      if (Low(DR) && DR.box.right - DR.box.left > 11) return f.PassLastOn(), 1011;
      return 1010;
    }
    // With w = 24 and d0 = 5 a third piece needs u1 above 11.
    if (d0 + w / 4 < u1) return Accept({DL, f.Read(d0, u1), f.Read(u1, E)}, 1012);
    return 1012;
  }
  if (Reads(UL, "i")) {
    if (h < 23 || (h < 25 && X == 'a')) return 1017;
    if (Reads(UR, "ijlZ.,1CnrtaS")) return Accept({UL, UR}, 1015);
    return UL.conf >= 51 && f.Store({UL, UR}), 1016;
  }
  if (Reads(UL, "ae")) {
    // A whole "a" that is at least as sure as the left piece is kept.
    if (X == 'a' && UL.conf <= confX) return 1020;
    return Accept({UL, UR}, 1020);
  }
  if (Reads(DR, "i")) {
    if (h <= 21) return 1028;
    if (Reads(DL, "VrtSC0JYybdj") || (Reads(DL, "fF") && DL.conf > 25)) {
      if (!Low(DL)) return Accept({DL, DR}, 1021);
      if (Reads(UL, "h") && Reads(UR, "i")) return Accept({UL, UR}, 1022);
    }
    if (X == 'a' || X == 'R' || X == 'U' || X == 'd') return 1024;
    if (d0 > 11) {
      // The left piece is halved: d0 = 14 gives 0 to 7 and 7 to 14, kept only if the first half
      // reads "t".
      const i32 m = (DL.box.left + DL.box.right) / 2 - f.L;
      const CharCell e = f.Read(0, m), g = f.Read(m, d0);
      return Reads(e, "t") && f.Store({e, g, DR}), 1026;
    }
    return 1028;
  }
  if (Reads(UR, "i")) return h > 23 && UR.conf > 25 && f.Store({UL, UR}) ? 1030 : 1031;
  if (Reads(DL, "f") || Reads(DR, "f")) return h > 24 && !Reads(DR, ",.") && f.StorePassOn({DL, DR}), 1040;
  if (Reads(DL, "t")) {
    if (Reads(UL, "t") && Reads(UR, "th")) return Accept({UL, UR}, 1050);
    if (Reads(DR, "Vyr")) return Accept({DL, DR}, 1052);
    if (X == 'h' || X == 'b' || X == 'U' || X == '0' || X == 'f' || X == 'a') return 1054;
    if (X == 'R' || X == 'r') return 1056;
    if (h > 21 && DL.conf > 25 && !Reads(DR, ")\\")) return Accept({DL, DR}, 1056);
    return 1058;
  }
  if (Reads(DR, "t"))
    return (Reads(DL, "SrZU") || (Reads(DL, "C") && DL.conf >= 51)) && f.Store({DL, DR}) ? 1060 : 1066;
  if (Reads(UL, ":")) return Reads(UR, "/") && f.Store({UL, UR}) ? 1070 : 1072;
  if (Reads(UL, "t")) {
    if (X == 'r') return 1081;
    if (UL.conf > 25 && Reads(UR, "hrjt/,.")) return Accept({UL, UR}, 1080);
    if (UR.conf > 25 && Reads(UR, "8eCdS")) return Accept({UL, UR}, 1083);
    return 1082;
  }
  if (Reads(DL, "r") && Reads(DR, "yVSea0bk")) return Accept({DL, DR}, 1085);
  if (Reads(UL, ")")) {
    // A further notch counts from a quarter of the width past u0; for w = 24 and u0 = 7 that is
    // column 13. The downward one has priority.
    const i32 to = d1 >= u0 + w / 4 ? d1 : u1 >= u0 + w / 4 ? u1 : 0;
    if (to != 0) {
      const CharCell p = f.Read(0, to);
      if (Reads(p, "X")) return Accept({p, f.Read(to, E)}, 1090);
    }
    // Doubling u0 must leave a right piece: with w = 24, u0 = 10 leaves four columns and 11 is
    // refused.
    if (u0 >= w / 2 - 1) return 1091;
    const CharCell p = f.Read(0, 2 * u0), q = f.Read(2 * u0, E);
    return Reads(p, "X") && !Reads(q, ".,") && f.Store({p, q}), 1090;
  }
  if (w < 21) return 1098;
  if (X == 'M' || X == 'N') {
    if (X == 'N' && Reads(UL, "A")) return UL.conf > 50 && f.Store({UL, UR}), 1092;
    return (ReadsIn(UL, '2', '9') || Reads(UL, "g")) && f.Store({UL, UR}), 1092;
  }
  if (UL.conf > 25 && (ReadsIn(UL, '2', '9') || Reads(UL, "A0DRbBdPgSZE"))) return Accept({UL, UR}, 1095);
  if (UR.conf > 25 && (ReadsIn(UR, '2', '9') || Reads(UR, "h0DdBaekSnjC"))) return Accept({UL, UR}, 1096);
  return 1097;
}

i32 SegChar_FirstRoundSmall(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  FirstRound r(f);
  if (r.w <= 24) return r.Narrow();
  if (r.d0 > 0) {
    const i32 code = r.FirstDownNotch();
    // Negative codes leave here too, skipping Later.
    if (code != 0) return code;
  }
  return r.Later();
}
