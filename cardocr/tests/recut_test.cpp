/*
 * Checks the pass that goes over a card's text lines, blanks noise, recognises US address lines
 * and recuts cells of low conf. A TextLines card is filled with AddLine, individual cells are then
 * given a conf or box, and SegLowConfChar walks the lines and changes the card in place.
 * PutPieces, which puts several pieces where one cell stood, is also called directly, so its
 * limits can be tested without a splitter. Tests read the outcome from the cell codes, cellCount,
 * the line tags and lineIndex. In a box the edges lie outside the character, so its inside is
 * right - left - 1 columns wide.
 */
#include <gtest/gtest.h>

#include <vector>

#include "linerec/linerec.h"
#include "linerec/recut.h"
#include "records/box_bounds.h"
#include "support/text_lines.h"

namespace {

// Look-alikes are accepted in place of a capital: "0H" passes as OH, "Wl" as WI and "iN" as IN.
// Lower case as such is not folded, so "tx" fails.
TEST(StateCode, TakesTheStatesAndTheirCommonMisreadings) {
  const struct {
    const char* pair;
    i32 state;
  } cases[] = {
      {"TX", 1}, {"NY", 1}, {"DC", 1}, {"0H", 1}, {"Wl", 1}, {"iN", 1}, {"OO", 0}, {"XX", 0}, {"tx", 0}, {"C1", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUSStateAcronym(static_cast<u8>(c.pair[0]), static_cast<u8>(c.pair[1])), c.state) << c.pair;
  }
}

// Each refused line breaks one condition and keeps the rest as close as possible to the accepted
// one, so a failure points at the condition concerned.
TEST(UsAddress, NeedsTheStateCodeLateInTheLineAndADigitTail) {
  const struct {
    std::u16string_view text;
    i32 address;
  } cases[] = {
      {u"1200 Main Street TX 75001", 1},
      {u"Dallas TX 75001", 0},             // the code word is only the second
      {u"12 Main Street TX", 0},           // the code word ends the line
      {u"1200 Main Street TX Dallas", 0},  // letters, not a ZIP code
      {u"1 2 TX 75001", 0},                // the code starts 4 cells in
  };
  for (const auto& c : cases) {
    TextLines card;
    const i32 k = card.AddLine(c.text);
    EXPECT_EQ(IsUsAddressLine(card.Line(k), card.cells.data(), 0), c.address) << Ascii(c.text);
  }
}

TEST(LowConfRecut, BlanksLinesOfNoiseAndTypesUsAddresses) {
  TextLines card;
  const i32 noise = card.AddLine(u"Il1 ., ()");
  const i32 web = card.AddLine(u"MWmw");
  const i32 street = card.AddLine(u"1200 Main Street TX 75001");
  const i32 kept = card.AddLine(u"Ab");
  // One weak cell among letters must not get the line blanked; the check on "Ab" below relies on
  // it.
  card.cells[card.Ctx()->lineStart[kept]].conf = 20;
  // A high conf on the whole line shows that it is blanked for its shapes, not for being
  // uncertain.
  for (i32 i = card.Ctx()->lineStart[web]; i < card.Ctx()->lineStart[web + 1]; i++) card.cells[i].conf = 80;

  EXPECT_EQ(SegLowConfChar(card.para.get()), 0);

  const LayoutContext* ctx = card.Ctx();
  EXPECT_EQ(Ascii(card.Codes(ctx->lineStart[noise], ctx->lineStart[noise + 1])), "#######");
  EXPECT_EQ(Ascii(card.Codes(ctx->lineStart[web], ctx->lineStart[web + 1])), "####");
  EXPECT_EQ(card.Line(street)->tag, FIELD_ADDRESS);
  EXPECT_EQ(Ascii(card.Codes(ctx->lineStart[kept], ctx->lineStart[kept + 1])), "Ab");
  // Four lines were added, so the index has run past the last one: the pass reached the end.
  EXPECT_EQ(ctx->lineIndex, 4);
}

TEST(LowConfRecut, ProtectsTheNarrowFiguresOfNumberLines) {
  TextLines card;
  const i32 k = card.AddLine(u"Tel 0755-12345678", FIELD_TELEPHONE);
  // Every cell starts at 20, so a cell found at 80 afterwards was raised by the pass.
  for (i32 i = 0; i < card.Ctx()->cellCount; i++) card.cells[i].conf = 20;
  card.cells[5].box.right = card.cells[5].box.left + 16;  // wider than 3/4 of its height

  SegLowConfChar(card.para.get());

  // Cell 4 keeps its narrow box and is protected; cell 5, widened above, is too broad for a lone
  // figure and keeps 20, which leaves it open to recutting.
  EXPECT_EQ(card.cells[4].conf, 80);
  EXPECT_EQ(card.cells[5].conf, 20);
  EXPECT_EQ(card.Line(k)->tag, FIELD_TELEPHONE);
}

TEST(LowConfRecut, KeepsAWebStartOutsideTheLastWord) {
  TextLines card;
  card.AddLine(u"www.abc.com xyz");
  // The three cells of "www" start at 30 and must be lifted to 75, although "xyz" is the last word
  // of the line.
  for (i32 i = 0; i < 3; i++) card.cells[i].conf = 30;

  SegLowConfChar(card.para.get());

  for (i32 i = 0; i < 3; i++) EXPECT_EQ(card.cells[i].conf, 75) << i;
}

TEST(LowConfRecut, SplitterPiecesTakeTheBoxsPlace) {
  TextLines card;
  card.AddLine(u"abcdefghij");
  CharCell items[24] = {};
  for (i32 q = 0; q < 3; q++) {
    // The pieces are 2 wide and 3 apart, in reading order, and are told apart by their letters.
    items[q].code[0] = static_cast<u16>('X' + q);
    items[q].box = BoundBox{static_cast<i16>(40 + 3 * q), static_cast<i16>(42 + 3 * q), 0, 20};
  }

  // Cell 4, the "e", is overwritten by the first piece and the cells behind it move up by 2, so 10
  // cells become 12.
  EXPECT_EQ(PutPieces(card.Ctx(), 4, items, 3), 3);

  EXPECT_EQ(card.Ctx()->cellCount, 12);
  EXPECT_EQ(Ascii(card.Codes(0, 12)), "abcdXYZfghij");
  EXPECT_EQ(PutPieces(card.Ctx(), 0, items, 1), 1);  // one piece: nothing moves
  EXPECT_EQ(card.Ctx()->cellCount, 12);
  // 99 is cut to 24, the size of the items array. One cell gives way to 24, so the count grows by
  // 23, from 12 to 35.
  EXPECT_EQ(PutPieces(card.Ctx(), 0, items, 99), 24);  // never more than the 24 items
  EXPECT_EQ(card.Ctx()->cellCount, 35);
}

// A block under a line's boxes that ends at the last box's right and bottom
// edges, its pixels held in a buffer of exactly its size; each box's inside
// is ink.
struct LineBlock {
  BlockRect rect{};
  std::vector<u8> pixels;

  explicit LineBlock(LayoutContext* ctx) {
    const BoundBox first = ctx->cells[0].box;
    const BoundBox last = ctx->cells[ctx->cellCount - 1].box;
    // The added 1 makes the last box's right and bottom edges the block's last ones: boxes from 0
    // to 10 give 10 columns, 0 to 9, and column 10 already lies outside the buffer.
    rect.box = BoundBox{first.left, static_cast<i16>(last.right + 1), first.top, static_cast<i16>(last.bottom + 1)};
    const i32 bw = rect.box.right - rect.box.left - 1, bh = rect.box.bottom - rect.box.top - 1;
    pixels.assign(static_cast<size_t>(bw) * bh, 255);
    for (i32 i = 0; i < ctx->cellCount; i++) {
      const BoundBox& b = ctx->cells[i].box;
      // Starts and stops one pixel within the edges, so the box borders stay at 255 as paper.
      for (i32 y = b.top + 1; y < b.bottom; y++)
        for (i32 x = b.left + 1; x < b.right; x++) pixels[(y - rect.box.top) * bw + x - rect.box.left] = 0;
    }
    rect.pixels = pixels.data();
    // The context now points into this object, and rect points at its vector, so the block must
    // stay alive and in place while the context is used.
    ctx->blocks[0] = &rect;
    ctx->blockCount = 1;
  }
};

// Some cuts give a piece more room than the box had (a "y" reaching half the
// box's width past it); in the cell array every piece stays inside the box it
// came from, and bounding it to its ink reads only the block's pixels.
TEST(LowConfRecut, PiecesStayInsideTheirBox) {
  // The probe supplies the box of the fourth letter, from which the cases are built; each round
  // lays out the same text again and so gets the same box.
  TextLines probe;
  probe.AddLine(u"abcd");
  const BoundBox whole = probe.cells[3].box;
  const i16 L = whole.left, R = whole.right, T = whole.top, B = whole.bottom;
  const i16 w = static_cast<i16>(R - L - 1);
  const struct {
    const char* what;
    BoundBox second;
  } cases[] = {
      {"a fixed piece ending half a width past the box", {static_cast<i16>(L + 4), static_cast<i16>(R + w / 2), T, B}},
      {"a piece wholly right of the box", {static_cast<i16>(R + 2), static_cast<i16>(R + 9), T, B}},
      {"a piece on the box's bottom edge", {static_cast<i16>(L + 4), R, B, B}},
      {"a piece turned inside out", {R, static_cast<i16>(L + 4), static_cast<i16>(B + 3), T}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextLines card;
    card.AddLine(u"abcd");
    LayoutContext* ctx = card.Ctx();
    const LineBlock block(ctx);
    CharCell items[24] = {};
    items[0].code[0] = 't';
    items[0].box = BoundBox{L, static_cast<i16>(L + 4), T, B};
    items[1].code[0] = 'y';
    items[1].box = c.second;
    ASSERT_EQ(GetDataChar(ctx, &ctx->cells[3]), 1);
    ASSERT_EQ(PutPieces(ctx, 3, items, 2), 2);
    // Both letters must survive: a piece that lies outside is fitted into the box, not dropped.
    EXPECT_EQ(Ascii(card.Codes(0, ctx->cellCount)), "abcty");
    for (i32 q = 3; q < 5; q++) {
      const BoundBox& b = ctx->cells[q].box;
      EXPECT_GE(b.left, L) << q;
      // Equality is allowed, because a piece pushed against an edge may end up with no width.
      EXPECT_LE(b.left, b.right) << q;
      EXPECT_LE(b.right, R) << q;
      EXPECT_GE(b.top, T) << q;
      EXPECT_LE(b.top, b.bottom) << q;
      EXPECT_LE(b.bottom, B) << q;
    }
  }
}

TEST(LowConfRecut, PiecesNeverRunPastTheCellArray) {
  TextLines card;
  card.AddLine(u"ab");
  card.Ctx()->cellCount = kMaxCells - 2;
  CharCell items[24] = {};
  // Five pieces need 4 more cells and only 2 are free. The call then places no part of them and
  // returns 1, as if the box had not been split.
  EXPECT_EQ(PutPieces(card.Ctx(), 0, items, 5), 1);
  EXPECT_EQ(card.Ctx()->cellCount, kMaxCells - 2);
}

TEST(LowConfRecut, StopsOnceTheCardHoldsSixHundredCells) {
  TextLines card;
  card.AddLine(u"ab");
  card.AddLine(u"cd");
  // Cells 0 and 2 open the two lines, so either line has a cell of low conf when the pass starts.
  card.cells[0].conf = 10;
  card.cells[2].conf = 10;
  card.Ctx()->cellCount = kCellLimit;

  // 780 tells the early stop from the 0 of a completed pass.
  EXPECT_EQ(SegLowConfChar(card.para.get()), 780);
  EXPECT_EQ(card.Ctx()->lineIndex, 0);  // the second line is never reached
}

TEST(LowConfRecut, EmptyCardAndRefusedPatches) {
  TextLines card;
  card.Ctx()->textBlockCount = 0;
  EXPECT_EQ(SegLowConfChar(card.para.get()), 0);
  EXPECT_EQ(SegLowConfChar(nullptr), 0);

  CharCell tall{};
  tall.box = BoundBox{0, 10, 0, 194};  // 193 rows inside
  CharCell wide{};
  wide.box = BoundBox{0, 257, 0, 20};  // 256 columns inside
  // Both boxes exceed a limit in one direction only, so each limit is tested by itself.
  EXPECT_EQ(GetDataSeg(card.para.get(), &tall), 0);
  EXPECT_EQ(GetDataSeg(card.para.get(), &wide), 0);
}

}  // namespace
