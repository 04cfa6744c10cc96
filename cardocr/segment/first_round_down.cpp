// First-round cases of a box wider than 24 columns at its first downward
// notch, chosen by what the left piece reads.
#include <cstdlib>

#include "segment/first_round.h"
#include "segment/splitter.h"

// Reads both sides of the first downward notch and picks a group of cases by what they read, the
// left piece first. The groups share DL and DR, already read, while UL and UR must be reread by
// the group that needs them. A group either stores pieces, some of which go back to the dispatcher
// for further cutting, or returns a code that keeps the box whole. Only the end of GroupsFToH
// returns 0, which lets Later run; GroupR may return -1, which skips Later and sends the
// dispatcher on to its other rules.
i32 FirstRound::FirstDownNotch() {
  f.Reread(DL);
  f.Reread(DR);
  // A weak left piece wider than half the box is replaced by two even halves, but only if both
  // read well.
  if (d0 > w / 2 && Low(DL) && Reads(DR, "rT")) {
    const CharCell e = f.Read(0, w / 2), g = f.Read(w / 2, E);
    if (!Low(e) && !Low(g)) return Accept({e, g}, 1099);
  }
  // "1", "I" and "l" are held back from the digit and letter groups, since a plain stroke says
  // little; with a sure right piece they reach GroupE.
  if (!Low(DL)) {
    if (Digit(DL) && !Reads(DL, "1")) return PassQ(DL, DR, 1100);
    if (Capital(DL) && !Reads(DL, "I") && !Reads(DR, "\\")) return GroupB();
    if (Reads(DL, "r")) return GroupR();
    if (SmallLetter(DL) && !Reads(DL, "l")) return GroupSmall();
    if (!Low(DR)) return GroupE();
  }
  return GroupsFToH();
}

i32 FirstRound::GroupB() {
  if (Reads(DL, "V")) {
    if (X == 'W' && Reads(DR, "V")) {
      // Two "V" halves confirm the whole "W". Nothing is stored, so the higher confidence is
      // written into the item itself.
      f.ctx->items[f.index].conf = 80;
      return 1110;
    }
    if (d1 < 1) return PassQ(DL, DR, 1112);
    const CharCell e = f.Read(0, d1);
    CharCell g = f.Read(d1, E);
    if (!Reads(e, "W")) return PassQ(DL, DR, 1112);
    if (Reads(g, "b")) {
      Set(g, '0', 80);
      return PassQ(e, g, 1110);
    }
    if (e.conf > 50) return PassQ(e, g, 1110);
    return PassQ(DL, DR, 1112);
  }
  if (Reads(DL, "T")) return GroupT();
  return GroupOtherCapital();
}

i32 FirstRound::GroupT() {
  if (Reads(DR, "SYEHRiLT7h0XVD") || (Reads(DR, "W") && DR.conf > 50)) return PassQ(DL, DR, 1120);
  if (w < 48 && h < 36 && X == 'm') {
    // "T" and "n" are taken as the two parts of one small "m", and the box stays whole.
    if (Reads(DR, "n")) return 1121;
  } else if (X == 'n' && (h < 30 || (0 < u0 && u0 < d0))) {
    if (Reads(DR, "1Il")) return 1121;
  }
  if (d0 < u2) {
    const CharCell p = f.Read(0, u2), q = f.Read(u2, E);
    if (Reads(p, "m") && (p.conf > 75 || (p.conf > 50 && (q.conf > 50 || Reads(q, "a"))))) return PassQ(p, q, 1121);
  }
  // The farther notch goes first, so a wide "m" is found before an "n" inside it. Missing notches
  // are 0 and fail the test against d0.
  for (const i32 at : {u1, u0}) {
    if (d0 >= at) continue;
    const CharCell p = f.Read(0, at), q = f.Read(at, E);
    if (Reads(p, "m") && (p.conf > 75 || (p.conf > 50 && q.conf > 50))) return PassQ(p, q, 1121);
    if (Reads(p, "n") && (h < 24 || p.conf > 50 || Reads(q, "g"))) return PassQ(p, q, 1121);
    if (Reads(q, "C")) return f.StorePassLeft(p, q, true), 1122;
  }
  if (Reads(DR, "kb") && DR.box.right - DR.box.left < 24) {
    CharCell dr = DR;
    f.CutFarQuarter(dr);
    return Accept({DL, dr}, 1123);
  }
  if (d0 < w / 2) {
    // The "TEL:" case assumes "E" is as wide as "T": d0 = 12 reads 12 to 24. Since d0 is below w /
    // 2, columns remain after it.
    const CharCell p = f.Read(d0, 2 * d0);
    if (Reads(p, "E")) {
      const CharCell q = f.Read(2 * d0, E);
      if (q.box.right - q.box.left >= 18) {
        // Borders 30 and 50 give 41. If the part from there on reads as a colon, the part before
        // it is set to "L"; otherwise, or if Store fails, three pieces are kept.
        const i32 m = (q.box.left + q.box.right + 2) / 2;
        const CharCell colon = f.ReadAbs(m, f.R);
        if (Reads(colon, ":")) {
          CharCell l = q;
          l.code[0] = 'L';
          l.conf = 100;
          l.box.right = static_cast<i16>(m);
          if (f.Store({DL, p, l, colon})) return 1124;
        }
      }
      return Accept({DL, p, q}, 1124);
    }
  }
  if (d0 < d1) {
    CharCell p = f.Piece(d0, d1);
    f.CutFarQuarter(p);
    if (Reads(p, "e")) return f.StorePassOn({DL, p, f.Read(d1, E)}), 1124;
  }
  CharCell r = f.Piece(d0, E);
  f.CutFarQuarter(r);
  if (Reads(r, "era0") || (Reads(r, "W") && r.conf >= 51)) return Accept({DL, r}, 1125);
  CharCell dr = DR;
  if (Reads(dr, "r")) {
    dr.code[0] = 'T';
    // An "r" after "T" is stored as "T" and takes four columns from left of the cut, so the two
    // boxes overlap. The change is made on a copy.
    dr.box.left = static_cast<i16>(dr.box.left - 4);
  }
  return PassQ(DL, dr, 1129);
}

i32 FirstRound::GroupOtherCapital() {
  if (!Low(DR)) return Accept({DL, DR}, 1130);
  // These letters skip the trials at the upward notch below.
  if (Reads(DL, "GCPD")) return PassQ(DL, DR, 1134);
  if (u0 > 0 && !Reads(DL, "S")) {
    f.Reread(UL);
    if (UL.conf > DL.conf && Reads(UL, "RaA")) {
      f.Reread(UR);
      return PassQ(UL, UR, 1132);
    }
  }
  if (Reads(DL, "F")) {
    CharCell dl = DL, dr = DR;
    // An upward notch just right of the cut shifts it: with h = 40, u0 may lie up to 5 columns
    // past d0. The two boxes then overlap around u0.
    if (d0 < u0 && u0 <= d0 + h / 8) {
      dr = f.Read(u0 - 1, E);
      dl.box.right = static_cast<i16>(f.L + u0 + 1);
    }
    if (dl.box.right - dl.box.left < w / 2) {
      // The "Fax" case expects the "a" to end near twice d0. With h = 40 and d0 = 12 a notch less
      // than 10 columns from 24 is used, such as u0 = 30; without one the cut falls on 24.
      const i32 m = std::abs(u0 - 2 * d0) < h / 4 ? u0 : std::abs(u1 - 2 * d0) < h / 4 ? u1 : 2 * d0;
      const auto eighthCut = [&](i32 x0, i32 x1) {
        CharCell p = f.Piece(x0 - f.L, x1 - f.L);
        // The lowest eighth is left out before the reading; h = 40 puts the bottom border at top +
        // 35.
        p.box.bottom = static_cast<i16>(p.box.top + 7 * h / 8);
        f.Reread(p);
        return p;
      };
      CharCell e = eighthCut(dr.box.left, f.L + m);
      CharCell g = f.Read(m, E);
      // One matching letter is enough to set both pieces at full confidence. The even split tried
      // next needs both.
      if (Reads(e, "a") || Reads(g, "XKk")) {
        Set(e, 'a', 100);
        Set(g, 'x', 100);
        return Accept({dl, e, g}, 1133);
      }
      const i32 half = (dr.box.left + dr.box.right) / 2;
      e = eighthCut(dr.box.left, half);
      g = f.ReadAbs(half, f.R);
      if (Reads(e, "a") && Reads(g, "X")) return Accept({dl, e, g}, 1133);
    }
    if (d0 + h / 8 < u0) {
      const CharCell p = f.Read(0, u0);
      if (Reads(p, "R") && p.conf > 75) dl = p, dr = f.Read(u0, E);
    }
    return PassQ(dl, dr, 1133);
  }
  if (Reads(DL, "U")) {
    // A missing u1 is 0 and also ends here, so the middle piece below has a positive width.
    if (u1 <= u0 + h / 8) return PassQ(DL, DR, 1134);
    const CharCell e = f.Read(u0, u1);
    if (e.conf > 25 && Reads(e, "Ai")) return f.StorePassOn({f.Read(0, u0), e, f.Read(u1, E)}), 1133;
    return PassQ(DL, DR, 1134);
  }
  if (Reads(DL, "Y")) {
    CharCell dr = DR;
    dr.box.bottom = static_cast<i16>(dr.box.top + 7 * h / 8);
    f.Reread(dr);
    return PassQ(DL, dr, 1134);
  }
  return PassQ(DL, DR, 1134);
}

i32 FirstRound::GroupR() {
  // "r" followed by "n" is left whole, since the pair may be the parts of one "m".
  if (!Low(DR) && Reads(DR, "n")) return 1140;
  if (!Low(DR) || Reads(DR, "S0DeBVyC")) {
    if ((X == 'h' || X == 'n') && Reads(DR, "1\\Il")) return 1140;
    return PassQ(DL, DR, 1141);
  }
  if (d1 > 0) {
    const CharCell e = f.Read(d0, d1);
    if ((e.conf > 25 && Reads(e, "CS0DebaPiVgy")) || (Reads(e, "t") && e.conf > 50))
      return f.StorePassOn({DL, e, f.Read(d1, E)}), 1142;
    const CharCell g = f.Read(d1, E);
    if (Reads(g, "y") || (Reads(e, "fr") && g.conf > 25 && Reads(g, "ai"))) return Accept({DL, e, g}, 1142);
  }
  // With w = 40 and d0 = 10 a usable upward notch lies beyond 15. The farthest is tried first, and
  // a weak left piece moves on to the next.
  const i32 t = d0 + w / 8;
  const i32 cuts[] = {u2, u1, u0};
  for (i32 k = 0; k < 3; k++) {
    const i32 at = cuts[k];
    if (t >= at) continue;
    const CharCell p = f.Read(0, at);
    if (Low(p)) continue;
    const CharCell q = f.Read(at, E);
    if (k == 1 && (X == 'm' || X == 'n') && Reads(p, "n") && Reads(q, ".1,")) return 1143;
    return PassQ(p, q, 1143);
  }
  i32 c;
  // Picks the nearer upward notch beyond t: for t = 15, u0 = 18 is taken before u1 = 24, but u0 =
  // 13 yields to 24.
  if (t < u1)
    c = u0 <= t ? u1 : u0;
  else if (u0 <= t)
    return -1;
  else
    c = u0;
  const CharCell p = f.Read(d0, c);
  if (p.conf < 26 || !Reads(p, "atie0")) return -1;
  return f.StorePassOn({DL, p, f.Read(c, E)}), 1144;
}

i32 FirstRound::GroupSmall() {
  if (!Low(DR)) {
    if (Reads(DR, "yVW")) return Accept({DL, DR}, 1145);
    if (Reads(DL, "n")) return Reads(DR, "1") ? 1145 : Accept({DL, DR}, 1145);
    if (Reads(DR, "1\\")) {
      // The left half, where a "c" may stand before an "l".
      const CharCell c = f.Read(0, w / 2);
      if (Reads(c, "C")) return Accept({c, f.Read(w / 2, E)}, 1145);
      if (X == 'U' || X == 'h') return 1145;
      if (Reads(DL, "ytf")) return Accept({DL, DR}, 1145);
    }
  }
  if (u0 >= 1) {
    if (Reads(DL, "f")) {
      if (Reads(DR, "U")) return Accept({DL, DR}, 1147);
      if (Reads(DR, "b")) {
        CharCell dr = DR;
        f.CutFarQuarter(dr);
        return Accept({DL, dr}, 1147);
      }
    }
    f.Reread(UL);
    // "R" must beat a left "f" in confidence, and "h" is refused after a left "i"; in those cases
    // the downward cut is still open.
    if (UL.conf >= 26 && (Reads(UL, "aA") || (Reads(UL, "R") && (!Reads(DL, "f") || DL.conf < UL.conf)) ||
                          (Reads(UL, "h") && !Reads(DL, "i")))) {
      CharCell ur = UR;
      f.Reread(ur);
      if (h > 36 && Reads(UL, "h")) ur.box.left = static_cast<i16>(ur.box.left + 1);
      return PassQ(UL, ur, 1146);
    }
    if (Reads(DL, "t") && Reads(DR, "U")) return PassQ(DL, DR, 1147);
    if (UL.conf > 50 && Reads(UL, "n")) {
      f.Reread(UR);
      return PassQ(UL, UR, 1147);
    }
  }
  if (!Low(DR)) return Accept({DL, DR}, 1148);
  if (Reads(DL, "t") && 2 * d0 < w) {
    CharCell g = f.Read(2 * d0 - 1, E);
    if (Reads(g, "P")) {
      CharCell dr = DR;
      // The notch order down, up, down, each step wider than w / 8, marks a "y" that ends at d1.
      // Otherwise the piece is a "t". Its right border is then tied to the start of the "P", so
      // the two meet.
      if (d0 + w / 8 < u0 && u0 + w / 8 < d1) {
        Set(dr, 'y', 100);
        g.box.left = static_cast<i16>(f.L + d1);
      } else {
        Set(dr, 't', 100);
      }
      dr.box.right = g.box.left;
      g.conf = 100;
      return Accept({DL, dr, g}, 1149);
    }
  }
  const i32 t = d0 + w / 8;
  const i32 cuts[] = {d1, u1, u0};
  for (i32 k = 0; k < 3; k++) {
    const i32 at = cuts[k];
    if (t >= at) continue;
    const CharCell p = f.Read(0, at);
    // The last candidate, u0, must also be surer than the left piece at d0; the two before it need
    // only read well.
    if (Low(p) || (k == 2 && DL.conf >= p.conf)) continue;
    return PassQ(p, f.Read(at, E), 1150);
  }
  return PassQ(DL, DR, 1150);
}

i32 FirstRound::GroupE() {
  if (Reads(DL, "/") && X != 'r' && X != 'A') {
    if (u0 > 0) {
      f.Reread(UL);
      f.Reread(UR);
      if ((Reads(UL, "A") && UL.conf > 50) || Reads(UR, "D")) return Accept({UL, UR}, 1152);
    }
    if (Reads(DR, "FPEfbT0DayUmhW") || ReadsIn(DR, '2', '9')) return Accept({DL, DR}, 1152);
    return 1152;
  }
  if (Reads(DR, "1lI\\")) {
    if (u0 > 0) {
      f.Reread(UL);
      f.Reread(UR);
      if (Reads(UR, "A") && Reads(UL, "L")) {
        f.Reread(UL);
        return Accept({UL, UR}, 1160);
      }
    }
    // The box stays whole either way; only the trace code differs.
    return X == 'n' || X == 'a' || X == 'h' ? 1162 : 1164;
  }
  if (!Reads(DR, "n")) {
    if (!Reads(DL, "1lI.,\\")) {
      // A ")" may be the left half of an "X", so twice its width is read: d0 = 10 tries 0 to 20.
      if (d0 < w / 2 && Reads(DL, ")") && DR.code[0] > '9' && !Reads(DR, "e")) {
        const CharCell p = f.Read(0, 2 * d0);
        if (Reads(p, "X")) return Accept({p, f.Read(2 * d0, E)}, 1190);
        return Accept({DL, DR}, 1190);
      }
      return Accept({DL, DR}, 1192);
    }
    // A dot or comma beside a letter equal to the whole reading adds nothing, so that box is left
    // alone, as is an "r".
    if ((X != DR.code[0] || !Reads(DL, ",.")) && X != 'r') {
      if (d0 + w / 8 < u0 && !Reads(DR, "VY")) {
        const CharCell p = f.Read(0, u0);
        if (!Low(p)) return PassQ(p, f.Read(u0, E), 1180);
      }
      return Accept({DL, DR}, 1182);
    }
    return 1181;
  }
  if (Reads(DL, "1r:,.Il")) return 1170;
  if (d1 > 0) {
    // For w = 40 the left 30 columns are tried as one "T", which can hold both notches under its
    // bar.
    const CharCell p = f.Read(0, 3 * w / 4);
    if (Reads(p, "T")) return Accept({p, f.Read(3 * w / 4, E)}, 1172);
  }
  if (24 < u0 && u0 < d0) {
    f.Reread(UL);
    f.Reread(UR);
    return Accept({UL, UR}, 1174);
  }
  return Accept({DL, DR}, 1174);
}

i32 FirstRound::GroupsFToH() {
  if (Reads(DL, "@") && d0 < 48) {
    // A whole "@" at least as sure as the left piece is not cut.
    if (X == '@' && DL.conf <= confX) return 1194;
    CharCell dl = DL, dr = DR;
    if (0 < u0 && u0 < 48) {
      f.Reread(UL);
      if (UL.conf > DL.conf && Reads(UL, "g@i")) dl = UL, dr = f.Read(u0, E);
    }
    return PassQ(dl, dr, 1194);
  }
  if (!Low(DR) && Reads(DR, "KhMN")) {
    if (Reads(DR, "Kh")) return PassP(DL, DR, 1195);
    return Accept({DL, DR}, 1195);
  }
  if (h > 30 && Reads(DL, "(")) {
    if (X == '0' || X == '@' || X == 'G' || X == 'C' || X == 'd') return 1196;
    if ((Reads(DR, "H") && DR.conf > 17) || (Reads(DR, "0") && DR.conf > 11)) return Accept({DL, DR}, 1196);
    // The brackets are taken as equally wide: w = 60 and d0 = 10 leave 10 to 50 for the middle,
    // and the last piece is set to ")" unread.
    CharCell e = f.Piece(d0, w - d0);
    f.LowerTop(e, h / 4);
    if (e.conf > 17 && Reads(e, "WH")) {
      CharCell dr = f.Piece(w - d0, E);
      Set(dr, ')', 80);
      return Accept({DL, e, dr}, 1196);
    }
    if (d0 < u0) {
      const CharCell g = f.Read(0, u0);
      if (Reads(g, "60d")) return PassQ(g, f.Read(u0, E), 1196);
    }
    if (d0 + w / 8 < d1) {
      const CharCell g = f.Read(d0, d1);
      if (Reads(g, ")")) {
        // The first piece covers both parts up to d1 but carries the reading of the second, so the
        // "(" is dropped and its ink stays in the box.
        CharCell left = f.Piece(0, d1);
        for (i32 k = 0; k < 4; k++) left.code[k] = g.code[k];
        left.conf = g.conf;
        left.nCand = g.nCand;
        return Accept({left, f.Read(d1, E)}, 1196);
      }
      if (Digit(g) && !Reads(g, "1")) return f.StorePassOn({DL, g, f.Read(d1, E)}), 1196;
    }
  }
  return 0;
}
