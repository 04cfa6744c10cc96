#include <algorithm>
#include <cstdlib>

#include "frontend/frontend.h"
#include "frontend/image/image_primitives.h"
#include "frontend/image/scratch_heap.h"

namespace {

// Clears edges that touch grey 0, the fill outside a deskewed picture, and
// the one-pixel frame; returns the edge pixels left.
i32 CleanEdges(const ImageView& crop, const ImageView& edge) {
  const i32 w = edge.width;
  const i32 h = edge.height;
  for (i32 y = 1; y < h - 1; ++y)
    for (i32 x = 1; x < w - 1; ++x)
      if (edge.at(x, y) == 255 &&
          (crop.at(x - 1, y) == 0 || crop.at(x + 1, y) == 0 || crop.at(x, y - 1) == 0 || crop.at(x, y + 1) == 0))
        edge.at(x, y) = 0;
  for (i32 x = 0; x < w; ++x) edge.at(x, 0) = edge.at(x, h - 1) = 0;
  for (i32 y = 0; y < h; ++y) edge.at(0, y) = edge.at(w - 1, y) = 0;
  i32 n = 0;
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) n += edge.at(x, y) == 255;
  return n;
}

// Keeps the edges whose gradient runs across the side (down for a top or
// bottom side, along the rows for a left or right one), so that grain or
// texture running up to the card does not join its side.
void KeepEdgesAlong(const ImageView& crop, const ImageView& edge, bool vertical) {
  for (i32 y = 1; y < edge.height - 1; ++y)
    for (i32 x = 1; x < edge.width - 1; ++x) {
      if (edge.at(x, y) != 255) continue;
      const i32 dx = std::abs(crop.at(x + 1, y) - crop.at(x - 1, y));
      const i32 dy = std::abs(crop.at(x, y + 1) - crop.at(x, y - 1));
      if (vertical ? dx < dy : dy < dx) edge.at(x, y) = 0;
    }
}

// Closes breaks of up to three pixels along the side: a slightly slanted
// side leaves them where its edge steps from one column (or row) to the next.
void BridgeBreaks(const ImageView& edge, bool vertical) {
  constexpr i32 kReach = 3;
  const i32 dx = vertical ? 0 : 1;
  const i32 dy = vertical ? 1 : 0;
  auto edgeAt = [&](i32 x, i32 y) {
    return x >= 0 && y >= 0 && x < edge.width && y < edge.height && edge.at(x, y) == 255;
  };
  // Edge within one pixel across the side, `along` pixels along it.
  auto near = [&](i32 x, i32 y, i32 along) {
    for (i32 k = -1; k <= 1; ++k)
      if (edgeAt(x + along * dx + k * dy, y + along * dy + k * dx)) return true;
    return false;
  };
  for (i32 y = 0; y < edge.height; ++y)
    for (i32 x = 0; x < edge.width; ++x) {
      if (edge.at(x, y) != 0 || near(x, y, 0)) continue;
      bool before = false;
      bool after = false;
      for (i32 d = 1; d <= kReach; ++d) {
        before = before || near(x, y, -d);
        after = after || near(x, y, d);
      }
      if (before && after) edge.at(x, y) = 254;
    }
  for (i32 y = 0; y < edge.height; ++y)
    for (i32 x = 0; x < edge.width; ++x)
      if (edge.at(x, y) == 254) edge.at(x, y) = 255;
}

struct HeapBlock {
  HeapBlock() {
    gtlpHeapHead = static_cast<u8*>(std::malloc(kScratchHeapSize));
    gtlHeapStr = 0;
  }
  ~HeapBlock() {
    std::free(gtlpHeapHead);
    gtlpHeapHead = nullptr;
    gtlHeapStr = 0;
  }
};

// The strips reach from the thumbnail's edges to the text, beside it only,
// so that neither the text nor the card's other sides fall into them.
bool StripsAroundText(const BoundBox& t, i32 width, i32 height, StripRect* strips) {
  constexpr i32 kGap = 2;
  if (t.left < 0 || t.top < 0 || t.right >= width || t.bottom >= height || t.right <= t.left || t.bottom <= t.top)
    return false;
  const auto u = [](i32 v) { return static_cast<u16>(v); };
  strips[0] = {0, u(std::max(t.left - kGap, 0)), u(t.top), u(t.bottom + 1)};
  strips[1] = {u(t.left), u(t.right + 1), 0, u(std::max(t.top - kGap, 0))};
  strips[2] = {u(std::min(t.right + kGap + 1, width)), u(width), u(t.top), u(t.bottom + 1)};
  strips[3] = {u(t.left), u(t.right + 1), u(std::min(t.bottom + kGap + 1, height)), u(height)};
  return true;
}

// The side's distance from the text: the further out, the larger.
i32 Outward(i32 side, const ComponentRecord& c) {
  switch (side) {
    case 0: return -c.left;
    case 1: return -c.top;
    case 2: return c.right;
    default: return c.bottom;
  }
}

}  // namespace

i16 BorderLocationImg(const u8* thumb, i32 width, i32 height, u8* flags, BoundBox* sides, const BoundBox* text) {
  for (i32 k = 0; k < 4; ++k) flags[k] = 0;
  // The strips are laid out for the 320 x 240 thumbnail.
  if (width < 320 || height < 240) return -1;
  if (thumb == nullptr) return 260;
  HeapBlock heap;
  if (gtlpHeapHead == nullptr) return kBorderNoMemory;
  StripRect strips[4] = {
      {0, 38, 0, static_cast<u16>(height)},
      {0, static_cast<u16>(width), 15, 61},
      {282, static_cast<u16>(width), 0, static_cast<u16>(height)},
      {0, static_cast<u16>(width), 179, static_cast<u16>(height - 15)},
  };
  const bool aroundText = text != nullptr && StripsAroundText(*text, width, height, strips);
  ComponentRecord found[4] = {};
  i32 foundCount = 0;
  for (i32 side = 0; side < 4; ++side) {
    i32 w = 0;
    i32 h = 0;
    if (aroundText && (strips[side].x1 < strips[side].x0 + 8 || strips[side].y1 < strips[side].y0 + 4)) continue;
    u8* crop = ImgExtFit_Track_ROI(thumb, width, height, &w, &h, strips[side]);
    if (crop == nullptr) return 260;
    u8* edge = HeapTake(w * h);
    if (edge == nullptr) return 260;
    __memset__(edge, 0, w * h);
    CannyEdge(crop, edge, 45, 90, w, h, 90);
    const bool vertical = side == 0 || side == 2;
    if (aroundText) {
      KeepEdgesAlong(ImageView{crop, w, h, w}, ImageView{edge, w, h, w}, vertical);
      BridgeBreaks(ImageView{edge, w, h, w}, vertical);
    }
    const i32 edges = CleanEdges(ImageView{crop, w, h, w}, ImageView{edge, w, h, w});
    if (3 * edges >= (w > h ? w : h)) {
      i32 count = 0;
      ComponentRecord* comps = CCAnalysis(edge, w, h, &count, 1, 255);
      if (comps == nullptr) return 260;
      for (i32 k = 0; k < count; ++k) {
        const ComponentRecord& c = comps[k];
        if (aroundText) {
          // Beside the text the card's side runs along the whole strip, and
          // of several such edges (shadow, table, fill) it is the innermost.
          const i32 span = vertical ? c.bottom - c.top + 1 : c.right - c.left + 1;
          const i32 thickness = vertical ? c.right - c.left + 1 : c.bottom - c.top + 1;
          if (3 * span <= 2 * (vertical ? h : w) || c.pixelCount > 2 * span || 6 * thickness > span) continue;
          if (!flags[side] || Outward(side, c) < Outward(side, found[side])) found[side] = c;
          flags[side] = 1;
          continue;
        }
        const bool along = w > h ? 3 * (c.right - c.left + 1) > w : (h > w && 3 * (c.bottom - c.top + 1) > h);
        if (along) {
          flags[side] = 1;
          found[side] = c;
          break;
        }
      }
      foundCount += flags[side];
      HeapGive(count * static_cast<i32>(sizeof(ComponentRecord)));
    }
    HeapGive(w * h);
    HeapGive(w * h);
  }
  if (foundCount == 0) return -1;
  // Beside the text a side's edge is the side alone, and its position is
  // the middle of the edge across the side: a side still slanting a little
  // after the deskew, or an edge two pixels thick, would put its outermost
  // pixel outside the card. The fixed strips also hold the corners, where
  // the neighbouring sides run in, so there the outermost pixel is taken.
  const auto at = [aroundText](i32 outer, i32 inner, i32 roundUp) {
    return aroundText ? (outer + inner + roundUp) / 2 : outer;
  };
  if (flags[0]) sides->left = static_cast<i16>(at(found[0].left, found[0].right, 0) + strips[0].x0);
  if (flags[1]) sides->top = static_cast<i16>(at(found[1].top, found[1].bottom, 0) + strips[1].y0);
  if (flags[2]) sides->right = static_cast<i16>(at(found[2].right, found[2].left, 1) + strips[2].x0);
  if (flags[3]) sides->bottom = static_cast<i16>(at(found[3].bottom, found[3].top, 1) + strips[3].y0);
  return 0;
}
