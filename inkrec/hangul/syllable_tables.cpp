// Expected sizes of the jaso in a syllable and the consonants that may be
// joined to each vowel, written per jamo and spread into the value-indexed
// tables at compile time.
#include <cstddef>

#include "hangul/syllable_compose.h"

namespace {

// A compatibility jamo to its field value.
constexpr u8 Consonant(char16_t c) { return static_cast<u8>(c - u'\u3130'); }
// The argument must lie between ㅏ and ㅣ, which Unicode places in one unbroken run of 21.
constexpr u8 Vowel(char16_t c) {
  // The field values have gaps, so a subtraction alone would not do. ㅗ is 8 places after ㅏ and
  // gets 12, which is 0x180 once shifted left by 5.
  constexpr u8 kValues[21] = {2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28};
  return kValues[c - u'ㅏ'];
}

struct ChoRow {
  char16_t jamo;
  // The first index is the vowel type from MAIN_WhatTypeVowel. Each group holds width and height
  // without a final, then with one.
  i8 size[3][4];
};

// Rows are placed by their jamo, so their order is free. ㄱ beside a type 0 vowel is expected at 33
// x 44 alone and 32 x 31 over a final.
constexpr ChoRow kChoRows[] = {
    {u'ㄱ', {{33, 44, 32, 31}, {40, 39, 38, 22}, {32, 28, 31, 22}}},
    {u'ㄲ', {{43, 43, 43, 30}, {52, 37, 54, 25}, {44, 29, 43, 24}}},
    {u'ㄴ', {{45, 39, 42, 26}, {47, 30, 43, 19}, {39, 24, 35, 18}}},
    {u'ㄷ', {{45, 42, 42, 29}, {47, 31, 45, 22}, {40, 25, 38, 21}}},
    {u'ㄸ', {{52, 40, 51, 29}, {59, 35, 58, 25}, {50, 28, 49, 24}}},
    {u'ㄹ', {{43, 49, 42, 36}, {47, 38, 46, 28}, {42, 33, 39, 28}}},
    {u'ㅁ', {{37, 43, 36, 31}, {44, 33, 43, 24}, {37, 27, 32, 24}}},
    {u'ㅂ', {{35, 48, 34, 34}, {40, 37, 39, 28}, {34, 35, 34, 28}}},
    {u'ㅃ', {{47, 46, 47, 34}, {54, 36, 55, 29}, {53, 36, 55, 28}}},
    {u'ㅅ', {{39, 45, 38, 32}, {46, 36, 44, 25}, {38, 30, 36, 24}}},
    {u'ㅆ', {{49, 44, 48, 32}, {55, 38, 56, 27}, {47, 31, 47, 26}}},
    {u'ㅇ', {{34, 36, 32, 25}, {37, 28, 34, 19}, {32, 23, 28, 18}}},
    {u'ㅈ', {{43, 44, 41, 32}, {49, 37, 48, 26}, {43, 31, 41, 26}}},
    {u'ㅉ', {{51, 43, 51, 32}, {58, 35, 61, 27}, {52, 30, 52, 27}}},
    {u'ㅊ', {{43, 52, 42, 39}, {49, 42, 48, 32}, {42, 37, 38, 30}}},
    {u'ㅋ', {{37, 46, 36, 34}, {41, 37, 42, 26}, {35, 31, 34, 25}}},
    {u'ㅌ', {{42, 45, 40, 34}, {47, 36, 45, 27}, {41, 32, 38, 27}}},
    {u'ㅍ', {{46, 47, 45, 35}, {54, 37, 54, 28}, {50, 33, 54, 28}}},
    {u'ㅎ', {{40, 53, 39, 40}, {46, 40, 44, 30}, {40, 37, 37, 30}}},
};

struct JungRow {
  char16_t jamo;
  // No vowel type index is needed, since the vowel itself fixes the type.
  i8 size[4];
};

// Proportions tell the vowels apart: ㅡ is 68 x 9 and ㅣ is 6 x 69 without a final, so measuring one
// against the other gives a miss of (62 + 60) / 2 = 61.
constexpr JungRow kJungRows[] = {
    {u'ㅏ', {23, 69, 20, 37}}, {u'ㅐ', {23, 69, 20, 38}}, {u'ㅑ', {26, 69, 24, 40}}, {u'ㅒ', {28, 70, 24, 43}},
    {u'ㅓ', {32, 68, 29, 37}}, {u'ㅔ', {38, 69, 36, 38}}, {u'ㅕ', {33, 68, 30, 38}}, {u'ㅖ', {40, 69, 40, 39}},
    {u'ㅗ', {66, 33, 64, 20}}, {u'ㅘ', {66, 68, 66, 41}}, {u'ㅙ', {66, 67, 64, 42}}, {u'ㅚ', {65, 68, 60, 43}},
    {u'ㅛ', {66, 35, 66, 24}}, {u'ㅜ', {69, 37, 65, 20}}, {u'ㅝ', {69, 63, 61, 43}}, {u'ㅞ', {70, 64, 66, 43}},
    {u'ㅟ', {69, 67, 62, 46}}, {u'ㅠ', {69, 39, 65, 23}}, {u'ㅡ', {68, 9, 66, 9}},   {u'ㅢ', {68, 68, 62, 43}},
    {u'ㅣ', {6, 69, 5, 37}},
};

struct JongRow {
  char16_t jamo;
  // One width and height per vowel type; a final's size needs no second pair for a syllable
  // without a final.
  i8 size[3][2];
};

// ㄸ, ㅃ and ㅉ have no row, so they keep kNoSize and Compose skips them as finals.
constexpr JongRow kJongRows[] = {
    {u'ㄱ', {{41, 26}, {44, 24}, {35, 24}}}, {u'ㄲ', {{55, 27}, {58, 25}, {57, 23}}},
    {u'ㄳ', {{66, 29}, {62, 26}, {62, 25}}}, {u'ㄴ', {{43, 21}, {48, 20}, {39, 18}}},
    {u'ㄵ', {{63, 29}, {53, 29}, {53, 29}}}, {u'ㄶ', {{56, 31}, {55, 30}, {53, 29}}},
    {u'ㄷ', {{51, 27}, {54, 25}, {50, 24}}}, {u'ㄹ', {{48, 30}, {50, 27}, {43, 27}}},
    {u'ㄺ', {{62, 32}, {59, 30}, {59, 29}}}, {u'ㄻ', {{63, 29}, {63, 29}, {62, 28}}},
    {u'ㄼ', {{62, 31}, {62, 28}, {62, 28}}}, {u'ㄽ', {{61, 31}, {65, 29}, {61, 28}}},
    {u'ㄾ', {{63, 28}, {63, 25}, {62, 25}}}, {u'ㄿ', {{61, 32}, {62, 32}, {61, 32}}},
    {u'ㅀ', {{65, 33}, {62, 32}, {61, 31}}}, {u'ㅁ', {{42, 26}, {45, 24}, {38, 23}}},
    {u'ㅂ', {{37, 30}, {39, 29}, {34, 28}}}, {u'ㅄ', {{62, 31}, {60, 29}, {60, 29}}},
    {u'ㅅ', {{49, 28}, {54, 27}, {47, 25}}}, {u'ㅆ', {{57, 28}, {50, 24}, {52, 25}}},
    {u'ㅇ', {{35, 22}, {39, 20}, {31, 19}}}, {u'ㅈ', {{54, 28}, {54, 28}, {53, 27}}},
    {u'ㅊ', {{53, 33}, {51, 31}, {51, 30}}}, {u'ㅋ', {{50, 29}, {43, 30}, {41, 29}}},
    {u'ㅌ', {{48, 30}, {50, 27}, {47, 29}}}, {u'ㅍ', {{60, 31}, {58, 29}, {57, 28}}},
    {u'ㅎ', {{42, 34}, {44, 32}, {41, 32}}},
};

// Per vowel: the initials, then the finals, that may be joined to it. A
// hand runs on from any vowel into any final, so every row takes them all.
struct ConnectRow {
  char16_t vowel;
  // Both lists are zero-terminated strings, and MakeConnect relies on the terminator to stop.
  const char16_t* initials;
  const char16_t* finals;
};

// Holds the same 27 consonants as kJongRows; a final added to one belongs in the other too, or it
// is lost either for its size or when joined to the vowel.
constexpr const char16_t* kEveryFinal = u"ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";

// A consonant left out is refused only when it shares a stroke with the vowel. ㄱ is not listed for
// ㅏ, so the two drawn in one stroke are not composed, while ㄱ, a pen lift and ㅏ are.
constexpr ConnectRow kConnectRows[] = {
    {u'ㅏ', u"ㄴㄷㄸㄹㅌ", kEveryFinal},
    {u'ㅐ', u"ㄴㄷㄸㄹㅌ", kEveryFinal},
    {u'ㅑ', u"ㄴㄷㄸㄹㅌ", kEveryFinal},
    {u'ㅒ', u"ㄴㄷㄸㄹㅌ", kEveryFinal},
    {u'ㅓ', u"ㄱㄲㅂㅃㅅㅆㅇㅈㅉㅊㅋㅎ", kEveryFinal},
    {u'ㅔ', u"ㄱㄲㅂㅃㅅㅆㅇㅈㅉㅊㅋㅎ", kEveryFinal},
    {u'ㅕ', u"ㄱㄲㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅎ", kEveryFinal},
    {u'ㅖ', u"ㄱㄲㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅎ", kEveryFinal},
    {u'ㅗ', u"ㄴㄷㄸㄹㅁㅂㅃㅇㅈㅉㅊㅌㅍㅎ", kEveryFinal},
    {u'ㅘ', u"ㄴㄷㄸㄹㅁㅂㅃㅇㅈㅉㅊㅌㅍㅎ", kEveryFinal},
    {u'ㅙ', u"ㄴㄷㄸㄹㅁㅂㅃㅇㅈㅉㅊㅌㅍㅎ", kEveryFinal},
    {u'ㅚ', u"ㄴㄷㄸㄹㅁㅂㅃㅇㅈㅉㅊㅌㅍㅎ", kEveryFinal},
    {u'ㅛ', u"ㄴㄷㄹㅁㅂㅃㅇㅈㅉㅊㅌㅍㅎ", kEveryFinal},
    {u'ㅜ', u"ㄱㄲㄴㅅㅆㅇㅈㅉㅊㅎ", kEveryFinal},
    {u'ㅝ', u"ㄱㄲㄴㅇㅈㅉㅊㅎ", kEveryFinal},
    {u'ㅞ', u"ㄱㄲㅇㅈㅉㅊㅎ", kEveryFinal},
    {u'ㅟ', u"ㄱㄲㅅㅇㅈㅉㅊㅎ", kEveryFinal},
    {u'ㅠ', u"ㄱㄲㄴㅅㅇㅈㅉㅊㅎ", kEveryFinal},
    {u'ㅡ', u"ㄱㄲㅇㅊ", kEveryFinal},
    {u'ㅢ', u"ㄲㅇㅊ", kEveryFinal},
    {u'ㅣ', u"ㄴㄷㄸㄹㅌ", kEveryFinal},
};

constexpr std::array<std::array<std::array<i8, 4>, 3>, 32> MakeChoSize() {
  std::array<std::array<std::array<i8, 4>, 3>, 32> t{};
  // Fills before the rows are copied, because a zero left from the initializer would pass for a
  // real size of 0 x 0 instead of an absent jamo.
  for (auto& types : t)
    for (auto& cell : types) cell.fill(kNoSize);
  for (const ChoRow& r : kChoRows)
    for (std::size_t k = 0; k < 3; ++k)
      for (std::size_t i = 0; i < 4; ++i) t[Consonant(r.jamo)][k][i] = r.size[k][i];
  return t;
}

constexpr std::array<std::array<i8, 4>, 32> MakeJungSize() {
  std::array<std::array<i8, 4>, 32> t{};
  // Values between the vowels, such as 8 and 9, belong to no row and keep this marker.
  for (auto& cell : t) cell.fill(kNoSize);
  for (const JungRow& r : kJungRows)
    for (std::size_t i = 0; i < 4; ++i) t[Vowel(r.jamo)][i] = r.size[i];
  return t;
}

constexpr std::array<std::array<std::array<i8, 2>, 3>, 32> MakeJongSize() {
  std::array<std::array<std::array<i8, 2>, 3>, 32> t{};
  for (auto& types : t)
    for (auto& cell : types) cell.fill(kNoSize);
  for (const JongRow& r : kJongRows)
    for (std::size_t k = 0; k < 3; ++k)
      for (std::size_t i = 0; i < 2; ++i) t[Consonant(r.jamo)][k][i] = r.size[k][i];
  return t;
}

constexpr std::array<u8, 32 * 32> MakeConnect(bool finals) {
  std::array<u8, 32 * 32> t{};
  // The index must match the one Compose builds, consonant + 32 x vowel. ㄴ is 4 and ㅏ is 2, so the
  // pair sets entry 68; pairs not listed stay 0.
  for (const ConnectRow& r : kConnectRows)
    for (const char16_t* c = finals ? r.finals : r.initials; *c != 0; ++c) t[Consonant(*c) + 32u * Vowel(r.vowel)] = 1;
  return t;
}

}  // namespace

// The limits of 127 and -127 lie beyond the 72-unit frame, so in practice the others decide. For
// type 0 a vertical overlap of 18 exceeds 15 by 3 and costs 5 * 3 / 2 = 7.
const i8 _cChoJongMinMaxOverlap[3][4] = {{-127, -127, 127, 15}, {-10, -127, 127, 0}, {-127, -127, 127, 0}};
// A const at namespace scope is local to its source file by default; the extern declarations in
// the included header are what make these tables visible to Compose.
const std::array<std::array<std::array<i8, 4>, 3>, 32> _cChoSize = MakeChoSize();
const std::array<std::array<i8, 4>, 32> _cJungSize = MakeJungSize();
const std::array<std::array<std::array<i8, 2>, 3>, 32> _cJongSize = MakeJongSize();
const std::array<u8, 32 * 32> _cCJConnectInfo = MakeConnect(false);
const std::array<u8, 32 * 32> _cJJConnectInfo = MakeConnect(true);
