// Character classes: digits and Latin letters, and where a glyph sits
// against the x-height and the baseline.
#pragma once
#include "records/krd_types.h"

inline bool IsDigit(u16 c) { return c >= '0' && c <= '9'; }
inline bool IsUpper(u16 c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLower(u16 c) { return c >= 'a' && c <= 'z'; }
inline bool IsLatinLetter(u16 c) { return IsUpper(c) || IsLower(c); }
// c is the small letter given or its capital.
inline bool IsEitherCase(u16 c, char small) {
  return c == static_cast<u16>(small) || c == static_cast<u16>(small - 'a' + 'A');
}
// The Chinese characters the classifiers read.
inline bool IsChineseCode(u16 c) { return c >= 0x4E00 && c <= 0x9FA5; }

// 0 C O P S U V W X Z and their small forms: told apart by size only.
int IsUpperLowerCombinedCase(u16 code);
int IsUpperCaseOnly(u16 code);
int IsLowerCaseOnly(u16 code);
// + : a c e m n o r s u v w x z
int IsMidRange(u16 code);
// + : a e m n r
int IsMidRangeOnly(u16 code);
// ( ) @ j
int IsFullRange(u16 code);
// g j p q y
int IsMidLower(u16 code);
// g j q y
int IsMidLowerOnly(u16 code);
// , - . : _
int IsPunc(u16 code);
// 0 to o, C P S U V W X Z to small; the capital O stays.
u16 ToLowerCase(u16 code);
