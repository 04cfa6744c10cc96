// The notch patterns of two or three touching "w", with or without a
// leading "/", cut without re-reading.
#include <algorithm>
#include <cstdlib>

#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

// Recognises joined "w" letters from the positions of their notches alone and cuts the last item
// into one piece per letter. SegmentW fills a Pattern from the frame and the shared recognition
// record, thins a crowded list of upward notches, then tries its notch layouts in order. The first
// layout that fits is cut by CutAt, whose rule code is returned; one that fails falls through to
// the next, and -1 means no cut was made.
struct Pattern {
  const SegFrame& f;
  CharRecogRecord* rec;
  i32 w, h, T, B, tol, tol2, m;

  i32 D(i32 k) const { return k >= 0 && k < T && k < 8 ? rec->downPos[k] : -1; }
  i32 U(i32 k) const { return k >= 0 && k < B && k < 8 ? rec->upPos[k] : -1; }
  i32 First(i32 x) const { return FirstInkRow(rec, x, h); }
  i32 Last(i32 x) const { return LastInkRow(rec, x); }

  // Pieces cut one column right of the given downward notches, coded
  // first (a "/" or a "w") and then "w".
  i32 CutAt(std::initializer_list<i32> notches, bool slash, i32 code) const {
    // The pieces replace the one item at f.index, so index + n slots are needed. The test comes
    // before the first write, so a full list stays untouched.
    const i32 n = static_cast<i32>(notches.size()) + 1;
    if (f.index + n > kSplitItemCapacity) return -1;
    i32 from = 0, slot = f.index;
    const auto put = [&](i32 to, u16 c) {
      CharCell p = f.Piece(from, to);
      p.code[0] = c;
      p.conf = 80;
      p.nCand = 1;
      f.ctx->items[slot++] = p;
      from = to;
    };
    bool first = true;
    for (const i32 k : notches) {
      put(D(k) + 1, first && slash ? '/' : 'w');
      first = false;
    }
    put(f.E, 'w');
    f.ctx->count = f.index + n;
    return code;
  }
  void ThinUp();
};

// Drops the third upward notch from either end when it lies within tol of D(1) or D(T - 2) and its
// ink ends below row m, and any notch whose ink reaches the last tol rows. The shorter list goes
// back into the shared record, so later users of upPos and upCount see it too.
void Pattern::ThinUp() {
  i16 kept[8];
  i32 n = 0;
  for (i32 k = 0; k < B && k < 8; k++) {
    const i32 u = U(k);
    bool drop = false;
    if (k == 2 && std::abs(u - D(1)) <= tol && Last(u) > m)
      drop = true;
    else if (k == B - 3 && T >= 2 && std::abs(u - D(T - 2)) <= tol && Last(u) > m)
      drop = true;
    else if (Last(u) >= h - tol)
      drop = true;
    if (!drop) kept[n++] = static_cast<i16>(u);
  }
  for (i32 k = 0; k < n; k++) rec->upPos[k] = kept[k];
  rec->upCount = static_cast<u8>(n);
  B = n;
}

}  // namespace

i32 SegmentW(SplitContext* ctx) {
  const SegFrame f(ctx, ctx->count - 1);
  const i32 h = f.h;
  // The values must follow the member order of Pattern. For h = 30 they give tol = 5, tol2 = 4 and
  // m = 20; for h = 10 the lower limits apply, 2 and 3.
  Pattern p{f, ctx->recogRecord, f.w, h, f.T, f.B, std::max(h / 5 - 1, 2), std::max(h / 5 - 2, 3), 2 * h / 3};
  const i32 w = p.w, tol = p.tol, tol2 = p.tol2;
  const auto D = [&](i32 k) { return p.D(k); };
  const auto U = [&](i32 k) { return p.U(k); };
  if (p.T == 3 && p.B == 4) {
    const bool apart = U(0) + tol <= D(0) && D(0) + tol <= U(1) && U(1) + tol <= D(1) && D(1) + tol <= U(2) &&
                       U(2) + tol <= D(2) && D(2) + tol <= U(3);
    if (std::abs(D(1) - w / 2) < w / 8 && apart && p.First(D(1)) >= p.m && p.Last(D(0)) > p.m && p.Last(D(2)) > p.m) {
      if (ctx->count > kSplitItemCapacity - 1) return -1;
      return p.CutAt({1}, false, 6910);
    }
  }
  // Must run before the layouts below, because it lowers p.B, which they compare.
  if (p.B > 6) p.ThinUp();
  if (p.T == 5 && p.B > 4) {
    bool level = p.First(D(1)) >= h / 2 && p.First(D(3)) >= h / 2;
    for (i32 k = 0; k <= 4 && level; k += 2) level = std::abs(p.Last(D(k)) - h) < tol;
    for (i32 k = 0; k < 4 && level; k++) level = std::abs(p.Last(D(k)) - p.Last(D(k + 1))) < tol;
    if (level) return p.CutAt({1, 3}, false, 6920);
    // For w = 120 this wants D(1) in 31 to 49 and D(3) in 71 to 89.
    if (p.B == 6 && std::abs(D(1) - w / 3) < w / 12 && std::abs(D(3) - 2 * w / 3) < w / 12 && p.First(D(1)) >= h / 2 &&
        p.First(D(3)) >= h / 2) {
      bool apart = true;
      for (i32 k = 0; k < 5 && apart; k++) apart = U(k) + tol <= D(k) && D(k) + tol <= U(k + 1);
      if (apart) return p.CutAt({1, 3}, false, 6930);
    }
  }
  if (p.T == 4 && p.B == 4) {
    // v is the width right of the "/". With w = 100 and D(0) = 20, v is 80 and D(2) must lie in 51
    // to 69.
    const i32 v = w - D(0);
    bool fits = std::abs(D(2) - D(0) - v / 2) < v / 8 && p.First(D(2)) > h / 2 && p.First(D(0)) > h / 2;
    for (i32 k = 0; k < 3 && fits; k++) fits = U(k) + tol2 <= D(k + 1) && D(k + 1) <= U(k + 1) - tol2;
    if (fits) return p.CutAt({0, 2}, true, 6940);
  }
  if (p.T == 6 && p.B == 6) {
    const i32 v = w - D(0);
    bool fits = std::abs(D(2) - D(0) - v / 3) < v / 12 && std::abs(D(4) - D(0) - 2 * v / 3) < v / 12 &&
                p.First(D(2)) > h / 3 && p.First(D(4)) > h / 3;
    for (i32 k = 0; k < 5 && fits; k++) fits = U(k) + tol2 <= D(k + 1) && D(k + 1) + tol2 <= U(k + 1);
    if (fits) return p.CutAt({0, 2, 4}, true, 6950);
  }
  return -1;
}
