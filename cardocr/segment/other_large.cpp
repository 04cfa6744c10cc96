// The fallback rule for tall boxes with upward notches: one cut per call,
// and the unsure right piece handed back to this rule, so that a row of
// touching capitals or digits comes apart from left to right.
#include <cstdlib>

#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

// Cuts the last item again with this rule; the record must describe it.
void CutAgain(SplitContext* ctx) {
  EngCharRecogSeg(ctx, &ctx->items[ctx->count - 1]);
  SegChar_Other_L(ctx, ctx->count - 1);
}

// Stores a | q; when q reads weakly (or, with byConf, at 25 or less) and
// recurse is set, cuts it again with this rule.
void AcceptRight(const SegFrame& f, const CharCell& a, const CharCell& q, bool recurse = true, bool byConf = false) {
  if (!f.Store({a, q})) return;
  const bool weak = byConf ? q.conf <= 25 : Low(q);
  if (recurse && weak) CutAgain(f.ctx);
}

}  // namespace

i32 SegChar_Other_L(SplitContext* ctx, i32 index) {
  const SegFrame f(ctx, index);
  const i32 h = f.h, E = f.E, d0 = f.Down(0), d1 = f.Down(1), u0 = f.Up(0), u1 = f.Up(1);
  const CharCell P = f.Read(0, d0);
  if (Reads(P, "yY")) {
    const CharCell P2 = f.Read(0, d1);
    if (Reads(P2, "n")) return AcceptRight(f, P2, f.Read(d1, E)), 7000;
    return AcceptRight(f, P, f.Read(d0, E)), 7010;
  }
  if (Reads(P, "V")) {
    const CharCell P2 = f.Read(0, d1);
    if (Reads(P2, "W") && P2.conf >= 50) return AcceptRight(f, P2, f.Read(d1, E)), 7020;
    // Right of a close upward notch the columns from d0 belong to neither.
    const i32 from = u1 > d0 && u1 - h / 8 < d0 ? u1 : d0;
    return AcceptRight(f, P, f.Read(from, E)), 7030;
  }
  if (P.conf > 18 && d0 < u1 + h / 4 && Reads(P, "U")) return AcceptRight(f, P, f.Read(d0, E), true, true), 7040;
  const CharCell P3 = f.Read(0, u0);
  if (index > 0 && P3.conf > 12 && Reads(P3, "hne")) {
    const CharCell& left = P.conf > P3.conf && Reads(P, "r") ? P : P3;
    return AcceptRight(f, left, f.Read(f.Rel(left), E)), 7050;
  }
  const CharCell P4 = f.Read(0, u1);
  if (P4.conf > 24 && Reads(P4, "MNHkK")) return AcceptRight(f, P4, f.Read(u1, E)), 7060;
  if (P3.conf > 24 && Reads(P3, "SAECDRbhZTdg0@tina")) return AcceptRight(f, P3, f.Read(u0, E)), 7070;
  if (P.conf > 24 && Reads(P, "PZeSdrGag0tf@")) return AcceptRight(f, P, f.Read(d0, E)), 7080;
  if (Reads(P, ",:.") || Reads(P3, ",:.")) return 7090;
  if (!Low(P4)) {
    const CharCell Q = f.Read(u1, E);
    if (Reads(P4, ",:.") || Reads(Q, ",:.")) return 7100;
    return AcceptRight(f, P4, Q), 7110;
  }
  if (Reads(P4, "h")) {
    const CharCell Q = f.Read(u1, E);
    if (Reads(Q, "n") && Q.conf > 24) return AcceptRight(f, P4, Q, false), 7120;
  }
  const CharCell P2 = f.Read(0, d1);
  if (P2.conf > 24 && Reads(P2, "NWHkK")) return AcceptRight(f, P2, f.Read(d1, E)), 7130;
  const CharCell M = f.Read(d0, d1 > 0 ? d1 : E);
  if (M.conf > 24 && Reads(M, "YyVU0a")) {
    if (d1 <= 0) return f.Store({P, M}), 7140;
    const CharCell rest = f.Read(d1, E);
    if (f.Store({P, M, rest}) && Low(rest)) CutAgain(ctx);
    return 7140;
  }
  if (std::abs(u0 - d0) < h / 8 && u0 <= 17) {
    const i32 a = 15 * d0 / 8, b = 3 * d0 / 4 - 1;
    const CharCell p1 = f.Read(0, a);
    if (p1.conf > 24 && Reads(p1, "XH")) return AcceptRight(f, p1, f.Read(a, E)), 7150;
    const CharCell p2 = f.Read(0, b);
    if (Reads(p2, "X") && p2.conf > 24) return AcceptRight(f, p2, f.Read(b, E)), 7160;
  }
  return 7170;
}
