// Consonant pair rules: geometry tests for one look-alike pair of consonants
// at a time, and the machinery that reorders a candidate list on their
// verdicts. A verdict is 0 (no opinion), a code (preferred) or a code with
// kPairDecided set (decided; its rival is penalised).
#pragma once
#include "core/ink.h"
#include "core/types.h"
#include "hangul/consonant_codes.h"
#include "hangul/hangul_cand.h"
#include "hangul/prep.h"

constexpr u16 kPairDecided = 0x0040;
constexpr u16 kPairCodeMask = 0xFC1F;
constexpr u16 Decided(u16 code) { return code | kPairDecided; }
// Added to a rival that a rule decided against.
constexpr i16 kPairRivalPenalty = 20;

// The segmentation record the consonant rules of a syllable measure.
extern const PREPDATA* _pudPdata;

i16 PAIR_ExistInCand(const HANGULCAND* list, i16 n, i16 i, u16 code);
// rivals is {count, codes...}.
void PAIR_MakeGoodCand(HANGULCAND list[4], i16* n, i16 i, u16 code, const u16 rivals[], u8 done[4]);

// One-stroke ㄱ/ㄴ and ㄹ/ㄱ on the consonant sample.
u16 PAIR_DistinctGiyuk_Niun(const JASOSAMPLE* t, u16 c);
u16 PAIR_PairRIUL_GIYUK(const JASOSAMPLE* t, u16 c);
// Two-stroke ㄲ/ㅈ and ㅅ/ㅈ; the ㅈ-candidate test reads strokes s, s+1
// of _pudPdata.
u16 PAIR_DistinctGG1Jiut2(const JASOSAMPLE* t);
u16 PAIR_DistinctJiut1GG2(i8 s);
u16 PAIR_DistinctSiot_Jiut(const JASOSAMPLE* t, u16 c);
// One-stroke ㄷ/ㄹ on stroke s of _pudPdata; the plain test answers 1 (ㄷ),
// 2 (ㄹ) or 0.
u16 PAIR_newDistinctDigut_Riul(i8 s, u16 c);
i16 PAIR_DistinctDigut_Riul(i8 s);
// Opening angle at ink point p of stroke s of the normalised ink; 151 when
// the right arm rises over the left one, 0 when it cannot be measured.
i16 PAIR_BetweenAngle(i16 s, i16 p);
// ㄹ/ㅌ and ㅁ/ㅂ, reading both the sample and the normalised ink.
u16 PAIR_PairRIUL_TIUT(const InkC* ink, const JASOSAMPLE* t, u16 c);
u16 PAIR_PairMIUM_BIUP_1(const InkC* ink, const JASOSAMPLE* t, u16 c);
u16 PAIR_PairMIUM_BIUP_2(const InkC* ink, const JASOSAMPLE* t, u16 c);
