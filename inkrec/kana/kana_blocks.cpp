/*
 * Compares the boxes of ink blocks and answers with a gap, a percentage, or 1 and 0; nothing is
 * stored between calls. Where first and last are given, they usually mean an inclusive run of
 * blocks in the form. KANA_GetBlkSearchRange widens such a run by the form's bound values, and the
 * tests against outside neighbours look only within that range and measure with KANA_Gap.
 */
#include "kana/kana_blocks.h"

#include "core/geometry.h"
#include "halcyon/int_math.h"

// Edges belong to their boxes: columns 0..10 and 14..20 give 14 - 10 - 1 = 3, and a box ending at
// 10 beside one starting at 11 gives 0.
i32 KANA_Gap(const InkRect& a, const InkRect& b) { return Max(a.left, b.left) - Min(a.right, b.right) - 1; }

i32 KANA_IsOverapXY(const InkRect* rect, const InkRect* box, i32 gap) {
  i32 wmin = Min(SpanWidth(*rect), SpanWidth(*box));
  if (wmin == 0) wmin = 1;
  if (box->left <= rect->right - gap || 10 * (rect->right - box->left) > 7 * wmin) {
    return box->top <= rect->bottom + gap ? 1 : 0;
  }
  return 0;
}

// Answers 0 only when b starts and ends no further left than a and shares at most 70% of the
// narrower width. With a width of 20, sharing 14 gives 0 and 15 gives 1.
i32 KANA_IsContain(InkRect a, InkRect b) {
  i32 wmin = Min(SpanWidth(a), SpanWidth(b));
  if (wmin == 0) wmin = 1;
  if (b.left >= a.left && b.right >= a.right && 10 * (a.right - b.left) <= 7 * wmin) return 0;
  return 1;
}

i32 KANA_GetOverlapRate(i32 left1, i32 right1, i32 left2, i32 right2) {
  const i32 ov = Min(right1, right2) - Max(left1, left2) + 1;
  if (ov < 1) return 0;
  // Columns 0..9 against 5..24 share 5 of the shorter 10, so the rate is 50. m cannot be 0 here,
  // because an overlap needs a column in both spans.
  const i32 m = Min(right2 - left2 + 1, right1 - left1 + 1);
  if (ov >= m) return 100;
  return 100 * ov / m;
}

i32 KANA_IsOverlapBlks(const InkC*, const CFORM* cform, i32 size, i32 first, i32 last) {
  // Only first and the block after it are compared; last merely rules out a run of one.
  if (first >= last || first + 1 >= cform->nBlock) return 0;
  const InkRect& a = cform->box[first];
  const InkRect& b = cform->box[first + 1];
  return KANA_GetOverlapRate(a.left, a.right, b.left, b.right) > size / 10 ? 1 : 0;
}

i32 KANA_GetBlkSearchRange(const CFORM* cform, i32 first, i32 last, i32 span, u16* lo, u16* hi) {
  if (first > last || lo == nullptr || hi == nullptr) return 0;
  // Each side is widened on its own against the limit of 6. With span 2 and bounds rising by 1, up
  // to 4 blocks join on either side.
  i32 l = first;
  while (l > 0 && span + cform->bound[first] - cform->bound[l - 1] <= 6) --l;
  i32 h = last;
  while (h < cform->nBlock - 1 && span + cform->bound[h + 1] - cform->bound[last] <= 6) ++h;
  *lo = static_cast<u16>(l);
  *hi = static_cast<u16>(h);
  return 1;
}

i32 KANA_GetIntraSearchBlkRange(const CFORM* cform, i32 first, i32 last, u16* lo, u16* hi) {
  if (first > last) return 0;
  return KANA_GetBlkSearchRange(cform, first, last, cform->bound[last] - cform->bound[first] + 1, lo, hi);
}

i32 KANA_IsGappedBlk(const CFORM* cform, i32 first, i32 last, i32 g) {
  if (first >= last) return 0;
  i32 a = first;
  for (i32 k = first + 1; k <= last; ++k) {
    const InkRect& b = cform->box[k];
    // The anchor a moves to the leftmost block, but flat ones are passed over: a box 30 wide and 9
    // high fails, as 27 < 30.
    if (3 * SpanHeight(b) >= SpanWidth(b) && b.left < cform->box[a].left) a = k;
  }
  for (i32 k = first; k <= last; ++k) {
    if (k != a && KANA_Gap(cform->box[k], cform->box[a]) <= g) return 1;
  }
  return 0;
}

i32 KANA_Confirm_MultiGapChar(const CFORM* cform, i32 first, i32 last, i32 size, i32 side) {
  if (last - first + 1 > 5) return 0;
  // G becomes the widest of the gaps from each block to its nearest fellow, so one stray block is
  // enough to raise it.
  i32 G = -32768;
  for (i32 k = first; k <= last; ++k) {
    i32 nearest = 32767;
    for (i32 o = first; o <= last; ++o) {
      if (o != k) nearest = Min(nearest, KANA_Gap(cform->box[k], cform->box[o]));
    }
    G = Max(G, nearest);
  }
  if (first == 0 && last == cform->nBlock - 1 && 3 * G <= size) return 1;
  i32 L = first, Rt = first;
  for (i32 k = first + 1; k <= last; ++k) {
    if (cform->box[k].left < cform->box[L].left) L = k;
    if (cform->box[k].right > cform->box[Rt].right) Rt = k;
  }
  u16 lo = 0, hi = 0;
  KANA_GetBlkSearchRange(cform, first, last, 0, &lo, &hi);
  // A side without outside blocks keeps 32767, which G cannot exceed, so it never refuses the run.
  // Side 1 waives the left test and side 2 the right one.
  i32 leftGap = 32767, rightGap = 32767;
  for (i32 k = lo; k < first; ++k) leftGap = Min(leftGap, KANA_Gap(cform->box[L], cform->box[k]));
  for (i32 k = last + 1; k <= hi; ++k) rightGap = Min(rightGap, KANA_Gap(cform->box[Rt], cform->box[k]));
  if (side != 1 && G > leftGap) return 0;
  if (side != 2 && G > rightGap) return 0;
  return 1;
}

i32 KANA_IsOverMergedBlk(const CFORM* cform, i32 first, i32 last, i32 r) {
  InkRect R;
  GetBoundRect(&R, cform, first, last);
  return 10 * SpanWidth(R) >= r * SpanHeight(R) ? 1 : 0;
}

i32 KANA_IsConnectedBlk(const CFORM* cform, i32 first, i32 last, i32 g, i32 side) {
  if (first == 0 && last == cform->nBlock - 1) return 0;
  InkRect R;
  GetBoundRect(&R, cform, first, last);
  u16 lo = 0, hi = 0;
  if (!KANA_GetIntraSearchBlkRange(cform, first, last, &lo, &hi)) return 0;
  for (i32 k = lo; k <= hi; ++k) {
    if (k >= first && k <= last) continue;
    const InkRect& b = cform->box[k];
    if (side == 1 && b.left < R.left && b.right < R.right) continue;
    if (side == 2 && b.left > R.left && b.right > R.right) continue;
    if (KANA_Gap(b, R) <= g) return 1;
  }
  return 0;
}

i32 KANA_IsSideLinkedBlks(const InkC* inkC, const CFORM*, i32 t, i32, i32) {
  if (inkC == nullptr || inkC->nStrokes < 2) return 0;
  const i32 s0 = inkC->strokeStart[0], s1 = inkC->strokeStart[1], s2 = inkC->strokeStart[2];
  if (s1 >= inkC->nPoints || s1 < s0 || s2 > kInkCMaxPoints) return 0;
  i32 best = 32767;
  // Measures from the second stroke's first point to every point of the first stroke; with t = 40
  // the nearest must be closer than 10.
  for (i32 i = s0; i < s1; ++i) best = Min(best, newGetPointDist(inkC->points[s1], inkC->points[i]));
  return best < t / 4 ? 1 : 0;
}

i32 KANA_IsSimpleStrokeCode(u16 code) {
  return code == 0x3044 || code == 0x304F || code == 0x3057 || code == 0x30CE || code == 0x30FD ? 1 : 0;
}

i32 KANA_IsNormalSizeCode(u16 code) { return code != 0x30FC ? 1 : 0; }
