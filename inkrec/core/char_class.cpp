/*
 * Sorts character codes into classes by range and parity, converts case, and decides whether a
 * code is allowed by the recognition mode and the user character set. The case conversions first
 * ask the class tests, and their offsets hold only for codes those tests accept. IsSameMode is the
 * combined check: the mode bits and languages in the context come first, then the global user set
 * narrows the answer. That set limits only the classes it has a member of.
 */
#include "core/char_class.h"

#include "core/kana_class.h"

const u16 _latin1Symbol[32] = {0x20AC, 0x203B, 0x00B8, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                               0x2039, 0x0152, 0x20B4, 0x2116, 0x0020, 0x0020, 0x201B, 0x2032, 0x201C, 0x201D, 0x2022,
                               0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0020, 0x0020, 0x0178};

// The row number is the digit's value, which lets one lookup serve both directions. Superscripts 1
// to 3 lie in Latin-1, apart from the others, so no fixed offset would do.
const u16 _SquareNumTbl[10][2] = {{'0', 0x2070}, {'1', 0x00B9}, {'2', 0x00B2}, {'3', 0x00B3}, {'4', 0x2074},
                                  {'5', 0x2075}, {'6', 0x2076}, {'7', 0x2077}, {'8', 0x2078}, {'9', 0x2079}};

namespace {

bool In(u16 c, u16 lo, u16 hi) { return c >= lo && c <= hi; }
bool Even(u16 c) { return (c & 1) == 0; }
bool Odd(u16 c) { return (c & 1) == 1; }

// Cyrillic extension letters: upper-case codes; the lower case is code + 1.
constexpr u16 kCyrillicExtUpper[] = {0x0490, 0x0492, 0x0496, 0x049A, 0x04A2, 0x04AE, 0x04B0, 0x04BA, 0x04D8, 0x04E8};

bool IsCyrillicExtUpper(u16 c) {
  for (u16 u : kCyrillicExtUpper) {
    if (c == u) return true;
  }
  return false;
}

// The test for zero keeps c - 1 from wrapping to 0xFFFF.
bool IsCyrillicExtLower(u16 c) { return c > 0 && IsCyrillicExtUpper(static_cast<u16>(c - 1)); }

bool IsAsciiPunct(u16 c) { return In(c, 0x21, 0x2F) || In(c, 0x3A, 0x40) || In(c, 0x5B, 0x60) || In(c, 0x7B, 0x7E); }

}  // namespace

i32 IsUpperAlpha(u16 c) { return In(c, 'A', 'Z'); }
i32 IsLowerAlpha(u16 c) { return In(c, 'a', 'z'); }
i32 IsNumericMode(u16 c) { return In(c, '0', '9'); }

i32 IsUpperEuropean(u16 c) {
  // In the paired blocks parity tells the case, but it flips: capitals are even up to 0x137, odd
  // from 0x139 to 0x148, and even again from 0x14A. So 0x141 is a capital and 0x142 its small
  // letter. 0xD7 is left out because it is the multiplication sign.
  return In(c, 0xC0, 0xD6) || In(c, 0xD8, 0xDE) || (In(c, 0x100, 0x137) && Even(c)) ||
         (In(c, 0x139, 0x148) && Odd(c)) || (In(c, 0x14A, 0x177) && Even(c)) || c == 0x178 || c == 0x179 ||
         c == 0x17B || c == 0x17D || c == 0x1A0 || c == 0x1AF || In(c, 0x401, 0x42F) || IsCyrillicExtUpper(c) ||
         (In(c, 0x1EA0, 0x1EF8) && Even(c));
}

i32 IsLowerEuropean(u16 c) {
  // Mirrors the parity rules of IsUpperEuropean and leaves out 0xF7, the division sign. 0xDF,
  // 0x138 and 0x149 count as small letters although they are no half of a pair.
  return In(c, 0xDF, 0xF6) || In(c, 0xF8, 0xFF) || (In(c, 0x101, 0x137) && Odd(c)) || c == 0x138 ||
         (In(c, 0x13A, 0x148) && Even(c)) || c == 0x149 || (In(c, 0x14B, 0x177) && Odd(c)) || c == 0x17A ||
         c == 0x17C || c == 0x17E || c == 0x1A1 || c == 0x1B0 || In(c, 0x430, 0x45F) || IsCyrillicExtLower(c) ||
         (In(c, 0x1EA1, 0x1EF9) && Odd(c));
}

// Plain A to Z and a to z are not included; IsUpperMode and IsLowerMode cover both groups.
i32 IsEuropeanAlphabet(u16 c) { return IsUpperEuropean(c) || IsLowerEuropean(c); }
i32 IsUpperMode(u16 c) { return IsUpperAlpha(c) || IsUpperEuropean(c); }
i32 IsLowerMode(u16 c) { return IsLowerAlpha(c) || IsLowerEuropean(c); }

i32 IsEuroAccentChars(u16 c) {
  return In(c, 0xC0, 0xC5) || In(c, 0xC8, 0xCF) || In(c, 0xD1, 0xD6) || In(c, 0xD9, 0xDD) || In(c, 0xE0, 0xE5) ||
         In(c, 0xE8, 0xEF) || In(c, 0xF1, 0xF6) || In(c, 0xF9, 0xFD) || In(c, 0xFF, 0x103) || In(c, 0x106, 0x10F) ||
         In(c, 0x112, 0x117) || In(c, 0x11A, 0x121) || In(c, 0x123, 0x12B) || c == 0x139 || c == 0x13A || c == 0x13D ||
         c == 0x13E || c == 0x143 || c == 0x144 || In(c, 0x147, 0x155) || In(c, 0x158, 0x15B) || c == 0x160 ||
         c == 0x161 || In(c, 0x164, 0x171) || In(c, 0x178, 0x17E);
}

i32 IsGestureMode(u16 c) { return c == 1 || In(c, 3, 15) || c == 24 || c == 31 || c == 32; }

i32 IsMixSymbolMode(const RCCONTEXT*, u16 c) { return IsAsciiPunct(c); }

i32 IsSymbolMode(const RCCONTEXT* ctx, u16 c) {
  if (c == 0x0A || c == 0x1A || IsAsciiPunct(c)) return 1;
  if (In(c, 0x80, 0x8C) || In(c, 0x8F, 0x9D)) return 1;
  // 0x8D and 0x8E are symbols only while their own bit in nEuroLang2 is set; their neighbours do
  // not depend on language.
  if (c == 0x8D) return (ctx->nEuroLang2 & (1u << 8)) != 0;
  if (c == 0x8E) return (ctx->nEuroLang2 & (1u << 6)) != 0;
  return In(c, 0xA1, 0xBF) || c == 0xD7 || c == 0xF7;
}

u16 ToLower(u16 c) {
  if (!IsUpperMode(c)) return c;
  // Blocks with a fixed distance are handled first: 32 for ASCII, Latin-1 and the main Cyrillic
  // letters, then 80 for 0x401 to 0x40F, as in 0x401 to 0x451.
  if (In(c, 'A', 'Z') || In(c, 0xC0, 0xD6) || In(c, 0xD8, 0xDE) || In(c, 0x410, 0x42F)) return static_cast<u16>(c + 32);
  if (In(c, 0x401, 0x40F)) return static_cast<u16>(c + 80);
  // Must come before the general step, which would give 0x179. What remains are neighbouring pairs
  // such as 0x100 and 0x101.
  if (c == 0x178) return 0xFF;
  return static_cast<u16>(c + 1);
}

u16 ToUpper(u16 c) {
  if (!IsLowerMode(c)) return c;
  if (In(c, 'a', 'z') || In(c, 0xE0, 0xF6) || In(c, 0xF8, 0xFE) || In(c, 0x430, 0x44F)) return static_cast<u16>(c - 32);
  if (In(c, 0x451, 0x45F)) return static_cast<u16>(c - 80);
  if (c == 0xFF) return 0x178;
  if (In(c, 0x101, 0x17E) || c == 0x1A1 || c == 0x1B0 || IsCyrillicExtLower(c) || In(c, 0x1EA1, 0x1EF9)) {
    return static_cast<u16>(c - 1);
  }
  return c;  // U+00DF and U+0450 have no capital here.
}

i32 IsUserCharSet(u16 c) {
  // An empty set matches nothing. Callers for whom no set means no limit must test _nUserCharSet
  // themselves, as IsSameMode does.
  if (_nUserCharSet == 0 || !_pwUserCharSet) return 0;
  for (i32 i = 0; i < _nUserCharSet; ++i) {
    if (_pwUserCharSet[i] == c) return 1;
  }
  return 0;
}

u32 GetUserSetMode(u32 bits, const RCCONTEXT* ctx) {
  if (!_pwUserCharSet) return bits;
  for (i32 i = 0; i < _nUserCharSet; ++i) {
    const u16 c = _pwUserCharSet[i];
    // Adds one bit for each class that has a member: 7 and b give digit and lower. Accented
    // letters add no letter bit, since only the ASCII tests are used.
    if (IsNumericMode(c)) bits |= RM_DIGIT;
    if (IsSymbolMode(ctx, c)) bits |= RM_SYMBOL;
    if (IsUpperAlpha(c)) bits |= RM_UPPER;
    if (IsLowerAlpha(c)) bits |= RM_LOWER;
  }
  return bits;
}

i32 IsUserSetMode(u32 bits, u16 c, const RCCONTEXT* ctx) {
  return ((bits & RM_DIGIT) && IsNumericMode(c)) || ((bits & RM_SYMBOL) && IsSymbolMode(ctx, c)) ||
         ((bits & RM_UPPER) && IsUpperAlpha(c)) || ((bits & RM_LOWER) && IsLowerAlpha(c));
}

i32 GetIndexOfSquareNum(u16 c) {
  // Takes a plain digit, while GetIndexOfNumber takes a superscript. Both return 10 for no match,
  // so check for k < 10 before indexing the table.
  for (i32 i = 0; i < 10; ++i) {
    if (_SquareNumTbl[i][0] == c) return i;
  }
  return 10;
}

i32 GetIndexOfNumber(u16 c) {
  for (i32 i = 0; i < 10; ++i) {
    if (_SquareNumTbl[i][1] == c) return i;
  }
  return 10;
}

i32 IsSameModeChar(const RCCONTEXT* ctx, u16 c) {
  const u32 m = ctx->nRecMode;
  if ((m & RM_GESTURE) && IsGestureMode(c)) return 1;
  if ((m & RM_HIRAGANA) && IsHiraganaCode(c)) return 1;
  if ((m & RM_KATAKANA) && IsKatakanaCode(c)) return 1;
  if (m & RM_LETTERS) {
    // Either letter bit admits these combining tone marks, which have no case of their own.
    // Cyrillic below is likewise accepted in both cases, whichever one was asked for.
    if ((ctx->nEuroLang1 & kEuroLang1Vietnamese) &&
        (c == 0x300 || c == 0x301 || c == 0x303 || c == 0x309 || c == 0x323)) {
      return 1;
    }
    if ((ctx->nEuroLang2 & kEuroLang2Cyrillic) && In(c, 0x401, 0x4E9)) return 1;
  }
  if ((m & RM_UPPER) && IsUpperMode(c)) return 1;
  if ((m & RM_LOWER) && IsLowerMode(c)) return 1;
  if ((m & RM_DIGIT) && IsNumericMode(c)) return 1;
  // Mix bit 0x80 narrows symbols to ASCII punctuation, so 0xA1 passes without it and fails with
  // it.
  if (m & RM_SYMBOL) return (ctx->nMixMode & 0x80) ? IsMixSymbolMode(ctx, c) : IsSymbolMode(ctx, c);
  return 0;
}

i32 IsSameMode(const RCCONTEXT* ctx, u16 c) {
  if (_nUserCharSet == 0) return IsSameModeChar(ctx, c);
  if (!IsSameModeChar(ctx, c)) return 0;
  // With the set {1, 2}, a 3 is refused but an allowed letter still passes.
  if (IsUserSetMode(GetUserSetMode(0, ctx), c, ctx)) return IsUserCharSet(c);
  return 1;
}
