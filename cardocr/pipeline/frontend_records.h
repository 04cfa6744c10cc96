// Records the front end stages share with the rest of the engine.
#pragma once

#include "pipeline/image/img_types.h"

// Four 16-bit edges, in the order getPointInSrcImg unpacks them: left and right share one word,
// top and bottom the next.
struct BoundBox {
  i16 left;
  i16 right;
  i16 top;
  i16 bottom;
};

struct ImageSizeInfo {
  i32 srcWidth;
  i32 srcHeight;
  i32 width;
  i32 height;
  i32 rotWidth;
  i32 rotHeight;
  // Multiplying a downsampled coordinate by factor gives the full-size one: with factor 5, column
  // 20 stands for column 100.
  i32 factor;
  i32 downWidth;
  i32 downHeight;
  i32 edgeWidth;
  i32 edgeHeight;
};

struct BlockRect {
  u8* pixels;
  BoundBox box;
  i32 angle;
};

// Declaring the name is enough here, because TextBlock only stores pointers to it and needs no
// size.
struct LayoutNode;

struct TextBlock {
  LayoutNode* line[30];
  i32 lineCount;
  BoundBox box;
};

struct LayoutContext {
  // Text-finder state.
  i32 stripLeft[100];
  i32 stripRight[100];
  i32 stripTop[100];
  i32 stripBottom[100];
  i32 boxValid[160];
  u8* rowEdgeSum;
  u8* colEdgeSum;
  u8* edgeImage;
  BoundBox* boxes;
  i32 areaLeft;
  i32 areaRight;
  i32 areaTop;
  i32 areaBottom;
  i32 topGapStart;
  i32 bottomGapStart;
  i32 topGapLength;
  i32 bottomGapLength;
  i32 rowStripCount;
  i32 colStripCount;
  i32 mapWidth;
  i32 mapHeight;
  i32 curLeft;
  i32 curRight;
  i32 curTop;
  i32 curBottom;
  i32 boxCount;

  BlockRect* blocks[50];
  TextBlock* textBlocks[50];
  BoundBox textArea;
  u8* workBuffer;
  i32 workBufferSize;
  i32 textBlockCount;
  i32 blockCount;
  i32 skew;
};

extern i16 g_sProcRate;

// Raises the progress by n, never past 98.
void AdvanceProcessRate(i32 n);
