// Boxes read as a small "n" or "d" that hold touching narrow letters: "rn"
// or "ri" read as "n", "cl" or "ch" read as "d", and their kin.
#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

struct Small {
  // Borrowed, so the frame must outlive this struct; each rule that builds one declares its frame
  // first.
  const SegFrame& f;
  i32 T, B, d0, d1, u0, u1;
  i32 inkAtD0;  // firstInkRow[d0] as the dispatcher's reading left it

  explicit Small(const SegFrame& frame)
      : f(frame), T(frame.T), B(frame.B), d0(frame.Down(0)), d1(frame.Down(1)), u0(frame.Up(0)), u1(frame.Up(1)) {
    // Taken in the constructor because a later Read or Cut re-reads a piece and leaves its own
    // record in recogRecord; build Small before the first cut.
    inkAtD0 = FirstInkRow(f.ctx->recogRecord, d0, f.h);
  }
  // The caller has already read first; [a, b) and [b, E) are read here. Nothing checks that b is a
  // real notch, so callers test it beforehand, by u1 > 0, by a minimum distance or by B >= 2.
  bool Three(const CharCell& first, i32 a, i32 b) const { return f.Store({first, f.Read(a, b), f.Read(b, f.E)}); }
  // The item rewritten as a weak "R" instead of being cut.
  void RewriteAsR() const {
    // Written straight into the item, without Store, so count is untouched. Confidence 12 is below
    // every confidence limit in this file, and nCand = 1 leaves "R" as the only candidate counted.
    CharCell& item = f.ctx->items[f.index];
    item.code[0] = 'R';
    item.conf = 12;
    item.nCand = 1;
  }
};

}  // namespace

i32 SegChar_SnL(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const Small s(f);
  if (s.T == 0) return f.Accept(f.Cut(s.B >= 2 && s.u1 > 0 ? s.u1 : s.u0)), 4400;
  // Ink starting no lower than row h/2 in column d0 ends the rule before the cut at d0: for h =
  // 40, row 20 still rewrites the item and row 21 goes on to the cuts.
  if (s.inkAtD0 <= f.h / 2) return s.RewriteAsR(), s.B == 0 ? 4410 : 4430;
  auto cut = f.Cut(s.d0);
  if (s.B == 0) return (Reads(cut.P, "J7") || Reads(cut.Q, "Dt")) && f.Accept(cut), 4420;
  if (Reads(cut.P, "PJ") || Reads(cut.Q, "0@e")) return f.Accept(cut), 4440;
  if (Reads(cut.Q, "Tt") && cut.Q.conf > 50) return f.Accept(cut), 4450;
  if (s.d1 <= 0) return 4480;
  cut = f.Cut(s.d1);
  if (Reads(cut.Q, "b0")) {
    // Code 0 means the left piece could not be read, so the box stays whole.
    if (cut.P.code[0] == 0) return 4460;
    if (Reads(cut.Q, "b")) f.CutFarQuarter(cut.Q);
    return f.Accept(cut), 4470;
  }
  if (Reads(cut.P, "n") && cut.P.conf > 75) return f.Accept(cut), 4470;
  return 4480;
}

i32 SegChar_SnS(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const Small s(f);
  const i32 w = f.w, h = f.h;
  if (s.T == 0) {
    const auto cut = f.Cut(s.u0);
    if (Reads(cut.P, "Z2i") || Reads(cut.Q, "2")) f.Accept(cut);
    return 4400;
  }
  if (s.B == 0) {
    auto cut = f.Cut(s.d0);
    const CharCell &P = cut.P, &Q = cut.Q;
    if (Reads(P, "f7Sg56") || Reads(Q, "tSae0DhiCdbE") || (Reads(P, "r") && Reads(Q, ":"))) return f.Accept(cut), 4410;
    if (h > 24 && !Reads(Q, "\\")) {
      if (Reads(P, "F")) return s.inkAtD0 >= 3 * h / 4 && f.Accept(cut) ? 4430 : 4420;
      if (Reads(P, "T")) return f.Accept(cut), 4430;
    }
    if (Reads(P, "/")) return f.Accept(cut), 4440;
    // P and Q are references into cut, so after this assignment they name the halves at w/2, not
    // the pieces at d0.
    cut = f.Cut(w / 2);
    const bool good = Reads(Q, "Et") || Reads(P, "S/") || (Digit29(P) && Digit29(Q)) || Reads(Q, "hb");
    if (Digit29(P) && Q.code[0] < '2') return 4460;
    if (!good) return 4460;
    if (Reads(Q, "b")) f.CutFarQuarter(cut.Q);
    return f.Accept(cut), 4450;
  }
  // Prefers a notch past the middle: with w = 40, d1 = 26 gives 24, else u1 = 28 gives 28, and
  // with neither it is 30.
  const i32 p = s.d1 > w / 2 ? s.d1 - 2 : s.u1 > w / 2 ? s.u1 : 3 * w / 4;
  const CharCell probe = f.Read(0, p);
  if (Reads(probe, "KXk") && probe.conf > 24) return f.Store({probe, f.Read(p, f.E)}), 4470;
  auto cut = f.Cut(s.d0);
  const CharCell &P = cut.P, &Q = cut.Q;
  // A "7" on the left needs a right piece that is not "1" and whose code does not exceed '9',
  // which rules out letters, as they sort above the digits.
  const bool sevenOk = !Reads(P, "7") || (Q.code[0] != '1' && Q.code[0] <= '9');
  if ((Digit29(P) && sevenOk) || Digit29(Q)) return w > 24 && f.Accept(cut) ? 4480 : 4590;
  if (Reads(P, "FP")) {
    if (P.conf <= 30) return 4590;
    if (s.u1 > s.d0 + w / 8) return s.Three(P, s.d0, s.u1), 4490;
    return f.Accept(cut), 4490;
  }
  if (Reads(P, "gy")) return P.conf > 37 && f.Accept(cut) ? 4500 : 4590;
  if (Reads(P, "frt") && Reads(Q, "ft0CaSkVe")) return f.Accept(cut), 4510;
  if (Reads(P, "SiVZ") || Reads(Q, "i")) return f.Accept(cut), 4520;
  cut = f.Cut(s.u0);
  if (Reads(cut.P, "EFPR0AZ")) return f.Accept(cut), 4530;
  if (Reads(cut.P, "frT7t")) return f.Accept(cut), 4540;
  return 4590;
}

i32 SegChar_SdL(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const Small s(f);
  if (s.T == 0) {
    const auto cut = f.Cut(s.B >= 2 && s.u1 > 0 ? s.u1 : s.u0);
    if (cut.P.conf > 50 || Reads(cut.P, "gaintm") || Reads(cut.Q, "ji")) f.Accept(cut);
    return 4200;
  }
  if (s.B == 0) {
    const auto cut = f.Cut(s.d0);
    return (Reads(cut.P, "rg") || Reads(cut.Q, "i")) && f.Accept(cut), 4210;
  }
  auto cut = f.Cut(s.u1 > 0 ? s.u1 : s.u0);
  if (Reads(cut.P, "Cenm0ag") || Reads(cut.Q, "ij")) return f.Accept(cut), 4220;
  if (s.u1 > 0) {
    cut = f.Cut(s.u0);
    if (Reads(cut.P, "0eag") || Reads(cut.Q, "ij")) {
      if (s.u1 > s.d0 + 24) return s.Three(cut.P, s.u0, s.u1), 4230;
      return f.Accept(cut), 4240;
    }
  }
  cut = f.Cut(s.d0);
  return Reads(cut.P, "r") && f.Accept(cut), 4250;
}

namespace {

// Reached only when T and B are both nonzero, so d0 and u0 are used as they are while d1 and u1
// need a test. It tries the wide left pieces up to d1 and u1 first, then the cuts at d0 and u0,
// and last a telling letter on the right.
i32 SdsBothSides(const SegFrame& f, const Small& s) {
  const i32 w = f.w, d0 = s.d0, d1 = s.d1, u0 = s.u0, u1 = s.u1, E = f.E;
  if (d1 > 0) {
    const CharCell left = f.Read(0, d1);
    if (Reads(left, "WX")) return f.Store({left, f.Read(d1, E)}), 4240;
  }
  if (u1 > 0) {
    const CharCell R = f.Read(0, u1);
    if (Reads(R, "n")) {
      // An "n" reaching to u1 may be a narrow letter plus another: M rereads it from d0, so that
      // d0 = 10 and u1 = 30 can give [0, 10), [10, 30) and [30, E).
      const CharCell Q2 = f.Read(u1, E), M = f.Read(d0, u1);
      if ((Reads(M, "C") && Reads(Q2, "hi")) || Reads(M, "S")) return f.Store({f.Read(0, d0), M, Q2}), 4245;
      if (Reads(M, "C(")) {
        const CharCell rest = f.Read(d0, E);
        if (Reads(rest, "d")) return f.Store({f.Read(0, d0), rest}), 4250;
      }
      return f.Store({R, Q2}), 4255;
    }
    if (Reads(R, "X") || (Reads(R, "U") && R.conf > 25)) return f.Store({R, f.Read(u1, E)}), 4255;
    if (Reads(R, "m") && R.conf > 25) {
      const CharCell Q2 = f.Read(u1, E), M = f.Read(d0, u1);
      if (Reads(M, "0")) return f.Store({f.Read(0, d0), M, Q2}), 4255;
      return f.Store({R, Q2}), 4255;
    }
  }
  const auto cut = f.Cut(d0);
  const CharCell &P = cut.P, &Q = cut.Q;
  if (Reads(P, ")")) return f.Accept(f.Cut(2 * d0 - 1)), 4260;
  if ((!Low(P) || Reads(P, "UV")) && (!Low(Q) || Reads(Q, "i"))) {
    if (Reads(P, "d")) {
      const CharCell q = f.Read(w / 2, E);
      if (Reads(q, "h")) {
        // The left half is not read: it is set to "c", and its box is shortened to three quarters
        // of the height, so h = 32 puts the bottom 24 below the top.
        CharCell c = f.Fixed(0, w / 2, 'c');
        c.box.bottom = static_cast<i16>(c.box.top + 3 * f.h / 4);
        return f.Store({c, q}), 4260;
      }
    } else if (u0 > d0 + w / 4) {
      const auto up = f.Cut(u0);
      if (Reads(up.P, "n") && Reads(up.Q, "i")) return f.Accept(up), 4260;
    }
    return f.Accept(cut), 4260;
  }
  const auto up = f.Cut(u0);
  const CharCell &P2 = up.P, &Q2 = up.Q;
  if (!Low(P2) && !Low(Q2)) return f.Accept(up), 4265;
  if (Reads(P, "Vg")) {
    const i32 e = d0 + w / 8;
    if (u1 > e) return s.Three(P, d0, u1), 4275;
    if (u0 > e) return s.Three(P, d0, u0), 4275;
    return f.Accept(cut), 4270;
  }
  if (Reads(P, "r") && Reads(P2, "mn")) {
    const CharCell M = f.Read(d0, u0);
    if (Reads(M, "0CDSaert")) return f.Store({P, M, Q2}), 4280;
    // Also covers a missing second notch: u1 is then 0 or less, and the difference cannot exceed
    // w/8.
    if (u1 - u0 > w / 8) return s.Three(P2, u0, u1), 4285;
    return f.Accept(up), 4290;
  }
  if (Reads(P, "r")) {
    if (E - d0 <= 23) return f.Accept(cut), 4300;
    // Looks for an upward notch more than w/4 past d0, then takes d1, then five eighths of the
    // rest: w = 48, d0 = 12 and no usable notch give 12 + 5 * 37 / 8 = 35.
    const i32 x = u1 > d0 + w / 4 ? u1 : u0 > d0 + w / 4 ? u0 : d1 > 0 ? d1 : d0 + 5 * (w + 1 - d0) / 8;
    return s.Three(P, d0, x), 4295;
  }
  if (Reads(P2, "mn")) {
    const CharCell M = f.Read(d0, u0);
    if (Reads(M, "0CDSae")) return f.Store({P, M, Q2}), 4305;
    if (u1 > 0) return s.Three(P2, u0, u1), 4310;
    return f.Accept(up), 4315;
  }
  if (Reads(P2, "08BCDSae")) {
    if (u1 > u0 + w / 8) return s.Three(P2, u0, u1), 4320;
    if (d1 > u0 + w / 8 && !Reads(Q2, "h")) return s.Three(P2, d0, d1), 4325;
    return f.StorePassOn({P2, Q2}), 4330;
  }
  if (Reads(P, "08BCDSaet")) {
    if (d1 > 0) return s.Three(P, d0, d1), 4335;
    return f.Accept(cut), 4340;
  }
  if (Reads(Q2, "dhij")) return f.Accept(up), 4350;
  if (Reads(Q, "dhij")) return f.Accept(cut), 4355;
  return 4360;
}

}  // namespace

i32 SegChar_SdS(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const Small s(f);
  if (s.T == 0) {
    const auto cut = f.Cut(s.u0);
    if (s.B >= 2) {
      if (Reads(cut.P, "Z")) return f.Accept(cut), 4205;
      if (Reads(cut.P, "am")) return s.Three(cut.P, s.u0, s.u1), 4210;
      return f.Accept(f.Cut(s.u1)), 4215;
    }
    if (Reads(cut.P, "(") && !Reads(cut.Q, "i")) return 4200;
    return f.Accept(cut), 4205;
  }
  if (s.B == 0) {
    const auto cut = f.Cut(s.d0);
    if (Reads(cut.P, "(")) return 4220;
    if (Reads(cut.P, "Sr")) {
      if (s.d1 > 0) return s.Three(cut.P, s.d0, s.d1), 4225;
      return f.Accept(cut), 4225;
    }
    if (Reads(cut.P, "g") || Reads(cut.Q, "tbdhi")) return f.Accept(cut), 4230;
    const CharCell q = f.Read(f.w / 2, f.E);
    // The column at w/2 - 1 belongs to neither half.
    if (Reads(q, "h")) f.Store({f.Read(0, f.w / 2 - 1), q});
    return 4235;
  }
  return SdsBothSides(f, s);
}
