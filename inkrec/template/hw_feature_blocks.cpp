// Raw feature blocks measured on the direction grid, and the block list of
// each feature type.
#include <cstring>

#include "template/hw_features.h"
#include "template/hw_grid_scan.h"

namespace {

// Measures the direction grid with scans that run inward from its sides, along its diagonals and
// across its middle, and lays the results end to end in one raw vector. HWX_ComputeFeatureBlocks
// clears the vector and picks the blocks and their offsets by feature type. The block functions
// share the grid, which changes halfway for types 2 to 5: blocks run before HWX_DrawPenUpLines see
// pen-down lines only, later ones also the jumps between strokes. The order of the calls is
// therefore part of the feature's meaning.
constexpr i32 kHalf = 32;
constexpr i32 kZones = 7;
// Opposite direction bits make one orientation: E with W, SE with NW, S with N, SW with NE.
constexpr i32 kOrientationPairs[4] = {0x11, 0x22, 0x44, 0x88};

// A scan line from one side of the grid: s = 0 left rows, 1 top columns,
// 2 right rows, 3 bottom columns.
struct Line {
  i32 start;
  i32 step;
};

// The steps lead inward, so a scan of kHalf cells stops at the middle of the grid.
Line FromSide(i32 side, i32 i) {
  switch (side) {
    case 0: return {HWCellIndex(0, i), 1};
    case 1: return {HWCellIndex(i, 0), 64};
    case 2: return {HWCellIndex(63, i), -1};
    default: return {HWCellIndex(i, 63), -64};
  }
}

// The four diagonal families of the upper (i < 32) or lower half of the
// index range: slot, start, step and direction set.
struct Family {
  i32 slot;
  i32 start;
  i32 step;
  i32 set;
};

void DiagonalFamilies(i32 i, Family f[4]) {
  const i32 b = i >> 4;
  // The split at 32 keeps 32 diagonal cells inside the grid from each start. Over all i the slots
  // cover 0 to 15, with 16 scans each; i = 40 has b = 2 and fills slots 8, 10, 13 and 14.
  if (i < 32) {
    f[0] = {1 - b, HWCellIndex(0, i), 65, 1};
    f[1] = {2 + b, HWCellIndex(i, 0), 65, 1};
    f[2] = {4 + b, HWCellIndex(63, i), 63, 3};
    f[3] = {6 + b, HWCellIndex(i, 63), -63, 3};
  } else {
    f[0] = {6 + b, HWCellIndex(i, 0), 63, 3};
    f[1] = {8 + b, HWCellIndex(i, 63), -65, 1};
    f[2] = {15 - b, HWCellIndex(63, i), -65, 1};
    f[3] = {12 + b, HWCellIndex(0, i), -63, 3};
  }
}

void HalveAndClamp(u8* out, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    const u8 v = static_cast<u8>(out[i] / 2);
    out[i] = v > 16 ? 16 : v;
  }
}

// A pyramid over the 8 x 8 places of a zone: 1 on the rim, rising to 4 at the centre. Both
// arguments must lie in 0 to 7.
u8 ZoneWeight(i32 r, i32 c) {
  i32 m = r;
  if (7 - r < m) m = 7 - r;
  if (c < m) m = c;
  if (7 - c < m) m = 7 - c;
  return static_cast<u8>(1 + m);
}

i32 PeripheralEdgesBanded(const u8* grid, u8* out, i32 bandShift, i32 stride, i32 second, i32 sideWidth) {
  for (i32 i = 0; i < 64; ++i) {
    const i32 b = i >> bandShift;
    for (i32 s = 0; s < 4; ++s) {
      const Line l = FromSide(s, i);
      HWX_ScanEdges(grid, l.start, kHalf, l.step, stride, second, out + s * sideWidth + b);
    }
  }
  return 2 * second;
}

}  // namespace

i32 HWX_PeripheralEdges(const u8* grid, u8* out) { return PeripheralEdgesBanded(grid, out, 4, 16, 128, 4); }

i32 HWX_PeripheralEdgesWide(const u8* grid, u8* out) { return PeripheralEdgesBanded(grid, out, 3, 32, 256, 8); }

i32 HWX_CentralLayers(const u8* grid, u8* out) {
  for (i32 i = 0; i < 64; ++i) {
    const i32 b = i >> 4;
    // Starting at cell 16, the 32 cells cover the middle half of the row or column.
    HWX_ScanLayers(grid, HWCellIndex(16, i), kHalf, 1, 8, 48, out + b, 0, 1);
    HWX_ScanLayers(grid, HWCellIndex(i, 16), kHalf, 64, 8, 48, out + 4 + b, 2, 1);
  }
  return 96;
}

i32 HWX_DiagonalLayers(const u8* grid, u8* out) {
  for (i32 i = 0; i < 64; ++i) {
    Family f[4];
    DiagonalFamilies(i, f);
    for (const Family& d : f) HWX_ScanLayers(grid, d.start, kHalf, d.step, 16, 96, out + d.slot, d.set, 2);
  }
  return 288;
}

i32 HWX_DiagonalEdgesHalf(const u8* grid, u8* out) {
  for (i32 i = 0; i < 64; ++i) {
    // Half the length of the diagonal, rounded up: at i = 9 it has 55 cells and 28 are scanned, at
    // i = 40 it has 41 and 21 are scanned.
    const i32 cells = i < 32 ? 32 - (i >> 1) : (i >> 1) + 1;
    Family f[4];
    DiagonalFamilies(i, f);
    for (const Family& d : f) HWX_ScanEdges(grid, d.start, cells, d.step, 16, 128, out + d.slot);
  }
  return 256;
}

i32 HWX_DiagonalEdges(const u8* grid, u8* out) {
  for (i32 i = 0; i < 64; ++i) {
    const i32 b = i >> 4;
    // A diagonal that starts at i has 64 - i cells when it runs towards growing i and i + 1
    // otherwise; l1 and l2 are the halves of these, rounded up. Each scan must take the one that
    // fits its step, or it would leave the grid.
    const i32 l1 = 32 - (i >> 1);
    const i32 l2 = (i >> 1) + 1;
    const struct {
      i32 start, cells, step, base;
    } scans[8] = {
        {HWCellIndex(0, i), l1, 65, 3 - b},    {HWCellIndex(i, 0), l1, 65, 4 + b},
        {HWCellIndex(i, 0), l2, 63, 8 + b},    {HWCellIndex(63, i), l1, 63, 12 + b},
        {HWCellIndex(i, 63), l2, -65, 16 + b}, {HWCellIndex(63, i), l2, -65, 23 - b},
        {HWCellIndex(0, i), l2, -63, 24 + b},  {HWCellIndex(i, 63), l1, -63, 28 + b},
    };
    for (const auto& s : scans) HWX_ScanEdges(grid, s.start, s.cells, s.step, 32, 256, out + s.base);
  }
  return 512;
}

i32 HWX_CrossingDensity(const u8* grid, u8* out, i32 mode) {
  if (mode == 0) {
    for (i32 i = 0; i < 64; ++i) {
      const i32 b = i >> 3;
      HWX_ScanOrientations(grid, HWCellIndex(0, i), kHalf, 1, 8, out + b, 0);
      HWX_ScanOrientations(grid, HWCellIndex(63, i), kHalf, -1, 8, out + 24 + b, 0);
      HWX_ScanOrientations(grid, HWCellIndex(i, 0), kHalf, 64, 8, out + 48 + b, 2);
      HWX_ScanOrientations(grid, HWCellIndex(i, 63), kHalf, -64, 8, out + 72 + b, 2);
    }
  } else if (mode == 2) {
    // Only 32 starts per family, each 32 cells long; the 63 - i forms walk from the far corner so
    // that these scans also stay inside.
    for (i32 i = 0; i < 32; ++i) {
      const i32 b = i >> 3;
      const Family f[8] = {
          {0, HWCellIndex(0, i), 65, 1},         {12, HWCellIndex(i, 0), 65, 1},
          {24, HWCellIndex(63, i), 63, 3},       {36, HWCellIndex(63 - i, 0), 63, 3},
          {48, HWCellIndex(63, 63 - i), -65, 1}, {60, HWCellIndex(63 - i, 63), -65, 1},
          {72, HWCellIndex(0, 63 - i), -63, 3},  {84, HWCellIndex(i, 63), -63, 3},
      };
      for (const Family& d : f) HWX_ScanOrientations(grid, d.start, kHalf, d.step, 4, out + d.slot + b, d.set);
    }
  } else if (mode == 3) {
    for (i32 i = 0; i < 32; ++i) {
      // The whole diagonal from a start at distance i from the corner, not just its half.
      const i32 cells = 64 - i;
      const i32 b = i >> 2;
      HWX_ScanOrientations(grid, HWCellIndex(0, i), cells, 65, 8, out + b, 1);
      HWX_ScanOrientations(grid, HWCellIndex(i, 0), cells, 65, 8, out + 24 + b, 1);
      HWX_ScanOrientations(grid, HWCellIndex(63, i), cells, 63, 8, out + 48 + b, 3);
      HWX_ScanOrientations(grid, HWCellIndex(63 - i, 0), cells, 63, 8, out + 72 + b, 3);
    }
  } else {
    // An unknown mode leaves out untouched and answers 0.
    return 0;
  }
  // Runs once, after the last scan, since a second pass would halve the values again.
  HalveAndClamp(out, 96);
  return 96;
}

i32 HWX_DirectionPresence(const u8* grid, u8* out) {
  static constexpr i32 kBase[4] = {0, 8, 16, 24};
  for (i32 i = 0; i < 64; ++i) {
    for (i32 s = 0; s < 4; ++s) {
      const Line l = FromSide(s, i);
      HWX_ScanPresence(grid, l.start, kHalf, l.step, 32, out + kBase[s] + (i >> 3));
    }
  }
  return 256;
}

i32 HWX_ZoneOrientation(const u8* grid, u8* out, u8* sqrtScratch) {
  // Rounded-down roots of 0 to 255, so the finished zone values lie in 0 to 15.
  for (i32 v = 0; v < 256; ++v) {
    i32 r = 0;
    while ((r + 1) * (r + 1) <= v) ++r;
    sqrtScratch[v] = static_cast<u8>(r);
  }
  for (i32 y = 0; y < 64; ++y) {
    for (i32 x = 0; x < 64; ++x) {
      const u8 cell = grid[HWCellIndex(x, y)];
      if (cell == 0) continue;
      for (i32 o = 0; o < 4; ++o) {
        if ((cell & kOrientationPairs[o]) == 0) continue;
        for (i32 zr = 0; zr < kZones; ++zr) {
          // Zones are 16 cells wide and start every 8, so they overlap by half. Row 20 belongs to
          // zones 1 (8 to 23) and 2 (16 to 31), and a cell counts in up to four zones.
          if (y < 8 * zr || y > 8 * zr + 15) continue;
          for (i32 zc = 0; zc < kZones; ++zc) {
            if (x < 8 * zc || x > 8 * zc + 15) continue;
            u8& at = out[(zr * kZones + zc) * 4 + o];
            // Weights are added to what out already holds, so the caller must have cleared it.
            at = static_cast<u8>(at + ZoneWeight((y - 8 * zr) >> 1, (x - 8 * zc) >> 1));
          }
        }
      }
    }
  }
  for (i32 i = 0; i < kZones * kZones * 4; ++i) out[i] = sqrtScratch[out[i]];
  return kZones * kZones * 4;
}

void HWX_ComputeFeatureBlocks(u32 size, u8* vector, const u16* ink, u8* grid, u32 type, u8* sqrtScratch) {
  // The blocks below rely on this clearing, as zone sums build on the old bytes.
  std::memset(vector, 0, size);
  switch (type) {
    case 1:
      HWX_PeripheralEdgesWide(grid, vector);
      HWX_DiagonalEdges(grid, vector + 512);
      break;
    case 2:
    case 3:
      HWX_PeripheralEdges(grid, vector);
      HWX_DiagonalEdges(grid, vector + 256);
      HWX_DrawPenUpLines(ink, grid);
      HWX_DirectionPresence(grid, vector + 768);
      // The caller may place sqrtScratch over the ink, as HWX_ExtractRawFeatures does, so this
      // block has to come after the last reader of the ink, HWX_DrawPenUpLines. Types 4 and 5 keep
      // the same order.
      if (type == 3) HWX_ZoneOrientation(grid, vector + 1024, sqrtScratch);
      break;
    case 4:
      HWX_PeripheralEdges(grid, vector);
      HWX_DiagonalEdgesHalf(grid, vector + 256);
      HWX_CrossingDensity(grid, vector + 512, 0);
      HWX_DrawPenUpLines(ink, grid);
      HWX_DirectionPresence(grid, vector + 608);
      HWX_ZoneOrientation(grid, vector + 864, sqrtScratch);
      HWX_CrossingDensity(grid, vector + 1060, 3);
      break;
    case 5:
      // Each offset is the sum of the block sizes before it: 256 + 96 + 288 + 96 + 256 + 196 + 96
      // makes the 1284 bytes of type 5.
      HWX_PeripheralEdges(grid, vector);
      HWX_CentralLayers(grid, vector + 256);
      HWX_DiagonalLayers(grid, vector + 352);
      HWX_CrossingDensity(grid, vector + 640, 0);
      HWX_DrawPenUpLines(ink, grid);
      HWX_DirectionPresence(grid, vector + 736);
      HWX_ZoneOrientation(grid, vector + 992, sqrtScratch);
      HWX_CrossingDensity(grid, vector + 1188, 2);
      break;
    default: break;
  }
}
