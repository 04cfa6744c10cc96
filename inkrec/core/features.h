// The engine stroke buffer and the per-stroke feature records that the
// template matcher and every shape rule read.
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

struct FetStroke {
  u16 preclass;
  u16 nCoord;
  BytePoint xy[kFetPoints];
  u8 minX;
  u8 minY;
  u8 maxX;
  u8 maxY;
  u8 topIdx;
  u8 botIdx;
};

extern CvtData _cvtData;
// Readers test it for null before touching the stroke buffer.
extern CvtData* _pcvtData;
// Features of the character recognised last, one per stroke.
extern FetStroke _pFet[kMaxCvtStrokes];

// u16[16], entry i = 0x8000 >> i.
extern const u16 _unBitOp[16];

// Centre, width, height and size of a box whose edges are set.
void FinishCvtBox(CvtBox* b);
i32 Ink2engData(const RCCONTEXT* ctx, const InkC* ink, CvtData* d);
void SizeNormalize(const CvtData* d, ZelPoint* p);
i32 GetFeature(CvtData* d, FetStroke* f);

i32 GetDirS2E(const CvtStroke* r);
i32 GetPtQuadrant(i32 x, i32 y);
i32 GetPosSpt(const CvtStroke* r);
i32 GetPosEpt(const CvtStroke* r);
i32 NumDownStroke(const CvtStroke* r, i32 start, i32 count);
i32 GetNumDown(const CvtStroke* r);
i32 GetYTurnCount(const FetStroke* f);

i32 ExtractBodyFet(const FetStroke* f, i32 n, FetStroke* out, i32 first, i32 last);
void FetSizeNormalize(const InkRect* box, BytePoint* p);
void CalcPositionPreclass(FetStroke* f);
