/*
 * Checks the model builder's steps on inputs small enough to work out by hand: parsing of strokes
 * and character tables, writer variants, clustering, linear algebra and the written model. Each
 * test builds its own input and shares no state with the others. The last one joins both sides of
 * the format: it writes a tiny model to bytes and opens it with the engine's HWX functions, so
 * writer and reader have to agree on the layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "charsets.h"
#include "engine_features.h"
#include "hanzi_source.h"
#include "kmeans.h"
#include "linalg.h"
#include "model_writer.h"
#include "template/hw_classify.h"
#include "trad_simp.h"
#include "writer_variants.h"

namespace hwmodel {
namespace {

TEST(HanziSource, MediansComeOnABoxOfHundredWithYDown) {
  // The y axis is flipped about 900 and both axes are scaled by 100/1024: y = 900 gives 0, y =
  // -124 gives 100, and y = 388 gives 512 * 100 / 1024 = 50.
  const strokes::Shape s =
      ParseMedians(R"({"strokes": ["M 0 0 Z"], "medians": [[[0, 900], [1024, -124]], [[512, 388]]]})");
  ASSERT_EQ(s.size(), 2u);
  ASSERT_EQ(s[0].size(), 2u);
  EXPECT_DOUBLE_EQ(s[0][0].x, 0.0);
  EXPECT_DOUBLE_EQ(s[0][0].y, 0.0);
  EXPECT_DOUBLE_EQ(s[0][1].x, 100.0);
  EXPECT_DOUBLE_EQ(s[0][1].y, 100.0);
  EXPECT_DOUBLE_EQ(s[1][0].y, 50.0);
  // In turn: no medians at all, an empty list of them, a point with one coordinate, and a stroke
  // without points.
  for (const char* bad :
       {R"({"strokes": []})", R"({"medians": []})", R"({"medians": [[[1, 2], [3]]]})", R"({"medians": [[]]})"}) {
    EXPECT_THROW(ParseMedians(bad), std::exception) << bad;
  }
}

TEST(TradSimp, TableEntriesKeepEveryValue) {
  // The second entry lists its own key among its values. The parser has to keep it;
  // LoadTradSimpPairs is the one that drops such pairs.
  const auto rows =
      ParseOpenccTable("export default \"\xE9\xAB\xAE \xE5\x8F\x91|\xE5\x8F\xB0 \xE5\x8F\xB0 \xE8\x87\xBA\";");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].first, 0x9AEE);
  EXPECT_EQ(rows[0].second, std::vector<uint16_t>{0x53D1});
  EXPECT_EQ(rows[1].second, (std::vector<uint16_t>{0x53F0, 0x81FA}));
}

TEST(Charsets, LevelOneOfGb2312IsTheCommonHanzi) {
  // The binary searches below rely on the list coming back in ascending order.
  const std::vector<uint16_t> level1 = CharsetIdeographs(Charset::kGb2312Level1);
  EXPECT_EQ(level1.size(), 3755u);
  EXPECT_TRUE(std::binary_search(level1.begin(), level1.end(), 0x554A));   // 啊 opens it
  EXPECT_FALSE(std::binary_search(level1.begin(), level1.end(), 0x6F22));  // 漢 is traditional
}

TEST(WriterVariants, StrokesJoinSplitAndLoseHooksOnlyWhereTheyCan) {
  strokes::Rng rng(1);
  // The gap from (50, 0) to (55, 5) is about 7, within the joining reach of 45; in the next shape
  // it is about 120. A chance of 1.0 leaves the geometry to decide.
  const strokes::Shape close = {{{0, 0}, {50, 0}}, {{55, 5}, {55, 60}}};
  const strokes::Shape apart = {{{0, 0}, {10, 0}}, {{90, 90}, {95, 95}}};
  EXPECT_EQ(JoinStrokes(close, rng, 1.0).size(), 1u);
  EXPECT_EQ(JoinStrokes(apart, rng, 1.0).size(), 2u);
  const strokes::Shape corner = {{{0, 0}, {60, 0}, {60, 60}}};
  // The middle point bends the line by about 4 degrees, far below the 60 that a split needs.
  const strokes::Shape straight = {{{0, 0}, {30, 1}, {60, 0}}};
  EXPECT_EQ(SplitStrokes(corner, rng, 1.0).size(), 2u);
  EXPECT_EQ(SplitStrokes(straight, rng, 1.0).size(), 1u);
  const strokes::Shape hooked = {{{50, 0}, {50, 90}, {42, 82}}};
  EXPECT_EQ(DropHooks(hooked, rng, 1.0)[0].size(), 2u);
  EXPECT_EQ(DropHooks(corner, rng, 1.0)[0].size(), 3u) << "a long last leg is no hook";
  const std::vector<uint16_t> ink = EngineInk({{{1, 2}, {3, 4}}, {{5, 6}}});
  EXPECT_EQ(ink, (std::vector<uint16_t>{1, 2, 3, 4, 0xFFFF, 0, 5, 6, 0xFFFF, 0, 0xFFFF, 0xFFFF}));
}

TEST(KMeans, FindsSeparateGroupsWhateverTheirOrder) {
  // Five points of two dimensions, with the groups interleaved: points 0, 2 and 4 lie near (10,
  // 10), points 1 and 3 near (200, 200). Cluster numbers are arbitrary, so the checks compare
  // assignments with each other.
  const std::vector<uint8_t> points = {10, 10, 200, 200, 12, 9, 198, 203, 11, 12};
  const Clustering c = KMeans(points.data(), 5, 2, 2, 10);
  ASSERT_EQ(c.sizes.size(), 2u);
  EXPECT_EQ(c.assignment[0], c.assignment[2]);
  EXPECT_EQ(c.assignment[0], c.assignment[4]);
  EXPECT_NE(c.assignment[0], c.assignment[1]);
  // The first coordinate of the far group's centre: (200 + 198) / 2 = 199.
  EXPECT_EQ(c.centres[2 * c.assignment[1]], 199);
  EXPECT_TRUE(KMeans(points.data(), 0, 2, 3, 10).centres.empty());
  EXPECT_EQ(KMeans(points.data(), 2, 2, 5, 10).sizes.size(), 2u) << "no more centres than points";
}

TEST(Linalg, EigenpairsOfASymmetricMatrix) {
  Matrix s(3, 3);
  // The upper 2 x 2 block has the eigenvalues 3 and 1, and the lone 5 is the third. They are
  // expected in descending order, with eigenvectors as columns in the same order.
  const double v[9] = {2, 1, 0, 1, 2, 0, 0, 0, 5};
  for (int k = 0; k < 9; ++k) s.a[k] = v[k];
  std::vector<double> values;
  Matrix vectors;
  SymmetricEigen(s, &values, &vectors);
  EXPECT_NEAR(values[0], 5, 1e-12);
  EXPECT_NEAR(values[1], 3, 1e-12);
  EXPECT_NEAR(values[2], 1, 1e-12);
  // An eigenvector's sign is free, so magnitudes are compared; the equal components for eigenvalue
  // 3 are checked against each other further down.
  EXPECT_NEAR(std::fabs(vectors(2, 0)), 1, 1e-12);
  EXPECT_NEAR(std::fabs(vectors(0, 1)), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(vectors(0, 1), vectors(1, 1), 1e-12);
}

// Two classes apart along the first raw dimension, noisy along the second;
// the third hardly varies, so it can carry the offset that centres them.
TEST(Linalg, TheDiscriminantFollowsTheClassesAndCentresTheMean) {
  LabelledSamples s;
  s.dims = 3;
  s.classes = 2;
  const uint8_t rows[][3] = {{10, 0, 16}, {11, 8, 15}, {10, 16, 16}, {30, 2, 15}, {31, 12, 16}, {30, 15, 16}};
  for (int i = 0; i < 6; ++i) {
    s.data.insert(s.data.end(), rows[i], rows[i] + 3);
    s.label.push_back(i < 3 ? 0 : 1);
  }
  const Discriminant d = FitDiscriminant(s, 1, 8, 2);
  std::vector<double> y(6);
  double mean = 0;
  for (int i = 0; i < 6; ++i) {
    // No offset is added here, so the zero mean has to come from the weights themselves, through
    // the nearly constant third dimension.
    for (int k = 0; k < 3; ++k) y[i] += rows[i][k] * d.projection(k, 0);
    mean += y[i];
  }
  EXPECT_NEAR(mean / 6, 0, 1e-9);
  // Samples 0 and 2 share a class and differ by 16 in the noisy dimension alone; sample 3 is of
  // the other class, 20 away in the first.
  EXPECT_GT(std::fabs(y[0] - y[3]), 4 * std::fabs(y[0] - y[2])) << "classes far apart, the noise small";
}

TEST(ModelWriter, TheEngineOpensWhatItWrites) {
  TemplateModelData d;
  d.projection.assign(static_cast<size_t>(kRawDims) * kDims, 1);
  d.codebooks.assign(static_cast<size_t>(kDims) * kCodesPerSeg, 128);
  d.nProto = 2;
  d.protoCodes.assign(kSegments * 2, 0);
  // Entry i of templateProto and of templateCode describe the same template, so both vectors need
  // the same length. Templates 1 and 2 share prototype 1.
  d.templateProto = {0, 1, 1};
  d.templateCode = {'1', '7', '7'};
  d.rows = {{0x100, 0, 3}};
  d.pairs = {{0x6F22, 0x6C49}};
  const std::vector<uint8_t> blob = WriteTemplateModel(d);
  HWTemplateModel m{};
  ASSERT_EQ(HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &m), 0);
  EXPECT_EQ(m.size, blob.size());
  EXPECT_EQ(m.nTemplate, 3u);
  EXPECT_EQ(HWX_CountEnabledTemplates(&m, 0x100, 0), 3u);
  EXPECT_EQ(HWX_IsSpecialCodeOn(0x400000, 0, &m, 0x6F22), 1);
  EXPECT_EQ(HWX_TableU16(HWX_ModelTable(&m, HW_SLOT_TRAD_SIMP), 3), 0x6C49);
  EXPECT_EQ(m.offsets[HW_SLOT_SHAPE_DATA], 0u) << "no shape-class data without its sources";
  // Now the third template has a prototype but no code, which the writer must refuse.
  d.templateCode.pop_back();
  EXPECT_THROW(WriteTemplateModel(d), std::runtime_error);
}

}  // namespace
}  // namespace hwmodel
