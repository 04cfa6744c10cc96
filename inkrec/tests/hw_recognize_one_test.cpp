/*
 * Checks the single-character path from request to answer record, the list helpers beside it, and
 * the argument checks of the two entry points. DotModel builds a tiny model in which the test
 * stroke finds no candidate, so the special row for '.' alone decides whether there is an answer.
 * RecognizeOne supplies the work memory and hands back the return value with the start of the
 * record. The helper tests work directly on small lists, where the outcome can be read off the
 * input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/hw_model_writer.h"
#include "template/hw_engine.h"
#include "template/hw_ink.h"

namespace {

constexpr u32 kAny = 0xFFFFFFFFu;
constexpr u32 kDotMode = 0x2000;
constexpr u16 kUp = HW_PEN_UP;

// Three points, then the pen-up pair with y 0, then the end pair with both values kUp.
const std::vector<u16> kStroke = {10, 10, 200, 150, 300, 40, kUp, 0, kUp, kUp};

// A model with a projection and the '.' special row.
std::vector<u8> DotModel(const std::function<void(HWModelWriter&)>& edit = [](HWModelWriter&) {}) {
  HWModelWriter w(4);
  w.Projection({{1, 2, 3, 4}});
  w.SpecialRows({{0x2E, kDotMode, kAny}});
  // Runs after the defaults and right before Build, so a case can overwrite a header field by its
  // offset.
  edit(w);
  return w.Build();
}

struct Answer {
  i32 r;
  std::vector<u16> record;
};

Answer RecognizeOne(const std::vector<u16>& ink, const std::vector<u8>& model, u32 mode, u32 nCand = 5) {
  std::vector<u8> ram(HW_WORK_ROW, 0);
  attrib request{nCand, HW_KIND_ONE_CHAR, mode, ram.data(), model.data()};
  Answer a{0, std::vector<u16>(HW_RESULT_ONE_CHAR_BYTES / 2, 0)};
  a.r = HWRecognizeOne(ink.data(), &request, a.record.data());
  // The four values kept are kind, count, first code and the place behind it, which has to stay
  // zero.
  a.record.resize(4);
  return a;
}

// The dot as answer reads {1, 1, 0x2E, 0} with a return value of 0. Its bit has to be set in the
// request and also survive the model's mode mask at offset 68: a mask of ~0x2000 clears it, and
// the call returns -1 as if the bit had not been asked for. Refused models and work sizes give -3
// and -2 and leave the record zero.
TEST(HWRecognizeOne, OneCharacterAnswersAndFailures) {
  struct Case {
    const char* what;
    std::vector<u16> ink;
    std::vector<u8> model;
    u32 mode;
    i32 r;
    std::vector<u16> record;
  } cases[] = {
      {"no candidate with '.' on answers the dot", kStroke, DotModel(), kDotMode, 0, {1, 1, 0x2E, 0}},
      {"ink without features with '.' on too", {kUp, 0, kUp, kUp}, DotModel(), kDotMode, 0, {1, 1, 0x2E, 0}},
      {"with '.' off nothing is recognised", kStroke, DotModel(), 0x800, -1, {0, 0, 0, 0}},
      {"the model's mode mask can switch '.' off",
       kStroke,
       DotModel([](HWModelWriter& w) { w.U32(68, ~kDotMode); }),
       kDotMode,
       -1,
       {0, 0, 0, 0}},
      {"version 2 leaves the record zero",
       kStroke,
       DotModel([](HWModelWriter& w) { w.U32(4, 2); }),
       kDotMode,
       -3,
       {0, 0, 0, 0}},
      {"a table past the model's end",
       kStroke,
       DotModel([](HWModelWriter& w) { w.U32(88 + 4 * HW_SLOT_SHAPE_CODES, 0x7FFFFFF0); }),
       kDotMode,
       -3,
       {0, 0, 0, 0}},
      {"a minimum work size above the one-character size",
       kStroke,
       DotModel([](HWModelWriter& w) { w.U32(64, HW_WORK_ONE_CHAR + 1); }),
       kDotMode,
       -2,
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Answer a = RecognizeOne(c.ink, c.model, c.mode);
    EXPECT_EQ(a.r, c.r) << c.what;
    EXPECT_EQ(a.record, c.record) << c.what;
  }
}

// The return value tells what is missing: -1 for the request or the ink, -2 for the work memory,
// -3 for the model.
TEST(HWRecognizeOne, BadRequestsAreRefused) {
  const std::vector<u8> model = DotModel();
  std::vector<u16> record(4, 0);
  EXPECT_EQ(HWRecognizeOne(kStroke.data(), nullptr, record.data()), -1);
  attrib noRam{5, HW_KIND_ONE_CHAR, kDotMode, nullptr, model.data()};
  EXPECT_EQ(HWRecognizeOne(kStroke.data(), &noRam, record.data()), -2);
  EXPECT_EQ(record[0], 0);
  std::vector<u8> ram(HW_WORK_ROW, 0);
  attrib noModel{5, HW_KIND_ONE_CHAR, kDotMode, ram.data(), nullptr};
  EXPECT_EQ(HWRecognizeOne(kStroke.data(), &noModel, record.data()), -3);
  attrib request{5, HW_KIND_ONE_CHAR, kDotMode, ram.data(), model.data()};
  EXPECT_EQ(HWRecognizeOne(nullptr, &request, record.data()), -1);
}

TEST(HWRecognizeOne, ACandidateCountAboveThirtyIsServedAsThirty) {
  const std::vector<u8> bytes = DotModel();
  HWTemplateModel model{};
  ASSERT_EQ(HWX_OpenModel(bytes.data(), static_cast<u32>(bytes.size()), &model), 0);
  std::vector<u8> ram(HW_WORK_ONE_CHAR, 0);
  HWXContext context{0, kDotMode, 40, HW_WORK_ONE_CHAR, ram.data(), &model, nullptr};
  HWXList list{};
  EXPECT_EQ(HWX_Recognize(kStroke.data(), &context, &list), 0);
  // The limit is written back into the context, so the caller finds 30 where it passed 40.
  EXPECT_EQ(context.nCand, 30u);
  EXPECT_EQ(list.count, 1);
}

// The first candidate is taken even if it is a space; behind it a space or 0x0D is skipped. A
// skipped candidate still uses up nCand: with 2, 0x41 and 0x20 are examined and 0x42 is not
// reached. Only the low 16 bits are written, so 0x50041 becomes 0x41.
TEST(HWRecognizeOne, TheAnswerTakesControlCodesOnlyFirst) {
  struct Case {
    const char* what;
    std::vector<HWXCandidate> cands;
    u32 nCand;
    std::vector<u16> codes;
  } cases[] = {
      {"a space behind the best is left out", {0x41, 0x20, 0x42}, 5, {0x41, 0x42}},
      {"a control code behind the best too", {0x41, 0x0D, 0x42}, 5, {0x41, 0x42}},
      {"as the best candidate a space stays", {0x20, 0x41}, 5, {0x20, 0x41}},
      {"only nCand candidates are examined", {0x41, 0x20, 0x42}, 2, {0x41}},
      {"distances do not reach the codes", {0x50041, 0x90042}, 5, {0x41, 0x42}},
      {"no candidates", {}, 5, {}},
  };
  for (const Case& c : cases) {
    HWXList list{};
    list.entries[4] = 0xEEEE;
    const i32 n = HWX_WriteAnswer(&list, c.cands.data(), static_cast<i32>(c.cands.size()), c.nCand);
    EXPECT_EQ(n, static_cast<i32>(c.codes.size())) << c.what;
    EXPECT_EQ(list.kind, 1) << c.what;
    EXPECT_EQ(list.count, c.codes.size()) << c.what;
    for (size_t k = 0; k < c.codes.size(); ++k) EXPECT_EQ(list.entries[k], c.codes[k]) << c.what;
  }
}

// The list keeps its length. Forcing 4 to the front with a limit of 3 shifts 1, 2 and 3 back and
// drops the old 4 at the end, so no duplicate is left in that case.
TEST(HWRecognizeOne, PromotingACode) {
  struct Case {
    const char* what;
    std::vector<u16> codes;
    u16 code;
    i32 limit, force, changed;
    std::vector<u16> after;
  } cases[] = {
      {"a code within the limit moves to the front", {1, 2, 3, 4}, 3, 4, 0, 1, {3, 1, 2, 4}},
      {"already first counts as a change", {1, 2, 3, 4}, 1, 4, 0, 1, {1, 2, 3, 4}},
      {"beyond the limit without force", {1, 2, 3, 4}, 4, 3, 0, 0, {1, 2, 3, 4}},
      {"beyond the limit with force pushes the last off", {1, 2, 3, 4}, 4, 3, 1, 1, {4, 1, 2, 3}},
      {"absent with force", {1, 2, 3, 4}, 9, 4, 1, 1, {9, 1, 2, 3}},
      {"a list of one is left alone", {1}, 9, 4, 1, 0, {1}},
  };
  for (const Case& c : cases) {
    std::vector<u16> codes = c.codes;
    EXPECT_EQ(HWX_ChangeCodeCandidate(codes.data(), c.code, c.limit, static_cast<i32>(codes.size()), c.force),
              c.changed)
        << c.what;
    EXPECT_EQ(codes, c.after) << c.what;
  }
  EXPECT_EQ(HWX_ChangeCodeCandidate(nullptr, 1, 4, 4, 1), 0);
}

TEST(HWRecognizeOne, CodesAreNamedAndConvertedThroughTheModel) {
  // The low half of a candidate is an index into this table: 0x00070002 picks the third name,
  // 0x4E03, and keeps its distance of 7.
  const std::vector<u8> names = U16Bytes({0x4E00, 0x4E01, 0x4E03});
  std::vector<HWXCandidate> cands = {0x00070002, 0x00090000};
  EXPECT_EQ(HWX_MapCandidateCodes(names.data(), cands.data(), 2), 2);
  EXPECT_EQ(cands, (std::vector<HWXCandidate>{0x00074E03, 0x00094E00}));
  EXPECT_EQ(HWX_MapCandidateCodes(names.data(), cands.data(), 0), 0);

  // Values two bytes wide replace the code and leave the distance. Values four bytes wide replace
  // the whole candidate, so 0x00050061 becomes 0x00010062 and its distance of 5 is gone. The code
  // 0x63 has no key and stays as it is.
  for (u16 width : {2, 4}) {
    HWModelWriter w;
    w.Table(HW_SLOT_CONVERT_KEYS, U16Bytes({0x41, 0x61, 0xFF21}));
    w.Table(HW_SLOT_CONVERT_VALUES,
            width == 2 ? U16Bytes({0x42, 0x62, 0xFF22}) : U32Bytes({0x10042, 0x10062, 0x1FF22}));
    w.U16(628, 3);
    w.U16(630, width);
    const std::vector<u8> bytes = w.Build();
    HWTemplateModel m{};
    ASSERT_EQ(HWX_OpenModel(bytes.data(), static_cast<u32>(bytes.size()), &m), 0);
    std::vector<HWXCandidate> entries = {0x00050061, 0x00050063, 0x0005FF21};
    HWX_ConvertCodesByTable(entries.data(), 3, &m);
    if (width == 2) {
      EXPECT_EQ(entries, (std::vector<HWXCandidate>{0x00050062, 0x00050063, 0x0005FF22}));
    } else {
      EXPECT_EQ(entries, (std::vector<HWXCandidate>{0x00010062, 0x00050063, 0x0001FF22}));
    }
  }
}

// Unlike HWRecognizeOne, this entry point answers missing work memory with -1; a missing model
// still gives -3. The count 0xFFFFFFFF is -1 when read as signed and is refused just like 0.
TEST(HWRecognize, ChecksTheRequestBeforeAnyRoad) {
  const std::vector<u8> model = DotModel();
  // Sized for a row, as the second case asks for one.
  std::vector<u8> ram(HW_WORK_ROW);
  std::vector<u16> record(HW_RESULT_ROW_BYTES / 2);
  struct Case {
    const char* what;
    bool noInk;
    attrib request;
    bool noResult;
    i32 value;
    u16 kind;
  };
  const Case cases[] = {
      {"one character", false, {5, 1, kDotMode, ram.data(), model.data()}, false, 0, 1},
      {"a row of one stroke is read", false, {5, 2, kDotMode, ram.data(), model.data()}, false, 0, 2},
      {"no ink", true, {5, 1, kDotMode, ram.data(), model.data()}, false, -1, 0},
      {"no result", false, {5, 1, kDotMode, ram.data(), model.data()}, true, -1, 0},
      {"no work memory", false, {5, 1, kDotMode, nullptr, model.data()}, false, -1, 0},
      {"no candidates wanted", false, {0, 1, kDotMode, ram.data(), model.data()}, false, -1, 0},
      {"a negative count", false, {0xFFFFFFFFu, 1, kDotMode, ram.data(), model.data()}, false, -1, 0},
      {"kind 3", false, {5, 3, kDotMode, ram.data(), model.data()}, false, -1, 0},
      {"no model", false, {5, 1, kDotMode, ram.data(), nullptr}, false, -3, 0},
  };
  for (const Case& c : cases) {
    attrib request = c.request;
    // Cleared so that a kind left by an earlier case cannot pass for the result of this one.
    std::fill(record.begin(), record.end(), 0);
    EXPECT_EQ(HWRecognize(c.noInk ? nullptr : kStroke.data(), &request, c.noResult ? nullptr : record.data()), c.value)
        << c.what;
    EXPECT_EQ(record[0], c.kind) << c.what;
  }
  attrib request{5, 1, kDotMode, ram.data(), model.data()};
  EXPECT_EQ(HWRecognize(kStroke.data(), nullptr, record.data()), -1);
  EXPECT_EQ(HWRecognize(kStroke.data(), &request, record.data()), 0);
  EXPECT_EQ(record[2], 0x2E);
  EXPECT_STREQ(HWGetVersion(), "HWRC_2010.06.03");
}

}  // namespace
