// The card's reading direction from votes of characters read in all four
// orientations.
#include <gtest/gtest.h>

#include <memory>

#include "layout/layout.h"
#include "layout/layout_box.h"
#include "layout/text_orientation.h"
#include "support/turned_text.h"

namespace {

TEST(IncEngNum, VotesGrowWithConfidence) {
  struct Case {
    i32 conf, votes, strong;
  };
  // Each pair sits on both sides of a step: votes rise once the confidence passes 25, 50 and 75,
  // and strong votes only from 51 on.
  const Case cases[] = {{25, 0, 0}, {26, 2, 0}, {50, 2, 0}, {51, 4, 1}, {75, 4, 1}, {76, 6, 2}, {100, 6, 2}};
  for (const Case& c : cases) {
    // Fresh counters for each case, so the numbers compared are what a single call adds.
    i32 votes[4] = {}, strong[4] = {};
    IncEngNum(c.conf, votes, strong, 2);
    EXPECT_EQ(votes[2], c.votes) << c.conf;
    EXPECT_EQ(strong[2], c.strong) << c.conf;
    // A vote for orientation 2 must leave the other three alone.
    EXPECT_EQ(votes[0] + votes[1] + votes[3], 0);
  }
}

TEST(IncChsNum, VotesGrowWithConfidence) {
  struct Case {
    i32 conf, votes, strong;
  };
  // Here the steps include their lower bound: 25, 30, 37, 50, 62, 75 and 87 each start a higher
  // vote. Strong votes begin at 50 with two at once and reach three at 75.
  const Case cases[] = {{24, 0, 0}, {25, 1, 0}, {29, 1, 0}, {30, 2, 0}, {36, 2, 0}, {37, 3, 0}, {49, 3, 0},
                        {50, 4, 2}, {61, 4, 2}, {62, 5, 2}, {74, 5, 2}, {75, 7, 3}, {86, 7, 3}, {87, 8, 3}};
  for (const Case& c : cases) {
    i32 votes[4] = {}, strong[4] = {};
    IncChsNum(c.conf, votes, strong, 1);
    EXPECT_EQ(votes[1], c.votes) << c.conf;
    EXPECT_EQ(strong[1], c.strong) << c.conf;
  }
}

// A character that looks much the same after a half turn, such as 中 or 米, says little about
// direction. The Latin letter must be turned down too, as it is no Chinese character.
TEST(IsFixedOrientChsChar, LeavesOutCharactersThatLookAlikeTurned) {
  EXPECT_TRUE(IsFixedOrientChsChar(0x4EBA));   // 人
  EXPECT_FALSE(IsFixedOrientChsChar(0x4E2D));  // 中
  EXPECT_FALSE(IsFixedOrientChsChar(0x7C73));  // 米
  EXPECT_FALSE(IsFixedOrientChsChar(0x9FA1));
  EXPECT_FALSE(IsFixedOrientChsChar('A'));
}

// One text block holding one rendered line, lying turned by angle.
struct TurnedCard {
  std::unique_ptr<EnginePara> para = std::make_unique<EnginePara>();
  std::vector<u8> image = std::vector<u8>(kCharImageBytes);
  std::vector<CharCell> cells = std::vector<CharCell>(kMaxCells);
  Drawing picture;
  std::vector<BoundBox> boxes;
  std::vector<LayoutNode> words;
  LayoutNode line{};
  BlockRect rect{};
  TextBlock block{};

  // Lays the rendered line out as the layout stage would hold it: character boxes in words, words
  // in one line, the line in one block. The context receives pointers to this object's own
  // members, so the object must stay in place while para is used.
  TurnedCard(const std::string& text, int pixelSize, int angle) {
    const TextLine upright = RenderLine(text, pixelSize);
    picture = Turn(upright.picture, angle);
    size_t n = 0;
    for (const auto& w : upright.words) n += w.size();
    // SetCharOf is handed addresses of elements in boxes. Reserving the full count first keeps
    // push_back from moving them; words is sized ahead for the same reason, as the line points to
    // its elements.
    boxes.reserve(n);
    words.resize(upright.words.size());
    for (size_t i = 0; i < upright.words.size(); i++) {
      LayoutNode& word = words[i];
      for (const BoundBox& b : upright.words[i]) {
        boxes.push_back(TurnBox(b, upright.picture.width, upright.picture.height, angle));
        // The first box is taken as it is, since a union with the zeroed box of a new word would
        // stretch it to the picture's origin.
        word.box = word.count == 0 ? boxes.back() : UnionBox(word.box, boxes.back());
        SetCharOf(&word, word.count++, &boxes.back());
      }
      line.box = i == 0 ? word.box : UnionBox(line.box, word.box);
      line.child[line.count++] = &word;
    }
    line.tag = 13;
    rect.pixels = picture.pixels.data();
    rect.box = {0, static_cast<i16>(picture.width + 1), 0, static_cast<i16>(picture.height + 1)};
    block.line[0] = &line;
    block.lineCount = 1;
    block.box = line.box;
    LayoutContext& ctx = para->layout;
    ctx.blocks[0] = &rect;
    ctx.blockCount = 1;
    ctx.textBlocks[0] = &block;
    ctx.textBlockCount = 1;
    ctx.cells = cells.data();
    // The tables are shared by all cases; only the first card built pays for loading them.
    ctx.templateCard = TrainedCard();
    para->recog.image = image.data();
  }
};

// The expected direction equals the angle given to Turn, and -90 stands for no direction found.
// The cases without a direction cover votes that settle nothing as well as lines left out for
// their size or shape.
TEST(GetCardTextDir, FindsHowTheCardIsTurned) {
  struct Case {
    const char* what;
    const char* text;
    int pixelSize;
    int angle;
    int direction;
  };
  const Case cases[] = {
      {"an upright card", "CRAG TACKY", 44, 0, 0},
      {"a card turned a quarter", "CRAG TACKY", 44, 90, 90},
      {"a card turned a half turn", "CRAG TACKY", 44, 180, 180},
      {"a card turned three quarters", "CRAG TACKY", 44, 270, 270},
      {"small text, upright", "Kraft tacky faker", 30, 0, 0},
      {"small text turned a quarter", "Kraft tacky faker", 30, 90, 90},
      {"small text turned three quarters", "Kraft tacky faker", 30, 270, 270},
      {"no line decides, however clearly its votes lean", "HONOUR MOON", 36, 90, -90},
      {"the same, upright", "HONOUR MOON", 36, 0, -90},
      {"the same, turned a half turn", "HONOUR MOON", 36, 180, -90},
      {"letters that look alike turned leave no direction", "Noon Moon Hum", 36, 90, -90},
      {"text taller than 83 pixels is never read", "CRAG TACKY", 110, 0, -90},
      {"a line that is not elongated is never read", "CR", 44, 0, -90},
  };
  for (const Case& c : cases) {
    // A new card for each case keeps results of one call from reaching the next.
    TurnedCard card(c.text, c.pixelSize, c.angle);
    GetCardTextDir(card.para.get());
    EXPECT_EQ(card.para->layout.textDirection, c.direction) << c.what;
    // Characters read for the vote must not remain as cells in the layout.
    EXPECT_EQ(card.para->layout.cellCount, 0) << c.what;
  }
}

TEST(GetCardTextDir, ACardWithoutTextBlocksHasNoDirection) {
  auto para = std::make_unique<EnginePara>();
  // Both fields start with values that differ from the expected ones, so the test passes only if
  // the call itself resets them, even with no block to look at.
  para->layout.textDirection = 180;
  para->layout.lineIndex = 7;
  GetCardTextDir(para.get());
  EXPECT_EQ(para->layout.textDirection, -90);
  EXPECT_EQ(para->layout.lineIndex, 0);
}

}  // namespace
