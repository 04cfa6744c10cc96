// Pre-classification of a jaso: its class in the model database from its
// kind, stroke count and the turn counts of its normalised points.
#pragma once
#include "core/types.h"
#include "hangul/prep.h"

// Kinds a caller asks for.
constexpr i32 kJasoKindInitial = 3;
constexpr i32 kJasoKindVowel = 4;
constexpr i32 kJasoKindFinal = 5;

// 0 vertical vowel, 1 horizontal vowel, 2 compound (and anything else); the
// vowel as KSA medial field bits.
u8 CLAS_GetJungsungType(u16 vowel);
// Turns of one coordinate over values first..n-1 read every second byte;
// moves of 4 or less against the direction are jitter.
i16 CLAS_GetTurnCount(const u8* coord, i32 first, i32 n);
// Normalises strokes first..end-1 of rec into out and answers its class,
// or -1 when the jaso cannot be normalised or has no class.
i16 CLAS_PreClassification(const PREPDATA* rec, i32 firstStroke, i32 endStroke, i32 kind, u16 vowel, JASOSAMPLE* out);
