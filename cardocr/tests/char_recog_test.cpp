// Reading one cell through the wrappers: the cut and turn of its pixels,
// the box limits, the re-bounding onto ink, the punctuation rule and the
// low-confidence test.
#include <gtest/gtest.h>

#include <memory>

#include "classify/char_recog.h"
#include "support/char_drawing.h"
#include "support/turned_text.h"

namespace {

// The two offsets differ from each other and from zero, so a result that forgets the block's
// origin or swaps the axes cannot match by chance.
constexpr i16 kBlockX = 10;
constexpr i16 kBlockY = 20;

// One block holding a drawing, at (kBlockX, kBlockY) of the text area.
struct Reader {
  std::unique_ptr<EnginePara> para = std::make_unique<EnginePara>();
  std::vector<u8> image = std::vector<u8>(kCharImageBytes);
  Drawing block;
  BlockRect rect{};

  // The paragraph points at this object's image buffer and rect, and the rect at its own copy of
  // the drawing, so a Reader has to stay in place while it is used. Without a template card it
  // serves the tests that look only at the cut pixels.
  Reader(const Drawing& d, TemplateCard* card = nullptr) : block(d) {
    para->recog.image = image.data();
    rect.pixels = block.pixels.data();
    rect.box = {kBlockX, static_cast<i16>(kBlockX + d.width + 1), kBlockY, static_cast<i16>(kBlockY + d.height + 1)};
    para->layout.blocks[0] = &rect;
    para->layout.blockCount = 1;
    para->layout.templateCard = card;
  }
  // The cell around block columns c0..c1 and rows r0..r1.
  static CharCell Cell(int c0, int c1, int r0, int r1) {
    CharCell cell{};
    cell.box = {static_cast<i16>(kBlockX + c0 - 1), static_cast<i16>(kBlockX + c1 + 1),
                static_cast<i16>(kBlockY + r0 - 1), static_cast<i16>(kBlockY + r1 + 1)};
    return cell;
  }
  // Shows what the reader was given after cutting and turning: the wrappers leave the pixels in
  // the shared image buffer and their size in the recog fields.
  std::vector<std::string> Seen() const { return Text(image.data(), para->recog.width, para->recog.height); }
};

// With a margin of 2 the ink starts at column and row 2 and ends at width + 1 and height + 1, the
// bounds the callers pass to Cell.
Drawing Padded(const Drawing& d, int margin) {
  Drawing p;
  p.width = d.width + 2 * margin;
  p.height = d.height + 2 * margin;
  p.pixels.assign(static_cast<size_t>(p.width * p.height), 255);
  for (int r = 0; r < d.height; r++)
    for (int c = 0; c < d.width; c++)
      p.pixels[static_cast<size_t>((r + margin) * p.width + c + margin)] =
          d.pixels[static_cast<size_t>(r * d.width + c)];
  return p;
}

// The shape has no symmetry, so each turn looks different. At 90 each seen row is a source column
// read from the last row to the first: the full left column becomes "####". At 270 the columns
// come in reverse order and are read from the first row on.
TEST(CharRecog, CopiesTheCellTurnedByEachQuarterTurn) {
  const Drawing d = Draw({
      ".......",
      ".......",
      "..##...",
      "..#....",
      "..#....",
      "..#.#..",
      ".......",
      ".......",
  });
  struct Case {
    int angle;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {0, {"##.", "#..", "#..", "#.#"}},
      {90, {"####", "...#", "#..."}},
      {180, {"#.#", "..#", "..#", ".##"}},
      {270, {"...#", "#...", "####"}},
  };
  for (const Case& c : cases) {
    Reader reader(d);
    CharCell cell = Reader::Cell(2, 4, 2, 5);
    ChsCharRecog(reader.para.get(), &cell, c.angle);
    EXPECT_EQ(reader.Seen(), c.seen) << c.angle;
    EXPECT_EQ(cell.nCand, 4) << "the Chinese reader always reports four candidates";
  }
}

TEST(CharRecog, RefusesCellsOutsideItsLimitsAndLeavesThemCleared) {
  struct Case {
    const char* what;
    int width;
    int height;
    int angle;
    void (*read)(EnginePara*, CharCell*, i32);
    bool read_;
  };
  const Case cases[] = {
      {"a Latin box 192 rows high is read", 3, 192, 0, EngCharRecog, true},
      {"a Latin box 193 rows high is not", 3, 193, 0, EngCharRecog, false},
      {"nor is one 256 columns wide", 256, 20, 0, NumCharRecog, false},
      {"an angle that is no quarter turn is refused", 10, 20, 45, EngCharRecog, false},
      {"a Chinese box three times as wide as high is refused", 30, 10, 0, ChsCharRecog, false},
  };
  for (const Case& c : cases) {
    Drawing ink;
    ink.width = c.width;
    ink.height = c.height;
    // Solid ink fills the whole box, so bounding it to the ink cannot bring an oversized cell back
    // within the limits.
    ink.pixels.assign(static_cast<size_t>(c.width * c.height), 0);
    Reader reader(Padded(ink, 2), TrainedCard());
    CharCell cell = Reader::Cell(2, c.width + 1, 2, c.height + 1);
    // Results from an earlier reading are planted first. A refused cell must lose them, or its
    // caller would take the old letter for a new one.
    cell.code[0] = 'Q';
    cell.conf = 99;
    cell.nCand = 3;
    c.read(reader.para.get(), &cell, c.angle);
    EXPECT_EQ(cell.nCand > 0, c.read_) << c.what;
    if (!c.read_) {
      EXPECT_TRUE(cell.code[0] == 0 && cell.conf == 0) << c.what;
    }
  }
}

TEST(CharRecog, ReadsARenderedLetterAtEachQuarterTurnAndBoundsItsInk) {
  const TextLine line = RenderLine("R", 40);
  ASSERT_EQ(line.words.size(), 1u);
  const BoundBox ink = line.words[0][0];
  for (int angle : {0, 90, 180, 270}) {
    const Drawing turned = Turn(line.picture, angle);
    Reader reader(turned, TrainedCard());
    // A loose box: the block's whole inside.
    CharCell cell = Reader::Cell(1, turned.width - 1, 1, turned.height - 1);
    EngCharRecog(reader.para.get(), &cell, angle);
    EXPECT_EQ(cell.code[0], 'R') << angle;
    EXPECT_GT(cell.conf, 50) << angle;
    // The expected box is turned with the size of the unturned picture and then moved by the
    // block's origin, because the reader writes the tightened box back in text area coordinates
    // and not in those of the upright letter.
    const BoundBox want = TurnBox(ink, line.picture.width, line.picture.height, angle);
    EXPECT_EQ(cell.box.left, want.left + kBlockX) << angle;
    EXPECT_EQ(cell.box.right, want.right + kBlockX) << angle;
    EXPECT_EQ(cell.box.top, want.top + kBlockY) << angle;
    EXPECT_EQ(cell.box.bottom, want.bottom + kBlockY) << angle;
  }
}

TEST(CharRecog, TurnedBoxesUnder13RowsTakeThePunctuationRule) {
  // A cross 24 rows high: turned a quarter its height is its width.
  struct Case {
    int width;
    bool punctuation;
  };
  // At 90 degrees the width of 12 or 13 becomes the height that the rule looks at. The cross is
  // the same shape in both cases, so the single extra row decides whether it is read as a dash.
  for (const Case& c : {Case{12, true}, Case{13, false}}) {
    Drawing cross;
    cross.width = c.width;
    cross.height = 24;
    cross.pixels.assign(static_cast<size_t>(c.width * 24), 255);
    for (int r = 0; r < 24; r++) {
      const int x = r * (c.width - 1) / 23;
      // The bound on x + k trims the two-pixel stroke at the right border and also keeps its
      // mirrored twin from going below column 0.
      for (int k = 0; k < 2 && x + k < c.width; k++) {
        cross.pixels[static_cast<size_t>(r * c.width + x + k)] = 0;
        cross.pixels[static_cast<size_t>(r * c.width + c.width - 1 - x - k)] = 0;
      }
    }
    Reader reader(Padded(cross, 2), TrainedCard());
    CharCell cell = Reader::Cell(2, c.width + 1, 2, 25);
    EngCharRecog(reader.para.get(), &cell, 90);
    EXPECT_EQ(cell.code[0] == '-', c.punctuation) << c.width << " read " << char(cell.code[0]);
  }
}

TEST(CharRecog, ACellNoBlockHoldsIsNotRead) {
  Reader reader(Padded(Draw({"##", "##"}), 2), TrainedCard());
  CharCell cell = Reader::Cell(2, 3, 2, 3);
  // A cell must end before the block's own right edge. Reaching it is enough for no block to be
  // found, and the cell then stays without candidates.
  cell.box.right = static_cast<i16>(reader.rect.box.right);  // one past the block's last column
  EngCharRecog(reader.para.get(), &cell, 0);
  EXPECT_EQ(cell.nCand, 0);
  EXPECT_EQ(cell.conf, 0);
}

TEST(SymbolRecog, FlatMarksBySizeAndHeightOverTheReference) {
  // A flat bar 12 wide and 3 high; its lower edge at block row 1 + lift.
  struct Case {
    const char* what;
    int lift;
    int width;
    u16 code;  // 0: cleared
  };
  // The reference height is 20, so the limit for a dash is 4 * (20 + 1) = 84: a lift of 80 is
  // still a dash and 84 is nothing. On the line, a bar 3 high needs a width of 6 to be an
  // underscore, and 5 makes it a dot.
  const Case cases[] = {
      {"on the line and wide: underscore", 0, 12, '_'},
      {"on the line, under twice its height wide: dot", 0, 5, '.'},
      {"between one and four reference heights up: dash", 30, 12, '-'},
      {"four reference heights up, under four of the reference plus one: dash", 80, 12, '-'},
      {"four times the reference plus one up or more: nothing", 84, 12, 0},
  };
  const int refHeight = 20;
  for (const Case& c : cases) {
    Drawing d;
    d.width = 16;
    d.height = 100;
    d.pixels.assign(static_cast<size_t>(d.width * d.height), 255);
    for (int r = 1 + c.lift; r < 4 + c.lift; r++)
      for (int x = 2; x < 2 + c.width; x++) d.pixels[static_cast<size_t>(r * d.width + x)] = 0;
    Reader reader(d, TrainedCard());
    // The cell's top comes out at kBlockY + lift, so lift is exactly its distance from the
    // reference line passed below. The cell is 14 columns wide in every case; the dot shows that
    // the width of the ink counts and not that of the box.
    CharCell cell = Reader::Cell(1, 14, 1 + c.lift, 3 + c.lift);
    symbolRecog(reader.para.get(), &cell, kBlockY, refHeight);
    EXPECT_EQ(cell.code[0], c.code) << c.what;
    EXPECT_EQ(cell.nCand, c.code ? 1 : 0) << c.what;
  }
}

TEST(HasLowConf, DependsOnTheLetterAndItsConfidence) {
  struct Case {
    u16 code;
    u16 conf;
    bool low;
  };
  // The limits depend on the letter: m is low under 80, n and W under 55, and e up to 25. An empty
  // code is low even at 90, while the Chinese character 0x4E2D is not low even at 0.
  const Case cases[] = {
      {'m', 79, true},  {'m', 80, false}, {'n', 54, true},  {'n', 55, false}, {'W', 54, true},
      {'#', 55, false}, {'e', 25, true},  {'e', 26, false}, {0, 90, true},    {0x4E2D, 0, false},
  };
  for (const Case& c : cases) {
    CharCell cell{};
    cell.code[0] = c.code;
    cell.conf = c.conf;
    EXPECT_EQ(HasLowConf(&cell), c.low) << c.code << " at " << c.conf;
  }
}

}  // namespace
