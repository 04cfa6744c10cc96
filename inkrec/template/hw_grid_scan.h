// Scans along lines of the direction grid, counting into 8-bit feature
// bytes. A scan starts at a cell and moves by a fixed index step (+1 along a
// row, +64 down a column, +65 and +63 along the diagonals); a scan that would
// leave the grid stops there.
#pragma once
#include "core/types.h"

// The six directions not parallel to a scan and its three crossing
// orientations: set 0 for rows, 1 falling diagonals, 2 columns, 3 rising.
struct HWDirectionSet {
  u8 bits[6];
  u8 mask;
  u8 orientations[3];
};
const HWDirectionSet& HWX_DirectionSet(i32 set);

inline i32 HWCellIndex(i32 x, i32 y) { return y * 64 + x; }

// First inked cell: its bits at out[k * stride]; the next inked cell after
// an empty one: its bits at out[second + k * stride].
void HWX_ScanEdges(const u8* grid, i32 start, i32 n, i32 step, i32 stride, i32 second, u8* out);
// Up to 1 + layers cells that cross the scan, each counted by direction
// j = 0..5 of the set at out + layer * next + j * stride.
void HWX_ScanLayers(const u8* grid, i32 start, i32 n, i32 step, i32 stride, i32 next, u8* out, i32 set, i32 layers);
// Per inked cell and crossing orientation m: 2 for both directions, 1 for one.
void HWX_ScanOrientations(const u8* grid, i32 start, i32 n, i32 step, i32 stride, u8* out, i32 set);
// Each direction bit k met on the line adds 1 at out[k * stride] once.
void HWX_ScanPresence(const u8* grid, i32 start, i32 n, i32 step, i32 stride, u8* out);
