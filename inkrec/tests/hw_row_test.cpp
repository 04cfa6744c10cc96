/*
 * Follows a row of handwriting from raw ink to one list of candidates per character. GetRootInfo
 * copies the ink into a SegWorkspace and makes one block per stroke, the merge steps join blocks
 * that belong to one character, and HWSegment does both and closes each block with an end marker.
 * The merge tests skip the ink and fill the blocks by hand. The later tests send whole rows
 * through HWRecognize and read the header and the code table of the result record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/hmm_fixture.h"
#include "support/hw_model_writer.h"
#include "template/hw_ink.h"
#include "template/hw_row.h"

namespace {

constexpr u16 kUp = HW_PEN_UP;
using Stroke = std::vector<std::pair<u16, u16>>;

using hmmfix::Ink;

// A closed square stroke with its top left corner at (x, y).
Stroke Square(u16 x, u16 y, u16 side) {
  // Corners are inclusive, hence the - 1: a square of side 40 at x = 10 ends at 49, and its block
  // then has size 40.
  const u16 r = static_cast<u16>(x + side - 1);
  const u16 b = static_cast<u16>(y + side - 1);
  return {{x, y}, {r, y}, {r, b}, {x, b}, {x, y}};
}

// A row of k squares of side 40, 40 apart.
std::vector<Stroke> Squares(u32 k) {
  std::vector<Stroke> row;
  // The step of 80 is the side plus an equal gap: the first square covers x 10 to 49, the second
  // 90 to 129.
  for (u32 i = 0; i < k; ++i) row.push_back(Square(static_cast<u16>(10 + 80 * i), 50, 40));
  return row;
}

SegBlock Box(i16 minX, i16 minY, i16 maxX, i16 maxY, u16 first = 0, u16 last = 0) {
  SegBlock b{minX, minY, maxX, maxY, first, last, 0};
  // The size is the longer side counted in units with both ends included, so a box from 50 to 80
  // across and 50 to 70 down has size 31.
  b.size = static_cast<i16>(std::max(maxX - minX, maxY - minY) + 1);
  return b;
}

struct Workspace {
  std::unique_ptr<SegWorkspace> ws = std::make_unique<SegWorkspace>();
  SegWorkspace* operator->() { return ws.get(); }
  SegWorkspace* get() { return ws.get(); }
  // Takes the place of GetRootInfo for the merge tests. It fills in the blocks but no points or
  // strokes, so it suits only steps that work on boxes and stroke numbers. The largest size is
  // cleared first because SegFollowSize is then fed the block sizes one by one.
  void Blocks(const std::vector<SegBlock>& blocks) {
    ws->blockCount = static_cast<u16>(blocks.size());
    ws->maxBlockSize = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      ws->blocks[i] = blocks[i];
      SegFollowSize(ws.get(), blocks[i].size);
    }
  }
};

TEST(HwRowBlocks, OneBlockPerStrokeWithoutRepeatedPoints) {
  const std::vector<u16> plain = Ink({{{10, 10}, {20, 30}}, {{50, 50}, {60, 70}, {80, 70}}});
  const std::vector<u16> doubled =
      Ink({{{10, 10}, {10, 10}, {20, 30}, {20, 30}}, {{50, 50}, {60, 70}, {60, 70}, {80, 70}}});
  Workspace a;
  Workspace b;
  ASSERT_EQ(GetRootInfo(plain.data(), a.get()), 2);
  ASSERT_EQ(GetRootInfo(doubled.data(), b.get()), 2);
  for (i32 k = 0; k < 2; ++k) {
    EXPECT_EQ(a->blocks[k].minX, b->blocks[k].minX);
    EXPECT_EQ(a->blocks[k].maxY, b->blocks[k].maxY);
    // Equal end indices show that the repeated points took no slots, not merely that the boxes
    // came out alike.
    EXPECT_EQ(a->strokes[k].endIndex, b->strokes[k].endIndex);
  }
  EXPECT_EQ(a->blocks[1].size, 31);
  EXPECT_EQ(a->maxBlockSize, 31);
  // Each stroke takes its points plus one slot for its end: the first fills slots 0 to 2, the
  // second 3 to 6.
  EXPECT_EQ(a->strokes[1].endIndex, 6);
  EXPECT_EQ(a->points[6][1], kUp);  // the last marker ends the ink
  Workspace none;
  // Ink without a stroke answers -1, not a count of 0.
  EXPECT_EQ(GetRootInfo(Ink({}).data(), none.get()), -1);
}

TEST(HwRowBlocks, TheCopyStopsAtItsEnd) {
  Stroke longStroke;
  for (u16 i = 0; i < 3000; ++i) longStroke.push_back({static_cast<u16>(i % 200), static_cast<u16>(i / 200)});
  const std::vector<u16> ink = Ink({longStroke, {{5, 5}, {9, 9}}});
  Workspace ws;
  EXPECT_EQ(GetRootInfo(ink.data(), ws.get()), HW_ROW_TOO_LONG);
  // Even when the ink is refused, the last slot holds a stroke end, so the copy never ends in the
  // middle of a stroke.
  EXPECT_EQ(ws->strokes[0].endIndex, HW_SEG_POINTS - 1);
  EXPECT_EQ(ws->points[HW_SEG_POINTS - 1][1], kUp);
}

// A stroke of n points, no two in a row alike.
Stroke Zigzag(u32 n) {
  Stroke s;
  // Runs 200 points to the right, then starts again one unit lower: point 199 is (209, 10) and
  // point 200 is (10, 11). A repeated point would be dropped and the slot counts below would no
  // longer hold.
  for (u32 i = 0; i < n; ++i) s.push_back({static_cast<u16>(10 + i % 200), static_cast<u16>(10 + i / 200)});
  return s;
}

// n strokes of one point each, side by side.
std::vector<Stroke> Dots(u32 n) {
  std::vector<Stroke> row;
  // Each dot takes two slots, its point and its stroke end, so 1,300 dots reach the slot limit and
  // the stroke limit together.
  for (u32 i = 0; i < n; ++i) row.push_back({{static_cast<u16>(4 * i), 10}});
  return row;
}

// The copy holds the API's whole ink buffer: 2,600 slots (points, a repeat
// of the point before dropped, and stroke ends) and the 1,300 strokes they
// can end. Ink past it, which only a caller of the engine itself can give,
// is named, not read in part.
TEST(HwRowBlocks, TheCopyHoldsTheWholeInkBufferAndNamesMore) {
  // The case names and the sums below spell these numbers out, so a change of either limit must
  // stop the build here.
  static_assert(HW_SEG_POINTS == 2600 && HW_SEG_STROKES == 1300);
  Stroke repeats = Zigzag(HW_SEG_POINTS - 1);
  repeats.insert(repeats.end(), 5, repeats.back());
  std::vector<u16> trailingPenUps = Ink(Dots(HW_SEG_STROKES));
  // Goes in before the final end pair. These pen-ups close no points, so they must use neither a
  // slot nor a stroke although the copy is already full.
  trailingPenUps.insert(trailingPenUps.end() - 2, {kUp, 0, kUp, 0});
  // Two strokes of 1300 and 1298 points with their two ends make exactly 2600 slots; one more dot
  // would need two more.
  const u32 half = HW_SEG_POINTS / 2;
  struct Case {
    const char* what;
    std::vector<u16> ink;
    i32 answer;
  } cases[] = {
      {"2,599 points and the stroke end fill the copy", Ink({Zigzag(HW_SEG_POINTS - 1)}), 1},
      {"one point more is past it", Ink({Zigzag(HW_SEG_POINTS)}), HW_ROW_TOO_LONG},
      {"repeats of the last point add nothing", Ink({repeats}), 1},
      {"two strokes that fill it", Ink({Zigzag(half), Zigzag(half - 2)}), 2},
      {"a stroke of one point after them is past it", Ink({Zigzag(half), Zigzag(half - 2), {{5, 5}}}), HW_ROW_TOO_LONG},
      {"1,300 strokes of one point", Ink(Dots(HW_SEG_STROKES)), static_cast<i32>(HW_SEG_STROKES)},
      {"1,300 strokes and empty strokes after them", trailingPenUps, static_cast<i32>(HW_SEG_STROKES)},
      {"1,301 strokes", Ink(Dots(HW_SEG_STROKES + 1)), HW_ROW_TOO_LONG},
  };
  for (const Case& c : cases) {
    Workspace ws;
    EXPECT_EQ(GetRootInfo(c.ink.data(), ws.get()), c.answer) << c.what;
  }
}

TEST(HwRowBlocks, RelationsAndBoxes) {
  const SegBlock a = Box(100, 100, 139, 139);
  struct Case {
    const char* what;
    SegBlock b;
    u8 rel;
  } cases[] = {
      {"right", Box(150, 100, 189, 139), SEG_RIGHT},
      {"upper right", Box(150, 20, 189, 59), SEG_UPPER_RIGHT},
      {"lower right", Box(150, 180, 189, 219), SEG_LOWER_RIGHT},
      {"left", Box(40, 100, 79, 139), SEG_LEFT},
      {"above", Box(100, 40, 139, 79), SEG_ABOVE},
      {"below", Box(100, 160, 139, 199), SEG_BELOW},
      {"below and well to the left", Box(60, 160, 105, 199), SEG_LOWER_LEFT},
      {"overlapping", Box(120, 120, 159, 159), SEG_OVERLAP},
  };
  // The answer says where the second box lies as seen from the first, with y growing downward. The
  // lower-left box still shares columns 100 to 105 with the first one, too few to count as
  // straight below.
  for (const Case& c : cases) EXPECT_EQ(GetRelation(a, c.b), c.rel) << c.what;
  // The first box ends at column 139, so one that starts at 140 leaves no free column and counts
  // as overlapping; starting at 141 leaves one.
  EXPECT_EQ(isOverlapBlock(a, Box(140, 100, 160, 120)), 1);  // touching
  EXPECT_EQ(isOverlapBlock(a, Box(141, 100, 160, 120)), 0);
  // The last argument picks the axis: 0 gives the horizontal gap 150 - 139 = 11, 1 the vertical
  // gap 100 - 10 = 90.
  EXPECT_EQ(GetBlockABDistance(a, Box(150, 0, 160, 10), 0), 11);
  EXPECT_EQ(GetBlockABDistance(a, Box(150, 0, 160, 10), 1), 90);
  // The lower bound itself does not count as between.
  EXPECT_EQ(HW_Between(5, 5, 9), 0);
  EXPECT_EQ(HW_Between(6, 5, 9), 1);
}

TEST(HwRowMerge, OverlapJoinsAcrossAGap) {
  Workspace ws;
  // Block 0 overlaps block 2 but not block 1.
  ws.Blocks(
      {Box(0, 0, 50, 50, 0, 0), Box(100, 0, 110, 10, 1, 1), Box(40, 40, 60, 60, 2, 2), Box(300, 0, 320, 20, 3, 3)});
  // A block is a run of strokes from first to last, so joining blocks 0 and 2 has to take in block
  // 1 as well, although it touches neither. That is where the right edge 110 and the size 111 come
  // from. Block 3 then moves down to slot 1.
  EXPECT_EQ(MergeOverlapBlock(ws.get()), 2);
  EXPECT_EQ(ws->blocks[0].maxX, 110);
  EXPECT_EQ(ws->blocks[0].lastStroke, 2);
  EXPECT_EQ(ws->blocks[1].firstStroke, 3);
  EXPECT_EQ(ws->maxBlockSize, 111);
}

TEST(HwRowMerge, TwoBlocksJoinOnlyAsOneCharacter) {
  struct Case {
    const char* what;
    // Stroke numbers stay at their default 0, so only the boxes decide. The two halves are 4 units
    // apart and form a 41 by 41 square. The diagonal pair would form a square too, but the gap of
    // 20 on both axes keeps it apart.
    SegBlock a, b;
    i32 count;
  } cases[] = {
      {"two halves of a square, close", Box(0, 0, 18, 40), Box(22, 0, 40, 40), 1},
      {"two squares far apart", Box(0, 0, 40, 40), Box(80, 0, 120, 40), 2},
      {"diagonal neighbours", Box(0, 0, 40, 40), Box(60, 60, 100, 100), 2},
      {"a flat part over another, close", Box(0, 0, 40, 15), Box(0, 20, 40, 40), 1},
  };
  for (const Case& c : cases) {
    Workspace ws;
    ws.Blocks({c.a, c.b});
    EXPECT_EQ(MergeCoupleBlock(ws.get()), c.count) << c.what;
  }
}

TEST(HwRowMerge, Scores) {
  // The score falls as the distance uses up more of the second argument: 4 of 20 gives 7, 10 of 16
  // gives 5, 10 of 10 still gives 2, and more than the whole gives -1. Zero or negative distances
  // get the full 8.
  EXPECT_EQ(GetScoreByDistance(11, 10), -1);
  EXPECT_EQ(GetScoreByDistance(0, 0), 8);
  EXPECT_EQ(GetScoreByDistance(-5, 3), 8);
  EXPECT_EQ(GetScoreByDistance(2, 20), 8);
  EXPECT_EQ(GetScoreByDistance(4, 20), 7);
  EXPECT_EQ(GetScoreByDistance(8, 20), 6);
  EXPECT_EQ(GetScoreByDistance(10, 16), 5);
  EXPECT_EQ(GetScoreByDistance(10, 14), 4);
  EXPECT_EQ(GetScoreByDistance(10, 12), 3);
  EXPECT_EQ(GetScoreByDistance(10, 10), 2);
  // The score rates the shape of the joined box: a square gets 8, while a box four times as long
  // as it is wide gets little or, with the tighter last argument, -1 for no join.
  EXPECT_EQ(GetScoreByMergeBlock(Box(0, 0, 39, 9), SEG_RIGHT, 3), -1);
  EXPECT_EQ(GetScoreByMergeBlock(Box(0, 0, 39, 9), SEG_RIGHT, 6), 3);
  EXPECT_EQ(GetScoreByMergeBlock(Box(0, 0, 9, 39), SEG_BELOW, 3), 1);
  EXPECT_EQ(GetScoreByMergeBlock(Box(0, 0, 39, 39), SEG_BELOW, 3), 8);
}

TEST(HwRowMerge, SmallBlocksJoinANeighbour) {
  struct Case {
    const char* what;
    std::vector<SegBlock> blocks;
    i32 count;
  } cases[] = {
      {"a dot beside a character joins it", {Box(0, 0, 40, 40, 0, 0), Box(50, 10, 55, 15, 1, 1)}, 1},
      {"a dot far from everything stays", {Box(0, 0, 40, 40, 0, 0), Box(90, 10, 95, 15, 1, 1)}, 2},
      {"characters of their own size stay", {Box(0, 0, 40, 40, 0, 0), Box(60, 0, 100, 40, 1, 1)}, 2},
  };
  // The near dot is 10 units from the character and joins, the far one is 50 away and stays. In
  // the last case the gap is only 20, but neither block is small compared with the other.
  for (const Case& c : cases) {
    Workspace ws;
    ws.Blocks(c.blocks);
    EXPECT_EQ(MergeSmallBlock(ws.get()), c.count) << c.what;
  }
  Workspace ws;
  // A small mark far above its character joins it in the last stage only.
  ws.Blocks({Box(0, 0, 9, 9, 0, 0), Box(0, 60, 40, 100, 1, 1)});
  // Both stages run on the same workspace in this order. The mark ends at y 9 and the character
  // starts at 60, a gap the first stage must leave alone and the second must accept.
  EXPECT_EQ(MergeSmallBlock(ws.get()), 2);
  EXPECT_EQ(SegMergeSmallBlock2(ws.get()), 1);
}

TEST(HwRowMerge, ThreePartsOfOneCharacter) {
  Workspace ws;
  // One part over two (like 只 or 品), then a separate character.
  ws.Blocks(
      {Box(10, 0, 40, 20, 0, 0), Box(0, 25, 22, 50, 1, 1), Box(28, 25, 50, 50, 2, 2), Box(100, 0, 150, 50, 3, 3)});
  // The three parts are 5 or 6 units apart and together fill a 51 by 51 square; the fourth block
  // begins 50 units further right.
  EXPECT_EQ(MergeTripleBlock(ws.get()), 2);
  EXPECT_EQ(ws->blocks[0].lastStroke, 2);
  EXPECT_EQ(ws->blocks[1].firstStroke, 3);
}

TEST(HwRowSegment, EveryBlockEndsWithAnEndMarker) {
  const std::vector<u16> ink = Ink(Squares(3));
  Workspace ws;
  ASSERT_EQ(HWSegment(ink.data(), ws.get()), 3);
  for (i32 k = 0; k < 3; ++k) {
    const u16 at = ws->strokes[ws->blocks[k].lastStroke].endIndex;
    EXPECT_EQ(ws->points[at][0], kUp);
    // Both halves of the marker are 0xFFFF, which ends the ink and not just a stroke, so each
    // block can be read as ink of its own where it lies in the shared copy.
    EXPECT_EQ(ws->points[at][1], kUp);
  }
}

TEST(HwRowSegment, AWrittenWordSplitsIntoItsCharacters) {
  // Kana and hanzi as written in a box, 115 units apart (the demo's samples).
  const auto at = [](u16 dx, const std::vector<Stroke>& strokes) {
    std::vector<Stroke> out = strokes;
    for (Stroke& s : out) {
      // Only x moves, so the characters keep their written height and differ in place along the
      // row.
      for (auto& p : s) p.first = static_cast<u16>(p.first + dx);
    }
    return out;
  };
  const std::vector<Stroke> sa = {
      {{17, 32}, {48, 29}, {78, 27}}, {{42, 8}, {55, 33}, {72, 62}}, {{32, 74}, {34, 88}, {46, 95}, {74, 96}}};
  const std::vector<Stroke> ku = {{{66, 8}, {40, 35}, {26, 52}, {45, 72}, {67, 93}}};
  const std::vector<Stroke> ra = {{{38, 6}, {56, 16}},
                                  {{30, 28}, {27, 66}, {42, 50}, {64, 48}, {79, 62}, {76, 84}, {58, 95}, {38, 94}}};
  const std::vector<Stroke> zhong = {{{21, 30}, {20, 52}, {21, 72}},
                                     {{21, 29}, {50, 30}, {79, 28}, {80, 50}, {79, 71}},
                                     {{22, 69}, {50, 70}, {78, 69}},
                                     {{50, 6}, {51, 50}, {50, 96}}};
  const std::vector<Stroke> wen = {{{48, 4}, {56, 17}},
                                   {{14, 31}, {50, 30}, {86, 29}},
                                   {{71, 34}, {60, 55}, {42, 76}, {18, 93}},
                                   {{31, 40}, {45, 58}, {64, 77}, {89, 91}}};
  struct Case {
    const char* what;
    std::vector<std::vector<Stroke>> chars;
  } cases[] = {{"sakura", {sa, ku, ra}}, {"zhongwen", {zhong, wen}}};
  for (const Case& c : cases) {
    std::vector<Stroke> row;
    std::vector<u16> lastStrokes;
    for (std::size_t k = 0; k < c.chars.size(); ++k) {
      const std::vector<Stroke> placed = at(static_cast<u16>(10 + 115 * k), c.chars[k]);
      row.insert(row.end(), placed.begin(), placed.end());
      // Strokes are numbered through the whole row: three, one and two strokes give last strokes
      // 2, 3 and 5. Checking them catches a wrong split that happens to give the right number of
      // blocks.
      lastStrokes.push_back(static_cast<u16>(row.size() - 1));
    }
    Workspace ws;
    ASSERT_EQ(HWSegment(Ink(row).data(), ws.get()), static_cast<i32>(c.chars.size())) << c.what;
    for (std::size_t k = 0; k < c.chars.size(); ++k) EXPECT_EQ(ws->blocks[k].lastStroke, lastStrokes[k]) << c.what;
  }
}

// A row through HWRecognize, as the wrapper asks for it.
struct Row {
  i32 r = 0;
  std::vector<u16> record = std::vector<u16>(HW_RESULT_ROW_BYTES / 2, 0);
  Row(const std::vector<u16>& ink, const std::vector<u8>& model, u32 mode, u32 nCand) {
    std::vector<u32> ram(HW_WORK_ROW / 4, 0);
    attrib request{nCand, HW_KIND_ROW, mode, ram.data(), model.data()};
    r = HWRecognize(ink.data(), &request, record.data());
  }
  std::vector<u16> Header() const { return {record[0], record[1], record[2], record[3]}; }
  // Rows of codes follow the header, each as long as the count stored in record[2], which can be
  // less than the count asked for. With 6 codes per row, code 1 of block 1 is 7 units past the
  // header.
  u16 Code(u32 block, u32 k) const { return record[HW_ROW_HEADER_UNITS + block * record[2] + k]; }
};

// Six codes in a fixed rank order, so no block can get more than six candidates however many are
// asked for.
const std::vector<u8> kModel = RankedCodesModel({0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94, 0x516D});

TEST(HwRowRecognize, EveryBlockIsReadAsOneCharacter) {
  struct Case {
    const char* what;
    u32 squares;
    u32 nCand;
    // Expected header: 2 for a row, the number of blocks, the codes per block, and 0.
    std::vector<u16> header;
  } cases[] = {
      {"one character", 1, 5, {2, 1, 5, 0}},
      {"four characters", 4, 3, {2, 4, 3, 0}},
      {"25 characters: the first 20 are read", 25, 2, {2, 20, 2, 0}},
      {"fewer candidates than asked: every row as long as the shortest", 2, 10, {2, 2, 6, 0}},
      {"more candidates than a row holds", 2, 40, {2, 2, 6, 0}},
  };
  for (const Case& c : cases) {
    const Row row(Ink(Squares(c.squares)), kModel, 0x1, c.nCand);
    EXPECT_EQ(row.r, 0) << c.what;
    EXPECT_EQ(row.Header(), c.header) << c.what;
    EXPECT_EQ(row.Code(0, 0), 0x4E00) << c.what;
    // Reading the last block shows that the rows are filled to the end and that the stored row
    // length is the real stride.
    EXPECT_EQ(row.Code(c.header[1] - 1u, 1), 0x4E8C) << c.what;
  }
}

TEST(HwRowRecognize, RefusesWhatItCannotRead) {
  const std::vector<u16> square = Ink(Squares(1));
  // The refusals have different codes: -2 for ink without strokes, -1 for a request for no
  // candidates, and -3 below for a model that cannot be read.
  EXPECT_EQ(Row(Ink({}), kModel, 0x1, 5).r, -2);
  EXPECT_EQ(Row(square, kModel, 0x1, 0).r, -1);
  std::vector<u8> noVersion = kModel;
  noVersion[4] = 2;
  const Row failed(square, noVersion, 0x1, 5);
  EXPECT_EQ(failed.r, -3);
  EXPECT_EQ(failed.record[0], 0);
  std::vector<u32> ram(HW_WORK_ROW / 4, 0);
  HWXContext context{0, 1, 5, HW_WORK_ROW, reinterpret_cast<u8*>(ram.data()), nullptr, nullptr};
  std::vector<u16> record(HW_RESULT_ROW_BYTES / 2, 0);
  // Calls the row reader directly with one null argument at a time; each must be refused with -1.
  EXPECT_EQ(HWR_SegRecognize(nullptr, &context, record.data()), -1);
  EXPECT_EQ(HWR_SegRecognize(square.data(), nullptr, record.data()), -1);
  EXPECT_EQ(HWR_SegRecognize(square.data(), &context, nullptr), -1);
}

// A row the copy cannot hold is refused whole, its record left as it was:
// its first characters are not the row.
TEST(HwRowRecognize, ARowPastItsCopyIsRefused) {
  // The first row needs 2500 + 1 + 99 + 1 = 2601 slots with only two strokes, so it breaks the
  // slot limit alone. The dots break the stroke limit and, at two slots each, need 2602 slots as
  // well.
  const struct {
    const char* what;
    std::vector<u16> ink;
  } cases[] = {
      {"2,601 slots", Ink({Zigzag(HW_SEG_POINTS - 100), Zigzag(99)})},
      {"1,301 strokes", Ink(Dots(HW_SEG_STROKES + 1))},
  };
  for (const auto& c : cases) {
    const Row row(c.ink, kModel, 0x1, 5);
    EXPECT_EQ(row.r, HW_ROW_TOO_LONG) << c.what;
    EXPECT_EQ(row.Header(), (std::vector<u16>{0, 0, 0, 0})) << c.what;
  }
}

TEST(HwRowRecognize, ALongRowStaysInsideItsBuffers) {
  Stroke zigzag;
  // One stroke is one block and cannot be split, so 2,000 points, which fit the copy, all go to a
  // single character about 1000 units wide.
  for (u16 i = 0; i < 2000; ++i) zigzag.push_back({static_cast<u16>(i % 1000), static_cast<u16>(50 + (i % 7) * 5)});
  const Row row(Ink({zigzag}), kModel, 0x1, 5);
  EXPECT_EQ(row.r, 0);
  EXPECT_EQ(row.Header(), (std::vector<u16>{2, 1, 5, 0}));
}

TEST(HwRowRecognize, AWideRunOfTouchingStrokesStaysInsideItsBuffers) {
  for (const u16 strokes : {30, 250}) {
    std::vector<Stroke> run;
    // Upright strokes one unit apart: neighbouring columns count as touching, so overlap alone
    // could join the whole run into one very wide block. The checks allow from 1 to 20 blocks
    // because only staying within bounds matters here, not where the run is cut.
    for (u16 i = 0; i < strokes; ++i) run.push_back({{static_cast<u16>(10 + i), 50}, {static_cast<u16>(10 + i), 60}});
    const Row row(Ink(run), kModel, 0x1, 5);
    EXPECT_EQ(row.r, 0) << strokes;
    EXPECT_GE(row.record[1], 1) << strokes;
    EXPECT_LE(row.record[1], 20) << strokes;
  }
}

TEST(HwRowRecognize, CharactersWrittenInSeparateParts) {
  // Whether parts are joined depends on the first code the model gives for them, so each model
  // ranks a different one on top.
  const std::vector<u8> i = RankedCodesModel({'i', 'j', 'l'});
  const std::vector<u8> dots = RankedCodesModel({0x2026, '.', ','});
  const std::vector<u8> lookalike = RankedCodesModel({0x706C, '.', 0x2026});
  const std::vector<u8> quote = RankedCodesModel({0x201C, 0x516B});
  // Parts whose boxes line up exactly do not count as near: each is a little off.
  const std::vector<Stroke> stacked = {Square(20, 20, 30), Square(22, 100, 30)};
  const std::vector<Stroke> threeDots = {Square(20, 50, 8), Square(45, 52, 8), Square(70, 49, 8)};
  const std::vector<Stroke> sideBySide = {{{20, 20}, {35, 30}, {40, 50}, {25, 45}, {20, 20}},
                                          {{70, 23}, {85, 33}, {90, 53}, {75, 48}, {70, 23}}};
  struct Case {
    const char* what;
    std::vector<Stroke> ink;
    const std::vector<u8>* model;
    u32 mode;
    std::vector<u16> header;
    std::vector<u16> first;
  } cases[] = {
      {"two parts one above the other read as i", stacked, &i, 0x400, {2, 1, 4, 0}, {'i', 'j', 'l', 0}},
      // The post rules may reorder the small letters of each block.
      {"the same without the letter modes stays two", stacked, &i, 0x2, {2, 2, 3, 0}, {}},
      {"three dots read as an ellipsis", threeDots, &dots, 0x800, {2, 1, 4, 0}, {0x2026, '.', ',', 0}},
      {"three dots read as its look-alike", threeDots, &lookalike, 0x800, {2, 1, 4, 0}, {0x2026, 0x706C, '.', 0}},
      {"two marks side by side read as a quote", sideBySide, &quote, 0x800, {2, 1, 4, 0}, {0x201C, 0x516B, 0, 0}},
      {"a top code outside the set leaves the blocks", stacked, &dots, 0x800, {2, 2, 3, 0}, {0x2026, '.', ','}},
  };
  // A joined character fills its row up to the four candidates asked for, with zeros after the
  // model's codes, while separate blocks stop at the model's three. In the look-alike case 0x2026
  // moves from third place to the front and the other codes keep their order.
  for (const Case& c : cases) {
    const Row row(Ink(c.ink), *c.model, c.mode, 4);
    EXPECT_EQ(row.r, 0) << c.what;
    EXPECT_EQ(row.Header(), c.header) << c.what;
    // An empty list means that the order of the codes is not checked, only the header.
    if (c.first.empty()) continue;
    std::vector<u16> first;
    for (u32 k = 0; k < row.record[2]; ++k) first.push_back(row.Code(0, k));
    EXPECT_EQ(first, c.first) << c.what;
  }
}

}  // namespace
