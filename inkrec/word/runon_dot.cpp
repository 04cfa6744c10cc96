#include "word/runon_dot.h"

#include "core/area_unit.h"
#include "core/ink_tests.h"
#include "core/int_math.h"
#include "word/runon_lattice.h"

InkRect RUNON_InkBox(const ZelInk* ink, i32 from, i32 to) {
  InkRect r{32767, 32767, 0, 0};
  for (i32 i = from < 0 ? 0 : from; i < to && i < kZelMaxPoints; ++i) {
    const i16 x = to_i16(ink->points[i].x);
    const i16 y = to_i16(ink->points[i].y);
    if (x < r.left) r.left = x;
    if (x > r.right) r.right = x;
    if (y < r.top) r.top = y;
    if (y > r.bottom) r.bottom = y;
  }
  return r;
}

namespace {

// The span counts units of a writing area 100 high; another area changes it
// in proportion, so the same ink in an area as much larger keeps its dots.
i32 DotSpanOfArea() {
  return static_cast<i32>((kDotSpan * WritingAreaHeight() + kReferenceAreaParts - 1) / kReferenceAreaParts);
}

}  // namespace

i32 IsDot(const RCCONTEXT* rc, const InkC* inkc, const ZelInk* ink, i32 first, i32 end) {
  if (rc == nullptr || inkc == nullptr || ink == nullptr) return 0;
  if (inkc->nStrokes != 1 || end - first != 1 || !IsDotSize(inkc, DotSpanOfArea())) return 0;
  if (first == 0 || (rc->nRecMode & RM_SYMBOL) || !_bRunonLatticeLive) return 1;
  if (first >= ink->nStrokes) return 0;
  RUNONPATH** row = RUNON_RowOfEnd(first - 1);
  if (row == nullptr) return 1;
  const RUNONPATH& best = *row[0];
  const i32 len = RUNON_PathLength(&best);
  const i32 m = len > 0 ? best.strokes[len - 1] : 0;
  i32 from = first - m;
  if (from < 0 || (rc->nRecMode & RM_HANGUL_KSC)) from = 0;
  const InkRect prev = RUNON_InkBox(ink, ink->strokeStart[from], ink->strokeStart[first]);
  const InkRect dot = RUNON_InkBox(ink, ink->strokeStart[first], ink->strokeStart[end]);
  // A second dot of an ellipsis sits level with the first.
  if (len > 0 && best.codes[len - 1] == '.' && abs_i32((prev.bottom - prev.top) - (dot.bottom - dot.top)) <= 6 &&
      abs_i32(prev.top - dot.top) <= 6) {
    return 1;
  }
  // Not a dot when it lies wholly above the character before it.
  return prev.top < dot.bottom ? 1 : 0;
}
