// The line tests and finders of field categorization, one line at a time.
#include <gtest/gtest.h>

#include <algorithm>

#include "fields/field_finders.h"
#include "support/field_card.h"

namespace {

using Lines = std::vector<std::string>;

std::string Join(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + " | ";
  return out;
}

// The card text of line 0 without its blanks and line feed.
std::string LineText(FieldCard& card) {
  const LayoutContext& c = card.Context();
  std::u16string s;
  for (i32 k = c.lineStart[0]; k < c.lineStart[1]; k++) {
    if (c.cardText[k] != u' ' && c.cardText[k] != u'\n') s += static_cast<char16_t>(c.cardText[k]);
  }
  return Utf8(s);
}

struct LineCase {
  const char* what;
  std::u16string text;
  bool chinese;
  i32 expected;
  const char* after;  // the line's text afterwards, without blanks
};

// Neighbouring cases mark the limits. General Mayo is a title line, but General Rayo, without Ma,
// and the longer General Mayonnaise are not. A company mark overrules title words, yet the inc
// inside Sinclair is no such mark.
TEST(TitleLine, KeywordsDegreesAndTheCompanyVeto) {
  // The chinese flag selects the rules: GM counts as a title on a Latin line and is too short on a
  // Chinese one.
  const LineCase cases[] = {
      {"two title words", u"Sales Manager", false, 1, "SalesManager"},
      {"a title followed by a company mark", u"Sales Manager Acme Ltd", false, 0, "SalesManagerAcmeLtd"},
      {"a misread Ltd is repaired", u"Sales Manager Acme LtO", false, 0, "SalesManagerAcmeLtD"},
      {"an inc inside a word is no company mark", u"Sales Manager Sinclair", false, 1, "SalesManagerSinclair"},
      {"a doctor's degree without keyword", u"Ph.D Wang", false, 1, "Ph.DWang"},
      {"gm alone", u"GM", false, 1, "GM"},
      {"gm among three words", u"Tom Lee GM", false, 0, "TomLeeGM"},
      {"general before Ma on a short line", u"General Mayo", false, 1, "GeneralMayo"},
      {"general before another word", u"General Rayo", false, 0, "GeneralRayo"},
      {"general on a long line", u"General Mayonnaise", false, 0, "GeneralMayonnaise"},
      {"a consultant", u"Senior Consultant", false, 1, "SeniorConsultant"},
      {"consulting is no title word", u"Acme Consulting", false, 0, "AcmeConsulting"},
      {"a Chinese line ending in 理", u"总经理", true, 1, "总经理"},
      {"a short department line", u"销售部", true, 1, "销售部"},
      {"a Chinese place", u"上海市", true, 0, "上海市"},
      {"two units are too short", u"GM", true, 0, "GM"},
  };
  for (const LineCase& c : cases) {
    FieldCard card({{{{c.text, FIELD_OTHER, 30, c.chinese}}}});
    EXPECT_EQ(IsPossibleTitleLine(&card.Context(), &card.Keywords(), 0), c.expected) << c.what;
    // Checked even where the answer is 0: the misread LtO is rewritten to LtD although the line is
    // then refused as a title.
    EXPECT_EQ(LineText(card), c.after) << c.what;
  }
}

// A last word is repaired when one letter is off and its point is there: Lfd . becomes Ltd., while
// Ifd. with two letters off and Lid without a point stay as they are and do not count.
TEST(CompanyLine, SuffixesKeywordsAndChineseEndings) {
  // In 北京郁艮公司 the two characters before 公司 are replaced by 有限. With X in their place the text is
  // kept, but the line still counts through 公司. Five digits among nine characters are too many.
  const LineCase cases[] = {
      {"LTO is read as LTD", u"ABC LTO", false, 1, "ABCLTD"},
      {"Lt. d counts unchanged", u"ABC Lt. d", false, 1, "ABCLt.d"},
      {"lnc is read as Inc", u"Abc lnc", false, 1, "AbcInc"},
      {"an inc inside a name is no mark", u"Olivia Sinclair", false, 0, "OliviaSinclair"},
      {"a bare Lt. d is too early on its line", u"Lt. d", false, 0, "Lt.d"},
      {"a company word", u"Acme Limited", false, 1, "AcmeLimited"},
      {"ends in Group", u"Acme Consulting Group", false, 1, "AcmeConsultingGroup"},
      {"ends in LLC and a point", u"Acme Partners LLC.", false, 1, "AcmePartnersLLC."},
      {"Group not at the end", u"Group Acme Street", false, 0, "GroupAcmeStreet"},
      {"a last Ltd. with one letter misread", u"Acme Trading Lfd .", false, 1, "AcmeTradingLtd."},
      {"a last INC. with one letter misread", u"ACME SYSTEMS IMC.", false, 1, "ACMESYSTEMSINC."},
      {"two letters off is no Ltd", u"Acme Trading Ifd.", false, 0, "AcmeTradingIfd."},
      {"without its point the word is no suffix", u"12 Lad Road Lid", false, 0, "12LadRoadLid"},
      {"a misread 有限", u"北京郁艮公司", true, 1, "北京有限公司"},
      {"a Latin letter stops the repair", u"北京郁X公司", true, 1, "北京郁X公司"},
      {"a university", u"北京大学", true, 1, "北京大学"},
      {"a restaurant", u"北京酒家", true, 1, "北京酒家"},
      {"too few Chinese characters", u"上海市", true, 0, "上海市"},
      {"too many digits", u"上海12345公司", true, 0, "上海12345公司"},
  };
  for (const LineCase& c : cases) {
    FieldCard card({{{{c.text, FIELD_OTHER, 30, c.chinese}}}});
    EXPECT_EQ(IsPossibleCompanyLine(&card.Context(), &card.Keywords(), 0), c.expected) << c.what;
    EXPECT_EQ(LineText(card), c.after) << c.what;
  }
}

TEST(ChineseWords, AddressKeywordsAndCompanySuffixes) {
  const std::u16string building = u"12号楼";
  const u16* b = reinterpret_cast<const u16*>(building.c_str());
  // The end of the range is exclusive: up to 4 it holds 12号楼 and gives 2, up to 3 only 12号, which
  // gives 0.
  EXPECT_EQ(GetAddressKeyWordNum(b, 0, 4), 2);
  EXPECT_EQ(GetAddressKeyWordNum(b, 0, 3), 0);
  // A null text gives 0 whatever the range says.
  EXPECT_EQ(GetAddressKeyWordNum(nullptr, 0, 10), 0);
  const std::u16string flat = u"x公寓1234";
  EXPECT_EQ(GetAddressKeyWordNum(reinterpret_cast<const u16*>(flat.c_str()), 0, 7), 2);
  const std::u16string ltd = u"北京 有 限公司";
  const std::u16string co = u"北京公司";
  // The answer tells the suffixes apart: 1 for 有限公司, even with blanks between its characters, 2
  // for a plain 公司 and 0 for neither. The last call ends before 公司 and so finds nothing.
  EXPECT_EQ(IsChnCoLtd(reinterpret_cast<const u16*>(ltd.c_str()), 0, 8), 1);
  EXPECT_EQ(IsChnCoLtd(reinterpret_cast<const u16*>(co.c_str()), 0, 4), 2);
  EXPECT_EQ(IsChnCoLtd(reinterpret_cast<const u16*>(co.c_str()), 0, 2), 0);
  // A digit before 号 hints at an address; the Chinese numeral 十 does not.
  EXPECT_EQ(MaybeChnAddress(u'3', u'号'), 1);
  EXPECT_EQ(MaybeChnAddress(u'十', u'号'), 0);
}

TEST(NameLine, RecordedIntoFullFamilyAndGivenSlots) {
  // slots lists the full name, family name and given name in that order, as 0, 2 and 1. 欧阳 is a
  // family name when a character follows, but is split into 欧 and 阳 when it stands alone. The
  // colon of Mary: leaves the full name only, and a single word still gets an empty given name.
  struct Case {
    const char* what;
    std::u16string text;
    bool chinese;
    Lines slots;
    const char* after;
  } cases[] = {
      {"a compound surname", u"欧阳明", true, {"0:欧阳明", "2:欧阳", "1:明"}, "欧阳明"},
      {"a compound surname alone", u"欧阳", true, {"0:欧阳", "2:欧", "1:阳"}, "欧阳"},
      {"Latin around the characters", u"Li 王小明 3", true, {"0:王小明", "2:王", "1:小明"}, "Li王小明3"},
      {"digits read as letters", u"J0hn Sm1th", false, {"0:John Smlth", "2:Smlth", "1:John"}, "JohnSmlth"},
      {"a colon dropped", u"Mary: Jones", false, {"0:Mary Jones", "2:Jones", "1:Mary:"}, "Mary:Jones"},
      {"one short word", u"Al", false, {"0:Al", "2:Al", "1:"}, "Al"},
  };
  for (const Case& c : cases) {
    FieldCard card({{{{c.text, FIELD_NAME, 40, c.chinese}}}});
    ASSERT_GE(card.Categorize(), 0) << c.what;
    const Lines lines = card.Lines();
    // Only the first three entries are compared, which are the name slots.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3), c.slots) << c.what;
    EXPECT_EQ(LineText(card), c.after) << c.what;
  }
}

// Dr. Wang has no given name, so the full name comes from the next line, Peter Wang. Dr. Peter
// Wang is complete and is kept with its Dr., whatever stands beside it.
TEST(NameLine, DrLineTakesTheNameFromItsNeighbours) {
  FieldCard twoWords({{{{u"Dr. Wang", FIELD_OTHER, 40}}}, {{{u"Peter Wang", FIELD_OTHER}}}});
  ASSERT_GE(twoWords.Categorize(), 0);
  EXPECT_EQ(twoWords.Lines()[0], "0:Peter Wang");
  FieldCard threeWords({{{{u"Dr. Peter Wang", FIELD_OTHER, 40}}}, {{{u"Acme Trading", FIELD_OTHER}}}});
  ASSERT_GE(threeWords.Categorize(), 0);
  EXPECT_EQ(threeWords.Lines()[0], "0:Dr. Peter Wang");
}

TEST(OtherTypes, NumberLinesAreSettledByTheirDigits) {
  struct Case {
    const char* what;
    std::u16string text;
    i32 tag;
    const char* recorded;  // "" when nothing is recorded
    i32 tagAfter;
  } cases[] = {
      {"a mobile number under a telephone label", u"Tel: 139 1234 5678", FIELD_TELEPHONE, "6:13912345678", 6},
      {"a mobile number after +86", u"+86-13912345678", FIELD_TELEPHONE, "6:+86-13912345678", 6},
      {"a fixed line after +86", u"+86 10 1234 5678", FIELD_TELEPHONE, "3:+861012345678", 3},
      {"a stray digit before brackets", u"5(010)12345678", FIELD_TELEPHONE, "3:(010)12345678", 3},
      {"a letter and empty brackets", u"A()12345678", FIELD_TELEPHONE, "3:12345678", 3},
      {"six digits make a postcode", u"123456", FIELD_TELEPHONE, "12:123456", 12},
      {"five digits make an other line", u"1234 5", FIELD_TELEPHONE, "13:12345", 13},
      {"an untyped area code and number", u"010-12345678", FIELD_OTHER, "3:01012345678", 3},
      {"seven digits from 0 are not recorded", u"0123456", FIELD_OTHER, "", 3},
      {"a fax label with a colon", u"传真: 12345678", FIELD_OTHER, "5:12345678", 5},
      {"a fax label with a wide colon", u"传真：12345678", FIELD_OTHER, "3:12345678", 3},
      {"an e-mail label and capitals", u"Email: A0b C@X.com", FIELD_EMAIL, "7:Aobc@x.com", 7},
  };
  for (const Case& c : cases) {
    FieldCard card({{{{c.text, c.tag}}}});
    ASSERT_GE(card.Categorize(), 0) << c.what;
    const Lines lines = card.Lines();
    if (c.recorded[0] == 0) {
      // The three name slots are counted even without a name, so 3 means that no number was added.
      EXPECT_EQ(lines.size(), 3u) << c.what << ": " << Join(lines);
    } else {
      EXPECT_TRUE(std::find(lines.begin(), lines.end(), c.recorded) != lines.end()) << c.what << ": " << Join(lines);
    }
    // Needed beside the recorded text, since 0123456 gets tag 3 without being recorded.
    EXPECT_EQ(card.Line(0).tag, c.tagAfter) << c.what;
  }
}

TEST(OtherTypes, NumericLineTest) {
  const std::u16string digits = u"(010) 1234-5678";
  const std::u16string words = u"Harbour Road 12";
  // Both texts are 15 units long, so the share of digits makes the difference: 11 against 2.
  EXPECT_EQ(IsNumericLine(reinterpret_cast<const u16*>(digits.c_str()), 0, 15), 1);
  EXPECT_EQ(IsNumericLine(reinterpret_cast<const u16*>(words.c_str()), 0, 15), 0);
  // An empty range is not numeric, even though it starts at a digit.
  EXPECT_EQ(IsNumericLine(reinterpret_cast<const u16*>(digits.c_str()), 3, 3), 0);
}

// The box values are left, right, top and bottom. Identical boxes give 1, not 0. With b to the
// right in the same row, wide boxes give -1 and tall ones 1, so the shape of the boxes decides
// which rule applies.
TEST(CompareBoxCategorize, ReadingOrderOfTwoBoxes) {
  struct Case {
    const char* what;
    BoundBox a;
    BoundBox b;
    i32 expected;
  } cases[] = {
      {"identical boxes", {0, 100, 0, 20}, {0, 100, 0, 20}, 1},
      {"a higher row of a small line comes first", {0, 100, 0, 20}, {0, 100, 100, 160}, 1},
      {"a lower row of a small line comes later", {0, 100, 100, 120}, {0, 100, 0, 60}, -1},
      {"same row, b to the right", {0, 100, 0, 20}, {200, 300, 0, 20}, -1},
      {"vertical columns, b to the right", {0, 20, 0, 100}, {100, 110, 0, 100}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareBoxCategorize(&c.a, &c.b), c.expected) << c.what;
}

}  // namespace
