// Cutting one line into character pieces: a horizontal line by walking its
// columns, a vertical line by walking its rows.
#include <climits>
#include <cstring>

#include "layout/layout_box.h"
#include "layout/layout_steps.h"
#include "records/box_bounds.h"

namespace {

// Turns scan results into boxes appended to the LayoutList, reading a zero pixel as ink and any
// position outside the block as blank. VertScan finds cuts in the block's own coordinates, holds
// them in the shared ScanState and shifts them to the text area's frame; HoriScan gathers pieces
// in a local array and merges them before appending. With a single band, VertScan ends in
// CleanLine, which may erase pixels and call VertScan again on a box it has changed. Both scans
// return 1 when done, -1 for unusable input or a line left undivided, and -6 when a fixed limit is
// reached.
struct Block {
  const u8* p;
  i32 w;
  i32 h;
  bool ink(i32 x, i32 y) const { return x >= 0 && x < w && y >= 0 && y < h && p[static_cast<size_t>(y) * w + x] == 0; }
  bool colInk(i32 x, i32 y0, i32 y1) const {
    for (i32 y = y0; y <= y1; y++)
      if (ink(x, y)) return true;
    return false;
  }
  bool rowInk(i32 y, i32 x0, i32 x1) const {
    for (i32 x = x0; x <= x1; x++)
      if (ink(x, y)) return true;
    return false;
  }
  i32 rowCount(i32 y, i32 x0, i32 x1) const {
    i32 n = 0;
    for (i32 x = x0; x <= x1; x++) n += ink(x, y);
    return n;
  }
};

// Appends a box in the text area's frame; -6 once the list holds 999.
i32 Append(LayoutList* list, const BoundBox& b) {
  if (list->boxTotal >= kBoxListSize) return -6;
  list->boxList[list->boxTotal] = b;
  list->boxFlags[list->boxTotal] = 1;
  list->boxTotal++;
  // Two limits apply: a full array refuses the box, but passing kMaxBoxEntries gives -6 with the
  // box already stored, so a failing caller can find the list longer than before.
  return list->boxTotal > kMaxBoxEntries ? -6 : 1;
}

// The count is local but the cuts go to arrays in ScanState, which a nested VertScan overwrites.
// The outer call must therefore have turned its cuts into boxes before CleanLine starts, as it
// does.
struct Cuts {
  ScanState& st;
  i32 n = 0;
  bool add(i32 start, i32 end, i32 top, i32 bottom) {
    if (n >= kMaxCuts - 1) return false;
    st.cutStart[n] = start;
    st.cutEnd[n] = end;
    st.cutTop[n] = top;
    st.cutBottom[n] = bottom;
    n++;
    return true;
  }
};

// A column is crossed where a stroke runs through it from left to right.
bool Crossed(const Block& b, i32 x, i32 top, i32 bottom) {
  for (i32 y = top + 2; y <= bottom - 2; y++) {
    if (!b.ink(x, y)) continue;
    const bool left = b.ink(x - 1, y - 1) || b.ink(x - 1, y) || b.ink(x - 1, y + 1);
    const bool right = b.ink(x + 1, y - 1) || b.ink(x + 1, y) || b.ink(x + 1, y + 1);
    if (left && right) return true;
  }
  return false;
}

// Rules under or through a line's characters are painted out; the boxes
// are then pulled down off the stray ink at their tops, and put in order.
i32 CleanLine(LayoutContext* ctx, LayoutList* list, i32 first) {
  u8* p = ctx->blockPixels;
  const Block blk{p, ctx->blockWidth, ctx->blockHeight};
  // The end is fixed before the loop because VertScan appends behind it; boxes added that way have
  // been through a CleanLine of their own.
  const i32 end = list->boxTotal;
  for (i32 i = first; i < end; i++) {
    if (list->boxFlags[i] == 0) continue;
    BoundBox b = Shifted(list->boxList[i], -ctx->blockX, -ctx->blockY);
    const i32 w = SpanW(b);
    const i32 h = SpanH(b);
    if (4 * w <= ctx->blockWidth || w <= 10 * h) continue;
    bool painted = false;
    for (i32 y = b.top + 2; y < b.bottom; y++) {
      // A row counts as a rule at seven eighths ink: a box 200 wide needs 175 ink pixels. The rows
      // on either side are painted too, so y + 1 is blank when the loop reaches it.
      if (8 * blk.rowCount(y, b.left + 1, b.right - 1) < 7 * w) continue;
      for (i32 r = y - 1; r <= y + 1; r++) {
        if (r < 0 || r >= blk.h) continue;
        for (i32 x = std::max<i32>(b.left, 0); x < std::min<i32>(b.right, blk.w); x++)
          p[static_cast<size_t>(r) * blk.w + x] = 255;
      }
      if (y < b.top + h / 4) b.top = static_cast<i16>(y + 2);
      painted = true;
    }
    if (!painted) continue;
    list->boxList[i] = Shifted(b, ctx->blockX, ctx->blockY);
    const i32 before = list->boxTotal;
    const i32 rc = VertScan(ctx, list, i);
    if (rc == -6) return -6;
    // The box is retired only when new pieces replace it; a return of -1, or no new boxes, leaves
    // it in place.
    if (rc == 1 && list->boxTotal > before) list->boxFlags[i] = 0;
  }
  for (i32 i = first; i < list->boxTotal; i++) {
    BoundBox b = Shifted(list->boxList[i], -ctx->blockX, -ctx->blockY);
    i32 top = b.top;
    for (i32 y = b.top + 1; y < b.top + SpanH(b) / 8; y++)
      if (!blk.rowInk(y, b.left + 1, b.right - 1)) top = y;
    b.top = static_cast<i16>(top);
    list->boxList[i] = Shifted(b, ctx->blockX, ctx->blockY);
  }
  i32 k = first;
  for (i32 i = first; i < list->boxTotal; i++) {
    if (list->boxFlags[i] == 0) continue;
    BoundBox b = list->boxList[i];
    i32 at = k;
    if (k > first && b.left + b.right < list->boxList[k - 1].left + list->boxList[k - 1].right)
      while (at > first && list->boxList[at - 1].right > b.left) at--;
    for (i32 j = k; j > at; j--) list->boxList[j] = list->boxList[j - 1];
    list->boxList[at] = b;
    list->boxFlags[at] = 1;
    k++;
  }
  list->boxTotal = k;
  return 1;
}

// Decides whether piece i and the piece above it, i + 1, belong to one character; pieces run from
// the bottom up. g is the gap between them, G their joint height and m the widest piece.
// Neighbouring gaps count too, so the answer for a pair can change after a merge beside it.
bool MergeVerticalPair(const BoundBox* p, i32 n, i32 i, i32 m) {
  const BoundBox& a = p[i];
  const BoundBox& b = p[i + 1];
  const i32 g = a.top - b.bottom;
  const i32 wa = SpanW(a), ha = SpanH(a), wb = SpanW(b), hb = SpanH(b);
  const i32 G = a.bottom - b.top;
  const bool lowest = i == 0;
  const bool topmost = i + 2 == n;
  const i32 gapBelow = lowest ? INT_MAX / 4 : p[i - 1].top - a.bottom;
  const i32 gapAbove = topmost ? INT_MAX / 4 : b.top - p[i + 2].bottom;
  if (!(g <= 3 || topmost || gapAbove >= 4)) return false;
  const bool candidate = g < 3 || wb >= wa || (ha >= 2 * hb && 3 * hb >= wb) ||
                         (8 * wa <= 7 * m && (4 * wa <= 3 * m || wa >= 3 * ha)) || (4 * hb >= wb && 4 * G <= 3 * m);
  if (!candidate) return false;
  if (g < 3 && (topmost || g < gapAbove / 2) && (lowest || g < gapBelow / 2)) return true;
  if (8 * wa <= 5 * m && 8 * wb <= 5 * m && (2 * wa > 3 * ha || 4 * wa <= m) && (2 * wb > 3 * hb || 4 * wb <= m))
    return true;
  if ((wa < 13 || 8 * wa < 3 * m) && (wb < 13 || 8 * wb < 3 * m) && G < m) return true;
  const bool tallPair = G > wa && G > wb;
  if (tallPair && (2 * G < 3 * wa || 2 * G < 3 * wb)) {
    bool gaps;
    if (lowest) {
      gaps = g < gapAbove / 2;
    } else if (topmost) {
      gaps = g < gapBelow / 2;
    } else {
      gaps = g < gapBelow / 2 && (g < gapAbove / 2 || 2 * (a.bottom - p[i + 2].top) < 3 * wa);
    }
    if (gaps) return true;
  }
  return !tallPair && ((wa > 12 && 8 * wa >= 3 * m) || 3 * wa >= 2 * ha) && (2 * hb >= wb || 2 * hb >= ha || wb >= wa);
}

}  // namespace

// The meaning of index depends on ScanState: with a rowCount of at most 1 it is a box in the list,
// otherwise a band number looked up in each column segment. A caller that passes a box index needs
// the first case.
i32 VertScan(LayoutContext* ctx, LayoutList* list, i32 index) {
  if (ctx->blockPixels == nullptr) return -1;
  ScanState& st = ctx->scan;
  const Block blk{ctx->blockPixels, ctx->blockWidth, ctx->blockHeight};
  const bool oneBand = st.rowCount <= 1;
  const i32 segCount = oneBand ? 1 : st.colCount;
  if (oneBand ? index < 0 || index >= list->boxTotal : index < 0 || index >= kMaxBands) return -1;
  Cuts cuts{st};
  i32 start = 0;
  bool endSet = false;
  i32 top = 0;
  i32 bottom = 0;
  i32 x1 = 0;
  for (i32 c = 0; c < segCount; c++) {
    i32 x0;
    if (oneBand) {
      const BoundBox b = Shifted(list->boxList[index], -ctx->blockX, -ctx->blockY);
      x0 = b.left;
      x1 = b.right;
      top = b.top;
      bottom = b.bottom;
    } else {
      x0 = st.segStart[c];
      x1 = st.segEnd[c];
      top = st.bandCount[c] > index ? st.bandLo[c][index] : 0;
      bottom = st.bandCount[c] > index ? st.bandHi[c][index] : 0;
    }
    if (c == 0) start = x0;
    // With solid ink in columns 5 to 9, column 5 has no ink to its left, so start becomes 4;
    // columns 6 to 8 are crossed; column 9 has ink and a blank column after it, so the end is 10.
    // The ink then lies strictly between the two cuts.
    for (i32 x = x0 + 1; x <= x1 - 2; x++) {
      const bool ink = blk.colInk(x, top + 1, bottom - 1);
      if (Crossed(blk, x, top, bottom)) {
        endSet = true;
      } else if (endSet) {
        const i32 end = ink && !blk.colInk(x + 1, top + 1, bottom - 1) ? x + 1 : x;
        if (!cuts.add(start, end, top, bottom)) return -6;
        start = end;
        endSet = false;
      } else {
        start = ink ? x - 1 : x;
      }
    }
    // A character may run on into the next segment where the two meet; only a break between
    // segments closes it at x1.
    if (c + 1 < segCount && st.segStart[c + 1] > x1) {
      if (endSet && !cuts.add(start, x1, top, bottom)) return -6;
      endSet = false;
      start = st.segStart[c + 1];
    }
  }
  if (endSet && !cuts.add(start, x1, top, bottom)) return -6;
  if (cuts.n == 1) {
    const i32 w = st.cutEnd[0] - st.cutStart[0];
    // A single cut that covers several segments, or is wider than one and a half heights, counts
    // as no division: 40 wide by 20 high returns -1 before anything is appended.
    if (st.colCount > 1 || 2 * w > 3 * (st.cutBottom[0] - st.cutTop[0])) return -1;
  }
  const i32 first = list->boxTotal;
  for (i32 i = 0; i < cuts.n; i++) {
    const i32 w = st.cutEnd[i] - st.cutStart[i];
    const i32 h = st.cutBottom[i] - st.cutTop[i];
    if (w <= 2 || !(h > 16 || 2 * h >= w)) continue;
    BoundBox b = MakeBox(st.cutStart[i] + ctx->blockX, st.cutEnd[i] + ctx->blockX, st.cutTop[i] + ctx->blockY,
                         st.cutBottom[i] + ctx->blockY);
    BoundCharBox(ctx, &b);
    if (Append(list, b) < 0) return -6;
  }
  // CleanLine calls VertScan with box indexes, which only the single-band case reads as such.
  return oneBand ? CleanLine(ctx, list, first) : 1;
}

// Walks one band from the bottom row up through the segments, so piece 0 is the lowest. Blank rows
// bound a piece: with ink in rows 5 to 9, row 10 becomes its bottom edge and row 4 its top.
i32 HoriScan(LayoutContext* ctx, LayoutList* list, i32 index) {
  if (ctx->blockPixels == nullptr) return -1;
  ScanState& st = ctx->scan;
  if (index < 0 || index >= kMaxBands || st.rowCount < 1) return -1;
  const Block blk{ctx->blockPixels, ctx->blockWidth, ctx->blockHeight};
  BoundBox pieces[kMaxCuts];
  i32 n = 0;
  i32 lo = 0;
  i32 hi = 0;
  bool inked = false;
  i32 pieceBottom = st.segEnd[0];
  for (i32 c = 0; c < st.rowCount && c < kMaxSegments; c++) {
    if (st.bandCount[c] <= index) continue;
    lo = st.bandLo[c][index];
    hi = st.bandHi[c][index];
    for (i32 y = st.segEnd[c] - 1; y >= st.segStart[c]; y--) {
      if (blk.rowInk(y, lo + 1, hi - 1)) {
        inked = true;
        continue;
      }
      if (inked) {
        if (n >= kMaxCuts - 1) return -6;
        pieces[n++] = MakeBox(lo, hi, y, pieceBottom);
        inked = false;
      }
      pieceBottom = y;
    }
  }
  if (inked) {
    if (n >= kMaxCuts - 1) return -6;
    const i32 last = std::min(st.rowCount, kMaxSegments) - 1;
    pieces[n++] = MakeBox(lo, hi, st.segStart[last], pieceBottom);
  }
  if (n == 0) return 1;

  const i32 bandLo = st.bandLo[0][index];
  const i32 bandW = st.bandHi[0][index] - bandLo;
  i32 k = 0;
  for (i32 i = 0; i < n; i++) {
    BoundBox b = Shifted(pieces[i], ctx->blockX, ctx->blockY);
    BoundCharBox(ctx, &b);
    b = Shifted(b, -ctx->blockX, -ctx->blockY);
    if (SpanH(b) <= 2) continue;
    // Short pieces lying wholly in an outer quarter of the band are dropped: for a band from 10 to
    // 50, that is a right edge up to 20 or a left edge from 40.
    const bool edge = b.right <= bandLo + bandW / 4 || b.left >= bandLo + bandW - bandW / 4;
    if (SpanH(b) < 24 && edge) continue;
    pieces[k++] = b;
  }
  n = k;
  if (n > 2) {
    i32 m = 0;
    for (i32 i = 0; i < n; i++) m = std::max(m, SpanW(pieces[i]));
    i32 i = 0;
    while (i + 1 < n) {
      if (!MergeVerticalPair(pieces, n, i, m)) {
        i++;
        continue;
      }
      const i32 wa = SpanW(pieces[i]);
      const i32 wb = SpanW(pieces[i + 1]);
      pieces[i] = MakeBox(std::min(pieces[i].left, pieces[i + 1].left), std::max(pieces[i].right, pieces[i + 1].right),
                          pieces[i + 1].top, pieces[i].bottom);
      std::memmove(pieces + i + 1, pieces + i + 2, sizeof(BoundBox) * static_cast<size_t>(n - i - 2));
      n--;
      // The merged piece stays at i, open to the next piece above, when its lower part was much
      // the narrower: widths 10 and 30 stay, 30 and 32 move on.
      if ((wb >= wa || wa < 13 || 8 * wa <= 3 * m) && 2 * wa >= wb) i++;
    }
  }
  if (n == 1) {
    const i32 segLength = st.segEnd[0] - st.segStart[0];
    if (st.rowCount > 1 || 2 * segLength > 3 * bandW) return -1;
  }
  for (i32 i = 0; i < n; i++) {
    if (SpanH(pieces[i]) <= 3) continue;
    if (Append(list, Shifted(pieces[i], ctx->blockX, ctx->blockY)) < 0) return -6;
  }
  return 1;
}
