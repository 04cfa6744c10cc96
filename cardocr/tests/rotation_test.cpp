/*
 * Exercises the turning and scaling of grey images, text blocks and edge maps on small synthetic
 * buffers. Source bytes come from an index-based pattern, so a misplaced pixel shows up as a wrong
 * value, and several destinations are prefilled with a marker that tells written bytes from
 * untouched ones. Routines that change dimensions hand them back through pointers or the
 * ImageSizeInfo, and later steps index with those results. The block tests build a fresh fixture
 * each time, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "frontend/rotation.h"

namespace {

struct SizeCase {
  i32 angle;
  i32 width;
  i32 height;
};

TEST(Rotation, TurnedPictureSizes) {
  // Angles count half degrees, and the sizes are those of the upright rectangle around the turned
  // picture, rounded. For 10, that is 5 degrees, the height is 1200*cos + 1600*sin = 1195.4 +
  // 139.4, giving 1335. The sign of the angle does not matter.
  const SizeCase cases[] = {{10, 1698, 1335}, {-10, 1698, 1335}, {40, 1914, 1675}, {0, 1600, 1200}};
  for (const SizeCase& c : cases) {
    i32 w = 0;
    i32 h = 0;
    EXPECT_EQ(GetRotateImageSize(c.angle, 1600, 1200, &w, &h), 1);
    EXPECT_EQ(w, c.width) << c.angle;
    EXPECT_EQ(h, c.height) << c.angle;
  }
}

std::vector<u8> Pattern(i32 w, i32 h) {
  std::vector<u8> p(static_cast<size_t>(w) * h);
  // The value wraps modulo 256; the i / 13 term keeps the sequence from simply repeating every 256
  // pixels.
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<u8>(i * 7 + i / 13);
  return p;
}

TEST(Rotation, ZeroAngleCopiesAllButTheLastRowAndColumn) {
  const std::vector<u8> src = Pattern(20, 10);
  std::vector<u8> dst(20 * 10, 1);
  RotateImage(src.data(), 20, 10, 0, dst.data(), 20, 10);
  for (i32 y = 0; y < 10; ++y)
    for (i32 x = 0; x < 20; ++x) {
      const bool edge = x == 19 || y == 9;
      EXPECT_EQ(dst[y * 20 + x], edge ? 1 : src[y * 20 + x]) << x << "," << y;
    }
}

TEST(Rotation, QuarterAndHalfTurnsRoundTrip) {
  const std::vector<u8> src = Pattern(6, 4);
  std::vector<u8> img = src;
  i32 w = 6;
  i32 h = 4;
  // The turns work in place and swap w and h, so the next call must get the sizes this one leaves:
  // 6x4 becomes 4x6 and then 6x4 again.
  ASSERT_EQ(rotateImg90(img.data(), &w, &h), 0);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(img[0], src[3 * 6 + 0]);  // new row 0 is old column 0 read upward
  ASSERT_EQ(rotateImg270(img.data(), &w, &h), 0);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(img, src);
  rotateImg180(img.data(), w, h);
  EXPECT_EQ(img[0], src[23]);
  rotateImg180(img.data(), w, h);
  EXPECT_EQ(img, src);
}

TEST(Rotation, ThumbnailOfAThumbnailIsACopy) {
  const std::vector<u8> src = Pattern(320, 240);
  std::vector<u8> dst(320 * 240);
  ScaleImageTo320x240(src.data(), 320, 240, dst.data());
  EXPECT_EQ(dst, src);
}

u32 Pack(i32 lo, i32 hi) {
  // The u16 step stops a negative low half from sign-extending over the high one: Pack(-5, 500) is
  // 0x01F4FFFB.
  return static_cast<u32>(static_cast<u16>(lo)) | static_cast<u32>(static_cast<u16>(hi)) << 16;
}

TEST(Rotation, CornersMapBackAndReportOutside) {
  i32 xs[4];
  i32 ys[4];
  EXPECT_EQ(getPointInSrcImg(Pack(10, 500), Pack(20, 300), 1600, 1200, 0, 1600, 1200, xs, ys), 1);
  EXPECT_EQ(xs[1], 500);
  EXPECT_EQ(ys[2], 300);
  EXPECT_EQ(xs[3], 10);
  EXPECT_EQ(getPointInSrcImg(Pack(-5, 500), Pack(20, 300), 1600, 1200, 0, 1600, 1200, xs, ys), 0);
  // A turned frame: its centre stays the picture's centre.
  i32 w = 0;
  i32 h = 0;
  GetRotateImageSize(-10, 1600, 1200, &w, &h);
  // Equal bounds shrink the box to one point, (849, 667) in the 1698x1335 frame; the tolerance of
  // 1 below absorbs halving and rounding.
  getPointInSrcImg(Pack(w / 2, w / 2), Pack(h / 2, h / 2), 1600, 1200, -10, w, h, xs, ys);
  EXPECT_NEAR(xs[0], 800, 1);
  EXPECT_NEAR(ys[0], 600, 1);
}

struct BlockFixture {
  std::unique_ptr<LayoutContext> ctx = std::make_unique<LayoutContext>();
  std::vector<u8> pixels = std::vector<u8>(100 * 100, 7);
  BlockRect block{};
  ImageSizeInfo info{};
  BlockFixture() {
    std::memset(ctx.get(), 0, sizeof(LayoutContext));
    info.width = info.rotWidth = 200;
    info.height = info.rotHeight = 100;
    block.pixels = pixels.data();
  }
};

TEST(Rotation, BlockOutsideThePictureTurnsWhite) {
  BlockFixture f;
  const std::vector<u8> gray = Pattern(200, 100);
  f.ctx->textArea = BoundBox{150, 190, 10, 90};
  f.block.box = BoundBox{0, 48, 0, 20};  // reaches past column 199
  f.block.angle = 0;
  EXPECT_EQ(RotateOneBlock(f.ctx.get(), gray.data(), &f.info, &f.block), -1);
  // Output starts five rows into the block's buffer. A row holds the columns strictly between the
  // box's sides, 48 - 0 - 1 = 47, and there are 20 - 0 - 1 = 19 rows.
  for (i32 i = 5 * 47; i < 5 * 47 + 47 * 19; ++i) EXPECT_EQ(f.pixels[i], 255);
  f.block.angle = 6;
  EXPECT_EQ(RotateOneBlock(f.ctx.get(), gray.data(), &f.info, &f.block), -1);
}

TEST(Rotation, UnturnedBlockCopiesItsInterior) {
  BlockFixture f;
  const std::vector<u8> gray = Pattern(200, 100);
  f.ctx->textArea = BoundBox{20, 120, 10, 90};
  f.block.box = BoundBox{5, 15, 3, 9};
  ASSERT_EQ(RotateOneBlock(f.ctx.get(), gray.data(), &f.info, &f.block), 1);
  // Box coordinates are relative to the text area: the first inner pixel is row 10 + 3 + 1 = 14,
  // column 20 + 5 + 1 = 26.
  EXPECT_EQ(f.pixels[5 * 9], gray[(10 + 4) * 200 + 20 + 6]);
  // A small turn samples between the same pixels.
  f.block.angle = 2;
  ASSERT_EQ(RotateOneBlock(f.ctx.get(), gray.data(), &f.info, &f.block), 1);
}

TEST(Rotation, BlockBoundsAreAmendedOnlyForSmallSkews) {
  for (const i32 skew : {19, 20}) {
    BlockFixture f;
    f.ctx->skew = skew;
    f.ctx->blockCount = 1;
    // The context keeps a pointer, so the amended bounds are read back from the fixture's own
    // block.
    f.ctx->blocks[0] = &f.block;
    f.block.box = BoundBox{100, 200, 50, 90};
    f.block.angle = 0;
    ImageSizeInfo info{};
    info.downWidth = 320;
    info.downHeight = 240;
    info.edgeWidth = 340;
    info.edgeHeight = 266;
    AmendTextBlockBound(f.ctx.get(), info);
    const bool moved = f.block.box.left != 100 || f.block.box.top != 50;
    EXPECT_EQ(moved, skew == 19) << skew;
  }
}

TEST(Rotation, EdgeMapTurnMarksTheOutside) {
  std::vector<u8> edge(64 * 48, 255);
  edge[24 * 64 + 32] = 0;
  std::vector<u8> dst(128 * 128, 9);
  ImageSizeInfo info{};
  info.downWidth = 64;
  info.downHeight = 48;
  info.factor = 5;
  ASSERT_EQ(RotateEdgeImage(20, edge.data(), dst.data(), &info), 1);
  EXPECT_EQ(info.edgeWidth % 4, 0);
  EXPECT_GT(info.edgeWidth, 64);
  EXPECT_GT(info.edgeHeight, 48);
  EXPECT_EQ(info.rotWidth, 5 * info.edgeWidth);
  EXPECT_EQ(dst[0], 128);
  // Rows in dst are packed at edgeWidth, not at the 128 the buffer was sized for. The lone edge
  // pixel may shift by up to two pixels, but it must be neither lost nor doubled.
  const i32 cx = info.edgeWidth / 2, cy = info.edgeHeight / 2;
  i32 edges = 0;
  for (i32 y = cy - 2; y <= cy + 2; ++y)
    for (i32 x = cx - 2; x <= cx + 2; ++x) edges += dst[y * info.edgeWidth + x] == 0;
  EXPECT_EQ(edges, 1);
  EXPECT_EQ(RotateEdgeImage(20, nullptr, dst.data(), &info), -1);
}

}  // namespace
