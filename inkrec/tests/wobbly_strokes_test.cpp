// A minus and an equals sign drawn by hand with a wobble of 2 to 7 units
// over a stroke 110 units long, in a 200 x 200 box: the wobble is noise, and
// the straight strokes keep their reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "api_probe.h"
#include "cli/ink_file.h"

namespace {

// The strokes of one fixture, read as the example program reads ink files.
strokes::Ink ReadInk(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  InkParse parse = ParseInk(text.str());
  EXPECT_EQ(parse.error, "") << path;
  return std::move(parse.strokes);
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
