// Accent against accent: the template match settles the base of an accented
// letter better than its accent, so the accent is decided again from the
// shape and size of the accent stroke, keeping the base letter.
#pragma once
#include "core/features.h"
#include "core/rc_context.h"
#include "core/types.h"

// Re-decides the accent of the top of the top-20 arrays from its top stroke.
void Latin1_LatinEx_AccentPairWise(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx);
// Two dots against the double acute (ö against ő, ü against ű).
void LatinDieresisAccentPair(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx);
// The dieresis (which 0) or double-acute letter of an accent-table row; 0
// when the row has neither.
u16 GetDoubleAccentCode(i32 row, i32 which);

// Dot-sized against the tallest other stroke of the stroke buffer.
i32 IsTwoDotAccentSize(const CvtData* d, i32 a, i32 b);
i32 IsDotAccentSize(const CvtData* d, i32 s);

// Shape of one stroke between its end hooks: direction of the chord, the
// side and depth of its bow, and the bend at the deepest point. Any place may
// be null; 0 when all are.
i32 GetAccentShapeInfo(const FetStroke* r, u16* theta, u16* side, u8* depth, u16* bend);
// The longer side of the record's point box; fills the record's box fields.
u8 GetStrokeExtent(FetStroke* r);

// The accent rules: stroke s of f is the accent; each answers an AccentType.
i32 pair_acute_from_caron(FetStroke* f, i32 s);
i32 pair_caron_from_acute(FetStroke* f, i32 s);
i32 pair_macron_from_acute(FetStroke* f, i32 s);
i32 pair_acute_from_circumflex(FetStroke* f, i32 s);
i32 pair_circumflex_from_acute(FetStroke* f, i32 s);
i32 pair_acute_from_macron(FetStroke* f, i32 s);
i32 pair_grave_from_macron(FetStroke* f, i32 s);
i32 pair_acute_from_grave(FetStroke* f, i32 s);
i32 pair_macron_from_caron(FetStroke* f, i32 s);
i32 pair_caron_from_circumflex(FetStroke* f, i32 s);
i32 pair_ring_from_caron(FetStroke* f, i32 s);
i32 pair_tilde_from_caron(FetStroke* f, i32 s);
i32 pair_tilde_from_macron(FetStroke* f, i32 s);
i32 pair_circumflex_from_macron(FetStroke* f, i32 s);
i32 pair_circumflex_from_ring(FetStroke* f, i32 s);
