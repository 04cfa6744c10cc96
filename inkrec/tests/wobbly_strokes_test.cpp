// A minus and an equals sign drawn by hand with a wobble of 2 to 7 units
// over a stroke 110 units long, in a 200 x 200 box: the wobble is noise, and
// the straight strokes keep their reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "api_probe.h"

namespace {

// The ink file's strokes: one a line, points "x,y" apart by blanks.
strokes::Ink ReadInk(const std::string& path) {
  std::ifstream in(path);
  strokes::Ink ink;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream points(line);
    strokes::InkStroke stroke;
    for (int x = 0, y = 0; points >> x && points.ignore(1) && points >> y;)
      stroke.push_back({static_cast<i16>(x), static_cast<i16>(y)});
    ink.push_back(stroke);
  }
  return ink;
}

TEST(WobblyStrokes, AStraightStrokeDrawnWithAWobbleReadsAsTheStraightStroke) {
  const struct {
    const char* file;
    u16 sign;
    bool first;  // a wobble of 5 units or less reads first
  } cases[] = {
      {"minus-wobble-2", '-', true},  {"minus-wobble-3", '-', true},   {"minus-wobble-4", '-', true},
      {"minus-wobble-5", '-', true},  {"minus-wobble-6", '-', false},  {"minus-wobble-7", '-', false},
      {"equals-wobble-2", '=', true}, {"equals-wobble-3", '=', true},  {"equals-wobble-4", '=', true},
      {"equals-wobble-5", '=', true}, {"equals-wobble-6", '=', false}, {"equals-wobble-7", '=', false},
  };
  ASSERT_EQ(QHWRCreate(), QHWR_OK);
  QHWRSetWritingArea(0, 0, 200, 200, 40);
  for (const auto& c : cases) {
    const strokes::Ink ink =
        ReadInk(std::string(INKREC_STROKE_DATA) + "/../validation/wobbly-strokes/" + c.file + ".ink");
    EXPECT_FALSE(ink.empty()) << c.file;
    const std::vector<u16> cands = strokes::Candidates(ink, {{132, 0}}, 5);
    EXPECT_FALSE(cands.empty()) << c.file << " reads nothing";
    if (cands.empty()) continue;
    EXPECT_NE(std::find(cands.begin(), cands.end(), c.sign), cands.end()) << c.file << " lacks its sign";
    if (c.first) {
      EXPECT_EQ(cands[0], c.sign) << c.file << " reads another sign first";
    }
  }
  // The tests after this one read the default area.
  QHWRSetWritingArea(0, 0, 100, 100, 40);
  QHWRClose();
}

}  // namespace
