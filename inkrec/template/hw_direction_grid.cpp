// Drawing ink into the 64 x 64 direction grid.
#include <cstring>

#include "template/hw_features.h"
#include "template/hw_ink.h"

namespace {

// Rasterises ink into a byte grid whose cells collect one bit per direction of the lines through
// them. HWX_DrawDirectionGrid clears the grid and draws the segments inside strokes;
// HWX_DrawPenUpLines adds the jumps between strokes on top, so it has to run second. Both use
// HWX_DrawDirectionLine, which ORs its bits in and leaves out cells beyond the grid.
bool Inside(i32 x, i32 y) { return x >= 0 && x < HW_GRID_SIDE && y >= 0 && y < HW_GRID_SIDE; }

void Mark(u8* grid, i32 x, i32 y, u8 bit) {
  if (Inside(x, y)) grid[y * HW_GRID_SIDE + x] |= bit;
}

u8 DiagonalBit(i32 sx, i32 sy) {
  if (sx > 0) return sy > 0 ? HW_DIR_SE : HW_DIR_NE;
  return sy > 0 ? HW_DIR_SW : HW_DIR_NW;
}

}  // namespace

void HWX_DrawDirectionLine(u8* grid, i32 x1, i32 y1, i32 x2, i32 y2) {
  if (x1 == HW_PEN_UP || x2 == HW_PEN_UP || (x1 == x2 && y1 == y2)) return;
  const i32 sx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
  const i32 sy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
  const i32 ax = x2 > x1 ? x2 - x1 : x1 - x2;
  const i32 ay = y2 > y1 ? y2 - y1 : y1 - y2;
  const bool xMajor = ax >= ay;
  const i32 major = xMajor ? ax : ay;
  const i32 minor = xMajor ? ay : ax;
  const u8 straight = xMajor ? (sx > 0 ? HW_DIR_E : HW_DIR_W) : (sy > 0 ? HW_DIR_S : HW_DIR_N);
  // For a horizontal or vertical line this bit goes unused: minor is 0, so e stays negative.
  const u8 diagonal = DiagonalBit(sx, sy);
  i32 x = x1;
  i32 y = y1;
  // Zero or more means a step on both axes. From (0, 0) to (4, 2) e runs 0, -4, 0, -4, 0.
  i32 e = 2 * minor - major;
  for (i32 i = 0; i <= major; ++i) {
    if (e >= 0) {
      Mark(grid, x, y, diagonal);
      // The cell beside a diagonal step is marked too, so that the line is not joined by corners
      // alone; the end point has no further step.
      if (i < major) Mark(grid, x + sx, y, diagonal);
      x += sx;
      y += sy;
      e += 2 * minor - 2 * major;
    } else {
      Mark(grid, x, y, straight);
      if (xMajor) {
        x += sx;
      } else {
        y += sy;
      }
      e += 2 * minor;
    }
  }
}

void HWX_DrawDirectionGrid(const u16* ink, u8* grid) {
  std::memset(grid, 0, HW_GRID_BYTES);
  for (i32 i = 0; !HWInkIsEnd(ink, i) && !HWInkIsEnd(ink, i + 1); ++i) {
    if (HWInkX(ink, i) == HW_PEN_UP || HWInkX(ink, i + 1) == HW_PEN_UP) continue;
    HWX_DrawDirectionLine(grid, HWInkX(ink, i), HWInkY(ink, i), HWInkX(ink, i + 1), HWInkY(ink, i + 1));
  }
}

void HWX_DrawPenUpLines(const u16* ink, u8* grid) {
  // While this holds the pen-up value no stroke has been seen, so nothing is joined to the first
  // one.
  i32 lastX = HW_PEN_UP;
  i32 lastY = 0;
  bool strokeStart = true;
  for (i32 i = 0; !HWInkIsEnd(ink, i); ++i) {
    if (HWInkX(ink, i) == HW_PEN_UP) {
      strokeStart = true;
      continue;
    }
    if (strokeStart && lastX != HW_PEN_UP) {
      HWX_DrawDirectionLine(grid, lastX, lastY, HWInkX(ink, i), HWInkY(ink, i));
    }
    strokeStart = false;
    lastX = HWInkX(ink, i);
    lastY = HWInkY(ink, i);
  }
}
