/*
 * Checks the way from pen strokes to a feature vector, first step by step and then as a whole.
 * Lines are drawn as direction bits into a 64 x 64 grid, scans count those bits into bands and
 * zones, and a projection turns the raw counts into one byte per model dimension. The step tests
 * draw so little that the expected counts can be found by hand. The extraction tests run complete
 * inks through one work area, which holds the raw vector with the grid behind it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/hw_ink_writer.h"
#include "support/hw_model_writer.h"
#include "template/hw_features.h"
#include "template/hw_ink.h"

namespace {

using Ink = std::vector<u16>;
constexpr u16 kUp = HW_PEN_UP;
constexpr u32 kType5Bytes = 1284;
constexpr u32 kWorkBytes = 36384;

// Rows lie one after another, 64 cells each. A cell is a set of direction bits, and 0 means no
// ink.
struct Grid {
  std::vector<u8> cells = std::vector<u8>(HW_GRID_BYTES, 0);
  u8 At(i32 x, i32 y) const { return cells[static_cast<size_t>(y * 64 + x)]; }
  i32 Inked() const {
    i32 n = 0;
    for (u8 c : cells) n += c != 0 ? 1 : 0;
    return n;
  }
};

TEST(HWFeatures, LinesMarkTheirStepDirections) {
  Grid diag;
  HWX_DrawDirectionLine(diag.cells.data(), 5, 5, 14, 14);  // 10 cells at 45 degrees
  EXPECT_EQ(diag.Inked(), 19);                             // each cell and its right neighbour, but the last
  EXPECT_EQ(diag.At(5, 5), HW_DIR_SE);
  EXPECT_EQ(diag.At(6, 5), HW_DIR_SE);
  EXPECT_EQ(diag.At(15, 14), 0);
  Grid flat;
  HWX_DrawDirectionLine(flat.cells.data(), 20, 9, 10, 9);
  // A flat line gets no extra neighbours, so x = 10 to 20 makes 11 cells. Drawn from right to
  // left, they hold W and not E.
  EXPECT_EQ(flat.Inked(), 11);
  for (i32 x = 10; x <= 20; ++x) EXPECT_EQ(flat.At(x, 9), HW_DIR_W) << x;
  Grid steep;
  HWX_DrawDirectionLine(steep.cells.data(), 3, 10, 4, 4);  // y-major going up and right
  EXPECT_EQ(steep.At(3, 10), HW_DIR_N);
  EXPECT_NE(steep.At(4, 4), 0);
  Grid none;
  HWX_DrawDirectionLine(none.cells.data(), 7, 7, 7, 7);
  // A pen-up marker as a coordinate leaves no ink, just like the line without length above.
  HWX_DrawDirectionLine(none.cells.data(), kUp, 7, 9, 7);
  EXPECT_EQ(none.Inked(), 0);
}

// A horizontal line on row 32 from x = 10 to 50: scans along rows ignore
// it, scans across it count it once per line, by band.
TEST(HWFeatures, RowScansIgnoreAHorizontalLineThatColumnScansCount) {
  Grid g;
  HWX_DrawDirectionLine(g.cells.data(), 10, 32, 50, 32);
  std::vector<u8> edges(256, 0);
  HWX_PeripheralEdges(g.cells.data(), edges.data());
  std::vector<u8> wantEdges(256, 0);
  wantEdges[2] = 1;   // row 32 from the left, E bit, band 2
  wantEdges[10] = 1;  // from the right
  wantEdges[12] = 6;  // columns 10-15 from the bottom
  // Bands are 16 cells wide, so the line's 41 columns split into 6 + 16 + 16 + 3. Its one row, 32,
  // falls in band 32 / 16 = 2.
  wantEdges[13] = 16;
  wantEdges[14] = 16;
  wantEdges[15] = 3;  // columns 48-50
  EXPECT_EQ(edges, wantEdges);

  std::vector<u8> layers(96, 0);
  HWX_CentralLayers(g.cells.data(), layers.data());
  std::vector<u8> wantLayers(96, 0);
  wantLayers[4] = 6;
  wantLayers[5] = 16;
  wantLayers[6] = 16;
  wantLayers[7] = 3;
  EXPECT_EQ(layers, wantLayers);

  std::vector<u8> crossing(96, 0);
  HWX_CrossingDensity(g.cells.data(), crossing.data(), 0);
  std::vector<u8> wantCrossing(96, 0);
  // These bands are 8 columns wide and halving drops the remainder: columns 8-15 hold 6 cells and
  // give 3, columns 48-55 hold 3 and give 1.
  const u8 bottomBands[8] = {0, 3, 4, 4, 4, 4, 1, 0};  // halved counts per 8 columns
  for (i32 b = 0; b < 8; ++b) wantCrossing[static_cast<size_t>(72 + b)] = bottomBands[b];
  EXPECT_EQ(crossing, wantCrossing);
}

TEST(HWFeatures, ZoneOrientationWeighsCellsByTheirPlaceInTheZone) {
  Grid g;
  g.cells[0] = HW_DIR_E;                                           // corner of zone (0, 0) only
  // Zones are 16 cells wide and start 8 apart, seven to a side, so they overlap and this cell
  // counts in four of them. S and N share the one orientation slot 2.
  g.cells[static_cast<size_t>(8 * 64 + 8)] = HW_DIR_S | HW_DIR_N;  // four zones
  std::vector<u8> zones(196, 0);
  std::vector<u8> scratch(256, 0);
  EXPECT_EQ(HWX_ZoneOrientation(g.cells.data(), zones.data(), scratch.data()), 196);
  EXPECT_EQ(zones[0], 1);      // weight 1, root 1
  EXPECT_EQ(zones[2], 2);      // (8, 8) lies mid-zone (0, 0): weight 4, root 2
  EXPECT_EQ(zones[4 + 2], 1);  // and on the edge of zone (0, 1): weight 1
  EXPECT_EQ(zones[7 * 4 + 2], 1);
  EXPECT_EQ(zones[8 * 4 + 2], 1);
  // The scratch buffer ends up as a table of whole square roots, and the root of 255 rounds down
  // to 15.
  EXPECT_EQ(scratch[255], 15);
}

struct Extracted {
  i32 ok;
  i32 strokes;
  std::vector<u8> work;
};

Extracted Extract(const Ink& ink, u32 type = 5) {
  // The filler 0xCD and the stroke count of -1 make values that extraction fails to write show up
  // in the checks.
  Extracted e{0, -1, std::vector<u8>(kWorkBytes, 0xCD)};
  e.ok = HWX_ExtractRawFeatures(ink.data(), e.work.data(), kWorkBytes, &e.strokes, type);
  return e;
}

TEST(HWFeatures, AHorizontalStrokeLandsOnTheMiddleRow) {
  const Extracted e = Extract(HWInkOf({{{100, 200}, {180, 200}, {300, 200}}}));
  ASSERT_EQ(e.ok, 1);
  EXPECT_EQ(e.strokes, 1);
  const u8* grid = e.work.data() + kType5Bytes;
  i32 inked = 0;
  for (i32 y = 0; y < 64; ++y) {
    for (i32 x = 0; x < 64; ++x) {
      const u8 c = grid[y * 64 + x];
      if (c == 0) continue;
      ++inked;
      // An ink without height is centred, so its y of 200 ends up on the middle row.
      EXPECT_EQ(y, 32);
      EXPECT_EQ(c, HW_DIR_E);
    }
  }
  EXPECT_GT(inked, 20);
  for (u32 i = 256; i < 260; ++i) EXPECT_EQ(e.work[i], 0) << "row layers " << i;
  for (u32 i = 640; i < 688; ++i) EXPECT_EQ(e.work[i], 0) << "row crossings " << i;
}

TEST(HWFeatures, ADotHasNoFeaturesButTwoDotsDo) {
  struct Case {
    const char* what;
    Ink ink;
    i32 ok;
  } cases[] = {
      {"one dot", HWInkOf({{{40, 40}, {40, 40}}}), 0},
      {"two dots", HWInkOf({{{40, 40}}, {{90, 60}}}), 1},
      {"only markers", Ink{kUp, 0, kUp, kUp}, 0},
  };
  // One dot has no extent in either direction, while two dots together span 50 by 20 and so give
  // an ink that can be scaled.
  for (const Case& c : cases) EXPECT_EQ(Extract(c.ink).ok, c.ok) << c.what;
  EXPECT_EQ(Extract(HWInkOf({{{1, 1}, {9, 9}}}), 6).ok, 0);  // no such feature type
  std::vector<u8> tiny(2000, 0);
  const Ink ink = HWInkOf({{{1, 1}, {9, 9}}});
  EXPECT_EQ(HWX_ExtractRawFeatures(ink.data(), tiny.data(), 2000, nullptr, 5), 0);
}

TEST(HWFeatures, EveryTypeKeepsItsRawBytesWithinSixteen) {
  // Three strokes like a hand-written character, with a long pen-up jump.
  const Ink ink = HWInkOf({{{10, 10}, {200, 12}, {380, 30}},
                           {{190, 0}, {195, 150}, {205, 420}, {150, 380}},
                           {{40, 200}, {120, 260}, {60, 300}, {350, 310}}});
  for (u32 type = 1; type <= 5; ++type) {
    const Extracted e = Extract(ink, type);
    ASSERT_EQ(e.ok, 1) << type;
    EXPECT_EQ(e.strokes, 3);
    u32 nonzero = 0;
    for (u32 i = 0; i < HWX_FeatureSize(type); ++i) {
      EXPECT_LE(e.work[i], 16) << "type " << type << " byte " << i;
      nonzero += e.work[i] != 0 ? 1 : 0;
    }
    // An all-zero vector would pass the limit of 16 above, so this makes sure that features were
    // really counted.
    EXPECT_GT(nonzero, 50u) << type;
  }
}

TEST(HWFeatures, ProjectionSkipsZerosScalesShiftsAndClamps) {
  struct Case {
    const char* what;
    i16 scale, shift;
    std::vector<u8> want;
  } cases[] = {
      // acc = 2 * row 0 + 3 * row 5 = {23, -37, 3, 5}
      {"plain sums", 1, 0, {151, 91, 131, 133}},
      {"scaled by 3, shifted by 2", 3, 2, {145, 100, 130, 131}},
      {"large sums clamp to the byte", 100, 0, {255, 0, 255, 255}},
  };
  // An output is 128 + (acc x scale >> shift), clamped to 0-255. With scale 3 and shift 2, -37
  // becomes -111 >> 2 = -28, rounded down, which gives 100.
  for (const Case& c : cases) {
    HWModelWriter w(4);
    w.U16(604, static_cast<u16>(c.scale));
    w.U16(606, static_cast<u16>(c.shift));
    // The row of 99s belongs to raw byte 1, which is zero. It would show in the outputs if rows
    // were matched to the wrong raw bytes.
    w.Projection({{10, -20, 0, 1}, {99, 99, 99, 99}, {}, {}, {}, {1, 1, 1, 1}});
    const std::vector<u8> bytes = w.Build();
    HWTemplateModel m{};
    ASSERT_EQ(HWX_OpenModel(bytes.data(), static_cast<u32>(bytes.size()), &m), 0);
    std::vector<u8> vector(kType5Bytes + 4708, 0);
    vector[0] = 2;
    vector[5] = 3;
    HWX_ProjectFeatures(vector.data(), &m);
    EXPECT_EQ(std::vector<u8>(vector.begin(), vector.begin() + 4), c.want) << c.what;
  }
  HWModelWriter w(4);
  w.Projection({{50, 50, 50, 50}});
  const std::vector<u8> bytes = w.Build();
  HWTemplateModel m{};
  ASSERT_EQ(HWX_OpenModel(bytes.data(), static_cast<u32>(bytes.size()), &m), 0);
  std::vector<u8> zero(kType5Bytes + 4708, 0);
  HWX_ProjectFeatures(zero.data(), &m);
  // Outputs are unsigned bytes centred on 128, so a sum of zero gives 128 and not 0.
  EXPECT_EQ(std::vector<u8>(zero.begin(), zero.begin() + 4), (std::vector<u8>{128, 128, 128, 128}));
}

TEST(HWFeatures, ExtractionNeedsTheModelsProjection) {
  const Ink ink = HWInkOf({{{10, 10}, {300, 200}}});
  std::vector<u8> work(kWorkBytes, 0);
  i32 strokes = 0;
  const std::vector<u8> bare = HWModelWriter(4).Build();
  HWTemplateModel m{};
  ASSERT_EQ(HWX_OpenModel(bare.data(), static_cast<u32>(bare.size()), &m), 0);
  // A model without a projection table makes extraction fail. An empty projection, as below, is
  // enough for it to succeed.
  EXPECT_EQ(HWX_ExtractFeatures(ink.data(), &m, work.data(), kWorkBytes, &strokes), 0);
  HWModelWriter w(4);
  w.Projection({});
  const std::vector<u8> bytes = w.Build();
  ASSERT_EQ(HWX_OpenModel(bytes.data(), static_cast<u32>(bytes.size()), &m), 0);
  EXPECT_EQ(HWX_ExtractFeatures(ink.data(), &m, work.data(), kWorkBytes, &strokes), 1);
  EXPECT_EQ(strokes, 1);
  EXPECT_EQ(std::vector<u8>(work.begin(), work.begin() + 4), (std::vector<u8>{128, 128, 128, 128}));
}

}  // namespace

namespace {

// Raw bytes 2 at index 0 and 3 at index 5, projected to four dimensions.
std::vector<u8> ProjectVariant(const std::function<void(HWModelWriter&)>& edit) {
  HWModelWriter w(4);
  edit(w);
  const std::vector<u8> bytes = w.Build();
  HWTemplateModel m{};
  EXPECT_EQ(HWX_OpenModel(bytes.data(), static_cast<u32>(bytes.size()), &m), 0);
  std::vector<u8> vector(kType5Bytes + 4708, 0);
  vector[0] = 2;
  vector[5] = 3;
  HWX_ProjectFeatures(vector.data(), &m);
  // Two bytes more than the four outputs, so a test also sees what follows them: raw bytes left
  // alone, or the packed pairs.
  return std::vector<u8>(vector.begin(), vector.begin() + 6);
}

TEST(HWFeatures, ProjectionVariantsChosenByTheModel) {
  // Per output, one matrix row each; output 1 reads output 0's new byte
  // (130, read signed as -126).
  std::vector<u8> perOutput = ProjectVariant([](HWModelWriter& w) {
    w.U8(60, 0x40);
    std::vector<u8> m(4 * 1284, 0);
    m[0] = 1;
    m[1284] = 1;
    m[2 * 1284 + 5] = 0xFF;  // -1
    w.Table(HW_SLOT_PROJECTION, m);
  });
  // The projection writes over its own input, so output 1 is 128 - 126 = 2. Output 2 is 128 - 3 =
  // 125, and the last two bytes are raw bytes 4 and 5, untouched.
  EXPECT_EQ(perOutput, (std::vector<u8>{130, 2, 125, 128, 0, 3}));

  // 16-bit entries by rows, shifted by 4.
  std::vector<u8> wide = ProjectVariant([](HWModelWriter& w) {
    w.U8(60, 0x10);
    w.U16(606, 4);
    std::vector<u16> m(4 * 1284, 0);
    m[0] = 1000;
    // Here the four entries of a raw byte lie together. 2 x 1000 >> 4 = 125 gives 253, while 3 x
    // -1000 >> 4 = -188 falls below the range and clamps to 0.
    m[5 * 4 + 1] = static_cast<u16>(-1000);
    w.Table(HW_SLOT_PROJECTION, U16Bytes(m));
  });
  EXPECT_EQ(std::vector<u8>(wide.begin(), wide.begin() + 4), (std::vector<u8>{253, 0, 128, 128}));

  // Byte codes into a table of products per raw value.
  std::vector<u8> products = ProjectVariant([](HWModelWriter& w) {
    w.U8(61, 1);
    std::vector<u8> codes(4 * 1284, 0);
    codes[0] = 7;
    w.Table(HW_SLOT_PROJECTION, codes);
    // Rows exist for the raw values 1 to 255 only, since zeros are skipped; the row is the value
    // less 1.
    std::vector<u16> table(255 * 256, 0);
    table[1 * 256 + 7] = static_cast<u16>(-50);  // raw value 2, code 7
    table[2 * 256 + 0] = 5;                      // raw value 3, code 0
    w.Table(HW_SLOT_PROJ_PRODUCTS, U16Bytes(table));
  });
  // Output 0 is -50 + 5 = -45, hence 83. The others have code 0 for both raw bytes and get 0 + 5,
  // hence 133.
  EXPECT_EQ(std::vector<u8>(products.begin(), products.begin() + 4), (std::vector<u8>{83, 133, 133, 133}));

  // 4-bit packing of dimension pairs after the projection.
  std::vector<u8> packed = ProjectVariant([](HWModelWriter& w) {
    w.U8(60, 0x04);
    w.Projection({{1, 0, 0, 0}});
    std::vector<u8> tables(2 * 256, 0);
    tables[130] = 0xA0;        // pair 0: high nibble from 130
    tables[128] = 0x0B;        // and the low one from 128
    tables[256 + 128] = 0xCD;  // pair 1
    w.Table(HW_SLOT_SEG_LAYOUT, tables);
    w.Table(HW_SLOT_CODEBOOKS, std::vector<u8>(64, 0));
  });
  // Pair 0 joins the high nibble A, looked up by 130, with the low nibble B, looked up by 128. The
  // packed bytes go behind the outputs and replace raw bytes 4 and 5.
  EXPECT_EQ(packed, (std::vector<u8>{130, 128, 128, 128, 0xAB, 0xCD}));
}

}  // namespace
