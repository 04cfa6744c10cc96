// The last repairs of the result lines.
#include <gtest/gtest.h>

#include "fields/result_repair.h"
#include "support/result_lines.h"

namespace {

// For failure messages only; a unit outside ASCII is printed as "?".
std::string Show(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// Types 0, 9, 10, 11 and 13 are counted, and at least three such lines are needed. One Chinese
// line among four still leaves the card English, two do not. In the telephone case four lines are
// present but only two count, so the answer is 0.
TEST(IsEnglishCard, CountsNameTitleCompanyAddressAndOtherLines) {
  const std::u16string chinese = u"北京";
  struct Case {
    const char* what;
    std::vector<TestLine> lines;
    int english;
  } cases[] = {
      {"three Latin lines", {{0, u"Tom"}, {10, u"Acme"}, {11, u"Road"}}, 1},
      {"two Latin lines are too few", {{0, u"Tom"}, {10, u"Acme"}}, 0},
      {"telephone lines do not count", {{0, u"Tom"}, {3, u"123"}, {5, u"456"}, {10, u"Acme"}}, 0},
      {"one Chinese line among four", {{0, u"Tom"}, {9, u"x" + chinese}, {10, u"Acme"}, {13, u"Q"}}, 1},
      {"two Chinese lines", {{0, chinese}, {9, u"ab" + chinese}, {10, u"Acme"}, {13, u"Q"}}, 0},
      {"a unit of 3000 is not Chinese", {{0, u"\u0bb8"}, {9, u"\u0bb8"}, {10, u"Acme"}}, 1},
      {"empty lines count for n only", {{0, u""}, {9, u""}, {13, u""}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(IsEnglishCard(MakeResult(c.lines).get()), c.english) << c.what;
}

// Several repairs overwrite units in place and keep the length, which explains the odd blanks.
// "NRENT" becomes "MENT" and a blank, so "CO" ends up behind two. "(Chanla)" has 8 units and its
// replacement, with a blank on both sides, 9, so the "L" of "Ltd" is lost. At the end of a line
// the ninth unit would fall on the terminating 0, so that text is left alone.
TEST(ExaminateCompanyAndNameItem, RepairsKnownMisreadings) {
  struct Case {
    const char* what;
    i32 type;
    std::u16string before;
    std::u16string after;
  } cases[] = {
      {"a bracket in a name reads J", 0, u"(ohn )ones", u"(ohn Jones"},
      {"investment company", 10, u"北京投资有限公司", u"北京投资有限公司"},
      {"a misread first character of investment", 10, u"北京X资有限公司", u"北京投资有限公司"},
      {"a blank before the company word stays", 10, u"北京 资有限公司", u"北京 资有限公司"},
      {"IIUVEST", 10, u"ACIIUVEST", u"AC INVEST"},
      {"NRENT", 10, u"MANAGENRENT CO", u"MANAGEMENT  CO"},
      {"(Chanla)", 10, u"ABC(Chanla)Ltd", u"ABC (CHINA) td"},
      {"(Chanla) at the end keeps its terminator", 10, u"ABCD(Chanla)", u"ABCD(Chanla)"},
      {"Urumqi misread", 10, u"鸟鲁木齐公司", u"乌鲁木齐公司"},
      {"Urumqi with a letter", 10, u"乌g木齐公司", u"乌鲁木齐公司"},
      {"too short for its rule", 10, u"IIUVES", u"IIUVES"},
      {"ang in an address", 7, u"w8n9li@x.com", u"wangli@x.com"},
      {"only the first ang", 7, u"an93n9@x", u"ang3n9@x"},
      {"ang needs a unit after it", 7, u"abc8n9", u"abc8n9"},
      {"short e-mail lines stay", 7, u"8n9", u"8n9"},
      {"senior engineer after 高", 9, u"A高x级程师Senior Engineer", u"A高级工程师 Senior Engineer"},
      {"senior engineer from 程师", 9, u"x程师 Senior Engineer", u"高级工程师 Senior Engineer"},
      {"Senior at the start is not taken", 9, u"Senior Engineer 程师", u"Senior Engineer 程师"},
      {"company rules leave other types alone", 13, u"ACIIUVEST", u"ACIIUVEST"},
  };
  for (const Case& c : cases) {
    // With a single line there is no other line to trade a name with, so only the spelling repairs
    // can act.
    auto r = MakeResult({{c.type, c.before}});
    ExaminateCompanyAndNameItem(r.get());
    EXPECT_EQ(LineText(*r, 0), c.after) << c.what << ": " << Show(LineText(*r, 0));
  }
}

TEST(ExaminateCompanyAndNameItem, EnglishCardTakesItsNameFromANameLikeLine) {
  // A suspect (Chinese-looking) name swaps with the first name-like
  // company or other line; both keep their types.
  auto swapped = MakeResult({{0, u"李"}, {9, u"Manager"}, {10, u"Acme Trading Limited"}, {13, u"Tom Lee"}});
  ExaminateCompanyAndNameItem(swapped.get());
  // The title line in slot 1 is passed over, and slot 2 wins over "Tom Lee" because it comes
  // first.
  EXPECT_EQ(LineText(*swapped, 0), u"Acme Trading Limited");
  EXPECT_EQ(LineText(*swapped, 2), u"李");
  EXPECT_EQ(swapped->itemType[0], 0);
  EXPECT_EQ(swapped->itemType[2], 10);
  // The position moves with the text: 20 belonged to slot 2.
  EXPECT_EQ(swapped->itemPos[0][0], 20);

  // An empty name takes the line, which leaves its place.
  auto moved = MakeResult({{0, u""}, {10, u"Internationalisation Ltd"}, {13, u"Tom Lee"}, {11, u"Road"}});
  ExaminateCompanyAndNameItem(moved.get());
  // "Internationalisation Ltd" comes earlier but does not pass as a name, so slot 2 is taken. Its
  // line is then removed, four lines become three, and "Road" moves from slot 3 to 2 with its
  // type.
  EXPECT_EQ(moved->lineNum, 3);
  EXPECT_EQ(LineText(*moved, 0), u"Tom Lee");
  EXPECT_EQ(moved->itemAltTypes[0][0], 2);
  EXPECT_EQ(LineText(*moved, 2), u"Road");
  EXPECT_EQ(moved->itemType[2], 11);

  // A clean name stays.
  auto clean = MakeResult({{0, u"Tom Lee"}, {10, u"Acme Ltd"}, {13, u"Jim Wu"}});
  ExaminateCompanyAndNameItem(clean.get());
  // "Jim Wu" looks like a name too, but other lines are considered only when the present name is
  // empty or suspect.
  EXPECT_EQ(LineText(*clean, 0), u"Tom Lee");
}

}  // namespace
