/*
 * Looks for one card edge in each of four strips along the borders of the thumbnail. A strip is
 * cut out, run through the Canny detector, cleaned of false edges and split into connected
 * components; the first component longer than a third of the strip marks that side. The working
 * buffers come from one scratch heap held in globals, so two calls must not overlap.
 */
#include <cstdlib>

#include "pipeline/frontend.h"
#include "pipeline/image/image_primitives.h"
#include "pipeline/image/scratch_heap.h"

namespace {

// Clears edges that touch grey 0, the fill outside a deskewed picture, and
// the one-pixel frame; returns the edge pixels left.
i32 CleanEdges(const ImageView& crop, const ImageView& edge) {
  const i32 w = edge.width;
  const i32 h = edge.height;
  // Starts one pixel in, so the four neighbours exist; the frame is cleared afterwards.
  for (i32 y = 1; y < h - 1; ++y)
    for (i32 x = 1; x < w - 1; ++x)
      if (edge.at(x, y) == 255 && (crop.at(x - 1, y) == 0 || crop.at(x + 1, y) == 0 ||
                                   crop.at(x, y - 1) == 0 || crop.at(x, y + 1) == 0))
        edge.at(x, y) = 0;
  for (i32 x = 0; x < w; ++x) edge.at(x, 0) = edge.at(x, h - 1) = 0;
  for (i32 y = 0; y < h; ++y) edge.at(0, y) = edge.at(w - 1, y) = 0;
  i32 n = 0;
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) n += edge.at(x, y) == 255;
  return n;
}

// Holds the global scratch heap for one call, so that each early return in the search frees it
// too.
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

}  // namespace

i16 BorderLocationImg(const u8* thumb, i32 width, i32 height, u8* flags, BoundBox* sides) {
  for (i32 k = 0; k < 4; ++k) flags[k] = 0;
  // The strips are laid out for the 320 x 240 thumbnail.
  if (width < 320 || height < 240) return -1;
  HeapBlock heap;
  if (gtlpHeapHead == nullptr || thumb == nullptr) return 260;
  const StripRect strips[4] = {
      {0, 38, 0, static_cast<u16>(height)},
      {0, static_cast<u16>(width), 15, 61},
      {282, static_cast<u16>(width), 0, static_cast<u16>(height)},
      {0, static_cast<u16>(width), 179, static_cast<u16>(height - 15)},
  };
  ComponentRecord found[4] = {};
  i32 foundCount = 0;
  for (i32 side = 0; side < 4; ++side) {
    i32 w = 0;
    i32 h = 0;
    u8* crop = ImgExtFit_Track_ROI(thumb, width, height, &w, &h, strips[side]);
    if (crop == nullptr) return 260;
    u8* edge = HeapTake(w * h);
    if (edge == nullptr) return 260;
    __memset__(edge, 0, w * h);
    CannyEdge(crop, edge, 45, 90, w, h, 90);
    const i32 edges = CleanEdges(ImageView{crop, w, h, w}, ImageView{edge, w, h, w});
    // With fewer edge pixels than a third of the longer side no component can be long enough: a
    // strip 240 tall needs 80.
    if (3 * edges >= (w > h ? w : h)) {
      i32 count = 0;
      ComponentRecord* comps = CCAnalysis(edge, w, h, &count, 1, 255);
      if (comps == nullptr) return 260;
      for (i32 k = 0; k < count; ++k) {
        const ComponentRecord& c = comps[k];
        // Both end pixels count: at h = 240 a component of 80 rows fails and one of 81 passes.
        const bool along = w > h ? 3 * (c.right - c.left + 1) > w
                                 : (h > w && 3 * (c.bottom - c.top + 1) > h);
        if (along) {
          flags[side] = 1;
          found[side] = c;
          ++foundCount;
          break;
        }
      }
      HeapGive(count * static_cast<i32>(sizeof(ComponentRecord)));
    }
    HeapGive(w * h);
    HeapGive(w * h);
  }
  if (foundCount == 0) return -1;
  // Adding the strip's origin gives thumbnail pixels: right = 20 in the third strip becomes 302. A
  // side without its flag keeps the caller's value.
  if (flags[0]) sides->left = static_cast<i16>(found[0].left);
  if (flags[1]) sides->top = static_cast<i16>(found[1].top + 15);
  if (flags[2]) sides->right = static_cast<i16>(found[2].right + 282);
  if (flags[3]) sides->bottom = static_cast<i16>(found[3].bottom + 179);
  return 0;
}
