// One cell to ink and paper: shrink it to its dark content, split a tall
// cell at an empty middle, and decide each piece with its own thresholds.
#include <algorithm>

#include "layout/binarize_access.h"

namespace {

constexpr i32 kTallPiece = 49;

struct Span {
  i32 begin;
  i32 end;  // exclusive
};

// At least two columns of the cell's span darker than m in both rows.
bool RowsInked(const BinarizeState* s, Span cols, i32 y, i32 yn, i32 m) {
  i32 n = 0;
  for (i32 x = cols.begin; x < cols.end; x++)
    if (GreyAt(s, x, y) < m && GreyAt(s, x, yn) < m && ++n >= 2) return true;
  return false;
}

bool ColsInked(const BinarizeState* s, Span rows, i32 x, i32 xn, i32 m) {
  i32 n = 0;
  for (i32 y = rows.begin; y < rows.end; y++)
    if (GreyAt(s, x, y) < m && GreyAt(s, xn, y) < m && ++n >= 2) return true;
  return false;
}

// Shrinks the piece's columns to its ink (a column of margin where the cell
// has room), stores it as the state's cell and decides it; false when its
// statistics are rejected.
bool BinarizePiece(BinarizeState* s, Span cols, Span rows, i32 m) {
  i32 right = cols.end;
  for (i32 x = cols.end - 1; x > cols.begin; x--) {
    if (ColsInked(s, rows, x, x - 1, m)) {
      right = x + 1;
      if (right < s->cellX1) right++;
      break;
    }
  }
  i32 left = cols.begin;
  for (i32 x = cols.begin; x <= right - 2; x++) {
    if (ColsInked(s, rows, x, x + 1, m)) {
      left = x > s->cellX0 ? x - 1 : x;
      break;
    }
  }
  s->cellX0 = left;
  s->cellX1 = right;
  s->cellY0 = rows.begin;
  s->cellY1 = rows.end;
  if (GetBlockFeature(s, 5) < 0) return false;
  CalcThresh(s);
  const i32 limit = std::max(s->mean + s->contrast / 2, s->highThresh);
  if (rows.end - rows.begin < kTallPiece)
    BinarizeSmallChar(s, limit);
  else
    BinarizeLargeChar(s, limit);
  return true;
}

}  // namespace

void BinarizeCharArea(BinarizeState* s) {
  const Span cols{s->cellX0, s->cellX1};
  const i32 y0 = s->cellY0;
  const i32 y1 = s->cellY1;
  if (cols.begin < 0 || y0 < 0 || cols.end > s->imageWidth || y1 > s->imageHeight) return;
  if (cols.begin >= cols.end || y0 >= y1) return;
  const i32 m = GetDataMean(s);
  if (m == -1) return;

  i32 bottom = y1;
  for (i32 y = y1 - 1; y > y0; y--) {
    if (RowsInked(s, cols, y, y - 1, m)) {
      bottom = std::min(y + 2, y1);
      break;
    }
  }
  i32 top = y0;
  for (i32 y = y0; y < bottom - 1 && y + 1 < y1; y++) {
    if (RowsInked(s, cols, y, y + 1, m)) {
      top = std::max(y - 1, y0);
      break;
    }
  }

  Span pieces[2] = {{top, bottom}, {0, 0}};
  i32 count = 1;
  if (bottom - top >= kTallPiece) {
    const i32 mid = (top + bottom) / 2;
    const bool midInked = RowsInked(s, cols, mid, mid - 1, m) || RowsInked(s, cols, mid, mid + 1, m);
    if (!midInked) {
      i32 upperEnd = mid + 1;
      for (i32 y = mid - 1; y > top; y--) {
        if (RowsInked(s, cols, y, y - 1, m)) {
          upperEnd = y + 2;
          break;
        }
      }
      i32 lowerBegin = mid - 1;
      for (i32 y = mid; y + 1 < bottom; y++) {
        if (RowsInked(s, cols, y, y + 1, m)) {
          lowerBegin = y - 1;
          break;
        }
      }
      pieces[0] = {top, upperEnd};
      pieces[1] = {lowerBegin, bottom};
      count = 2;
    }
  }
  for (i32 i = 0; i < count; i++)
    if (!BinarizePiece(s, cols, pieces[i], m)) return;
}
