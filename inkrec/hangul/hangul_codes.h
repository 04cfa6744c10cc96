// The Hangul recogniser's one internal code (KSA: marker bit 15, initial in
// bits 14..10, medial in 9..5, final in 4..0) and its conversion to the
// caller's code set: KS X 1001 (KSC), its johab annex (KSSM) or Unicode.
#pragma once
#include <array>

#include "core/types.h"

inline constexpr u32 kKsaMarker = 0x8000;
inline constexpr u32 kKscNone = 0x3F3F;

// Field value to number in Unicode order: row 0 initial, 1 medial, 2 final;
// 0 where the value has no jamo in that place.
extern const std::array<i32, 96> _nKSA2Seq;
// Unicode number of an initial, medial or final (0 = none) to its field
// bits in place.
extern const std::array<u16, 19> _unKsaChoBits;
extern const std::array<u16, 21> _unKsaJungBits;
extern const std::array<u16, 28> _unKsaJongBits;
// Vowel value to its compatibility jamo or KS X 1001 code; consonant value
// to its KS X 1001 code; 0x3F3F where there is none.
extern const std::array<u16, 32> _unKsaJung2Unicode;
extern const std::array<u16, 32> _unKsaJung2Ksc;
extern const std::array<u16, 32> _unKsaCho2Ksc;
// Field value to the johab 5-bit value as initial, medial and final.
extern const std::array<std::array<u16, 3>, 32> _unKsa2KssmField;
// The 2350 syllables of KS X 1001 in its order, as KSA codes (rising).
extern const std::array<u16, 2350> uKSC_KSA;
// Per initial value v: the number of syllables whose initial is below v;
// the last entry is the last index.
extern const std::array<u16, 32> uKscIndex;

u32 CODE_Ksa2Ksc(u32 code, u32 mode);
u32 CODE_Ksa2Kssm(u32 code);
u32 CODE_Ksa2Unicode(u32 code);
// 0x8000 for anything that is not Hangul.
u32 CODE_Unicode2Ksa(u32 u);
u32 CODE_KsaCodeChange(u32 code, u32 mode);
// Non-Hangul codes pass unchanged.
u32 CODE_UnicodeCodeChange(u32 code, u32 mode);
// A lone consonant moved to the final field for johab output; ㄸ ㅃ ㅉ,
// which cannot be finals, stay initials.
u32 ConvertKSA_Consonant_ForKSSM(u32 code);
