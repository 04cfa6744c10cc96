/*
 * Checks the template search on small hand-built models whose distances can be worked out on
 * paper. The builders write a model blob; Search opens it, puts the feature bytes at the start of
 * a work area, runs the staged search and decodes the candidates left in that same area. Tests of
 * this kind compare whole result lists for segment, plain and four-bit models, for clusters and
 * for work areas that are too small. The others call the helpers for counting, range matching,
 * selection, deduplication and script conversion directly, with inputs at their limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/hw_model_writer.h"
#include "template/hw_classify.h"
#include "template/hw_stages.h"

namespace {

constexpr u32 kAny = 0xFFFFFFFFu;
// In SpecialRows these two codes say which script group a row describes. Templates belong to the
// group through the row's mode mask, not by carrying the code themselves.
constexpr u16 kTradCode = 0x6F22;
constexpr u16 kSimpCode = 0x6C49;
constexpr u8 kFeatures[4] = {10, 20, 30, 40};
constexpr u16 kFirstCode = 0x41;

using Edit = std::function<void(HWModelWriter&)>;

// Four one-dimension segments with two centroids each: centroid 0 equals
// the feature, centroid 1 lies s + 1 above it. Prototype p takes centroid 1
// exactly in the segments of its set bits, so with squared differences its
// distance is the sum of 1, 4, 9 and 16 over those bits. Prototype p is
// template p and carries code 'A' + p. Range row 0 (mode 0x1) enables
// templates 0-7, row 1 (mode 0x2) templates 8-15.
std::vector<u8> StagedModel(const Edit& edit = [](HWModelWriter&) {}) {
  HWModelWriter w(4);
  // The byte at 60 picks the back end: 8 is the segment search, while other models in these tests
  // put 0 for plain prototype rows and 4 for packed nibbles.
  w.U8(60, 8);
  w.U32(76, 16);
  w.Table(HW_SLOT_SEG_LAYOUT, {4, 0, 0, 0, 1, 1, 1, 1, 2, 0, 2, 0, 2, 0, 2, 0});
  std::vector<u8> books(262, 0);
  for (u32 s = 0; s < 4; ++s) {
    books[2 * s] = kFeatures[s];
    books[2 * s + 1] = static_cast<u8>(kFeatures[s] + s + 1);
  }
  w.Table(HW_SLOT_CODEBOOKS, books);
  std::vector<u8> protos(64);
  std::vector<u16> codes(16);
  for (u32 p = 0; p < 16; ++p) {
    // Codes are stored segment by segment, 16 templates in a row. Template 5 is binary 0101, so it
    // gets 1 at entries 5 and 37 and 0 at 21 and 53.
    for (u32 s = 0; s < 4; ++s) protos[s * 16 + p] = static_cast<u8>((p >> s) & 1);
    codes[p] = static_cast<u16>(kFirstCode + p);
  }
  w.Table(HW_SLOT_PROTO_CODES, protos);
  w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes(codes));
  w.Table(HW_SLOT_RANGE_C, U32Bytes({0x1, 0x2}));
  w.Table(HW_SLOT_RANGE_C + 1, U32Bytes({kAny, kAny}));
  w.Table(HW_SLOT_RANGE_C + 2, U32Bytes({0, 8}));
  w.Table(HW_SLOT_RANGE_C + 3, U32Bytes({8, 8}));
  w.U16(618, 2);
  const i16 ends[4] = {1, 2, 3, 4};
  // Row 0 serves searches with a code set. A mode search uses row 1 plus the index of the last
  // threshold not above its template count: 8 templates reach only threshold 0 and use row 1, 16
  // reach 14 and use row 4. The first three numbers say how many candidates survive a stage, the
  // fourth is the batch size of the final rescoring.
  const i16 schedule[5][4] = {{4, 2, 1, 1}, {8, 8, 8, 8}, {8, 8, 8, 8}, {8, 8, 8, 8}, {8, 4, 2, 1}};
  const i16 thresholds[4] = {0, 10, 12, 14};
  for (u32 k = 0; k < 4; ++k) {
    w.U16(634 + 2 * k, static_cast<u16>(ends[k]));
    w.U16(682 + 2 * k, static_cast<u16>(thresholds[k]));
    for (u32 row = 0; row < 5; ++row) w.U16(642 + 8 * row + 2 * k, static_cast<u16>(schedule[row][k]));
  }
  // Runs after the defaults and before Build, so an edit can replace any field or table set above.
  edit(w);
  return w.Build();
}

// A stored distance table with cost f(d) at entry 256 + d.
Edit StoredDistances(const std::function<u16(i32)>& f) {
  // f is copied into the lambda because the returned edit can outlive the caller's argument.
  return [f](HWModelWriter& w) {
    std::vector<u16> table(512);
    for (i32 d = -256; d < 256; ++d) table[static_cast<u32>(256 + d)] = f(d);
    w.Table(HW_SLOT_DIST_TABLE, U16Bytes(table));
    w.U8(57, 2);
  };
}

// A candidate split into its two halves. In search results index is the template index, although
// HWCandCode reads it: template 8 comes back as 8, not as its code 0x49.
struct Cand {
  u16 index;
  u16 distance;
  bool operator==(const Cand&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints readable pairs
// instead of raw bytes.
void PrintTo(const Cand& c, std::ostream* os) { *os << "{" << c.index << ", " << c.distance << "}"; }

// The staged search over features (and packed nibbles) written into the
// stage area, nCand wanted.
std::vector<Cand> Search(const std::vector<u8>& blob, const std::vector<u8>& features, u32 mode, u32 nCand,
                         const std::vector<u16>* codeSet = nullptr, u32 workSize = 8192) {
  HWTemplateModel model{};
  // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
  // function that returns a vector.
  EXPECT_EQ(HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &model), 0);
  // The u32 elements give the work area its alignment. The buffer has the full 8192 bytes in each
  // call; a smaller workSize only tells the search that it has less room.
  std::vector<u32> area(2048, 0);
  u8* work = reinterpret_cast<u8*>(area.data());
  for (size_t d = 0; d < features.size(); ++d) work[d] = features[d];
  const i32 n =
      HWX_ClassifyStaged(&model, work, workSize, mode, kAny, nCand, codeSet != nullptr ? codeSet->data() : nullptr,
                         codeSet != nullptr ? static_cast<i32>(codeSet->size()) : 0);
  const HWXCandidate* c = reinterpret_cast<const HWXCandidate*>(work + HWX_CandidateAreaOffset(model.dims, &model));
  std::vector<Cand> out;
  for (i32 i = 0; i < n; ++i) out.push_back({HWCandCode(c[i]), HWCandDistance(c[i])});
  return out;
}

std::vector<Cand> Staged(const std::vector<u8>& blob, u32 mode, const std::vector<u16>* codeSet = nullptr,
                         u32 workSize = 8192) {
  // Ten is more than the 8 candidates that the widest schedule row lets through, so the stages
  // shorten the list and not the wanted count.
  return Search(blob, std::vector<u8>(kFeatures, kFeatures + 4), mode, 10, codeSet, workSize);
}

TEST(HwClassify, StagesCutBySchedule) {
  // Templates 3, 5 and 12 have full distances 5, 10 and 25. Row 0 keeps all three on segment 0,
  // then 5 and 12 (1 and 0 against 5 for template 3), then 12 alone (9 against 10), so the
  // farthest in full wins.
  const std::vector<u16> someCodes = {kFirstCode + 3, kFirstCode + 5, kFirstCode + 12};
  const std::vector<u16> noCodes = {0x7000};
  // Template 8 gets the code of template 0. On row 4 exactly these two reach the last stage, so
  // the doubled code is met there.
  const auto sameCodeAs0 = [](HWModelWriter& w) {
    std::vector<u16> codes(16);
    for (u32 p = 0; p < 16; ++p) codes[p] = static_cast<u16>(kFirstCode + p);
    codes[8] = kFirstCode;
    w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes(codes));
  };
  struct Case {
    std::string name;
    std::vector<u8> model;
    u32 mode;
    const std::vector<u16>* codeSet;
    std::vector<Cand> want;
  };
  // Lists run from nearest to farthest. Template 6 has bits 1 and 2 set, so it costs 4 + 9 = 13;
  // with |d| as the cost it is 2 + 3 = 5, and templates 3 (1 + 2) and 4 (3) tie.
  const std::vector<Case> cases = {
      {"eight templates use row 1 and all come back by full distance",
       StagedModel(),
       0x1,
       nullptr,
       {{0, 0}, {1, 1}, {2, 4}, {3, 5}, {4, 9}, {5, 10}, {6, 13}, {7, 14}}},
      // Row 4: 8 by segment 0, then 4, then 2, then 2 x 1 sorted; template 1
      // is nearer in full than 8 but loses the first cut.
      {"sixteen templates use row 4 and each stage cuts", StagedModel(), 0x3, nullptr, {{0, 0}, {8, 16}}},
      {"a mode enabling no range finds nothing", StagedModel(), 0x4, nullptr, {}},
      {"a code set searches every template on row 0", StagedModel(), 0x4, &someCodes, {{12, 25}}},
      {"a code set of absent codes finds nothing", StagedModel(), 0x3, &noCodes, {}},
      {"equal distances rank the smaller index first",
       StagedModel(StoredDistances([](i32 d) { return static_cast<u16>(d < 0 ? -d : d); })),
       0x1,
       nullptr,
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}, {6, 5}, {7, 6}}},
      {"distances saturate at 65535",
       StagedModel([](HWModelWriter& w) {
         StoredDistances([](i32) { return static_cast<u16>(40000); })(w);
         // The first stage now sums all four segments: 4 x 40000 = 160000 does not fit in 16 bits.
         // With all distances at the cap, the index alone decides the order.
         w.U16(634 + 2 * 0, 4);
       }),
       0x1,
       nullptr,
       {{0, 65535}, {1, 65535}, {2, 65535}, {3, 65535}, {4, 65535}, {5, 65535}, {6, 65535}, {7, 65535}}},
      {"a second template of a code is dropped", StagedModel(sameCodeAs0), 0x3, nullptr, {{0, 0}}},
      {"a group template keeps its code twice",
       StagedModel([&](HWModelWriter& w) {
         sameCodeAs0(w);
         // Mask 0x2 covers templates 8-15, so template 8 is in the traditional group and template
         // 0 is not. Their equal codes then do not count as a duplicate.
         w.SpecialRows({{kTradCode, 0x2, kAny}});
       }),
       0x3,
       nullptr,
       {{0, 0}, {8, 16}}},
      {"segment ends past the layout stop at its last segment",
       StagedModel([](HWModelWriter& w) {
         // Each stage then covers all four segments, and as row 1 cuts nothing, the list equals
         // that of the first case.
         for (u32 k = 0; k < 4; ++k) w.U16(634 + 2 * k, 90);
       }),
       0x1,
       nullptr,
       {{0, 0}, {1, 1}, {2, 4}, {3, 5}, {4, 9}, {5, 10}, {6, 13}, {7, 14}}},
      // Plain: the prototype rows hold the values 0 or 1 themselves, and the
      // survivors are rescored with (value - feature)².
      {"a plain back-end model reads the prototype rows as values",
       StagedModel([](HWModelWriter& w) { w.U8(60, 0); }),
       0x1,
       nullptr,
       {{7, 2883}, {6, 2902}, {5, 2922}, {4, 2941}, {3, 2942}, {2, 2961}, {1, 2981}, {0, 3000}}},

  };
  for (const Case& c : cases) EXPECT_EQ(Staged(c.model, c.mode, c.codeSet), c.want) << c.name;
}

// Two pairs of dimensions. Each value v packs to the nibble v >> 4 on both
// halves, and nibble k stands for the level 16k + 8. Features {10, 20, 30,
// 40} pack to {0x01, 0x12}.
std::vector<u8> QuantModel() {
  HWModelWriter w(4);
  w.U8(60, 4);
  w.U32(76, 4);
  std::vector<u8> packing(512);
  // The first dimension of a pair takes the high nibble from its table, the second the low one. 30
  // is 0x1E and 40 is 0x28, so the second pair packs to 0x12.
  for (u32 v = 0; v < 256; ++v) packing[v] = packing[256 + v] = static_cast<u8>(((v >> 4) << 4) | (v >> 4));
  w.Table(HW_SLOT_SEG_LAYOUT, packing);
  std::vector<u8> levels(64);
  for (u32 k = 0; k < 16; ++k) {
    // A pair has 32 levels, 16 for its first dimension and then 16 for its second. Nibble 1 covers
    // the values 16 to 31 and stands for 24.
    for (u32 pair = 0; pair < 2; ++pair)
      levels[32 * pair + k] = levels[32 * pair + 16 + k] = static_cast<u8>(16 * k + 8);
  }
  w.Table(HW_SLOT_CODEBOOKS, levels);
  w.Table(HW_SLOT_PROTO_CODES, {0x01, 0x00, 0x01, 0x11, 0x12, 0x12, 0x33, 0x11});
  w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes({'a', 'b', 'c', 'd'}));
  w.RangeC({{0x1, 0, 4}});
  w.Stages({1, 2, 2, 2}, 8);
  return w.Build();
}

TEST(HwClassify, PlainRefinementStopsOnceEnoughCodesAreAccepted) {
  // Batches of 2 by stage distance (100 - set bits): {7, 3}, then {5, 6};
  // four accepted, so 4 (2941, one bit) is never rescored.
  const std::vector<u8> blob = StagedModel([](HWModelWriter& w) {
    w.U8(60, 0);
    w.U16(642 + 8 * 1 + 2 * 3, 2);
  });
  const std::vector<u8> features(kFeatures, kFeatures + 4);
  // Template 7 costs 81 + 361 + 841 + 1600 = 2883. Template 3 is returned although template 4 is
  // nearer by 1, which is the price of stopping early.
  EXPECT_EQ(Search(blob, features, 0x1, 4), (std::vector<Cand>{{7, 2883}, {6, 2902}, {5, 2922}, {3, 2942}}));
  // The first batch gives two of the three wanted, so the second is rescored as a whole. The four
  // are then sorted and template 3 falls off the end.
  EXPECT_EQ(Search(blob, features, 0x1, 3), (std::vector<Cand>{{7, 2883}, {6, 2902}, {5, 2922}}));
}

TEST(HwClassify, FourBitBackEndRescoresThroughTheLevels) {
  // Nibble distances 0, 1, 3, 2; rescored (level - feature)²: 56, 184, 952, 504.
  const std::vector<u8> features = {10, 20, 30, 40, 0x01, 0x12};
  // The packed bytes follow the four plain ones, where the projection also puts them. Template 1
  // unpacks to the levels 8, 8, 24, 40, so it costs 4 + 144 + 36 + 0 = 184.
  EXPECT_EQ(Search(QuantModel(), features, 0x1, 10), (std::vector<Cand>{{0, 56}, {1, 184}, {3, 504}, {2, 952}}));
  EXPECT_EQ(Search(QuantModel(), features, 0x1, 2), (std::vector<Cand>{{0, 56}, {1, 184}}));
  HWTemplateModel model{};
  const std::vector<u8> blob = QuantModel();
  ASSERT_EQ(HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &model), 0);
  std::vector<u8> table(256);
  // Holds the distance of each possible packed byte from 0x12, nibble by nibble: 0xF0 gives |15 -
  // 1| + |0 - 2| = 16.
  HWX_BuildPairL1Table(0x12, table.data());
  EXPECT_EQ(table[0x12], 0);
  EXPECT_EQ(table[0x00], 3);
  EXPECT_EQ(table[0xF0], 16);
}

// Sixteen dimensions, features all 100; prototype p holds 100 + p in every
// dimension. Clusters of two templates each sit 0, 50 and 100 away.
// Table A (mode 0x10) holds the clusters of templates 0-5; table C (mode
// 0x20) enables templates 4 and 5 directly.
std::vector<u8> ClusterModel(i16 keep) {
  HWModelWriter w(16);
  w.U32(76, 6);
  w.U32(84, 0x10);
  std::vector<u8> protos(16 * 6);
  for (u32 j = 0; j < 16; ++j) {
    // Template p is p away in each of 16 dimensions, so its squared distance is 16 x p x p, which
    // is 144 for template 3.
    for (u32 p = 0; p < 6; ++p) protos[j * 6 + p] = static_cast<u8>(100 + p);
  }
  w.Table(HW_SLOT_PROTO_CODES, protos);
  w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes({'a', 'b', 'c', 'd', 'e', 'f'}));
  w.Table(HW_SLOT_CLUSTER_FIRST, U16Bytes({0, 2, 4}));
  w.Table(HW_SLOT_CLUSTER_COUNT, {2, 2, 2});
  // The centroids deliberately differ from their members: templates 2 and 3 hold 102 and 103, yet
  // their cluster sits at 150. The choice of clusters thus shows apart from the members' own
  // distances.
  std::vector<u8> centroids(48);
  for (u32 i = 0; i < 16; ++i) {
    centroids[i] = 100;
    centroids[16 + i] = 150;
    centroids[32 + i] = 200;
  }
  w.Table(HW_SLOT_CLUSTER_CENTROID, centroids);
  const std::vector<u32> rowA[6] = {{0x10}, {kAny}, {0}, {3}, {0}, {6}};
  for (u32 c = 0; c < 6; ++c) w.Table(HW_SLOT_RANGE_A + c, U32Bytes(rowA[c]));
  w.U16(610, 1);
  w.RangeC({{0x20, 4, 2}});
  w.Stages({2, 4, 8, 16}, 8);
  // The number of clusters kept has one entry per schedule row. All four get the same value, so
  // the result does not depend on the row picked.
  for (u32 k = 0; k < 4; ++k) w.U16(690 + 2 * k, static_cast<u16>(keep));
  return w.Build();
}

TEST(HwClassify, ExtendedSearchTakesTheMembersOfTheNearestClusters) {
  const std::vector<u8> features(16, 100);
  struct Case {
    const char* what;
    i16 keep;
    u32 mode;
    std::vector<Cand> want;
  } cases[] = {
      {"two clusters kept leave templates 4 and 5 out", 2, 0x10, {{0, 0}, {1, 16}, {2, 64}, {3, 144}}},
      {"three clusters kept take every member", 3, 0x10, {{0, 0}, {1, 16}, {2, 64}, {3, 144}, {4, 256}, {5, 400}}},
      {"table C appends its templates after the members", 1, 0x30, {{0, 0}, {1, 16}, {4, 256}, {5, 400}}},
      {"without an extended bit only table C is searched", 3, 0x20, {{4, 256}, {5, 400}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Search(ClusterModel(c.keep), features, c.mode, 10), c.want) << c.what;
  EXPECT_EQ(HWX_L1Distance(std::vector<u8>(16, 3).data(), std::vector<u8>(16, 1).data()), 32u);
}

TEST(HwClassify, OverflowKeepsTheBestHalfByFirstStage) {
  // Room for 4 candidates: each overflow keeps the 2 best on segment 0, so
  // template 1 (odd, 1 on segment 0) never survives.
  const std::vector<u8> blob = StagedModel();
  HWTemplateModel model{};
  ASSERT_EQ(HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &model), 0);
  const u32 x = HWX_CandidateAreaOffset(4, &model);
  EXPECT_EQ(x, 1544u);
  // Entries take 4 bytes, so 16 bytes hold 4. Templates 0 to 3 shrink to 0 and 2; templates 4 and
  // 6 tie with them on segment 0 but lose by index.
  EXPECT_EQ(Staged(blob, 0x1, nullptr, x + 16), (std::vector<Cand>{{0, 0}, {2, 4}}));
  // Room for a single entry, or an area that ends before the candidate offset, gives an empty list
  // and no partial result.
  EXPECT_EQ(Staged(blob, 0x1, nullptr, x + 4), std::vector<Cand>{});
  EXPECT_EQ(Staged(blob, 0x1, nullptr, x - 1), std::vector<Cand>{});
}

TEST(HwClassify, ClassifyCopiesAndZeroFills) {
  const std::vector<u8> blob = StagedModel();
  HWTemplateModel model{};
  ASSERT_EQ(HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &model), 0);
  std::vector<u32> area(2048, 0);
  HWXContext context{kAny, 0x1, 3, 8192, reinterpret_cast<u8*>(area.data()), &model, nullptr};
  for (u32 d = 0; d < 4; ++d) context.work[d] = kFeatures[d];
  // One entry more than the three wanted: the marker in the fourth must survive, which shows that
  // nothing is written past the wanted count.
  std::vector<HWXCandidate> out(4, 0xDEADu);
  EXPECT_EQ(HWX_Classify(nullptr, &model, &context, out.data(), nullptr, 0), 3);
  // An entry has the distance in its upper 16 bits and the template index in the lower 16, so
  // plain numeric order ranks by distance first and by index on a tie.
  EXPECT_EQ(out, (std::vector<HWXCandidate>{0, (1u << 16) | 1, (4u << 16) | 2, 0xDEADu}));
  context.mode = 0x4;
  EXPECT_EQ(HWX_Classify(nullptr, &model, &context, out.data(), nullptr, 0), 0);
  EXPECT_EQ(out, (std::vector<HWXCandidate>{0, 0, 0, 0xDEADu}));
  context.work += 2;  // misaligned
  EXPECT_EQ(HWX_Classify(nullptr, &model, &context, out.data(), nullptr, 0), 0);
}

TEST(HwClassify, EnabledCountsPickTheScheduleRow) {
  const std::vector<u8> blob = StagedModel([](HWModelWriter& w) {
    // The second row has mask 0, which every mode would contain; it must add nothing, and mode 0x0
    // counts 0. Mode 0x6 gets 8 templates from table C and 3 from here.
    w.Table(HW_SLOT_RANGE_D, U32Bytes({0x6, 0x0}));
    w.Table(HW_SLOT_RANGE_D + 1, U32Bytes({kAny, kAny}));
    w.Table(HW_SLOT_RANGE_D + 2, U32Bytes({0, 0}));
    w.Table(HW_SLOT_RANGE_D + 3, U32Bytes({3, 5}));
    w.U16(620, 2);
  });
  HWTemplateModel model{};
  ASSERT_EQ(HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &model), 0);
  struct Case {
    u32 mode;
    u32 count;
    i32 row;
  };
  // Table D rows count only when their whole nonzero mask is in the mode.
  for (const Case& c : std::vector<Case>{{0x0, 0, 0},
                                         {0x1, 8, 0},
                                         {0x2, 8, 0},
                                         {0x4, 0, 0},
                                         {0x3, 16, 3},
                                         {0x6, 11, 1},
                                         {0x7, 19, 3},
                                         {0xFFFFFFFF, 19, 3}}) {
    EXPECT_EQ(HWX_CountEnabledTemplates(&model, c.mode, kAny), c.count) << c.mode;
    EXPECT_EQ(HWX_PickScheduleForMode(&model, c.mode, kAny), c.row) << c.mode;
  }
  // A count equal to a threshold already reaches it, so 12 gives index 2, and 13 stays there
  // because the next threshold is 14.
  EXPECT_EQ(HWX_PickSchedule(12, &model), 2);
  EXPECT_EQ(HWX_PickSchedule(13, &model), 2);
}

TEST(HwClassify, CodeRangesMatchByKindAndSubId) {
  const std::vector<u8> masks = U32Bytes({0x3, 0x4});
  const std::vector<u8> subIds = U32Bytes({kAny, 7});
  const std::vector<u8> firsts = U32Bytes({10, 20});
  const std::vector<u8> counts = U32Bytes({5, 5});
  struct Case {
    const char* name;
    u32 index, mode, subLang;
    i32 kind, want;
  };
  for (const Case& c : std::vector<Case>{
           {"a shared bit matches kind 1", 10, 0x1, 0, 1, 1},
           {"a shared bit is not enough for kind 0", 10, 0x1, 0, 0, 0},
           {"the whole mask matches kind 0", 14, 0x3, 0, 0, 1},
           {"the range end is outside", 15, 0x3, 0, 1, 0},
           {"another sub-id does not match", 20, 0x4, 6, 1, 0},
           {"the row's sub-id matches", 24, 0x4, 7, 1, 1},
           {"any sub-id matches every row", 20, 0x4, kAny, 1, 1},
           {"an unknown kind never matches", 10, 0x3, 0, 2, 0},
       }) {
    EXPECT_EQ(HWX_InCodeRange(c.index, c.mode, c.subLang, masks.data(), subIds.data(), firsts.data(), counts.data(), 2,
                              c.kind),
              c.want)
        << c.name;
  }
}

TEST(HwClassify, SelectAndSort) {
  const std::vector<u32> input = {50, 10, 70, 30, 90, 20, 80, 60, 40};
  for (i32 k = 0; k <= 9; ++k) {
    std::vector<u32> v = input;
    // Only the set of the k smallest is checked, not their order, so the head is sorted before
    // comparing. k runs from none to all nine.
    HWX_SelectSmallest(v.data(), k, 9);
    std::vector<u32> head(v.begin(), v.begin() + k);
    std::sort(head.begin(), head.end());
    std::vector<u32> want = input;
    std::sort(want.begin(), want.end());
    want.resize(static_cast<size_t>(k));
    EXPECT_EQ(head, want) << k;
  }
  std::vector<u32> v = input;
  HWX_SortCandidates(v.data(), 9);
  EXPECT_EQ(v, (std::vector<u32>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

TEST(HwClassify, GroupTagsAndDedup) {
  const std::vector<u8> blob = StagedModel([](HWModelWriter& w) {
    w.SpecialRows({{kTradCode, 0x1, kAny}, {kSimpCode, 0x2, kAny}});
  });
  HWTemplateModel model{};
  ASSERT_EQ(HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &model), 0);
  const std::vector<HWXCandidate> cands = {3, 9, 20};
  std::vector<u32> flags(3, 0);
  HWX_TagScriptGroups(cands.data(), flags.data(), 3, &model, nullptr);
  // Template 3 lies in the range of mode 0x1 and 9 in that of 0x2, while 20 is in neither. A flag
  // word also carries the entry itself.
  EXPECT_EQ(flags, (std::vector<u32>{3 | HW_TRAD_FLAG, 9 | HW_SIMP_FLAG, 20}));

  // Without a table the codes are the entries themselves.
  std::vector<HWXCandidate> list = {0x41, 0x20, 0x42, (5u << 16) | 0x41, 0x3005, 0x43};
  EXPECT_EQ(HWX_DedupCandidates(list.data(), 6, nullptr, &model, nullptr), 3);
  list.resize(3);
  // The second 0x41 is dropped despite its distance of 5, so duplicates are found by code alone.
  // 0x20 and 0x3005 go as well.
  EXPECT_EQ(list, (std::vector<HWXCandidate>{0x41, 0x42, 0x43}));
  std::vector<HWXCandidate> space = {0x20, 0x41};
  // At the head of the list 0x20 is kept, unlike in second place above.
  EXPECT_EQ(HWX_DedupCandidates(space.data(), 2, nullptr, &model, nullptr), 2);
  EXPECT_EQ(HWX_DedupCandidates(space.data(), 0, nullptr, &model, nullptr), 0);
}

TEST(HwClassify, ConvertScriptMapsGroups) {
  // Keys 0x5000 (twice), 0x9000; values 0x100, 0x101, 0x100.
  std::vector<u8> pairs = U32Bytes({3});
  for (const std::vector<u8>& part : {U16Bytes({0x5000, 0x5000, 0x9000}), U16Bytes({0x100, 0x101, 0x100})}) {
    // The table is a count, then all keys in ascending order, then all values; entry i of both
    // halves forms a pair.
    pairs.insert(pairs.end(), part.begin(), part.end());
  }
  const u32 d = 7u << 16;
  struct Case {
    const char* name;
    std::vector<HWXCandidate> cands;
    std::vector<u32> flags;
    std::vector<HWXCandidate> want;
  };
  for (const Case& c : std::vector<Case>{
           {"a traditional code takes every paired simplified code",
            {d | 0x5000},
            {HW_TRAD_FLAG},
            {d | 0x100, d | 0x101}},
           {"a traditional code without pair is dropped", {0x5001, 0x41}, {HW_TRAD_FLAG, 0}, {0x41}},
           {"a simplified code takes every traditional key once",
            {d | 0x100},
            {HW_SIMP_FLAG},
            {d | 0x5000, d | 0x9000}},
           {"an unflagged code passes even when already present", {0x9000, 0x100}, {HW_TRAD_FLAG, 0}, {0x100, 0x100}},
           {"a high code is found by unsigned order", {0x9000}, {HW_TRAD_FLAG}, {0x100}},
       }) {
    // The list may grow, up to 32 entries.
    std::vector<HWXCandidate> cands = c.cands;
    // Conversion works in place and one entry can become several, so the buffer needs room for the
    // full output, while the flags cover only the input.
    cands.resize(HW_MAX_CONVERTED);
    std::vector<u32> flags = c.flags;
    const i32 n =
        HWX_ConvertScript(cands.data(), flags.data(), static_cast<i32>(c.cands.size()), pairs.data(), nullptr);
    cands.resize(static_cast<size_t>(n));
    // 0x9000 is negative as a signed 16-bit number and would sort before 0x5000, so a signed key
    // search could miss it.
    EXPECT_EQ(cands, c.want) << c.name;
  }
  std::vector<HWXCandidate> many(40, 0x41);
  std::vector<u32> noFlags(40, 0);
  EXPECT_EQ(HWX_ConvertScript(many.data(), noFlags.data(), 40, pairs.data(), nullptr), 32);
}

}  // namespace
