/*
 * Breaks up large text boxes that have a wide vertical gap in their upper or lower half.
 * LargeBlockBreak loads each live box of sufficient size into the context's cur limits and has
 * UpperProbe search the top half; LowerProbe runs only when that reports no gap. A probe then
 * pairs the gap with a blank band on either side of it and fills Pieces, which replace the box. If
 * Pieces stays empty, the box is left as it was.
 */
#include "frontend/text_finder.h"
#include "frontend/text_finder_util.h"

using namespace tf;

namespace {

// start is the first blank row met, so it is the top of the band when scanning down and the bottom
// when scanning up.
struct Band {
  bool set = false;
  i32 start = 0;
  i32 length = 0;
};

struct Pieces {
  i32 n = 0;
  BoundBox box[4];
  // There is no bounds check here: four slots are enough because no path through the probes adds
  // more.
  void Add(i32 l, i32 r, i32 t, i32 b) { box[n++] = MakeBox(l, r, t, b); }
};

bool ColBlank(const LayoutContext* c, i32 x, i32 t, i32 b) { return ColCount(c, x, t, b) <= 0; }

// First run of more than 8 exactly blank columns over rows t .. b between
// from and the limits; -1 when none.
i32 FindGap(const LayoutContext* c, i32 from, i32 below, i32 extendBelow, i32 t, i32 b) {
  for (i32 x = from; x < below;) {
    if (!ColExactlyBlank(c, x, t, b)) {
      ++x;
      continue;
    }
    i32 g1 = x + 1;
    while (g1 < extendBelow && ColExactlyBlank(c, g1, t, b)) ++g1;
    // g1 is one past the run, so blank columns 40 to 48 give g1 = 49 and pass, while 40 to 47 do
    // not.
    if (x + 8 < g1) return x;
    x = g1 + 1;
  }
  return -1;
}

i32 GapEnd(const LayoutContext* c, i32 x, i32 extendBelow, i32 t, i32 b) {
  i32 g1 = x + 1;
  while (g1 < extendBelow && ColExactlyBlank(c, g1, t, b)) ++g1;
  return g1;
}

// Longest run of exactly blank rows over columns l .. r between rows from
// and to, closed by a content row, scanning down (step 1) or up (step -1).
Band LongestBand(const LayoutContext* c, i32 l, i32 r, i32 from, i32 step, i32 limit, i32 stop) {
  Band best;
  i32 runStart = -1;
  for (i32 y = from; step > 0 ? (y <= limit && y < stop) : (y >= limit && y > stop); y += step) {
    if (RowExactlyBlank(c, y, l, r - 1)) {
      if (runStart < 0) runStart = y;
      continue;
    }
    if (runStart >= 0) {
      // Multiplying by step keeps the length positive: upwards from row 90 to content at 84 is (84
      // - 90) * -1 = 6. The first of equally long runs wins.
      const i32 len = (y - runStart) * step;
      if (len > best.length) best = {true, runStart, len};
      runStart = -1;
    }
  }
  return best;
}

i32 FewestRow(const LayoutContext* c, i32 from, i32 to, i32 l, i32 r) {
  i32 best = from;
  for (i32 y = from + 1; y <= to; ++y)
    if (RowCount(c, y, l, r - 1) < RowCount(c, best, l, r - 1)) best = y;
  return best;
}

// False when the upper half holds no wide gap; the lower half is tried then.
bool UpperProbe(LayoutContext* c, Pieces* out) {
  const i32 L = c->curLeft, R = c->curRight, T = c->curTop, B = c->curBottom;
  const i32 M = (T + B) / 2, W = c->mapWidth;
  i32 a = L + 1;
  while (a < R && ColBlank(c, a, T, M)) ++a;
  --a;
  i32 b = R - 1;
  while (b > a && ColBlank(c, b, T, M)) --b;
  if (!(b + 1 - a > W / 3)) return false;
  // The offsets leave at least 27 columns from the first content column to the gap, and again from
  // the gap's end to the last content column.
  const i32 x = FindGap(c, a + 28, b - 27, b - 26, T, M);
  if (x < 0) return false;
  const i32 g1 = GapEnd(c, x, b - 26, T, M);
  const i32 g = x;
  // r is the row where the deepest window walk stopped: the first row that
  // is no longer blank below the gap.
  i32 r = M;
  // Slides a window of nine columns, w0 to w0 + 8, across the gap; the last window ends on g1 - 1.
  for (i32 w0 = x; w0 <= g1 - 9; ++w0) {
    i32 y = M + 1;
    while (y < B && RowExactlyBlank(c, y, w0, w0 + 8) && ColExactlyBlank(c, w0, T, y) &&
           ColExactlyBlank(c, w0 + 8, T, y))
      ++y;
    // A window that is blank down to the bottom ends the probe without pieces; returning true also
    // keeps LowerProbe from running.
    if (y >= B) return true;
    r = Max(r, y);
  }
  i32 tl, bl, tr, br;
  RowExtent(c, L, g, T, B, &tl, &bl);
  RowExtent(c, g, R, T, B, &tr, &br);
  if (!(bl - tl > 12 && br - tr > 12 && tl + 1 < bl - 1 && tl + 1 <= r && tr + 1 <= r && tr + 1 < br - 1)) return true;
  const Band left = LongestBand(c, L, g, tl + 1, 1, r, bl - 1);
  const Band right = LongestBand(c, g, R, tr + 1, 1, r, br - 1);
  if (!left.set || !right.set) return true;
  const i32 sL = left.start, nL = left.length, sR = right.start, nR = right.length;
  // The right band starts no lower than the left one, so the lower right block may reach higher,
  // and the column dividing it from the lower left block is sought from sR down.
  if (sR <= sL) {
    i32 e = R - 1;
    while (e > L && ColBlank(c, e, sR, B - 1)) --e;
    for (i32 xx = e - 28; xx >= g + 7; --xx) {
      // A dividing place needs six blank columns, xx - 4 to xx + 1, and row sL empty from L to xx
      // + 1.
      bool ok = ColExactlyBlank(c, xx + 1, sR, B - 1) && RowCount(c, sL, L, xx + 1) <= 0;
      for (i32 k = xx; ok && k >= xx - 4; --k) ok = ColBlank(c, k, sR, B - 1);
      if (!ok) continue;
      if (xx + 1 == R) break;
      out->Add(L, xx + 1, sL, bl);
      out->Add(xx + 1, e + 1, sR, br);
      out->Add(L, g, tl, sL);
      out->Add(g, R, tr, sR);
      return true;
    }
    // With no dividing column the lower part stays whole and only the part above the cut is split
    // at the gap, giving three pieces.
    if (nR > 6 && nL > 3) {
      i32 cut = sL;
      const i32 low = FewestRow(c, sL - 3, sL + 2, L, R);
      if (RowCount(c, low, L, R - 1) < RowCount(c, sL, L, R - 1)) cut = low;
      out->Add(L, R, cut, B);
      out->Add(L, g, tl, cut);
      out->Add(g, R, tr, cut);
    }
    return true;
  }
  i32 e = L + 1;
  while (e < R && ColBlank(c, e, sL, B - 1)) ++e;
  --e;
  for (i32 xx = e + 29; xx <= g + 7; ++xx) {
    bool ok = ColExactlyBlank(c, xx - 1, sL, B - 1) && RowCount(c, sR, xx - 1, R - 1) <= 0;
    for (i32 k = xx; ok && k <= xx + 4; ++k) ok = ColBlank(c, k, sL, B - 1);
    if (!ok) continue;
    if (xx - 1 == L) break;
    out->Add(e, xx - 1, sL, bl);
    out->Add(xx - 1, R, sR, br);
    out->Add(L, g, tl, sL);
    out->Add(g, R, tr, sR);
    return true;
  }
  if (nR > 3 && nL > 6) {
    // Any row of the right band may become the cut; the uppermost wins a tie.
    const i32 cut = FewestRow(c, sR, sR + nR - 1, L, R);
    out->Add(L, R, cut, B);
    out->Add(L, g, tl, cut);
    out->Add(g, R, tr, cut);
  }
  return true;
}

void LowerProbe(LayoutContext* c, Pieces* out) {
  const i32 L = c->curLeft, R = c->curRight, T = c->curTop, B = c->curBottom;
  const i32 M = (T + B) / 2, W = c->mapWidth;
  i32 a = L + 1;
  while (a < R && ColBlank(c, a, M, B - 1)) ++a;
  i32 b = R - 1;
  while (b > a && ColBlank(c, b, M, B - 1)) --b;
  if (!((b + 1) - (a - 1) > W / 3)) return;
  const i32 x = FindGap(c, a + 27, b - 27, b - 26, M, B - 1);
  if (x < 0) return;
  const i32 g1 = GapEnd(c, x, b - 26, M, B - 1);
  const i32 g = x;
  i32 r = M;
  for (i32 w0 = x; w0 <= g1 - 9; ++w0) {
    i32 y = M - 1;
    while (y > T && RowExactlyBlank(c, y, w0, w0 + 8) && ColExactlyBlank(c, w0, y - 1, B - 1) &&
           ColExactlyBlank(c, w0 + 8, y - 1, B - 1))
      --y;
    r = Min(r, y);
  }
  i32 tl, bl, tr, br;
  RowExtent(c, L, g, T, B, &tl, &bl);
  RowExtent(c, g, R, T, B, &tr, &br);
  if (!(bl - tl > 12 && br - tr > 12 && tl + 1 < bl - 1 && bl - 1 >= r && tr + 1 < br - 1 && br - 1 >= r)) return;
  const Band left = LongestBand(c, L, g, bl - 1, -1, r, tl + 1);
  const Band right = LongestBand(c, g, R, br - 1, -1, r, tr + 1);
  if (!left.set || !right.set) return;
  const i32 sL = left.start, sR = right.start;
  if (sR <= sL) {
    i32 e = L + 1;
    while (e < R && ColBlank(c, e, T, sL)) ++e;
    --e;
    for (i32 xx = e + 29; xx <= g + 7; ++xx) {
      bool ok = ColExactlyBlank(c, xx - 1, T, sL) && RowCount(c, sR, xx - 1, R - 1) <= 0;
      for (i32 k = xx; ok && k <= xx + 4; ++k) ok = ColBlank(c, k, T, sL);
      if (!ok) continue;
      if (xx - 1 == L) return;
      out->Add(L, g, sL, bl);
      out->Add(g, R, sR, br);
      out->Add(e, xx - 1, tl, sL);
      out->Add(xx - 1, R, tr, sR);
      return;
    }
    // Without a dividing column nothing is added and the box stays whole; there is no cut across
    // as in UpperProbe.
    return;
  }
  i32 e = R - 1;
  while (e > L && ColBlank(c, e, T, sR)) --e;
  for (i32 xx = e - 28; xx >= g + 7; --xx) {
    bool ok = ColExactlyBlank(c, xx + 1, T, sR) && RowCount(c, sL, L, xx + 1) <= 0;
    for (i32 k = xx; ok && k >= xx - 4; --k) ok = ColBlank(c, k, T, sR);
    if (!ok) continue;
    if (xx + 1 == R) return;
    out->Add(L, g, sL, bl);
    out->Add(g, R, sR, br);
    out->Add(L, xx + 1, tl, sL);
    out->Add(xx + 1, e + 1, tr, sR);
    return;
  }
}

}  // namespace

i32 LargeBlockBreak(LayoutContext* c) {
  const i32 count = c->boxCount;
  // Pieces go in from index count on, which the loop does not reach, so they are not probed in
  // this pass.
  i32 next = count;
  const i32 aW = c->areaRight - c->areaLeft;
  for (i32 i = 0; i < count; ++i) {
    if (!c->boxValid[i]) continue;
    SetCur(c, c->boxes[i]);
    if (!(c->curBottom - c->curTop > 24 && c->curRight - c->curLeft > aW / 2)) continue;
    Pieces pieces;
    if (!UpperProbe(c, &pieces)) LowerProbe(c, &pieces);
    if (pieces.n == 0) continue;
    c->boxValid[i] = 0;
    // When a piece cannot be added, -6 is returned with this box already dropped and FinishPass
    // not run.
    for (i32 k = 0; k < pieces.n; ++k)
      if (!AppendBox(c, &next, Tighten(c, pieces.box[k]))) return -6;
  }
  return FinishPass(c, next, false);
}
