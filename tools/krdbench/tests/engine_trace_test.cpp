// The card benchmark's own parts: the cards it draws, and its trace of each
// drawn line through the engine, which names the stage that lost a field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "bench_fonts.h"
#include "engine_trace.h"
#include "photo_cards.h"

namespace {

// Field types in the engine's numbering.
constexpr int32_t kTel = 3, kFax = 5, kMobile = 6, kCompany = 10, kAddress = 11;

// Two columns must stay apart by more than a word space, or the engine
// rightly reads a left line and the right one beside it as one line; a wide
// bold face is where an estimate of the left column's width fell short.
TEST(PhotoCards, TwoColumnsStayApart) {
  const std::string wide = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  const FontGroup fonts{"wide", {{wide, wide}}, {kWqyMicroHei}, {}};
  for (const int32_t index : {2, 10, 18, 26}) {  // turned by 0, 0, 180 and 0
    const PhotoCard card = DrawPhotoCard(1, index, fonts);
    ASSERT_EQ(card.layout, "two-column");
    // Along the text: a half turn runs it from right to left.
    const double sense = card.turn == 180 ? -1 : 1;
    double leftEnds = -1e9, rightStarts = 1e9;
    for (const TruthField& f : card.fields) {
      const double start = std::min(sense * f.ink.minX, sense * f.ink.maxX);
      const double end = std::max(sense * f.ink.minX, sense * f.ink.maxX);
      if (f.type == kCompany || f.type == kAddress) leftEnds = std::max(leftEnds, end);
      if (f.type == kTel || f.type == kFax || f.type == kMobile) rightStarts = std::min(rightStarts, start);
    }
    EXPECT_GT(rightStarts - leftEnds, card.bodyPx / 2.0) << "card " << index << " turned " << card.turn;
  }
}

// A card asked for at a share of the frame is that wide along the frame's
// side it lies along, and stays inside the frame: a large card is drawn with
// less skew rather than cut off by the frame's edge.
TEST(PhotoCards, CardsTakeTheAskedShareOfTheFrame) {
  const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const FontGroup fonts{"sans", {{sans, sans}}, {kWqyMicroHei}, {}};
  for (const double share : {0.5, 0.7, 0.9}) {
    for (const int32_t index : {0, 1, 4, 5}) {  // turned by 0, 0, 90 and 180
      const PhotoCard card = DrawPhotoCard(1, index, fonts, share);
      const double width = std::hypot(card.corner[1].x - card.corner[0].x, card.corner[1].y - card.corner[0].y);
      const double side = card.turn % 180 == 0 ? 1600 : 1200;
      EXPECT_NEAR(width / side, share, 1.0 / side) << "card " << index << " at " << share;
      for (const Point& p : card.corner) {
        EXPECT_GE(std::min(p.x, p.y), 29.0) << "card " << index << " at " << share;
        EXPECT_LE(p.x, 1600 - 29.0) << "card " << index << " at " << share;
        EXPECT_LE(p.y, 1200 - 29.0) << "card " << index << " at " << share;
      }
    }
  }
}

// On cards the engine reads the right way up, at every quarter turn, the
// drawn lines land in its blocks and in lines of line finding; a line
// carried into the wrong frame would land nowhere.
// Japanese and Korean faces lack many simplified characters: the cards drawn
// in them keep to the characters they have, or the engine is blamed for
// empty boxes.
TEST(PhotoCards, ChineseLinesKeepToTheFaceTheyAreDrawnIn) {
  const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  for (const std::string face : {"/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
                                 "/usr/share/fonts/truetype/unfonts-core/UnBatang.ttf"}) {
    ASSERT_FALSE(FaceDraws(face.c_str(), "张伟")) << face;
    const FontGroup fonts{"one face", {{sans, sans}}, {face}, {}};
    int32_t chinese = 0;
    for (int32_t index = 3; index < 40; index += 4) {
      const PhotoCard card = DrawPhotoCard(1, index, fonts);
      ASSERT_EQ(card.layout, "chinese-english");
      for (const TruthField& f : card.fields) {
        if (static_cast<unsigned char>(f.text[0]) < 0x80) continue;
        ++chinese;
        EXPECT_TRUE(FaceDraws(face.c_str(), f.text)) << face << " card " << index << ": " << f.text;
      }
    }
    EXPECT_EQ(chinese, 30) << face;
  }
}

TEST(EngineTrace, DrawnLinesLandInTheBlocksAndLinesAtEveryTurn) {
  BenchEngine engine;
  ASSERT_EQ(engine.Prepare(CARD_DATA_FILE), "");
  const FontGroup fonts = BenchmarkFonts();
  std::vector<int32_t> turns;
  for (const int32_t index : {0, 4, 5, 6}) {  // turned by 0, 90, 180 and 270
    const PhotoCard card = DrawPhotoCard(1, index, fonts);
    if (engine.Recognize(card.gray) != 1 || engine.Direction() != card.turn) continue;
    turns.push_back(card.turn);
    std::vector<LineTruth> drawn;
    for (const TruthField& f : card.fields) drawn.push_back(f.ink);
    const std::vector<LineTrace> traces = TraceLines(engine.Para(), engine.found, drawn);
    ASSERT_EQ(traces.size(), drawn.size());
    size_t landed = 0;
    for (const LineTrace& t : traces) landed += t.inBlocks >= 0.9 && t.lines >= 1 && t.widest >= 0.55;
    // Line finding may lose a line or two of its own; a wrong frame loses all.
    EXPECT_GE(2 * landed, drawn.size()) << "turned " << card.turn;
  }
  EXPECT_GE(turns.size(), 3u);
}

// A text area that stops short of a line's end cuts its last letters off,
// however small a share of a long line they are; a gap between two blocks
// inside the line is no end.
TEST(EngineTrace, MeasuresHowFarALineRunsOutOfTheBlocksAtItsEnds) {
  const auto box = [](int16_t left, int16_t right) { return BoundBox{left, right, 0, 20}; };
  struct Case {
    const char* what;
    std::vector<BoundBox> blocks;
    double outside;
  } cases[] = {
      {"held whole", {box(-5, 105)}, 0},
      {"the end cut", {box(-5, 88)}, 12},
      {"the start cut", {box(10, 105)}, 10},
      {"both cut, the longer counts", {box(3, 80)}, 20},
      {"two blocks meet inside the line", {box(-5, 40), box(60, 105)}, 0},
      {"no block", {}, 100},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(EndOutsideBlocks(0, 100, 10, c.blocks), c.outside) << c.what;
}

}  // namespace
