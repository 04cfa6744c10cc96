// The segment-sequence recogniser against a small model that the test
// builds from the stroke sources' capital letters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "distort.h"
#include "source_data.h"
#include "template/hw_seg_model.h"

namespace {

using Templates = std::map<u16, std::vector<std::vector<u8>>>;

// Stores the low byte first, whatever the host's byte order. It overwrites bytes and never grows
// the vector, so the caller must have sized m to at least at + 2.
void Put16(std::vector<u8>& m, u32 at, u32 v) {
  m[at] = static_cast<u8>(v);
  m[at + 1] = static_cast<u8>(v >> 8);
}

void Put32(std::vector<u8>& m, u32 at, u32 v) {
  Put16(m, at, v & 0xFFFFu);
  Put16(m, at + 2, v >> 16);
}

// Direction levels every 22.5°, length levels growing by about a third,
// distances growing with the level difference (directions circularly).
std::vector<u8> SegModel(const Templates& templates) {
  std::vector<u8> m(hwseg::kTemplateOffsets, 0);
  std::memcpy(m.data() + hwseg::kMagic, "HWZSeg", 6);
  // Whole degrees for the ratios 0/128 to 128/128, which covers 0 to 45 degrees: entry 64 is
  // atan(0.5) = 26.57, stored as 27.
  for (u32 k = 0; k <= 128; ++k)
    m[hwseg::kArctangent + k] = static_cast<u8>(std::lround(std::atan(k / 128.0) * 180 / std::acos(-1.0)));
  const u32 lengths[16] = {300,  600,  900,  1300, 1800,  2400,  3100,  4000,
                           5000, 6200, 7600, 9200, 11000, 13000, 15000, 17500};
  for (u32 k = 0; k < 16; ++k) {
    // Integer division drops the half degree, so the levels run 0, 22, 45, 67 and so on up to 337.
    Put16(m, hwseg::kAngleThresholds + 2 * k, k * 45 / 2);
    Put16(m, hwseg::kLengthThresholds + 2 * k, lengths[k]);
    for (u32 j = 0; j < 16; ++j) {
      // k and j are unsigned, so the smaller is taken from the larger to avoid wrapping.
      // Directions 0 and 15 have d = 15, which the next line folds to 16 - 15 = 1, a distance of
      // 10. Lengths do not fold: levels 0 and 15 are 120 apart, which still fits a byte.
      const u32 d = k > j ? k - j : j - k;
      m[hwseg::kDirectionDistance + 16 * k + j] = static_cast<u8>(10 * (d > 8 ? 16 - d : d));
      m[hwseg::kLengthDistance + 16 * k + j] = static_cast<u8>(8 * d);
    }
  }
  const u32 count = static_cast<u32>(templates.size());
  Put32(m, hwseg::kTemplateCount, count);
  // Six bytes per template: first all the 4-byte record offsets, then all the 2-byte codes,
  // starting at 4 * count.
  m.resize(hwseg::kTemplateOffsets + 6 * count, 0);
  u32 i = 0;
  // The map iterates in ascending code order, which the loader insists on: codes out of order are
  // refused.
  for (const auto& [code, variants] : templates) {
    // The record is appended at the current end, so its offset has to be taken before the first
    // push_back. A record is a variant count, then for each variant a length byte and its symbols;
    // counts and lengths above 255 would be cut to their low byte.
    Put32(m, hwseg::kTemplateOffsets + 4 * i, static_cast<u32>(m.size()));
    Put16(m, hwseg::kTemplateOffsets + 4 * count + 2 * i, code);
    m.push_back(static_cast<u8>(variants.size()));
    for (const std::vector<u8>& v : variants) {
      m.push_back(static_cast<u8>(v.size()));
      m.insert(m.end(), v.begin(), v.end());
    }
    ++i;
  }
  // Written last, since the total is known only once the records are appended.
  Put32(m, hwseg::kSize, static_cast<u32>(m.size()));
  return m;
}

// Flattens ink to x, y pairs. The pair 0xFFFF, 0 ends a stroke and 0xFFFF, 0xFFFF ends the ink, so
// a point at x = -1 with y = 0 or -1 would be taken for a mark.
std::vector<u16> InkOf(const strokes::Ink& ink) {
  std::vector<u16> out;
  for (const strokes::InkStroke& s : ink) {
    for (const InkPoint& p : s) {
      out.push_back(static_cast<u16>(p.x));
      out.push_back(static_cast<u16>(p.y));
    }
    out.insert(out.end(), {0xFFFF, 0});
  }
  out.insert(out.end(), {0xFFFF, 0xFFFF});
  return out;
}

std::vector<u16> InkOf(const strokes::Shape& shape) {
  strokes::Ink ink;
  for (const strokes::Stroke& s : shape) {
    strokes::InkStroke st;
    for (size_t k = 0; k < s.size(); ++k) {
      // Points every unit or so along each piece, as a pen reports them.
      const strokes::Point a = k == 0 ? s[0] : s[k - 1];
      // The first vertex yields one point, itself. A later piece gets one step per two source
      // units: a length of 10 gives 5 steps, 8 ink units apart after the scaling by 4. The minimum
      // of 1 keeps very short pieces from losing their end vertex.
      const int steps = k == 0 ? 1 : std::max(1, static_cast<int>(std::hypot(s[k].x - a.x, s[k].y - a.y) / 2));
      for (int j = 1; j <= steps; ++j) {
        // j starts at 1 and t reaches 1 at the last step, so a piece ends exactly on its vertex
        // and does not repeat the point where it began.
        const double t = static_cast<double>(j) / steps;
        st.push_back(InkPoint{static_cast<i16>(std::lround(4 * (a.x + (s[k].x - a.x) * t) + 100)),
                              static_cast<i16>(std::lround(4 * (a.y + (s[k].y - a.y) * t) + 100))});
      }
    }
    ink.push_back(st);
  }
  return InkOf(ink);
}

const strokes::ShapeLibrary& Letters() {
  // Loaded on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const strokes::SourceData data = strokes::LoadSourceData(INKREC_STROKE_DATA);
  return data.libraries.at("letters");
}

const std::string kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Every capital's source shapes, as symbol strings through the recogniser's
// own features.
std::vector<u8> LetterModel() {
  // Turning ink into symbols needs the quantiser and angle tables but no templates, so a model
  // without templates is enough to produce the real one's contents.
  const std::vector<u8> bare = SegModel({});
  auto context = std::make_unique<HWSegContext>();
  // Set by hand because HWX_SegFeatures is called directly here; the tests that go through
  // HWZ_RecognizeSeg leave it alone.
  context->levels16 = 1;
  EXPECT_EQ(HWX_LoadSegModel(bare.data(), &context->model), 0);
  Templates templates;
  for (const char c : kCapitals) {
    if (Letters().count(static_cast<u16>(c)) == 0) continue;
    for (const strokes::Shape& shape : Letters().at(static_cast<u16>(c))) {
      if (HWX_SegFeatures(InkOf(shape).data(), context.get()) == 0) continue;
      // The symbols are copied out before the next shape reuses the context. The map entry is
      // created only here, after a shape gave features, so no letter ends up with zero variants,
      // which the loader would refuse.
      templates[static_cast<u16>(c)].emplace_back(context->symbols, context->symbols + context->symbolCount);
    }
  }
  return SegModel(templates);
}

TEST(HwSegRecog, ReadsWriterLikeInkOfItsOwnLetters) {
  const std::vector<u8> model = LetterModel();
  auto context = std::make_unique<HWSegContext>();
  u32 right = 0;
  u32 inTopFive = 0;
  u32 total = 0;
  for (const char c : kCapitals) {
    if (Letters().count(static_cast<u16>(c)) == 0) continue;
    // Seeding by letter makes the distortions repeatable and independent of which other letters
    // have shapes.
    strokes::Rng rng(0x5E6ull + static_cast<u64>(c));
    for (int v = 0; v < 3; ++v) {
      const std::vector<u16> ink =
          InkOf(strokes::Distort(Letters().at(static_cast<u16>(c)).front(), rng, strokes::kTrainingDistortion));
      u16 out[2 * hwseg::kMaxCands] = {};
      const i32 n = HWZ_RecognizeSeg(context.get(), model.data(), ink.data(), out, 10, nullptr);
      ASSERT_GT(n, 0) << c;
      ++total;
      right += out[0] == static_cast<u16>(c) ? 1 : 0;
      for (i32 k = 0; k < 5 && k < n; ++k) inTopFive += out[k] == static_cast<u16>(c) ? 1 : 0;
      // out holds n codes followed by their n scores, so the score of candidate k is at n + k,
      // where n is the count returned and not the 10 asked for.
      for (i32 k = 1; k < n; ++k) EXPECT_LE(out[n + k - 1], out[n + k]) << "scores ascend";
    }
  }
  EXPECT_GE(total, 60u) << "most capitals have source shapes";
  // Compared as whole percentages without division: with all 26 letters total is 78, so right must
  // be at least 71 and inTopFive at least 75.
  EXPECT_GE(right * 100, total * 90) << right << " of " << total;
  EXPECT_GE(inTopFive * 100, total * 95) << inTopFive << " of " << total;

  // A code list narrows the search to its templates.
  const std::vector<u16> ink = InkOf(Letters().at('L').front());
  const u16 list[] = {'T', 'L', 0x1234, 0};
  u16 out[2 * hwseg::kMaxCands] = {};
  // The list ends at its zero. 0x1234 has no template, so two candidates come back although five
  // were allowed, and the first score is at out[2].
  ASSERT_EQ(HWZ_RecognizeSeg(context.get(), model.data(), ink.data(), out, 5, list), 2);
  EXPECT_EQ(out[0], 'L');
  EXPECT_EQ(out[2], 0) << "a template's own source matches it exactly";
}

TEST(HwSegRecog, QuantisersAnglesAndWarping) {
  const std::vector<u8> model = SegModel({});
  HWSegModel m{};
  ASSERT_EQ(HWX_LoadSegModel(model.data(), &m), 0);
  const u8* angles = model.data() + hwseg::kAngleThresholds;
  struct Level {
    i32 value;
    u32 want;
  } levels[] = {{0, 0}, {-5, 0}, {11, 0}, {12, 1}, {22, 1}, {340, 15}, {359, 15}, {180, 8}};
  // The nearest level wins and a tie goes down: 11 lies midway between 0 and 22 and gives 0, while
  // 12 gives 1. The scale does not wrap, so 359 stays at level 15 rather than returning to 0.
  for (const Level& l : levels) EXPECT_EQ(HWX_QuantizeLevel(l.value, angles), l.want) << l.value;
  // The same tie rule on lengths: 450 is midway between 300 and 600. Values past the last
  // threshold stay at level 15.
  EXPECT_EQ(HWX_QuantizeLevelU(450, model.data() + hwseg::kLengthThresholds), 0u);
  EXPECT_EQ(HWX_QuantizeLevelU(451, model.data() + hwseg::kLengthThresholds), 1u);
  EXPECT_EQ(HWX_QuantizeLevelU(60000, model.data() + hwseg::kLengthThresholds), 15u);
  const u8* atan = model.data() + hwseg::kArctangent;
  EXPECT_EQ(HWX_SignedAngle(10, 0, atan), 0);
  EXPECT_EQ(HWX_SignedAngle(0, 10, atan), 90);
  EXPECT_EQ(HWX_SignedAngle(0, -10, atan), -90);
  EXPECT_EQ(HWX_SignedAngle(-10, 0, atan), 180);
  // The difference is taken the short way round the circle: 340 degrees apart becomes 360 - 340 =
  // 20.
  EXPECT_EQ(HWX_AngleDiff(170, -170), 20);
  EXPECT_EQ(HWX_AngleDiff(-90, 90), 180);

  u32 work[2][256];
  const u8 a[3] = {0x20, 0x24, 0x28};
  const u8 b[5] = {0x20, 0x20, 0x24, 0x28, 0x28};
  EXPECT_EQ(HWX_SegDtw(a, 3, a, 3, &m, work), 0u);
  EXPECT_EQ(HWX_SegDtw(a, 3, b, 5, &m, work), 0u) << "repeats are absorbed";
  // The symbols of a in reverse, so a positive distance shows that order counts.
  const u8 c[3] = {0x28, 0x24, 0x20};
  EXPECT_GT(HWX_SegDtw(a, 3, c, 3, &m, work), 0u);
  u8 path[8][2];
  u32 pathLength = 0;
  const u8 d[4] = {0x20, 0x24, 0x05, 0x28};
  EXPECT_EQ(HWX_SegDtwTrace(a, 3, d, 4, &m, path, &pathLength), 240u / 6u) << "one skipped symbol of level 0";
  ASSERT_EQ(pathLength, 3u);
  // The last pair joins index 2 of a to index 3 of d, both 0x28; index 2 of d, the 0x05, has no
  // pair in the path.
  EXPECT_EQ(path[2][0], 2u);
  EXPECT_EQ(path[2][1], 3u);
  EXPECT_EQ(HWX_SegDtwTail(b, 1, 3), 2u * 240u * 3u);
}

TEST(HwSegRecog, BrokenModelsAndRequestsAreRefused) {
  // With two templates the codes start at kTemplateOffsets + 8, so writing 'C' there puts it ahead
  // of 'B'. The blob ends with B's second variant, 2, 0x34, 0x35, which makes size - 3 its length
  // byte.
  const std::vector<u8> good = SegModel({{'A', {{0x21, 0x22}}}, {'B', {{0x33}, {0x34, 0x35}}}});
  using Edit = std::function<void(std::vector<u8>&)>;
  struct Case {
    const char* what;
    Edit edit;
  } cases[] = {
      {"a wrong magic", [](std::vector<u8>& m) { m[9] = 'G'; }},
      {"a size below the tables", [](std::vector<u8>& m) { Put32(m, 0, 800); }},
      {"more templates than the size holds", [](std::vector<u8>& m) { Put32(m, 36, 100000); }},
      {"codes out of order", [](std::vector<u8>& m) { Put16(m, hwseg::kTemplateOffsets + 8, 'C'); }},
      {"a template offset past the end", [](std::vector<u8>& m) { Put32(m, hwseg::kTemplateOffsets, 0x7FFFFFFF); }},
      {"a variant running past the end", [](std::vector<u8>& m) { m[m.size() - 3] = 9; }},
      {"a template with no variant",
       [](std::vector<u8>& m) { m[m[hwseg::kTemplateOffsets] | (m[hwseg::kTemplateOffsets + 1] << 8)] = 0; }},
  };
  HWSegModel view{};
  ASSERT_EQ(HWX_LoadSegModel(good.data(), &view), 0);
  EXPECT_EQ(HWX_FindSegTemplate(&view, 'B'), 1);
  EXPECT_EQ(HWX_FindSegTemplate(&view, 'C'), -1);
  auto context = std::make_unique<HWSegContext>();
  const std::vector<u16> ink = InkOf(Letters().at('L').front());
  u16 out[2 * hwseg::kMaxCands];
  for (const Case& c : cases) {
    // Each case edits a fresh copy, so a refusal comes from that one defect.
    std::vector<u8> m = good;
    c.edit(m);
    EXPECT_EQ(HWX_LoadSegModel(m.data(), &view), 13) << c.what;
    // The recogniser passes on the loader's 13 as a negative, which keeps it apart from candidate
    // counts and from the -1 for bad arguments.
    EXPECT_EQ(HWZ_RecognizeSeg(context.get(), m.data(), ink.data(), out, 5, nullptr), -13) << c.what;
  }
  EXPECT_EQ(HWX_LoadSegModel(nullptr, &view), 13);
  EXPECT_EQ(HWX_SegHeaderSize(), 44u);
  EXPECT_EQ(HWZ_RecognizeSeg(context.get(), nullptr, ink.data(), out, 5, nullptr), -13);
  EXPECT_EQ(HWZ_RecognizeSeg(nullptr, good.data(), ink.data(), out, 5, nullptr), -1);
  EXPECT_EQ(HWZ_RecognizeSeg(context.get(), good.data(), nullptr, out, 5, nullptr), -1);
  EXPECT_EQ(HWZ_RecognizeSeg(context.get(), good.data(), ink.data(), out, 0, nullptr), -1);
  EXPECT_EQ(HWZ_RecognizeSeg(context.get(), good.data(), ink.data(), out, 31, nullptr), -1);
  const u16 empty[] = {0xFFFF, 0, 0xFFFF, 0xFFFF};
  EXPECT_EQ(HWZ_RecognizeSeg(context.get(), good.data(), empty, out, 5, nullptr), 0);
  // The second stroke has no pen-up of its own; the end mark closes it.
  const u16 dots[] = {5, 5, 0xFFFF, 0, 9, 9, 0xFFFF, 0xFFFF};
  EXPECT_EQ(HWZ_RecognizeSeg(context.get(), good.data(), dots, out, 5, nullptr), 0) << "strokes of one point drop";
  // More than 507 points and 64 strokes: the copy stops at its limits.
  std::vector<u16> many;
  // 1000 points in 100 strokes, well over both limits; s % 3 makes a third of the strokes flat.
  for (u32 s = 0; s < 100; ++s) {
    for (u32 k = 0; k < 10; ++k)
      many.insert(many.end(), {static_cast<u16>(10 * s + 3 * k), static_cast<u16>(5 * k * (s % 3))});
    many.insert(many.end(), {0xFFFF, 0});
  }
  many.insert(many.end(), {0xFFFF, 0xFFFF});
  EXPECT_GE(HWZ_RecognizeSeg(context.get(), good.data(), many.data(), out, 5, nullptr), 0);
  EXPECT_LE(context->pointCount, hwseg::kMaxPoints);
  EXPECT_LE(context->featureCount, hwseg::kMaxFeaturePoints);
}

}  // namespace
