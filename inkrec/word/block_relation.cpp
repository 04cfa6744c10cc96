#include "core/area_unit.h"
#include "halcyon/int_math.h"
#include "word/arunon.h"

i32 WORD_GetRectWidth(const InkRect* box) { return InclusiveWidth(*box); }

BLOCKRELATION WORD_BlockRelation(const InkRect* a, const InkRect* b) {
  BLOCKRELATION r{};
  r.ovX = InclusiveWidth(*a) + InclusiveWidth(*b) - (Max(a->right, b->right) - Min(a->left, b->left) + 1);
  r.ovY = InclusiveHeight(*a) + InclusiveHeight(*b) - (Max(a->bottom, b->bottom) - Min(a->top, b->top) + 1);
  r.dCx = (b->left + b->right) / 2 - (a->left + a->right) / 2;
  r.dCy = (b->top + b->bottom) / 2 - (a->top + a->bottom) / 2;
  if (r.ovX < 0 && r.ovY < 0) {
    r.relation = 0;
  } else if (r.ovY < 0) {
    r.relation = 1;
  } else if (r.ovX < 0) {
    r.relation = 2;
  } else if (a->left > b->left && a->right < b->right) {
    if (a->top > b->top && a->bottom < b->bottom) {
      r.relation = 0xC3;
    } else if (a->top < b->top && a->bottom > b->bottom) {
      r.relation = 0x63;
    } else {
      r.relation = 0x43;
    }
  } else if (b->left > a->left && b->right < a->right) {
    if (b->top > a->top && b->bottom < a->bottom) {
      r.relation = 0x33;
    } else if (b->top < a->top && b->bottom > a->bottom) {
      r.relation = 0x93;
    } else {
      r.relation = 0x13;
    }
  } else {
    r.relation = 3;
  }
  return r;
}

void ARUNON_ApplyPenalty(RCRESULT* result, i32 penalty) {
  if (result->nCand < 1) return;
  if (penalty == kRejectPenalty) {
    result->cand[0].distance = kRejectPenalty;
  } else {
    zelAddResScore(result, penalty);
  }
}

i32 WORD_AttachBlk(const InkRect* cur, const InkRect* prev, RCRESULT* result, i32 t, i32 penalty) {
  const BLOCKRELATION r = WORD_BlockRelation(cur, prev);
  // t counts empty columns in a writing area 100 high; in another area the
  // step from edge to edge (the empty columns plus one) is compared in
  // proportion, so the same ink in an area as much larger attaches alike.
  // From t = -1 up the boxes must stand a step of two apart: not touch.
  const i32 steps = Max(1 - t, 2);
  if (r.ovX < 0 && kReferenceAreaParts * (1 - r.ovX) >= steps * WritingAreaHeight()) return 0;
  ARUNON_ApplyPenalty(result, penalty);
  return 1;
}

i32 WORD_WidthOverlapPenalty(const InkRect* cur, const InkRect* prev, RCRESULT* result, i32 percent, i32 penalty) {
  const BLOCKRELATION r = WORD_BlockRelation(cur, prev);
  // Overlap and widths count columns, each one unit wider than the ink's
  // extent. That unit is a column of a writing area 100 high; in another
  // area it is the area's hundredth, so the same ink in an area as much
  // larger gives the same proportion (in hundredths of a unit below).
  const auto columns = [](i32 counted) { return ExtentWithEndColumn(counted - 1); };
  // A box of no width cannot come from ink; it must not divide by zero.
  const i32 wc = InclusiveWidth(*cur) == 0 ? 1 : InclusiveWidth(*cur);
  const i32 wp = InclusiveWidth(*prev) == 0 ? 1 : InclusiveWidth(*prev);
  const i64 ov = columns(r.ovX);
  const i32 a = static_cast<i32>(100 * ov / columns(wc));
  const i32 b = static_cast<i32>(100 * ov / columns(wp));
  if (Max(a, b) <= percent) return 0;
  ARUNON_ApplyPenalty(result, penalty);
  return 1;
}
