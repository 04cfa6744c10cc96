/*
 * Checks the steps that turn a grey picture into a small edge map: the reduction to about 320
 * pixels on the longer side, the edge detection, and the clearing of the frame, specks, rules and
 * borders. Each test draws its own picture in memory, calls one step on it and looks at single
 * pixels of the result. In the edge map 0 is an edge and 255 is background. DetectEdge and
 * RemoveLongEdge work in place on the map at the start of a buffer six maps long.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frontend/edge_map.h"

namespace {

struct SizeCase {
  i32 width;
  i32 height;
  i32 factor;
  i32 downWidth;
  i32 downHeight;
};

// The longer side decides, whichever way the picture is held: 1200 x 1600 takes 5 because 1600 / 5
// = 320, although its width alone would come nearest with 4 (300). The reduced sizes are cut, not
// rounded: 1000 / 6 gives 166.
TEST(DownSample, PicksTheFactorNearestTo320) {
  const SizeCase cases[] = {
      {1600, 1200, 5, 320, 240},
      {1200, 1600, 5, 240, 320},
      {2000, 1000, 6, 333, 166},  // 333 beats 400 and 285
      {1280, 960, 4, 320, 240},
  };
  for (const SizeCase& c : cases) {
    std::vector<u8> gray(static_cast<size_t>(c.width) * c.height, 200);
    std::vector<u8> dst(static_cast<size_t>(c.width) * c.height);
    ImageSizeInfo info{};
    info.width = c.width;
    info.height = c.height;
    ASSERT_EQ(ImageDownSample(&info, gray.data(), dst.data(), nullptr), 1) << c.width;
    EXPECT_EQ(info.factor, c.factor) << c.width;
    EXPECT_EQ(info.downWidth, c.downWidth) << c.width;
    EXPECT_EQ(info.downHeight, c.downHeight) << c.width;
  }
}

TEST(DownSample, KeepsThinDarkStrokes) {
  // A 5 x 5 block with six dark pixels gives a dark pixel; with five the
  // sixth smallest is already paper.
  std::vector<u8> gray(1600 * 1200, 220);
  // The sixth pixel wraps to the second row of the block, since a block is only 5 wide. Column 800
  // and row 600 divided by 5 give map pixel (160, 120), checked below.
  for (i32 k = 0; k < 6; ++k) gray[600 * 1600 + 800 + k % 5 + (k / 5) * 1600] = 10;
  for (i32 k = 0; k < 5; ++k) gray[600 * 1600 + 900 + k] = 10;
  std::vector<u8> dst(1600 * 1200);
  ImageSizeInfo info{};
  info.width = 1600;
  info.height = 1200;
  ASSERT_EQ(ImageDownSample(&info, gray.data(), dst.data(), nullptr), 1);
  EXPECT_EQ(dst[120 * 320 + 160], 10);
  EXPECT_EQ(dst[120 * 320 + 180], 220);
}

struct DarkCase {
  const char* what;
  u8 fill;
  u8 centre;
  bool onePixel;
  i32 result;
};

TEST(DownSample, RefusesDarkPicturesByTheirCentre) {
  const DarkCase cases[] = {
      {"uniformly black", 0, 0, false, -4},
      {"dark but a bright centre", 10, 120, false, 1},
      {"dark centre with one pixel above 100", 30, 30, true, 1},
      {"dark centre with nothing above 100", 30, 30, false, -4},
  };
  for (const DarkCase& c : cases) {
    std::vector<u8> gray(1600 * 1200, c.fill);
    // The centre is the middle half of each side: columns 400 to 1199 and rows 300 to 899.
    for (i32 y = 300; y < 900; ++y)
      for (i32 x = 400; x < 1200; ++x) gray[y * 1600 + x] = c.centre;
    // A whole 5 x 5 block is brightened, so its sixth smallest value is 150 and exactly one map
    // pixel rises above 100.
    if (c.onePixel)
      for (i32 y = 600; y < 605; ++y)
        for (i32 x = 800; x < 805; ++x) gray[y * 1600 + x] = 150;
    std::vector<u8> dst(1600 * 1200);
    ImageSizeInfo info{};
    info.width = 1600;
    info.height = 1200;
    EXPECT_EQ(ImageDownSample(&info, gray.data(), dst.data(), nullptr), c.result) << c.what;
    if (c.result < 0) {
      EXPECT_EQ(info.factor, 0) << c.what;
    }
  }
}

// A 64 x 48 map with room behind it for the derivatives and the scratch.
struct Map {
  static constexpr i32 W = 64;
  static constexpr i32 H = 48;
  std::vector<u8> buf = std::vector<u8>(6 * W * H, 0);
  u8& at(i32 x, i32 y) { return buf[y * W + x]; }
  void Fill(u8 v) { std::fill(buf.begin(), buf.begin() + W * H, v); }
  i32 Edges() const {
    i32 n = 0;
    for (i32 i = 0; i < W * H; ++i) n += buf[i] == 0;
    return n;
  }
};

TEST(DetectEdge, RefusesFlatOddAndMissingPictures) {
  Map m;
  m.Fill(128);
  EXPECT_EQ(DetectEdge(m.buf.data(), 0.2f, 0.4f, Map::W, Map::H), -3);
  // The size is refused with its own code, -6, apart from -3 for a picture without contrast and -1
  // for a missing one.
  EXPECT_EQ(DetectEdge(m.buf.data(), 0.2f, 0.4f, 62, Map::H), -6);
  EXPECT_EQ(DetectEdge(nullptr, 0.2f, 0.4f, Map::W, Map::H), -1);
}

TEST(DetectEdge, ThinsAStepToOneColumn) {
  Map m;
  for (i32 y = 0; y < Map::H; ++y)
    for (i32 x = 0; x < Map::W; ++x) m.at(x, y) = x < 32 ? 30 : 220;
  ASSERT_EQ(DetectEdge(m.buf.data(), 0.2f, 0.4f, Map::W, Map::H), 1);
  // The two outermost rows at the top and bottom are left out of the check. The step lies between
  // columns 31 and 32, so the single edge pixel may fall on either.
  for (i32 y = 2; y <= Map::H - 3; ++y) {
    i32 n = 0;
    for (i32 x = 0; x < Map::W; ++x) n += m.at(x, y) == 0;
    EXPECT_EQ(n, 1) << "row " << y;
    EXPECT_TRUE(m.at(31, y) == 0 || m.at(32, y) == 0) << "row " << y;
  }
}

// With a frame of 2, row 1 is cleared and (2, 2) is the first pixel kept. On a 4 x 4 map the two
// sides of the frame would cover everything, so the map stays as it is.
TEST(FillImageBound, ClearsAFrameWhenItFits) {
  std::vector<u8> img(8 * 8, 0);
  ImageSizeInfo info{};
  info.downWidth = 8;
  info.downHeight = 8;
  FillImageBound(img.data(), 2, &info);
  EXPECT_EQ(img[1 * 8 + 5], 255);
  EXPECT_EQ(img[2 * 8 + 2], 0);
  std::vector<u8> small(4 * 4, 0);
  info.downWidth = info.downHeight = 4;
  FillImageBound(small.data(), 2, &info);
  EXPECT_EQ(small[0], 0);
}

TEST(RemoveLongEdge, ClearsSpecksAndClosesOnePixelBreaks) {
  static constexpr i32 W = 320;
  static constexpr i32 H = 240;
  std::vector<u8> buf(6 * W * H, 255);
  auto at = [&](i32 x, i32 y) -> u8& { return buf[y * W + x]; };
  at(10, 10) = 0;  // alone
  // The stroke has 9 or 10 pixels on each side of the gap, so it is no speck, and row 110 must be
  // filled from its neighbours.
  for (i32 y = 100; y < 120; ++y)
    if (y != 110) at(30, y) = 0;  // a stroke broken at row 110
  RemoveLongEdge(buf.data(), W, H);
  EXPECT_EQ(at(10, 10), 255);
  EXPECT_EQ(at(30, 110), 0);
  EXPECT_EQ(at(30, 100), 0);
}

TEST(RemoveLongEdge, RemovesABorderAndKeepsAWordBesideIt) {
  static constexpr i32 W = 320;
  static constexpr i32 H = 240;
  std::vector<u8> buf(6 * W * H, 255);
  auto at = [&](i32 x, i32 y) -> u8& { return buf[y * W + x]; };
  for (i32 x = 5; x < 315; ++x) at(x, 20) = 0;  // card border across the map
  for (i32 x = 40; x < 52; ++x)                 // a small word: a box outline
    at(x, 30) = at(x, 40) = 0;
  for (i32 y = 30; y <= 40; ++y) at(40, y) = at(51, y) = 0;
  RemoveLongEdge(buf.data(), W, H);
  for (i32 x = 5; x < 315; ++x) EXPECT_EQ(at(x, 20), 255) << x;
  EXPECT_EQ(at(45, 30), 0);
  EXPECT_EQ(at(40, 35), 0);
}

// A line of small letters seen at a fifth of its size is a thin band with
// an edge on each side, joined by the letters' strokes; a straight line of
// the same extent has one edge, a thick rule two joined only at its ends.
TEST(RemoveLongEdge, KeepsABandOfSmallLettersButNotAThinLine) {
  static constexpr i32 W = 320;
  static constexpr i32 H = 240;
  struct Case {
    const char* what;
    bool vertical;
    i32 across;   // 0: a single line; else the band's two sides this far apart
    i32 strokes;  // the sides are joined every this many rows (or columns)
    bool kept;
  };
  const Case cases[] = {
      {"a sideways e-mail line", true, 3, 5, true}, {"a short piece of card border", true, 0, 0, false},
      {"a tiny web line", false, 3, 5, true},       {"a short rule", false, 0, 0, false},
      {"a short thick rule", false, 3, 44, false},
  };
  for (const Case& c : cases) {
    std::vector<u8> buf(6 * W * H, 255);
    // Swaps the axes, so that one drawing loop serves both directions: along counts rows for a
    // vertical shape and columns for a flat one.
    auto at = [&](i32 along, i32 side) -> u8& {
      return c.vertical ? buf[(60 + along) * W + 100 + side] : buf[(100 + side) * W + 60 + along];
    };
    for (i32 k = 0; k < 45; ++k) {
      at(k, 0) = 0;
      if (c.across > 0) at(k, c.across) = 0;
      // The test of across comes first because a single line has strokes 0, and k % 0 is
      // undefined. With strokes 44 only k = 0 and k = 44 are joined, the two ends; with 5 there
      // are nine joins.
      if (c.across > 0 && k % c.strokes == 0)
        for (i32 side = 1; side < c.across; ++side) at(k, side) = 0;
    }
    RemoveLongEdge(buf.data(), W, H);
    EXPECT_EQ(at(20, 0), c.kept ? 0 : 255) << c.what;
  }
}

TEST(RemoveLongEdge, ClearsARuleButKeepsTheLettersOnIt) {
  static constexpr i32 W = 320;
  static constexpr i32 H = 240;
  std::vector<u8> buf(6 * W * H, 255);
  auto at = [&](i32 x, i32 y) -> u8& { return buf[y * W + x]; };
  for (i32 x = 40; x < 290; ++x) at(x, 120) = 0;  // rule across two thirds
  for (i32 k = 0; k < 8; ++k)                     // letters standing on it
    for (i32 y = 108; y < 120; ++y) at(70 + 20 * k, y) = at(76 + 20 * k, y) = 0;
  RemoveLongEdge(buf.data(), W, H);
  // The rule must go along its whole length, also under the stems, while the stems above it stay.
  for (i32 x = 40; x < 290; ++x) EXPECT_EQ(at(x, 120), 255) << x;
  EXPECT_EQ(at(70, 110), 0);
  EXPECT_EQ(at(216, 112), 0);
}

}  // namespace
