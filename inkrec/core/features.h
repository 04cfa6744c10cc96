// The engine stroke buffer and the per-stroke feature records that the
// template matcher and every shape rule read.
#pragma once
#include "core/cvt_data.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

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
