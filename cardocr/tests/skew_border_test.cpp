/*
 * Checks how the turn of a card's text is measured and how the card's sides are located, on maps
 * and thumbnails drawn in memory. In the edge maps 0 is an edge, 255 is blank and 128 marks ground
 * outside the picture. The skew tests draw letter outlines at a known angle and expect that angle
 * back in half degrees. The border tests draw dark and light areas, then compare the side flags
 * and coordinates, with sentinels showing which outputs were left alone. The last test takes such
 * sides on to the crop rectangle in full-size pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "frontend/card_crop.h"
#include "frontend/text_finder.h"
#include "support/card_fixtures.h"

namespace {

// An edge map of text lines turned by angleDeg about the map's centre, at
// the start of a work buffer.
struct SkewMap {
  std::vector<u8> work = std::vector<u8>(kWorkBufferBytes, 0);
  std::unique_ptr<LayoutContext> ctx = std::make_unique<LayoutContext>();
  i32 w;
  i32 h;

  SkewMap(i32 width, i32 height) : w(width), h(height) {
    std::memset(ctx.get(), 0, sizeof(LayoutContext));
    // The map under test occupies the first w * h bytes of the same buffer the context offers as
    // work space, so Skew() passes one address in both roles.
    ctx->workBuffer = work.data();
    ctx->workBufferSize = static_cast<i32>(work.size());
    std::fill(work.begin(), work.begin() + w * h, 255);
  }

  // Turns the point about the centre, rounds it and drops it within three pixels of the border,
  // which also keeps the write inside the map. On a 320x240 map at 5 degrees, (50, 60) lands on
  // (56, 51).
  void Put(double x, double y, double angleDeg) {
    const double a = angleDeg * 3.14159265358979 / 180;
    const double dx = x - w / 2.0, dy = y - h / 2.0;
    const i32 px = static_cast<i32>(std::lround(w / 2.0 + dx * std::cos(a) - dy * std::sin(a)));
    const i32 py = static_cast<i32>(std::lround(h / 2.0 + dx * std::sin(a) + dy * std::cos(a)));
    if (px >= 3 && py >= 3 && px < w - 3 && py < h - 3) work[py * w + px] = 0;
  }

  // Lines of letter outlines from (x0, y0), `pitch` rows apart.
  void Lines(i32 x0, i32 y0, i32 lines, i32 letters, i32 pitch, double angleDeg) {
    for (i32 l = 0; l < lines; ++l)
      for (i32 k = 0; k < letters; ++k) {
        const i32 lx = x0 + k * 9;
        const i32 ly = y0 + l * pitch;
        // Each letter is a hollow box 6 columns wide and 9 rows high; the step of 9 columns leaves
        // a gap of 3 before the next one.
        for (i32 i = 0; i < 6; ++i) Put(lx + i, ly, angleDeg), Put(lx + i, ly + 8, angleDeg);
        for (i32 j = 0; j < 9; ++j) Put(lx, ly + j, angleDeg), Put(lx + 5, ly + j, angleDeg);
      }
  }

  i32 Skew() { return GetImageSkew(ctx.get(), work.data(), w, h); }
};

TEST(Skew, FindsTheTurnOfTheLinesToTheHalfDegree) {
  struct Case {
    double angleDeg;
    i32 skew;
  } cases[] = {{0, 0}, {5, 10}, {-5, -10}, {2.5, 5}, {-12, -24}};
  for (const Case& c : cases) {
    SkewMap m(320, 240);
    m.Lines(50, 60, 6, 22, 22, c.angleDeg);
    EXPECT_EQ(m.Skew(), c.skew) << c.angleDeg;
  }
}

TEST(Skew, PortraitMapsSearchOnlyTwentyHalfDegrees) {
  SkewMap m(240, 320);
  // The lines are turned by 15 degrees, or 30 half degrees, which lies beyond the limit; only the
  // bound on the answer is pinned, not its value.
  m.Lines(30, 60, 9, 18, 22, 15);
  const i32 s = m.Skew();
  EXPECT_LE(std::abs(s), 20);
}

TEST(Skew, NoEdgesGiveTheRefusedAngle) {
  SkewMap m(320, 240);
  EXPECT_EQ(m.Skew(), 180);
}

TEST(BlockSkew, EmptyVarianceBlockGives180) {
  std::vector<u8> map(320 * 240, 255);
  const BoundBox box{10, 200, 10, 60};  // wide and more than 35 high
  EXPECT_EQ(GetBlockSkew(map.data(), &box, 320, 240), 180);
  // The map is just as empty here, but a box only 50 wide and 10 high yields 0, no turn, instead
  // of 180.
  const BoundBox small{10, 60, 10, 20};
  EXPECT_EQ(GetBlockSkew(map.data(), &small, 320, 240), 0);
}

TEST(BlockSkew, TurnThatLandsOutsideThePictureIsRefused) {
  std::vector<u8> map(320 * 240, 255);
  for (i32 y = 0; y < 240; ++y)
    for (i32 x = 0; x < 30; ++x) map[y * 320 + x] = 128;
  // The box starts just beside the strip of 128s in columns 0 to 29, so the turn is refused and
  // the box must keep its bounds. The second box, 70 columns clear of the strip, is accepted and
  // may only grow.
  BoundBox box{31, 200, 100, 140};
  EXPECT_EQ(IsLegalSkewAngle(map.data(), &box, 320, 240, 3), 0);
  EXPECT_EQ(box.left, 31);
  BoundBox inside{100, 200, 100, 140};
  EXPECT_EQ(IsLegalSkewAngle(map.data(), &inside, 320, 240, 3), 1);
  EXPECT_LE(inside.left, 100);
  EXPECT_GE(inside.bottom, 140);
}

std::vector<u8> Thumb(u8 v) { return std::vector<u8>(320 * 240, v); }

TEST(Border, FindsTheSidesOfDrawnThumbnails) {
  std::vector<u8> top = Thumb(200);
  for (i32 y = 0; y <= 30; ++y)
    for (i32 x = 0; x < 320; ++x) top[y * 320 + x] = 40;
  std::vector<u8> right = Thumb(200);
  for (i32 y = 0; y < 240; ++y)
    for (i32 x = 300; x < 320; ++x) right[y * 320 + x] = 40;
  std::vector<u8> fill = Thumb(200);  // the black fill beside a deskewed card
  for (i32 y = 0; y < 240; ++y)
    for (i32 x = 0; x < 20; ++x) fill[y * 320 + x] = 0;
  std::vector<u8> dashes = Thumb(200);
  for (i32 y = 0; y <= 30; ++y)
    for (i32 x = 0; x < 320; ++x)
      if ((x / 20) % 2 == 0) dashes[y * 320 + x] = 40;

  const struct {
    const char* what;
    const std::vector<u8>* thumb;
    i16 result;
    // Flags run left, top, right, bottom, while BoundBox runs left, right, top, bottom: {0, 1, 0,
    // 0} therefore goes with the third box value, 30.
    u8 flags[4];
    BoundBox box;
  } cases[] = {
      {"a uniform thumbnail has no side", nullptr, -1, {0, 0, 0, 0}, {1, 2, 3, 4}},
      {"a straight top edge at row 30", &top, 0, {0, 1, 0, 0}, {1, 2, 30, 4}},
      {"only the right side", &right, 0, {0, 0, 1, 0}, {1, 299, 3, 4}},
      {"the outline of the black fill is no side", &fill, -1, {0, 0, 0, 0}, {1, 2, 3, 4}},
      {"a side of short pieces is absent", &dashes, -1, {0, 0, 0, 0}, {1, 2, 3, 4}},
  };
  const std::vector<u8> uniform = Thumb(128);
  for (const auto& c : cases) {
    u8 flags[4] = {9, 9, 9, 9};
    // Flags are rewritten for all four sides, but a coordinate changes only when its side is
    // found, so 1, 2, 3 and 4 remain visible for absent sides.
    BoundBox box{1, 2, 3, 4};
    const std::vector<u8>& t = c.thumb ? *c.thumb : uniform;
    EXPECT_EQ(BorderLocationImg(t.data(), 320, 240, flags, &box), c.result) << c.what;
    for (i32 k = 0; k < 4; ++k) EXPECT_EQ(flags[k], c.flags[k]) << c.what << " side " << k;
    EXPECT_EQ(box.left, c.box.left) << c.what;
    EXPECT_NEAR(box.right, c.box.right, 1) << c.what;
    EXPECT_EQ(box.top, c.box.top) << c.what;
    EXPECT_EQ(box.bottom, c.box.bottom) << c.what;
  }
}

// A card (220) from column 40 to 279 and row 50 to 199 on a grained table,
// with text (dark letters) in the box the caller gives.
struct TableThumb {
  std::vector<u8> px = std::vector<u8>(320 * 240);
  TableThumb() {
    for (i32 y = 0; y < 240; ++y)
      for (i32 x = 0; x < 320; ++x) px[y * 320 + x] = (x / 3) % 2 ? 70 : 110;
    Fill(40, 279, 50, 199, 220);
    // Seven lines start at rows 80 to 170 and each is 9 rows high, so the last ends at row 178,
    // the bottom of the text box used below.
    for (i32 y = 80; y <= 170; y += 15) Letters(70, 250, y);
  }
  // Both ends are inclusive and nothing is clipped, so callers must stay within 320x240.
  void Fill(i32 l, i32 r, i32 t, i32 b, u8 v) {
    for (i32 y = t; y <= b; ++y)
      for (i32 x = l; x <= r; ++x) px[y * 320 + x] = v;
  }
  void Letters(i32 l, i32 r, i32 y) {
    for (i32 x = l; x + 7 <= r; x += 12) Fill(x, x + 7, y, y + 8, 30);
  }
};

TEST(Border, FindsTheCardsSidesBesideItsText) {
  const BoundBox text{70, 250, 80, 178};
  TableThumb plain;
  TableThumb missedLine;  // a line of letters outside the text box
  missedLine.Letters(70, 250, 186);
  TableThumb slanted;  // the left side steps one column every 12 rows
  // The table colour here is a flat 110, as 30 / 3 is even. It reaches column 40 at row 50 and
  // column 52 at row 199; at row 125 it ends at 46, so the card starts at 47, the expected left
  // side.
  for (i32 y = 50; y <= 199; ++y) slanted.Fill(30, 40 + (y - 50) / 12, y, y, (30 / 3) % 2 ? 70 : 110);
  TableThumb shadowed;  // a darker band beyond the right side
  // The band at 45 contrasts with the table as well, so its outer edge at column 300 competes with
  // the card's own at 279.
  shadowed.Fill(280, 300, 60, 210, 45);
  TableThumb crowded;  // text reaching the thumbnail's left edge leaves no strip there
  crowded.Letters(2, 60, 110);

  const struct {
    const char* what;
    const TableThumb* thumb;
    BoundBox text;
    u8 flags[4];
    BoundBox box;
  } cases[] = {
      {"a card on a grained table", &plain, text, {1, 1, 1, 1}, {40, 279, 50, 199}},
      {"letters outside the text box are no side", &missedLine, text, {1, 1, 1, 1}, {40, 279, 50, 199}},
      {"a slightly slanted side lies at its middle", &slanted, text, {1, 1, 1, 1}, {47, 279, 50, 199}},
      {"the card's side, not its shadow's", &shadowed, text, {1, 1, 1, 1}, {40, 279, 50, 199}},
      {"no room beside the text", &crowded, {2, 250, 80, 178}, {0, 1, 1, 1}, {-7, 279, 50, 199}},
  };
  // Within two thumbnail pixels (about ten of the card's).
  for (const auto& c : cases) {
    u8 flags[4] = {9, 9, 9, 9};
    // The value -7 lies outside the thumbnail; in the crowded case the left coordinate must still
    // hold it.
    BoundBox box{-7, -7, -7, -7};
    EXPECT_EQ(BorderLocationImg(c.thumb->px.data(), 320, 240, flags, &box, &c.text), 0) << c.what;
    for (i32 k = 0; k < 4; ++k) EXPECT_EQ(flags[k], c.flags[k]) << c.what << " side " << k;
    EXPECT_NEAR(box.left, c.box.left, 2) << c.what;
    EXPECT_NEAR(box.right, c.box.right, 2) << c.what;
    EXPECT_NEAR(box.top, c.box.top, 2) << c.what;
    EXPECT_NEAR(box.bottom, c.box.bottom, 2) << c.what;
  }
}

TEST(Border, CrossedSidesFallBackToTheTextBox) {
  ResultText result{};
  result.imageRoiWidth = 1600;
  result.imageRoiHeight = 1200;
  const BoundBox text{200, 1300, 300, 800};
  const u8 all[4] = {1, 1, 1, 1};
  struct Case {
    const char* what;
    BoundBox sides;
    BoundBox crop;
  } cases[] = {
      {"sides in order are taken", {20, 300, 30, 200}, {100, 1500, 150, 1000}},
      {"left past right", {250, 200, 30, 200}, {170, 1330, 270, 830}},
      {"top on bottom", {20, 300, 100, 100}, {170, 1330, 270, 830}},
  };
  for (const Case& c : cases) {
    // The crop is both input and output: it enters with sides in thumbnail pixels and leaves in
    // full-size ones. Ordered sides are scaled by 5, so 20, 300, 30, 200 become 100, 1500, 150,
    // 1000. If either pair is crossed or equal, all four sides are replaced by the text box
    // widened by 30, for example 200 - 30 = 170 and 1300 + 30 = 1330.
    BoundBox crop = c.sides;
    GetCardROIRect(text, &result, 5.0, 5.0, all, 0, &crop);
    EXPECT_EQ(crop.left, c.crop.left) << c.what;
    EXPECT_EQ(crop.right, c.crop.right) << c.what;
    EXPECT_EQ(crop.top, c.crop.top) << c.what;
    EXPECT_EQ(crop.bottom, c.crop.bottom) << c.what;
  }
}

}  // namespace
