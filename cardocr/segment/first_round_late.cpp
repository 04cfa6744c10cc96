// First-round cases after the first downward notch: the cut at the first
// upward notch, cuts at the second notches and a few letter shapes, and the
// cut in the middle.
#include <cstdlib>

#include "segment/first_round.h"
#include "segment/splitter.h"

// Decides where one box is cut, or that it stays whole, and answers with the code of the branch
// that settled it. SectionU runs first, and 0 from it means that none of its rules applied, so
// SectionZ takes over. SectionZ asks SectionZLine4 in the same way when d1 is positive, and may
// end in SectionM, the cut at w / 2. UL and UR are shared: SectionU fills them before its first
// test, so SectionZ can still use them after a 0.
i32 FirstRound::Later() {
  if (u0 > 0) {
    const i32 code = SectionU();
    if (code != 0) return code;
  }
  return SectionZ();
}

i32 FirstRound::SectionU() {
  UL = f.Read(0, u0);
  UR = f.Read(u0, E);
  if (Low(UL)) return 0;
  if (Digit(UL) && !Reads(UL, "1")) return PassQ(UL, UR, 1200);
  // The comma discards the outcome of the tests and of Store, so 1205 comes back whether or not a
  // cut was made, and no later rule gets a turn. The next line works the same way.
  if (X == 'G' || X == 'C' || X == 'e') return Reads(UR, "S") && UR.conf > 25 && f.Store({UL, UR}), 1205;
  if (X == 'D' || X == '0') return (Reads(UL, "gA") || Reads(UR, "hiP")) && f.StorePassOn({UL, UR}), 1207;
  if (w < 48 && X == '@') {
    if (UL.conf > 25 && Reads(UL, "g@")) return Accept({UL, UR}, 1208);
    if ((Reads(DL, "@") && DL.conf >= 26) || (Reads(DR, "@") && DR.conf >= 26)) return Accept({DL, DR}, 1208);
    return 1208;
  }
  if (ReadsIn(UL, '@', 'Z') && !Reads(UL, "I")) {
    if (Reads(UL, "C")) {
      // A box narrower than 7/8 of its height stays whole: with h = 32 the limit is 28, so w = 27
      // stops here and w = 28 goes on.
      if (7 * h / 8 > w) return 1210;
      if (u0 < d0 && Reads(DL, "C")) return PassQ(DL, DR, 1210);
      return PassQ(UL, UR, 1210);
    }
    if ((X == 'E' || X == 'L') && UL.code[0] == X && Reads(UR, ".,")) return 1210;
    return PassQ(UL, UR, 1215);
  }
  if (u1 > 0) {
    const CharCell e = f.Read(0, u1), g = f.Read(u1, E);
    if (!Low(e)) return Reads(g, ",.") ? 1222 : PassQ(e, g, 1220);
  }
  if (!Reads(UL, "ma")) {
    if (!Reads(UL, "nh") && d1 > 0) {
      const CharCell e = f.Read(0, d1), g = f.Read(d1, E);
      if (!Low(e)) {
        if (!Reads(e, "m")) return PassQ(e, g, 1226);
        // The m may hide a narrow letter in its first third. With d1 = 30 the trial cut is at 10:
        // if everything from there on reads m, two pieces are enough, otherwise columns 10 to 30
        // become a middle piece.
        const CharCell e1 = f.Read(0, d1 / 3), g1 = f.Read(d1 / 3, E);
        if (Reads(g1, "m")) return Accept({e1, g1}, 1224);
        const CharCell mid = f.Read(d1 / 3, d1), rest = f.Read(d1, E);
        // Without a downward cut the first third stands in for DL.
        return Accept({d0 > 0 ? DL : e1, mid, rest}, 1224);
      }
    }
  }
  if (SmallLetter(UL) && !Reads(UL, "l")) {
    if (Reads(UL, "t") && Reads(UR, "J")) return 1230;
    return PassQ(UL, UR, 1240);
  }
  if (Reads(UR, "lI1/.,\\")) return 1250;
  if (Reads(UL, "-+,.")) return PassQ(UL, UR, 1258);
  if (Reads(UL, ")")) {
    if (u0 < w / 2) {
      // A ')' can be the left half of an X centred on u0, so the piece is widened to nearly twice
      // u0: u0 = 10 reads columns 0 to 19. Since u0 < w / 2, this cut stays inside the box.
      const CharCell e = f.Read(0, 2 * u0 - 1);
      if (Reads(e, "X") && e.conf > 25) return PassQ(e, f.Read(2 * u0 - 1, E), 1260);
    }
    return PassQ(UL, UR, 1262);
  }
  if (!Low(UR)) {
    if (Reads(UR, "naA")) return Reads(UL, ":") ? 1264 : Accept({UL, UR}, 1264);
    if (Reads(UR, "XiLhedD0PmNS")) return Accept({UL, UR}, 1264);
    return 1266;
  }
  if (u0 + w / 8 < u1) {
    const CharCell g = f.Read(u0, u1);
    if (!Low(g)) {
      if (X == 'm' && Reads(g, "71")) return 1268;
      if (!Reads(g, "I17(:.,\\")) return f.StorePassOn({UL, g, f.Read(u1, E)}), 1270;
    }
  }
  if (u0 < w / 2) {
    const CharCell e = f.Read(0, 2 * u0 - 1);
    if (d0 > 0 && Reads(e, "Y")) {
      CharCell q = f.Piece(d0, E);
      f.CutFarQuarter(q);
      return PassQ(e, q, 1271);
    }
    if (e.conf > 25 && Reads(e, "KkH")) return PassQ(e, f.Read(2 * u0 - 1, E), 1272);
    // Two wider cuts are tried in turn, 14 and 18 for u0 = 9. Each is tested for a confident right
    // piece and then for an L on the left before the next cut gets a chance.
    for (const i32 m : {1 + 3 * u0 / 2, 2 * u0}) {
      const CharCell left = f.Read(0, m), right = f.Read(m, E);
      if (right.conf > 25 && Reads(right, "ianAySD0Ph")) {
        if (X == 'm' && Reads(right, "n")) return 1273;
        return PassP(left, right, 1275);
      }
      if (Reads(left, "L") && left.conf > 50) {
        if (Reads(right, "J),.")) return 1278;
        return PassQ(left, f.Read(m, E), 1278);
      }
    }
  }
  if (3 * u0 < w) {
    const CharCell e = f.Read(0, 3 * u0);
    if (e.conf > 25 && Reads(e, "Kk")) return PassQ(e, f.Read(3 * u0, E), 1280);
  }
  return 0;
}

i32 FirstRound::SectionZ() {
  if (!Low(DR)) {
    if (Reads(DR, "7")) {
      CharCell dr = DR;
      // The code 7 is kept although the box now starts at w / 2, and the confidence is set by hand
      // instead of reading again. The left piece ends at the same column, so the two meet.
      dr.box.left = static_cast<i16>(f.L + w / 2);
      dr.conf = 100;
      return Accept({f.Read(0, w / 2), dr}, 1290);
    }
    if (Digit(DR) && !Reads(DR, "1")) return PassP(DL, DR, 1290);
  }
  if (u1 > 0) {
    const CharCell g = f.Read(0, u1), k = f.Read(u1, E);
    if (!Low(g)) {
      // && binds tighter than ?:, so 1320 stands both for a k outside the list and for a pair that
      // Store refused.
      if (Reads(g, "n")) return Reads(k, "CSa0e") && f.Store({g, k}) ? 1300 : 1320;
      if (!Low(k)) return Accept({g, k}, 1340);
      return PassQ(g, k, 1360);
    }
  }
  if (Reads(DR, "kb") && (r34 < d0 || Reads(DL, "Tf17"))) {
    CharCell dl = DL, dr = DR;
    f.CutFarQuarter(dr);
    if (Reads(dr, "0")) dr.code[0] = 'o';
    if (d0 < 3 * h / 4) {
      if (Reads(dl, "71")) dl.code[0] = 'T';
      f.Store({dl, dr});
    } else {
      f.StorePassLeft(dl, dr);
    }
    f.PassLastOn();
    return 1370;
  }
  if (d1 > 0) {
    const i32 code = SectionZLine4();
    if (code != 0) return code;
  }
  if (Reads(DL, "fT17")) {
    // g ends at the first of u0, d1 and u1, tested in that order, that lies more than w / 4 past
    // d0. For w = 40 and d0 = 12 the bound is 22, so u0 = 20 is passed over and d1 = 26 is taken.
    // If none qualifies, g keeps the box of DR.
    const i32 t = d0 + w / 4;
    CharCell g = DR;
    if (t < u0)
      g.box.right = static_cast<i16>(f.L + u0);
    else if (t < d1)
      g.box.right = static_cast<i16>(f.L + d1);
    else if (t < u1)
      g.box.right = static_cast<i16>(f.L + u1);
    f.Reread(g);
    if (Reads(g, "aeS0C")) {
      const CharCell dr = f.Read(f.Rel(g), E);
      if (g.box.right < dr.box.right) return f.StorePassOn({DL, g, dr}), 1460;
      return Accept({DL, g}, 1460);
    }
    if (g.conf > 25 && Reads(g, "Ur")) return Accept({DL, DR}, 1465);
  }
  // Such an even layout is an M and stays whole: for w = 40 and u0 = 20, d0 may be at most 9 and
  // d1 must be at least 31.
  if (X == 'M' && std::abs(u0 - w / 2) < w / 8 && w / 4 < u0 - d0 && w / 4 < d1 - u0) return 1470;
  if (u0 > 0) {
    CharCell e = UL;
    f.LowerTop(e, h / 4);
    if (e.conf > 25 && Reads(e, "SZneU0ai") && Reads(UR, "ij")) {
      CharCell ur = UR;
      ur.code[0] = 'j';
      return Accept({e, ur}, 1480);
    }
  }
  if (!Low(DR)) {
    if (Reads(DR, "V")) return !Reads(DL, "/V") && f.Store({DL, DR}), 1482;
    if (Reads(DR, "i")) return DR.conf < 50 ? 1487 : PassP(DL, DR, 1495);
    if (Capital(DR) && !Reads(DR, "CI")) return PassP(DL, DR, 1490);
    if (SmallLetter(DR) && !Reads(DR, "nl")) return PassP(DL, DR, 1495);
  }
  if (Low(UR)) return SectionM();
  if (Reads(UL, "A")) {
    if (Reads(UR, "NX")) return Accept({UL, UR}, 1500);
    if (Reads(DL, ".,") && w / 4 < u0 - d0) return Accept({DL, f.Read(d0, u0), UR}, 1505);
    return 1506;
  }
  if (Reads(UL, "n")) {
    if (Reads(UR, "agi")) return PassP(UL, UR, 1510);
    CharCell k = f.Read(h / 2, E);
    if (k.conf > 25 && Reads(k, "KNL")) return Accept({f.Read(0, h / 2), k}, 1515);
    k = f.Read(3 * h / 8, E);
    if (k.conf > 25 && Reads(k, "KNL")) {
      CharCell i = f.Piece(0, 3 * h / 8);
      Set(i, 'I', 80);
      return Accept({i, k}, 1515);
    }
  }
  if (Reads(UR, "n")) return PassP(UL, UR, 1520);
  if (Reads(UR, "h")) return PassP(UL, UR, 1525);
  if (Digit(UR) && !Reads(UR, "71") && !Reads(UL, "h")) return PassP(UL, UR, 1530);
  if (Reads(UR, "A")) return 1531;
  if (Capital(UR) && !Reads(UR, "I")) return Reads(UR, "J") ? 1532 : PassP(UL, UR, 1532);
  if (Reads(UR, "i")) return UR.conf < 50 ? -1 : PassP(UL, UR, 1537);
  if (Reads(UR, "j")) return Reads(UL, "g") ? Accept({UL, UR}, 1536) : -1;
  // r and l are small letters too, so they have to leave for SectionM before the last line would
  // pass them on as a plain pair.
  if (Reads(UR, "rl") || !SmallLetter(UR)) return SectionM();
  if (Reads(UR, "t")) return 1537;
  return PassP(UL, UR, 1537);
}

i32 FirstRound::SectionZLine4() {
  CharCell e = f.Read(0, d1), g = f.Read(d1, E);
  if (Reads(g, "kb") && (r34 < d1 || Reads(e, "17T"))) {
    f.CutFarQuarter(g);
    if (Reads(g, "0")) g.code[0] = 'o';
    if (Reads(DL, ".,")) {
      if (Reads(e, "71")) e.code[0] = 'T';
      f.Store({e, g});
    } else {
      f.StorePassLeft(e, g);
    }
    f.PassLastOn();
    return 1400;
  }
  if (Reads(e, "71T")) {
    if (!Low(g)) return Accept({e, g}, 1405);
    // A first piece wider than the box is tall is not taken for a T. Before an a it becomes '-'
    // and 'm' by rule, without a reading: d1 = 40 gives columns 0 to 20, then 20 up to the left
    // edge of UR.
    if (h < d1) {
      if (!Reads(UR, "a")) return 1410;
      const i32 m = d1 / 2;
      CharCell dash = f.Piece(0, m), em = f.Piece(m, UR.box.left - f.L);
      Set(dash, '-', 80);
      Set(em, 'm', 80);
      return Accept({dash, em, UR}, 1410);
    }
    if (d1 < 13) return 1420;
    Set(e, 'T', 80);
    CharCell k = g;
    if (d1 + w / 4 < u0)
      k.box.right = static_cast<i16>(f.L + u0);
    else if (d1 + w / 4 < u1)
      k.box.right = static_cast<i16>(f.L + u1);
    f.Reread(k);
    if (Reads(k, "Ce")) {
      const CharCell rest = f.Read(f.Rel(k), E);
      Set(k, 'e', 80);
      if (k.box.right < rest.box.right) return f.StorePassOn({e, k, rest}), 1430;
      return Accept({e, k}, 1430);
    }
    // k was read after g, so g is read once more before the record is searched for its first ink
    // column.
    f.Reread(g);
    i32 s = d1 + FirstInkCol(f.ctx->recogRecord, h / 2, g.box.right - g.box.left - 1);
    // A start beyond 5/8 of the width is replaced by the middle: with w = 40, s = 26 becomes 20.
    // Both edges then move to s, which makes the reading of g stale, while e keeps its T.
    if (s > 5 * w / 8) s = w / 2;
    e.box.right = g.box.left = static_cast<i16>(f.L + s);
    f.Reread(g);
    return PassQ(e, g, 1440);
  }
  if (!Low(e) && !Reads(g, "1\\Il7")) return PassQ(e, g, 1450);
  return 0;
}

i32 FirstRound::SectionM() {
  CharCell dl = f.Read(0, w / 2);
  const CharCell dr = f.Read(w / 2, E);
  if (Reads(dr, "h") && dr.conf > 25 && Reads(dl, "f")) return Accept({dl, dr}, 1538);
  if (Reads(dr, "y")) {
    if (!Reads(dl, "g")) f.LowerTop(dl, h / 4);
    return PassP(dl, dr, 1540);
  }
  if (Reads(dr, "V")) {
    const CharCell g = f.Read(3 * h / 8, E);
    if (g.conf > 25 && Reads(g, "N")) {
      CharCell i = f.Piece(0, 3 * h / 8);
      Set(i, 'I', 80);
      return Accept({i, g}, 1541);
    }
  }
  if (!Low(dr) && Reads(dr, "W")) {
    CharCell e = f.Read(0, w / 4);
    if (Reads(e, "f")) {
      CharCell t = f.Piece(w / 4, w / 2);
      Set(t, 't', 80);
      e.conf = 80;
      return Accept({e, t, dr}, 1541);
    }
    return Accept({dl, dr}, 1541);
  }
  if (!Low(dl) && !Low(dr)) {
    // Two V halves are the sides of a W, so the box stays whole. This must come before the rule
    // for capitals below, which would store them as two letters.
    if (Reads(dl, "V") && Reads(dr, "V")) return 1550;
    if (Reads(dr, "h")) return Accept({dl, dr}, 1542);
    if (Reads(dr, "n")) return X == 'm' && Reads(dl, "rn") ? 1543 : Accept({dl, dr}, 1543);
    if ((Capital(dl) && !Reads(dl, "I")) || (Capital(dr) && !Reads(dr, "I"))) return Accept({dl, dr}, 1544);
    if (Reads(dl, "bhdrae") || Reads(dr, "rae")) return Accept({dl, dr}, 1545);
  }
  if (Low(dr)) return -1;
  if (Reads(dl, "gaRV")) return Reads(dr, "V") ? 1550 : PassP(dl, dr, 1555);
  if (Reads(dr, "y")) return PassP(dl, dr, 1555);
  if (Reads(dl, "#")) return Accept({dl, dr}, 1556);
  if (Reads(dl, "n") && Reads(dr, "egC")) return Accept({dl, dr}, 1557);
  return -1;
}
