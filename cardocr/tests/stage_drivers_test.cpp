// The stage drivers: blocks to full resolution, turned blocks, and the
// card's text built from recognised lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pipeline/stage_drivers.h"
#include "support/card_fixtures.h"
#include "support/dictionary_card.h"

namespace {

// Edges are exclusive on both sides, so a box covers right - left - 1 columns and bottom - top - 1
// rows: Box(0, 4, 0, 3) is 3 wide and 2 high.
BoundBox Box(i32 l, i32 r, i32 t, i32 b) {
  return BoundBox{static_cast<i16>(l), static_cast<i16>(r), static_cast<i16>(t), static_cast<i16>(b)};
}

void ExpectBox(const BoundBox& box, i32 l, i32 r, i32 t, i32 b, const char* what) {
  EXPECT_EQ(box.left, l) << what;
  EXPECT_EQ(box.right, r) << what;
  EXPECT_EQ(box.top, t) << what;
  EXPECT_EQ(box.bottom, b) << what;
}

class Blocks : public testing::Test {
 protected:
  void SetUp() override {
    ctx = &host.Para()->layout;
    std::memset(ctx, 0, sizeof *ctx);
    ctx->workBuffer = host.work.get();
    ctx->workBufferSize = static_cast<i32>(kWorkBufferBytes);
    // SetBlocks writes through these pointers, so each one needs its own record slot first. The
    // slots lie inside the work buffer, which is why the tests below measure free space up to
    // BlockRectSlots.
    for (i32 i = 0; i < kMaxBlocks; i++) ctx->blocks[i] = BlockRectSlots(ctx) + i;
    info.width = KRD_IMAGE_WIDTH;
    info.height = KRD_IMAGE_HEIGHT;
    info.factor = 5;
  }

  // Fills the records the pointers lead to and leaves the pointers alone; pixels keep their old
  // value, so a test that needs them sets them afterwards.
  void SetBlocks(std::initializer_list<BoundBox> boxes) {
    ctx->blockCount = 0;
    for (const BoundBox& b : boxes) ctx->blocks[ctx->blockCount++]->box = b;
  }

  HostBlocks host;
  LayoutContext* ctx = nullptr;
  ImageSizeInfo info{};
};

// Boxes are scaled by the factor 5, and blocks then count from the aligned text area's corner. For
// the last block, left is 150 * 5 - 48 = 702, down to 696; right is 290 * 5 - 48 = 1402, whose 705
// columns grow to 712, giving 696 + 712 + 1 = 1409.
TEST_F(Blocks, BlocksGoToFullResolutionInTheTextAreaAndSmallOnesAreDropped) {
  ctx->textArea = Box(10, 300, 20, 200);
  // The record pointers are taken before the call, since dropping the middle block moves the third
  // record's pointer down to index 1.
  BlockRect* wide = ctx->blocks[0];
  BlockRect* last = ctx->blocks[2];
  SetBlocks({Box(20, 100, 30, 60), Box(30, 34, 40, 44), Box(150, 290, 100, 190)});
  ASSERT_EQ(GetBlockSizeInOrigImage(ctx, &info), 1);
  // Left and top down to a multiple of 8; widths a multiple of 8 and
  // heights of 4 by moving the far edges up.
  ExpectBox(ctx->textArea, 48, 1505, 96, 1001, "text area");
  EXPECT_EQ(ctx->blockCount, 2);
  EXPECT_EQ(ctx->blocks[1], last);
  ExpectBox(last->box, 696, 1409, 404, 857, "last block");
  ExpectBox(wide->box, 48, 457, 54, 207, "first block");
  // The last block's buffer opens the work buffer; each earlier one
  // follows the next with five spare rows.
  EXPECT_EQ(last->pixels, host.work.get());
  // The last block is 712 x 452, so five spare rows of its own width put the first block 712 * 457
  // bytes in.
  EXPECT_EQ(wide->pixels, host.work.get() + 712 * (452 + 5));
  EXPECT_EQ(ctx->blockWidth, 408);
  EXPECT_EQ(ctx->blockHeight, 152);
}

// The top is 81 * 5 - 96 = 309 and the bottom 200 * 5 - 96 = 904, which is 594 rows. Rounding up
// to 596 would put the bottom at 906, past the area's 905, so the height falls to 592 and the
// bottom to 902.
TEST_F(Blocks, AHeightPassingTheAreaGoesDownInstead) {
  ctx->textArea = Box(10, 300, 20, 200);
  SetBlocks({Box(20, 100, 81, 200)});
  ASSERT_EQ(GetBlockSizeInOrigImage(ctx, &info), 1);
  ExpectBox(ctx->blocks[0]->box, 48, 457, 309, 902, "block at the area's bottom");
}

TEST_F(Blocks, TooSmallAreasAndBlocksRefuseTheCard) {
  struct Case {
    const char* what;
    i32 width, height;
    BoundBox area;
    BoundBox block;
  } cases[] = {
      // After alignment the area is 73 wide, 145 high, 145 wide.
      {"a landscape area 80 wide or less", 1600, 1200, Box(0, 14, 0, 100), Box(0, 10, 0, 50)},
      {"a landscape area 150 high or less", 1600, 1200, Box(0, 100, 0, 29), Box(0, 50, 0, 20)},
      {"a portrait area 150 wide or less", 1200, 1600, Box(0, 29, 0, 200), Box(0, 20, 0, 100)},
      {"only blocks of 23 rows or less", 1600, 1200, Box(0, 200, 0, 100), Box(0, 100, 10, 14)},
  };
  // The factor stays 5 throughout. The last case has a large enough area, but its block runs from
  // row 50 to 70 and gets only 20 rows, so no block is left and the result is the same -6.
  for (const Case& c : cases) {
    ctx->textArea = c.area;
    info.width = c.width;
    info.height = c.height;
    SetBlocks({c.block});
    EXPECT_EQ(GetBlockSizeInOrigImage(ctx, &info), -6) << c.what;
  }
}

// The area turns within the whole image and a block within the area. At 90 degrees the area's left
// becomes 1200 - 50 = 1150, while the block's left becomes 50 - 3 = 47, from the area's height
// before the turn.
TEST_F(Blocks, TurnedCardsTurnTheirAreaBlocksAndPixels) {
  struct Case {
    i32 direction;
    BoundBox area;
    BoundBox box;
    u8 pixels[6];
  } cases[] = {
      {90, Box(1150, 1200, 0, 100), Box(47, 50, 0, 4), {4, 1, 5, 2, 6, 3}},
      {180, Box(1500, 1600, 1150, 1200), Box(96, 100, 47, 50), {6, 5, 4, 3, 2, 1}},
      {270, Box(0, 50, 1500, 1600), Box(0, 3, 96, 100), {3, 6, 2, 5, 1, 4}},
  };
  // Area, block and pixels are set again for each case because RotateData changes them in place.
  // The same info serves all three turns, so its width and height must stay those of the unturned
  // image.
  for (const Case& c : cases) {
    ctx->textArea = Box(0, 100, 0, 50);
    SetBlocks({Box(0, 4, 0, 3)});
    ctx->blocks[0]->pixels = host.work.get();
    const u8 block[6] = {1, 2, 3, 4, 5, 6};  // 3 wide, 2 high
    std::memcpy(host.work.get(), block, 6);
    // The room from cells up to the block records is what RotateData copies a block through, so
    // cells must point past the block's own pixels.
    ctx->cells = reinterpret_cast<CharCell*>(host.work.get() + 1000);
    ctx->textDirection = c.direction;
    ASSERT_EQ(RotateData(host.Para(), &info), 1) << c.direction;
    ExpectBox(ctx->textArea, c.area.left, c.area.right, c.area.top, c.area.bottom, "area");
    ExpectBox(ctx->blocks[0]->box, c.box.left, c.box.right, c.box.top, c.box.bottom, "block");
    EXPECT_EQ(std::vector<u8>(host.work.get(), host.work.get() + 6), std::vector<u8>(c.pixels, c.pixels + 6))
        << c.direction;
  }
  ctx->textDirection = 45;
  EXPECT_EQ(RotateData(host.Para(), &info), -6);
  // A block as large as the copy space before the block records.
  ctx->textDirection = 90;
  // Leaves exactly 6 bytes for a block of 3 x 2 = 6, which shows that the copy space must be
  // larger than the block, not just equal to it.
  ctx->cells = reinterpret_cast<CharCell*>(reinterpret_cast<u8*>(BlockRectSlots(ctx)) - 6);
  SetBlocks({Box(0, 4, 0, 3)});
  EXPECT_EQ(RotateData(host.Para(), &info), -6);
}

TEST_F(Blocks, WorkListsFollowBlockZeroAndMustFitBeforeTheBlockRecords) {
  SetBlocks({Box(0, 102, 0, 51)});
  ctx->blocks[0]->pixels = host.work.get() + 4;
  ASSERT_TRUE(CarveWorkLists(host.Para()));
  // 101 x 50 bytes after byte 4, rounded up for the pointers inside.
  EXPECT_EQ(reinterpret_cast<u8*>(ctx->lists.boxList), host.work.get() + 5056);
  EXPECT_EQ(reinterpret_cast<u8*>(ctx->lists.boxFlags), host.work.get() + 5056 + 8000);
  EXPECT_EQ(host.Para()->recog.image,
            reinterpret_cast<u8*>(ctx->lists.lineNodes) + kLineNodeCount * sizeof(LayoutNode));
  EXPECT_LE(reinterpret_cast<u8*>(ctx->cells + kMaxCells), reinterpret_cast<u8*>(BlockRectSlots(ctx)));

  // Block zero now ends at most 200000 bytes before the records, too little for the lists, and the
  // carving must report it rather than run into them.
  ctx->blocks[0]->pixels = reinterpret_cast<u8*>(BlockRectSlots(ctx)) - 200000;
  EXPECT_FALSE(CarveWorkLists(host.Para()));
}

// Lines of words whose characters are cells read with one confidence.
class CardText : public testing::Test {
 protected:
  void SetUp() override {
    ctx = &host.Para()->layout;
    std::memset(ctx, 0, sizeof *ctx);
    ctx->cells = cells.data();
    ctx->textBlocks[0] = &block;
    ctx->textBlockCount = 1;
    // Lines and words are linked by pointers into this vector, so it must never reallocate. The
    // largest test takes 10 * 41 = 410 nodes; raise the reserve before adding bigger ones.
    nodes.reserve(500);
  }

  // Words own no text: each holds only a count, and its characters are the next cells in order.
  // Lines must therefore be added in reading order.
  void AddLine(i32 type, std::initializer_list<std::string> words, u16 conf = 90) {
    nodes.emplace_back();
    LayoutNode* line = &nodes.back();
    *line = LayoutNode{};
    line->tag = type;
    for (const std::string& w : words) {
      nodes.emplace_back();
      LayoutNode* word = &nodes.back();
      *word = LayoutNode{};
      word->count = static_cast<i32>(w.size());
      word->tag = -1;
      for (char ch : w) cells[ctx->cellCount++] = CharCell{{static_cast<u8>(ch), 0, 0, 0}, conf, 1, {}};
      line->child[line->count++] = word;
    }
    block.line[block.lineCount++] = line;
  }

  std::string Text() const {
    std::string s;
    for (i32 i = 0; i < ctx->cardTextLength; i++) s += static_cast<char>(ctx->cardText[i]);
    return s;
  }

  HostBlocks host;
  LayoutContext* ctx = nullptr;
  std::vector<CharCell> cells = std::vector<CharCell>(kMaxCells);
  std::vector<LayoutNode> nodes;
  TextBlock block{};
};

// Each word is followed by a blank and each kept line by a newline, so the first line takes 5 + 5
// + 4 + 1 = 15 places. The e-mail line keeps its case.
TEST_F(CardText, WordsGetTheirCaseAndLinesTheirRanges) {
  AddLine(FIELD_TELEPHONE, {"aBCD", "aBcd", "tel"});
  AddLine(FIELD_EMAIL, {"Tom.LEE@X.COM"});
  AddLine(FIELD_OTHER, {"x"}, 90);
  AddLine(FIELD_COMPANY, {"weak", "words"}, 20);
  AddLine(FIELD_COMPANY, {"12345", "ACME", "Co."});
  ASSERT_EQ(BuildCardText(ctx), 1);
  EXPECT_EQ(Text(), "ABCD Abcd Tel \nTom.LEE@X.COM \n12345 ACME Co. \n");
  // The two lines left out keep empty ranges at 30, so line numbers still match the block's lines;
  // the sixth entry is the end of the text.
  const i32 starts[6] = {0, 15, 30, 30, 30, 46};
  for (int i = 0; i < 6; i++) EXPECT_EQ(ctx->lineStart[i], starts[i]) << i;
  EXPECT_EQ(ctx->lineIndex, 5);
  // A line of one cell, or of weakly read cells, is left out and untyped.
  EXPECT_EQ(block.line[2]->tag, FIELD_OTHER);
  EXPECT_EQ(block.line[3]->tag, FIELD_OTHER);
  // A word's tag becomes the index of its first cell, counting cells of left-out lines too: 11 +
  // 13 + 1 + 9 + 5 = 39.
  EXPECT_EQ(block.line[4]->child[1]->tag, 39);
  EXPECT_EQ(block.line[0]->child[2]->count, 3);
  EXPECT_EQ(ctx->cardText[ctx->cardTextLength], 0);
}

// Each mark is replaced by one blank and not removed, so word lengths hold: "c-:,.d" and "C :  d"
// both have six characters. Of two colons the first stays.
TEST_F(CardText, PunctuationBesideAColonTurnsBlank) {
  AddLine(FIELD_ADDRESS, {"Tel.:x", "a::b", "c-:,.d"});
  ASSERT_EQ(BuildCardText(ctx), 1);
  EXPECT_EQ(Text(), "Tel :x A: b C :  d \n");
}

// The blank put between the two dictionary words counts as part of the word, so its 18 letters
// become 19. An e-mail line is not split, as a blank would break the address.
TEST_F(CardText, AMendedWordOfTwoWordsGetsTheCaseOfEach) {
  MappedCard card = MapCard(DictionaryInputs({"summit", "technologies"}));
  ctx->templateCard = card.card.get();
  AddLine(FIELD_COMPANY, {"SummitTechnologies", "Ltd"});
  AddLine(FIELD_EMAIL, {"SummitTechnologies"});
  ASSERT_EQ(BuildCardText(ctx), 1);
  EXPECT_EQ(Text(), "Summit Technologies Ltd \nSummitTechnologies \n");
  EXPECT_EQ(block.line[0]->child[0]->count, 19);
}

TEST_F(CardText, TextBeyondTheCardTextRoomFailsTheCard) {
  // 800 cells in 400 two-letter words: with their blanks they pass 989.
  for (int l = 0; l < 10; l++) {
    AddLine(FIELD_OTHER, {});
    LayoutNode* line = block.line[l];
    for (int w = 0; w < 40; w++) {
      nodes.emplace_back();
      LayoutNode* word = &nodes.back();
      *word = LayoutNode{};
      word->count = 2;
      cells[ctx->cellCount++] = CharCell{{'a', 0, 0, 0}, 90, 1, {}};
      cells[ctx->cellCount++] = CharCell{{'b', 0, 0, 0}, 90, 1, {}};
      line->child[line->count++] = word;
    }
  }
  // The words need 400 * 3 = 1200 places before any newline, and the build fails instead of
  // returning a shortened text.
  EXPECT_EQ(BuildCardText(ctx), -1);
}

}  // namespace
