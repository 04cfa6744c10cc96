// Lines the row scan took for one: two small lines stacked beside large
// characters, and leading boxes that span two touching lines.
#include <cstdlib>
#include <cstring>

#include "layout/layout_box.h"
#include "layout/layout_steps.h"

namespace {

// Repairs the boxes from lineFirst to boxTotal after a line has been cut. SeparateDoubleLine finds
// a blank row near the line's middle beneath a group of boxes, narrows the region box to that
// group and has VertScan cut its two halves again; BreakAdhereLine reads no pixels and halves the
// boxes themselves. Both record where the resulting lines part in splitMid and splitLast, and the
// order of the boxes differs by case. MaybeChnNameLine instead joins pieces until each box matches
// one reference character.
constexpr i32 kMaxSetAside = kBoxListSize;

// A row outside the block is not blank, so BlankNear cannot pick one. Columns are clipped to the
// block, and an empty span counts as blank.
bool RowBlank(const LayoutContext* ctx, i32 y, i32 x0, i32 x1) {
  if (y < 0 || y >= ctx->blockHeight) return false;
  const u8* row = ctx->blockPixels + static_cast<size_t>(y) * ctx->blockWidth;
  for (i32 x = std::max(x0, 0); x < x1 && x < ctx->blockWidth; x++)
    if (row[x] == 0) return false;
  return true;
}

// The blank row nearest mid (mid, mid + 1, mid - 1, ...) over [x0, x1),
// offsets below limit; -1 without one.
i32 BlankNear(const LayoutContext* ctx, i32 mid, i32 limit, i32 x0, i32 x1) {
  for (i32 k = 0; k < limit; k++) {
    if (RowBlank(ctx, mid + k, x0, x1)) return mid + k;
    if (k > 0 && RowBlank(ctx, mid - k, x0, x1)) return mid - k;
  }
  return -1;
}

// The region is cut again as a lower and an upper line at row y (local);
// the marks, when given, take the box count after each half.
void ScanHalves(LayoutContext* ctx, LayoutList* list, i32 region, i32 y, i32* afterLower, i32* afterUpper) {
  BoundBox& r = list->boxList[region];
  const i16 top = r.top;
  // VertScan reads the region box itself, so its edges are set for each half in turn, and
  // afterwards the region holds only the upper half. If a scan adds nothing, its mark equals the
  // count before it.
  r.top = static_cast<i16>(y + ctx->blockY);
  VertScan(ctx, list, region);
  if (afterLower != nullptr) *afterLower = list->boxTotal;
  r.top = top;
  r.bottom = static_cast<i16>(y + ctx->blockY);
  VertScan(ctx, list, region);
  if (afterUpper != nullptr) *afterUpper = list->boxTotal;
}

}  // namespace

i32 Is2ConsistentChar(i32 w1, i32 h1, i32 top1, i32 bottom1, i32 w2, i32 h2, i32 top2, i32 bottom2) {
  return std::abs(w2 - w1) <= w2 / 5 && std::abs(h2 - h1) <= h2 / 5 && std::abs(top2 - top1) <= h2 / 6 &&
                 std::abs(bottom2 - bottom1) <= h2 / 6
             ? 1
             : 0;
}

// Returns 1 after rewriting the line's boxes, or 0 with the list unchanged, since nothing is
// written until the merged boxes have matched the reference.
i32 MaybeChnNameLine(LayoutList* list) {
  const i32 s = list->lineFirst;
  const i32 n = list->boxTotal - s;
  if (n < 3 || n > 5) return 0;
  const BoundBox* b = list->boxList + s;
  i32 ref = -1;
  i32 refR = 0;
  for (i32 i = 0; i < n; i++) {
    const i32 w = InnerW(b[i]);
    const i32 h = InnerH(b[i]);
    if (std::max(w, h) > 143) return 0;
    if (std::min(w, h) < 24) continue;
    // Height over width in 128ths, rounded, so 128 is square; the box nearest to that becomes the
    // reference. The size test above keeps w from being zero.
    const i32 r = (w / 2 + 128 * h) / w;
    if (ref < 0 || std::abs(128 - r) < std::abs(128 - refR)) {
      ref = i;
      refR = r;
    }
  }
  if (ref < 0) return 0;
  i32 gaps = 0;
  i32 count = 0;
  if (ref > 0) {
    gaps += b[ref].left - b[ref - 1].right;
    count++;
  }
  if (ref + 1 < n) {
    gaps += b[ref + 1].left - b[ref].right;
    count++;
  }
  const i32 avg = (gaps + count / 2) / count;
  if (avg <= 8 || refR < 96 || refR > 176) return 0;

  BoundBox merged[5];
  i32 m = 0;
  const BoundBox& rb = b[ref];
  for (i32 i = 0; i < n;) {
    BoundBox u = b[i];
    i32 j = i + 1;
    // Pieces are joined while the gap is under half the average: with an average of 20, up to 9.
    // The reference itself is neither joined nor tested.
    if (i != ref) {
      while (j < n && j != ref && 2 * (b[j].left - u.right) < avg) u = UnionBox(u, b[j++]);
      if (Is2ConsistentChar(InnerW(u), SpanH(u), u.top, u.bottom, InnerW(rb), InnerH(rb), rb.top, rb.bottom) == 0)
        return 0;
    }
    merged[m++] = u;
    i = j;
  }
  std::memcpy(list->boxList + s, merged, sizeof(BoundBox) * static_cast<size_t>(m));
  for (i32 i = 0; i < m; i++) list->boxFlags[s + i] = 1;
  list->boxTotal = s + m;
  return 1;
}

// region must lie before the line's first box, because the list is cut back to s or run and filled
// again from there. Returns 1 when the line was recut, otherwise 0.
i32 SeparateDoubleLine(LayoutContext* ctx, LayoutList* list, i32 region) {
  const i32 s = list->lineFirst;
  const i32 n = list->boxTotal;
  if (ctx->blockPixels == nullptr || n - s < 2 || region < 0 || region >= s) return 0;
  BoundBox* b = list->boxList;
  i32 H = -1;
  i32 low = 0;
  i32 high = 0;
  for (i32 i = s; i < n; i++) {
    if (b[i].bottom - 1 - b[i].top > 3 * (b[i].right - 1 - b[i].left)) continue;
    if (H < 0) {
      low = b[i].bottom;
      high = b[i].top;
    }
    H = std::max(H, b[i].bottom - 1 - b[i].top);
    low = std::max<i32>(low, b[i].bottom);
    high = std::min<i32>(high, b[i].top);
  }
  if (H < 0) return 0;
  const i32 mid = (low + high) / 2 - ctx->blockY;
  const i32 bx = ctx->blockX;

  // Two small lines at the start, beside larger characters.
  if (8 * SpanW(b[s]) < 5 * H) {
    i32 mw = SpanW(b[s]);
    i32 mh = SpanH(b[s]);
    i32 big = -1;
    for (i32 j = s + 1; j < n - 1; j++) {
      const i32 w = SpanW(b[j]);
      const i32 h = SpanH(b[j]);
      if (2 * h < 3 * w && 7 * mw / 4 < mh && mw > 24 && mw < w - H / 8 && w / 2 - H / 4 < mw) {
        big = j;
        break;
      }
      if (std::abs(w - mw) > H / 8) break;
      mw = std::max(mw, w);
      mh = std::max(mh, h);
    }
    if (big - s >= 2 && H / 10 > 0) {
      const i32 y = BlankNear(ctx, mid, H / 10, b[s].left + 1 - bx, b[big - 1].right - bx);
      const i32 rest = n - big;
      if (y >= 0 && rest <= kMaxSetAside) {
        static_assert(sizeof(BoundBox) * kMaxSetAside <= 8192, "set-aside boxes stay on the stack");
        // The larger boxes are copied out because the new scan writes over their slots. Once put
        // back, the order is lower line, upper line, larger characters.
        BoundBox aside[kMaxSetAside];
        std::memcpy(aside, b + big, sizeof(BoundBox) * static_cast<size_t>(rest));
        list->boxList[region].right = b[big - 1].right;
        list->boxTotal = s;
        ScanHalves(ctx, list, region, y, &list->splitMid, &list->splitLast);
        for (i32 i = 0; i < rest && list->boxTotal < kBoxListSize; i++) {
          b[list->boxTotal] = aside[i];
          list->boxFlags[list->boxTotal++] = 1;
        }
        return 1;
      }
    }
  }

  // Two small lines at the end.
  i32 run = -1;
  // Searching from the end, the group starts after the first gap found that is wider than H / 4
  // and more than twice each gap behind it.
  for (i32 j = n - 2; j >= s + 1 && run < 0; j--) {
    const i32 gap = b[j].left - b[j - 1].right;
    if (gap <= H / 4) continue;
    bool widest = true;
    for (i32 k = j + 1; k < n && widest; k++) widest = gap > 2 * (b[k].left - b[k - 1].right);
    if (widest) run = j;
  }
  const bool wideLast = n - s >= 2 && SpanW(b[n - 1]) > 2 * SpanW(b[n - 2]);
  if (run < 0) {
    if (b[n - 1].right - b[s].left <= 600) {
      if (wideLast) run = n - 1;
    } else {
      // In a line over 600 wide, the trailing boxes without ink on the middle row form the group
      // if together they span more than 300.
      i32 k = n - 1;
      while (k >= s && !(b[k].right > b[k].left + 1 && !RowBlank(ctx, mid, b[k].left + 1 - bx, b[k].right - bx))) k--;
      if (k + 1 < n && b[n - 1].right - b[k + 1].left > 300) {
        run = k + 1;
      } else if (wideLast) {
        run = n - 1;
      }
    }
  }
  if (run <= s || H / 8 <= 0) return 0;
  const i32 y = BlankNear(ctx, mid, H / 8, b[run].left + 1 - bx, b[n - 1].right - bx);
  if (y < 0) return 0;
  list->boxList[region].left = b[run].left;
  list->boxTotal = run;
  // Here splitMid marks the end of the untouched boxes and splitLast the end of the lower line;
  // the upper line runs on to boxTotal.
  list->splitMid = run;
  ScanHalves(ctx, list, region, y, &list->splitLast, nullptr);
  return 1;
}

void BreakAdhereLine(LayoutList* list) {
  const i32 s = list->lineFirst;
  const i32 n = list->boxTotal;
  if (n - s < 3) return;
  BoundBox* b = list->boxList;
  const BoundBox& first = b[s];
  const BoundBox& last = b[n - 1];
  if (SpanH(first) <= 60 || SpanH(first) <= 2 * SpanW(first)) return;
  if ((b[s + 2].left - b[s + 1].right) / 8 > b[s + 1].left - b[s].right) return;
  // The first box must be over twice and at most three times as high as the last: for 90, the last
  // must be 30 to 44.
  if (SpanH(last) <= 24 || SpanW(last) <= 12 || 2 * SpanH(last) >= SpanH(first) || SpanH(first) > 3 * SpanH(last))
    return;
  const i32 lastH = SpanH(last);
  const i32 bandTop = last.top - lastH / 2;
  const i32 bandBottom = last.bottom + lastH / 2;
  i32 split = s + 1;
  for (i32 j = n - 2; j >= s; j--) {
    if (b[j].top < bandTop || b[j].bottom > bandBottom) {
      split = j + 1;
      break;
    }
  }
  const i32 halves = split - s;
  // Checked before a box is changed, so a refusal leaves the list as it was.
  if (n + halves > kMaxBoxEntries) return;
  list->splitMid = split;
  for (i32 i = s; i < split; i++) {
    BoundBox upper = b[i];
    const i32 middle = (b[i].top + b[i].bottom) / 2;
    upper.bottom = static_cast<i16>(middle);
    b[i].top = static_cast<i16>(middle);
    b[list->boxTotal] = upper;
    list->boxFlags[list->boxTotal++] = 1;
  }
  const BoundBox& lastUpper = b[list->boxTotal - 1];
  if (split < n && b[split].bottom < lastUpper.top + lastH / 4) {
    // The rest of the line continues the upper line.
    const i32 rest = n - split;
    BoundBox moved[kMaxSetAside];
    std::memcpy(moved, b + split, sizeof(BoundBox) * static_cast<size_t>(rest));
    // Source and target overlap when there are more halves than remaining boxes, hence memmove.
    // The order becomes lower halves, upper halves, rest.
    std::memmove(b + split, b + n, sizeof(BoundBox) * static_cast<size_t>(halves));
    std::memcpy(b + split + halves, moved, sizeof(BoundBox) * static_cast<size_t>(rest));
    list->splitMid = split;
    list->splitLast = split;
  } else {
    list->splitMid = n;
    list->splitLast = n;
  }
}
