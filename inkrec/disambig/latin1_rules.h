// Latin-1 and Latin Extended-A rules: re-decide the top of the top-20 arrays
// among plain letters and their accented, cedilla and ogonek relatives.
#pragma once
#include "core/features.h"
#include "core/rc_context.h"
#include "core/types.h"

// d is the engine stroke buffer of the character; 1 always.
i32 Eng_Latin1_EX_PairWiseRecognition(CvtData* d, FetStroke* f, RCCONTEXT* ctx);
// Plain letters against their hooked and barred relatives, and the thorn.
void Latin_Eng_Pairwise(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx);
// Base, accent, cedilla and size rules of an accented top.
void Latin1_LatinEx_PairWiseRecognition(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx);
// Reads the body of an accented top again; flags are those of place 0.
void Latin1_LatinEx_BasePairWise(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx, u16 flags);
// The letter of accent-table row with the top's accent, or the most similar
// accent the languages allow; 1 when the top was replaced.
i32 ChangeBaseByRegion(const RCCONTEXT* ctx, i32 row);
void LatinCedillaPair(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx);
// Ç ç Ą ą Ę ę Į į Ķ ķ Ļ ļ Ņ ņ Ŗ ŗ Ş ş Ţ ţ Ų ų and Ģ.
i32 HasLatinCedilla(u16 code);
// í against ĺ by the size of the body against the writing area.
void LatinSizeSensitivePair(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx);
// The caron of Ľ and ľ against the acute of Ĺ and ĺ; 1.
i32 LatinExAPairWiseRecognition(const RCCONTEXT* ctx, const CvtData* d, FetStroke* f);

i32 Thorn_Pairwise(u16 t, i32 n, u16 flags, FetStroke* f);
i32 pair_ed_from_13a_1(const CvtData* d, FetStroke* f);
// s is the accent stroke, t the top code.
i32 pair_013a_from_013e(FetStroke* f, i32 s, u16 t);
i32 pair_0139_from_013d(FetStroke* f, i32 s, u16 t);
// Where the accent sits against the stem: 1 beside an upright stem, 2 over
// it, 3 when the stem is not upright.
i32 GetAccentSideOfStem(FetStroke* f, i32 s);

// What the rules of the top share: r replaces the top unless it is the top
// or the languages reject it; a basic letter that replaces a letter of
// another range (or any letter, with keepBasicFlags false) clears the
// selector bits of place 0.
void ReplaceLatinTop(const RCCONTEXT* ctx, i32 r, bool keepBasicFlags);
// The strokes outside first..last refitted to the grid into body, which is
// cleared first.
void ExtractLetterBody(const FetStroke* f, i32 n, FetStroke* body, i32 first, i32 last);
