// The card benchmark's own parts: the cards it draws, and its trace of each
// drawn line through the engine, which names the stage that lost a field.
#include <gtest/gtest.h>

#include <algorithm>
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

// On cards the engine reads the right way up, at every quarter turn, the
// drawn lines land in its blocks and in lines of line finding; a line
// carried into the wrong frame would land nowhere.
TEST(EngineTrace, DrawnLinesLandInTheBlocksAndLinesAtEveryTurn) {
  BenchEngine engine;
  ASSERT_TRUE(engine.Prepare(CARD_DATA_FILE));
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

}  // namespace
