/*
 * Checks fixed-point trigonometry, byte copies, line drawing, cropping, component labelling and
 * edge, dilation and smoothing filters against results worked out by hand. The routines that need
 * working memory take it from one block reached through the globals gtlpHeapHead and gtlHeapStr,
 * so their tests create a HeapScope before the first call. Pictures are byte arrays with rows
 * padded to a multiple of 4, and a pixel is found at y * stride + x. Several tests read gtlHeapStr
 * after the call, because a routine that left its offset raised would take room from the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "frontend/image/image_primitives.h"
#include "frontend/image/scratch_heap.h"

namespace {

// Owns the scratch heap for one test, as the border check does.
struct HeapScope {
  // Initialised before the constructor body runs, so data() is valid there; the destructor body
  // clears the global pointer before this vector is freed. The globals hold one heap, so two
  // scopes must not overlap.
  std::vector<u8> block = std::vector<u8>(kScratchHeapSize);
  HeapScope() {
    gtlpHeapHead = block.data();
    gtlHeapStr = 0;
  }
  ~HeapScope() {
    gtlpHeapHead = nullptr;
    gtlHeapStr = 0;
  }
};

// Builds a picture from rows of '#' (value) and '.' (0), padded to 4 bytes.
std::vector<u8> Picture(const std::vector<const char*>& rows, u8 value, i32* w, i32* h) {
  *w = static_cast<i32>(std::strlen(rows[0]));
  *h = static_cast<i32>(rows.size());
  // The width comes from the first row, so the list must not be empty and its rows must be equally
  // long. A 5-wide picture gets rows of 8 bytes, the last 3 of them 0.
  const i32 stride = PaddedStride(*w);
  std::vector<u8> p(stride * *h, 0);
  for (i32 y = 0; y < *h; ++y)
    for (i32 x = 0; x < *w; ++x) p[y * stride + x] = rows[y][x] == '#' ? value : 0;
  return p;
}

// The index counts half degrees, so 0 to 180 spans 0 to 90 degrees. The two bounds together pin
// each entry to the value rounded down; the 1e-9 absorbs the error of std::cos where the exact
// value is whole, as at index 120 (60 degrees, 32768).
TEST(Trig, CosineTableFollowsItsFormula) {
  for (i32 i = 0; i <= 180; ++i) {
    const long double exact = 65536.0L * std::cos(i * 3.14159265358979323846264L / 360.0L);
    EXPECT_LE(Vorlix_Cos_IndexTable[i], exact + 1e-9L) << i;
    EXPECT_GT(Vorlix_Cos_IndexTable[i] + 1, exact + 1e-9L) << i;
  }
}

// Arguments are half degrees too: 270 is 135 degrees, where the product is -46340.95 and the
// result -46340, cut toward zero rather than rounded down. Angles beyond 360 either way give 0
// instead of wrapping.
TEST(Trig, SineAndCosineCoverBothHalfTurns) {
  struct Case {
    bool cosine;
    i32 a;
    i32 want;
  } cases[] = {{true, 0, 65536}, {false, 180, 65536}, {false, -180, -65536}, {true, 270, -46340}, {false, 361, 0},
               {true, -361, 0},  {true, 360, -65536}, {true, 1, 65533},      {true, 179, 571}};
  for (const Case& c : cases)
    EXPECT_EQ(c.cosine ? qCos(c.a) : qSin(c.a), c.want) << (c.cosine ? "cos " : "sin ") << c.a;
}

TEST(ByteOps, CopyRefusesNullAndEmpty) {
  u8 a[4] = {1, 2, 3, 4};
  u8 b[4] = {};
  EXPECT_EQ(__memcpy__(b, nullptr, 4), nullptr);
  EXPECT_EQ(__memcpy__(b, a, 0), nullptr);
  EXPECT_EQ(__memcpy__(b, a, 4), b);
  EXPECT_EQ(b[3], 4);
  // Only the low byte of the fill value is used, and b[2] still holds the copied 3 because the
  // count is 2.
  __memset__(b, 0x1ff, 2);
  EXPECT_EQ(b[0], 0xff);
  EXPECT_EQ(b[2], 3);
}

TEST(PNLine, DrawsFourConnectedSteps) {
  u8 img[4 * 4] = {};
  PNLine(9, img, 4, 0, 0, 2, 1);
  // |dx| + |dy| + 1 = 4 pixels, stepping x first while the error allows.
  i32 n = 0;
  // A line that also stepped diagonally would need just 3 pixels here, so the count tells the two
  // kinds apart.
  for (u8 v : img) n += v == 9;
  EXPECT_EQ(n, 4);
  EXPECT_EQ(img[0], 9);
  EXPECT_EQ(img[1 * 4 + 2], 9);
}

TEST(Heap, RefusesPastTheLastByteAndStaysPut) {
  HeapScope heap;
  // The first request leaves one byte free, yet a request for one byte fails: the offset may not
  // reach kScratchHeapSize itself.
  EXPECT_NE(HeapTake(kScratchHeapSize - 1), nullptr);
  EXPECT_EQ(HeapTake(1), nullptr);
  EXPECT_EQ(gtlHeapStr, kScratchHeapSize - 1);
}

TEST(Crop, RoundsWidthDownAndReadsPaddedRows) {
  HeapScope heap;
  std::vector<u8> src(32 * 3);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<u8>(i);
  i32 w = 0;
  i32 h = 0;
  // Columns 1 to 30 are 30 wide and shrink to 28, the next lower multiple of 4. The copy is packed
  // at 28 bytes a row, so its second row starts at index 28 and 28 * 2 = 56 bytes are taken.
  u8* crop = ImgExtFit_Track_ROI(src.data(), 30, 3, &w, &h, StripRect{1, 31, 1, 3});
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(w, 28);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(crop[0], 33);   // row 1 column 1 with stride 32
  EXPECT_EQ(crop[28], 65);  // row 2 column 1
  EXPECT_EQ(gtlHeapStr, 56);
}

TEST(Crop, RefusalLeavesTheHeapOffset) {
  HeapScope heap;
  std::vector<u8> src(400 * 400);
  ASSERT_NE(HeapTake(200000), nullptr);
  i32 w = 0;
  i32 h = 0;
  // The crop would need 160000 bytes on top of the 200000 already taken; a refusal must not
  // disturb what the earlier request owns.
  EXPECT_EQ(ImgExtFit_Track_ROI(src.data(), 400, 400, &w, &h, StripRect{0, 400, 0, 400}), nullptr);
  EXPECT_EQ(gtlHeapStr, 200000);
}

struct LabelCase {
  const char* what;
  std::vector<const char*> rows;
  // 1 joins pixels that touch at a corner, 0 only those that share a side.
  i32 connectivity;
  i32 components;
  i32 firstCount;
};

// In the last row of the table the blobs hold 4, 2 and 1 pixels, hence three components. The U has
// 3 * 2 + 4 = 10 pixels and must end as one record, although its arms meet only in the bottom row.
TEST(Components, LabelsTheTable) {
  const LabelCase cases[] = {
      {"diagonal join, 8-connected", {"#...", "#...", ".#..", ".#.."}, 1, 1, 4},
      {"diagonal join, 4-connected", {"#...", "#...", ".#..", ".#.."}, 0, 2, 2},
      {"U shape opened as two arms", {"#..#", "#..#", "#..#", "####"}, 0, 1, 10},
      {"two separate blobs", {"##..#", "##..#", ".....", "#...."}, 1, 3, 4},
  };
  for (const LabelCase& c : cases) {
    HeapScope heap;
    i32 w = 0;
    i32 h = 0;
    std::vector<u8> img = Picture(c.rows, 255, &w, &h);
    i32 count = -1;
    ComponentRecord* rec = CCAnalysis(img.data(), w, h, &count, c.connectivity, 255);
    ASSERT_NE(rec, nullptr) << c.what;
    EXPECT_EQ(count, c.components) << c.what;
    EXPECT_EQ(rec[0].pixelCount, c.firstCount) << c.what;
    // The offset began at 0, so this shows that nothing but the finished records stays on the
    // heap.
    EXPECT_EQ(gtlHeapStr, count * static_cast<i32>(sizeof(ComponentRecord))) << c.what;
  }
}

TEST(Components, UShapeKeepsItsBounds) {
  HeapScope heap;
  i32 w = 0;
  i32 h = 0;
  std::vector<u8> img = Picture({"#...#", "#...#", "#####"}, 7, &w, &h);
  i32 count = 0;
  ComponentRecord* rec = CCAnalysis(img.data(), w, h, &count, 1, 7);
  ASSERT_EQ(count, 1);
  // Bounds are inclusive: a 5-wide shape ends at column 4. The widest run, 5, is the bottom row.
  EXPECT_EQ(rec[0].left, 0);
  EXPECT_EQ(rec[0].right, 4);
  EXPECT_EQ(rec[0].top, 0);
  EXPECT_EQ(rec[0].bottom, 2);
  EXPECT_EQ(rec[0].widestRun, 5);
  EXPECT_EQ(rec[0].link, 0);
}

TEST(Components, RefusesWideAndEmptyPictures) {
  HeapScope heap;
  std::vector<u8> wide(396 * 2, 255);
  i32 count = 5;
  EXPECT_EQ(CCAnalysis(wide.data(), 396, 2, &count, 1, 255), nullptr);
  EXPECT_EQ(gtlHeapStr, 0);
  std::vector<u8> blank(8 * 4, 0);
  // Null here comes with a count of 0, which tells a caller that the picture held no component.
  EXPECT_EQ(CCAnalysis(blank.data(), 8, 4, &count, 1, 255), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(gtlHeapStr, 0);
}

TEST(Components, ManySpecksStillLabelTheirRows) {
  HeapScope heap;
  // 390 columns of isolated dots on every other row: far more than 800
  // records, compacted as rows finish.
  const i32 w = 392;
  const i32 h = 20;
  std::vector<u8> img(w * h, 0);
  // 195 dots on each of 10 rows make 1950 components, none touching another.
  for (i32 y = 0; y < h; y += 2)
    for (i32 x = 0; x < 390; x += 2) img[y * w + x] = 255;
  img[18 * w + 391] = 0;
  i32 count = 0;
  ComponentRecord* rec = CCAnalysis(img.data(), w, h, &count, 0, 255);
  ASSERT_NE(rec, nullptr);
  EXPECT_GT(count, 0);
  EXPECT_LE(count, 1000);
  // The last record must belong to the last dotted row, so compaction may not lose the newest
  // rows.
  EXPECT_EQ(rec[count - 1].bottom, 18);
}

TEST(Canny, TinyPictureGivesEmptyMap) {
  HeapScope heap;
  u8 src[4 * 2] = {0, 255, 0, 0, 255, 0, 0, 0};
  // Left unset on purpose of the check below: zeros in all 8 bytes, padding included, can only
  // come from the call.
  u8 dst[4 * 2];
  EXPECT_EQ(CannyEdge(src, dst, 45, 90, 2, 2, 90), 0);
  for (u8 v : dst) EXPECT_EQ(v, 0);
  EXPECT_EQ(gtlHeapStr, 0);
  EXPECT_EQ(CannyEdge(nullptr, dst, 45, 90, 2, 2, 90), -1);
}

TEST(Canny, StepEdgeBecomesOneLineAndWeakOnesNeedAStrongNeighbour) {
  HeapScope heap;
  const i32 w = 16;
  const i32 h = 12;
  std::vector<u8> src(w * h, 0);
  // A strong vertical step at column 8 in the upper half, a faint one
  // below it continuing the line, and a faint step elsewhere on its own.
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 8; x < w; ++x) src[y * w + x] = y < 6 ? 200 : 20;
  // This step from 10 to 0 runs the full height at column 3 and meets no strong edge.
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < 3; ++x) src[y * w + x] = 10;
  std::vector<u8> dst(w * h);
  ASSERT_EQ(CannyEdge(src.data(), dst.data(), 10, 90, w, h, 90), 0);
  i32 strongCol = 0;
  // Counts rows, not columns; the thinned line may settle on either side of the step, so column 7
  // or 8 will do.
  for (i32 y = 2; y < 4; ++y) strongCol += dst[y * w + 7] == 255 || dst[y * w + 8] == 255;
  EXPECT_EQ(strongCol, 2);
  // Faint continuation joins the strong line.
  EXPECT_TRUE(dst[9 * w + 7] == 255 || dst[9 * w + 8] == 255);
  // Faint step alone disappears.
  for (i32 y = 0; y < h; ++y) {
    EXPECT_EQ(dst[y * w + 2], 0);
    EXPECT_EQ(dst[y * w + 3], 0);
  }
}

TEST(Dilation, BridgesOnePixelGaps) {
  HeapScope heap;
  i32 w = 0;
  i32 h = 0;
  std::vector<u8> img = Picture({".....", "##.##", "....."}, 255, &w, &h);
  ASSERT_EQ(dilation(img.data(), w, h), 0);
  EXPECT_EQ(img[PaddedStride(w) + 2], 255);
  std::vector<u8> alone = Picture({".....", "..#..", "....."}, 255, &w, &h);
  ASSERT_EQ(dilation(alone.data(), w, h), 0);
  // One set neighbour is not enough to fill a pixel; the gap above had one on both sides.
  EXPECT_EQ(alone[PaddedStride(w) + 1], 0);
}

TEST(Smooth, KeepsTheFrameAndAveragesTheInside) {
  HeapScope heap;
  u8 img[4 * 3] = {0, 0, 0, 0, 0, 160, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(ImgGaussSmooth(img, 3, 3), 0);
  // The centre pixel keeps a quarter of its value, 160 / 4 = 40, as its neighbours are all 0.
  EXPECT_EQ(img[5], 40);
  EXPECT_EQ(img[4], 0);
  // Without a heap the filter cannot get working memory and reports 260 instead of 0.
  gtlpHeapHead = nullptr;
  EXPECT_EQ(ImgGaussSmooth(img, 3, 3), 260);
}

}  // namespace
