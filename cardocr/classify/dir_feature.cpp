// Direction features: per zone, how the contour runs through each contour
// pixel (horizontal, vertical, rising, falling).
#include "classify/char_preprocess.h"

namespace {

enum Dir { kHorizontal = 0, kVertical = 1, kRising = 2, kFalling = 3 };

// Adds the directions of contour pixel (x, y) of an n x n contour to
// counts[4]. A pixel that lies on a straight run counts that run only.
void CountDirections(const u8* contour, i32 n, i32 x, i32 y, i32* counts) {
  auto on = [&](i32 cx, i32 cy) { return cx >= 0 && cy >= 0 && cx < n && cy < n && contour[cy * n + cx] == 0; };
  // Pairs in the order they are tried: horizontal, vertical, falling
  // (next row and next column), rising (next row and previous column).
  const struct {
    Dir dir;
    i32 dx, dy;
  } pairs[4] = {{kHorizontal, 1, 0}, {kVertical, 0, 1}, {kFalling, 1, 1}, {kRising, -1, 1}};
  for (const auto& p : pairs) {
    if (on(x + p.dx, y + p.dy) && on(x - p.dx, y - p.dy)) {
      counts[p.dir]++;
      return;
    }
  }
  for (const auto& p : pairs) {
    if (on(x + p.dx, y + p.dy) || on(x - p.dx, y - p.dy)) counts[p.dir]++;
  }
}

}  // namespace

void GetDirEng(const u8* contour32, u8* feature64, i32 grid) {
  constexpr i32 kSide = 32;
  if (grid < 1 || grid > 4) return;
  const i32 zoneSide = kSide / grid;
  i32 counts[16][4] = {};
  for (i32 y = 0; y < kSide; y++) {
    for (i32 x = 0; x < kSide; x++) {
      if (contour32[y * kSide + x] != 0) continue;
      CountDirections(contour32, kSide, x, y, counts[(y / zoneSide) * grid + x / zoneSide]);
    }
  }
  // Counters wrap: a full zone row of 32 counts comes out as 0.
  for (i32 z = 0; z < grid * grid; z++) {
    for (i32 d = 0; d < 4; d++) feature64[z * 4 + d] = static_cast<u8>(counts[z][d] * 8);
  }
}

i32 ChsDirFea(const u8* contour64, u8* feature440) {
  constexpr i32 kSide = 64;
  constexpr i32 kGrids[3] = {7, 6, 5};
  constexpr i32 kGridStart[3] = {0, 49, 85};
  i32 counts[110][4] = {};
  for (i32 y = 0; y < kSide; y++) {
    for (i32 x = 0; x < kSide; x++) {
      if (contour64[y * kSide + x] != 0) continue;
      i32 one[4] = {};
      CountDirections(contour64, kSide, x, y, one);
      for (i32 g = 0; g < 3; g++) {
        const i32 k = kGrids[g];
        const i32 zone = kGridStart[g] + (y * k / kSide) * k + x * k / kSide;
        for (i32 d = 0; d < 4; d++) counts[zone][d] += one[d];
      }
    }
  }
  for (i32 z = 0; z < 110; z++) {
    for (i32 d = 0; d < 4; d++) feature440[z * 4 + d] = static_cast<u8>(counts[z][d] * 4);
  }
  return 1;
}
