/*
 * Pins the case mapping, the letter and symbol classes, the recognition mode filter and the
 * superscript digit lookup to literal UTF-16 codes. The mode tests build a context that is zero
 * except for its mode and language words, so a field that a case leaves out counts as zero. The
 * user set test also goes through the globals _pwUserCharSet and _nUserCharSet, which outlive it
 * and have to be cleared at its end.
 */
#include <gtest/gtest.h>

#include "core/char_class.h"

namespace {

RCCONTEXT Mode(u32 rec, u32 lang1 = 0, u32 lang2 = 0, u32 mix = 0) {
  RCCONTEXT c{};
  c.nRecMode = rec;
  c.nEuroLang1 = lang1;
  c.nEuroLang2 = lang2;
  c.nMixMode = mix;
  return c;
}

TEST(CharClass, CaseConversion) {
  // No single offset fits this table: 0x138 and 0x149 expect the code one below as capital, 0x130
  // lowers to 0x131, and 0xFF pairs with 0x178.
  struct Case {
    u16 in;
    u16 lower;
    u16 upper;
  } cases[] = {
      {'A', 'a', 'A'},          {'z', 'z', 'Z'},          {0x401, 0x451, 0x401}, {0x451, 0x451, 0x401},
      {0x178, 0xFF, 0x178},     {0xFF, 0xFF, 0x178},      {0xDF, 0xDF, 0xDF},    {0x130, 0x131, 0x130},
      {0x138, 0x138, 0x137},    {0x149, 0x149, 0x148},    {0x450, 0x450, 0x450}, {0x4E8, 0x4E9, 0x4E8},
      {0x1EA0, 0x1EA1, 0x1EA0}, {0x1EF9, 0x1EF9, 0x1EF8}, {0x410, 0x430, 0x410}, {'5', '5', '5'},
      {0xD7, 0xD7, 0xD7},       {0x1A1, 0x1A1, 0x1A0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToLower(c.in), c.lower) << std::hex << c.in;
    EXPECT_EQ(ToUpper(c.in), c.upper) << std::hex << c.in;
  }
}

TEST(CharClass, LetterAndSymbolClasses) {
  EXPECT_TRUE(IsUpperEuropean(0x100));
  EXPECT_FALSE(IsUpperEuropean(0x101));
  EXPECT_TRUE(IsUpperEuropean(0x139));
  EXPECT_TRUE(IsLowerEuropean(0x13A));
  EXPECT_FALSE(IsEuropeanAlphabet(0xD7));
  EXPECT_TRUE(IsLowerEuropean(0x4A3));
  EXPECT_TRUE(IsEuroAccentChars(0x17E));
  EXPECT_FALSE(IsEuroAccentChars(0xC6));
  EXPECT_TRUE(IsGestureMode(24));
  EXPECT_FALSE(IsGestureMode(2));
  const RCCONTEXT none = Mode(RM_SYMBOL);
  EXPECT_TRUE(IsSymbolMode(&none, 0x80));
  EXPECT_FALSE(IsSymbolMode(&none, 0x8D));
  EXPECT_FALSE(IsSymbolMode(&none, 0x8E));
  EXPECT_FALSE(IsSymbolMode(&none, 0x9E));
  // 0x8D needs bit 8 of the second language word and 0x8E needs bit 6. With no language bits both
  // are refused, while 0x80 passes.
  const RCCONTEXT bit8 = Mode(RM_SYMBOL, 0, 1u << 8);
  EXPECT_TRUE(IsSymbolMode(&bit8, 0x8D));
  EXPECT_FALSE(IsSymbolMode(&bit8, 0x8E));
  const RCCONTEXT bit6 = Mode(RM_SYMBOL, 0, 1u << 6);
  EXPECT_TRUE(IsSymbolMode(&bit6, 0x8E));
  EXPECT_FALSE(IsMixSymbolMode(&none, 0xA1));
  EXPECT_TRUE(IsMixSymbolMode(&none, '~'));
}

TEST(CharClass, SameModeChar) {
  struct Case {
    const char* name;
    RCCONTEXT ctx;
    u16 code;
    int want;
  } cases[] = {
      {"upper only rejects a", Mode(RM_UPPER), 'a', 0},
      {"upper only accepts A umlaut", Mode(RM_UPPER), 0xC4, 1},
      {"Vietnamese with letters accepts the hook above", Mode(RM_LOWER, kEuroLang1Vietnamese), 0x309, 1},
      {"no Vietnamese, no tone marks", Mode(RM_LOWER), 0x309, 0},
      {"Cyrillic language admits the whole range", Mode(RM_UPPER, 0, 0x1), 0x4E9, 1},
      {"digits", Mode(RM_DIGIT), '7', 1},
      {"mixed symbols exclude Latin-1 signs", Mode(RM_SYMBOL, 0, 0, 0x80), 0xA1, 0},
      {"plain symbols include them", Mode(RM_SYMBOL), 0xA1, 1},
      {"gestures", Mode(RM_GESTURE), 13, 1},
      {"hiragana", Mode(RM_HIRAGANA), 0x3042, 1},
      {"katakana takes the voiced marks too", Mode(RM_KATAKANA), 0x309B, 1},
      {"nothing asked", Mode(0), 'a', 0},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSameModeChar(&c.ctx, c.code), c.want) << c.name;
}

TEST(CharClass, UserSetRestrictsOnlyItsOwnClasses) {
  // The set holds only capitals, so it narrows that class alone: 'C' is refused, '5' still passes
  // as a digit, and 'a' fails because the mode does not ask for lower case.
  u16 set[] = {'A', 'B'};
  _pwUserCharSet = set;
  _nUserCharSet = 2;
  const RCCONTEXT ctx = Mode(RM_UPPER | RM_DIGIT);
  EXPECT_EQ(IsSameMode(&ctx, 'A'), 1);
  EXPECT_EQ(IsSameMode(&ctx, 'C'), 0);
  EXPECT_EQ(IsSameMode(&ctx, '5'), 1);
  EXPECT_EQ(IsSameMode(&ctx, 'a'), 0);
  EXPECT_EQ(GetUserSetMode(0x8, &ctx), 0x8u | RM_UPPER);
  EXPECT_EQ(IsUserCharSet('B'), 1);
  // The globals point at a local array, so they are reset before it goes out of scope. A failed
  // EXPECT does not return early and so cannot skip this.
  _pwUserCharSet = nullptr;
  _nUserCharSet = 0;
  EXPECT_EQ(IsUserCharSet('B'), 0);
  EXPECT_EQ(IsSameMode(&ctx, 'C'), 1);
}

TEST(CharClass, SuperscriptDigits) {
  EXPECT_EQ(GetIndexOfSquareNum('7'), 7);
  EXPECT_EQ(GetIndexOfNumber(0xB3), 3);
  // 10, one past the last digit, means that the code is not a digit of the kind looked up.
  EXPECT_EQ(GetIndexOfSquareNum('x'), 10);
  EXPECT_EQ(GetIndexOfNumber('x'), 10);
}

}  // namespace
