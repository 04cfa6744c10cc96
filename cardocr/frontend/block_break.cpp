/*
 * Splits one strip of a layout into two or three along blank columns or rows. Each break function
 * scans for a gap from its own side, measures the pieces on both sides, and compares their heights
 * or widths to decide whether they belong apart. On success strip i is narrowed in place, the
 * other pieces are appended through the shared strip arrays, and 1 is returned; on 0 the strips
 * are unchanged. The left and right breaks append column strips, the bottom break row strips.
 */
#include "frontend/text_finder.h"
#include "frontend/text_finder_util.h"

using namespace tf;

namespace {

void SetStrip(LayoutContext* c, i32 i, i32 l, i32 r, i32 t, i32 b) {
  c->stripLeft[i] = l;
  c->stripRight[i] = r;
  c->stripTop[i] = t;
  c->stripBottom[i] = b;
}

void AddColStrip(LayoutContext* c, i32 l, i32 r, i32 t, i32 b) { SetStrip(c, c->colStripCount++, l, r, t, b); }

// Writes to the same arrays as AddColStrip; only the counter that supplies the index differs.
void AddRowStrip(LayoutContext* c, i32 l, i32 r, i32 t, i32 b) { SetStrip(c, c->rowStripCount++, l, r, t, b); }

// Where next lies beyond at, the blank rows or columns between them are left out of both pieces.
struct Cut {
  i32 at;    // the upper (left) piece ends here
  i32 next;  // the lower (right) piece starts here
};

// The row or column counterparts of the counting readers.
i32 EdgeCount(const LayoutContext* c, Axis line, i32 at, i32 a, i32 b) {
  return line == Axis::kRow ? RowCount(c, at, a, b) : ColCount(c, at, a, b);
}
bool ExactlyBlank(const LayoutContext* c, Axis line, i32 at, i32 a, i32 b) { return EdgeCount(c, line, at, a, b) == 0; }
bool Crossed(const LayoutContext* c, Axis line, i32 at, i32 a, i32 b) {
  return line == Axis::kRow ? RowCrossed(c, at, a, b) : ColCrossed(c, at, a, b);
}

// First uncrossed row (or column) among from .. to over the span a .. b
// (exclusive), moved onto the thinner neighbour and paired with the end of
// the blank run after it, which must stop short of end; at < 0 when every
// one is crossed.
Cut CutIn(const LayoutContext* c, Axis line, i32 a, i32 b, i32 from, i32 to, i32 end) {
  for (i32 p = from; p <= to; ++p) {
    if (Crossed(c, line, p, a, b)) continue;
    i32 q = p;
    if (EdgeCount(c, line, q + 1, a, b - 1) < EdgeCount(c, line, q, a, b - 1)) ++q;
    i32 q2 = q;
    // With q = 20, blanks at 21 to 25 and end = 40, the cut is {20, 25}. A blank run that reaches
    // end gives {20, 20} instead.
    if (ExactlyBlank(c, line, q + 1, a, b - 1)) {
      i32 k = q + 1;
      while (k + 1 < end && ExactlyBlank(c, line, k + 1, a, b - 1)) ++k;
      q2 = k + 1 >= end ? q : k;
    }
    return {q, q2};
  }
  return {-1, -1};
}

// The gap runs from col to o; l and j are the top and bottom of the left piece, k and n those of
// the right piece.
struct SideCut {
  bool set = false;
  i32 col = 0, o = 0, l = 0, j = 0, k = 0, n = 0;
};

}  // namespace

// Scans rightwards, from half the strip's height inside the left edge to three quarters of its
// width, for two adjacent blank columns.
i32 BreakFromLeft(LayoutContext* c, i32 i) {
  i32 L = c->stripLeft[i];
  const i32 R = c->stripRight[i], T = c->stripTop[i], B = c->stripBottom[i];
  const i32 half = (B - T) / 2;
  SideCut accepted;
  SideCut remembered;
  for (i32 x = L + half; x < L + 3 * (R - L) / 4;) {
    if (!(ColExactlyBlank(c, x, T, B - 1) && ColExactlyBlank(c, x + 1, T, B - 1))) {
      ++x;
      continue;
    }
    const i32 bound = L + 3 * (R - L) / 4;
    i32 o = x + 1;
    while (o + 1 < bound && ColExactlyBlank(c, o + 1, T, B - 1)) ++o;
    // A blank run that reaches the bound is not followed; the right piece then starts just after
    // the first blank column.
    if (o + 1 >= bound) o = x + 1;
    SideCut cut;
    cut.col = x;
    cut.o = o;
    RowExtent(c, L, x, T, B, &cut.l, &cut.j);
    // A left piece under 4 rows high is passed over: L moves to the far side of the gap, so the
    // resulting strip leaves those columns out too.
    if (cut.j - cut.l < 4) {
      L = o;
      x = o + half + 1;
      continue;
    }
    RowExtent(c, o, R, T, B, &cut.k, &cut.n);
    cut.set = true;
    const i32 hl = cut.j - cut.l, d = cut.n - cut.k, q = d / 4;
    // Accepted at once when both tops and bottoms differ by more than a quarter of the right
    // height, or when the gap is in the left half and the right piece is much lower: heights of 40
    // and 20 pass, since 20 < 30.
    if ((q < Abs(cut.k - cut.l) && q < Abs(cut.j - cut.n)) || (x < (L + R) / 2 && d < 3 * hl / 4)) {
      accepted = cut;
      break;
    }
    // The fallback is the first gap found, replaced by a later one whose left piece is under three
    // quarters of the right height.
    if (hl < 3 * d / 4 || !remembered.set) remembered = cut;
    ++x;
  }
  const SideCut& s = accepted.set ? accepted : remembered;
  // A gap already open at the first scanned column is no break.
  if (!s.set || s.col <= L + half) return 0;
  const i32 cc = s.col, O = s.o, l = s.l, j = s.j, k = s.k, N = s.n;
  const i32 hl = j - l, d = N - k, q = d / 4;

  // A left piece at least twice as wide as high, and over 18 high, may hold two text lines, so a
  // row cut is tried first and can give three strips.
  if (hl <= (cc - L) / 2 && hl > 18) {
    const Cut cut = CutIn(c, Axis::kRow, L, cc, l + 7, j - 7, j);
    if (cut.at >= 0 && l + 6 < cut.at && cut.next < j - 6 &&
        (cut.at - l < (cc - L) / 2 || j - cut.next < (cc - L) / 2)) {
      SetStrip(c, i, L, cc, l, cut.at);
      AddColStrip(c, L, cc, cut.next, j);
      AddColStrip(c, O, R, k, N);
      return 1;
    }
  }
  if (d <= (R - O) / 2 && d > 18) {
    bool framed = i == 0;
    const i32 mid = (l + j) / 2;
    // The right piece is cut only when an earlier strip covers nearly the same rows as the left
    // piece: with l = 100 and j = 180 it must start by 110 and end no earlier than 170.
    for (i32 m = 0; m < i && !framed; ++m)
      framed = c->stripTop[m] < mid && mid < c->stripBottom[m] && c->stripTop[m] - l <= hl / 8 &&
               j - c->stripBottom[m] <= hl / 8;
    if (framed) {
      const Cut cut = CutIn(c, Axis::kRow, O, R, k + 7, N - 7, N);
      if (cut.at >= 0 && k + 6 < cut.at && cut.next < N - 6 &&
          (cut.at - k < (R - O) / 2 || N - cut.next < (R - O) / 2)) {
        SetStrip(c, i, L, cc, l, j);
        AddColStrip(c, O, R, k, cut.at);
        AddColStrip(c, O, R, cut.next, N);
        return 1;
      }
    }
  }
  // The cut may be the fallback that failed the test in the scan, so the heights are judged again,
  // with one more way to differ, and then limited by shape and width.
  const bool differ = (q < Abs(k - l) && q < Abs(j - N)) || (cc < (L + R) / 2 && d < 3 * hl / 4) || hl < 3 * d / 4;
  const bool shape = hl <= 7 * d / 4 || cc - L <= 5 * hl / 2;
  const bool narrow = cc - L <= (R - O) / 2 || q <= Abs(l - k) || Abs(j - N) <= d / 2;
  if (differ && shape && narrow) {
    SetStrip(c, i, L, cc, l, j);
    AddColStrip(c, O, R, k, N);
    return 1;
  }
  return 0;
}

// Looks for a piece at the right end that stands out above or below the rest; f is the first blank
// pair met from the right.
i32 BreakFromRight(LayoutContext* c, i32 i) {
  const i32 L = c->stripLeft[i], R = c->stripRight[i], T = c->stripTop[i], B = c->stripBottom[i];
  const i32 h = B - T, half = h / 2;
  i32 f = -1;
  for (i32 x = R - half; x > R - 2 * h && x > L + half; --x)
    if (ColExactlyBlank(c, x, T, B - 1) && ColExactlyBlank(c, x - 1, T, B - 1)) {
      f = x;
      break;
    }
  if (f < 0 || f == R - half) return 0;
  i32 o = 0, t = 0;
  RowExtent(c, f, R, T, B, &o, &t);
  // A blank row inside the right piece means it is not one solid block, and the strip stays whole.
  for (i32 y = o + 1; y <= t - 1; ++y)
    if (RowExactlyBlank(c, y, f, R - 1)) return 0;
  i32 A = 0, E = 0;
  RowExtent(c, L, f, T, B, &A, &E);
  const i32 b = Min(t - o, E - A) / 4;
  // With the left piece at rows 20 to 60 and the right one at 5 to 65, b is 10, and 5 < 20 - 10
  // allows the break.
  if (o < A - b || E + b < t) {
    SetStrip(c, i, L, f, A, E);
    AddColStrip(c, f, R, o, t);
    return 1;
  }
  if (E - A < (f - L) / 2 && E - A > 18) {
    for (i32 y = A + 8; y < E - 7; ++y) {
      if (!RowExactlyBlank(c, y, L, f - 1)) continue;
      // Two halves that are both at least half as high as wide do not look like text lines; this
      // ends the attempt, and later blank rows are not tried.
      if (y - A >= (f - L) / 2 && E - y >= (f - L) / 2) return 0;
      SetStrip(c, i, L, f, A, y);
      AddColStrip(c, L, f, y, E);
      AddColStrip(c, f, R, o, t);
      return 1;
    }
  }
  return 0;
}

// The counterpart of BreakFromLeft for rows, scanning upwards; strip i keeps the lower piece and
// the upper one is appended.
i32 BreakFromBottom(LayoutContext* c, i32 i) {
  const i32 L = c->stripLeft[i], R = c->stripRight[i], T = c->stripTop[i], B = c->stripBottom[i];
  const i32 start = B - (R - L) / 2;
  const i32 bound = B - 3 * (B - T) / 4;
  struct RowCut {
    bool set = false;
    i32 y = 0, w = 0, t = 0, o = 0, v = 0, u = 0;
  } accepted, remembered;
  auto accepts = [&](const RowCut& k) {
    const i32 uw = k.u - k.v, lw = k.o - k.t, q = uw / 4;
    return (q < Abs(k.v - k.t) && q < Abs(k.u - k.o)) || (k.y < (T + B) / 2 && uw < 3 * lw / 4) || lw < 3 * uw / 4;
  };
  for (i32 y = start; y > bound; --y) {
    if (!(RowExactlyBlank(c, y, L, R - 1) && RowExactlyBlank(c, y + 1, L, R - 1))) continue;
    RowCut k;
    k.set = true;
    k.y = y;
    // w is where the upper piece ends. It moves up over further blank rows, unless they reach the
    // bound.
    k.w = y - 1;
    if (RowExactlyBlank(c, y - 2, L, R - 1)) {
      i32 z = y - 2;
      while (z - 1 > bound && RowExactlyBlank(c, z - 1, L, R - 1)) --z;
      k.w = z - 1 <= bound ? y - 1 : z;
    }
    ColExtent(c, L, R, y, B, &k.t, &k.o);
    ColExtent(c, L, R, T, k.w, &k.v, &k.u);
    if (accepts(k)) {
      accepted = k;
      break;
    }
    if (!remembered.set) remembered = k;
  }
  const RowCut& k = accepted.set ? accepted : remembered;
  if (!k.set || k.y >= start) return 0;
  const i32 y = k.y, w = k.w, t = k.t, o = k.o, v = k.v, u = k.u;
  const i32 uw = u - v, lw = o - t;
  // A lower piece at least twice as high as wide, and over 21 wide, is first tried as two columns.
  if (lw <= (B - y) / 2 && lw > 21) {
    const Cut cut = CutIn(c, Axis::kCol, y, B, t + 7, o - 7, o);
    if (cut.at >= 0 && t + 7 < cut.at && cut.next < o - 7 && (cut.at - t < (B - y) / 2 || o - cut.next < (B - y) / 2)) {
      SetStrip(c, i, t, cut.at, y, B);
      AddRowStrip(c, cut.next, o, y, B);
      AddRowStrip(c, v, u, T, w);
      return 1;
    }
  }
  if (uw <= (w - T) / 2 && uw > 18) {
    const Cut cut = CutIn(c, Axis::kCol, T, w, v + 7, u - 7, u);
    if (cut.at >= 0 && v + 7 < cut.at && cut.next < u - 7 && (cut.at - v < (w - T) / 2 || u - cut.next < (w - T) / 2)) {
      SetStrip(c, i, t, o, y, B);
      AddRowStrip(c, v, cut.at, T, w);
      AddRowStrip(c, cut.next, u, T, w);
      return 1;
    }
  }
  // A remembered cut has already failed this test, so it can only lead to the three-strip results
  // above; a plain split in two needs an accepted one.
  if (accepts(k)) {
    SetStrip(c, i, t, o, y, B);
    AddRowStrip(c, v, u, T, w);
    return 1;
  }
  return 0;
}
