#include <gtest/gtest.h>

#include "linerec/post_recog.h"
#include "support/text_lines.h"

namespace {

struct Repaired {
  std::string codes;
  PostLineState state;
};

// Every word of the line through the repair, as the line pass runs it.
Repaired Repair(std::u16string_view text, i32 lowConfCell = -1, u16 conf = 60) {
  TextLines card;
  card.AddLine(text);
  if (lowConfCell >= 0) card.cells[lowConfCell].conf = conf;
  PostLineState st;
  LayoutNode* line = card.Line(0);
  i32 k0 = 0;
  for (i32 j = 0; j < line->count; j++) {
    RepairWord(card.para.get(), line, j, k0, 0, &st);
    k0 += line->child[j]->count;
  }
  return Repaired{Ascii(card.Codes(0, card.Ctx()->cellCount)), st};
}

TEST(WordRepair, NeighbourConfusions) {
  const struct {
    std::u16string_view text;
    i32 lowCell;
    const char* codes;
  } cases[] = {
      {u"aooob", -1, "aooob"},  // made digits, then letters again inside a word
      {u"aoob", -1, "aoob"},
      {u"a)(b", -1, "ax#b"},  // one character read as two
      {u"a(O)", -1, "a(0)"},
      {u"ABCl", 3, "ABCI"},  // a weak "l" among capitals
      {u"lnk", -1, "Ink"},
      {u"ln", -1, "in"},  // two-cell words keep their first letter
      {u"Vlce", -1, "Vice"},
      {u"LLc", -1, "LLC"},  // a same-shape letter as tall as the capitals
      {u"Co", -1, "Co"},
      // Case repair reads the small letters again; these cells have no
      // picture, so they clear.
      {u"8ig", -1, "B#g"},
      {u"Ml", -1, "Ml"},
      {u"mail", -1, "ma#l"},
      {u"A ,", -1, "A."},  // an initial
      {u"A 0", -1, "AO"},
      {u", b", -1, ",b"},  // the line's first word stays
  };
  for (const auto& c : cases) EXPECT_EQ(Repair(c.text, c.lowCell).codes, c.codes) << Ascii(c.text);
}

TEST(WordRepair, NoticesWebStartsAndAtSigns) {
  const struct {
    std::u16string_view text;
    i32 webPos;
    i32 atPos;
    i32 capitalWords;
  } cases[] = {
      {u"Tel www.x.com", 3, -1, 1}, {u"see http", 3, -1, 0},
      {u"ab@cd.com", -1, 2, 0},     {u"@bc", -1, -1, 0},  // the line's first cell
      {u"My Name", -1, -1, 2},
  };
  for (const auto& c : cases) {
    const Repaired r = Repair(c.text);
    EXPECT_EQ(r.state.webPos, c.webPos) << Ascii(c.text);
    EXPECT_EQ(r.state.atPos, c.atPos) << Ascii(c.text);
    EXPECT_EQ(r.state.capitalWords, c.capitalWords) << Ascii(c.text);
  }
}

}  // namespace
