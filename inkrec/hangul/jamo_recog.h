// Lone jamo: a consonant or a vowel written by itself, matched against the
// jaso models without a syllable around it.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "hangul/prep.h"

// The usual stroke count of each vowel, by vowel value; 0 for values
// without a vowel.
extern const i8 _cJUNGStrokes[32];

// Strokes first..end-1 as one consonant (1 to 8 strokes) or one vowel (1 to
// 5); 1 when result holds a candidate. Codes stay KSA field bits.
i16 zelRecognizeJasoConsonant(RCCONTEXT* rc, ZelInk* ink, i32 first, i32 end, InkC* buf, RCRESULT* result);
i16 zelRecognizeJasoVowel(RCCONTEXT* rc, ZelInk* ink, i32 first, i32 end, InkC* buf, RCRESULT* result);
// Adds one entry to a list kept sorted, one entry per code.
void zelAddCandToResult(RCRESULT* result, const CandEntry* cand, i32 max);
// 0 when the vowel's strokes sit where that vowel's cannot, or when a user
// vowel set leaves it out.
i16 ConfirmJungsungJaso(const u16* vowel, const PREPDATA* prep);
