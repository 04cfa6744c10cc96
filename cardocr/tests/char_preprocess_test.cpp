// Character preprocessing on tiny drawn images: smoothing, cutting to the
// ink, scaling, the colon test, contours, direction counts and notches.
#include <gtest/gtest.h>

#include <memory>

#include "classify/char_preprocess.h"
#include "support/char_drawing.h"

namespace {

// A drawn image before and after an operation.
struct DrawnCase {
  const char* what;
  std::vector<std::string> before;
  std::vector<std::string> after;
};

// The two spur cases differ by a single row and so fix the limit: three pixels hanging from the
// stroke are removed, four are kept. The stroke itself must come out unchanged in both.
TEST(SmoothInsideBox, RemovesSpecksAndShortSpursOnly) {
  const DrawnCase cases[] = {
      {"an isolated ink pixel goes",
       {".......", ".......", ".......", "...#...", ".......", ".......", "......."},
       {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
      {"a one-pixel hole in a block is filled",
       {".......", ".#####.", ".#####.", ".##.##.", ".#####.", ".#####.", "......."},
       {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}},
      {"a spur of three pixels on a stroke goes",
       {"...........", "...........", ".#########.", ".#########.", "....#......", "....#......", "....#......",
        "...........", "...........", "..........."},
       {"...........", "...........", ".#########.", ".#########.", "...........", "...........", "...........",
        "...........", "...........", "..........."}},
      {"a spur of four pixels stays",
       {"...........", "...........", ".#########.", ".#########.", "....#......", "....#......", "....#......",
        "....#......", "...........", "..........."},
       {"...........", "...........", ".#########.", ".#########.", "....#......", "....#......", "....#......",
        "....#......", "...........", "..........."}},
  };
  for (const DrawnCase& c : cases) {
    Drawing d = Draw(c.before);
    // The right and bottom edges equal the width and height, one past the last pixel. This is the
    // largest box that is still accepted for the image.
    SmoothInsideBox(d.pixels.data(), d.width, d.height,
                    BoundBox{0, static_cast<i16>(d.width), 0, static_cast<i16>(d.height)});
    EXPECT_EQ(Text(d.pixels.data(), d.width, d.height), c.after) << c.what;
  }
}

TEST(SmoothInsideBox, LeavesTheImageAloneForABoxItCannotSmooth) {
  const std::vector<std::string> speck = {"...", ".#.", "..."};
  // In the order left, right, top, bottom, these are a box one column wide, one a single row high,
  // one ending a column beyond the 3-pixel image and one starting before column 0.
  const BoundBox boxes[] = {{0, 1, 0, 3}, {0, 3, 0, 1}, {0, 4, 0, 3}, {-1, 2, 0, 3}};
  for (const BoundBox& box : boxes) {
    // The image is drawn afresh for each box. A lone pixel is what smoothing would take away, so
    // its survival shows that the box was turned down as a whole.
    Drawing d = Draw(speck);
    SmoothInsideBox(d.pixels.data(), d.width, d.height, box);
    EXPECT_EQ(Text(d.pixels.data(), d.width, d.height), speck) << box.left << " " << box.right;
  }
}

// The cut happens in place, and the new size comes back through the two pointers. The kept rows
// are packed together at the start of the buffer, so from then on it must be read with the new
// width: the 5 x 4 drawing becomes 2 x 2, from rows 1 and 2 and columns 1 and 2.
TEST(BoundText, CutsTheImageToItsInk) {
  const DrawnCase cases[] = {
      {"ink in the middle is cut out", {".....", "..#..", ".##..", "....."}, {".#", "##"}},
      {"an image without ink stays", {"...", "..."}, {"...", "..."}},
      {"ink touching all four borders stays", {"#..", "..#", ".#."}, {"#..", "..#", ".#."}},
  };
  for (const DrawnCase& c : cases) {
    Drawing d = Draw(c.before);
    BoundText(d.pixels.data(), &d.width, &d.height);
    EXPECT_EQ(Text(d.pixels.data(), d.width, d.height), c.after) << c.what;
  }
}

TEST(LinearNorm_UnequalRate, PicksTheNearestSourcePixelPerAxis) {
  const Drawing d = Draw({"#..", "..."});
  u8 out[16];
  // The four target columns take source columns 0, 0, 1 and 2, and the four rows take 0, 0, 1 and
  // 1. The ink pixel at the origin therefore grows to two by two. Each axis has its own rate, so
  // the proportions of the source are not kept.
  LinearNorm_UnequalRate(d.pixels.data(), d.width, d.height, out, 4);
  // Source column x * 3 / 4 and row y * 2 / 4.
  EXPECT_EQ(Text(out, 4, 4), (std::vector<std::string>{"##..", "##..", "....", "...."}));
}

// Two blobs of similar ink around the empty rows 13 to 16 of a 30-row box
// cut to its ink.
Drawing Colon(int width) {
  std::vector<std::string> rows;
  for (int r = 0; r < 30; r++) {
    // 13 ink rows, 4 empty ones and 13 more make up the 30. Ink on the first and last row means
    // that cutting to the ink would not change the size.
    const bool ink = r <= 12 || r >= 17;
    rows.push_back(std::string(static_cast<size_t>(width), ink ? '#' : '.'));
  }
  return Draw(rows);
}

// The colon test goes by the aspect stored in the card, which the caller sets beforehand. It is
// width times 100 over height: 10 by 30 gives 33 and 20 by 30 gives 66. The last drawing is the
// same 20 by 30 one, and only its stored aspect of 71 keeps it from being marked.
TEST(EngNormalize, MarksAColonAndLeavesANarrowOneUnscaled) {
  auto card = std::make_unique<TemplateCard>();
  // The value 7 is neither ink nor background, so a normImage that still holds it was not written.
  for (int i = 0; i < 4096; i++) card->normImage[i] = 7;
  Drawing narrow = Colon(10);
  card->aspect = 33;
  EXPECT_EQ(EngNormalize(card.get(), narrow.pixels.data(), narrow.width, narrow.height), 1);
  EXPECT_EQ(card->colonShape, 1);
  EXPECT_EQ(card->normImage[0], 7) << "a colon narrower than half its height is not scaled";

  // Cleared before each further call, so that a mark left by the previous drawing cannot be taken
  // for a new one.
  card->colonShape = 0;
  Drawing wide = Colon(20);
  card->aspect = 66;
  EXPECT_EQ(EngNormalize(card.get(), wide.pixels.data(), wide.width, wide.height), 1);
  EXPECT_EQ(card->colonShape, 1);
  EXPECT_EQ(card->normImage[0], 0) << "scaled: row 0 is ink";
  // The scaled image is 32 wide, so this is the first pixel of row 15, which comes from source row
  // 15 * 30 / 32 = 14.
  EXPECT_EQ(card->normImage[32 * 15], 255) << "scaled: row 15 comes from the empty row 14";

  card->colonShape = 0;
  Drawing flat = Colon(20);
  card->aspect = 71;
  EngNormalize(card.get(), flat.pixels.data(), flat.width, flat.height);
  EXPECT_EQ(card->colonShape, 0) << "no colon test from aspect 71 on";

  EXPECT_EQ(EngNormalize(card.get(), nullptr, 5, 5), -1);
  // The drawing has only 600 pixels, fewer than the 255 x 5 claimed here, so the width must be
  // refused before any pixel is read.
  EXPECT_EQ(EngNormalize(card.get(), flat.pixels.data(), 255, 5), -1);
}

TEST(ChsNormalize, ScalesTo64By64) {
  auto card = std::make_unique<TemplateCard>();
  // The scaling needs these multiples of 1024 in the card before the call. The test fills them in
  // itself, since ChsNormalize is called on a newly made card.
  for (int i = 0; i < 64; i++) card->kiloTable[i] = i * 1024;
  Drawing d = Draw({"#.", ".."});
  EXPECT_EQ(ChsNormalize(card.get(), d.pixels.data(), 2, 2), 1);
  // Each source pixel covers 32 x 32 target pixels. The ink fills rows and columns 0 to 31, so the
  // checks look at both corners of that square and at the first pixel beyond it on each axis.
  EXPECT_EQ(card->normImage[0], 0);
  EXPECT_EQ(card->normImage[31 * 64 + 31], 0);
  EXPECT_EQ(card->normImage[32], 255);
  EXPECT_EQ(card->normImage[32 * 64], 255);
  EXPECT_EQ(ChsNormalize(card.get(), nullptr, 2, 2), -1);
  EXPECT_EQ(ChsNormalize(card.get(), d.pixels.data(), 257, 2), -1);
}

// Works in place and clears the pixels enclosed by ink: of the 5 x 5 block the inner 3 x 3 goes
// and the ring stays. The full row on the image's lower border is kept, as ink there has no row
// beyond it to enclose it.
TEST(GetEdge, KeepsTheOutlineOfASolidBlock) {
  Drawing d = Draw({"........", ".#####..", ".#####..", ".#####..", ".#####..", ".#####..", "........", "########"});
  GetEdge(d.pixels.data(), d.width, d.height);
  EXPECT_EQ(Text(d.pixels.data(), d.width, d.height),
            (std::vector<std::string>{"........", ".#####..", ".#...#..", ".#...#..", ".#...#..", ".#####..",
                                      "........", "########"}));
}

// A 32 x 32 contour with the given full rows.
std::vector<u8> Rows(std::initializer_list<int> rows) {
  std::vector<u8> c(32 * 32, 255);
  for (int r : rows)
    for (int x = 0; x < 32; x++) c[r * 32 + x] = 0;
  return c;
}

// The 64 features are 16 zones of 8 x 8 pixels with four directions each, so zone z and direction
// d lie at z * 4 + d, with horizontal at 0 and vertical at 1. Every count adds 8 to its feature.
TEST(GetDirEng, CountsRunsOnceAndWrapsTheScaledCounter) {
  u8 feature[64];
  // Blank rows between the inked ones rule out vertical neighbours. The 24 counts are 3 rows of 8
  // columns, so column 0 counts as horizontal here, unlike in the block further down.
  const std::vector<u8> three = Rows({0, 2, 4});
  GetDirEng(three.data(), feature, 4);
  EXPECT_EQ(feature[0], 3 * 8 * 8) << "24 horizontal counts in zone 0";
  EXPECT_EQ(feature[1], 0);
  EXPECT_EQ(feature[2], 0);
  EXPECT_EQ(feature[3], 0);

  // A feature is a u8: 4 * 8 * 8 = 256 comes out as 0. This wrap is part of the expected result,
  // so a wider type or a clamp would change the features of heavily inked zones.
  const std::vector<u8> four = Rows({0, 2, 4, 6});
  GetDirEng(four.data(), feature, 4);
  EXPECT_EQ(feature[0], 0) << "32 counts times 8 wrap to 0";
  EXPECT_EQ(feature[4 * 4], 0) << "zone 4 (rows 8 to 15) is empty";

  // A block three rows deep: away from the border every pixel has its
  // horizontal pair and counts only that, even where its vertical pair is
  // complete too; on the first column only the vertical pair can be.
  const std::vector<u8> block = Rows({8, 9, 10});
  GetDirEng(block.data(), feature, 4);
  EXPECT_EQ(feature[5 * 4 + 0], 3 * 8 * 8) << "zone 5: 24 horizontal counts";
  EXPECT_EQ(feature[5 * 4 + 1], 0) << "zone 5: no vertical counts";
  EXPECT_EQ(feature[4 * 4 + 1], 3 * 8) << "zone 4: the first column's three pixels";
}

// The 440 features are three grids in a row with four directions per zone: 49 zones fill 0 to 195,
// 36 fill 196 to 339 and 25 fill 340 to 439. The two inked pixels lie in the first zone of each
// grid, and each adds 4 there.
TEST(ChsDirFea, CountsEachPixelInAllThreeGrids) {
  std::vector<u8> contour(64 * 64, 255);
  contour[0] = 0;
  contour[1] = 0;
  u8 feature[440];
  EXPECT_EQ(ChsDirFea(contour.data(), feature), 1);
  EXPECT_EQ(feature[0], 2 * 4) << "7 x 7 grid, zone 0, horizontal";
  EXPECT_EQ(feature[196], 2 * 4) << "6 x 6 grid";
  EXPECT_EQ(feature[340], 2 * 4) << "5 x 5 grid";
  EXPECT_EQ(feature[1], 0);
}

// The lists hold the expected positions: columns for notches that open up or down, rows for those
// that open left or right. An empty list means that no notch may be reported on that side.
struct NotchCase {
  const char* what;
  std::vector<std::string> image;
  std::vector<i16> up, down, left, right;
};

std::vector<i16> List(const i16* pos, u8 count) { return std::vector<i16>(pos, pos + count); }

TEST(FindExtremePoint, FindsTheOpeningsOfTheOutline) {
  // Row 0 is the printed lower edge: the "U" opens toward the last row.
  const NotchCase cases[] = {
      {"a U opens upward at the right end of its flat bottom",
       {"############", "############", "##........##", "##........##", "##........##", "##........##", "##........##",
        "##........##", "##........##", "##........##", "##........##", "##........##"},
       {9},
       {},
       {},
       {}},
      {"a C opens toward the last column",
       {"############", "############", "##..........", "##..........", "##..........", "##..........", "##..........",
        "##..........", "##..........", "##..........", "############", "############"},
       {},
       {},
       {},
       {9}},
      {"four columns are too few for a vertical notch",
       {"####", "####", "#..#", "#..#", "#..#", "#..#"},
       {},
       {},
       {},
       {}},
  };
  for (const NotchCase& c : cases) {
    Drawing d = Draw(c.image);
    auto context = std::make_unique<CharRecogContext>();
    // The context borrows the drawing's pixels, so the drawing has to outlive the call.
    context->image = d.pixels.data();
    context->width = d.width;
    context->height = d.height;
    CharRecogRecord& r = context->record;
    FindExtremePoint(context.get(), &r);
    EXPECT_EQ(List(r.upPos, r.upCount), c.up) << c.what;
    EXPECT_EQ(List(r.downPos, r.downCount), c.down) << c.what;
    EXPECT_EQ(List(r.leftPos, r.leftCount), c.left) << c.what;
    EXPECT_EQ(List(r.rightPos, r.rightCount), c.right) << c.what;
  }
}

// A U of the given height whose middle columns are solid up to row floor.
std::vector<std::string> Cup(int height, int floor) {
  std::vector<std::string> rows;
  for (int r = 0; r < height; r++) rows.push_back(r <= floor ? "############" : "##........##");
  return rows;
}

TEST(FindExtremePoint, DropsShallowVerticalNotchesOfTallImagesOnly) {
  struct Case {
    const char* what;
    int height, floor;
    std::vector<i16> up;
  };
  // The first and last case have the same depth of 5 and differ in the height of the image, so
  // depth alone does not drop a notch.
  const Case cases[] = {
      {"60 rows, opening 5 rows deep: dropped", 60, 54, {}},
      {"60 rows, opening 8 rows deep: kept", 60, 51, {9}},
      {"48 rows, opening 5 rows deep: kept", 48, 42, {9}},
  };
  for (const Case& c : cases) {
    Drawing d = Draw(Cup(c.height, c.floor));
    auto context = std::make_unique<CharRecogContext>();
    context->image = d.pixels.data();
    context->width = d.width;
    context->height = d.height;
    FindExtremePoint(context.get(), &context->record);
    EXPECT_EQ(List(context->record.upPos, context->record.upCount), c.up) << c.what;
  }
}

TEST(FindExtremePoint, MeasuresTheFourProfiles) {
  Drawing d = Draw({"#..", "...", ".#."});
  auto context = std::make_unique<CharRecogContext>();
  context->image = d.pixels.data();
  context->width = d.width;
  context->height = d.height;
  CharRecogRecord& r = context->record;
  FindExtremePoint(context.get(), &r);
  // A line without ink gets the image size as its first position and -1 as its last, so first is
  // greater than last exactly for empty rows and columns. Here that is column 2 with 3 and -1, and
  // row 1 likewise.
  EXPECT_EQ(List(r.firstInkRow, 3), (std::vector<i16>{0, 2, 3}));
  EXPECT_EQ(List(r.lastInkRow, 3), (std::vector<i16>{0, 2, -1}));
  EXPECT_EQ(List(r.firstInkCol, 3), (std::vector<i16>{0, 3, 1}));
  EXPECT_EQ(List(r.lastInkCol, 3), (std::vector<i16>{0, -1, 1}));
}

}  // namespace
