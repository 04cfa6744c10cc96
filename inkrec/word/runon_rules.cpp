/*
 * Edits the candidates of the segment just read, held in _udSegCand, and measures strokes for the
 * rules that decide on those edits. A code of 5 ends the list of real candidates. The measures
 * take boxes from the ink, from the current segment in _pcvtData or from the lattice row of an
 * earlier end stroke.
 */
#include "word/runon_rules.h"

#include "halcyon/int_math.h"
#include "word/runon_lattice.h"

namespace {

i32 SegCount(const RCCONTEXT* rc) {
  i32 n = 0;
  while (n < rc->nCand && n < kRunonPathLen && _udSegCand[n].code != 5) ++n;
  return n;
}

}  // namespace

void RUNON_Confirm() { _udSegCand[0].distance = kConfirmDistance; }

void RUNON_AddPanaltyScore(const RCCONTEXT* rc, i32 penalty) {
  if (rc->nCand < 1 || _udSegCand[0].code == 5) return;
  const i32 n = SegCount(rc);
  // Equal steps keep the order and the gaps; the empty entries keep their distance.
  for (i32 i = 0; i < n; ++i) _udSegCand[i].distance += penalty;
}

// Only codes move; distances stay with their slots. With codes a, b, c at 100, 200, 300, recoding
// to c gives c, b, a at the same distances, while an absent d pushes the others down and drops the
// last entry.
void RUNON_Recode(u16 code) {
  i32 at = -1;
  for (i32 i = 0; i < kRunonPathLen; ++i) {
    if (_udSegCand[i].code == code) {
      at = i;
      break;
    }
  }
  if (at == 0) return;
  if (at > 0) {
    _udSegCand[at].code = _udSegCand[0].code;
    _udSegCand[0].code = code;
    return;
  }
  for (i32 i = kRunonPathLen - 1; i > 0; --i) _udSegCand[i].code = _udSegCand[i - 1].code;
  _udSegCand[0].code = code;
}

// Percent of the shorter range, both ends included: 0..9 and 5..24 share 5 of 10, so 50.
i32 RUNON_GetOverlapRate(i32 a0, i32 a1, i32 b0, i32 b1) {
  i32 o = Min(a1, b1) - Max(a0, b0) + 1;
  if (o < 1) return 0;
  i32 shorter = Min(a1 - a0 + 1, b1 - b0 + 1);
  if (o >= shorter) return 100;
  // Scaled down so that the product stays within 16 bits.
  if (o >= 3271) {
    o /= 100;
    shorter /= 100;
  } else if (o >= 328) {
    o /= 10;
    shorter /= 10;
  }
  return shorter < 1 ? 100 : o * 100 / shorter;
}

InkRect RUNON_StrokeBox(const ZelInk* ink, i32 first, i32 end) {
  // A range without points returns this inverted box, with left 32767 and right 0.
  InkRect r{32767, 32767, 0, 0};
  if (first < 0) first = 0;
  if (end > ink->nStrokes) end = ink->nStrokes;
  for (i32 s = first; s < end; ++s) {
    for (i32 i = ink->strokeStart[s]; i < ink->strokeStart[s + 1] && i < kZelMaxPoints; ++i) {
      const i32 x = ink->points[i].x;
      const i32 y = ink->points[i].y;
      if (x < r.left) r.left = static_cast<i16>(x);
      if (x > r.right) r.right = static_cast<i16>(x);
      if (y < r.top) r.top = static_cast<i16>(y);
      if (y > r.bottom) r.bottom = static_cast<i16>(y);
    }
  }
  return r;
}

// Counts the empty columns between two strokes: right edge 10 and left edge 15 give 4, and
// overlapping strokes give a negative value.
i32 RUNON_GetStrokeGap(const ZelInk* ink, i32 a, i32 b) {
  if (a == b) return 0;
  if (a < 0 || b < 0 || a >= ink->nStrokes || b >= ink->nStrokes) return 32767;
  const InkRect ra = RUNON_StrokeBox(ink, a, a + 1);
  const InkRect rb = RUNON_StrokeBox(ink, b, b + 1);
  return Max(ra.left, rb.left) - Min(ra.right, rb.right) - 1;
}

i32 RUNON_HasExternalConnection(i32 e, i32 k, const ZelInk* ink, i32 th) {
  if (_pcvtData == nullptr) return 0;
  const i32 left = _pcvtData->box.minX;
  const i32 right = _pcvtData->box.maxX;
  auto near = [&](i32 s) {
    const InkRect r = RUNON_StrokeBox(ink, s, s + 1);
    return Max(left, r.left) - Min(right, r.right) <= th + 1;
  };
  for (i32 s = e - k - 1; s >= 0 && s >= e - k - 6; --s) {
    if (near(s)) return 1;
  }
  for (i32 s = e + 1; s < ink->nStrokes && s <= e + 6; ++s) {
    if (near(s)) return 1;
  }
  return 0;
}

i32 RUNON_GetPrevRecogedInfo(i32 e, i32 k, u16* code, i32* strokes) {
  if (e < 1 || k < 0) return 0;
  RUNONPATH** row = RUNON_RowOfEnd(e - 1);
  if (row == nullptr || row[0]->distance >= kRunonEmptyPath) return 0;
  const RUNONPATH& best = *row[0];
  const i32 len = RUNON_PathLength(&best);
  i32 end = 0;
  for (i32 i = 0; i < len; ++i) {
    end += best.strokes[i];
    // e = 5 and k = 1 need a character that ends after 4 strokes; counts 2, 2, 1 reach 4 at the
    // second.
    if (end != e - k) continue;
    *code = best.codes[i];
    *strokes = best.strokes[i];
    return (*code != 0 && e - k - *strokes >= 0) ? 1 : 0;
  }
  return 0;
}
