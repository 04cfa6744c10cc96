#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "frontend/text_finder.h"
#include "frontend/text_finder_util.h"
#include "support/card_fixtures.h"

namespace {

constexpr i32 kMapW = 320;
constexpr i32 kMapH = 240;

// An edge map at the start of a work buffer, as the recognition lays it out.
struct Finder {
  std::vector<u8> work = std::vector<u8>(kWorkBufferBytes, 0);
  std::unique_ptr<LayoutContext> ctx = std::make_unique<LayoutContext>();
  u8* map;
  i32 w;
  i32 h;

  explicit Finder(i32 width = kMapW, i32 height = kMapH, size_t offset = 0)
      : map(work.data() + offset), w(width), h(height) {
    std::memset(ctx.get(), 0, sizeof(LayoutContext));
    ctx->workBuffer = work.data();
    ctx->workBufferSize = static_cast<i32>(work.size());
    std::fill(map, map + static_cast<size_t>(w) * h, 255);
  }
  void Edge(i32 x, i32 y) { map[y * w + x] = 0; }
  // Letters as small box outlines along a line.
  void Word(i32 x, i32 y, i32 letters, i32 lw = 6, i32 lh = 9, i32 gap = 3) {
    for (i32 k = 0; k < letters; ++k) {
      const i32 l = x + k * (lw + gap);
      for (i32 i = 0; i < lw; ++i) Edge(l + i, y), Edge(l + i, y + lh - 1);
      for (i32 j = 0; j < lh; ++j) Edge(l, y + j), Edge(l + lw - 1, y + j);
    }
  }
  // The running counts and box list, as the passes expect them.
  void Prepare(BoundBox area) {
    ctx->edgeImage = map;
    ctx->mapWidth = w;
    ctx->mapHeight = h;
    ASSERT_EQ(tf::PlaceFinderScratch(ctx.get(), ctx.get()), 1);
    std::fill(ctx->rowEdgeSum, ctx->rowEdgeSum + 2 * w * h, 0);
    RecordAccumulateNumber(map, ctx.get());
    ctx->areaLeft = area.left;
    ctx->areaRight = area.right;
    ctx->areaTop = area.top;
    ctx->areaBottom = area.bottom;
  }
  void Boxes(const std::vector<BoundBox>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      ctx->boxes[i] = boxes[i];
      ctx->boxValid[i] = 1;
    }
    ctx->boxCount = static_cast<i32>(boxes.size());
  }
};

TEST(TextArea, RefusesMissingAndTooShortMaps) {
  Finder f;
  EXPECT_EQ(FindTextArea(nullptr, kMapW, kMapH, f.ctx.get()), -1);
  Finder low(kMapW, 25);
  low.Word(40, 8, 20);
  EXPECT_EQ(FindTextArea(low.map, kMapW, 25, low.ctx.get()), -6);
}

TEST(TextArea, FindsTheLinesOfADrawnMap) {
  Finder f;
  f.Word(50, 60, 18);
  f.Word(50, 90, 12);
  f.Word(50, 120, 20);
  f.Word(50, 150, 15);
  ASSERT_EQ(FindTextArea(f.map, kMapW, kMapH, f.ctx.get()), 1);
  const BoundBox a = f.ctx->textArea;
  EXPECT_LE(a.left, 49);
  EXPECT_GE(a.right, 50 + 20 * 9 - 3);
  EXPECT_LE(a.top, 59);
  EXPECT_GE(a.bottom, 159);
  EXPECT_GE(f.ctx->blockCount, 4);
}

// A sideways card often holds its lines in the part of the picture with the
// greater row numbers only; the top is looked for as far as the bottom is.
TEST(TextArea, FindsLinesThatAllLieInTheLowerHalf) {
  Finder f;
  for (i32 y = 130; y <= 190; y += 15) f.Word(60, y, 20);
  ASSERT_EQ(FindTextArea(f.map, kMapW, kMapH, f.ctx.get()), 1);
  const BoundBox a = f.ctx->textArea;
  EXPECT_GE(a.top, 120);
  EXPECT_LE(a.top, 129);
  EXPECT_GE(a.bottom, 199);
}

TEST(TextArea, ScratchBeyondTheWorkBufferFailsInsteadOfWriting) {
  // A map placed so late that its running counts would run into the grey
  // picture: the finder refuses, and the picture is untouched.
  Finder f(kMapW, kMapH, KRD_WORK_GRAY_OFFSET - 2 * kMapW * kMapH);
  f.Word(50, 60, 18);
  f.Word(50, 90, 12);
  f.Word(50, 120, 20);
  std::fill(f.work.begin() + KRD_WORK_GRAY_OFFSET, f.work.end(), 77);
  f.ctx->edgeImage = f.map;
  f.ctx->mapWidth = kMapW;
  f.ctx->mapHeight = kMapH;
  f.ctx->areaLeft = 40;
  f.ctx->areaRight = 250;
  f.ctx->areaTop = 50;
  f.ctx->areaBottom = 170;
  EXPECT_EQ(FindTextBlocks(f.ctx.get(), f.ctx.get()), -6);
  EXPECT_TRUE(std::all_of(f.work.begin() + KRD_WORK_GRAY_OFFSET, f.work.end(), [](u8 v) { return v == 77; }));
}

TEST(TextArea, OddMapsEndCleanly) {
  // Noise of every density, random boxes and outside fill: the finder ends
  // with a block set or -6, and never reads or writes past its buffers.
  std::mt19937 rng(7);
  for (i32 round = 0; round < 12; ++round) {
    Finder f;
    std::uniform_int_distribution<i32> pct(0, 99);
    const i32 density = round * 4;
    for (i32 i = 0; i < kMapW * kMapH; ++i) f.map[i] = pct(rng) < density ? 0 : 255;
    for (i32 k = 0; k < round * 3; ++k) {
      const i32 x = pct(rng) * 3, y = pct(rng) * 2, n = 1 + pct(rng) % 20;
      if (x + n * 9 < kMapW - 4 && y + 10 < kMapH - 4) f.Word(x + 2, y + 2, n);
    }
    if (round % 3 == 0)
      for (i32 y = 0; y < kMapH; ++y)
        for (i32 x = 0; x < 20 + y / 4; ++x) f.map[y * kMapW + x] = 128;
    const i32 rc = FindTextArea(f.map, kMapW, kMapH, f.ctx.get());
    EXPECT_TRUE(rc == 1 || rc == -6) << "round " << round << " gave " << rc;
    if (rc == 1) {
      EXPECT_GT(f.ctx->blockCount, 0);
      EXPECT_LT(f.ctx->blockCount, 50);
    }
  }
}

struct OrderCase {
  const char* what;
  std::vector<BoundBox> boxes;
  std::vector<i32> order;  // input indices in reading order
};

TEST(ReadingOrder, GreaterRowsFirstThenLeftToRight) {
  const OrderCase cases[] = {
      {"two boxes of one band run left to right", {{100, 150, 50, 70}, {10, 60, 52, 71}}, {1, 0}},
      {"a box wholly at greater rows comes first", {{10, 60, 50, 70}, {100, 150, 80, 100}}, {1, 0}},
      {"a thin box past a tall one comes first whatever the columns", {{10, 60, 20, 90}, {100, 150, 90, 96}}, {1, 0}},
      {"three bands of two",
       {{10, 50, 10, 20}, {60, 90, 11, 21}, {10, 50, 40, 50}, {60, 90, 41, 50}, {70, 90, 70, 80}, {10, 50, 70, 81}},
       {5, 4, 2, 3, 0, 1}},
  };
  for (const OrderCase& c : cases) {
    // The order must not depend on the order the boxes arrive in.
    std::vector<i32> perm(c.boxes.size());
    for (size_t i = 0; i < perm.size(); ++i) perm[i] = static_cast<i32>(i);
    do {
      std::vector<BoundBox> boxes;
      for (i32 p : perm) boxes.push_back(c.boxes[p]);
      SortBoxesInReadingOrder(boxes.data(), static_cast<i32>(boxes.size()));
      for (size_t k = 0; k < c.order.size(); ++k) {
        const BoundBox& want = c.boxes[c.order[k]];
        EXPECT_TRUE(boxes[k].left == want.left && boxes[k].top == want.top) << c.what << " #" << k;
      }
    } while (std::next_permutation(perm.begin(), perm.end()));
  }
}

TEST(RecordTextBlocks, KeepsAtMost49Blocks) {
  for (const i32 n : {49, 50}) {
    Finder f;
    f.Prepare(BoundBox{0, 319, 0, 239});
    std::vector<BoundBox> boxes;
    for (i32 i = 0; i < n; ++i)
      boxes.push_back(BoundBox{static_cast<i16>(5 + (i % 10) * 30), static_cast<i16>(30 + (i % 10) * 30),
                               static_cast<i16>(5 + (i / 10) * 40), static_cast<i16>(20 + (i / 10) * 40)});
    f.Boxes(boxes);
    EXPECT_EQ(RecordTextBlocks(f.map, kMapW, kMapH, f.ctx.get()), n == 49 ? 1 : -6) << n;
    if (n == 49) {
      EXPECT_EQ(f.ctx->blockCount, 49);
    }
  }
}

TEST(BlockDis, TakesTheLargerGap) {
  struct Case {
    BoundBox a, b;
    i32 d;
  } cases[] = {{{10, 20, 10, 20}, {30, 40, 12, 18}, 10},
               {{30, 40, 10, 20}, {10, 20, 40, 50}, 20},
               {{10, 20, 10, 20}, {15, 40, 15, 30}, 0}};
  for (const Case& c : cases) EXPECT_EQ(BlockDis(c.a, c.b), c.d);
}

TEST(IsolatedBlocks, PictureShapedBoxesGoOnALandscapeMap) {
  struct Case {
    i32 w, h, isolated;
  } cases[] = {{40, 60, 1}, {40, 50, 0}};
  for (const Case& c : cases) {
    Finder f;
    f.Prepare(BoundBox{0, 300, 0, 200});
    f.Boxes({BoundBox{20, static_cast<i16>(20 + c.w + 1), 120, static_cast<i16>(120 + c.h + 1)}});
    EXPECT_EQ(IsIsolateBlock(f.ctx.get(), 0), c.isolated) << c.w << "x" << c.h;
  }
}

TEST(IsolatedBlocks, EqualLettersCloseTogetherMerge) {
  Finder f;
  f.Prepare(BoundBox{0, 300, 0, 200});
  f.Boxes({BoundBox{20, 31, 120, 131}, BoundBox{34, 45, 120, 131}});
  EXPECT_EQ(IsIsolateBlock(f.ctx.get(), 0), 0);
  EXPECT_EQ(f.ctx->boxes[0].right, 45);
  EXPECT_EQ(f.ctx->boxValid[1], 0);
}

TEST(IsolatedBlocks, CornerOutsideThePictureLosesItsRow) {
  Finder f;
  f.map[100 * kMapW + 50] = 128;  // top-left corner only
  f.Prepare(BoundBox{0, 300, 0, 200});
  f.Boxes({BoundBox{50, 150, 100, 130}, BoundBox{50, 150, 60, 90}});
  ResizeBlock(f.ctx.get());
  EXPECT_EQ(f.ctx->boxes[0].top, 101);
  EXPECT_EQ(f.ctx->boxes[0].left, 50);
}

TEST(Scans, LineStripsNeedSixRows) {
  for (const i32 rows : {6, 5}) {
    Finder f;
    for (i32 y = 101; y < 101 + rows - 1; ++y)
      for (i32 x = 60; x < 140; x += 2) f.Edge(x, y);
    f.Prepare(BoundBox{40, 200, 90, 130});
    f.Boxes({BoundBox{40, 200, 90, 130}});
    ASSERT_EQ(HorizontalScan(f.ctx.get()), 1);
    EXPECT_EQ(f.ctx->boxCount, rows == 6 ? 1 : 0) << rows;
  }
}

// Sideways text: letters stacked down a column, as on a card lying turned by
// a quarter.
void SidewaysLine(Finder& f, i32 x, i32 y, i32 letters, i32 lw = 6) {
  for (i32 k = 0; k < letters; ++k) {
    const i32 t = y + k * 12;
    for (i32 i = 0; i < lw; ++i) f.Edge(x + i, t), f.Edge(x + i, t + 8);
    for (i32 j = 0; j < 9; ++j) f.Edge(x, t + j), f.Edge(x + lw - 1, t + j);
  }
}

// The text area is at least 70 columns wide and 60 rows high, or, on a
// card lying sideways, 60 wide and 70 high.
TEST(TextArea, ANarrowStackOfSidewaysLinesIsText) {
  struct Case {
    const char* what;
    i32 lines, letters, expected;
  } cases[] = {
      {"six sideways lines, 66 columns by 120 rows", 6, 10, 1},
      {"four sideways lines, 42 columns", 4, 10, -6},
      {"six short lines, 66 columns by 48 rows", 6, 4, -6},
  };
  for (const Case& c : cases) {
    Finder f;
    for (i32 k = 0; k < c.lines; ++k) SidewaysLine(f, 120 + 12 * k, 60, c.letters);
    EXPECT_EQ(FindTextArea(f.map, kMapW, kMapH, f.ctx.get()), c.expected) << c.what;
  }
}

TEST(Scans, SidewaysLinesOneBlankColumnApartStayApart) {
  Finder f;
  for (i32 k = 0; k < 5; ++k) SidewaysLine(f, 101 + 7 * k, 62, 4);
  f.Prepare(BoundBox{100, 136, 60, 120});
  f.Boxes({BoundBox{100, 136, 60, 120}});
  ASSERT_EQ(FirstVerticalScan(f.ctx.get()), 1);
  EXPECT_EQ(f.ctx->boxCount, 5);
}

// In a box about as high as wide, thin column runs are sideways lines that
// stay apart, and a few wide ones are the letters of one word.
TEST(Scans, ABoxAboutSquareIsCutByWhatItHolds) {
  struct Case {
    const char* what;
    bool sideways;
    i16 right;
    i32 strips;
  } cases[] = {
      {"five sideways lines", true, 136, 5},
      {"a short word of three wide letters", false, 138, 1},
  };
  for (const Case& c : cases) {
    Finder f;
    if (c.sideways) {
      for (i32 k = 0; k < 5; ++k) SidewaysLine(f, 101 + 7 * k, 62, 2);
    } else {
      f.Word(101, 62, 3, 10, 26, 3);
    }
    const BoundBox box{100, c.right, 60, 90};
    f.Prepare(box);
    f.Boxes({box});
    ASSERT_EQ(FirstVerticalScan(f.ctx.get()), 1) << c.what;
    EXPECT_EQ(f.ctx->boxCount, c.strips) << c.what;
  }
}

TEST(Scans, ASidewaysLineAtTheBoxEdgeNeedsSixColumnsLikeAnyOther) {
  for (const i32 columns : {6, 5}) {
    Finder f;
    SidewaysLine(f, 101, 62, 4, columns);
    const BoundBox box{100, static_cast<i16>(101 + columns), 60, 120};
    f.Prepare(box);
    f.Boxes({box});
    ASSERT_EQ(FirstVerticalScan(f.ctx.get()), 1);
    EXPECT_EQ(f.ctx->boxCount, columns == 6 ? 1 : 0) << columns;
  }
}

// Sideways lines of small text are as thin as upright ones are low: in a
// box taller than wide a strip of 6 columns stays, as a row strip of 6
// rows does.
TEST(Scans, ThinSidewaysLinesStayInATallBox) {
  Finder f;
  for (i32 k = 0; k < 3; ++k) SidewaysLine(f, 101 + 12 * k, 62, 6, 5);
  f.Prepare(BoundBox{100, 136, 60, 140});
  f.Boxes({BoundBox{100, 136, 60, 140}});
  ASSERT_EQ(PreVerticalScan(f.ctx.get()), 1);
  EXPECT_EQ(f.ctx->boxCount, 3);
}

// The longest of a stack of sideways lines runs on by a letter past the
// others: cut off at the gap before it, that letter alone is too narrow to
// keep, so it stays with the rows above it.
TEST(Scans, ALineRunningOnPastItsNeighboursKeepsItsLastLetter) {
  Finder f;
  for (i32 k = 0; k < 8; ++k) SidewaysLine(f, 101 + 12 * k, 62, k == 7 ? 5 : 4, 5);
  const BoundBox box{100, 200, 60, 124};
  f.Prepare(box);
  f.Boxes({box});
  ASSERT_EQ(FirstScan(f.ctx.get()), 1);
  i32 lowest = 0;
  for (i32 i = 0; i < f.ctx->boxCount; ++i)
    if (f.ctx->boxValid[i]) lowest = std::max<i32>(lowest, f.ctx->boxes[i].bottom);
  EXPECT_GE(lowest, 118);
}

TEST(Scans, FourBlankColumnsCutAndThreeDoNot) {
  for (const i32 gap : {4, 3}) {
    Finder f;
    // Two dense columns blocks with a gap of blank columns between them.
    const i32 split = 120;
    for (i32 y = 61; y < 160; ++y) {
      for (i32 x = 41; x < split; ++x) f.Edge(x, y);
      for (i32 x = split + gap; x < 280; ++x) f.Edge(x, y);
    }
    f.Prepare(BoundBox{40, 280, 60, 160});
    f.Boxes({BoundBox{40, 280, 60, 160}});
    ASSERT_EQ(PreVerticalScan(f.ctx.get()), 1);
    EXPECT_EQ(f.ctx->boxCount, gap == 4 ? 2 : 1) << gap;
  }
}

TEST(Scans, TwoPixelsCloseTogetherAreAStroke) {
  for (const i32 apart : {13, 14}) {
    Finder f;
    for (i32 y = 61; y < 160; ++y) {
      for (i32 x = 41; x < 120; ++x) f.Edge(x, y);
      for (i32 x = 124; x < 280; ++x) f.Edge(x, y);
    }
    for (i32 x = 120; x < 124; ++x) f.Edge(x, 80), f.Edge(x, 80 + apart);
    f.Prepare(BoundBox{40, 280, 60, 160});
    f.Boxes({BoundBox{40, 280, 60, 160}});
    ASSERT_EQ(PreVerticalScan(f.ctx.get()), 1);
    EXPECT_EQ(f.ctx->boxCount, apart == 14 ? 2 : 1) << apart;
  }
}

TEST(Scans, LargeBlockBreakSeparatesColumnsFromTheHeadingBelow) {
  Finder f;
  for (i32 line = 0; line < 5; ++line) {
    f.Word(50, 50 + 15 * line, 10);   // left column, columns 50..139
    f.Word(170, 50 + 15 * line, 10);  // right column, columns 170..259
  }
  f.Word(50, 165, 23);  // a heading across both, columns 50..256
  f.Prepare(BoundBox{40, 280, 40, 190});
  f.Boxes({BoundBox{40, 280, 40, 190}});
  ASSERT_EQ(LargeBlockBreak(f.ctx.get()), 1);
  ASSERT_EQ(f.ctx->boxCount, 3);
  const BoundBox heading = f.ctx->boxes[0];
  EXPECT_LE(heading.top, 164);
  EXPECT_GE(heading.top, 116);
  EXPECT_GE(heading.bottom, 174);
  const BoundBox left = f.ctx->boxes[1];
  const BoundBox right = f.ctx->boxes[2];
  EXPECT_LE(left.left, 49);
  EXPECT_LT(left.right, 170);
  EXPECT_GT(right.left, 139);
  EXPECT_LE(left.top, 49);
  EXPECT_LE(right.top, 49);
}

}  // namespace
