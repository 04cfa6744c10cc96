/*
 * Answers questions about kana codes from fixed tables that are never written, so calls share no
 * changing state. GetKanaType indexes two type tables directly, and the voiced and semi-voiced
 * lookups consult it first, then search their pair lists. The lookups that return a code give back
 * their input when no form exists, and callers detect a missing form by comparing the two.
 * GetKanaCompCode turns that convention into 0 for no composition. The two functions that take a
 * rec use it for both input and output.
 */
#include "core/kana_tables.h"
#include <cstddef>

namespace {

struct KanaPair {
  u16 plain;
  u16 marked;
};

constexpr u16 kHiraganaFirst = 0x3041;
constexpr u16 kKatakanaFirst = 0x30A1;
// Each type table holds one entry for each code from its first code on, without gaps, so an entry
// added or dropped would shift the type of all codes after it.
constexpr i32 kTypeRows = 94;

// Types of U+3041..U+309E and U+30A1..U+30FE.
const i32 kHiraganaType[94] = {
    2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 3, 1, 3, 1, 3,  // U+3041
    1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3,  // U+3051
    1, 3, 2, 1, 3, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, 3,  // U+3061
    4, 1, 3, 4, 1, 3, 4, 1, 3, 4, 1, 3, 4, 1, 1, 1,  // U+3071
    1, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 1,  // U+3081
    1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3,        // U+3091
};
const i32 kKatakanaType[94] = {
    2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 3, 1, 3, 1, 3,  // U+30A1
    1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3,  // U+30B1
    1, 3, 2, 1, 3, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, 3,  // U+30C1
    4, 1, 3, 4, 1, 3, 4, 1, 3, 4, 1, 3, 4, 1, 1, 1,  // U+30D1
    1, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 1,  // U+30E1
    1, 1, 1, 3, 2, 2, 0, 0, 0, 0, 0, 1, 1, 3,        // U+30F1
};
// {plain, voiced}.
const KanaPair kVoicedPairs[43] = {
    {0x304B, 0x304C}, {0x304D, 0x304E}, {0x304F, 0x3050}, {0x3051, 0x3052}, {0x3053, 0x3054}, {0x3055, 0x3056},
    {0x3057, 0x3058}, {0x3059, 0x305A}, {0x305B, 0x305C}, {0x305D, 0x305E}, {0x305F, 0x3060}, {0x3061, 0x3062},
    {0x3064, 0x3065}, {0x3066, 0x3067}, {0x3068, 0x3069}, {0x306F, 0x3070}, {0x3072, 0x3073}, {0x3075, 0x3076},
    {0x3078, 0x3079}, {0x307B, 0x307C}, {0x309D, 0x309E}, {0x30A6, 0x30F4}, {0x30AB, 0x30AC}, {0x30AD, 0x30AE},
    {0x30AF, 0x30B0}, {0x30B1, 0x30B2}, {0x30B3, 0x30B4}, {0x30B5, 0x30B6}, {0x30B7, 0x30B8}, {0x30B9, 0x30BA},
    {0x30BB, 0x30BC}, {0x30BD, 0x30BE}, {0x30BF, 0x30C0}, {0x30C1, 0x30C2}, {0x30C4, 0x30C5}, {0x30C6, 0x30C7},
    {0x30C8, 0x30C9}, {0x30CF, 0x30D0}, {0x30D2, 0x30D3}, {0x30D5, 0x30D6}, {0x30D8, 0x30D9}, {0x30DB, 0x30DC},
    {0x30FD, 0x30FE},
};
// The plain codes here also occur in the voiced list, so which mark was written decides the list
// to search.
const KanaPair kSemiVoicedPairs[10] = {
    {0x306F, 0x3071}, {0x3072, 0x3074}, {0x3075, 0x3077}, {0x3078, 0x307A}, {0x307B, 0x307D},
    {0x30CF, 0x30D1}, {0x30D2, 0x30D4}, {0x30D5, 0x30D7}, {0x30D8, 0x30DA}, {0x30DB, 0x30DD},
};
// Searched by the plain code. IsSmallPos adds the two percentages into one limit, so raising
// either one makes the small form easier to reach.
const SmallKanaInfo kSmallKana[22] = {
    {0x3042, 0x3041, 65, 65},  // あ ぁ
    {0x3044, 0x3043, 40, 50},  // い ぃ
    {0x3046, 0x3045, 65, 65},  // う ぅ
    {0x3048, 0x3047, 65, 65},  // え ぇ
    {0x304A, 0x3049, 65, 65},  // お ぉ
    {0x3064, 0x3063, 40, 50},  // つ っ
    {0x3084, 0x3083, 73, 70},  // や ゃ
    {0x3086, 0x3085, 73, 70},  // ゆ ゅ
    {0x3088, 0x3087, 65, 63},  // よ ょ
    {0x308F, 0x308E, 65, 65},  // わ ゎ
    {0x30A2, 0x30A1, 73, 70},  // ア ァ
    {0x30A4, 0x30A3, 65, 70},  // イ ィ
    {0x30A6, 0x30A5, 73, 73},  // ウ ゥ
    {0x30A8, 0x30A7, 42, 53},  // エ ェ
    {0x30AA, 0x30A9, 73, 73},  // オ ォ
    {0x30AB, 0x30F5, 65, 65},  // カ ヵ
    {0x30B1, 0x30F6, 65, 65},  // ケ ヶ
    {0x30C4, 0x30C3, 60, 60},  // ツ ッ
    {0x30E4, 0x30E3, 73, 73},  // ヤ ャ
    {0x30E6, 0x30E5, 45, 75},  // ユ ュ
    {0x30E8, 0x30E7, 67, 67},  // ヨ ョ
    {0x30EF, 0x30EE, 65, 73},  // ワ ヮ
};
// {code, horizontal offset, vertical offset, size} of the mark, in percent
// of the body.
const u16 kDakutenMeanPos[53][4] = {
    {0x304C, 54, 39, 29}, {0x304E, 49, 47, 30}, {0x3050, 57, 49, 36}, {0x3052, 55, 52, 31}, {0x3054, 59, 64, 38},
    {0x3056, 52, 51, 32}, {0x3058, 40, 45, 38}, {0x305A, 49, 40, 27}, {0x305C, 59, 42, 28}, {0x305E, 55, 45, 29},
    {0x3060, 47, 42, 27}, {0x3062, 50, 44, 28}, {0x3065, 77, 77, 48}, {0x3067, 68, 50, 39}, {0x3069, 59, 48, 37},
    {0x3070, 58, 48, 31}, {0x3071, 60, 40, 32}, {0x3073, 61, 42, 34}, {0x3074, 64, 40, 36}, {0x3076, 45, 37, 26},
    {0x3077, 48, 36, 30}, {0x3079, 50, 52, 41}, {0x307A, 55, 46, 42}, {0x307C, 58, 47, 28}, {0x307D, 64, 42, 36},
    {0x309E, 56, 64, 52}, {0x30AC, 66, 38, 42}, {0x30AE, 44, 46, 29}, {0x30B0, 61, 52, 35}, {0x30B2, 53, 48, 33},
    {0x30B4, 70, 68, 39}, {0x30B6, 54, 47, 31}, {0x30B8, 55, 59, 34}, {0x30BA, 63, 53, 37}, {0x30BC, 61, 46, 31},
    {0x30BE, 62, 59, 33}, {0x30C0, 55, 55, 29}, {0x30C2, 50, 41, 26}, {0x30C5, 66, 66, 34}, {0x30C7, 55, 56, 32},
    {0x30C9, 31, 39, 30}, {0x30D0, 56, 52, 36}, {0x30D1, 61, 44, 38}, {0x30D3, 58, 54, 40}, {0x30D4, 58, 43, 40},
    {0x30D6, 82, 69, 51}, {0x30D7, 74, 59, 43}, {0x30D9, 49, 47, 37}, {0x30DA, 58, 44, 45}, {0x30DC, 47, 46, 28},
    {0x30DD, 54, 32, 32}, {0x30F4, 49, 41, 27}, {0x30FE, 59, 82, 57},
};

// Only codes typed as plain are looked up, so a marked kana comes back as it is: with the voiced
// list U+304B gives U+304C, and U+304C stays U+304C. The array size is deduced, which lets both
// lists share the loop.
template <size_t N>
u16 marked_form(const KanaPair (&pairs)[N], u16 code) {
  if (GetKanaType(code) != KANA_PLAIN) return code;
  for (const KanaPair& pair : pairs) {
    if (pair.plain == code) return pair.marked;
  }
  return code;
}

// The pointer leads into the static table, so it stays valid and must not be freed.
const SmallKanaInfo* small_row(u16 plain) {
  for (const SmallKanaInfo& row : kSmallKana) {
    if (row.plain == plain) return &row;
  }
  return nullptr;
}

}  // namespace

i32 GetKanaType(u16 code) {
  // The first code of a table maps to index 0 and the last to 93. U+3063 has index 34 and is
  // small, while U+309F falls just past the end and has no type.
  if (code >= kHiraganaFirst && code < kHiraganaFirst + kTypeRows) return kHiraganaType[code - kHiraganaFirst];
  if (code >= kKatakanaFirst && code < kKatakanaFirst + kTypeRows) return kKatakanaType[code - kKatakanaFirst];
  return KANA_NONE;
}

u16 GetDakuonCode(u16 code) { return marked_form(kVoicedPairs, code); }

u16 GetHandakuonCode(u16 code) { return marked_form(kSemiVoicedPairs, code); }

u16 ConvBasicKana2Small(u16 code) {
  const SmallKanaInfo* row = small_row(code);
  return row != nullptr ? row->small : code;
}

// No small form is itself listed as a plain code, so a second call changes nothing more.
u16 GetSmallKana(u16 code) { return GetKanaType(code) == KANA_PLAIN ? ConvBasicKana2Small(code) : code; }

u16 GetKanaCompCode(u16 plain, u16 mark, i32 flag) {
  u16 composed = plain;
  if (mark == KANA_DAKUTEN) {
    // Split from its marks, the body of ゾ is easily read as リ.
    if (flag != 0 && plain == 0x30EA) return 0x30BE;
    composed = GetDakuonCode(plain);
  } else if (mark == KANA_HANDAKUTEN) {
    composed = GetHandakuonCode(plain);
  }
  // An unchanged code means that the mark does not fit or is neither of the two known ones. U+306F
  // with U+309C gives U+3071, while U+3042 with either mark gives 0.
  return composed != plain ? composed : 0;
}

// The key is the composed code, not the plain one: U+304C fills in 54, 39, 29, while U+304B has no
// row and leaves rec untouched. rec must have room for four values.
i32 GetDakutenMeanPos(u16* rec) {
  if (rec == nullptr) return 0;
  for (const auto& row : kDakutenMeanPos) {
    if (row[0] == rec[0]) {
      rec[1] = row[1];
      rec[2] = row[2];
      rec[3] = row[3];
      return 1;
    }
  }
  return 0;
}

// For U+3064 rec becomes U+3064, U+3063, 40, 50. Without a row it is left as it was, so callers
// must test the result before using the percentages.
i32 GetSmallKanaInfo(u16* rec) {
  if (rec == nullptr) return 0;
  const SmallKanaInfo* row = small_row(rec[0]);
  if (row == nullptr) return 0;
  rec[0] = row->plain;
  rec[1] = row->small;
  rec[2] = row->sizePct;
  rec[3] = row->posPct;
  return 1;
}

// Codes that already carry either mark count too, so U+304B, U+304C and U+3071 all give 1 and
// U+3042 gives 0.
i32 ExistDakuonCode(u16 code) {
  const i32 type = GetKanaType(code);
  if (type == KANA_VOICED || type == KANA_SEMIVOICED) return 1;
  return GetDakuonCode(code) != code ? 1 : 0;
}

// Unlike ExistDakuonCode, this gives 0 for a kana that is already marked, because neither lookup
// changes it.
i32 ConvertableKana(u16 code) { return GetDakuonCode(code) != code || GetHandakuonCode(code) != code ? 1 : 0; }
