// Where the card is cropped, and what the host gets back of it.
#include <gtest/gtest.h>

#include "frontend/card_crop.h"
#include "support/result_lines.h"

namespace {

bool Same(const BoundBox& a, const BoundBox& b) {
  return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

// The found border is in thumbnail pixels and is scaled up to the card: 40 * 3.125 = 125 on the
// left and 200 * 3.333 = 666 at the bottom, rounded down. The text box is in card pixels already
// and is widened by 30 on each side.
TEST(GetCardROIRect, UsesTheBorderWhereItIsTrustworthyElseTheWidenedTextBox) {
  ResultText result{};
  result.imageRoiWidth = 1000;
  result.imageRoiHeight = 800;
  const double sx = 1000 / 320.0;
  const double sy = 800 / 240.0;
  const BoundBox text{100, 900, 200, 600};
  struct Case {
    const char* what;
    BoundBox textBox;
    // Zero lets the border be used; any other value here, -1, 1 or 260, falls back to the text
    // box.
    int useTextBox;
    // One flag a side in the order left, right, top, bottom. A side without a flag takes its edge
    // from the widened text box.
    u8 sides[4];
    BoundBox border;
    BoundBox crop;
  } cases[] = {
      {"no border: text box and 30", text, -1, {0, 0, 0, 0}, {}, {70, 930, 170, 630}},
      {"heap refusal counts as no border", text, 260, {1, 1, 1, 1}, {40, 280, 30, 200}, {70, 930, 170, 630}},
      {"clamped to the card", {10, 990, 5, 790}, 1, {}, {}, {0, 999, 0, 799}},
      {"a right edge reaching the width is pulled in", {100, 970, 200, 770}, 1, {}, {}, {70, 999, 170, 799}},
      {"all four sides found", text, 0, {1, 1, 1, 1}, {40, 280, 30, 200}, {125, 875, 100, 666}},
      {"sides at the thumbnail's edge are not trusted", text, 0, {1, 1, 1, 1}, {3, 316, 3, 236}, {70, 930, 170, 630}},
      {"just inside the edge they are", text, 0, {1, 1, 1, 1}, {4, 315, 4, 235}, {12, 984, 13, 783}},
      {"only found sides are used", text, 0, {1, 0, 0, 1}, {40, 280, 30, 200}, {125, 930, 170, 666}},
  };
  for (const Case& c : cases) {
    // Goes in holding the border in thumbnail pixels and comes back as the crop in card pixels.
    BoundBox crop = c.border;
    GetCardROIRect(c.textBox, &result, sx, sy, c.sides, c.useTextBox, &crop);
    EXPECT_TRUE(Same(crop, c.crop)) << c.what << ": " << crop.left << " " << crop.right << " " << crop.top << " "
                                    << crop.bottom;
  }
}

TEST(TextBox, TheLinesSpanTheAreasColumnsOrTheirOwn) {
  // Lines are placed from the text area's top left corner.
  auto r = MakeResult({{0, u"a"}, {3, u"b"}});
  // Each line is x, y, width, height. The bottom is 200 + 120 + 30 = 350, and the second line's
  // own right edge is 100 + 50 + 900 = 1050, past the area's 800.
  const i32 pos[2][4] = {{-20, 10, 300, 40}, {50, 120, 900, 30}};
  for (int i = 0; i < 2; i++) std::copy(pos[i], pos[i] + 4, r->itemPos[i]);
  const BoundBox area{100, 800, 200, 600};
  EXPECT_TRUE(Same(TextBoxOfLines(area, r.get()), BoundBox{100, 800, 210, 350}));
  EXPECT_TRUE(Same(LinesExtent(area, r.get()), BoundBox{80, 1050, 210, 350}));
}

TEST(AssignLineBlocks, FirstHoldingBlockElse255AndTheNameSplitFollowsLineZero) {
  ResultImage image{};
  image.count = 2;
  image.blocks[0] = ResultImageBlock{0, 0, 100, 50, nullptr};
  image.blocks[1] = ResultImageBlock{0, 60, 100, 50, nullptr};
  auto r = MakeResult({{0, u"a"}, {2, u"b"}, {1, u"c"}, {3, u"d"}, {13, u"e"}, {13, u"f"}});
  const i32 pos[6][4] = {{10, 70, 20, 10}, {500, 500, 5, 5}, {500, 500, 5, 5},
                         {0, 0, 100, 50},  {0, 0, 101, 50},  {0, 60, 100, 50}};
  for (int i = 0; i < 6; i++) std::copy(pos[i], pos[i] + 4, r->itemPos[i]);
  AssignLineBlocks(r.get(), &image);
  const u8 expected[7] = {1, 1, 1, 0, 255, 1, 255};
  // There are six lines, so entry 6 belongs to none and has to read 255.
  for (int i = 0; i < 7; i++) EXPECT_EQ(r->blockOfLine[i], expected[i]) << i;

  // When line 0 lies in no block, lines 1 and 2 are looked up themselves.
  r->itemPos[0][0] = 900;
  AssignLineBlocks(r.get(), &image);
  EXPECT_EQ(r->blockOfLine[0], 255);
  EXPECT_EQ(r->blockOfLine[1], 255);
  EXPECT_EQ(r->blockOfLine[3], 0);
}

TEST(FillResultImage, ReportsAtMost32BlocksAndARoundedWidth) {
  auto ctx = std::make_unique<LayoutContext>();
  std::vector<BlockRect> blocks(40);
  for (int i = 0; i < 40; i++) {
    blocks[i] = BlockRect{nullptr, BoundBox{0, 41, static_cast<i16>(i), static_cast<i16>(20 + i)}, 0};
    ctx->blocks[i] = &blocks[i];
  }
  ctx->blockCount = 40;
  // Widths are rounded up to a multiple of 32, so 65 becomes 96.
  const std::pair<i16, i32> widths[] = {{64, 64}, {65, 96}, {31, 32}};
  for (const auto& [right, width] : widths) {
    ctx->textArea = BoundBox{0, right, 0, 0};
    ResultImage image{};
    FillResultImage(ctx.get(), &image);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.count, 32);
    // The lowest bottom is taken over all 40 blocks, 20 + 39 = 59, although the last block
    // reported ends at 51.
    EXPECT_EQ(image.maxBottom, 59);
    EXPECT_EQ(image.blocks[31].y, 31);
    EXPECT_EQ(image.blocks[31].w, 40);
    EXPECT_EQ(image.blocks[31].h, 19);
  }
}

TEST(CropColorCard, CopiesTheBoxInsideTheCardAndTurnsItUpsideDown) {
  // A 4 x 3 card whose pixels carry their own position.
  u8 card[3 * 4 * 3];
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 4; x++)
      for (int c = 0; c < 3; c++) card[(y * 4 + x) * 3 + c] = static_cast<u8>(10 * y + x);
  u8 out[4 * 3 * 3] = {};
  i32 w = 0, h = 0;
  BoundBox crop{1, 2, 0, 1};
  ASSERT_TRUE(CropColorCard(card, 4, 3, &crop, out, &w, &h));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  // The box edges are inclusive, so columns 1 to 2 and rows 0 to 1 make a 2 x 2 crop. Row 1 is
  // written first.
  const u8 expected[4] = {11, 12, 1, 2};
  for (int i = 0; i < 4; i++) EXPECT_EQ(out[i * 3], expected[i]) << i;

  BoundBox wide{-5, 9, -2, 7};
  ASSERT_TRUE(CropColorCard(card, 4, 3, &wide, out, &w, &h));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  // The clamped box is written back, so the caller sees the area that was really copied.
  EXPECT_EQ(wide.left, 0);
  EXPECT_EQ(out[0], 20);

  // Left beyond right leaves no columns, and the call reports failure.
  BoundBox empty{3, 1, 0, 2};
  EXPECT_FALSE(CropColorCard(card, 4, 3, &empty, out, &w, &h));
}

}  // namespace
