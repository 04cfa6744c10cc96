// The working record of block binarization, kept in the LayoutContext.
#pragma once
#include "records/krd_types.h"

struct BinarizeState {
  // The four line arrays share one length, so a line index must stay within 0 to 2399.
  i32 lineMean[2400];
  u8 lineDiff[2400];
  u8 lineMin[2400];
  u8 lineMax[2400];
  i32 bandStart[80];
  i32 bandEnd[80];
  i32 cellStart[80];
  i32 cellEnd[80];
  // One counter for each byte value, 0 to 255.
  i32 greyHist[256];
  i32 gradHist[256];
  i32 rowBase;
  i32 col;
  i32 row;
  i32 localMax;
  i32 localMin;
  i32 pixelValue;
  i32 lowThresh;
  i32 highThresh;
  i32 stepLimit;
  i32 midThresh;
  i32 dirMin[4];
  i32 dirMax[4];
  i32 cellX0;
  i32 cellX1;
  i32 cellY0;
  i32 cellY1;
  i32 imageWidth;
  i32 imageHeight;
  // Plain pointers: this record frees neither buffer.
  u8* grey;
  u8* out;
  i32 mean;
  i32 spare;
  i32 contrast;
  i32 histLow;
  i32 histHigh;
};
