// Rows run upside down in the block: a box's bottom is the letter's top.
// Along the stem, each row's width is that of the ink run over the stem's
// column; an "i" shows a blank row or a narrowing in its upper third, with
// a mark above it as wide as the stem at least.
#include "linerec/stem_dot.h"

#include <algorithm>

#include "linerec/label_cells.h"
#include "linerec/line_cells.h"
#include "records/box_bounds.h"

namespace {

constexpr i32 kMaxColumns = 64;
constexpr i32 kMaxRows = 160;

struct CellInk {
  const LayoutContext* ctx = nullptr;
  i32 left = 0;  // first column inside the box
  i32 top = 0;   // first row inside the box (the letter's foot)
  i32 cols = 0;
  i32 rows = 0;

  // False when the cell has no block image or is no size to read.
  bool Open(LayoutContext* c, const CharCell& cell) {
    if (c == nullptr || GetDataChar(c, &cell) != 1 || c->blockPixels == nullptr) return false;
    ctx = c;
    left = cell.box.left + 1;
    top = cell.box.top + 1;
    cols = cell.box.right - cell.box.left - 1;
    rows = cell.box.bottom - cell.box.top - 1;
    return cols >= 1 && rows >= 8 && cols <= kMaxColumns && rows <= kMaxRows;
  }
  // The column with the most ink among rows [0, toRow); -1 when none.
  i32 StemColumn(i32 toRow) const {
    i32 cx = -1;
    i32 most = 0;
    for (i32 x = 0; x < cols; x++) {
      i32 n = 0;
      for (i32 y = 0; y < toRow; y++) n += At(x, y) ? 1 : 0;
      if (n > most) most = n, cx = x;
    }
    return cx;
  }

  bool At(i32 col, i32 row) const { return BlockInkIn(ctx, left + col, left + col + 1, top + row, top + row + 1); }
};

// The widest ink run on row that covers a column within one of cx;
// columns [left, right), empty when none does.
struct Run {
  i32 left = 0;
  i32 right = 0;
  i32 Width() const { return right - left; }
};

Run RunOver(const CellInk& ink, i32 row, i32 cx, i32 cols) {
  Run best;
  for (i32 x = 0; x < cols;) {
    if (!ink.At(x, row)) {
      x++;
      continue;
    }
    i32 end = x;
    while (end < cols && ink.At(end, row)) end++;
    if (x <= cx + 1 && end - 1 >= cx - 1 && end - x > best.Width()) best = Run{x, end};
    x = end;
  }
  return best;
}

i32 Median(i32* v, i32 n) {
  std::nth_element(v, v + n / 2, v + n);
  return v[n / 2];
}

}  // namespace

StemShape ReadStemTop(LayoutContext* ctx, const CharCell& cell) {
  StemShape shape;
  CellInk ink;
  if (!ink.Open(ctx, cell)) return shape;
  const i32 cols = ink.cols;
  const i32 rows = ink.rows;
  // The stem's column: the one with the most ink in the lower half.
  const i32 cx = ink.StemColumn(rows / 2);
  if (cx < 0) return shape;

  // Runs from the letter's top down.
  Run run[kMaxRows];
  i32 w[kMaxRows];
  for (i32 r = 0; r < rows; r++) {
    run[r] = RunOver(ink, rows - 1 - r, cx, cols);
    w[r] = run[r].Width();
  }
  i32 t = 0;
  while (t < rows && w[t] == 0) t++;
  i32 b = rows - 1;
  while (b > t && w[b] == 0) b--;
  const i32 h = b - t + 1;
  if (h < 8) return shape;
  shape.height = h;

  i32 middle[kMaxRows];
  i32 n = 0;
  i32 thinnest = w[t + h * 35 / 100];
  for (i32 r = t + h * 35 / 100; r <= t + h * 85 / 100; r++) {
    middle[n++] = w[r];
    thinnest = std::min(thinnest, w[r]);
  }
  const i32 stem = Median(middle, n);

  // The stem's sides below the bar, and how far the runs above reach
  // past them.
  i32 lefts[kMaxRows];
  i32 rights[kMaxRows];
  n = 0;
  for (i32 r = t + h * 45 / 100; r <= t + h * 80 / 100; r++) {
    if (w[r] == 0) continue;
    lefts[n] = run[r].left;
    rights[n++] = run[r].right;
  }
  if (n > 0) {
    const i32 sl = Median(lefts, n);
    const i32 sr = Median(rights, n);
    i32 pastRight = 0;
    i32 pastLeft = 0;
    for (i32 r = t + h * 15 / 100; r <= t + h * 50 / 100; r++) {
      if (w[r] == 0) continue;
      pastRight = std::max(pastRight, run[r].right - sr);
      pastLeft = std::max(pastLeft, sl - run[r].left);
    }
    shape.bar = pastRight >= 2 || (pastRight == 1 && pastLeft >= 1) ? 1 : 0;
  }

  // The narrowings of the upper third against the mark above them and
  // the stem below: two pixels off the narrower of the two, two off the
  // stem and one off the mark, or one off both under a mark wider than a
  // thin stem; and thinner than the stem ever gets lower down, where a
  // ragged edge narrows it as often.
  bool dot = false;
  i32 depth = 0;
  i32 above = w[t];
  for (i32 r = t + 1; 20 * (r - t) <= 7 * h; r++) {
    const i32 d = std::min(above, stem) - w[r];
    if (w[r] == 0) shape.gap = 1;
    const bool narrow =
        (d >= 2 && 4 * d >= stem) || (stem - w[r] >= 2 && above - w[r] >= 1) || (stem <= 3 && d >= 1 && above > stem);
    dot = dot || (narrow && w[r] < thinnest);
    depth = std::max(depth, d);
    above = std::max(above, w[r]);
  }
  if (shape.gap != 0 || dot) {
    shape.top = StemTop::kDot;
  } else {
    shape.top = depth >= 1 ? StemTop::kFaint : StemTop::kPlain;
  }
  return shape;
}

bool PointAfterStem(LayoutContext* ctx, const CharCell& cell) {
  CellInk ink;
  if (!ink.Open(ctx, cell) || ink.cols < 4) return false;
  const i32 cols = ink.cols;
  const i32 rows = ink.rows;
  const i32 cx = ink.StemColumn(rows);
  if (cx < 0) return false;
  // Rows from the foot up: the stem's right side from its middle rows.
  i32 rights[kMaxRows];
  i32 n = 0;
  for (i32 y = rows * 15 / 100; y <= rows * 65 / 100; y++) {
    const Run run = RunOver(ink, y, cx, cols);
    if (run.Width() > 0) rights[n++] = run.right;
  }
  if (n == 0) return false;
  const i32 sr = Median(rights, n);
  i32 stemWidth = 0;
  for (i32 y = rows * 15 / 100; y <= rows * 65 / 100; y++) {
    stemWidth = std::max(stemWidth, RunOver(ink, y, cx, cols).Width());
  }
  // The mark right of the stem from the foot up, while the column next to
  // the stem stays blank; it must end below a third of the height.
  i32 parted = 0;
  i32 widest = 0;
  bool onFoot = false;
  for (i32 y = 0; y < rows; y++) {
    i32 first = -1;
    i32 last = -1;
    for (i32 x = sr + 1; x < cols; x++) {
      if (!ink.At(x, y)) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) {
      if (parted > 0 || onFoot) {
        return 3 * y <= rows && parted >= 2 && widest >= std::max(2, stemWidth - 1);
      }
      continue;
    }
    if (y <= 1) onFoot = true;
    if (!onFoot) return false;
    if (!ink.At(sr, y)) {
      parted++;
      widest = std::max(widest, last - first + 1);
    }
  }
  return false;
}

u16 StemLetter(const StemShape& s, const BoundBox& box, i32 small) {
  if (s.top == StemTop::kUnread) return 0;
  if (s.top == StemTop::kDot) return 'i';
  const i32 rise = SpanH(box);
  if (small > 0 && 8 * rise <= 9 * small) return 'i';
  if (s.top == StemTop::kFaint || (small > 0 && 4 * rise < 5 * small)) return 0;
  return 'l';
}

u16 StemLetter(LayoutContext* ctx, const CharCell& cell, i32 small) {
  return StemLetter(ReadStemTop(ctx, cell), cell.box, small);
}

i32 SmallLetterRise(const LayoutContext* ctx, i32 from, i32 to) {
  constexpr i32 kMax = 256;
  i32 heights[kMax];
  i32 n = 0;
  if (ctx == nullptr || ctx->cells == nullptr) return 0;
  to = std::min(to, ctx->cellCount);
  for (i32 i = std::max(from, 0); i < to && n < kMax; i++) {
    const u16 k = ctx->cells[i].code[0];
    if (k != 0 && In(k, u"acemnorsvwxz")) heights[n++] = SpanH(ctx->cells[i].box);
  }
  return n < 3 ? 0 : Median(heights, n);
}
