// The special-shape pre-detector: before classification, the ink is asked
// whether it is a one-stroke gesture, a command letter after a caret, or one
// of the shape classes drawn between two upward bars.
#include "template/hw_features.h"
#include "template/hw_ink.h"
#include "template/hw_special.h"

namespace {

// Tries to recognise special ink, picking the test by stroke count: one stroke for an upward
// stroke or a gesture, two to five for a command letter, seven to twenty for two upward bars with
// strokes between them. In the last case the enclosed strokes are normalised, drawn into a
// direction grid, reduced to a histogram and matched against the model's references. The result is
// a code, or 0 when nothing fits. Boxes, histogram, grid and copied ink share the context's work
// area, so the order of use matters.
constexpr u16 kUpStrokeCode = 0x0010;
constexpr u16 kGestureCode = 0x0008;
constexpr u16 kCommandCode = 0x001A;
constexpr i32 kGestureFirst = 8;
constexpr i32 kGestureLast = 32;
constexpr i32 kCommandFirst = 26;
constexpr i32 kCommandLast = 30;
constexpr i32 kMinNormalisedPoints = 512;
constexpr i32 kHistogramBytes = 256;
constexpr i32 kShapeWeights = 4;
constexpr i32 kReferences = 4;
// A distance has to be below this for a reference to count as nearest at all.
constexpr i64 kNoReference = 10240;
constexpr i32 kShapeNormalisation = 4;
constexpr u32 kBoxBytes = sizeof(HWStrokeBox);

i32 Y(const u16* p, i32 i) { return static_cast<i16>(p[2 * i + 1]); }
i32 Mid(i32 a, i32 b) { return (a + b) / 2; }
bool Inside(i32 v, i32 lo, i32 hi) { return lo < v && v < hi; }

// Box of points first..last-1 of a run.
HWStrokeBox PartBox(const u16* p, i32 first, i32 last) {
  HWStrokeBox b{static_cast<i16>(p[2 * first]), static_cast<i16>(p[2 * first + 1]), static_cast<i16>(p[2 * first]),
                static_cast<i16>(p[2 * first + 1]), 0};
  for (i32 i = first + 1; i < last; ++i) {
    const i16 x = static_cast<i16>(p[2 * i]);
    const i16 y = static_cast<i16>(p[2 * i + 1]);
    if (x < b.left) b.left = x;
    if (x > b.right) b.right = x;
    if (y < b.top) b.top = y;
    if (y > b.bottom) b.bottom = y;
  }
  return b;
}

// The shape class of the enclosed strokes' direction histogram against the
// model's four reference vectors.
i32 ShapeClass(const HWTemplateModel* model, const u8* histogram, i32 strokes) {
  const u8* weights = HWX_ModelTable(model, HW_SLOT_SHAPE_DATA);
  const u8* references = HWX_ModelTable(model, HW_SLOT_SHAPE_DATA2);
  if (weights == nullptr || references == nullptr) return 0;
  i32 q[kShapeWeights];
  for (i32 k = 0; k < kShapeWeights; ++k) {
    i64 s = 0;
    for (i32 b = 0; b < kHistogramBytes; ++b) {
      s += static_cast<i64>(histogram[b]) *
           static_cast<i16>(HWX_TableU16(weights, static_cast<u32>(b * kShapeWeights + k)));
    }
    // Shifts into byte range and clamps, to match the byte references: a sum of 51200 gives 50 +
    // 128 = 178, while -204800 gives -72 and becomes 0.
    const i64 v = (s >> 10) + 128;
    q[k] = static_cast<i32>(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
  i32 best = -1;
  i64 bestD = kNoReference;
  for (i32 j = 0; j < kReferences; ++j) {
    i64 d = 0;
    for (i32 k = 0; k < kShapeWeights; ++k) {
      const i64 diff = q[k] - references[j * kShapeWeights + k];
      d += diff * diff;
    }
    if (d < bestD) {
      bestD = d;
      best = j;
    }
  }
  // Only the nearest reference is tested, each with its own distance limit and stroke range. Four
  // differences of 20 make 1600, which passes a limit of 2048. If the nearest fails, the second
  // best is not tried.
  if (best == 0 && bestD <= 2048 && strokes >= 7 && strokes <= 10) return 3;
  if (best == 1 && bestD <= 4096 && strokes >= 12 && strokes <= 17) return 4;
  if (best == 2 && bestD <= 2048 && strokes >= 5 && strokes <= 7) return 5;
  if (best == 3 && bestD <= 4096 && strokes >= 8 && strokes <= 12) return 5;
  return 0;
}

}  // namespace

i32 HWX_IsUpStroke(const u16* points, const HWStrokeBox* box) {
  if (points == nullptr || box == nullptr || box->end < 2) return 0;
  const i32 m = box->end;
  const i32 h = box->bottom + 1 - box->top;
  const i32 w = box->right + 1 - box->left;
  // The height must be at least four times the width: 40 by 10 passes, 40 by 11 does not.
  if ((h >> 2) < w) return 0;
  i32 start = 0;
  while (start < m && points[2 * start] == HW_PEN_UP) ++start;
  if (start == m) return 0;
  // y grows downward. a is the first point on the bottom edge and b the last on the top edge; what
  // lies before a or after b is a hook and must be small against the height.
  i32 a = start;
  while (a < m && Y(points, a) < box->bottom) ++a;
  if (a == m) return 0;
  i32 b = m - 1;
  while (b > a && Y(points, b) > box->top) --b;
  if (b == a) return 0;
  if (a > start) {
    const HWStrokeBox before = PartBox(points, start, a);
    if (HWX_IsSmallPart(&before, h) == 0) return 0;
  }
  if (b < m - 1) {
    const HWStrokeBox after = PartBox(points, b + 1, m);
    if (HWX_IsSmallPart(&after, h) == 0) return 0;
  }
  i32 lowest = Y(points, a);
  for (i32 i = a + 1; i <= b; ++i) {
    // Allows 2 rows of jitter back down from the highest place reached: after y = 30, 32 passes
    // and 33 fails.
    if (Y(points, i) > lowest + 2) return 0;
    if (Y(points, i) < lowest) lowest = Y(points, i);
  }
  return 1;
}

i32 HWX_IsBarPair(const u16* ink, const HWStrokeBox* boxes, i32 n) {
  if (ink == nullptr || boxes == nullptr || n < 3) return 0;
  const HWStrokeBox& a = boxes[0];
  // The first two strokes drawn must be the bars, left one first; all later strokes together form
  // the enclosed box.
  const HWStrokeBox& b = boxes[1];
  if (b.left <= a.right) return 0;
  HWStrokeBox c{};
  HWX_UnionBoxes(boxes, 2, n - 1, &c);
  const i32 midA = Mid(a.top, a.bottom);
  const i32 midB = Mid(b.top, b.bottom);
  const i32 midC = Mid(c.top, c.bottom);
  // Midpoints must lie within each other's vertical spans, so bars and content stand side by side
  // at about the same height.
  if (!Inside(midA, b.top, b.bottom) || !Inside(midB, a.top, a.bottom)) return 0;
  if (c.left <= a.left || c.right >= b.right) return 0;
  if (!Inside(midA, c.top, c.bottom) || !Inside(midB, c.top, c.bottom)) return 0;
  if (!Inside(midC, a.top, a.bottom) || !Inside(midC, b.top, b.bottom)) return 0;
  if (HWX_IsUpStroke(ink, &a) == 0) return 0;
  i32 second = a.end;
  while (HWInkX(ink, second) == HW_PEN_UP && !HWInkIsEnd(ink, second)) ++second;
  if (HWInkIsEnd(ink, second) || second >= b.end) return 0;
  HWStrokeBox relative = b;
  // The up-stroke test counts from the pointer it gets, so the end index becomes a point count: a
  // second stroke starting at 13 and closed at 30 has 17 points.
  relative.end = static_cast<i16>(b.end - second);
  return HWX_IsUpStroke(ink + 2 * second, &relative);
}

i32 HWX_DetectSpecialShape(const u16* ink, const HWXContext* context) {
  if (ink == nullptr || context == nullptr || context->model == nullptr || context->work == nullptr) return 0;
  const HWTemplateModel* model = context->model;
  // The enclosed strokes' grid follows the histogram and the raw-feature
  // area; their normalised copy follows the grid, on a word boundary.
  const i64 gridAt =
      (static_cast<i64>(model->rawDims > kHistogramBytes ? model->rawDims : kHistogramBytes) + 3) & ~i64{3};
  const i64 copyAt = gridAt + HW_GRID_BYTES;
  // Four bytes per point, with four points kept in reserve.
  const i64 points = (static_cast<i64>(context->workSize) - copyAt) / 4 - 4;
  if (points < kMinNormalisedPoints) return 0;
  while (HWInkX(ink, 0) == HW_PEN_UP) {
    if (HWInkIsEnd(ink, 0)) return 0;
    // Dropping leading pen-ups makes the first stroke's end index equal its number of points,
    // which the stroke tests rely on.
    ink += 2;
  }
  u8* work = context->work;
  HWStrokeBox* boxes = reinterpret_cast<HWStrokeBox*>(work + HW_STROKE_BOXES_AT);
  const i32 room = static_cast<i32>((context->workSize - HW_STROKE_BOXES_AT) / kBoxBytes);
  const i32 strokes = HWX_CountStrokes(ink);
  const i32 n = HWX_GetStrokeBoxes(ink, boxes, strokes < room ? strokes : room);
  const u32 mode = context->mode;
  const u32 subLang = context->subLang;
  if (n == 1) {
    // Comes before the gestures, whose accepted range 8 to 32 also contains this code.
    if (HWX_IsSpecialCodeOn(mode, subLang, model, kUpStrokeCode) != 0 && HWX_IsUpStroke(ink, &boxes[0]) != 0) {
      return kUpStrokeCode;
    }
    if (HWX_IsSpecialCodeOn(mode, subLang, model, kGestureCode) != 0) {
      const i32 g = HWX_DetectGesture(ink, -1, &boxes[0], n);
      if (g >= kGestureFirst && g <= kGestureLast) return g;
    }
  }
  if (n >= 2 && n <= 5 && HWX_IsSpecialCodeOn(mode, subLang, model, kCommandCode) != 0) {
    const i32 c = HWX_DetectCommandLetter(ink, context);
    if (c >= kCommandFirst && c <= kCommandLast) return c;
  }
  // The two bars are included, so 5 to 18 strokes are enclosed.
  if (n < 7 || n > 20 || HWX_IsBarPair(ink, boxes, n) == 0) return 0;
  // Read before the normalised copy is written, as that copy may run over the box records in the
  // same work area.
  i32 from = boxes[1].end;
  while (HWInkX(ink, from) == HW_PEN_UP) {
    if (HWInkIsEnd(ink, from)) return 0;
    ++from;
  }
  u16* copy = reinterpret_cast<u16*>(work + copyAt);
  if (HWX_NormalizeInk(ink + 2 * from, copy, static_cast<i32>(points)) == 0) return 0;
  u8* grid = work + gridAt;
  const i32 enclosed = HWX_NormalizeShape(copy, grid, kShapeNormalisation);
  if (enclosed == 0) return 0;
  // The grid starts at byte 256 or later, so clearing the histogram leaves it intact.
  for (i32 b = 0; b < kHistogramBytes; ++b) work[b] = 0;
  HWX_PeripheralEdges(grid, work);
  return ShapeClass(model, work, enclosed);
}
