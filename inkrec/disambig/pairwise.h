// Pairwise discrimination of look-alike candidates of one character.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// Language and mode masks that choose the rule sets.
constexpr u32 kLatin1Lang1 = 0x7FBF7FFF;       // nEuroLang1: run the Latin-1 rules
constexpr u32 kLatinLang2 = 0x003FFC00;        // nEuroLang2: Latin languages of the second mask
constexpr u32 kAccentShapeLang1 = 0x08295ECE;  // nEuroLang1: accents judged by their shape
constexpr u32 kAccentPlainLang1 = 0x77962131;  // nEuroLang1: accents left to the tables
constexpr u32 kAlnumClasses = 0x3C0;           // nRecMode: letters, digits, symbols
constexpr u32 kMixShapePenalty = 0x3F8;        // nMixMode: mixed classes with a shape penalty

// Re-decides the first candidate of list by the shape of the ink, promotes
// the decided code and re-levels the distances; 0 when the list is empty or
// its first code is 0 or 5 (nothing to decide), else 1. The top-20 arrays
// must mirror the list, the engine stroke buffer hold the character.
i32 PairWiseRecognizer(RCRESULT* list, InkC* ink, FetStroke* features, RCCONTEXT* ctx);

// The alphanumeric rules on the top-20 arrays. 0 when a single straight
// stroke emptied the arrays, else 1.
i32 AlnumPairWiseRecognition(RCCONTEXT* ctx, InkC* ink, FetStroke* features);
