// Cutting a block into text-line bands (wide blocks) or column strips (tall
// blocks), and a band or strip into character cells, from the grey profiles
// of its rows and columns.
#include <algorithm>

#include "layout/binarize_access.h"

namespace {

constexpr i32 kGapDiff = 20;
constexpr i32 kMaxPiece = 192;
constexpr i32 kMinPiece = 24;

// A list of ranges (end exclusive) in two of the state's arrays; opening the
// 80th range fails the cut.
struct Ranges {
  // The arrays belong to the state but n does not. A cut that fails midway leaves half-made ranges
  // behind, and only the caller's count, still 0, shows that none of them may be used.
  i32* start;
  i32* end;
  i32 n;

  bool Insert(i32 at, i32 s, i32 e) {
    if (n + 1 >= kBinPieces) return false;
    for (i32 i = n; i > at; i--) {
      start[i] = start[i - 1];
      end[i] = end[i - 1];
    }
    start[at] = s;
    end[at] = e;
    n++;
    return true;
  }

  void Remove(i32 at, i32 count = 1) {
    for (i32 i = at; i + count < n; i++) {
      start[i] = start[i + count];
      end[i] = end[i + count];
    }
    n -= count;
  }

  i32 Size(i32 i) const { return end[i] - start[i]; }

  // Halves at the integer midpoint.
  bool Split(i32 i) {
    const i32 mid = (start[i] + end[i]) / 2;
    // The old end is saved first because the next line shortens the range in place.
    const i32 last = end[i];
    end[i] = mid;
    return Insert(i + 1, mid, last);
  }
};

// Over-tall pieces are halved; then pieces over twice the smallest height
// seen are halved once more.
bool SplitTall(Ranges& r) {
  i32 smallest = kMaxPiece;
  for (i32 i = 0; i < r.n; i++) {
    smallest = std::min(smallest, r.Size(i));
    if (r.Size(i) > kMaxPiece && !r.Split(i)) return false;
  }
  // Without this floor a sliver of 5 lines would have every piece over 10 lines halved; with it
  // the limit is 48.
  smallest = std::max(smallest, kMinPiece);
  for (i32 i = 0; i < r.n; i++) {
    if (r.Size(i) <= 2 * smallest) continue;
    if (!r.Split(i)) return false;
    // Steps over the new second half, so this pass halves a piece only once. Sizes 40, 100, 60
    // become 40, 50, 50, 60.
    i++;
  }
  return true;
}

// The profile cut shared by bands and strips: each gap line, followed down
// to the local minimum of its profile, ends a piece. The last piece is left
// open.
template <typename Gap>
bool CutAtGaps(const u8* profile, Gap gap, i32 from, i32 scanEnd, i32 resume, Ranges& r) {
  i32 i = from;
  // A gap that starts in the last 24 lines opens no new piece.
  while (i < scanEnd - 24) {
    if (!gap(i)) {
      i++;
      continue;
    }
    while (i + 1 < scanEnd && profile[i + 1] < profile[i]) i++;
    r.end[r.n - 1] = i;
    i32 next = i + 1;
    if (next < scanEnd && gap(next))
      while (next + 1 < scanEnd && gap(next + 1)) next++;
    if (!r.Insert(r.n, next, next)) return false;
    i32 text = i + 1;
    while (text < scanEnd && gap(text)) text++;
    i = text + resume;
  }
  return true;
}

// Closes the open piece at the scan end, less a trailing gap run of at most
// `most` lines.
template <typename Gap>
void CloseLast(Gap gap, i32 scanEnd, i32 most, Ranges& r) {
  const i32 s = r.start[r.n - 1];
  i32 e = scanEnd;
  while (e - 1 > s && scanEnd - (e - 1) <= most && gap(e - 1)) e--;
  r.end[r.n - 1] = e;
}

// The lines of [from, to) whose largest step passes dthr: how many, their
// mean step (at most 80), and the grey sum of all lines of the range.
struct Activity {
  i32 count = 0;
  i32 meanDiff = 0;
  i64 greySum = 0;
};

Activity MeasureActivity(const u8* D, const i32* S, i32 from, i32 to, i32 dthr) {
  Activity a;
  i64 diffSum = 0;
  for (i32 i = from; i < to; i++) {
    a.greySum += S[i];
    if (D[i] > dthr) {
      a.count++;
      diffSum += D[i];
    }
  }
  // The cap keeps the avgD / 2 limit of the gap tests at 40 or less, however strong the edges are.
  if (a.count > 0) a.meanDiff = std::min(static_cast<i32>(diffSum / a.count), 80);
  return a;
}

}  // namespace

void GetHoriBlockRowNumber(BinarizeState* s, i32* count) {
  *count = 0;
  const i32 W = s->imageWidth;
  const i32 H = s->imageHeight;
  const u8* P = s->lineDiff;
  i64 total = 0;
  i32 largest = 0;
  for (i32 y = 0; y < H; y++) {
    total += P[y];
    largest = std::max<i32>(largest, P[y]);
  }
  i32 thr = H > 0 ? static_cast<i32>(total / H) : 0;
  // A flat, weak profile has no row far above its mean, so half the peak serves as the limit
  // instead. Mean 15 and peak 24 give 12, and a row of 13 no longer counts as a gap.
  if (thr < 20 && largest < 2 * thr) thr = largest / 2;
  auto gap = [&](i32 y) { return P[y] < kGapDiff && P[y] < thr; };

  i32 first = 16;
  for (i32 y = 0; y < 16 && y < H; y++) {
    if (!gap(y)) {
      first = y;
      break;
    }
  }
  i32 scanEnd = H;
  if (W > 384 && H - first > 47) {
    // In wide blocks, rows before the last gap near the top are dropped as an incomplete line, and
    // the loop below does the same at the bottom. With gaps at rows 4 and 9 the text starts at 10.
    for (i32 y = first + 15; y >= first; y--) {
      if (gap(y)) {
        first = y + 1;
        break;
      }
    }
    for (i32 y = std::max(H - 15, 0); y < H; y++) {
      if (gap(y)) {
        scanEnd = y;
        break;
      }
    }
  }

  Ranges r{s->bandStart, s->bandEnd, 1};
  r.start[0] = first;
  // Starting 24 rows in keeps the first band from being cut shorter than that. On failure the
  // count stays 0 and no band is decided.
  if (!CutAtGaps(P, gap, first + 24, scanEnd, 7, r)) return;
  CloseLast(gap, scanEnd, 15, r);
  if (r.Size(r.n - 1) <= 24) r.n--;
  if (!SplitTall(r)) return;
  *count = r.n;
}

void GetVertBlockColNumber(BinarizeState* s, i32* count) {
  *count = 0;
  const i32 W = s->imageWidth;
  const u8* P = s->lineDiff;
  auto gap = [&](i32 x) { return P[x] < kGapDiff; };

  Ranges r{s->cellStart, s->cellEnd, 1};
  r.start[0] = 19;
  for (i32 x = 0; x <= 18 && x < W; x++) {
    if (!gap(x)) {
      r.start[0] = x;
      break;
    }
  }
  if (!CutAtGaps(P, gap, 24, W, 19, r)) return;
  CloseLast(gap, W, 17, r);
  if (!SplitTall(r)) return;
  *count = r.n;
}

void GetVertBlockRowNumber(BinarizeState* s, i32* count, i32 sw) {
  *count = 0;
  const i32 H = s->imageHeight;
  const i32* S = s->lineMean;
  const u8* D = s->lineDiff;
  const u8* mn = s->lineMin;
  const u8* mx = s->lineMax;

  i32 largest = 0;
  for (i32 y = 2; y < H; y++) largest = std::max<i32>(largest, D[y]);
  // Three eighths of the strongest step, within 8 to 32: a peak of 64 gives 24, a peak of 100
  // gives 32.
  const i32 dthr = H <= 2 ? 8 : std::clamp((3 * largest) >> 3, 8, 32);

  i32 top = -1;
  for (i32 y = 0; y < H && top < 0; y++) {
    // The last test takes the blank row just above the text as top: the next row has a strong step
    // and its mean is darker than this row's darkest pixel.
    if ((D[y] > dthr && mn[y] < 100) || mx[y] - mn[y] > 40 || (y + 1 < H && D[y + 1] > dthr && S[y + 1] < mn[y]))
      top = y;
  }
  if (top < 0) return;
  const Activity act = MeasureActivity(D, S, top, H, dthr);
  // With 24 or fewer active rows the count stays 0, so the strip gets no cells at all.
  if (act.count <= 24) return;
  const i32 avgD = act.meanDiff;
  const i32 avgS = static_cast<i32>(act.greySum / (H - top));

  // Two strengths of the same test: a gap must begin on a row that passes light, but it then runs
  // on through rows that are merely lightish.
  auto lightish = [&](i32 y) { return S[y] > avgS && (D[y] < dthr || D[y] < avgD / 2 || mn[y] > avgS); };
  auto light = [&](i32 y) { return lightish(y) && (mx[y] - mn[y] < 40 || mn[y] > avgS); };

  i32 bottom = H - 1;
  while (bottom > top && S[bottom] > avgS && D[bottom] < dthr) bottom--;

  // Cells are found from the bottom up; cell k is the open one.
  Ranges r{s->bandStart, s->bandEnd, 1};
  r.end[0] = bottom + 1;
  // Tells whether the open cell is a short remainder above a forced cut, with no gap between them.
  // With sw 40, a cell of 100 to 140 and a remainder from 85 to 100 join, as 15 is under 40 and 55
  // under 80.
  auto joinsBelow = [&](i32 k, i32 y) {
    const i32 e = r.end[k];
    return k > 0 && e - y < sw && e == r.start[k - 1] && r.end[k - 1] - y < 2 * sw;
  };
  i32 y = bottom - 1;
  while (y >= top) {
    const i32 k = r.n - 1;
    i32 reached = y;
    if (light(y)) {
      i32 g = y;
      while (g - 1 >= top && lightish(g - 1)) g--;
      const i32 e = r.end[k];
      if (joinsBelow(k, y)) {
        r.start[k - 1] = y;
        r.end[k] = g;
      } else {
        r.start[k] = y;
        // A piece no taller than a third of sw gets its own cell only if the gap above it is
        // taller still. Otherwise it stays open and merges with what lies above, so with sw 40 a
        // 5-row mark below a 3-row gap stays with its character.
        if ((e - y > sw / 3 || e - y < y - g) && !r.Insert(r.n, g, g)) return;
      }
      reached = g;
      y = g - 2;
    } else {
      y--;
    }
    // Without a gap the cell is cut at sw rows, measured from its end. With sw 40 and end 140,
    // reaching row 99 cuts at 100.
    while (r.end[r.n - 1] - reached > sw) {
      const i32 cut = r.end[r.n - 1] - sw;
      r.start[r.n - 1] = cut;
      if (!r.Insert(r.n, cut, cut)) return;
    }
  }

  const i32 k = r.n - 1;
  if (r.end[k] > top + 2) {
    if (joinsBelow(k, top)) {
      r.start[k - 1] = top;
      r.n--;
    } else {
      r.start[k] = top;
    }
  } else {
    r.n--;
  }
  *count = r.n;
}

namespace {

// Drops cells that stand apart from the text of a band: lone marks past a
// wide gap, and a tail of narrow cells far to the right.
void CleanBandCells(Ranges& r, i32 bh) {
  const i32* s = r.start;
  const i32* e = r.end;
  i64 gaps = 0;
  i32 narrow = 0;
  for (i32 i = 0; i + 1 < r.n; i++) {
    const i32 g = s[i + 1] - e[i];
    if (g < bh) {
      gaps += g;
      narrow++;
    }
  }
  // Three times the mean of the gaps narrower than the band is high. Gaps of 4, 6 and 50 in a band
  // of 40 give 15, since the 50 is left out.
  const i32 T = narrow > 0 ? 3 * static_cast<i32>(gaps / narrow) : 3 * bh;

  // The first three cells are kept whatever their gaps.
  i32 u = 3;
  while (u < r.n) {
    if (bh > 72 && r.Size(u) > 48) {
      u++;
      continue;
    }
    const i32 G = s[u] - e[u - 1];
    if (G <= bh || G <= T) {
      u++;
      continue;
    }
    const i32 n = r.n;
    // Everything from u on goes when the gap is more than twice as wide as the text on either side
    // and the left part is longer than five band heights. With bh 30, text from 0 to 200 and a
    // tail from 700 to 760 lose the tail.
    if (2 * (e[u - 1] - s[0]) < G && 2 * (e[n - 1] - s[u]) < G && e[u - 1] - s[0] > 5 * bh) {
      r.n = u;
      break;
    }
    const bool lastCell = u == n - 1;
    if (lastCell && r.Size(u) < 2 * bh && G > (3 * bh) / 2) {
      r.Remove(u);
      continue;
    }
    i32 I = lastCell ? 0 : s[u + 1] - e[u];
    i32 width = r.Size(u);
    if ((5 * width) / 2 < I) {
      r.Remove(u);
      continue;
    }
    i32 last = u;
    if (!lastCell && I <= bh) {
      while (last + 1 < n && s[last + 1] - e[last] <= bh) last++;
      // A group that reaches the end of the list has no gap after it, so the last gap inside it is
      // used.
      I = last + 1 < n ? s[last + 1] - e[last] : s[last] - e[last - 1];
      width = e[last] - s[u];
    }
    if (width <= 2 * bh && (I > (3 * bh) / 2 || G > 2 * bh)) {
      r.Remove(u, last - u + 1);
      u = last + 2;
    } else {
      u = last + 1;
    }
  }

  while (r.n > 3) {
    const i32 G = s[r.n - 1] - e[r.n - 2];
    const i32 L = r.Size(r.n - 1);
    // Trimming from the right stops at the first cell that is near enough, wide enough for its
    // gap, or large in a tall band.
    if (G <= T || ((5 * L) / 2 >= G && L >= bh / 10) || (bh > 71 && L > 47)) break;
    r.n--;
  }
}

}  // namespace

void GetHoriBlockColNumber(BinarizeState* s, i32* count, i32 bh) {
  *count = 0;
  const i32 W = s->imageWidth;
  const i32* S = s->lineMean;
  const u8* D = s->lineDiff;
  const u8* mn = s->lineMin;
  const u8* mx = s->lineMax;
  // The mean below divides by W - 2. The column statistics must already be filled by
  // GetBlockFeature in mode 2.
  if (W <= 3) return;

  i32 largest = 0;
  i64 sum0 = 0;
  for (i32 x = 2; x < W; x++) {
    largest = std::max<i32>(largest, D[x]);
    sum0 += S[x];
  }
  const i32 dthr = std::clamp(largest >> 2, 4, 32);
  const i32 avgS0 = static_cast<i32>(sum0 / (W - 2));

  i32 contentEnd = 2;
  for (i32 x = W - 1; x >= 2; x--) {
    // Mirrors the top search of a tall strip: the last test keeps the blank column just right of
    // the text.
    if ((D[x] > dthr && mn[x] < avgS0) || mx[x] - mn[x] > 40 || (D[x - 1] > dthr && S[x - 1] < mn[x])) {
      contentEnd = x + 1;
      break;
    }
  }
  const Activity act = MeasureActivity(D, S, 1, contentEnd, dthr);
  if (act.count < 2) return;
  const i32 avgD = act.meanDiff;
  const i32 avgS = static_cast<i32>(act.greySum / (contentEnd - 1));

  auto lightish = [&](i32 x) { return S[x] > avgS && (D[x] < dthr || D[x] < avgD / 2 || mn[x] > avgS); };
  auto gapColumn = [&](i32 x) { return lightish(x) && (mx[x] - mn[x] < 40 || mn[x] > avgS); };

  Ranges r{s->cellStart, s->cellEnd, 1};
  r.start[0] = 0;
  i32 x = 1;
  if (S[0] > avgS && D[0] < dthr) {
    i32 c = 1;
    while (c < contentEnd && S[c] > avgS && D[c] < dthr) c++;
    if (c >= contentEnd - 1) return;
    r.start[0] = c;
    x = c + 1;
  }

  // The same joining rule as joinsBelow, running left to right with bh as the expected cell width.
  auto joinsBefore = [&](i32 f, i32 o) {
    const i32 st = r.start[f];
    return f > 0 && o - st < bh && st == r.end[f - 1] && o - r.start[f - 1] < 2 * bh;
  };
  while (x < contentEnd) {
    const i32 f = r.n - 1;
    i32 reached = x;
    if (gapColumn(x)) {
      const i32 o = x;
      i32 v = x;
      while (v + 1 < contentEnd && lightish(v + 1)) v++;
      const i32 st = r.start[f];
      if (joinsBefore(f, o)) {
        r.end[f - 1] = o;
        r.start[f] = v;
      } else {
        r.end[f] = o;
        if ((o - st > bh / 3 || o - st < v - o) && !r.Insert(r.n, v, v)) return;
      }
      reached = v + 1;
      x = v + 2;
    } else {
      x++;
    }
    while (reached - r.start[r.n - 1] > bh) {
      const i32 cut = r.start[r.n - 1] + bh;
      r.end[r.n - 1] = cut;
      if (!r.Insert(r.n, cut, cut)) return;
    }
  }

  const i32 f = r.n - 1;
  // A remainder of two columns or fewer is dropped.
  if (r.start[f] < contentEnd - 2) {
    if (f > 0 && joinsBefore(f, contentEnd)) {
      r.end[f - 1] = contentEnd;
      r.n--;
    } else {
      r.end[f] = contentEnd;
    }
  } else {
    r.n--;
  }
  if (r.n > 3) CleanBandCells(r, bh);
  *count = r.n;
}
