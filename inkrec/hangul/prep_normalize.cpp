// Normalisation of a character into the 72 x 72 frame and the preprocessing
// order: turns, segmentation points, hook removal.
#include <cstring>

#include "core/area_unit.h"
#include "core/geometry.h"
#include "core/int_math.h"
#include "hangul/prep.h"

PREPDATA _udPrepData;
PREPDATA _udSampling;
PREPDATA _udRetouched;
InkC* _pudNormal = nullptr;
u8 _cMinWLength = 4;
u8 _cMinHLength = 4;

namespace {

// Four ink units of a writing area 100 high in frame units, kept within
// 4..7. The side counts its end pixel as a hundredth of the area, so a copy
// k times larger in an area k times larger gets the same length.
u8 MinLength(i32 side) {
  const i32 v = static_cast<i32>(4 * kPrepFrame * WritingAreaHeight() / ExtentWithEndColumn(side - 1));
  return static_cast<u8>(v < 4 ? 4 : (v > 7 ? 7 : v));
}

// Offset d along a side whose ends lie `span` units apart, to the nearest
// frame unit within 0..71. A pure ratio of the box, so the same shape lands
// on the same frame points at any size; a side counted with its end pixel
// (span + 1) made a larger copy of a character read differently.
i16 FrameCoord(i64 d, i64 span) {
  if (span <= 0) return 0;
  const i64 v = (2 * kPrepFrame * d + span) / (2 * span);
  return to_i16(static_cast<i32>(v < kPrepFrame ? v : kPrepFrame - 1));
}

void ClearTurns() {
  std::memset(_nTurn, 0, sizeof _nTurn);
  std::memset(_udTurnWork, 0, sizeof _udTurnWork);
  _nTurnCount = 0;
}

// Stroke starts must rise within the points, every stroke holding one at least.
bool InkIsUsable(const InkC* ink) {
  if (ink->nStrokes < 1 || ink->nStrokes > kInkCMaxStrokes || ink->nPoints > kInkCMaxPoints) return false;
  if (ink->strokeStart[0] != 0 || ink->strokeStart[ink->nStrokes] != ink->nPoints) return false;
  for (i32 s = 0; s < ink->nStrokes; ++s) {
    if (ink->strokeStart[s + 1] <= ink->strokeStart[s]) return false;
  }
  return true;
}

}  // namespace

i16 PREP_NormalizeCharacter(const RCCONTEXT* rc, const InkPoint* points, i32 nStrokes, i32 first, i32 end,
                            InkPoint* out) {
  if (!points || !out || first < 0 || end <= first || end > kInkCMaxPoints) return 0;
  InkRect box;
  PREP_GetBoundingRectangle(points, first, end, &box);
  const i32 w = box.right + 1 - box.left;
  const i32 h = box.bottom + 1 - box.top;
  if (w <= 0 || h <= 0) return 0;
  // Sides in hundredths of a unit, the end pixel counting a hundredth of the
  // writing area, so that a copy k times larger in an area k times larger
  // takes the same road and lands on the same frame points.
  const i64 area = WritingAreaHeight();
  const i64 wide = ExtentWithEndColumn(w - 1);
  const i64 high = ExtentWithEndColumn(h - 1);
  i16 aspect = 0;
  if (nStrokes == 1 && rc && (rc->nRecMode & RM_JASO_VOWEL) && (wide >= 4 * high || high >= 4 * wide)) {
    // A lone vowel stroke keeps its proportions; a small one (under 72 units
    // of a writing area 100 high) is only moved.
    i64 span = kReferenceAreaParts * ((w > h ? w : h) - 1);
    if (span < kPrepFrame * area) span = kPrepFrame * area;
    for (i32 k = first; k < end; ++k) {
      out[k].x = FrameCoord(kReferenceAreaParts * (points[k].x - box.left), span);
      out[k].y = FrameCoord(kReferenceAreaParts * (points[k].y - box.top), span);
    }
  } else {
    for (i32 k = first; k < end; ++k) {
      out[k].x = FrameCoord(points[k].x - box.left, w - 1);
      out[k].y = FrameCoord(points[k].y - box.top, h - 1);
    }
    aspect = clamp_i16(static_cast<i32>(100 * high / wide));
  }
  _cMinWLength = MinLength(w);
  _cMinHLength = MinLength(h);
  return aspect;
}

i16 PREP_Preprocessing(RCCONTEXT* rc, InkC* ink) {
  ClearTurns();
  if (!rc || !ink || !InkIsUsable(ink)) return 0;
  _udPrepData.aspect = PREP_NormalizeCharacter(rc, ink->points, ink->nStrokes, 0, ink->nPoints, ink->points);
  _udPrepData.strokeStart[0] = 0;
  _pudNormal = ink;
  _udPrepData.nStrokes = static_cast<u8>(ink->nStrokes);
  for (i32 s = 0; s < ink->nStrokes; ++s) {
    if (!PREP_CheckXYTurn(ink->points, ink->strokeStart[s], ink->strokeStart[s + 1] - 1) ||
        !PREP_GetSegmentationResult(ink->points, s, &_udPrepData)) {
      ClearTurns();
      return 0;
    }
  }
  _udPrepData.nPoints = _udPrepData.strokeStart[_udPrepData.nStrokes];
  PREP_RemoveHook(&_udPrepData);
  ClearTurns();
  return 1;
}
