// Scan primitives over the direction grid.
#include "template/hw_grid_scan.h"

#include "core/int_math.h"
#include "template/hw_features.h"

namespace {

// Walks lines of grid cells and adds what it meets to feature bytes spaced by stride. The scans
// share the bounds test and the counting helpers, and those that care about crossing directions
// take their masks from this table. Counts are added to what out already holds, so the caller must
// set its starting values.
const HWDirectionSet kSets[4] = {
    {{HW_DIR_SE, HW_DIR_S, HW_DIR_SW, HW_DIR_NW, HW_DIR_N, HW_DIR_NE}, 0xEE, {0x22, 0x44, 0x88}},
    {{HW_DIR_E, HW_DIR_S, HW_DIR_SW, HW_DIR_W, HW_DIR_N, HW_DIR_NE}, 0xDD, {0x11, 0x44, 0x88}},
    {{HW_DIR_E, HW_DIR_SE, HW_DIR_SW, HW_DIR_W, HW_DIR_NW, HW_DIR_NE}, 0xBB, {0x11, 0x22, 0x88}},
    {{HW_DIR_E, HW_DIR_SE, HW_DIR_S, HW_DIR_W, HW_DIR_NW, HW_DIR_N}, 0x77, {0x11, 0x22, 0x44}},
};

// Only the linear index is tested: a +1 step past a row's end lands in the next row, so n has to
// end the scan at the edge.
bool OnGrid(i32 pos) { return pos >= 0 && pos < HW_GRID_BYTES; }

void Bump(u8* out, i32 at) { out[at] = to_u8(out[at] + 1); }

void CountBits(u8 cell, u8* out, i32 stride) {
  for (i32 k = 0; k < 8; ++k) {
    if ((cell & (1u << k)) != 0) Bump(out, k * stride);
  }
}

// Bytes are placed by the direction's position j in the set, not by its bit number as in
// CountBits.
void CountMaskedBits(u8 cell, const HWDirectionSet& set, u8* out, i32 stride) {
  for (i32 j = 0; j < 6; ++j) {
    if ((cell & set.bits[j]) != 0) Bump(out, j * stride);
  }
}

// Searches from pos while the budget lasts; counts and answers true on a hit.
bool SearchLayer(const u8* grid, i32* pos, i32* budget, i32 step, const HWDirectionSet& set, u8* out, i32 stride) {
  while (*budget >= 0 && OnGrid(*pos)) {
    const u8 cell = grid[*pos];
    if ((cell & set.mask) != 0) {
      CountMaskedBits(cell, set, out, stride);
      return true;
    }
    *pos += step;
    --*budget;
  }
  *budget = -1;
  return false;
}

}  // namespace

// The mask folds any number into the table, so 5 gives set 1.
const HWDirectionSet& HWX_DirectionSet(i32 set) { return kSets[set & 3]; }

void HWX_ScanEdges(const u8* grid, i32 start, i32 n, i32 step, i32 stride, i32 second, u8* out) {
  bool seen = false;
  bool prevInked = false;
  i32 pos = start;
  for (i32 c = 0; c < n && OnGrid(pos); ++c, pos += step) {
    const u8 cell = grid[pos];
    if (!seen) {
      if (cell != 0) {
        CountBits(cell, out, stride);
        seen = true;
      }
    } else if (cell != 0 && !prevInked) {
      CountBits(cell, out + second, stride);
      return;
    }
    prevInked = cell != 0;
  }
}

void HWX_ScanLayers(const u8* grid, i32 start, i32 n, i32 step, i32 stride, i32 next, u8* out, i32 set, i32 layers) {
  const HWDirectionSet& s = HWX_DirectionSet(set);
  i32 pos = start;
  i32 budget = n - 1;
  SearchLayer(grid, &pos, &budget, step, s, out, stride);
  for (i32 layer = 1; layer <= layers; ++layer) {
    if (budget <= 2) continue;
    // A hit leaves pos on its cell, so the search resumes two cells on, at a cost of 3. With n = 6
    // and a hit at cell 0, the budget falls from 5 to 2 and cells 2 to 4 are searched.
    pos += 2 * step;
    budget -= 3;
    SearchLayer(grid, &pos, &budget, step, s, out + layer * next, stride);
  }
}

void HWX_ScanOrientations(const u8* grid, i32 start, i32 n, i32 step, i32 stride, u8* out, i32 set) {
  const HWDirectionSet& s = HWX_DirectionSet(set);
  i32 pos = start;
  for (i32 c = 0; c < n && OnGrid(pos); ++c, pos += step) {
    const u8 cell = grid[pos];
    if (cell == 0) continue;
    for (i32 m = 0; m < 3; ++m) {
      const u8 both = cell & s.orientations[m];
      if (both == 0) continue;
      // In set 0, a cell of 0x22 adds 2 to the first byte, 0x02 adds 1, and 0x11 adds nothing.
      const i32 add = both == s.orientations[m] ? 2 : 1;
      out[m * stride] = to_u8(out[m * stride] + add);
    }
  }
}

void HWX_ScanPresence(const u8* grid, i32 start, i32 n, i32 step, i32 stride, u8* out) {
  u8 met = 0;
  i32 pos = start;
  for (i32 c = 0; c < n && OnGrid(pos) && met != 0xFF; ++c, pos += step) {
    // Bits already met are removed first: 0x03 then 0x06 counts bits 0 and 1, then only bit 2.
    const u8 fresh = grid[pos] & static_cast<u8>(~met);
    CountBits(fresh, out, stride);
    met |= fresh;
  }
}
