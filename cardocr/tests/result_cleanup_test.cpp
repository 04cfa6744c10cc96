// The clean-up of the result lines after categorization.
#include <gtest/gtest.h>

#include <algorithm>

#include "fields/cleanup.h"
#include "fields/fields.h"
#include "support/field_card.h"
#include "support/result_lines.h"

namespace {

using Lines = std::vector<std::string>;

// Used for failure messages, to show the whole result on one line.
std::string Join(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + " | ";
  return out;
}

// Writes each live line as "type:text", so that one string comparison checks the type and the text
// together. Slots from lineNum on are left out.
Lines Show(const ResultText& r) {
  Lines out;
  for (i32 i = 0; i < r.lineNum; i++) out.push_back(std::to_string(r.itemType[i]) + ":" + Utf8(r.itemText[i]));
  return out;
}

// Cleans a result whose name slots come first and the given lines after.
Lines Clean(const std::u16string& name, const std::vector<TestLine>& lines, bool chineseCard = false) {
  // Slots 0, 1 and 2 get types 0, 2 and 1, the last two without text, so the caller's lines start
  // at slot 3.
  std::vector<TestLine> all = {{0, name}, {2, u""}, {1, u""}};
  all.insert(all.end(), lines.begin(), lines.end());
  auto r = MakeResult(all);
  // A larger second coordinate means higher on the card. Slot 0 gets 1000 and slot 3 gets 970, so
  // ordering by position keeps the order in which the lines were given.
  for (i32 i = 0; i < r->lineNum; i++) r->itemPos[i][1] = 1000 - 10 * i;
  auto ctx = std::make_unique<LayoutContext>();
  TemplateCard card{};
  // The context borrows both objects, which live until the function returns; the clean-up rewrites
  // r in place and Show reads it afterwards.
  ctx->resultText = r.get();
  ctx->templateCard = &card;
  ctx->chineseCard = chineseCard ? 1 : 0;
  ExaminateResultText(ctx.get());
  return Show(*r);
}

// Compares whole strings, so "3:1234" does not match "3:12345678".
bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ExaminateResultText, EachLineIsCleanedByItsType) {
  struct Case {
    const char* what;
    TestLine line;
    // Expected in the "type:text" form that Show produces.
    const char* after;
  } cases[] = {
      {"an e-mail label is cut", {7, u"E-mail: abc@def.com"}, "7:abc@def.com"},
      {"a glued e-mail label", {7, u"Email:abc@def.com"}, "7:abc@def.com"},
      {"a colon in an address reads as i", {7, u"abc:def@x.com"}, "7:abcidef@x.com"},
      {"letters inside a digit run", {7, u"abc1O2O3@x.com"}, "7:abc10203@x.com"},
      {"a short digit run stays", {7, u"ab1O@xyz.com"}, "7:ab1O@xyz.com"},
      {"capitals after small letters", {7, u"John.danieL@bLue.com"}, "7:John.daniel@blue.com"},
      {"a capital between a point and a small letter", {7, u"emma.Lambert@x.com"}, "7:emma.lambert@x.com"},
      {"a plus in the host name is a t", {7, u"a+b@summi+.co+e.com"}, "7:a+b@summit.cote.com"},
      {"an address in capitals keeps them", {8, u"WWW.ACME.COM"}, "8:WWW.ACME.COM"},
      {"a scheme misread before www", {8, u"http:/www.acme.com"}, "8:http://www.acme.com"},
      {"a few letters before www go", {8, u"Htp www.acme.com"}, "8:www.acme.com"},
      {"a web line that is an e-mail", {8, u"abc@acme.com"}, "7:abc@acme.com"},
      {"a www line with a misread @ stays web", {8, u"www.ever@een.com"}, "8:www.ever@een.com"},
      {"vv read as w", {8, u"vvw.acme.com"}, "8:www.acme.com"},
      {"a lost dot after www", {8, u"wwwacme.com"}, "8:www.acme.com"},
      {"a dot after www read as a low line", {8, u"www_acme.com"}, "8:www.acme.com"},
      {"a lost dot before com", {8, u"www.acmecom"}, "8:www.acme.com"},
      {"a misread ending", {8, u"www.acme.om"}, "8:www.acme.com"},
      {"a dot read as a hyphen before com", {7, u"ab@acme-com"}, "7:ab@acme.com"},
      {"a hyphen inside the name stays", {8, u"www.a-b.com"}, "8:www.a-b.com"},
      {"a dot at the end", {8, u"www.acme."}, "8:www.acme"},
      {"a hyphen before a floor", {11, u"3-楼"}, "11:3一楼"},
      {"a small letter before a block", {11, u"北京b座"}, "11:北京B座"},
      {"a letter beside a number", {11, u"l2号"}, "11:12号"},
      {"an address label", {11, u"地址北京路"}, "11:北京路"},
      {"address blanks collapse", {11, u"Harbour   Road"}, "11:Harbour Road"},
      {"a point between street and town is a comma",
       {11, u"909 King Street . Toronto"},
       "11:909 King Street , Toronto"},
      {"a point after an abbreviation stays", {11, u"12 St . Kilda Road"}, "11:12 St . Kilda Road"},
      {"a point before com stays", {11, u"Northwind . Com"}, "11:Northwind . Com"},
      {"a point after Road is a comma too", {11, u"7 Station Road . Toronto"}, "11:7 Station Road , Toronto"},
      {"a point after Blvd stays", {11, u"7 Sunset Blvd . West"}, "11:7 Sunset Blvd . West"},
      {"a postcode from 9", {12, u"912345"}, "13:912345"},
      {"a company of one letter", {10, u"A"}, "13:A"},
      {"a company's last point read as a comma", {10, u"Acme Trading Ltd,"}, "10:Acme Trading Ltd."},
      {"a comma inside a company stays", {10, u"Acme Co., Ltd."}, "10:Acme Co., Ltd."},
      {"a plus inside a company's word is a t", {10, u"Wes+bury A+B Sys+ems"}, "10:Westbury A+B Systems"},
      {"a title that names a company", {9, u"北京有限公司 经理室"}, "10:北京有限公司经理室"},
      {"an other line with an e-mail", {13, u"Email: John@Acme.com"}, "7:john@acme.com"},
      {"an other line with a web address", {13, u"http://www.acme.com"}, "8:http://www.acme.com"},
      {"an other line of electronics", {13, u"深圳电子"}, "10:深圳电子"},
      {"an other line of a company", {13, u"深圳公司"}, "10:深圳公司"},
      {"msn blanks go", {15, u"ab c@x.com"}, "15:abc@x.com"},
      {"a telephone extension", {3, u"12345678-123"}, "3:12345678p123"},
      {"a telephone country code", {3, u"86 10 1234 5678"}, "3:+861012345678"},
  };
  for (const Case& c : cases) {
    // A telephone line goes along with each case, so the result is never just the line under test.
    // The expected line is looked for anywhere, which leaves its slot open.
    const Lines lines = Clean(u"", {c.line, {3, u"1234 5678"}});
    EXPECT_TRUE(Has(lines, c.after)) << c.what << ": " << Join(lines);
  }
}

// Two runs of eight digits are two numbers. Blanks alone do not split a line: "86 10 1234 5678" in
// the table above stays one number.
TEST(ExaminateResultText, TelephoneLineOfTwoNumbersBecomesTwoLines) {
  const Lines lines = Clean(u"", {{3, u"12345678 87654321"}, {13, u"Acme"}});
  EXPECT_TRUE(Has(lines, "3:12345678")) << Join(lines);
  EXPECT_TRUE(Has(lines, "3:87654321")) << Join(lines);
}

TEST(ExaminateResultText, RepeatedAndEmptyLinesGo) {
  // The repeats stand apart from each other, so comparing neighbours would not find them. "--" has
  // text but nothing meaningful in it, and goes like an empty line.
  const Lines lines = Clean(u"", {{13, u"Acme"}, {3, u"12345678"}, {13, u"Acme"}, {13, u"--"}, {3, u"12345678"}});
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "13:Acme"), 1) << Join(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "3:12345678"), 1) << Join(lines);
  EXPECT_FALSE(Has(lines, "13:--"));
}

TEST(ExaminateResultText, ChineseNameLineOfACompanyMovesAway) {
  // The moved line is visited again as "other" and read as the company.
  const Lines lines = Clean(u"北京科技有限公司", {{13, u"张三经理"}, {3, u"12345678"}}, true);
  // The name is what stands before the title word: in "张三经理" the word "经理" begins at index 2, so
  // two characters are taken. They are copied, since the source line is still expected below.
  EXPECT_EQ(lines[0], "0:张三") << Join(lines);
  EXPECT_TRUE(Has(lines, "10:北京科技有限公司")) << Join(lines);
  EXPECT_TRUE(Has(lines, "13:张三经理")) << Join(lines);
  // The first title word after the start decides the name's length.
  EXPECT_EQ(Clean(u"北京科技有限公司", {{13, u"张三总经理"}}, true)[0], "0:张三总");
}

TEST(ExaminateResultText, FullResultOnlyEmptiesABadName) {
  std::vector<TestLine> lines;
  for (i32 i = 3; i < 32; i++) {
    // The two letters at the end make each text different, "da" for 3 and "db" for 29, so that no
    // line can go as a repeat.
    lines.push_back({13, u"abcd@efgh.com " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                             std::u16string(1, static_cast<char16_t>(u'a' + i / 26))});
  }
  const Lines out = Clean(u"北京科技有限公司", lines, true);
  // Still 32 lines, the empty name slots among them: nothing was removed either.
  EXPECT_EQ(out.size(), 32u);
  EXPECT_EQ(out[0], "0:");
  // rfind with position 0 tests for the prefix "7:". Each added line holds an e-mail address, so a
  // count of 0 shows that the retyping of other lines did not take place.
  EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const std::string& s) { return s.rfind("7:", 0) == 0; }), 0);
}

TEST(CheckExactName, AChineseOtherLineReplacesALatinName) {
  auto r = MakeResult({{0, u"John"}, {2, u""}, {1, u""}, {13, u"王 小明"}, {13, u"北京"}});
  CheckExactName(r.get());
  // The blank inside the Chinese name is dropped on the way, and the old name takes over the slot
  // the new one came from, as an other line.
  EXPECT_EQ(LineText(*r, 0), u"王小明");
  EXPECT_EQ(LineText(*r, 3), u"John");
  EXPECT_EQ(r->itemType[3], FIELD_OTHER);
  auto good = MakeResult({{0, u"王小明"}, {13, u"北京"}});
  CheckExactName(good.get());
  // A name that is already Chinese stays, even with a Chinese other line next to it.
  EXPECT_EQ(LineText(*good, 0), u"王小明");
}

// Go by the table, not by the function's name: "王", a very common surname, is not found, and
// neither is a Latin letter.
TEST(IsFrequentChnLastName, LooksUpTheGivenNameCharacters) {
  EXPECT_EQ(IsFrequentChnLastName(u'世'), 1);
  EXPECT_EQ(IsFrequentChnLastName(u'龙'), 1);
  EXPECT_EQ(IsFrequentChnLastName(u'佳'), 1);
  EXPECT_EQ(IsFrequentChnLastName(u'明'), 1);
  EXPECT_EQ(IsFrequentChnLastName(u'王'), 0);
  EXPECT_EQ(IsFrequentChnLastName(u'a'), 0);
}

}  // namespace
