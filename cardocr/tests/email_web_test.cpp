#include <gtest/gtest.h>

#include <vector>

#include "linerec/address_lines.h"
#include "support/text_lines.h"

namespace {

struct Recorded {
  std::string text;
  i32 end;
  i32 cellCount;
  i32 firstWordCount;
};

// The line alone on a card, normalised with the "@" or the web start at
// the given cells (-1: absent).
Recorded Record(std::u16string_view text, i32 web, i32 at) {
  TextLines card;
  card.AddLine(text);
  i32 end = card.Ctx()->cellCount;
  RecordEmailWebSite(card.para.get(), 0, &end, web, at);
  return Recorded{Ascii(card.Codes(0, end)), end, card.Ctx()->cellCount, card.Line(0)->child[0]->count};
}

// One line on a card over a blank 200 x 50 block, inked pixel by pixel.
struct InkedLine {
  TextLines card;
  std::vector<u8> pixels = std::vector<u8>(200 * 50, 255);
  BlockRect block{pixels.data(), BoundBox{-1, 200, -1, 50}, 0};
  i32 end;

  explicit InkedLine(std::u16string_view text) {
    card.AddLine(text);
    end = card.Ctx()->cellCount;
    card.Ctx()->blocks[0] = &block;
    card.Ctx()->blockCount = 1;
  }
  // Block columns [from, to] of row y + 1.
  void Ink(i32 from, i32 to, i32 y) {
    for (i32 x = from; x <= to; x++) pixels[static_cast<size_t>(y + 1) * 200 + x] = 0;
  }
  std::string Record(i32 at) {
    RecordEmailWebSite(card.para.get(), 0, &end, -1, at);
    return Ascii(card.Codes(0, end));
  }
};

TEST(EmailWeb, LabelsAndPrefixesTakeTheirCanonicalForm) {
  const struct {
    std::u16string_view text;
    i32 web;
    i32 at;
    const char* result;
  } cases[] = {
      {u"E-mail:abc@x.com", -1, 10, "e-mail:abc@x.com"},
      {u"Emai1:abc@x.com", -1, 9, "email:abc@x.com"},
      {u"Emailxx:ab@x.com", -1, 10, "email##:ab@x.com"},  // stray cells erased
      {u"E-mail: a,b@x,com", -1, 10, "e-mail:a.b@x.com"},
      {u"We:www.abc.com", 3, -1, "Web:www.abc.com"},
      {u"Websitee:www.a.com", 9, -1, "Website:#www.a.com"},
      {u"htp:/www.abc.com", 5, -1, "http://www.abc.com"},
      {u"www.abc.corn", 0, -1, "www.abc.com#"},
      {u"www.abc.c0m", 0, -1, "www.abc.com"},
      {u"ab1cdg@x.com", -1, 6, "ab1cdg@x.com"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Record(c.text, c.web, c.at).text, c.result) << Ascii(c.text);
  }
}

TEST(EmailWeb, InsertedCellsGrowTheLineTheCardAndTheirWord) {
  const Recorded r = Record(u"htp:/www.abc.com", 5, -1);
  EXPECT_EQ(r.end, 18);
  EXPECT_EQ(r.cellCount, 18);
  EXPECT_EQ(r.firstWordCount, 18);
}

TEST(EmailWeb, DigitsOfTheNameComeBackFromTheCandidates) {
  TextLines card;
  card.AddLine(u"a1bc@x.com");
  card.cells[2].code[1] = '8';
  card.cells[2].code[2] = '6';
  card.cells[2].nCand = 3;
  i32 end = 10;
  RecordEmailWebSite(card.para.get(), 0, &end, -1, 4);
  EXPECT_EQ(Ascii(card.Codes(0, end)), "a16c@x.com");
}

// Letters 20 high, "i" ending at 18 and "n" starting at 20: a mark 2 wide
// touching both is a sliver of their feet; one 3 wide, or one clear of the
// "i", is a point.
TEST(EmailWeb, ASliverBetweenTwoLettersIsNoPoint) {
  const struct {
    char16_t mark;
    i16 left, right;
    const char* result;
  } cases[] = {
      {u'.', 18, 20, "ki#n@x.com"},
      {u',', 18, 20, "ki#n@x.com"},
      {u'.', 18, 21, "ki.n@x.com"},
      {u'.', 19, 20, "ki.n@x.com"},
  };
  for (const auto& c : cases) {
    TextLines card;
    card.AddLine(std::u16string(u"ki") + c.mark + u"n@x.com");
    card.cells[2].box.left = c.left;
    card.cells[2].box.right = c.right;
    card.cells[3].box.left = 20;
    i32 end = 10;
    RecordEmailWebSite(card.para.get(), 0, &end, -1, 4);
    EXPECT_EQ(Ascii(card.Codes(0, end)), c.result) << c.left << "-" << c.right;
  }
}

// Letters 20 high standing on the line: a point held up a quarter of that
// or more, and a quarter wider than high, is a hyphen.
TEST(EmailWeb, APointHeldUpBetweenLettersIsAHyphen) {
  const struct {
    const char* what;
    i16 lift, height, width;
    const char* result;
  } cases[] = {
      {"on the line", 0, 5, 8, "ab.cd@x.com"},
      {"held up by a quarter", 5, 5, 8, "ab-cd@x.com"},
      {"held up but square", 5, 5, 5, "ab.cd@x.com"},
      {"up at the letters' top", 14, 5, 8, "ab.cd@x.com"},
  };
  for (const auto& c : cases) {
    TextLines card;
    card.AddLine(u"ab.cd@x.com");
    CharCell& mark = card.cells[2];
    mark.box.top = static_cast<i16>(card.cells[1].box.top + c.lift);
    mark.box.bottom = static_cast<i16>(mark.box.top + c.height);
    mark.box.right = static_cast<i16>(mark.box.left + c.width);
    i32 end = 11;
    RecordEmailWebSite(card.para.get(), 0, &end, -1, 5);
    EXPECT_EQ(Ascii(card.Codes(0, end)), c.result) << c.what;
  }
}

// The "l" of "alb@x.com" (columns 10 to 18, rows 0 to 20 upside down) drawn
// as a stem with or without a blank row between it and a short mark above.
TEST(EmailWeb, AnLThatIsADotOverAStemIsAnI) {
  const struct {
    const char* what;
    i32 stemEnd, markStart;  // stem rows 1 .. stemEnd - 1, mark rows markStart .. 18
    const char* result;
  } cases[] = {
      {"a dot over a stem", 13, 15, "aib@x.com"},
      {"one stroke", 19, 19, "alb@x.com"},
      {"a mark as long as the stem", 9, 10, "alb@x.com"},
  };
  for (const auto& c : cases) {
    InkedLine line(u"alb@x.com");
    for (i32 y = 1; y < c.stemEnd; y++) line.Ink(14, 15, y);
    for (i32 y = c.markStart; y <= 18; y++) line.Ink(14, 15, y);
    EXPECT_EQ(line.Record(3), c.result) << c.what;
  }
}

// The "u" of "eau@x.com" (columns 20 to 28, the letters 20 high) drawn as
// two stems; how high the box and each stem reach decides whether it is
// two touching "l"s.
TEST(EmailWeb, ATallUWithTwoTallStemsIsDoubleL) {
  const struct {
    const char* what;
    i16 boxTop;
    i32 leftEnd, rightEnd;  // stems cover rows 1 .. end - 1
    const char* result;
  } cases[] = {
      {"both stems up to the ascenders", 27, 27, 27, "eall@x.com"},
      {"the right stem at the small letters' height (h)", 27, 27, 20, "eau@x.com"},
      {"as high as the small letters", 20, 20, 20, "eau@x.com"},
  };
  for (const auto& c : cases) {
    InkedLine line(u"eau@x.com");
    line.card.cells[2].box.bottom = c.boxTop;
    for (i32 y = 1; y < c.leftEnd; y++) line.Ink(22, 22, y);
    for (i32 y = 1; y < c.rightEnd; y++) line.Ink(27, 27, y);
    EXPECT_EQ(line.Record(3), c.result) << c.what;
    EXPECT_EQ(line.card.Line(0)->child[0]->count, line.end) << c.what;
  }
}

// The "J" of "anJer@x.com" (from column 20, the letters 20 high) drawn as
// a point at its lower left and a stem at its right.
TEST(EmailWeb, AWideWeakJOnTheLineIsAPointRunIntoAnL) {
  const struct {
    const char* what;
    i16 lowerEdge, width;
    u16 conf;
    bool inkHighOnTheLeft;
    const char* result;
  } cases[] = {
      {"a point run into an l", 0, 14, 50, false, "an.ler@x.com"},
      {"read with confidence", 0, 14, 90, false, "anJer@x.com"},
      {"narrow", 0, 10, 50, false, "anJer@x.com"},
      {"reaching below the line", -4, 14, 50, false, "anJer@x.com"},
      {"ink high on its left", 0, 14, 50, true, "anJer@x.com"},
  };
  for (const auto& c : cases) {
    InkedLine line(u"anJer@x.com");
    CharCell& j = line.card.cells[2];
    j.box.top = c.lowerEdge;
    j.box.right = static_cast<i16>(j.box.left + c.width);
    j.conf = c.conf;
    for (i32 y = 1; y <= 4; y++) line.Ink(22, 24, y);
    for (i32 y = 1; y < 20; y++) line.Ink(31, 32, y);
    if (c.inkHighOnTheLeft) {
      for (i32 y = 5; y < 20; y++) line.Ink(22, 23, y);
    }
    EXPECT_EQ(line.Record(5), c.result) << c.what;
    EXPECT_EQ(line.card.Line(0)->child[0]->count, line.end) << c.what;
  }
}

TEST(EmailWeb, DetectorsNeedOneAtAndTwoPeriods) {
  const struct {
    std::u16string_view text;
    i32 email;
    i32 web;
    const char* after;
  } cases[] = {
      {u"abc@xyz.com", 3, -1, "abc@xyz.com"}, {u"ab@c@xyz.com", -1, -1, "ab@c@xyz.com"},
      {u"vvw.abc.com", -1, 0, "www.abc.com"}, {u"VVW.ABC.COM", -1, 0, "WWW.ABC.COM"},
      {u"www.abccom", -1, -1, "www.abccom"},  {u"abc.de", -1, -1, "abc.de"},  // too short to test
  };
  for (const auto& c : cases) {
    TextLines card;
    card.AddLine(c.text);
    const i32 n = card.Ctx()->cellCount;
    EXPECT_EQ(MaybeEmailLine(card.cells.data(), 0, n), c.email) << Ascii(c.text);
    EXPECT_EQ(MaybeWebsiteLine(card.cells.data(), 0, n), c.web) << Ascii(c.text);
    EXPECT_EQ(Ascii(card.Codes(0, n)), c.after);
  }
  TextLines card;
  EXPECT_EQ(MaybeEmailLine(card.cells.data(), 0, 241), -1);
  EXPECT_EQ(MaybeWebsiteLine(nullptr, 0, 20), -1);
}

}  // namespace
