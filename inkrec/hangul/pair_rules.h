// Jaso pair rules: geometry tests for one look-alike pair of jamo at a time,
// and the machinery that reorders a candidate list on their verdicts. In a
// syllable a verdict is 0 (no opinion), a code (preferred) or a code with
// kPairDecided set (decided; its rival is penalised).
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/ink_rect.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "hangul/consonant_codes.h"
#include "hangul/hangul_cand.h"
#include "hangul/prep.h"
#include "hangul/vowel_codes.h"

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

// Lone jamo. The dispatchers restore the written aspect of _udSampling (and,
// for vowels, of _udPrepData and the ink points) with box, then may move one
// code of list to the top. The codes are still jaso field bits.
i16 PAIR_IsInCands(const RCRESULT* list, u16 code);
void PAIR_JasoConsonantRules(const RCCONTEXT* rc, RCRESULT* list, InkC* ink, const InkRect* box);
void PAIR_JasoVowelRules(const RCCONTEXT* rc, RCRESULT* list, InkC* ink, const InkRect* box);
// list merges both readings; conTop and vowTop top the separate lists.
void PAIR_JasoConsonantVowelRules(const RCCONTEXT* rc, RCRESULT* list, u16 conTop, u16 vowTop, i16 conDist, InkC* ink,
                                  const InkRect* box);

// Lone consonants, on the restored _udSampling.
u16 PAIR_DistinctDigut_Riul2(u16 c);
u16 PAIR_DistinctRiul_Tiut(u16 c, const InkRect* r);
// Pushes the whole list down when the strokes do not run as a ㅅ does.
void Confirm_2stk_SIOT(RCRESULT* list);

// Lone vowels, on the restored _udSampling unless the points are given.
u16 PAIR_DistinctAA_OO(const BytePoint* p, i32 n, u16 c);
u16 PAIR_DistinctEO_UU(const BytePoint* p, i32 n, u16 c);
u16 PAIR_DistinctEO_II(const BytePoint* p, i32 n, const InkRect* r);
// 1 when stroke s of the ink is flatter than 45 degrees, else 2.
i16 PAIR_DistinctEU_II(const InkC* ink, i16 s);
u16 PAIR_DistinctUI_EOI();
u16 PAIR_DistinctUI_YU();
u16 PAIR_DistinctUI_YEO();
u16 PAIR_DistinctEO_EUI();

// One jamo that reads both as a consonant and as a vowel. The two-way tests
// answer 1 for the first code of their pair, 2 otherwise; m is the larger
// side of the sample's box.
i16 PAIR_DistinctSIOT_AA();
i16 PAIR_DistinctJIUT_AA();
i16 PAIR_DistinctKIUK_AA();
i16 PAIR_DistinctTIUT_AA();
i16 PAIR_DistinctTIUT_YEO();
i16 PAIR_DistinctMIUM_AI();
i16 PAIR_DistinctDigut_Riul2_II();
u16 PAIR_DistinctAA_OO_NIUN(u16 c);
u16 PAIR_DistinctEO_UU_GIYUK(u16 c, i32 m);
u16 PAIR_DistinctSIOT_OO_1Stk(u16 c, i32 m);
u16 PAIR_DistinctSIOT_OO_2Stk(u16 c);
u16 PAIR_DistinctCHIUT_UI();
u16 PAIR_DistinctJIUT_YU(u16 c);
u16 PAIR_DistinctPIUP_YU(u16 c);
u16 PAIR_DistinctGiyuk_EU(u16 c);
u16 PAIR_DistinctNiun_EU(u16 c, i32 m);
u16 PAIR_DistinctEU_DIGUT_RIUL();
