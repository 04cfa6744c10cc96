// The top of a stem cell read from its ink: the dot of an "i", parted from
// the stem or run into it, against the plain or serifed top of an "l".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linerec/address_lines.h"
#include "linerec/case_fixes.h"
#include "linerec/stem_dot.h"
#include "support/cell_card.h"

namespace {

constexpr i32 kWidth = 64;
constexpr i32 kHeight = 32;

// A line of cells 8 wide and 20 high at a pitch of 10 over a blank block;
// rows count from the letters' foot up (the block's rows run upside down).
struct InkedCells {
  CellCard card;
  std::vector<u8> pixels = std::vector<u8>(kWidth * kHeight, 255);
  BlockRect block{pixels.data(), BoundBox{-1, kWidth, -1, kHeight}, 0};

  explicit InkedCells(std::u16string_view text) {
    card.AddLine(0, text, {});
    card.ctx().blocks[0] = &block;
    card.ctx().blockCount = 1;
  }
  // Columns [from, to] of cell k's rows [low, high], counted inside the box.
  void Ink(i32 k, i32 low, i32 high, i32 from, i32 to) {
    for (i32 y = low; y <= high; y++) {
      for (i32 x = from; x <= to; x++) {
        const i32 bx = 10 * k + x + 1;
        pixels[static_cast<size_t>(y + 1) * kWidth + static_cast<size_t>(bx)] = 0;
      }
    }
  }
  std::string Text() {
    const std::u16string t = card.Text(0, card.ctx().cellCount);
    return std::string(t.begin(), t.end());
  }
};

// Draws cell k's stem: columns [3, 5] from row 1 to 19, or as the shape asks.
enum class Drawn { kGap, kNeck, kPlain, kSerif, kNotch, kLowNotch, kRagged, kBar, kNone };

void Draw(InkedCells& cells, i32 k, Drawn d) {
  switch (d) {
    case Drawn::kGap:  // a dot of three rows over a blank pair
      cells.Ink(k, 1, 14, 3, 5);
      cells.Ink(k, 17, 19, 3, 5);
      break;
    case Drawn::kNeck:  // the dot joined by one pixel
      cells.Ink(k, 1, 15, 3, 5);
      cells.Ink(k, 16, 16, 4, 4);
      cells.Ink(k, 17, 19, 3, 5);
      break;
    case Drawn::kPlain: cells.Ink(k, 1, 19, 3, 5); break;
    case Drawn::kSerif:  // a flag left of the top
      cells.Ink(k, 1, 19, 3, 5);
      cells.Ink(k, 17, 18, 1, 2);
      break;
    case Drawn::kNotch:  // a four-wide stem one pixel thinner under the top
      cells.Ink(k, 1, 15, 2, 5);
      cells.Ink(k, 16, 16, 2, 4);
      cells.Ink(k, 17, 19, 2, 5);
      break;
    case Drawn::kLowNotch:  // narrowed to one pixel near the foot
      cells.Ink(k, 1, 5, 3, 5);
      cells.Ink(k, 6, 6, 4, 4);
      cells.Ink(k, 7, 19, 3, 5);
      break;
    case Drawn::kRagged:  // a four-wide stem narrowed to two under the top and again lower down
      for (i32 y = 1; y <= 19; y++) {
        if (y == 8 || y == 16) {
          cells.Ink(k, y, y, 3, 4);
        } else {
          cells.Ink(k, y, y, 2, 5);
        }
      }
      break;
    case Drawn::kBar:  // a t: a bar across the upper part of a shorter stem
      cells.Ink(k, 1, 17, 3, 5);
      cells.Ink(k, 13, 14, 1, 7);
      break;
    case Drawn::kNone: break;
  }
}

}  // namespace

TEST(StemDot, TheTopOfAStemTellsIFromL) {
  const struct {
    const char* what;
    Drawn drawn;
    StemTop top;
    i32 small;  // the small letters' height, 0 when unknown
    u16 letter;
  } cases[] = {
      {"a dot parted from the stem", Drawn::kGap, StemTop::kDot, 0, 'i'},
      {"a bar across a plain stem", Drawn::kBar, StemTop::kPlain, 0, 'l'},
      {"a dot run into the stem through a narrowing", Drawn::kNeck, StemTop::kDot, 0, 'i'},
      {"a plain stem", Drawn::kPlain, StemTop::kPlain, 0, 'l'},
      {"a serif flag at the top", Drawn::kSerif, StemTop::kPlain, 0, 'l'},
      {"a pixel off a wide stem under the top says neither", Drawn::kNotch, StemTop::kFaint, 0, 0},
      {"a narrowing near the foot is no dot", Drawn::kLowNotch, StemTop::kPlain, 0, 'l'},
      {"a ragged stem narrowed as much lower down", Drawn::kRagged, StemTop::kFaint, 0, 0},
      {"a plain stem no taller than the small letters lost its dot", Drawn::kPlain, StemTop::kPlain, 20, 'i'},
      {"a plain stem a little taller than them says neither", Drawn::kPlain, StemTop::kPlain, 17, 0},
      {"a plain stem far above them is an l", Drawn::kPlain, StemTop::kPlain, 14, 'l'},
      {"no ink", Drawn::kNone, StemTop::kUnread, 0, 0},
  };
  for (const auto& c : cases) {
    InkedCells cells(u"l");
    Draw(cells, 0, c.drawn);
    EXPECT_EQ(ReadStemTop(&cells.card.ctx(), cells.card.cell(0)).top, c.top) << c.what;
    EXPECT_EQ(StemLetter(&cells.card.ctx(), cells.card.cell(0), c.small), c.letter) << c.what;
  }
  CellCard card;
  card.AddLine(0, u"l", {});
  EXPECT_EQ(ReadStemTop(&card.ctx(), card.cell(0)).top, StemTop::kUnread) << "no block";
  EXPECT_EQ(ReadStemTop(nullptr, card.cell(0)).top, StemTop::kUnread);
}

// The second cell of "aXb@c.com", read as X, drawn as a stem with its top
// and standing a third above the small letters.
TEST(StemDot, AddressStemsBetweenSmallLettersTakeTheReadingTheirTopShows) {
  const struct {
    const char* what;
    char16_t read;
    Drawn drawn;
    const char* after;
  } cases[] = {
      {"an l with a dot", u'l', Drawn::kNeck, "aib@c.com"},
      {"an i without one", u'i', Drawn::kSerif, "alb@c.com"},
      {"a capital I with a dot", u'I', Drawn::kGap, "aib@c.com"},
      {"a capital I unread stays an l", u'I', Drawn::kNone, "alb@c.com"},
      {"a 1 with a dot", u'1', Drawn::kNeck, "aib@c.com"},
      {"a t whose dot stands apart", u't', Drawn::kGap, "aib@c.com"},
      {"a t with its bar stays", u't', Drawn::kBar, "atb@c.com"},
      {"a t without a bar narrowed under its top", u't', Drawn::kNeck, "aib@c.com"},
      {"a t without a bar, tall and plain", u't', Drawn::kPlain, "alb@c.com"},
      {"an f with its bar stays", u'f', Drawn::kBar, "afb@c.com"},
      {"an f without one", u'f', Drawn::kPlain, "alb@c.com"},
      {"an F with a dot", u'F', Drawn::kNeck, "aib@c.com"},
      {"an F without a bar", u'F', Drawn::kPlain, "alb@c.com"},
      {"an F with its bar stays", u'F', Drawn::kBar, "aFb@c.com"},
      {"a t without a bar whose top says little, tall", u't', Drawn::kNotch, "alb@c.com"},
  };
  for (const auto& c : cases) {
    std::u16string text = u"aXb@c.com";
    text[1] = c.read;
    InkedCells cells(text);
    for (i32 i = 0; i < cells.card.ctx().cellCount; i++) {
      if (i != 1) cells.card.cell(i).box.bottom = 15;
    }
    Draw(cells, 1, c.drawn);
    ReadAddressCapitalI(cells.card.para(), 0, cells.card.ctx().cellCount);
    EXPECT_EQ(cells.Text(), c.after) << c.what;
  }
}

// Without a block image a stem reads as "l": a digit one inside a word of
// small letters is one, capitals and digits around it keep it a digit.
TEST(StemDot, ADigitOneAmongLettersIsALetter) {
  const struct {
    std::u16string_view text;
    const char* after;
  } cases[] = {
      {u"C1ear", "Clear"}, {u"si1ver", "silver"}, {u"ab1C", "ablC"}, {u"W1A", "W1A"},
      {u"ab12", "ab12"},   {u"1ab", "1ab"},       {u"ab1", "ab1"},
  };
  for (const auto& c : cases) {
    InkedCells cells(c.text);
    cells.card.ctx().blockCount = 0;
    ReadWordStems(cells.card.para(), 0, 0, cells.card.ctx().cellCount);
    EXPECT_EQ(cells.Text(), c.after) << c.after;
  }
}

// Cell 2 of "abLc@x.com" drawn as a stem in columns 1 and 2 with a mark at
// its foot or none.
TEST(StemDot, AnLThatIsAStemWithAPointAtItsFootIsLPoint) {
  const struct {
    const char* what;
    i32 low, high, from, to;  // the mark's rows and columns, none when low > high
    bool point;
    const char* after;
  } cases[] = {
      {"a point parted from the stem", 1, 3, 5, 6, true, "abl.c@x.com"},
      {"a sans foot joined along its length", 1, 2, 3, 6, false, "abLc@x.com"},
      {"a point held off the foot", 8, 10, 5, 6, false, "abLc@x.com"},
      {"a thin serif parted from the stem", 1, 4, 6, 6, false, "abLc@x.com"},
      {"no mark", 1, 0, 0, 0, false, "abLc@x.com"},
  };
  for (const auto& c : cases) {
    InkedCells cells(u"abLc@x.com");
    cells.Ink(2, 1, 19, 1, 2);
    if (c.low <= c.high) cells.Ink(2, c.low, c.high, c.from, c.to);
    EXPECT_EQ(PointAfterStem(&cells.card.ctx(), cells.card.cell(2)), c.point) << c.what;
    i32 end = cells.card.ctx().cellCount;
    RecordEmailWebSite(cells.card.para(), 0, &end, -1, 4);
    EXPECT_EQ(cells.Text(), c.after) << c.what;
  }
}

// A narrow "j" between small letters, drawn as a plain stem a third taller
// than they are: on the line it is an "l", reaching below it a "j".
TEST(StemDot, ANarrowJStandingOnTheLineIsAStemLetter) {
  const struct {
    const char* what;
    i16 foot;  // the j box's top, the letters' foot being 0
    const char* after;
  } cases[] = {{"on the line", 0, "alb@c.com"}, {"below the line", -5, "ajb@c.com"}};
  for (const auto& c : cases) {
    InkedCells cells(u"ajb@c.com");
    for (i32 i = 0; i < cells.card.ctx().cellCount; i++) {
      if (i != 1) cells.card.cell(i).box.bottom = 15;
    }
    cells.card.cell(1).box.right = static_cast<i16>(cells.card.cell(1).box.left + 6);
    cells.card.cell(1).box.top = c.foot;
    Draw(cells, 1, Drawn::kPlain);
    ReadAddressCapitalI(cells.card.para(), 0, cells.card.ctx().cellCount);
    EXPECT_EQ(cells.Text(), c.after) << c.what;
  }
}
