/*
 * Checks which letters each language may produce, from the table rows up to the filter that cleans
 * a candidate list. A table row pairs a letter code with two language masks, and the filters
 * compare these with the masks of a context, with special treatment for some basic and Vietnamese
 * letters. Contexts are built directly with LangContext, or by ConvertTavikMode, which fills the
 * global _zelRC that the following assertions read. The last tests fill the global top-20 arrays
 * and then run the filter over them in place.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/top20.h"
#include "disambig/euro_lang.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"
#include "support/fet_fixture.h"

namespace {

// Id 30 of the first mask, at bit 30 - 1 = 29.
constexpr u32 kVietnamese = 0x20000000;
// The second mask starts at id 32, so id 43 is bit 43 - 32 = 11, which is 0x800. By the same count
// the next constant, bit 0, is id 32.
constexpr u32 kLang2Id43 = 0x800;
constexpr u32 kLang2Cyrillic0 = 0x1;

TEST(EuroLangTables, RowsAscendAndEveryLetterIsFoundUnderAllLanguages) {
  // Sets bits 0 to 30 of both masks, so a letter refused under this context points to its row or
  // range and not to the choice of language.
  const RCCONTEXT all = LangContext(0x7FFFFFFF, 0x7FFFFFFF);
  // The fifth entry has no rows. It belongs to range 4, the answer for a code outside the four
  // tables, so the result of FindEuroCodeRange can index the array even for such a code.
  const u16 counts[5] = {52, 62, 90, 112, 0};
  for (int r = 0; r < 5; ++r) {
    const EuroCodeInfo& info = _stEuroCodeInfo[r];
    ASSERT_EQ(info.count, counts[r]);
    // The third table ends in two blank rows, so its 90 entries hold 88 letters. The blanks are
    // kept out of the loop because a code of 0 would break the ascending order; they are checked
    // separately after it.
    const int letters = r == kEuroLatinExA ? info.count - 2 : info.count;
    for (int i = 0; i < letters; ++i) {
      const u16 code = info.rows[i].code;
      if (i > 0) {
        // Strictly less, so a duplicated code fails as well as one out of order.
        EXPECT_LT(info.rows[i - 1].code, code) << "range " << r << " row " << i;
      }
      EXPECT_EQ(FindEuroCodeRange(code), r) << std::hex << code;
      EXPECT_EQ(zelIsValidEuroAlpha(&all, code, 0), 1) << std::hex << code;
      EXPECT_EQ(MatchingEuroLang(&all, code), 1) << std::hex << code;
    }
  }
  EXPECT_EQ(_unLatinExA[88].code, 0);
  EXPECT_EQ(_unLatinExA[89].lang1, 0u);
}

// Pins letters whose capital and small form are not written by the same languages. For c cedilla
// the masks 0x573034B9 and 0x573134BB differ by 0x10002, which is bits 1 and 16, or ids 2 and 17:
// these two admit the small letter only.
TEST(EuroLangTables, RowsThatDifferBetweenTheCases) {
  struct Row {
    u16 code;
    u32 lang1;
    u32 lang2;
  } rows[] = {
      {'Y', 0x7FFFFFFF, 0x003F8400}, {'y', 0x7FFFFFFF, 0x003B8400}, {0xC7, 0x573034B9, 0}, {0xE7, 0x573134BB, 0},
      {0xD3, 0x1F3A7FBB, 0},         {0xF3, 0x5F3A7FBB, 0},         {0xDA, 0x1F387EFB, 0}, {0xFA, 0x5F387EFB, 0},
      {0x178, 0x00000020, 0},        {0xFF, 0x182856E2, 0},         {0x406, 0, 0x10B},     {0x456, 0, 0x109},
  };
  for (const Row& want : rows) {
    const EuroCodeInfo& info = _stEuroCodeInfo[FindEuroCodeRange(want.code)];
    const EuroCodeLang* found = nullptr;
    for (int i = 0; i < info.count; ++i) {
      if (info.rows[i].code == want.code) found = &info.rows[i];
    }
    // Ends the test before a null pointer is read. A code that falls in range 4 would also stop
    // here, since that entry has no rows to search.
    ASSERT_NE(found, nullptr) << std::hex << want.code;
    EXPECT_EQ(found->lang1, want.lang1) << std::hex << want.code;
    EXPECT_EQ(found->lang2, want.lang2) << std::hex << want.code;
  }
}

// The two filters can disagree, so each row holds both answers. A digit passes the matching filter
// but is not a valid letter (1, 0). Under a Cyrillic-only context a basic a fails matching yet
// stays valid (0, 1), while Q under id 43 fails both.
TEST(EuroLangFilter, BothFiltersByLanguage) {
  struct Case {
    const char* name;
    RCCONTEXT ctx;
    u16 code;
    int matching;
    int valid;
  } cases[] = {
      {"no language: a passes both", LangContext(0), 'a', 1, 1},
      {"no language: Z passes both", LangContext(0), 'Z', 1, 1},
      {"no language: a digit passes only the matching filter", LangContext(0), '7', 1, 0},
      {"no language: plus passes only the matching filter", LangContext(0), '+', 1, 0},
      {"no language: e acute fails", LangContext(0), 0xE9, 0, 0},
      {"no language: Cyrillic zhe fails", LangContext(0), 0x416, 0, 0},
      {"any language: the multiplication sign has no row", LangContext(0x7FFFFFFF), 0xD7, 0, 0},
      {"any language: the division sign has no row", LangContext(0x7FFFFFFF), 0xF7, 0, 0},
      {"Cyrillic only: basic a fails matching, stays valid", LangContext(0, kLang2Cyrillic0), 'a', 0, 1},
      {"Cyrillic only: zhe passes", LangContext(0, kLang2Cyrillic0), 0x416, 1, 1},
      {"id 43 only: Q is not written", LangContext(0, kLang2Id43), 'Q', 0, 0},
      {"id 43 only: q is not written", LangContext(0, kLang2Id43), 'q', 0, 0},
      {"id 43 only: A is written", LangContext(0, kLang2Id43), 'A', 1, 1},
      {"code 5 is never a letter", LangContext(0x7FFFFFFF), 5, 1, 0},
      {"code 0 is never a letter", LangContext(0x7FFFFFFF), 0, 1, 0},
      {"Vietnamese: u tilde at once", LangContext(kVietnamese), 0x169, 0, 1},
      {"Vietnamese: o dot below at once", LangContext(kVietnamese), 0x1ECD, 1, 1},
      {"Vietnamese: O hook above at once", LangContext(kVietnamese), 0x1ECE, 1, 1},
      {"Vietnamese: capital U tilde has no row", LangContext(kVietnamese), 0x168, 0, 0},
      {"Vietnamese: capital O dot below is outside the range", LangContext(kVietnamese), 0x1ECC, 1, 0},
      {"Vietnamese: a dot below is outside the range", LangContext(kVietnamese), 0x1EA1, 1, 0},
      {"Vietnamese: y grave is outside the range", LangContext(kVietnamese), 0x1EF3, 1, 0},
      {"Vietnamese: a breve through its row", LangContext(kVietnamese), 0x103, 1, 1},
      {"Vietnamese: A circumflex through its row", LangContext(kVietnamese), 0xC2, 1, 1},
      {"Vietnamese: A grave lacks the bit", LangContext(kVietnamese), 0xC0, 0, 0},
      {"Vietnamese: o horn through its row", LangContext(kVietnamese), 0x1A1, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchingEuroLang(&c.ctx, c.code), c.matching) << c.name;
    EXPECT_EQ(zelIsValidEuroAlpha(&c.ctx, c.code, 0), c.valid) << c.name;
    // The last argument must make no difference in these cases, so the expectation is the same for
    // 0 and 1.
    EXPECT_EQ(zelIsValidEuroAlpha(&c.ctx, c.code, 1), c.valid) << c.name << " (in a word)";
  }
}

// Walks the edges of the tables: 0xBF lies just below the second range and 0xC0 is inside it;
// 0x1B0 still belongs to the third and 0x1B1 does not. An answer of 4 means that no table covers
// the code.
TEST(EuroLangFilter, CodeRanges) {
  struct Case {
    u16 code;
    int range;
  } cases[] = {
      {'A', 0},   {'z', 0},   {'[', 4},   {0xBF, 4},  {0xC0, 1},  {0xFF, 1},  {0x100, 2},
      {0x1B0, 2}, {0x1B1, 4}, {0x400, 4}, {0x401, 3}, {0x4E9, 3}, {0x4EA, 4}, {0x1EA0, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(FindEuroCodeRange(c.code), c.range) << std::hex << c.code;
}

// The wrapper's language-id rule puts id 30 on the bit the tables give to
// the Vietnamese letters.
TEST(EuroLangFilter, LanguageIdThirtySelectsTheVietnameseLetters) {
  const QHWRMode mode{30, 8};
  u32 out = 0;
  // Fills the _zelRC that the next lines read. A failure has to end the test here, because going
  // on would judge whatever context was left from before.
  ASSERT_EQ(ConvertTavikMode(&mode, &out, 1), 0u);
  EXPECT_EQ(_zelRC.nEuroLang1, kVietnamese);
  EXPECT_EQ(zelIsValidEuroAlpha(&_zelRC, 0x1B0, 0), 1);  // u horn
  EXPECT_EQ(zelIsValidEuroAlpha(&_zelRC, 0x11F, 0), 0);  // g breve
}

// Every language id against the letters it admits: the accented, Cyrillic and
// Vietnamese letters of the tables, and the basic letters it refuses. Id k of
// the first mask is bit k - 1 except id 16, which is bit 30 (the bit of the
// letters no other id selects; bit 15 is nobody's). Id 23 admits nothing of
// its own: recognition reads it as id 22. Id 34 has no letters in the tables.
TEST(EuroLangFilter, EveryLanguageIdAgainstTheLettersItAdmits) {
  // The strings are compared whole, so a missing letter, an extra one or a changed order all fail.
  // Letters must stand in table order, which is ascending code within each table, with the Latin
  // tables before the Cyrillic one.
  const struct {
    i32 id;
    const char16_t* admitted;
    const char* refused;
  } cases[] = {
      {1, u"ÁÂÄÇÉËÍÎÓÔÖÚÜÝßáâäçéëíîóôöúüýĂăĄąĆćČčĎďĐđĘęĚěĹĺĽľŁłŃńŇňŐőŔŕŘřŚśŞşŠšŢţŤťŮůŰűŹźŻżŽž", ""},
      {2, u"ÀÁÂÃÄÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝßàáâãäçèéêëìíîïñòóôõöùúûüýÿ", ""},
      {3, u"Ññ", ""},
      {4, u"ÀÇÈÉÍÏÒÓÚÜàçèéíïòóúü", ""},
      {5, u"ÁÂÄÇÉËÍÎÓÔÖÚÜÝßáâäçéëíîóôöúüýĂăĄąĆćČčĎďĐđĘęĚěĹĺĽľŁłŃńŇňŐőŔŕŘřŚśŞşŠšŤťŮůŰűŹźŻżŽž", ""},
      {6,
       u"ÀÁÂÄÅÇÈÉÊËÌÍÎÏÒÓÔÖÙÚÛÜÝßàáâäåçèéêëìíîïòóôöùúûüýÿĂăĄąĆćČčĎďĐđĖėĘęĚěĞğĢģĮįİıĶķĹĺĻļĽľŁłŃńŅņŇňŐőŔŕŖŗŘřŚśŞşŠšŢţŤťŮů"
       u"ŰűŲųŸŹźŻżŽž",
       ""},
      {7, u"ÀÁÂÃÄÅÆÉÊËÌÍÎÏÑÕÖØÙÚÛÜÝàáâãäåæéêëìíîïñõöøùúûüýÿ", ""},
      {8, u"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝßàáâãäçèéêëìíîïñòóôõöùúûüýÿ", ""},
      {9, u"ÀÂÄÈÉÊÎÒÓÕÖÙÛÜàâäèéêîòóõöùûüĀāĆćČčĜĝŃńŚśŠšŹźŽž", ""},
      {10, u"ÀÁÂÃÄÅÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝßàáâãäåèéêëìíîïñòóôõöùúûüýÿ", ""},
      {11, u"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ", ""},
      {12, u"ÀÁÈÉÌÍÒÓÙÚÝàáèéìíòóùúý", ""},
      {13, u"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ", ""},
      {14, u"ÁÂÄÇÉËÍÎÓÔÖÚÜÝßáâäçéëíîóôöúüýĂăĄąĆćČčĎďĐđĘęĚěĹĺŁłŃńŇňŐőŔŕŘřŚśŞşŠšŢţŤťŮůŰűŹźŻżŽž", ""},
      {15, u"ÀÁÂÄÅÆÈÉÊËÌÍÎÏÐÒÓÔÖÙÚÛÜÝÞßàáâäåæèéêëìíîïðòóôöùúûüýþÿ", ""},
      {16, u"ÁÂÄÇÉÍÑÖÜáâäçéíñóöúüĞğİıŞş", ""},
      {17, u"ÀÈÉÌÒÙàçèéìòù", ""},
      {18, u"ÄÅÉÓÕÖÜäåéóõöüĀāĆćČčĒēĖėġĢģĪīĶķĻļŃńŅņŖŗŚśŠšŪūŹźŻżŽž", ""},
      {19, u"ĄąČčĖėĘęĮįŠšŪūŲųŽž", ""},
      {20, u"ÀÁÂÃÄÅÆÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝàáâãäåæèéêëìíîïñòóôõöøùúûüýÿ", ""},
      {21, u"ÁÂÄÇÉËÍÎÓÔÖÚÜÝßáâäçéëíîóôöúüýĂăĄąĆćČčĎďĐđĘęĚěĹĺŁłŃńŇňŐőŔŕŘřŚśŞşŠšŢţŤťŮůŰűŹźŻżŽž", ""},
      {22, u"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ", ""},
      {23, u"", ""},
      {24, u"ÂÎßâîĂăĐđŁłŞşŢţ", ""},
      {25, u"ÁÂÄÇÉËÍÎÓÔÖÚÜÝßáâäçéëíîóôöúüýĂăĆćČčĐđĘęĚěĹĺĽľŁłŃńŇňŐőŔŕŘřŚśŞşŠšŤťŮůŰűŹźŻżŽž", ""},
      {26, u"ÁÂÄÇÉËÍÎÓÔÖÚÜÝßáâäçéëíîóôöúüýĂăĄąĆćČčĎďĐđĘęĚěĹĺĽľŁłŃńŇňŐőŔŕŘřŚśŞşŠšŢţŤťŮůŰűŹźŻżŽž", ""},
      {27, u"ÁÂÄÇÉËÍÎÓÔÖÚÜÝßáâäçéëíîóôöúüýĂăĄąĆćČčĎďĐđĘęĚěĹĺĽľŁłŃńŇňŐőŔŕŘřŚśŞşŠšŤťŮůŰűŹźŻżŽž", ""},
      {28, u"ÀÁÂÃÄÅÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäåèéêëìíîïñòóôõöùúûüýÿ", ""},
      {29, u"ÀÁÂÃÄÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜßàáâãäæçèéêëìíîïñòóôõöøùúûüÿĞğİıŞş", ""},
      {30, u"ÂÊÔâêôĂăĐđƠơƯư", ""},
      {31,
       u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿĀāĂăĄąĆćČčĎďĐđĒēĖėĘęĚěĜĝĞğġĢģĪīĮįİıĶķĹĺĻļĽľŁłŃńŅ"
       u"ņŇňŐőŔŕŖŗŘřŚśŞşŠšŢţŤťŪūŮůŰűŲųŸŹźŻżŽžƠơƯư",
       ""},
      {32, u"ЁІЎАБВГДЕЖЗЙКЛМНОПРСТУФХЦЧШЫЬЭЮЯабвгдежзйклмнопрстуфхцчшыьэюяёіў", ""},
      {33, u"ІАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя", ""},
      {34, u"", ""},
      {35, u"ЁІАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяёіҒғҚқҢңҮүҰұҺһӘәӨө", ""},
      {36, u"ЁЂЃЅЈЉЊЋЌЏАБВГДЕЖЗИКЛМНОПРСТУФХЦЧШабвгдежзиклмнопрстуфхцчшёђѓѕјљњћќџ", ""},
      {37, u"ЁАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяёҮүӨө", ""},
      {38, u"ЁАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяё", ""},
      {39, u"ЂЃЅЈЉЊЋЌЏАБВГДЕЖЗИКЛМНОПРСТУФХЦЧШабвгдежзиклмнопрстуфхцчшђѓѕјљњћќџ", ""},
      {40, u"ЁЄІЇАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЮЯабвгдежзийклмнопрстуфхцчшщьюяёєіїҐґ", ""},
      {41, u"ЁАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдезийклмнопрстучшыьэюяёҐґҖҗҢңҮүҺһӘәӨө", ""},
      {42, u"", "XZxz"},
      {43, u"", "BCDFJLQSVXYZbcdfjlqsvxyz"},
      {44, u"", "BCDHJKQRWXYZbcdhjkqrwxyz"},
      {45, u"", "BCDGJKLQSWXYZbcdgjklqswxyz"},
      {46, u"", "BCDGJQRWXYZbcdgjqrwxyz"},
      {47, u"", ""},
      {48, u"", ""},
      {49, u"", ""},
      {50, u"", "QXqxy"},
      {51, u"", ""},
      {52, u"", ""},
      {53, u"", ""},
      {54,
       u"ЁЂЃЄЅІЇЈЉЊЋЌЎЏАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяёђѓєѕіїјљњћќўџҐґҒғҖҗҚқҢңҮүҰұҺһӘә"
       u"Өө",
       ""},
      {55, u"", ""},
  };
  for (const auto& c : cases) {
    const QHWRMode mode{c.id, 0xC};
    u32 out = 0;
    // The ids run one after another through the same _zelRC, so the call has to replace the masks
    // and not add to them. Id 3, for example, expects only the two n tilde letters right after id
    // 2 has admitted dozens.
    ASSERT_EQ(ConvertTavikMode(&mode, &out, 1), 0u);
    std::u16string admitted;
    // Starts at the second table. Basic letters are gathered below as refusals instead, because
    // for many ids that list is short or empty.
    for (int r = kEuroLatin1; r <= kEuroCyrillic; ++r) {
      for (int i = 0; i < _stEuroCodeInfo[r].count; ++i) {
        const u16 code = _stEuroCodeInfo[r].rows[i].code;
        if (code != 0 && zelIsValidEuroAlpha(&_zelRC, code, 0)) admitted += static_cast<char16_t>(code);
      }
    }
    std::string refused;
    for (const EuroCodeLang& row : _unLatinBasic) {
      if (!zelIsValidEuroAlpha(&_zelRC, row.code, 0)) refused += static_cast<char>(row.code);
    }
    EXPECT_TRUE(admitted == c.admitted) << "id " << c.id;
    EXPECT_EQ(refused, c.refused) << "id " << c.id;
  }
  // Every letter row is reached by some single language id.
  for (int r = kEuroLatin1; r <= kEuroCyrillic; ++r) {
    for (int i = 0; i < _stEuroCodeInfo[r].count; ++i) {
      const EuroCodeLang& row = _stEuroCodeInfo[r].rows[i];
      if (row.code == 0) continue;
      bool reached = false;
      // Ids 31 and 54 are left out because they admit the letters of many languages together; id
      // 31 takes both the German sharp s and the Vietnamese u horn. Counting them would let a row
      // pass that no narrower language selects.
      for (const EuroLangBit& lang : _EuroLang1Tbl) reached |= lang.id != 31 && (lang.bits & row.lang1) != 0;
      for (const EuroLangBit& lang : _EuroLang2Tbl) reached |= lang.id != 54 && (lang.bits & row.lang2) != 0;
      EXPECT_TRUE(reached) << std::hex << row.code;
    }
  }
}

// Both cases filter the same three candidates and differ only in the flags of the first. The two
// arrays hold the first four places expected afterwards.
struct FilterCase {
  const char* name;
  // Goes into _cModelInfo for the first place. With 0x80 the capital shares its shape with the
  // small letter and may be recased; with 0x01 it stands on its own.
  u16 cedillaFlags;
  u16 want[4];
  u16 wantDist[4];
};

// The c cedilla row for 0xE7 has bit 1 set and the one for 0xC7 has not, so the first candidate
// cannot stay as it is. Recasing puts 0xE7 in its place and keeps the distance of 100. Dropping
// moves codes and distances up together, so c comes first with its own 110.
TEST(EuroLangFilter, TopListDropsOrRecasesUnwrittenLetters) {
  const RCCONTEXT id2 = LangContext(0x2);  // writes the small c cedilla, not the capital
  const FilterCase cases[] = {
      {"a case-shared capital becomes the small letter", 0x80, {0xE7, 'c', '5', 5}, {100, 110, 120, 5000}},
      {"a capital of its own is dropped, the list moves up", 0x01, {'c', '5', 5, 5}, {110, 120, 5000, 5000}},
  };
  for (const FilterCase& c : cases) {
    SetTop20({0xC7, 'c', '5'});
    _cModelInfo[0] = c.cedillaFlags;
    EuroCharFilteringByLang(&id2, _ucMinModels, _unMinDist, _cModelInfo);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(_ucMinModels[i], c.want[i]) << c.name << " place " << i;
      EXPECT_EQ(_unMinDist[i], c.wantDist[i]) << c.name << " place " << i;
    }
    // A removal frees the last place, which then gets code 0. Without a removal it keeps the 5
    // that marks an unused place, so the codes differ while the distance is 5000 either way.
    EXPECT_EQ(_ucMinModels[19], c.cedillaFlags == 0x80 ? 5 : 0) << c.name;
    EXPECT_EQ(_unMinDist[19], 5000) << c.name;
  }
}

// Fills all twenty places with the basic letters a to t, none of which this context writes, so
// there is no surviving candidate to move up and no unused place at the end.
TEST(EuroLangFilter, AListOfOnlyUnwrittenLettersEmptiesAndStops) {
  const RCCONTEXT cyrillic = LangContext(0, kLang2Cyrillic0);
  for (int i = 0; i < 20; ++i) {
    _ucMinModels[i] = static_cast<u16>('a' + i);
    _unMinDist[i] = static_cast<u16>(i);
    _cModelInfo[i] = 0x80;  // the capital is not written either
  }
  // Each removal brings an empty entry in at the end, so the first place gets a new occupant every
  // time. The filter has to stop once only empty entries are left.
  EuroCharFilteringByLang(&cyrillic, _ucMinModels, _unMinDist, _cModelInfo);
  for (int i = 0; i < 20; ++i) {
    // These entries all came in at the end during removals, so they hold 0 and not the 5 of an
    // unused place.
    EXPECT_EQ(_ucMinModels[i], 0) << i;
    EXPECT_EQ(_unMinDist[i], 5000) << i;
    EXPECT_EQ(_cModelInfo[i], 0) << i;
  }
}

}  // namespace
