/*
 * Reads ink made of straight strokes with HWRecognize and compares the return code and the 16-bit
 * result record with fixed answers. Shapes holds the characters, ShapeModel builds a model from
 * one sample of each, and Recognize runs one request with fresh work memory, so no state passes
 * from call to call. Tests that need extra model tables hand ShapeModel an edit function. The last
 * test goes through the QHWR calls instead, with the engine pointer swapped for a function that
 * puts in the test's model.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rel/source/wrapper/qhwr_hw.h"
#include "support/hw_ink_writer.h"
#include "support/hw_recogniser_model.h"
#include "template/hw_engine.h"

namespace {

constexpr u32 kHanzi = 0x1;
constexpr u32 kGestureMode = 0x8000;
constexpr u32 kAny = 0xFFFFFFFFu;

struct Shape {
  u16 code;
  std::vector<HWStroke> strokes;
};

// Strokes drawn in a frame of side 400, then placed at (dx, dy) scaled by
// num / 10.
std::vector<HWStroke> Place(const std::vector<HWStroke>& strokes, i32 num, i32 dx, i32 dy) {
  std::vector<HWStroke> out;
  for (const HWStroke& s : strokes) {
    HWStroke t;
    // Multiplies before the integer division, since num / 10 alone would be 0 for a num below 10.
    // With num 6 and (dx, dy) = (1000, 40) the point (350, 200) lands on (1210, 160).
    for (const HWPoint& p : s) t.push_back({p.x * num / 10 + dx, p.y * num / 10 + dy});
    out.push_back(t);
  }
  return out;
}

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {0x4E00, {HWLine(50, 200, 350, 200, 20)}},
      {0x4E28, {HWLine(200, 50, 200, 350, 20)}},
      {0x5341, {HWLine(50, 180, 350, 180, 20), HWLine(200, 40, 200, 360, 20)}},
      {0x4EBA, {HWLine(200, 50, 80, 350, 20), HWLine(190, 150, 330, 350, 20)}},
      {0x4E8C, {HWLine(100, 120, 300, 120, 15), HWLine(50, 300, 350, 300, 20)}},
      {0x53E3,
       {HWLine(80, 80, 80, 320, 15), HWPolyline({{80, 80}, {320, 80}, {320, 320}}, 15), HWLine(80, 320, 320, 320, 15)}},
  };
  return shapes;
}

std::vector<u8> ShapeModel(void (*edit)(HWModelWriter&) = nullptr, HWBackEnd backEnd = HWBackEnd::kPlain) {
  std::vector<HWSample> samples;
  for (const Shape& s : Shapes()) samples.push_back({HWInkOf(s.strokes), s.code});
  return HWRecogniserModel(samples, edit, backEnd);
}

struct Answer {
  i32 r;
  std::vector<u16> record;
};

Answer Recognize(const std::vector<u16>& ink, const std::vector<u8>& model, u32 mode, u32 nCand = 5) {
  // Held as 32-bit words so that the work memory starts word aligned. The request keeps bare
  // pointers to it and to the model, so both must live until HWRecognize returns.
  std::vector<u32> ram(HW_WORK_ROW / 4, 0);
  attrib request{nCand, HW_KIND_ONE_CHAR, mode, ram.data(), model.data()};
  // Zeroed beforehand, so a refused request shows as a record whose first unit is still 0.
  Answer a{0, std::vector<u16>(HW_RESULT_ONE_CHAR_BYTES / 2, 0)};
  a.r = HWRecognize(ink.data(), &request, a.record.data());
  return a;
}

TEST(HWRecognize, ReadsEachCharacterOfTheModelWrittenElsewhereAndSmaller) {
  for (const HWBackEnd backEnd : {HWBackEnd::kPlain, HWBackEnd::kSegmentQuantised, HWBackEnd::kFourBit}) {
    const std::vector<u8> model = ShapeModel(nullptr, backEnd);
    for (const Shape& s : Shapes()) {
      const Answer a = Recognize(HWInkOf(Place(s.strokes, 6, 1000, 40)), model, kHanzi);
      const int which = static_cast<int>(backEnd);
      EXPECT_EQ(a.r, 0) << std::hex << s.code << " back-end " << which;
      EXPECT_EQ(a.record[0], 1) << std::hex << s.code << " back-end " << which;
      // Five candidates come back because five were asked for, although the model knows six
      // characters.
      EXPECT_EQ(a.record[1], 5) << std::hex << s.code << " back-end " << which;
      EXPECT_EQ(a.record[2], s.code) << std::hex << s.code << " back-end " << which;
    }
  }
  const std::vector<u8> model = ShapeModel();
  const Answer none = Recognize(HWInkOf(Shapes()[0].strokes), model, 0x2);
  EXPECT_EQ(none.r, -1) << "a mode that enables no range";
  EXPECT_EQ(none.record[0], 0);
}

TEST(HWRecognize, InkEdgeCasesAnswerCleanly) {
  const std::vector<u8> model = ShapeModel();
  std::vector<u16> long_ink;
  for (i32 i = 0; i < 20000; ++i) {
    long_ink.push_back(static_cast<u16>(i % 400));
    long_ink.push_back(static_cast<u16>((i * 7) % 400));
    // Ends a stroke after each 50 points, which cuts the 20,000 points into 400 strokes; the pair
    // 0xFFFF, 0xFFFF below ends the ink.
    if (i % 50 == 49) {
      long_ink.push_back(0xFFFF);
      long_ink.push_back(0);
    }
  }
  long_ink.push_back(0xFFFF);
  long_ink.push_back(0xFFFF);
  // The ink of the -1 cases has no stroke with two different points. In the extremes case the
  // width is 32767 - (-32768) = 65535, more than a signed 16-bit value can hold.
  struct Case {
    const char* what;
    std::vector<u16> ink;
    i32 r;
  } cases[] = {
      {"empty ink", {0xFFFF, 0xFFFF}, -1},
      {"only pen-ups", {0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0xFFFF}, -1},
      {"one point", HWInkOf({{{10, 10}}}), -1},
      {"one point repeated", HWInkOf({{{10, 10}, {10, 10}, {10, 10}}}), -1},
      {"16-bit extremes", HWInkOf({{{32767, 32767}, {-32768, -32768}}, {{0, -32768}, {32766, 0}}}), 0},
      {"far more points than the work memory holds", long_ink, 0},
  };
  for (const Case& c : cases) {
    const Answer a = Recognize(c.ink, model, kHanzi);
    EXPECT_EQ(a.r, c.r) << c.what;
    EXPECT_EQ(a.record[0], c.r == 0 ? 1 : 0) << c.what;
  }
}

void GestureRow(HWModelWriter& w) { w.SpecialRows({{8, kGestureMode, kAny}}); }

TEST(HWRecognize, ABackspaceAnswersOneCode) {
  const std::vector<u8> model = ShapeModel(GestureRow);
  const std::vector<u16> ink = HWInkOf({HWLine(300, 100, 20, 104, 15)});
  const Answer on = Recognize(ink, model, kHanzi | kGestureMode);
  EXPECT_EQ(on.r, 0);
  EXPECT_EQ(std::vector<u16>(on.record.begin(), on.record.begin() + 4), (std::vector<u16>{1, 1, 8, 0}));
  const Answer off = Recognize(ink, model, kHanzi);
  EXPECT_EQ(off.record[1], 5) << "without the gesture the line is read as a character";
  EXPECT_NE(off.record[2], 8);
}

void ShapeClassTables(HWModelWriter& w) {
  w.Table(HW_SLOT_SHAPE_DATA, std::vector<u8>(HW_SHAPE_DATA_BYTES));
  std::vector<u8> refs(HW_SHAPE_DATA2_BYTES, 0);
  for (u32 k = 8; k < 12; ++k) refs[k] = 128;
  w.Table(HW_SLOT_SHAPE_DATA2, refs);
  std::vector<u16> lists(3 * HW_SHAPE_LIST_CODES);
  // XOR undoes itself, so masking the stored code lets a reader get 0x3000 + k back. The codes
  // count up across all three lists, so an answer tells its place: 0x3014 is entry 20.
  for (u32 k = 0; k < lists.size(); ++k) lists[k] = static_cast<u16>((0x3000 + k) ^ HW_SHAPE_CODE_MASK);
  w.Table(HW_SLOT_SHAPE_CODES, U16Bytes(lists));
}

TEST(HWRecognize, AShapeClassAnswersItsList) {
  const std::vector<u8> model = ShapeModel(ShapeClassTables);
  std::vector<HWStroke> strokes = {HWLine(10, 200, 10, 0, 11), HWLine(300, 200, 300, 0, 11)};
  for (i32 k = 0; k < 6; ++k) strokes.push_back(HWLine(50 + 10 * k, 30 + 20 * k, 150 + 10 * k, 40 + 20 * k, 6));
  const Answer a = Recognize(HWInkOf(strokes), model, kHanzi, 3);
  EXPECT_EQ(a.r, 0);
  EXPECT_EQ(std::vector<u16>(a.record.begin(), a.record.begin() + 6),
            (std::vector<u16>{1, 3, 0x3014, 0x3015, 0x3016, 0}));
}

// The wrapper's road with the engine reading a model of this test.
const std::vector<u8>* g_model = nullptr;
// Replaces the model pointer of the request just before the engine runs. A plain function pointer
// carries no captured data, so the model comes from g_model, which must be set first and point to
// a model that is still alive.
i32 WithTestModel(const u16* ink, attrib* request, void* result) {
  request->model = g_model->data();
  return HWRecognize(ink, request, result);
}

TEST(HWRecognize, TheApiReachesTheEngineForAChineseLanguage) {
  const std::vector<u8> model = ShapeModel();
  g_model = &model;
  QHWRClose();
  ASSERT_EQ(QHWRCreate(), 0u);
  _pfnHWRecognize = WithTestModel;
  i32 type = 0;
  QHWRMode modes[] = {{104, 0}};
  i32 cands = 5;
  ASSERT_EQ(QHWRSetAttribute(&type, modes, 1, &cands), 0u);
  for (const Shape& s : Shapes()) {
    QHWRInkClear();
    for (const HWStroke& stroke : Place(s.strokes, 3, 20, 10)) {
      for (const HWPoint& p : stroke) ASSERT_EQ(QHWRAddPoint(static_cast<i16>(p.x), static_cast<i16>(p.y)), 0u);
      ASSERT_EQ(QHWREndStroke(), 0u);
    }
    u16* result = nullptr;
    EXPECT_EQ(QHWRecognize(&result), 0u) << std::hex << s.code;
    ASSERT_NE(result, nullptr);
    // The wrapper's result has no record header, so the best code is in unit 0, not in unit 2 as
    // in the engine's record.
    EXPECT_EQ(result[0], s.code);
    EXPECT_EQ(result[1], 0);
  }
  // Puts the real engine back: the pointer outlives this test, while the model behind g_model does
  // not.
  _pfnHWRecognize = HWRecognize;
  QHWRClose();
}

}  // namespace
