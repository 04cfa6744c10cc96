// Small boxes whose contours show no notch: cuts at fixed fractions of the
// width, kept when the pair of readings is one of the letter pairs that touch.
#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

// Tries fixed cuts through a box one after another until a rule for the readings ends the search.
// Halves cuts at w / 2 and leaves harder cases to RightH, RightP and LeftG; 0 from one of these,
// or from Halves itself, means go on. LaterCuts moves through 3/8, 5/8, 1/4 and 3/4 of the width
// and ends with a code in every case. The current pair sits in left and right, which CutAt
// overwrites, so each test belongs to the latest cut. A code names the rule that decided, not
// whether pieces were stored.
struct NoPoint {
  const SegFrame& f;
  i32 w, h, E;
  CharCell left, right;  // the pieces of the current cut

  void CutAt(i32 c) {
    left = f.Read(0, c);
    right = f.Read(c, E);
  }
  i32 Both(i32 code) const { return f.Store({left, right}), code; }
  CharCell Coded(i32 a, i32 b, u16 code) const {
    CharCell p = f.Piece(a, b);
    p.code[0] = code;
    p.conf = 80;
    return p;
  }
  i32 Halves();  // 0: go on with the later cuts
  i32 RightH(i32 c);
  i32 RightP(i32 c);
  i32 LeftG();
  i32 LaterCuts();
};

i32 NoPoint::RightH(i32 c) {
  if (Reads(left, "Z") || right.conf > 25) return Both(120);
  CharCell s = f.Piece(0, c);
  f.CutFarQuarter(s);
  if (Reads(s, "S")) return f.Store({s, right}), 120;
  const CharCell g = f.Read(0, h / 2);
  if (Reads(g, "g") && g.conf > 25) {
    // The rest after the g is halved between its right edge and the edge of the box. With f.L =
    // 100, f.R = 140 and g ending at 116, m is 128 - 100 = 28; z and h are set there without a
    // reading.
    const i32 m = (g.box.right + f.R) / 2 - f.L;
    return f.Store({g, Coded(h / 2, m, 'z'), Coded(m, E, 'h')}), 120;
  }
  // The columns from c to c + h/8 go to neither piece.
  const CharCell k = f.Read(c + h / 8, E);
  if (Reads(k, "h") && k.conf > 25) return f.Store({left, k}), 120;
  return 0;
}

i32 NoPoint::RightP(i32 c) {
  const i32 c2 = c - h / 8;
  CharCell g = f.Read(0, c2);
  CharCell k = f.Read(c2, E);
  if (!Reads(g, "t")) g = f.Read(0, c2 - 1);
  // A P that is at least as sure from c2 as from c ends the search with 132, even when g is no
  // narrow letter and nothing is stored.
  if (Reads(k, "P") && k.conf >= right.conf && k.conf > 25) return Reads(g, "Itl") && f.Store({g, k}), 132;
  if (w > 30) {
    const i32 x = c + w / 8;
    k = f.Read(x, E);
    if (Reads(k, "P") && k.conf >= right.conf && k.conf > 25) {
      // Two letters are sought in front of a P that starts further right. For w = 40 the P starts
      // at x = 25 and the cut between the two is at 12, or at 16 for the Z.
      const i32 a = 5 * w / 16;
      g = f.Read(0, a);
      if (Reads(g, "rt")) return f.Store({Coded(0, a, 't'), Coded(a, x, 't'), k}), 133;
      if (Reads(g, "Ce")) return f.Store({Coded(0, a, 'e'), Coded(a, x, 'x'), k}), 133;
      const i32 b = 1 + 3 * w / 8;
      g = f.Read(0, b);
      if (Reads(g, "Z")) {
        g.conf = 80;
        return f.Store({g, Coded(b, x, 'I'), k}), 133;
      }
    }
  }
  if (Reads(left, "aX")) return Both(135);
  if (!Reads(f.item, "@") && right.conf > 25) return Both(140);
  return 0;
}

i32 NoPoint::LeftG() {
  if (Reads(right, "y")) return Both(145);
  const CharCell k = f.Read(5 * w / 8, E);
  if (Reads(k, "rfSaij")) {
    const CharCell g = f.Read(0, 5 * w / 8);
    return g.conf > 25 && f.Store({g, k}), 145;
  }
  const i32 a = 3 * w / 8;
  const CharCell g = f.Read(0, a);
  if (Reads(g, "g") && g.conf > 25) {
    const CharCell rest = f.Read(a, E);
    if (Reads(rest, "m")) return f.Store({g, rest}), 146;
    const i32 m = (f.L + a + f.R) / 2 - f.L;
    return f.Store({g, Coded(a, m, 'z'), Coded(m, E, 'h')}), 146;
  }
  return 0;
}

i32 NoPoint::Halves() {
  const i32 c = w / 2;
  CutAt(c);
  if (Reads(right, "r") && Reads(left, "t")) return Both(115);
  // Only t before r may be cut in a box this narrow, so that test has to stand above this line.
  // For w = 20 a height of 30 or more stops here.
  if (w <= 18 || h >= 3 * w / 2) return 118;
  i32 code = 0;
  if (Reads(right, "h"))
    code = RightH(c);
  else if (Reads(right, "Sr")) {
    const bool pair = Reads(left, "atrZgS") || (Reads(left, "C") && Reads(right, "S"));
    return pair && (left.conf > 25 || (Reads(right, "S") && right.conf > 25)) && f.Store({left, right}) ? 125 : 130;
  } else if (Reads(right, "P")) {
    code = RightP(c);
  } else if (Reads(right, "abZ") && right.conf > 25) {
    return Both(143);
  }
  if (code != 0) return code;
  // The digit test is skipped in one case: a left C when the whole box does not read D and is no
  // wider than 3/2 of its height.
  bool toDigits = false;
  if (Reads(left, "g")) {
    code = LeftG();
    if (code != 0) return code;
    toDigits = true;
  } else if (Reads(left, "C")) {
    if (Reads(f.item, "D"))
      toDigits = true;
    else if (w > 3 * h / 2)
      return Both(147);
  } else if ((Reads(left, ")") && Reads(right, "-")) || (Reads(left, "-") && Reads(right, "("))) {
    return Both(148);
  } else {
    toDigits = true;
  }
  if (toDigits && Digit(left) && Digit(right)) {
    if (Reads(left, "1") || Reads(right, "1")) return 149;
    if (left.conf > 25 && right.conf > 25) return Both(150);
  }
  if (Reads(f.item, "BGS0")) return 151;
  if (left.conf > 25 && Reads(left, "Zad")) return Both(152);
  if (left.conf > 75 && Reads(left, "itf")) return Both(153);
  return 0;
}

i32 NoPoint::LaterCuts() {
  CutAt(3 * w / 8);
  if (Reads(f.item, "4")) return Reads(left, "-.") ? Both(155) : 156;
  if (ReadsIn(f.item, '1', '9')) return 156;
  if (right.conf > 25) {
    if (Reads(left, "i") && left.conf > 75 && w > 21) return Both(158);
    if (Reads(right, "n")) return Both(160);
    if (w > 30 && Reads(right, "DEBF")) return Both(161);
    if (w > 30 && Reads(right, "m")) {
      if (h > 9) {
        left.code[0] = 't';
        left.conf = 80;
      }
      return Both(162);
    }
    if (Reads(right, "P")) {
      // Only the left piece is shortened by a column to look for the t. right still starts at 3 *
      // w / 8, so that column goes to neither.
      if (!Reads(left, "t")) left = f.Read(0, 3 * w / 8 - 1);
      if (Reads(left, "t")) return Both(163);
    }
    if (Reads(right, "hy")) return Both(164);
    if (Reads(left, "t") && Reads(right, "a")) return Both(165);
  }
  CutAt(5 * w / 8);
  if (Reads(right, "i") && right.conf > 75) return w > 24 ? Both(170) : 170;
  if (left.conf > 25) {
    if (Reads(right, "-")) return Both(171);
    if (Reads(left, "@")) {
      left.conf = 80;
      right.code[0] = 'r';
      right.conf = 80;
      return Both(172);
    }
    if (Reads(left, "g")) return Both(173);
    if (Reads(left, "E") && !Reads(f.item, "DEa")) return Both(174);
    if (Reads(left, "f")) return Both(175);
  }
  CutAt(w / 4);
  if (Reads(left, "t") && left.conf > 50 && Reads(right, "m")) return Both(180);
  CutAt(3 * w / 4);
  if (Reads(right, "i") && right.conf > 75) return f.StorePassLeft(left, right), 185;
  if (Reads(left, "d") && left.conf > 50) return Both(186);
  return 190;
}

}  // namespace

i32 Segment_NoPoint(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  if (Reads(f.item, "e8C")) return 110;
  // The two pieces start empty, so Halves has to run first: its CutAt fills them before any test
  // or helper looks at them.
  NoPoint r{f, f.w, f.h, f.E, {}, {}};
  const i32 code = r.Halves();
  return code != 0 ? code : r.LaterCuts();
}
