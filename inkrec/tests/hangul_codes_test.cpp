/*
 * Pins the conversions between Unicode, KS X 1001, johab and the recogniser's own code. That code
 * packs initial, vowel and final into three five-bit fields below a marker bit. Samples cover
 * syllables, lone jamo and other characters, and the last test walks the whole syllable table.
 */
#include <gtest/gtest.h>

#include "hangul/hangul_codes.h"

namespace {

constexpr u32 kKsc = 0, kKssm = 0x4, kUnicode = 0x8, kAll = 0x10;

// As an example, 가 has the ksa 0x8440: initial 1, vowel 2, final 0. A ksc of 0x3F3F, two question
// marks, stands for a character the set lacks.
struct Syllable {
  const char* name;
  u32 unicode, ksa, ksc, johab;
};

TEST(HangulCodes, SyllablesConvertBothWays) {
  const Syllable cases[] = {
      {"ga, the first syllable", 0xAC00, 0x8440, 0xB0A1, 0x8861},
      {"han", 0xD55C, 0xF844, 0xC7D1, 0xD065},
      {"hing, the last of KS X 1001", 0xD79D, 0xFB97, 0xC8FE, 0xD3B7},
      {"ttom, outside KS X 1001", 0xB620, 0xA191, 0x3F3F, 0x99B1},
  };
  for (const Syllable& s : cases) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(CODE_Unicode2Ksa(s.unicode), s.ksa);
    EXPECT_EQ(CODE_Ksa2Unicode(s.ksa), s.unicode);
    EXPECT_EQ(CODE_KsaCodeChange(s.ksa, kKsc), s.ksc);
    EXPECT_EQ(CODE_KsaCodeChange(s.ksa, kKssm), s.johab);
    EXPECT_EQ(CODE_KsaCodeChange(s.ksa, kUnicode), s.unicode);
    EXPECT_EQ(CODE_UnicodeCodeChange(s.unicode, kKsc), s.ksc);
    EXPECT_EQ(CODE_UnicodeCodeChange(s.unicode, kKssm), s.johab);
  }
  // The whole-Hangul mode keeps the recogniser's code, found or not.
  EXPECT_EQ(CODE_Ksa2Ksc(0xA191, kAll), 0xA191u);
}

TEST(HangulCodes, LoneJamo) {
  // A lone jamo fills a single field: 0x8400 has initial 1, 0x8003 has final 3.
  const Syllable cases[] = {
      {"giyeok", 0x3131, 0x8400, 0xA4A1, 0x8841},
      {"giyeok-siot, final only", 0x3133, 0x8003, 0x3F3F, 0x8444},
      {"a", 0x314F, 0x8040, 0xA4BF, 0x8461},
      {"i", 0x3163, 0x8380, 0xA4D3, 0x87A1},
  };
  for (const Syllable& s : cases) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(CODE_Unicode2Ksa(s.unicode), s.ksa);
    EXPECT_EQ(CODE_Ksa2Ksc(s.ksa, kKsc), s.ksc);
    EXPECT_EQ(CODE_Ksa2Kssm(s.ksa), s.johab);
  }
  // The recogniser holds every consonant in the initial field.
  EXPECT_EQ(CODE_Ksa2Ksc(0x0C00, kKsc), 0xA4A3u);
  // Here 3 sits in the initial field, and the answer is the same jamo as for 0x8003.
  EXPECT_EQ(CODE_Ksa2Unicode(0x8C00), 0x3133u);
}

TEST(HangulCodes, OtherCharactersPassUnchanged) {
  // 0x3164 lies just past the last vowel, 0x3163.
  for (u32 code : {u32{'A'}, u32{'1'}, u32{0x3164}}) {
    EXPECT_EQ(CODE_Unicode2Ksa(code), kKsaMarker);
    for (u32 mode : {kKsc, kKssm, kUnicode, kAll}) EXPECT_EQ(CODE_UnicodeCodeChange(code, mode), code);
  }
}

TEST(HangulCodes, ConsonantsForJohab) {
  // Initial 1 moves to final 1, and a code with a vowel but no initial gives 0.
  EXPECT_EQ(ConvertKSA_Consonant_ForKSSM(0x0400), 0x0001u);
  EXPECT_EQ(ConvertKSA_Consonant_ForKSSM(0x2000), 0x2000u);  // ssang-digeut has no final form
  EXPECT_EQ(ConvertKSA_Consonant_ForKSSM(0x0040), 0u);
  EXPECT_EQ(CODE_Ksa2Kssm(0x8000 | ConvertKSA_Consonant_ForKSSM(0x0400)), 0x8442u);
}

TEST(HangulCodes, SyllableTableRisesAndIndexMatchesIt) {
  for (std::size_t i = 1; i < uKSC_KSA.size(); ++i) ASSERT_LT(uKSC_KSA[i - 1], uKSC_KSA[i]) << i;
  for (u32 v = 1; v < 31; ++v) {
    u16 below = 0;
    // Counts the entries whose initial is below v, which is also where initial v begins in a
    // rising table.
    for (u16 k : uKSC_KSA) below = static_cast<u16>(below + (((k >> 10) & 0x1F) < v ? 1 : 0));
    EXPECT_EQ(uKscIndex[v], below) << "initial " << v;
  }
  // Every syllable of the table finds its own KSC code.
  for (std::size_t i = 0; i < uKSC_KSA.size(); ++i) {
    // Rows hold 94 codes from 0xB0A1 on: entry 93 is 0xB0FE and entry 94 is 0xB1A1.
    const u32 ksc = ((0xB0u + i / 94) << 8) + 0xA1 + i % 94;
    ASSERT_EQ(CODE_Ksa2Ksc(uKSC_KSA[i], kKsc), ksc) << i;
  }
}

}  // namespace
