/*
 * Checks the reader of a binary recognition model: a header of fixed offsets followed by tables
 * found through numbered slots. Each test describes a model with HWModelWriter, builds its bytes
 * and opens them, and the queries then work from the opened model. Opening validates the counts
 * and ranges across tables before anything uses them, so a large part of the code consists of
 * models with one thing wrong. The later tests cover rows that tie a character code to a mode bit
 * and a sub-language, which decide whether special codes and folding are switched on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/hw_model_writer.h"
#include "template/hw_model.h"

namespace {

// As the sub-language of a row this value matches any sub-language.
constexpr u32 kAny = 0xFFFFFFFFu;

// The special rows of the built-in model.
const std::vector<HWSpecialRowSpec> kBuiltInSpecials = {
    {0x56FD, 0x1, kAny},        {0x4E8D, 0x2, kAny},        {0x570B, 0x4, kAny},        {0x4E42, 0x8, kAny},
    {0x0030, 0x100, kAny},      {0x0061, 0x400, kAny},      {0x0041, 0x200, kAny},      {0x0008, 0x8000, kAny},
    {0x001A, 0x8000000, kAny},  {0x9AD8, 0x10000, kAny},    {0x002E, 0x2000, kAny},     {0x002C, 0x800, kAny},
    {0x0063, 0x20000000, kAny}, {0x0043, 0x40000000, kAny}, {0xFF26, 0x80000000, kAny}, {0x6F22, 0x400000, kAny},
    {0x6C49, 0x800000, kAny},
};

// Callers keep the byte vector in a local of its own that outlives the model, instead of passing a
// temporary. The failure check does not stop the test, so a refused model would also show up in
// the checks that follow.
HWTemplateModel Open(const std::vector<u8>& bytes) {
  HWTemplateModel m{};
  EXPECT_EQ(HWX_OpenModel(bytes.data(), static_cast<u32>(bytes.size()), &m), 0);
  return m;
}

TEST(HWModel, HeaderFieldsAreReadLittleEndian) {
  HWModelWriter w;
  w.U8(60, 0xC3);  // bits 2-3 clear: plain byte distances
  w.U8(61, 4);
  w.U8(59, 7);
  w.U32(72, 3);
  w.U32(84, 0x400000);
  w.U16(634, 8);
  // Schedule rows are 8 bytes long and start at 642, so this is offset 642 + 32 + 2 = 676.
  w.U16(642 + 8 * 4 + 2, 1024);  // schedule row 4, second count
  w.U16(696, 160);
  const std::vector<u8> bytes = w.Build();
  const HWTemplateModel m = Open(bytes);
  // The built bytes run kNoHmmBytes beyond the size that the model declares for itself.
  EXPECT_EQ(m.size, bytes.size() - kNoHmmBytes);
  EXPECT_EQ(m.minWorkSize, 12288u);
  EXPECT_EQ(m.rawDims, 1284);
  EXPECT_EQ(m.segEnd[0], 8);
  EXPECT_EQ(m.schedule[4][1], 1024);
  EXPECT_EQ(m.clusterKeep[3], 160);
  EXPECT_EQ(HWX_ConfigIsSegQuant(&m), 0);
  EXPECT_EQ(HWX_ConfigIsQuant(&m), 0);
  EXPECT_EQ(HWX_ConfigProjRows(&m), 1);
  EXPECT_EQ(HWX_ConfigProjPlain(&m), 0);
  EXPECT_EQ(HWX_ConfigProjVariant(&m), 0);  // bits 2-3 of the flags play no part
  EXPECT_EQ(HWX_ConfigProjBits23(&m), 1);
  EXPECT_EQ(HWX_ConfigIsKind3(&m), 0);
  EXPECT_EQ(HWX_GetDefaultRange(&m), 3u);
  EXPECT_EQ(HWX_GetRerankMode(&m), 7);
  // The mode is tested against the mask stored at offset 84: 0x400001 shares the bit 0x400000 with
  // it, while 0x1 shares none.
  EXPECT_EQ(HWX_IsExtMode(&m, 0x400001), 1);
  EXPECT_EQ(HWX_IsExtMode(&m, 0x1), 0);
  // A slot that was never filled reads as null, so users of a table have to allow for its absence.
  EXPECT_EQ(HWX_ModelTable(&m, HW_SLOT_DIST_TABLE), nullptr);
}

// One segment of four dimensions and sixteen codes, one prototype. A byte
// code may name any of 256 codebook entries: 240 bytes beyond the 64.
void SegmentTables(HWModelWriter& w, u32 codebookBytes) {
  // This flag value selects segment quantisation, which makes the tables below compulsory.
  w.U8(60, 8);
  w.U32(76, 1);
  // The layout is a 4-byte segment count, then one byte for the dimensions, then two bytes for the
  // number of codes.
  std::vector<u8> layout = U32Bytes({1});
  layout.push_back(4);
  const std::vector<u8> codes = U16Bytes({16});
  layout.insert(layout.end(), codes.begin(), codes.end());
  w.Table(HW_SLOT_SEG_LAYOUT, layout);
  w.Table(HW_SLOT_PROTO_CODES, {0});
  w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes({65}));              // the prototype is its own template
  w.Table(HW_SLOT_CODEBOOKS, std::vector<u8>(codebookBytes));  // last, so its end is the model's
}

// Two clusters of two templates each (templates 0-3) and one row of code
// range table A naming `clusters` clusters; the last member of cluster 1
// starts at template `secondFirst`.
void ClusterRow(HWModelWriter& w, i16 dims, u32 clusters, u16 secondFirst) {
  w.U16(602, static_cast<u16>(dims));
  // Offset 76 holds the number of prototypes. The separate template count at 80 is left unset, so
  // the four prototypes serve as the templates.
  w.U32(76, 4);
  // The matrix needs one byte for each raw dimension, 1284 of them, in every projected dimension.
  w.Table(HW_SLOT_PROJECTION, std::vector<u8>(1284u * static_cast<u32>(dims)));
  w.Table(HW_SLOT_PROTO_CODES, std::vector<u8>(4u * static_cast<u32>(dims)));
  w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes({65, 66, 67, 68}));
  // Each cluster has two members in a row. With secondFirst at 2 the second cluster covers
  // templates 2 and 3; with 3 it would cover 3 and 4, and there is no template 4.
  w.Table(HW_SLOT_CLUSTER_FIRST, U16Bytes({0, secondFirst}));
  w.Table(HW_SLOT_CLUSTER_COUNT, {2, 2});
  // Two centroids of 16 bytes each.
  w.Table(HW_SLOT_CLUSTER_CENTROID, std::vector<u8>(32));
  // One value for each of the six columns of the range table. The mode mask and the sub-language
  // come first, followed by the first cluster and the number of clusters.
  const std::vector<u32> row[6] = {{0x10}, {kAny}, {0}, {clusters}, {0}, {4}};
  for (u32 c = 0; c < 6; ++c) w.Table(HW_SLOT_RANGE_A + c, U32Bytes(row[c]));
  // The row count that brings the range table into use; the columns alone would describe no rows.
  w.U16(610, 1);
}

// The unedited model, the clustered one and the segment-quantised one have to open, which shows
// that the refusals come from the faults and not from the helpers. Refusals give -3.
TEST(HWModel, BrokenModelsAreRefusedWithoutReadingPastThem) {
  struct Case {
    const char* what;
    std::function<void(HWModelWriter&)> edit;
    i32 cutBytes;  // given fewer bytes than the model declares
    i32 want;
  } cases[] = {
      {"a sound model", [](HWModelWriter&) {}, 0, 0},
      {"a sound model with clusters", [](HWModelWriter& w) { ClusterRow(w, 16, 2, 2); }, 0, 0},
      {"version 2", [](HWModelWriter& w) { w.U32(4, 2); }, 0, -3},
      {"a buffer shorter than the model", [](HWModelWriter&) {}, 1, -3},
      {"a buffer shorter than the header", [](HWModelWriter&) {}, 200, -3},
      {"a table past the end",
       [](HWModelWriter& w) {
         w.Table(HW_SLOT_TRAD_SIMP, U32Bytes({0}));
         // Slot offsets are 4 bytes each from 88 on, so this points the distance table far beyond
         // the end of the bytes.
         w.U32(88 + 4 * HW_SLOT_DIST_TABLE, 100000);
       },
       0, -3},
      {"a distance table cut short", [](HWModelWriter& w) { w.Table(HW_SLOT_DIST_TABLE, std::vector<u8>(100)); }, 0,
       -3},
      {"special rows without their table", [](HWModelWriter& w) { w.U16(632, 3); }, 0, -3},
      {"a negative row count", [](HWModelWriter& w) { w.U16(618, 0xFFFF); }, 0, -3},
      {"a code range past the templates",
       [](HWModelWriter& w) {
         // Offset 80 is the template count. The row below starts at template 1 and claims 3,
         // reaching up to 4 when there are just 3.
         w.U32(80, 3);
         w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes({65, 66, 67}));
         w.Table(HW_SLOT_RANGE_C, U32Bytes({1}));
         w.Table(HW_SLOT_RANGE_C + 1, U32Bytes({kAny}));
         w.Table(HW_SLOT_RANGE_C + 2, U32Bytes({1}));
         w.Table(HW_SLOT_RANGE_C + 3, U32Bytes({3}));
         w.U16(618, 1);
       },
       0, -3},
      {"templates without their codes", [](HWModelWriter& w) { w.U32(80, 3); }, 0, -3},
      {"a template naming a missing prototype",
       [](HWModelWriter& w) {
         w.U32(76, 2);
         w.U32(80, 2);
         // Prototypes are numbered from 0, so with two of them the name 1 is good and 2 is
         // missing.
         w.Table(HW_SLOT_TEMPLATE_PROTO, U16Bytes({1, 2}));
         w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes({65, 66}));
       },
       0, -3},
      {"segment quantisation without its tables", [](HWModelWriter& w) { w.U8(60, 8); }, 0, -3},
      {"a sound segment-quantised model", [](HWModelWriter& w) { SegmentTables(w, 64 + 240); }, 0, 0},
      {"a segment codebook too short for byte codes", [](HWModelWriter& w) { SegmentTables(w, 64 + 236); }, 0, -3},
      {"a model distance table that is absent", [](HWModelWriter& w) { w.U8(57, 2); }, 0, -3},
      {"pairs counting more than they hold", [](HWModelWriter& w) { w.Table(HW_SLOT_TRAD_SIMP, U32Bytes({5})); }, 0,
       -3},
      {"a conversion without keys", [](HWModelWriter& w) { w.U16(628, 2); }, 0, -3},
      {"a projection shift of 32", [](HWModelWriter& w) { w.U16(606, 32); }, 0, -3},
      {"more dimensions than raw bytes", [](HWModelWriter& w) { w.U16(602, 2000); }, 0, -3},
      {"a projection matrix cut short", [](HWModelWriter& w) { w.Table(HW_SLOT_PROJECTION, std::vector<u8>(64)); }, 0,
       -3},
      {"plain prototypes without their rows", [](HWModelWriter& w) { w.U32(76, 2); }, 0, -3},
      {"plain prototype rows cut short",
       [](HWModelWriter& w) {
         w.U32(76, 2);
         w.Table(HW_SLOT_PROTO_CODES, std::vector<u8>(7));
       },
       0, -3},
      {"4-bit packing without its level tables",
       [](HWModelWriter& w) {
         w.U8(60, 4);
         w.Table(HW_SLOT_SEG_LAYOUT, std::vector<u8>(512));
       },
       0, -3},
      {"4-bit prototype rows cut short",
       [](HWModelWriter& w) {
         w.U8(60, 4);
         w.U32(76, 4);
         // The side tables that the previous case left out are supplied here, which leaves the
         // short prototype rows as the fault under test.
         w.Table(HW_SLOT_SEG_LAYOUT, std::vector<u8>(512));
         w.Table(HW_SLOT_CODEBOOKS, std::vector<u8>(64));
         w.Table(HW_SLOT_PROTO_CODES, std::vector<u8>(7));
       },
       0, -3},
      {"a cluster range past the cluster tables", [](HWModelWriter& w) { ClusterRow(w, 16, 3, 2); }, 0, -3},
      {"a cluster member past the templates", [](HWModelWriter& w) { ClusterRow(w, 16, 2, 3); }, 0, -3},
      {"clusters over fewer than 16 projected bytes", [](HWModelWriter& w) { ClusterRow(w, 8, 2, 2); }, 0, -3},
      {"clusters beyond 16-bit names", [](HWModelWriter& w) { ClusterRow(w, 16, 0x10001, 2); }, 0, -3},
  };
  // The cluster count 0x10001 in the last case would become 1 if cut to 16 bits, and 1 fits the
  // two clusters present. It has to be refused at full width.
  for (const Case& c : cases) {
    HWModelWriter w;
    c.edit(w);
    const std::vector<u8> bytes = w.Build();
    // The model is copied into a buffer of exactly the bytes offered, so a
    // read past them shows under the address sanitizer.
    const std::vector<u8> offered(bytes.begin(), bytes.end() - kNoHmmBytes - c.cutBytes);
    HWTemplateModel m{};
    EXPECT_EQ(HWX_OpenModel(offered.data(), static_cast<u32>(offered.size()), &m), c.want) << c.what;
    if (c.want != 0) {
      // After a refusal the model structure must not pass for a usable one, even if the caller
      // ignores the return code.
      EXPECT_EQ(HWX_IsValidDic(&m), 0) << c.what;
    }
  }
  HWTemplateModel m{};
  // The size looks plausible, so the null pointer itself has to be noticed.
  EXPECT_EQ(HWX_OpenModel(nullptr, 1000, &m), -3);
  EXPECT_EQ(HWX_DeclaredModelSize(nullptr), 0u);
}

// A code is on when its row shares a bit with the mode and the row's sub-language either matches
// or is open to all. A code without a row, such as 0x10, stays off even with every mode bit set.
TEST(HWModel, SpecialCodesAreOnByModeBitAndSubLanguage) {
  HWModelWriter w;
  std::vector<HWSpecialRowSpec> rows = kBuiltInSpecials;
  // Added to show that the sub-language counts: with the right mode bit this code is on for 7 and
  // off for 0.
  rows.push_back({0x05D0, 0x1, 7});  // a row for sub-language 7 only
  w.SpecialRows(rows);
  const std::vector<u8> bytes = w.Build();
  const HWTemplateModel m = Open(bytes);
  struct Case {
    u16 code;
    u32 mode;
    u32 subLang;
    i32 want;
  } cases[] = {
      {0x2E, 0x2000, 0, 1},     {0x2E, 0x800, 0, 0},      {0x2E, 0x2000, 5, 1},  // every built-in sub-id is -1
      {0x10, 0xFFFFFFFF, 0, 0}, {0xB7, 0xFFFFFFFF, 0, 0}, {0x8, 0x8000, 0, 1},
      {0x5D0, 0x1, 0, 0},       {0x5D0, 0x1, 7, 1},       {0x5D0, 0x2, 7, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HWX_IsSpecialCodeOn(c.mode, c.subLang, &m, c.code), c.want) << std::hex << c.code << " " << c.mode;
  }
  u32 masks[4];
  u32 subIds[4];
  // The last argument is the room in both arrays. The return value is the number of rows found,
  // and one entry is filled for each.
  EXPECT_EQ(HWX_GetTradRows(&m, masks, subIds, 4), 1);
  EXPECT_EQ(masks[0], 0x400000u);
  EXPECT_EQ(HWX_GetSimpRows(&m, masks, subIds, 4), 1);
  EXPECT_EQ(masks[0], 0x800000u);
  EXPECT_EQ(subIds[0], kAny);
  // Starts at 9 so that the zeros checked below must have been written by the call: a code with no
  // row clears both outputs.
  u32 mask = 9;
  u32 subId = 9;
  HWX_FirstSpecialRow(&m, &mask, &subId, 0x1234);
  EXPECT_EQ(mask, 0u);
  EXPECT_EQ(subId, 0u);
}

TEST(HWModel, FoldingSwitchesFollowTheFirstRowOfTheirCode) {
  HWModelWriter w;
  // Code 0x43 has two rows on purpose. The first is limited to sub-language 3 and the second is
  // open to all.
  w.SpecialRows({{0x63, 0x20000000, kAny}, {0x43, 0x40000000, 3}, {0x43, 0x40000000, kAny}});
  const std::vector<u8> bytes = w.Build();
  const HWTemplateModel m = Open(bytes);
  EXPECT_EQ(HWX_IsLowerFoldOn(&m, 0x20000000, 0), 1);
  // The lower-case switch looks at the row for 0x63, whose bit is 0x20000000, so the bit belonging
  // to 0x43 doesn't turn it on.
  EXPECT_EQ(HWX_IsLowerFoldOn(&m, 0x40000000, 0), 0);
  EXPECT_EQ(HWX_IsUpperFoldOn(&m, 0x40000000, 3), 1);
  // Asking with kAny is accepted even though the row names sub-language 3, so the wildcard works
  // on the caller's side too.
  EXPECT_EQ(HWX_IsUpperFoldOn(&m, 0x40000000, kAny), 1);
  EXPECT_EQ(HWX_IsUpperFoldOn(&m, 0x40000000, 0), 0);  // only the first row counts
  EXPECT_EQ(HWX_IsWidthFoldOn(&m, 0xFFFFFFFF, 0), 0);  // no row at all
}

}  // namespace
