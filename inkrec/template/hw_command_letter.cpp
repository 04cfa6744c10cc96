// Command letters: a caret drawn first, and to its right one of the letters
// C, Z, V, X or A read by the classifier over every range of the model.
#include "template/hw_ink.h"
#include "template/hw_special.h"

namespace {

// Recognises a caret followed by a letter and answers a command number from 26 to 30, or 0. Cheap
// checks on stroke count, box positions and caret shape come first, so the classifier runs only on
// ink that passes them. It then reads the strokes after the caret, and its best few codes are
// mapped to a command.
constexpr i32 kMinStrokes = 2;
constexpr i32 kMaxStrokes = 4;
constexpr u32 kLetterCandidates = 10;
constexpr i32 kLettersExamined = 3;
constexpr i32 kDefaultReach = 64;
constexpr i32 kShortReachQuarter = 7;

i32 X(const u16* p, i32 i) { return static_cast<i16>(p[2 * i]); }
i32 Y(const u16* p, i32 i) { return static_cast<i16>(p[2 * i + 1]); }

// -1 left of mid, 1 right of it, 0 on it.
i32 Side(i32 v, i32 mid) { return v < mid ? -1 : (v > mid ? 1 : 0); }
// A point exactly on the middle line is on neither side, so it never counts as sharing one.
bool SameSide(i32 a, i32 b, i32 mid) { return Side(a, mid) != 0 && Side(a, mid) == Side(b, mid); }

i64 SquaredDistance(const u16* p, i32 i, i32 j) {
  // Differences of 16-bit coordinates can reach 65535, whose square needs more than 32 bits.
  const i64 dx = X(p, i) - X(p, j);
  const i64 dy = Y(p, i) - Y(p, j);
  return dx * dx + dy * dy;
}

}  // namespace

i32 HWX_IsLeadStrokeLeft(const HWStrokeBox* boxes, i32 n) {
  if (boxes == nullptr || n < 2) return 0;
  const HWStrokeBox& a = boxes[0];
  HWStrokeBox b{};
  HWX_UnionBoxes(boxes, 1, n - 1, &b);
  HWStrokeBox all{};
  HWX_UnionBoxes(boxes, 0, n - 1, &all);
  // Rejects strokes set apart vertically: heights of 20 and 20 plus 5 fall short of a total height
  // of 50.
  if ((a.bottom - a.top) + (b.bottom - b.top) + 5 < all.bottom - all.top) return 0;
  // The boxes may overlap, but the rest must not start left of the caret's middle, nor the caret
  // end right of the middle of the rest.
  if (b.left < (a.left + a.right) / 2) return 0;
  return a.right <= (b.left + b.right) / 2 ? 1 : 0;
}

i32 HWX_IsCaretStroke(const u16* ink, const HWStrokeBox* boxes) {
  if (ink == nullptr || boxes == nullptr || boxes[0].end < 1) return 0;
  const HWStrokeBox& a = boxes[0];
  const i32 last = a.end - 1;
  const i32 midX = (a.left + a.right) / 2;
  const i32 midY = (a.top + a.bottom) / 2;
  // Y grows downwards, so both ends of the stroke must lie in the lower half of its box.
  if (Y(ink, 0) < midY || Y(ink, last) < midY) return 0;
  if (SameSide(X(ink, 0), X(ink, last), midX)) return 0;
  // t is the peak, p the lowest point up to it and q the lowest point after it; on ties the first
  // is taken.
  i32 t = 0;
  for (i32 i = 1; i <= last; ++i) {
    if (Y(ink, i) < Y(ink, t)) t = i;
  }
  i32 p = 0;
  for (i32 i = 1; i <= t; ++i) {
    if (Y(ink, i) > Y(ink, p)) p = i;
  }
  i32 q = t;
  for (i32 i = t + 1; i <= last; ++i) {
    if (Y(ink, i) > Y(ink, q)) q = i;
  }
  if (SameSide(X(ink, p), X(ink, q), midX) || !(p < t && t < q)) return 0;
  const i32 quarter = HWX_BoxSide(a.left, a.top, a.right, a.bottom) / 4;
  // Small hooks at the feet are tolerated. The limit is a squared distance: a side of 40 gives 10
  // * 10 = 100, while a side of 20 falls back to 64, or 8 units.
  const i64 reach = quarter > kShortReachQuarter ? static_cast<i64>(quarter) * quarter : kDefaultReach;
  if (p != 0 && SquaredDistance(ink, 0, p) > reach) return 0;
  if (q != last && SquaredDistance(ink, q, last) > reach) return 0;
  return HWX_IsMonotonic(ink + 2 * p, t - p + 1, 0, 1) != 0 && HWX_IsMonotonic(ink + 2 * t, q - t + 1, 0, 2) != 0 ? 1
                                                                                                                  : 0;
}

i32 HWX_MapCommandLetter(const u16* codes, i32 n) {
  if (codes == nullptr) return 0;
  // The first listed code with a command wins, so the order of the candidates decides. The digit 2
  // counts as Z and U+4E42 as X.
  for (i32 i = 0; i < n && i < kLettersExamined; ++i) {
    switch (codes[i]) {
      case 'C':
      case 'c': return 27;
      case 'Z':
      case 'z':
      case '2': return 26;
      case 'V':
      case 'v': return 28;
      case 'X':
      case 'x':
      case 0x4E42: return 29;
      case 'A':
      case 'a': return 30;
      default: break;
    }
  }
  return 0;
}

i32 HWX_DetectCommandLetter(const u16* ink, const HWXContext* context) {
  if (ink == nullptr || context == nullptr || context->model == nullptr) return 0;
  HWStrokeBox* boxes = reinterpret_cast<HWStrokeBox*>(context->work + HW_STROKE_BOXES_AT);
  const i32 n = HWX_GetStrokeBoxes(ink, boxes, HW_COMMAND_MAX_BOXES);
  if (n < kMinStrokes || n > kMaxStrokes || HWX_IsLeadStrokeLeft(boxes, n) == 0 || HWX_IsCaretStroke(ink, boxes) == 0) {
    return 0;
  }
  // The letter is read against every range, whatever the request enables.
  HWXContext letter = *context;
  letter.mode = context->model->modeMask;
  // This limit and the arrays found and codes share one constant and must change together.
  letter.nCand = kLetterCandidates;
  HWXCandidate found[kLetterCandidates];
  // Skips the caret's points and the pen-up pair after them.
  const i32 count = HWX_FeatureAndClassify(ink + 2 * (boxes[0].end + 1), &letter, found, nullptr, 0);
  if (count <= 0) return 0;
  HWX_MapCandidateCodes(HWX_ModelTable(context->model, HW_SLOT_TEMPLATE_CODE), found, count);
  u16 codes[kLetterCandidates];
  for (i32 i = 0; i < count; ++i) codes[i] = HWCandCode(found[i]);
  return HWX_MapCommandLetter(codes, count);
}
