/*
 * Checks the detection of gestures and special shapes in raw ink, from the low-level stroke
 * helpers up to HWX_DetectSpecialShape. Strokes are turned into flat ink and go either straight to
 * the gesture detector or through a Detector, which builds a model blob, opens it and sets up the
 * context. The model's special rows and the context's mode together decide which codes can be
 * answered, so many cases repeat the same ink with one of them changed. Zero means that nothing
 * was detected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/hw_ink_writer.h"
#include "support/hw_model_writer.h"
#include "template/hw_special.h"
#include "template/hw_stages.h"

namespace {

constexpr u32 kAny = 0xFFFFFFFFu;
// Mode bits, used both in a special row and as a context's mode. A code is switched on when the
// model has its row and the mode carries the row's bit.
constexpr u32 kGestureMode = 0x8000;
constexpr u32 kCommandMode = 0x8000000;
constexpr u32 kUpStrokeMode = 0x1;

// Calls the gesture detector directly, so neither special rows nor a mode take part. The boxes
// must be computed first, since the detector receives them with their count.
i32 Gesture(const std::vector<HWStroke>& strokes) {
  const std::vector<u16> ink = HWInkOf(strokes);
  HWStrokeBox boxes[4];
  const i32 n = HWX_GetStrokeBoxes(ink.data(), boxes, 4);
  return HWX_DetectGesture(ink.data(), -1, boxes, n);
}

TEST(HWGesture, OneStrokeShapesAnswerTheirCodes) {
  struct Case {
    const char* what;
    std::vector<HWStroke> strokes;
    i32 want;
  } cases[] = {
      {"down then right is a space", {HWPolyline({{0, 0}, {0, 60}, {60, 60}}, 7)}, 32},
      {"down the right then left is a return", {HWPolyline({{60, 0}, {60, 60}, {0, 60}}, 7)}, 13},
      {"up then right is a tab", {HWPolyline({{0, 60}, {0, 0}, {60, 0}}, 7)}, 9},
      {"corners alone make the legs", {{{0, 60}, {0, 0}, {60, 0}}}, 9},
      {"a line drawn leftwards is a backspace", {HWLine(200, 100, 0, 104, 21)}, 8},
      {"the same line drawn rightwards is nothing", {HWLine(0, 104, 200, 100, 21)}, 0},
      {"a backspace of 20 units is big enough", {{{120, 50}, {100, 50}}}, 8},
      {"a box of 19 x 19 is too small whatever its shape", {HWPolyline({{0, 0}, {0, 19}, {19, 19}}, 5)}, 0},
      {"a short tick before the tab's leg is a hook", {{{0, 50}, {0, 60}, {0, 0}, {60, 0}}}, 9},
      {"a tick longer than half the leg is no hook",
       {{{0, 45}, {0, 59}, {0, 46}, {0, 59}, {0, 45}, {0, 60}, {0, 0}, {60, 0}}},
       0},
      {"a closed stroke is never straight", {HWPolyline({{0, 0}, {60, 0}, {60, 60}, {0, 0}}, 5)}, 0},
      {"two strokes are no gesture", {HWLine(200, 100, 0, 100, 5), HWLine(0, 0, 1, 1, 2)}, 0},
      {"a single point is nothing", {{{5, 5}}}, 0},
      {"a leftward line across the whole 16-bit range", {{{32767, 0}, {-32768, 1}}}, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(Gesture(c.strokes), c.want) << c.what;
}

TEST(HWGesture, RoundedLengthAndCone) {
  EXPECT_EQ(HWX_Hypot(3, 4), 5);
  EXPECT_EQ(HWX_Hypot(1, 1), 1);
  EXPECT_EQ(HWX_Hypot(0, 0), 0);
  EXPECT_EQ(HWX_Hypot(2, 3), 4);               // 3.61
  // The squares add up to about 8.59e9, more than 32 bits hold, so the sum needs a wider type.
  EXPECT_EQ(HWX_Hypot(65535, -65535), 92680);  // 92680.48
  const std::vector<u16> p = {0, 0, 10, 0, 10, 10, 10, 5};
  // Asks whether the first point, seen from the second, lies near the given direction. Swapping
  // the two indices reverses the vector to (-10, 0), which fails. The accepted angle ends
  // somewhere between the 27 and 45 degrees tried below.
  EXPECT_TRUE(HWX_InCone(p.data(), 1, 0, 1, 0));
  EXPECT_FALSE(HWX_InCone(p.data(), 0, 1, 1, 0));
  EXPECT_FALSE(HWX_InCone(p.data(), 2, 0, 1, 0));  // 45 degrees off
  EXPECT_TRUE(HWX_InCone(p.data(), 3, 0, 1, 0));   // 27 degrees off
  EXPECT_TRUE(HWX_IsStraightRun(p.data(), 1));
}

// A context over a model whose special rows switch the codes on.
struct Detector {
  std::vector<u8> blob;
  HWTemplateModel model{};
  std::vector<u32> area;
  HWXContext context{};

  Detector(const std::vector<HWSpecialRowSpec>& rows, u32 mode, u32 workSize = 36384,
           void (*edit)(HWModelWriter&) = nullptr) {
    HWModelWriter w(4);
    w.Projection({{1, 2, 3, 4}, {4, 3, 2, 1}});
    w.SpecialRows(rows);
    // Runs after the common tables and before Build, so a case can add the tables it needs to the
    // blob.
    if (edit != nullptr) edit(w);
    blob = w.Build();
    EXPECT_EQ(HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &model), 0);
    // Held as u32 to give the work area 4-byte alignment; the extra element covers a size that is
    // not a multiple of four.
    area.assign(workSize / 4 + 1, 0);
    context = HWXContext{0, mode, 10, workSize, reinterpret_cast<u8*>(area.data()), &model, nullptr};
  }
  i32 Detect(const std::vector<HWStroke>& strokes) {
    const std::vector<u16> ink = HWInkOf(strokes);
    return HWX_DetectSpecialShape(ink.data(), &context);
  }
};

// Two upward bars and `inside` short strokes between them.
std::vector<HWStroke> BarsAround(i32 inside) {
  // Both bars run from y = 200 up to 0. With up to 8 inner strokes these stay within x 50 to 220
  // and y 30 to 180, clear of the bars, so only the stroke count varies between cases.
  std::vector<HWStroke> s = {HWLine(10, 200, 10, 0, 11), HWLine(300, 200, 300, 0, 11)};
  for (i32 k = 0; k < inside; ++k) s.push_back(HWLine(50 + 10 * k, 30 + 20 * k, 150 + 10 * k, 40 + 20 * k, 6));
  return s;
}

// Zero weights project every histogram to 128 in all four places, which
// only reference 2 matches.
void ShapeTables(HWModelWriter& w) {
  w.Table(HW_SLOT_SHAPE_DATA, std::vector<u8>(HW_SHAPE_DATA_BYTES));
  std::vector<u8> refs(HW_SHAPE_DATA2_BYTES, 0);
  // A reference takes four bytes, so reference 2 occupies bytes 8 to 11. The others stay zero, far
  // from the projected 128.
  for (u32 k = 8; k < 12; ++k) refs[k] = 128;
  w.Table(HW_SLOT_SHAPE_DATA2, refs);
}

TEST(HWSpecialShape, EachTestRunsOnlyWithItsCodeOn) {
  const std::vector<HWStroke> backspace = {HWLine(200, 100, 0, 100, 11)};
  const std::vector<HWStroke> upStroke = {HWLine(10, 200, 10, 0, 11)};
  struct Case {
    const char* what;
    std::vector<HWSpecialRowSpec> rows;
    u32 mode;
    std::vector<HWStroke> strokes;
    i32 want;
  } cases[] = {
      {"a backspace with the gesture on", {{8, kGestureMode, kAny}}, kGestureMode, backspace, 8},
      {"a backspace with the gesture off", {{8, kGestureMode, kAny}}, 0x1, backspace, 0},
      {"a model without the gesture row", {}, kGestureMode, backspace, 0},
      {"an upward stroke with its code on", {{0x10, kUpStrokeMode, kAny}}, kUpStrokeMode, upStroke, 16},
      {"without its row an upward stroke goes to the gestures", {{8, kGestureMode, kAny}}, kGestureMode, upStroke, 0},
      {"a downward stroke is no upward one",
       {{0x10, kUpStrokeMode, kAny}},
       kUpStrokeMode,
       {HWLine(10, 0, 10, 200, 11)},
       0},
      {"leading pen-ups are skipped", {{8, kGestureMode, kAny}}, kGestureMode, {{}, backspace[0]}, 8},
      {"ink of pen-ups only", {{8, kGestureMode, kAny}}, kGestureMode, {{}, {}}, 0},
  };
  for (const Case& c : cases) {
    Detector d(c.rows, c.mode);
    EXPECT_EQ(d.Detect(c.strokes), c.want) << c.what;
  }
  // The two work sizes, 7440 and 7444 bytes, differ by a single 4-byte unit and pin the boundary.
  // Too small an area gives 0, the same answer as finding no shape, so the second detector is
  // needed to show that size is the cause.
  Detector small({{8, kGestureMode, kAny}}, kGestureMode, 4096 + 1284 + 4 * 515);
  EXPECT_EQ(small.Detect(backspace), 0) << "no room for 512 normalised points";
  Detector enough({{8, kGestureMode, kAny}}, kGestureMode, 4096 + 1284 + 4 * 516);
  EXPECT_EQ(enough.Detect(backspace), 8);
}

TEST(HWSpecialShape, BarsAroundStrokesChooseAShapeClass) {
  struct Case {
    const char* what;
    i32 inside;
    i32 want;
  } cases[] = {
      {"six strokes between the bars match reference 2", 6, 5},
      {"five strokes are too few for the pair test", 4, 0},
      {"seven strokes fall outside reference 2's counts", 8, 0},
  };
  for (const Case& c : cases) {
    // No special rows are passed: this class depends on the shape tables, and noTables below shows
    // that the same ink gives 0 without them.
    Detector d({}, 0x1, 36384, ShapeTables);
    EXPECT_EQ(d.Detect(BarsAround(c.inside)), c.want) << c.what;
  }
  Detector noTables({}, 0x1);
  EXPECT_EQ(noTables.Detect(BarsAround(6)), 0) << "a model without the shape data";
  std::vector<HWStroke> lowBar = BarsAround(6);
  // This bar covers y 201 to 400 while the left one covers 0 to 200, so their heights miss each
  // other by one unit.
  lowBar[1] = HWLine(300, 400, 300, 201, 11);
  Detector d({}, 0x1, 36384, ShapeTables);
  EXPECT_EQ(d.Detect(lowBar), 0) << "bars that do not face each other";
}

TEST(HWSpecialShape, StrokeRunHelpers) {
  const std::vector<u16> ink = HWInkOf({HWLine(0, 0, 10, 5, 3), {}, HWLine(20, -4, 20, 8, 2)});
  EXPECT_EQ(HWX_CountStrokes(ink.data()), 3) << "every pen-up counts, the empty stroke's too";
  HWStrokeBox boxes[3];
  // The empty stroke gets no box, so there are two boxes for three pen-ups.
  ASSERT_EQ(HWX_GetStrokeBoxes(ink.data(), boxes, 3), 2);
  EXPECT_EQ(boxes[1].left, 20);
  EXPECT_EQ(boxes[1].top, -4);
  // end is the point index of the stroke's pen-up: points 0 to 2, pen-ups at 3 and 4, points 5 and
  // 6, then the pen-up at 7.
  EXPECT_EQ(boxes[1].end, 7);
  // The capacity limits the result; further strokes are left out without an error.
  EXPECT_EQ(HWX_GetStrokeBoxes(ink.data(), boxes, 1), 1);
  const std::vector<u16> open = {5, 5, 6, 6, 0xFFFF, 0xFFFF};
  // The last stroke counts even when the end mark follows it without a pen-up.
  EXPECT_EQ(HWX_CountStrokes(open.data()), 1);

  const HWStrokeBox small{0, 0, 4, 14, 0};
  EXPECT_EQ(HWX_IsSmallPart(&small, 121), 1);
  EXPECT_EQ(HWX_IsSmallPart(&small, 120), 0);
  EXPECT_EQ(HWX_IsSmallPart(nullptr, 112), 0);
  const std::vector<u16> run = {0, 10, 1, 7, 2, 10, 3, 15};
  EXPECT_EQ(HWX_IsMonotonic(run.data(), 3, 0, 1), 1);
  EXPECT_EQ(HWX_IsMonotonic(run.data(), 4, 0, 1), 0);
  EXPECT_EQ(HWX_IsMonotonic(run.data(), 4, 1, 0), 1);
  EXPECT_EQ(HWX_ClampIndex(-3, 10), 0);
  // The second argument is a count, so the largest result is one below it.
  EXPECT_EQ(HWX_ClampIndex(12, 10), 9);
}

// A model of one template, 'z', enabled by every mode.
void LetterZ(HWModelWriter& w) {
  w.U32(76, 1);
  w.Table(HW_SLOT_PROTO_CODES, {1, 2, 3, 4});
  w.Table(HW_SLOT_TEMPLATE_CODE, U16Bytes({'z'}));
  w.RangeC({{0x100, 0, 1}});
  w.Stages({1, 2, 3, 4}, 8);
}

TEST(HWSpecialShape, ACaretBeforeALetterIsACommand) {
  // y grows downwards, so the apex at y = 0 points up. The caret ends at x = 40 and the letter
  // starts at 60; the case with the letter on the left moves the caret to 100 to 140 instead.
  const HWStroke caret = HWPolyline({{0, 40}, {20, 0}, {40, 40}}, 5);
  const HWStroke z1 = HWLine(60, 0, 90, 0, 4);
  const HWStroke z2 = HWLine(90, 0, 60, 40, 4);
  const HWStroke z3 = HWLine(60, 40, 90, 40, 4);
  struct Case {
    const char* what;
    u32 mode;
    std::vector<HWStroke> strokes;
    i32 want;
  } cases[] = {
      {"a caret and a three-stroke letter", kCommandMode, {caret, z1, z2, z3}, 26},
      {"a caret and a one-stroke letter",
       kCommandMode,
       {caret, HWPolyline({{60, 0}, {90, 0}, {60, 40}, {90, 40}}, 4)},
       26},
      {"with the command code off", 0x1, {caret, z1, z2, z3}, 0},
      {"five strokes in all are too many", kCommandMode, {caret, z1, z2, z3, HWLine(60, 20, 90, 20, 3)}, 0},
      {"a letter on the caret's left", kCommandMode, {HWPolyline({{100, 40}, {120, 0}, {140, 40}}, 5), z1, z2, z3}, 0},
      {"an inverted caret", kCommandMode, {HWPolyline({{0, 0}, {20, 40}, {40, 0}}, 5), z1, z2, z3}, 0},
  };
  for (const Case& c : cases) {
    // The model's only template is 'z', so a letter that is read can only lead to the command for
    // 'z', 26, which is also the row's code 0x1A.
    Detector d({{0x1A, kCommandMode, kAny}}, c.mode, 36384, LetterZ);
    EXPECT_EQ(d.Detect(c.strokes), c.want) << c.what;
  }
  const u16 codes[] = {'q', 'x', 'c'};
  // 'q' maps to nothing and is passed over for the next candidate; on its own it gives 0.
  EXPECT_EQ(HWX_MapCommandLetter(codes, 3), 29);
  EXPECT_EQ(HWX_MapCommandLetter(codes, 1), 0);
  const u16 others[] = {'2', 0x4E42, 'A', 'v'};
  // The first candidate with a mapping decides. Dropping the leading code each time moves the
  // answer from 26 to 29, 30 and 28.
  EXPECT_EQ(HWX_MapCommandLetter(others, 4), 26);
  EXPECT_EQ(HWX_MapCommandLetter(others + 1, 3), 29);
  EXPECT_EQ(HWX_MapCommandLetter(others + 2, 2), 30);
  EXPECT_EQ(HWX_MapCommandLetter(others + 3, 1), 28);
}

}  // namespace
