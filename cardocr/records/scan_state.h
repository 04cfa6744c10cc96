// The row and column scans' working record, kept in the LayoutContext and
// overwritten for every region.
#pragma once
#include "records/krd_types.h"

inline constexpr i32 kMaxSegments = 8;
inline constexpr i32 kMaxBands = 8;
inline constexpr i32 kMaxCuts = 100;
inline constexpr i32 kItalicBins = 2400;

struct ScanState {
  i32 rowCount;
  i32 colCount;
  i32 segStart[kMaxSegments];
  i32 segEnd[kMaxSegments];
  // Per segment, per band (counted from larger y, or larger x): the last
  // blank row or column before the band's ink and the first one after it.
  i32 bandLo[kMaxSegments][kMaxBands];
  i32 bandHi[kMaxSegments][kMaxBands];
  i32 bandCount[kMaxSegments + 1];
  i32 cutStart[kMaxCuts];
  i32 cutEnd[kMaxCuts];
  i32 cutTop[kMaxCuts];
  i32 cutBottom[kMaxCuts];
  u8 italicHist[4][kItalicBins];
};
