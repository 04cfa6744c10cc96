// Telephone and mobile numbers split, extensions, country codes, and the
// postcode check.
#include <gtest/gtest.h>

#include "fields/line_text.h"
#include "fields/number_fields.h"
#include "fields/result_lines.h"
#include "support/field_card.h"
#include "support/result_lines.h"

namespace {

// Reads as many lines as the result currently reports, so lines added by a split are included.
std::vector<std::string> Texts(const ResultText& r) {
  std::vector<std::string> out;
  for (i32 i = 0; i < r.lineNum; i++) out.push_back(Utf8(r.itemText[i]));
  return out;
}

// The text before, and the lines expected from the tested one onwards. Edits in place read just
// the first entry of after.
struct Case {
  const char* what;
  std::u16string before;
  std::vector<std::string> after;
};

void Split(void (*op)(LayoutContext*, i32), const Case& c) {
  auto ctx = std::make_unique<LayoutContext>();
  auto r = MakeResult({{0, u""}, {1, u""}, {2, u""}, {3, c.before}});
  r->itemAltTypes[3][0] = 2;
  ctx->resultText = r.get();
  op(ctx.get(), 3);
  std::vector<std::string> got = Texts(*r);
  EXPECT_EQ(std::vector<std::string>(got.begin() + 3, got.end()), c.after) << c.what;
  for (i32 i = 4; i < r->lineNum; i++) {
    EXPECT_EQ(r->itemType[i], 3) << c.what;
    EXPECT_EQ(r->itemAltTypes[i][0], 2) << c.what;
  }
}

// Numbers are taken off the end one at a time and appended, so three numbers come back as first,
// third, second: 34567890 is cut before 23456789. The separator between two pieces is dropped,
// while an area code or bracket in front of the cut number moves with it.
TEST(SegmentMultiLinePhoneNumber, SplitsEightDigitNumbersOffTheEnd) {
  const Case cases[] = {
      {"two numbers and a blank", u"12345678 87654321", {"12345678", "87654321"}},
      {"area codes joined by hyphens", u"010-12345678 010-87654321", {"010-12345678 010-87654321"}},
      {"an area code standing apart", u"12345678 010 - 87654321", {"12345678", "010 - 87654321"}},
      {"a long extension leaves the budget", u"1234567 87654321-12345", {"1234567 87654321-12345"}},
      {"three numbers", u"12345678/23456789/34567890", {"12345678", "34567890", "23456789"}},
      {"a number in brackets", u"12345678 (010)87654321", {"12345678", "(010)87654321"}},
      {"a short line", u"1234567", {"1234567"}},
  };
  for (const Case& c : cases) Split(SegmentMultiLinePhoneNumber, c);
}

// Eleven units are a single number and stay whole. In the first case the cut falls before 86-, not
// before the 138, so the new line starts with its country code.
TEST(SegmentMultiLinePhoneNumber, MobileNumbersTakeTheirPrefixAlong) {
  const Case cases[] = {
      {"a prefixed second number", u"13912345678 86-13812345678", {"13912345678", "86-13812345678"}},
      {"two numbers and a blank", u"13912345678 13812345678", {"13912345678", "13812345678"}},
      {"eleven units stay", u"13912345678", {"13912345678"}},
  };
  for (const Case& c : cases) Split(SegmentMultiLineMobilePhoneNumber, c);
}

// With 32 lines the result is full, and the text must stay whole because half of it would have
// nowhere to go.
TEST(SegmentMultiLinePhoneNumber, NoFreeSlotNoSplit) {
  auto ctx = std::make_unique<LayoutContext>();
  std::vector<TestLine> lines(32, TestLine{3, u"1"});
  lines[3].text = u"12345678 87654321";
  auto r = MakeResult(lines);
  ctx->resultText = r.get();
  SegmentMultiLinePhoneNumber(ctx.get(), 3);
  EXPECT_EQ(r->lineNum, 32);
  EXPECT_EQ(Utf8(r->itemText[3]), "12345678 87654321");
  // Index 40 lies beyond the last line, and the call has to return without touching anything.
  SegmentMultiLinePhoneNumber(ctx.get(), 40);
}

// The operation edits the array in place. The array starts as zeros, so whatever follows the
// copied units ends the text.
void Edit(void (*op)(u16*), const Case& c) {
  u16 text[KRD_RESULT_LINE_UNITS] = {};
  for (size_t k = 0; k < c.before.size() && k < 240; k++) text[k] = c.before[k];
  op(text);
  EXPECT_EQ(Utf8(text), c.after[0]) << c.what;
}

// Digit counts in the case names include the country code: 861012345678 has 12 digits and gets a
// plus, 86101234567 has 11 and stays. A code set apart by a hyphen or bracket needs no such count.
// In 0755-12345678-123 the hyphen after four digits stays and the one after eight becomes p.
TEST(PhoneText, ExtensionsAndCountryCodes) {
  const Case hyphens[] = {
      {"after an 8-digit group", u"12345678-123", {"12345678p123"}},
      {"after area code and number", u"0755-12345678-123", {"0755-12345678p123"}},
      {"nothing follows", u"12345678-", {"12345678-"}},
      {"an area code hyphen", u"0755-12345678", {"0755-12345678"}},
      {"after a slash", u"12345678/23456789-12", {"12345678/23456789p12"}},
  };
  for (const Case& c : hyphens) Edit(ChangeHyphenToP, c);
  const Case phones[] = {
      {"86 and 12 digits", u"861012345678", {"+861012345678"}},
      {"86 and 11 digits", u"86101234567", {"86101234567"}},
      {"a plus already", u"+861012345678", {"+861012345678"}},
      {"852 set apart", u"852-23456789", {"+852-23456789"}},
      {"82 set apart", u"(82)21234567", {"(+82)21234567"}},
      {"0086 and 14 digits", u"00861012345678", {"+00861012345678"}},
  };
  for (const Case& c : phones) Edit(CheckCountryCodeForPhoneNumber, c);
  const Case mobiles[] = {
      {"86 and 13 digits", u"8613912345678", {"+8613912345678"}},
      {"86 and 12 digits", u"861391234567", {"861391234567"}},
      {"82 set apart", u"82-1012345678", {"+82-1012345678"}},
  };
  for (const Case& c : mobiles) Edit(CheckCountryCodeForMobilePhoneNumber, c);
  // The plus goes directly before the first digit, not at the start of the text. A text of 239
  // units has no room for one more and is left as it is.
  const Case plus[] = {
      {"before the first digit", u"Tel 123", {"Tel +123"}},
      {"at the start", u"123", {"+123"}},
      {"a full text", std::u16string(239, u'1'), {std::string(239, '1')}},
  };
  for (const Case& c : plus) Edit(AddPlusOnPhoneNumber, c);
}

// A result of 1 means that no digit contradicted the code, not that the code is present. The text
// "8" ends before its second digit and "ab" has no digits, yet both give 1. For +853 the third
// digit decides: 3 against 2 gives 0, and 3 against 3 gives 1.
TEST(PhoneText, CountryCodeTestsDecideAtTheFirstDifferentDigit) {
  u16 eight[4] = {u'8', 0};
  u16 none[4] = {u'a', u'b', 0};
  u16 macau[8] = {u'+', u'8', u'5', u'3', 0};
  EXPECT_EQ(IsCountryCode8X(eight, 6), 1);
  EXPECT_EQ(IsCountryCode0086(none), 1);
  EXPECT_EQ(IsCountryCode8XY(macau, 5, 2), 0);
  EXPECT_EQ(IsCountryCode8XY(macau, 5, 3), 1);
}

TEST(CheckPostcode, PostcodeLinesOfTheWrongLengthBecomeOther) {
  auto r = MakeResult({{0, u""}, {1, u""}, {2, u""}, {12, u"12345"}, {12, u"123-456"}, {12, u"1234567890"}});
  CheckPostcode(r.get());
  EXPECT_EQ(r->itemType[3], FIELD_OTHER);
  // No line yields a postcode, so the 7-unit line gets its type back.
  EXPECT_EQ(r->itemType[4], FIELD_POSTCODE);
  EXPECT_EQ(r->itemType[5], FIELD_OTHER);
  EXPECT_EQ(r->lineNum, 6);
  // Three lines are too few for the check, so the five-digit text keeps its type.
  auto few = MakeResult({{0, u""}, {1, u""}, {12, u"12345"}});
  CheckPostcode(few.get());
  EXPECT_EQ(few->itemType[2], FIELD_POSTCODE);
  // At 31 lines the check does not run either, although the same text became FIELD_OTHER in the
  // six-line result above.
  std::vector<TestLine> many(31, TestLine{12, u"12345"});
  auto full = MakeResult(many);
  CheckPostcode(full.get());
  EXPECT_EQ(full->itemType[3], FIELD_POSTCODE);
}

}  // namespace
