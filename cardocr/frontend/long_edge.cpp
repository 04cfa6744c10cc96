#include "frontend/edge_map.h"

namespace {

constexpr u8 kEdge = 0;
constexpr u8 kBack = 255;
constexpr u8 kSeen = 1;  // an edge pixel already traced

struct Component {
  i32 left, right, top, bottom, count;
};

bool SpansTheMap(const Component& c, i32 w, i32 h) { return c.right - c.left > 2 * w / 3 || c.bottom - c.top > h / 2; }

bool IsThinRun(const Component& c) {
  const i32 dx = c.right - c.left;
  const i32 dy = c.bottom - c.top;
  return (dx <= 5 && dy >= 31) || (dx == 6 && dy >= 61) || (dx >= 36 && (dy <= 4 || (dx >= 71 && dy == 5)));
}

// A thin run with two edge pixels across at least half of its length, and
// strokes between them here and there, is a line of small letters seen from
// afar (an e-mail or web line at a fifth of its size): a straight line has
// one edge, a thick rule two with nothing between them.
bool IsLetterBand(const Component& c, const i32* list, i32 n, i32 w, i32* counts) {
  const bool vertical = c.bottom - c.top > c.right - c.left;
  const i32 lo = vertical ? c.top : c.left;
  const i32 extent = (vertical ? c.bottom - c.top : c.right - c.left) + 1;
  for (i32 k = 0; k < extent; ++k) counts[k] = 0;
  for (i32 k = 0; k < n; ++k) ++counts[(vertical ? list[k] / w : list[k] % w) - lo];
  i32 doubled = 0;
  i32 crossed = 0;
  for (i32 k = 0; k < extent; ++k) {
    doubled += counts[k] >= 2;
    crossed += counts[k] >= 3;
  }
  return 2 * doubled >= extent && crossed >= 5 && 10 * crossed >= extent;
}

bool IsSparse(const Component& c, i32 w, i32 h) {
  const i32 dx = c.right - c.left;
  const i32 dy = c.bottom - c.top;
  const i32 s = dx > dy ? dx : dy;
  const i32 n = c.count;
  return (dx > 3 * w / 4 && n < 3 * s) || (dx > w / 2 && n < 2 * s) || (dx > w / 4 && n < 3 * s / 2) ||
         (dx > w / 8 && n < 5 * s / 4) || (dy > h / 4 && n < 2 * s) || (dy > h / 8 && n < 3 * s / 2);
}

void SpecksAndGaps(u8* img, i32 w, i32 h) {
  auto e = [&](i32 x, i32 y) { return img[y * w + x] == kEdge; };
  for (i32 y = 2; y <= h - 3; ++y)
    for (i32 x = 2; x <= w - 3; ++x) {
      if (!e(x, y)) continue;
      i32 n = 0;
      i32 nx = 0;
      i32 ny = 0;
      for (i32 dy = -1; dy <= 1; ++dy)
        for (i32 dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && e(x + dx, y + dy)) {
            ++n;
            nx = dx;
            ny = dy;
          }
      if (n == 0) {
        img[y * w + x] = kBack;
      } else if (n == 1 && nx == 0) {
        const i32 far = y - 2 * ny;  // two rows away from the neighbour
        if (e(x - 1, far) || e(x, far) || e(x + 1, far)) img[(y - ny) * w + x] = kEdge;
      } else if (n == 1 && ny == 0) {
        const i32 far = x - 2 * nx;
        if (e(far, y - 1) || e(far, y) || e(far, y + 1)) img[y * w + x - nx] = kEdge;
      }
    }
}

// Clears the component's pixels in its band of line rows (or columns), where
// at least a quarter of its extent lies in one row.
void ClearLineBand(u8* img, i32 w, const i32* list, i32 n, i32 lo, i32 hi, bool rows, i32* counts) {
  const i32 extent = hi - lo;
  for (i32 k = 0; k <= extent; ++k) counts[k] = 0;
  for (i32 k = 0; k < n; ++k) {
    const i32 v = rows ? list[k] / w : list[k] % w;
    ++counts[v - lo];
  }
  i32 spanOther = 0;
  {
    i32 mn = 1 << 30;
    i32 mx = -1;
    for (i32 k = 0; k < n; ++k) {
      const i32 v = rows ? list[k] % w : list[k] / w;
      if (v < mn) mn = v;
      if (v > mx) mx = v;
    }
    spanOther = mx - mn;
  }
  const i32 t = spanOther / 4;
  // The first line row may be the component's last row: a rule with the
  // letters standing on it must not take the letters with it.
  i32 first = lo - 1;
  for (i32 v = lo; v <= hi; ++v)
    if (counts[v - lo] >= t) {
      first = v;
      break;
    }
  i32 last = hi + 1;
  for (i32 v = hi; v >= first && v >= lo; --v)
    if (counts[v - lo] >= t) {
      last = v;
      break;
    }
  for (i32 k = 0; k < n; ++k) {
    const i32 v = rows ? list[k] / w : list[k] % w;
    if (v >= first && v <= last) img[list[k]] = kBack;
  }
}

}  // namespace

void RemoveLongEdge(u8* image, i32 width, i32 height) {
  const i32 w = width;
  const i32 h = height;
  if (w < 5 || h < 5) return;
  SpecksAndGaps(image, w, h);

  i32* list = reinterpret_cast<i32*>(image + w * h);
  i32* counts = list + w * h;
  for (i32 y = 2; y <= h - 3; ++y)
    for (i32 x = 2; x <= w - 3; ++x) {
      if (image[y * w + x] != kEdge) continue;
      i32 n = 0;
      list[n++] = y * w + x;
      image[y * w + x] = kSeen;
      Component c{x, x, y, y, 0};
      for (i32 head = 0; head < n; ++head) {
        const i32 px = list[head] % w;
        const i32 py = list[head] / w;
        if (px < c.left) c.left = px;
        if (px > c.right) c.right = px;
        if (py < c.top) c.top = py;
        if (py > c.bottom) c.bottom = py;
        static constexpr i32 kOrder[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (const auto& d : kOrder) {
          const i32 qx = px + d[0];
          const i32 qy = py + d[1];
          if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
          if (image[qy * w + qx] != kEdge) continue;
          image[qy * w + qx] = kSeen;
          list[n++] = qy * w + qx;
        }
      }
      c.count = n;
      const i32 dx = c.right - c.left;
      const i32 dy = c.bottom - c.top;
      bool clearAll = false;
      const bool isLong = SpansTheMap(c, w, h) || (IsThinRun(c) && !IsLetterBand(c, list, n, w, counts));
      if (!isLong) {
        clearAll = IsSparse(c, w, h);
      } else if (dx >= 71 && dy <= 17) {
        if (c.bottom < h / 4 || c.top > 3 * h / 4)
          clearAll = true;
        else
          ClearLineBand(image, w, list, n, c.top, c.bottom, true, counts);
      } else if (dy >= 71 && dx <= 20 && c.right >= w / 4 && c.left <= 3 * w / 4) {
        ClearLineBand(image, w, list, n, c.left, c.right, false, counts);
      } else {
        clearAll = true;
      }
      if (clearAll)
        for (i32 k = 0; k < n; ++k) image[list[k]] = kBack;
    }
  for (i32 i = 0; i < w * h; ++i)
    if (image[i] == kSeen) image[i] = kEdge;
}
