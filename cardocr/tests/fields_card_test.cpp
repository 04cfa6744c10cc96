// Field categorization and clean-up of whole hand-made cards.
#include <gtest/gtest.h>

#include <algorithm>

#include "fields/fields.h"
#include "support/field_card.h"

namespace {

using Lines = std::vector<std::string>;

// Compares whole strings, trailing blank included, so "10:Acme Limited " and "10:Acme Limited"
// count as different lines.
bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Join(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + " | ";
  return out;
}

// Leaves the block's own box zeroed. Cases that turn on where blocks lie spell the block out in
// nested braces and give the boxes themselves.
FieldBlock Block(std::vector<FieldLine> lines) { return {std::move(lines), {}}; }

// The name must stay the first line of the first block, because the tests reach it as Line(0).
// John Smith carries FIELD_OTHER, so finding the name is left to the code under test, while the
// labelled lines come with their tags.
std::vector<FieldBlock> EnglishCard() {
  return {
      Block({{u"John Smith", FIELD_OTHER, 60}, {u"Sales Manager"}}),
      Block({{u"Acme Trading Limited", FIELD_OTHER, 40}}),
      Block({{u"Add: 12 Harbour Road", FIELD_ADDRESS},
             {u"Tel: 852-2345 6789", FIELD_TELEPHONE},
             {u"Fax: 852 2345 6780", FIELD_FAX},
             {u"Mobile: 9123 4567", FIELD_MOBILE},
             {u"E-mail: John@acme.com", FIELD_EMAIL},
             {u"www.acme.com", FIELD_WEB}}),
  };
}

TEST(FieldCard, TypicalEnglishCardGetsEveryField) {
  FieldCard card(EnglishCard());
  ASSERT_GE(card.Run(), 0);
  const Lines lines = card.Lines();
  // Each string is the slot's field type, a colon and its text. Labels and separators are gone
  // from the numbers: "Tel: 852-2345 6789" comes out as "+85223456789" under type 3, while the fax
  // number with the same 852 in front gets no plus.
  const Lines expected = {
      "0:John Smith",       "2:Smith",        "1:John",        "9:Sales Manager", "10:Acme Trading Limited",
      "11:12 Harbour Road", "3:+85223456789", "5:85223456780", "6:91234567",      "7:John@acme.com",
      "8:www.acme.com",
  };
  for (const std::string& line : expected) EXPECT_TRUE(Has(lines, line)) << line << " in " << Join(lines);
  // The loop above shows that no expected line is missing; this count of eleven shows that no
  // further slot was filled.
  EXPECT_EQ(card.Result().lineNum, static_cast<i32>(expected.size()));
  // Names first, then mobile ahead of the other numbers.
  EXPECT_EQ(card.Result().itemType[0], FIELD_NAME);
  // Slots 0 to 2 hold the full name, the family name and the given name, so slot 3 is the first
  // one open to other fields.
  EXPECT_EQ(card.Result().itemType[3], FIELD_MOBILE);
}

TEST(FieldCard, NameSlotsCarryTheLinePositionAndAlternatives) {
  FieldCard card(EnglishCard());
  ASSERT_GE(card.Categorize(), 0);
  const ResultText& r = card.Result();
  const BoundBox& box = card.Line(0).box;
  // The family and given name slots repeat the box of the whole name line, not the part of it
  // their words cover. Position entry 3 is a height, not a bottom edge.
  for (i32 slot = 0; slot < 3; slot++) {
    EXPECT_EQ(r.itemPos[slot][0], box.left);
    EXPECT_EQ(r.itemPos[slot][1], box.top);
    EXPECT_EQ(r.itemPos[slot][3], box.bottom - box.top);
  }
  // Entry 0 of a row is a number and the types start at entry 1, so slot 0 has a 4 in front and
  // slot 1 names the family name first.
  EXPECT_EQ(r.itemAltTypes[0][0], 4);
  EXPECT_EQ(r.itemAltTypes[1][1], FIELD_FAMILY_NAME);
  // The line came in as FIELD_OTHER, so this shows that the categorizer writes its finding back to
  // the line's tag as well as to the result.
  EXPECT_EQ(card.Line(0).tag, FIELD_NAME);
}

TEST(FieldCard, NoCardTextGivesMinusOneAndWritesNothing) {
  struct Case {
    const char* what;
    // Each function breaks one thing in a card that is otherwise good, so a case fails for that
    // reason alone. The lambdas capture nothing, which lets them convert to a plain function
    // pointer.
    void (*spoil)(LayoutContext&);
  } cases[] = {
      {"no text blocks", [](LayoutContext& c) { c.textBlockCount = 0; }},
      {"a negative line start", [](LayoutContext& c) { c.lineStart[0] = -1; }},
      {"a line start past 900", [](LayoutContext& c) { c.lineStart[0] = 901; }},
      {"more blocks than slots", [](LayoutContext& c) { c.textBlockCount = 51; }},
      {"a missing block", [](LayoutContext& c) { c.textBlocks[1] = nullptr; }},
      {"a missing line", [](LayoutContext& c) { c.textBlocks[0]->line[1] = nullptr; }},
      {"too many lines in a block", [](LayoutContext& c) { c.textBlocks[0]->lineCount = 31; }},
      {"line starts running backwards", [](LayoutContext& c) { c.lineStart[2] = 0; }},
      {"a line end past the text", [](LayoutContext& c) { c.lineStart[3] = 1000; }},
      {"no result record", [](LayoutContext& c) { c.resultText = nullptr; }},
      {"no classifier tables", [](LayoutContext& c) { c.templateCard = nullptr; }},
  };
  for (const Case& c : cases) {
    // A fresh card for each case keeps one case's damage out of the next.
    FieldCard card(EnglishCard());
    // Seven is a mark that no run on this card leaves by itself: EnglishCard gives eleven lines.
    // If it is still there afterwards, the refusal came before the result was touched.
    card.Result().lineNum = 7;
    c.spoil(card.Context());
    EXPECT_EQ(card.Categorize(), -1) << c.what;
    EXPECT_EQ(card.Result().lineNum, 7) << c.what;
  }
  FieldCard card(EnglishCard());
  EXPECT_EQ(TextCategorize(&card.Context(), nullptr), -1);
  EXPECT_EQ(TextCategorize(nullptr, &card.Keywords()), -1);
  // The clean-up returns no code to check; the call just has to come back from a null context.
  ExaminateResultText(nullptr);
}

TEST(FieldCard, WithoutANameTheNameSlotsStayEmptyAndFieldsStartAtSlotThree) {
  FieldCard card({Block({{u"Tel: 2345 6789", FIELD_TELEPHONE}, {u"Fax: 2345 6780", FIELD_FAX}})});
  // No name is found on this card, so nothing would overwrite this row in passing. It reads 0
  // further down because the categorizer clears the name slots itself.
  card.Result().itemPos[0][1] = 777;  // left over from the card before
  ASSERT_GE(card.Categorize(), 0);
  const ResultText& r = card.Result();
  // Three reserved name slots plus the telephone and the fax.
  EXPECT_EQ(r.lineNum, 5);
  for (i32 slot = 0; slot < 3; slot++) EXPECT_EQ(r.itemText[slot][0], 0) << slot;
  EXPECT_EQ(r.itemType[1], FIELD_FAMILY_NAME);
  EXPECT_EQ(r.itemType[2], FIELD_GIVEN_NAME);
  EXPECT_EQ(r.itemPos[0][1], 0);
  EXPECT_EQ(card.Lines()[3], "3:23456789");
}

TEST(FieldCard, EmptyAndRepeatedLinesAreDropped) {
  FieldCard card({Block({{u"Tel: 2345 6789", FIELD_TELEPHONE},
                         {u"Tel: 2345 6789", FIELD_TELEPHONE},
                         {u"Fax: 2345 6789", FIELD_FAX}}),
                  Block({{u"Harbour Road", FIELD_ADDRESS}}), Block({{u"Harbour Road", FIELD_ADDRESS}}),
                  Block({{u"- -", FIELD_OTHER}})});
  ASSERT_GE(card.Run(), 0);
  // Equality of the whole list checks order and count too. The second telephone line goes, but the
  // fax with the same digits stays because its type differs. The address repeated in another block
  // shrinks to one, and "- -" has nothing left after cleaning. The three name slots remain
  // although they are empty.
  EXPECT_EQ(card.Lines(), (Lines{"0:", "1:", "2:", "3:23456789", "5:23456789", "11:Harbour Road"}));
}

TEST(FieldCard, ResultKeepsItsSlotBoundsOnACrowdedCard) {
  // Forty telephone lines of distinct numbers: the finders stop at slot 30
  // and the clean-up may split nothing past the last slot.
  std::vector<FieldLine> lines;
  // Every line holds two eight-digit numbers, for example "Tel: 2345 6712 8765 4321" for i = 12,
  // which gives the clean-up something to split. A block of 31 lines is refused, so the forty
  // lines are spread over two blocks.
  for (i32 i = 0; i < 29; i++) {
    std::u16string number = u"Tel: 2345 67" + std::u16string(1, static_cast<char16_t>(u'0' + i / 10)) +
                            std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u" 8765 4321";
    lines.push_back({number, FIELD_TELEPHONE});
  }
  std::vector<FieldLine> more;
  for (i32 i = 29; i < 40; i++) {
    more.push_back({u"Tel: 3456 78" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"9", FIELD_TELEPHONE});
  }
  FieldCard card({Block(lines), Block(more)});
  ASSERT_GE(card.Categorize(), 0);
  // Slots count from 0, so stopping at slot 30 means at most 31 lines.
  EXPECT_LE(card.Result().lineNum, 31);
  // Called apart from Categorize so that the line count can be checked before the clean-up has a
  // chance to raise it.
  ExaminateResultText(&card.Context());
  const ResultText& r = card.Result();
  EXPECT_LE(r.lineNum, KRD_RESULT_LINES);
  // Covers all rows, also those past lineNum. A search that ends at the row's end found no zero,
  // and such a row would be read on into the next one.
  for (i32 i = 0; i < KRD_RESULT_LINES; i++) {
    const u16* text = r.itemText[i];
    EXPECT_TRUE(std::find(text, text + KRD_RESULT_LINE_UNITS, 0) != text + KRD_RESULT_LINE_UNITS) << i;
  }
}

TEST(FieldCard, LongLinesAreCutTo239Units) {
  // With " b" behind it the address line has 302 units, well over the 239 that are kept.
  const std::u16string longWord(300, u'a');
  FieldCard card({Block({{u"Tel: 1234 5678", FIELD_TELEPHONE}, {longWord + u" b", FIELD_ADDRESS}})});
  ASSERT_GE(card.Run(), 0);
  const ResultText& r = card.Result();
  // Without this flag the test would pass if the address line were lost altogether, since the loop
  // would then compare nothing.
  bool found = false;
  for (i32 i = 0; i < r.lineNum; i++) {
    if (r.itemType[i] != FIELD_ADDRESS) continue;
    found = true;
    EXPECT_EQ(Text16(r.itemText[i]).size(), 239u);
  }
  EXPECT_TRUE(found);
}

TEST(FieldCard, TallChineseDoctorLineIsTheName) {
  FieldCard card({Block({{u"王 伟 博士", FIELD_OTHER, 60, true}}), Block({{u"Tel: 2345 6789", FIELD_TELEPHONE}})},
                 true);
  ASSERT_GE(card.Categorize(), 0);
  const Lines lines = card.Lines();
  // The blanks between the characters go. The first character becomes the family name and all the
  // rest the given name, so the title 博士 stays in the given name slot.
  EXPECT_EQ(lines[0], "0:王伟博士");
  EXPECT_EQ(lines[1], "2:王");
  EXPECT_EQ(lines[2], "1:伟博士");
  EXPECT_EQ(card.Line(0).tag, FIELD_NAME);
}

// Puts a Latin line at a chosen place, with box sides in the order left, right, top, bottom. The
// height is passed on its own and is not worked out from the box, so a test that means them to
// agree must give both.
FieldLine At(std::u16string text, i32 tag, BoundBox box, i32 height = 30) {
  return {std::move(text), tag, height, false, box};
}

// Latin lines keep the blank after their last word until the clean-up.
TEST(FieldCard, FindersWorkTogether) {
  struct Case {
    const char* what;
    // Boxes are given where the outcome depends on them. The two companies cover columns 100 to
    // 300 and 400 to 600 of the same rows and join across the gap; a telephone box over columns
    // 350 to 450 reaches into their union and keeps them apart.
    std::vector<FieldBlock> blocks;
    bool chineseCard;
    // Lines that must be present, in no set order; other lines in the result do not fail the case.
    // The number in front is the field type, so "655 Nathan Road , London" has to come out as 11,
    // an address, while "Studio 2 Abbey Road Ltd." has to be 10, a company.
    Lines expected;
  } cases[] = {
      {"the tall first line of the title block is the name",
       {Block({{u"Peter Chan", FIELD_OTHER, 50}, {u"Sales Manager"}, {u"Acme Limited"}})},
       false,
       {"0:Peter Chan", "9:Sales Manager ", "10:Acme Limited "}},
      {"a Chinese line beside the numbers is an address",
       {Block({{u"海淀区中关村大街1号", FIELD_OTHER, 30, true}, {u"Tel: 12345678", FIELD_TELEPHONE}})},
       false,
       {"11:海淀区中关村大街1号", "3:12345678"}},
      {"a Latin company beside the numbers stays a company",
       {Block({{u"Tel: 12345678", FIELD_TELEPHONE}, {u"Acme Partners LLC"}, {u"12 Harbour Road"}})},
       false,
       {"3:12345678", "10:Acme Partners LLC ", "11:12 Harbour Road "}},
      {"the block before the numbers is the address",
       {Block({{u"Harbour Road Kowloon Hong Kong Island"}}), Block({{u"Tel: 12345678", FIELD_TELEPHONE}})},
       false,
       {"11:Harbour Road Kowloon Hong Kong Island ", "3:12345678"}},
      {"two companies side by side become one line",
       {{{At(u"Acme Limited", FIELD_OTHER, {100, 300, 500, 530}),
          At(u"Beta Limited", FIELD_OTHER, {400, 600, 500, 530})},
         {}}},
       false,
       {"10:Acme Limited Beta Limited "}},
      {"a line reaching into the union keeps them apart",
       {{{At(u"Acme Limited", FIELD_OTHER, {100, 300, 500, 530}),
          At(u"Beta Limited", FIELD_OTHER, {400, 600, 500, 530})},
         {}},
        {{At(u"Tel: 12345678", FIELD_TELEPHONE, {350, 450, 510, 540})}, {}}},
       false,
       {"10:Acme Limited ", "10:Beta Limited "}},
      {"two address lines of a block join",
       {Block({{u"Add: 12 Harbour Road", FIELD_ADDRESS}, {u"Kowloon Hong Kong", FIELD_ADDRESS}})},
       false,
       {"11: 12 Harbour Road   Kowloon Hong Kong "}},
      {"a moved web line gets its www back",
       {Block(
           {{u"Add: 12 Harbour Road", FIELD_ADDRESS}, {u"123456789acme.com", FIELD_WEB}, {u"12.acme.com", FIELD_WEB}})},
       false,
       {"8:www.acme.com", "8:12.acme.com"}},
      {"label-like lines of a Chinese card are other",
       {Block({{u"职务:经理", FIELD_OTHER, 30, true}, {u"北京市海淀区中关村:1号", FIELD_ADDRESS, 30, true}})},
       true,
       {"13:职务:经理", "11:北京市海淀区中关村:1号"}},
      {"the line over an Ad line is the company",
       {Block({{u"Acme Trading"}, {u"Add: 12 Road", FIELD_ADDRESS, 40}, {u"Tel: 12345678", FIELD_TELEPHONE}})},
       false,
       {"10:Acme Trading ", "11: 12 Road "}},
      {"the block beside a one-line name is the title",
       {{{At(u"Peter Chan", FIELD_NAME, {100, 400, 1000, 1040}, 40)}, {}},
        {{At(u"Global Sourcing", FIELD_OTHER, {500, 900, 1005, 1035})}, {}}},
       false,
       {"0:Peter Chan", "9:Global Sourcing "}},
      {"a large line standing apart is the name",
       {{{At(u"Acme Trading", FIELD_OTHER, {100, 500, 950, 990}, 40)}, {100, 900, 900, 1000}},
        {{At(u"Peter Chan", FIELD_OTHER, {300, 700, 700, 760}, 60)}, {300, 700, 700, 760}},
        {{At(u"Harbour Road", FIELD_OTHER, {100, 500, 550, 580})}, {100, 900, 500, 600}}},
       false,
       {"0:Peter Chan"}},
      {"a degree late in the line limits the name test",
       {Block({{u"John Smith PhD & Co", FIELD_OTHER, 40}}), Block({{u"Tel: 12345678", FIELD_TELEPHONE}})},
       false,
       {"0:John Smith PhD & Co", "2:Co"}},
      {"the company is sought in the name's block",
       {Block({{u"Peter Chan", FIELD_NAME}, {u"Sales Manager"}, {u"Global Sourcing"}})},
       false,
       {"0:Peter Chan", "9:Sales Manager ", "10:Global Sourcing "}},
      {"a house number and a street word make no company",
       {Block({{u"Peter Chan", FIELD_NAME}, {u"Sales Manager"}, {u"655 Nathan Road , London"}})},
       false,
       {"0:Peter Chan", "9:Sales Manager ", "11:655 Nathan Road, London "}},
      {"a company mark outweighs a street word",
       {Block({{u"Peter Chan", FIELD_NAME}, {u"Sales Manager"}, {u"Studio 2 Abbey Road Ltd."}})},
       false,
       {"0:Peter Chan", "9:Sales Manager ", "10:Studio 2 Abbey Road Ltd. "}},
  };
  for (const Case& c : cases) {
    FieldCard card(c.blocks, c.chineseCard);
    // Stops before the clean-up, so the expected texts still have blanks that a full Run would
    // remove.
    ASSERT_GE(card.Categorize(), 0) << c.what;
    const Lines lines = card.Lines();
    for (const std::string& line : c.expected) EXPECT_TRUE(Has(lines, line)) << c.what << ": " << Join(lines);
  }
}

}  // namespace
