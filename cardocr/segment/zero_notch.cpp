// Small and tall boxes with notches on one side only: cuts at the notches of
// that side, or in the middle after a leading "." or ",".
#include "segment/seg_frame.h"
#include "segment/splitter.h"

// Splits boxes that have notches on one side by reading the pieces between them and keeping the
// first cut whose readings fit a rule. The two DownZero functions cut at upward notches, and
// SegChar_UpZero_S at downward ones. The last may split its right piece once more, which then sits
// at index + 1. Returned numbers name the rule reached, and a box that fits none keeps its item.
i32 SegChar_DownZero_L(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const i32 b2 = f.Up(1), b3 = f.Up(2);
  CharCell B = f.Read(0, b2), A = f.Read(b2, f.E);
  if (Reads(B, "ULm")) return f.StorePassOn({B, A}), 6200;
  B = f.Read(0, b3);
  A = f.Read(b3, f.E);
  if (Reads(B, "m") && B.conf > 50) return f.Store({B, A}), 6210;
  return 6300;
}

i32 SegChar_DownZero_S(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const i32 E = f.E, b1 = f.Up(0), b2 = f.Up(1), b3 = f.Up(2);
  // A box no wider than it is tall is left whole.
  if (f.R - f.L <= f.item.box.bottom - f.item.box.top) return 6200;
  const CharCell P = f.Read(0, b1);
  if (Reads(P, "habdZEB") || Digit29(P)) {
    // The first letter may be just the start of an "m", so the piece up to the second notch is
    // read before the cut at b1 is accepted.
    const CharCell Q = f.Read(0, b2);
    if (Reads(Q, "m") && Q.conf > 25) return f.StoreCuts({0, b2, E}), 6205;
    return f.StoreCuts({0, b1, E}), 6210;
  }
  if (Reads(P, "m")) return f.StoreCuts({0, b1, E}), 6215;
  const CharCell Q = f.Read(0, b2), T = f.Read(b2, E);
  if (Reads(Q, "U")) {
    const CharCell M = f.Read(b1, b2);
    if (Reads(M, "at")) return f.StorePassOn({P, M, T}), 6220;
    return f.StorePassOn({Q, T}), 6220;
  }
  if (Reads(Q, "Kk")) return f.StorePassOn({Q, T}), 6230;
  if (Reads(Q, "bh")) {
    const CharCell M = f.Read(b1, b2);
    if (Reads(M, "anh") || Reads(P, "i")) return f.StorePassOn({P, M, T}), 6240;
    return f.StorePassOn({Q, T}), 6240;
  }
  if (!Low(Q)) return f.StorePassOn({Q, T}), 6250;
  if (Reads(f.Read(0, b3), "m")) return f.StoreCuts({0, b3, E}), 6260;
  if (!Low(P) || Reads(P, "n")) return f.StoreCuts({0, b1, E}), 6270;
  return 6300;
}

i32 SegChar_UpZero_S(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const i32 E = f.E, t1 = f.Down(0), t2 = f.Down(1);
  const CharCell D = f.Read(0, t1), B = f.Read(t1, E);
  if ((!Low(D) || Reads(D, "W")) && !Low(B)) return f.Store({D, B}), 6000;
  if (Reads(D, "r")) {
    // The item at index + 1 is the right piece only after a successful Store, so the second split
    // depends on it.
    if (f.Store({D, B}) && Low(B)) SegmentEngChar(ctx, index + 1);
    return 6010;
  }
  if (Reads(D, ".,")) return f.StoreCuts({0, f.w / 2, E}, false), 6020;
  const CharCell C = f.Read(0, t2), A = f.Read(t2, E);
  // Taken straight after A is read, while the record still describes A; another reading in between
  // could change the count.
  const i32 downOfA = ctx->recogRecord->downCount;
  if (Reads(C, "W")) {
    if (downOfA <= 1) return f.Store({C, A}), 6030;
    const i32 m2 = (A.box.left + A.box.right) / 2 - f.L;
    return f.Store({C, f.Read(t2, m2), f.Read(m2, E)}), 6030;
  }
  if (Reads(A, "m")) {
    if (Reads(C, "R")) return f.Store({C, A}), 6040;
    return f.Store({D, f.Read(t1, t2), A}), 6040;
  }
  if (Reads(B, "m")) {
    if (!f.Store({D, B})) return 6060;
    // An "m" read with a confidence of 50 or more is kept whole, and only a weaker one is split
    // further.
    if (B.conf > 49) return 6060;
    // The record must hold the right piece's notches for the "m" rule.
    EngCharRecogSeg(ctx, &ctx->items[index + 1]);
    SegChar_SmS(ctx, index + 1);
    return 6050;
  }
  return 6070;
}
