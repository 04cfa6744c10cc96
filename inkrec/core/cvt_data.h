// The engine stroke buffer: the ink of one character converted to strokes
// with their boxes, before resampling and feature extraction.
#pragma once
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

constexpr int kMaxCvtStrokes = 6;
constexpr int kCvtStrokePoints = 500;
constexpr int kFetPoints = 12;

// minX..maxY, then cx = (minX + maxX) >> 1, cy likewise, size = max(w, h),
// w = max(maxX - minX, 1), h = max(maxY - minY, 1).
struct CvtBox {
  u16 minX;
  u16 minY;
  u16 maxX;
  u16 maxY;
  u16 cx;
  u16 cy;
  u16 size;
  u16 w;
  u16 h;
};

struct CvtStroke {
  u16 nPts;
  ZelPoint points[kCvtStrokePoints];
  u16 srcIndex[kFetPoints];
  CvtBox box;
};

struct CvtData {
  u8 nStrokes;
  CvtStroke strokes[kMaxCvtStrokes];
  CvtBox box;
};

// Centre, width, height and size of a box whose edges are set.
void FinishCvtBox(CvtBox* b);
i32 Ink2engData(const RCCONTEXT* ctx, const InkC* ink, CvtData* d);
void SizeNormalize(const CvtData* d, ZelPoint* p);
// Scales the strokes' points, and the box SizeNormalize reads, to a fine
// unit for resampling; answers the box as it was, for the caller to put back.
CvtBox ToFineUnit(CvtData* d);
