// Ink conversion into the one-character InkC, and resampling of strokes to a
// fixed number of points at equal arc length that keeps sharp corners.
#pragma once
#include "core/cvt_data.h"
#include "core/engine_state.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

i32 Ink2InkC(InkC* out, const ZelInk* in);
// Strokes f .. e-1 of in.
i32 Ink2InkC2(const ZelInk* in, i32 f, i32 e, InkC* out);

i32 newPreprocessing(CvtData* d);
// Resamples every stroke to N points (N <= 12) and records source indexes.
void newSimplyLine(CvtData* d, i32 N);
// The same into the caller's scratch of N points (N <= 24), no source indexes.
void CustomSimplyLine(CvtData* d, i32 N, ZelPoint* scratch);
// N points per stroke on the 0..100 grid; 0 for N outside 1..24 or bad ink.
i32 ResampleInk(const RCCONTEXT* ctx, const InkC* ink, CvtData* d, i32 N);
// Respaces n byte points in place.
i32 RegulateSamplePts(BytePoint* p, i32 n);

i16 newGetMaxAngle(u32 last, u32 i, const CvtStroke* r, u16* dist, u16* corner);
i16 newFindInnerPoint(InkPoint a, InkPoint b, InkPoint* out, u32 back);
