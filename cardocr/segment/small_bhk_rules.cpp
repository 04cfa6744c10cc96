// Boxes read as a small "b", "h" or "k" that hold touching letters: "li",
// "ln" or "tn" read as "h", "fi" or "ra" read as "b", and so on.
#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

// Holds a reference to the frame, which must outlive it. A missing notch is -1, so tests such as
// d1 > 0 ask whether that notch exists.
struct Bhk {
  const SegFrame& f;
  i32 T, B, d0, d1, u0, u1;

  explicit Bhk(const SegFrame& frame)
      : f(frame), T(frame.T), B(frame.B), d0(frame.Down(0)), d1(frame.Down(1)), u0(frame.Up(0)), u1(frame.Up(1)) {}
  // Braced arguments are evaluated left to right, so the piece from a to b is read before the one
  // from b on.
  bool Three(const CharCell& first, i32 a, i32 b) const { return f.Store({first, f.Read(a, b), f.Read(b, f.E)}); }
  // A piece read without the far quarter of its rows.
  CharCell ReadShort(i32 a, i32 b) const {
    CharCell p = f.Piece(a, b);
    f.CutFarQuarter(p);
    return p;
  }
  // The item rewritten as an "M" reaching w/2 further right, not cut.
  void RewriteAsM() const {
    // Changes the list directly and leaves the count alone; f.item is a copy and keeps the old
    // box.
    CharCell& item = f.ctx->items[f.index];
    item.code[0] = 'M';
    item.conf = 25;
    item.nCand = 1;
    item.box.right = static_cast<i16>(item.box.right + f.w / 2);
  }

  i32 SmallNoDown() const;
  i32 SmallNoUp() const;
  i32 SmallBoth() const;
  i32 SmallBothLate(const SegFrame::Pair& up, SegFrame::Pair down) const;
};

// Tries the cut at the first up notch, then a second one at u1 or halfway to the right bound. The
// returned number does not tell whether pieces were stored, since the result of Store is dropped
// before the comma.
i32 Bhk::SmallNoDown() const {
  const auto cut = f.Cut(u0);
  const CharCell &P = cut.P, &Q = cut.Q;
  const bool s = Reads(P, "iEdhm") || Reads(Q, "inamSe0Ch");
  if (s) {
    // Two pieces are enough when the right one reads firmly, or when there is one up notch and the
    // piece is narrower than the item is tall: E = 31, u0 = 12 and h = 24 give 18 columns.
    if ((B == 1 && f.E - u0 - 1 < f.h) || !Low(Q)) return f.Accept(cut), 4000;
    const i32 x = u1 > 0 ? u1 : f.Mid(u0);
    const CharCell R = f.Read(x, f.E), M = f.Read(u0, x);
    if (Reads(R, "namS") || Reads(M, "aZn")) return f.Store({P, M, R}), 4005;
    if (Reads(R, "Z")) return f.Store({f.Read(0, x), R}), 4005;
    return f.Store({P, f.Read(u0, f.E)}), 4010;
  }
  if (B >= 2) {
    const CharCell R = f.Read(u1, f.E), M = f.Read(u0, u1);
    if (Reads(M, "eEain")) return f.Store({P, M, R}), 4015;
    return f.Accept(f.Cut(u1)), 4015;
  }
  return 4015;
}

// Judges the cut at the first down notch by what the left piece reads as, then by the right one.
// Paths that store nothing leave the item whole.
i32 Bhk::SmallNoUp() const {
  auto cut = f.Cut(d0);
  const CharCell& P = cut.P;
  CharCell& Q = cut.Q;
  if (Reads(P, "r")) {
    if (Reads(Q, "i") || (Reads(Q, "bh") && Q.conf > 25)) return f.Accept(cut), 4020;
    if (P.conf <= 50) return 4020;
    if (d1 > 0) return Three(P, d0, d1), 4020;
    return f.Accept(cut), 4020;
  }
  // After an "f" the next piece is read again without its far quarter; when only the "a" matched,
  // the pieces keep their full height.
  if (Reads(P, "f") || Reads(Q, "a")) {
    const bool f_ = Reads(P, "f");
    if (d1 > 0) {
      CharCell mid = f.Read(d0, d1);
      if (f_) f.CutFarQuarter(mid);
      return f.Store({P, mid, f.Read(d1, f.E)}), 4025;
    }
    if (f_) f.CutFarQuarter(Q);
    return f.Accept(cut), 4025;
  }
  if (P.conf > 24 && Reads(P, "F@")) return f.Accept(cut), 4030;
  if (P.conf > 24 && Reads(P, "P")) {
    if (Reads(Q, "m")) return Three(P, d0, d1 > 0 ? d1 : f.Mid(d0)), 4030;
    return f.Accept(cut), 4030;
  }
  if (Reads(Q, "bh")) {
    if (Q.conf > 24) return f.Accept(cut), 4035;
    // A weak "b" or "h" is tried again with fewer rows. The new pieces are stored only if the last
    // one then reads as a listed letter.
    if (d1 > 0) {
      const CharCell mid = ReadShort(d0, d1), R = ReadShort(d1, f.E);
      if (Reads(R, "a")) f.Store({P, mid, R});
      return 4035;
    }
    f.CutFarQuarter(Q);
    return Reads(Q, "0aeq") && f.Accept(cut), 4035;
  }
  if (Reads(P, "it") && Reads(Q, "0SUVWenr")) return f.Accept(cut), 4035;
  return 4040;
}

// Reads the cuts at the first up and first down notch up front, then takes the first rule that
// matches, so the order of the tests decides between overlapping letter sets.
i32 Bhk::SmallBoth() const {
  const i32 w = f.w, h = f.h;
  const auto up = f.Cut(u0);
  auto down = f.Cut(d0);
  const CharCell &P1 = up.P, &Q1 = up.Q;
  CharCell &P = down.P, &Q = down.Q;
  // The right box loses its far quarter but is not read again, so its code and confidence stand.
  if (Reads(P1, "T") && Reads(Q1, "0CDe")) {
    CharCell q = Q1;
    q.box.bottom = static_cast<i16>(q.box.top + 3 * h / 4);
    return f.Store({P1, q}), 4050;
  }
  if (P.conf > 50 && Reads(P, "r")) {
    if ((Q.conf > 25 && Reads(Q, "Kbk")) || f.E - d0 <= 17) return f.Accept(down), 4050;
    if (d1 > 0) {
      const CharCell M = f.Read(d0, d1);
      CharCell R = f.Read(d1, f.E);
      if (Reads(M, "if") || Reads(R, "aiCeSV")) {
        if (Reads(M, "f")) f.CutFarQuarter(R);
        return f.Store({P, M, R}), 4055;
      }
    }
    // The second cut must lie more than w/8 past d0, which keeps the middle piece from being a
    // sliver and also rules out a missing notch. With w = 32 and d0 = 10 it has to be 15 or more.
    if (u1 > d0 + w / 8) {
      const CharCell M = f.Read(d0, u1), R = f.Read(u1, f.E);
      if (Reads(R, "Sn")) return f.Store({P, M, R}), 4060;
    }
    if (u0 > d0 + w / 8) {
      const CharCell M = f.Read(d0, u0), R = f.Read(u0, f.E);
      if (Reads(R, "San") || Reads(M, "bf")) return f.Store({P, M, R}), 4160;
    }
    return f.Accept(down), 4060;
  }
  // Q belongs to the down cut, so the shortened reading is what Accept stores below.
  if (Reads(P, "f")) f.CutFarQuarter(Q);
  if (Reads(P, "f") || Reads(Q, "V")) {
    if (f.E - d0 <= 27 || Reads(Q, "0CUVe")) return f.Accept(down), 4065;
    const CharCell R = f.Read(d1, f.E);
    if (Reads(R, "Sa"))
      f.Store({P, f.Read(d0, d1), R});
    else
      Three(P, d0, f.Mid(d0));
    return 4065;
  }
  if (Reads(P1, "i")) {
    if (f.E - u0 <= 23 || !Low(Q1)) return f.Accept(up), 4070;
    if (u1 - u0 > w / 4) {
      const CharCell M = f.Read(u0, u1), R = f.Read(u1, f.E);
      if (Reads(R, "0aeghn") || Reads(M, "an")) return f.Store({P1, M, R}), 4070;
    }
    // With the down notches this close to u0, no middle piece is made: columns from u0 up to d0 go
    // to neither stored piece.
    if (d1 - u0 <= w / 4 && d1 - u0 <= 12 && d0 - u0 <= w / 4 && d0 - u0 <= 12) return f.Store({P1, Q}), 4075;
    const CharCell M = f.Read(u0, d0);
    f.Reread(Q);
    if (Reads(Q, "UaVme0S") || Reads(M, "Sf0C")) return f.Store({P1, M, Q}), 4070;
    return f.Store({P1, Q}), 4075;
  }
  if (h >= 3 * w / 2) return Reads(Q, "0i") && f.Accept(down), 4075;
  return SmallBothLate(up, down);
}

// Takes the down cut by value because Q is shortened and read again here, while the up cut stays
// as first read.
i32 Bhk::SmallBothLate(const SegFrame::Pair& up, SegFrame::Pair down) const {
  const i32 w = f.w;
  const CharCell &P1 = up.P, &Q1 = up.Q;
  CharCell &P = down.P, &Q = down.Q;
  if (d0 > 17 && (Reads(P, "FP@") || Reads(P1, "F"))) {
    const CharCell& left = Reads(P1, "F") ? P1 : P;
    if (Reads(left, "F")) {
      // The last two pieces get their codes without being read, split halfway between d0 and the
      // right bound.
      if (f.E - d0 > 35) return f.Store({left, f.Fixed(d0, f.Mid(d0), 'a'), f.Fixed(f.Mid(d0), f.E, 'x')}), 4080;
      return f.Accept(up), 4080;
    }
    if (Reads(Q, "HUhr") || (Reads(left, "P") && T == 1)) {
      if (d1 <= d0 + w / 8) return f.Store({left, Q}), 4085;
      // Takes the first of u0, u1 and d1 that is more than w/8 past d0: with w = 32, d0 = 18, u0 =
      // 20 and u1 = 25 the limit is 22, so x = 25.
      const i32 x = u0 > d0 + w / 8 ? u0 : u1 > d0 + w / 8 ? u1 : d1;
      const CharCell R = f.Read(x, f.E);
      if (Reads(R, "0e")) return f.Store({left, f.Read(d0, x), R}), 4085;
      return f.Store({left, Q}), 4085;
    }
    if (Reads(left, "@")) return Three(left, d0, u1 > 0 ? u1 : u0), 4090;
    return Three(left, d0, d1), 4090;
  }
  if (Reads(P, "t")) {
    if (Reads(Q, "hbk")) {
      // A firm reading is accepted at once. A weak one is shortened first, and only if that does
      // not help are third pieces tried at d1, then u1.
      if (Q.conf > 24) return f.Accept(down), 4095;
      f.CutFarQuarter(Q);
      if (Reads(Q, "e0U")) return f.Accept(down), 4095;
      if (d1 > 0) {
        const CharCell R = f.Read(d1, f.E);
        if (Reads(R, "0VSe")) return f.Store({P, f.Read(d0, d1), R}), 4100;
      }
      if (u1 > 0) {
        const CharCell R = f.Read(u1, f.E);
        if (Reads(R, "(")) return f.Store({P, ReadShort(d0, u0), f.Read(u0, f.E)}), 4100;
        return f.Store({P1, ReadShort(u0, u1), R}), 4100;
      }
      return f.Store({P1, f.Read(u0, f.E)}), 4105;
    }
    if (Reads(P1, "h") && Reads(Q1, "0Uaein")) return f.Accept(up), 4110;
    if (Reads(Q, "WSrCiEU0B8Dae")) return f.Accept(down), 4115;
    if (Reads(P1, "h")) return f.E - u0 > 11 && f.Accept(up), 4120;
    if (d1 > 0) return Three(P, d0, d1), 4120;
    return 4125;
  }
  if (Reads(P1, "h")) {
    if (Reads(Q1, "0aDe8BSZXi") || (Reads(Q1, "n") && u1 <= u0 + w / 8)) return f.Accept(up), 4130;
    if (u1 > 0) {
      const CharCell R = f.Read(u1, f.E), left = f.Read(0, u1);
      if (Reads(left, "N")) return f.Store({left, R}), 4135;
      const CharCell M = f.Read(u0, u1);
      if (Reads(M, "a") || Reads(R, "n")) return f.Store({P1, M, R}), 4135;
    }
    if (d1 > 0) {
      const CharCell M = f.Read(d0, d1), R = f.Read(d1, f.E);
      if (Reads(M, "V") || Reads(R, "C")) return f.Store({P, M, R}), 4135;
    }
    f.Reread(P);
    f.Reread(Q);
    if (Reads(Q, "0UaeyWn")) return f.Accept(down), 4140;
    if (Reads(Q, "\\")) return RewriteAsM(), 4140;
    if (Reads(Q, "b")) {
      f.CutFarQuarter(Q);
      if (Reads(Q, "UW")) return f.Accept(down), 4145;
      return RewriteAsM(), 4145;
    }
    return 4150;
  }
  if (Reads(P1, "ABCDEGRSdbZ")) {
    if (!Low(Q1) || Reads(Q1, "0eSV")) return f.Accept(up), 4155;
    if (u1 > 0) {
      const CharCell R = f.Read(u1, f.E), M = f.Read(u0, u1);
      if (Reads(M, "0eanZhCS") || Reads(R, "Se0nCa")) return f.Store({P1, M, R}), 4155;
    }
    if (d1 > 0) {
      // The middle piece starts at u0, not d0, because the left piece kept here is P1, which ends
      // at u0.
      const CharCell R = f.Read(d1, f.E), M = f.Read(u0, d1);
      if (Reads(R, "e0DVa")) return f.Store({P1, M, R}), 4160;
    }
    if (Reads(P1, "E")) {
      if (Reads(Q1, "mn")) return f.Accept(up), 4155;
      if (f.E - u0 > 30) f.Store({P1, f.Fixed(d0, f.Mid(u0), 'X'), f.Fixed(f.Mid(u0), f.E, 't')});
      return 4160;
    }
    return f.Accept(up), 4155;
  }
  // No listed letter decided so far, so confidence does: the down cut needs both sides firm, and
  // the up cut also passes with a weak "C" on the right.
  if (!Low(P) && !Low(Q)) return f.Accept(down), 4170;
  if (!Low(P1) && (!Low(Q1) || Reads(Q1, "C"))) return f.Accept(up), 4175;
  if (Reads(P, "g")) {
    const i32 x = u1 > 0 ? u1 : u0;
    return f.Store({P, f.Fixed(d0, x, 'i'), f.Fixed(x, f.E, 'n')}), 4180;
  }
  if (Reads(P, "V")) {
    if (d1 > 0 && d1 < 3 * w / 4) return Three(P, d0, d1), 4185;
    if (u1 > 0) return Three(P, d0, u1), 4185;
    return 4185;
  }
  if (d1 > 0) {
    const CharCell left = f.Read(0, d1);
    if (Reads(left, "KkHN")) return f.Store({left, f.Read(d1, f.E)}), 4185;
  }
  if (u1 > 0) {
    const CharCell left = f.Read(0, u1);
    // A matching left piece settles the outcome: if less than w/4 remains to its right, the item
    // stays whole and the rules below are not tried.
    if (Reads(left, "kHKAXNh")) return f.E - u1 >= w / 4 && f.Store({left, f.Read(u1, f.E)}), 4185;
  }
  CharCell p1 = P1;
  f.Reread(p1);
  if (Reads(p1, "t")) {
    if (Reads(Q, "ai")) return f.Store({p1, f.Read(u0, d0), Q}), 4190;
    if (u1 > 0) return Three(p1, u0, u1), 4190;
    return f.Store({p1, Q1}), 4190;
  }
  if (Reads(Q, "bhk")) {
    f.CutFarQuarter(Q);
    return Reads(Q, "0eUW") && f.Accept(down) ? 4190 : 4198;
  }
  // From here one firm piece is enough, tried in the order P, p1, Q1; if none is firm the item
  // stays whole.
  if (!Low(P) || Reads(P, "Yy")) return f.Accept(down), 4190;
  if (!Low(p1)) {
    if (u1 > 0) return Three(p1, u0, u1), 4195;
    return f.Store({p1, Q1}), 4195;
  }
  if (!Low(Q1)) return f.Store({p1, Q1}), 4195;
  return 4198;
}

}  // namespace

// The frame has to be built before any cut is read, while the record still describes the item. An
// item without either kind of notch goes to SmallNoDown, as T is tested first.
i32 SegChar_SbhkS(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const Bhk r(f);
  if (r.T == 0) return r.SmallNoDown();
  if (r.B == 0) return r.SmallNoUp();
  return r.SmallBoth();
}

i32 SegChar_SbhkL(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const Bhk r(f);
  const i32 w = f.w;
  if (r.T == 0) {
    auto cut = f.Cut(r.u0);
    if (Reads(cut.P, "Ei") || Reads(cut.Q, "n")) return f.Accept(cut), 4000;
    // Without a down notch the fallback cut is at 19/32 of the width, column 23 for w = 40, and is
    // stored only if the right part reads "a".
    const CharCell q = f.Read(19 * w / 32, f.E);
    if (Reads(q, "a")) f.Store({f.Read(0, 19 * w / 32), q});
    return 4010;
  }
  if (r.B == 0) return 4020;
  const CharCell P = f.Read(0, r.d0);
  CharCell Q = r.ReadShort(r.d0, f.E);
  if (Reads(Q, "e0aSyn")) {
    // Only a right piece wider than 41 is split again. Q keeps its shortened height when its right
    // bound moves to d1, while R is read over all rows.
    if (r.d1 > 0 && Q.box.right - Q.box.left > 41) {
      const CharCell R = f.Read(r.d1, f.E);
      if (Reads(R, "Se")) {
        Q.box.right = static_cast<i16>(f.L + r.d1);
        f.Reread(Q);
        return f.Store({P, Q, R}), 4030;
      }
    }
    return f.Store({P, Q}), 4040;
  }
  if (Reads(P, "gr")) {
    // Undoes the shortening before Q is read again; top + h is one row above the item's own bottom
    // bound, since h leaves out both bounds.
    Q.box.bottom = static_cast<i16>(Q.box.top + f.h);
    if (r.u1 > 0 && Q.box.right - Q.box.left > 24) {
      Q.box.right = static_cast<i16>(f.L + r.u1);
      f.Reread(Q);
      return f.Store({P, Q, f.Read(r.u1, f.E)}), 4050;
    }
    f.Reread(Q);
    return f.Store({P, Q}), 4050;
  }
  const auto up = f.Cut(r.u0);
  if (Reads(up.Q, "0e")) {
    if (r.d1 > 0) {
      CharCell p = f.Piece(0, r.d1), q = f.Piece(r.d1, f.E);
      // Drops a quarter of the box height, so bounds 41 apart end 10 rows earlier. The cut is at
      // d1 here, not at the up notch that led to this branch.
      q.box.bottom = static_cast<i16>(q.box.bottom - (q.box.bottom - q.box.top) / 4);
      f.Reread(p);
      f.Reread(q);
      return f.Store({p, q}), 4060;
    }
    return f.Accept(up), 4060;
  }
  if (r.u0 >= w / 4 && Reads(up.Q, "rXhn")) return f.Accept(up), 4060;
  if (Reads(up.P, "RA")) return f.Accept(up), 4070;
  return 4080;
}
