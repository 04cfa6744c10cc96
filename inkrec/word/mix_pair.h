// Hangul against Latin, digit and symbol look-alikes in mixed lists.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// Kinds of a candidate code.
enum MixKind : i32 { kMixSymbol = 0, kMixJamo = 1, kMixSyllable = 2, kMixAlnum = 3, kMixOther = 4 };

i32 MIXPAIR_ClassifyCandKinds(const RCCONTEXT* rc, const RCRESULT* list, u16* firstCodes, i32* kindCount);
// The code the shape rules pick for the list's first code, 0 for none.
u16 MIXPAIR_DecideLookalike(const RCCONTEXT* rc, const InkC* inkc, CvtData* cvt, const RCRESULT* list,
                            const u16* firsts, void* jungInfo);
// The same for a syllable against a lone jamo, read on the syllable
// recogniser's sampled points (jungInfo, a JUNGCANDINFO); may itself put a
// syllable first.
u16 MIXPAIR_DecideSyllableLookalike(const RCCONTEXT* rc, const InkC* inkc, RCRESULT* list, const u16* firsts,
                                    const void* jungInfo);
// May move a look-alike of the first code to the front; the kind of the
// list's first entry afterwards.
i32 MIXPAIR_PairwiseRecognize(RCCONTEXT* rc, InkC* inkc, CvtData* cvt, RCRESULT* list, void* jungInfo);
