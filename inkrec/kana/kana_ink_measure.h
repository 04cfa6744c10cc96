// Measures on a kana's raw ink, where small loops and turns that the 12
// feature points smooth away are still visible.
#pragma once
#include "core/features.h"
#include "core/types.h"
#include "kana/kana_ink.h"

namespace kana {

// Source index of feature point i of stroke k: its ink point's index.
i32 Src(const CvtData* cvt, i32 k, i32 i);
// The 5-tap smoothed ink point j of stroke k; false outside the stroke.
bool Sm(const InkCInd* ink, i32 k, i32 j, InkPoint* out);
// Size of the loop the ink run i..j of stroke k closes when split at m; 0
// when the runs do not cross or the indexes leave the stroke.
i32 Loop(const InkCInd* ink, i32 k, i32 i, i32 j, i32 m);
// Ink points of stroke k and their number.
const InkPoint* InkOf(const InkCInd* ink, i32 k, i32* n);

// The smoothed ink points around the apex of the last right bulge of
// stroke k (points 2..11), a third (third) or half of the way to the ink of
// its neighbouring feature points; false when they cannot be had.
bool ApexPoints(const InkCInd* ink, const CvtData* cvt, i32 k, i32 apex, bool third, InkPoint* A, InkPoint* B,
                InkPoint* C);

// The smoothed ink points at the apex of the last right bulge of stroke k
// (points 2..11) and at the ink of its neighbouring feature points.
bool BulgePoints(const InkCInd* ink, const FetStroke* fet, const CvtData* cvt, i32 k, InkPoint* A, InkPoint* B,
                 InkPoint* C);

}  // namespace kana

// How stroke k turns at its last right bulge: 1 clockwise (a loop), 2 running
// on downward or anticlockwise, 0 when it cannot tell.
u32 KANAPAIR_GetBulgeTurn(const InkCInd* ink, const FetStroke* fet, const CvtData* cvt, i32 k);
// 1 when the ink points i0..i1 of a stroke curl round a lowest (mode 1) or
// left-most (mode 0) point with a bulge of at least t percent on its far side.
u32 KANAPAIR_FindCurlTurn(const InkPoint* pts, i32 n, i32 i0, i32 i1, i32 t, i32 mode);
