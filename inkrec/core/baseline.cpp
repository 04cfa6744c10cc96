/*
 * Settles look-alike characters of a word by where they sit and how large they are.
 * ARPOST_BaseLinePostProcess gives each character a row of possible placements, its current
 * reading first, scores combinations of them by how well the bases lie on one line and how even
 * the heights are, and keeps the two best. When those two score nearly alike, an undecided height
 * or line is replaced by one taken from the boxes or the writing area. Rechoose then reorders each
 * character's own candidate list to suit. Boxes, line and height are all in area units and must
 * not be mixed with raw ink lengths.
 */
#include "core/baseline.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/area_unit.h"
#include "core/engine_state.h"
#include "core/geometry.h"
#include "core/int_math.h"
#include "core/kana_class.h"
#include "core/work_memory.h"

namespace {

// Bounds the work for long words: 15 characters with two placements each would make 32768
// combinations, one more than are tried.
constexpr i32 kMaxCombos = 32767;
constexpr i32 kMaxWalked = 20;
constexpr i32 kRepenalty = 25;
constexpr i32 kAmbiguousMargin = 4;
constexpr i32 kSizeFlag = 1;
constexpr i32 kPosFlag = 2;

// a y + b x + c = 0.
struct Line {
  i64 a;
  i64 b;
  i64 c;
};

// One scored combination of placements; the lower total is the better fit.
struct Placement {
  i32 total;
  Line line;
  i32 height;
};

i64 Abs(i64 v) { return v < 0 ? -v : v; }

Line Horizontal(i32 y) { return {1, 0, -static_cast<i64>(y)}; }

// A chosen index outside the list's array falls back to the first candidate. The node must have a
// result.
u16 Selected(const BSEGMENT* node) {
  const i32 index = node->cand >= 0 && node->cand < kMaxCands ? node->cand : 0;
  return node->result->cand[index].code;
}

// The pass measures in hundredths of the writing area's height, the ink
// units of an area 100 high: its fit error, heights and fixed sizes then
// weigh alike when the same word is written larger in a larger area.
struct AreaUnit {
  // To the nearest unit, halves up; unchanged in an area 100 high.
  i16 At(i32 v) const { return static_cast<i16>(std::clamp<i64>(InAreaUnits(v), INT16_MIN, INT16_MAX)); }
  InkRect Of(const InkRect& r) const { return {At(r.top), At(r.left), At(r.right), At(r.bottom)}; }
};

// Fits the line through the chosen points; answers its penalty.
i32 FitLine(const InkPoint* pts, i32 m, Line* line) {
  InkRect r;
  PREP_GetBoundingRectangle(pts, 0, m, &r);
  const i64 w = r.right + 1 - r.left;
  const i64 g = r.bottom + 1 - r.top;
  // Small boxes keep their plain offsets. Larger ones are scaled by half their longer side, so
  // coordinates stay near 0 to 200 and the sums of squares stay small: 600 wide gives s = 300, and
  // an offset of 600 becomes 200. s is never below 100, so the divisions are sound.
  const i64 s = (w <= 200 && g <= 200) ? 100 : (w > g ? w : g) / 2;
  i64 sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (i32 i = 0; i < m; ++i) {
    const i64 x = (pts[i].x - r.left) * 100 / s;
    const i64 y = (pts[i].y - r.top) * 100 / s;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const i64 mx = sx / m, my = sy / m;
  // Least squares with the slope kept as the fraction -b / a, so nothing is lost to integer
  // division here. a is 0 when all points share one x, and users of the line must test for that.
  line->a = m * mx * mx - sxx;
  line->b = sxy - m * mx * my;
  // Undoes the scaling and the shift to the box corner, so that the line holds for the callers'
  // coordinates.
  line->c = (my * sxx - mx * sxy) * s / 100 - r.left * line->b - r.top * line->a;
  i64 error = 0;
  // A line through two points leaves no real residual, so half their height difference stands in
  // for it: bases 80 and 90 give 5.
  if (m == 2) {
    error = Abs(pts[0].y - pts[1].y) / 2;
  } else {
    for (i32 i = 0; i < m; ++i) {
      if (line->a != 0) error += Abs((-line->b * pts[i].x - line->c) / line->a - pts[i].y);
    }
    error /= m;
  }
  if (error > 32767) error = 32767;
  // Slant costs ten times the slope, so a rise of 1 in 10 adds 1. Without a usable slope a flat 20
  // is added instead.
  return static_cast<i32>(line->a != 0 ? error + Abs(10 * line->b / line->a) : error + 20);
}

// Answers 1 unless some character settles the question, either by having a single placement or by
// having all K slots filled with the same value. Characters without a placement are passed over.
// The path is a ring, and hyps needs one row for each of its nodes, in the same order.
i32 HasAmbiguity(const BSEGMENT* path, const BASEPOS* hyps, i32 K, bool byBase) {
  const BSEGMENT* node = path;
  i32 i = 0;
  do {
    const BASEPOS* slots = hyps + i * K;
    if (slots[0].height != 0) {
      i32 valid = 0;
      while (valid < K && slots[valid].height != 0) ++valid;
      if (valid == 1) return 0;
      // A row with unfilled slots counts as differing, even if its filled ones agree.
      bool same = valid == K;
      for (i32 s = 1; s < K && same; ++s) {
        same = byBase ? slots[s].base == slots[0].base : slots[s].height == slots[0].height;
      }
      if (same) return 0;
    }
    ++i;
    node = node->next;
  } while (node != path);
  return 1;
}

// Puts the one accepted code at the top of its list.
void Promote(const RCCONTEXT* ctx, RCRESULT* list, u16 code) {
  if (list->nCand < 1) {
    list->nCand = 1;
    list->cand[0] = {code, 100, 0, {}};
    zelInitRect(&list->cand[0].box);
    return;
  }
  const CandEntry top = list->cand[0];
  i16 j = 0;
  if (InCandsResult(list, code, &j)) {
    // The flags belong to the code and move up with it, while distance and box are taken from the
    // old top entry, so the promoted code ranks no worse than that one did.
    const u16 flags = list->cand[j].flags;
    for (i32 i = j; i > 0; --i) list->cand[i] = list->cand[i - 1];
    list->cand[0] = {code, top.distance, flags, top.box};
    return;
  }
  const i32 wanted = ctx->nCand < kMaxCands ? ctx->nCand : kMaxCands;
  // The list grows only up to the number of candidates asked for; once it is that long, the shift
  // below drops the last entry.
  if (list->nCand < wanted) ++list->nCand;
  for (i32 i = list->nCand - 1; i > 0; --i) list->cand[i] = list->cand[i - 1];
  list->cand[0] = {code, top.distance, top.flags, top.box};
}

// Adds the penalty to the entries outside the favoured set, given as codes or, when codes is null,
// as offset classes, then sorts again. With distances 100 and 110 and only the second favoured,
// they become 125 and 110 and the second leads.
void Repenalise(RCRESULT* list, const u16* codes, i32 nCodes, const bool* classes) {
  const i32 n = list->nCand < kMaxCands ? list->nCand : kMaxCands;
  for (i32 i = 0; i < n; ++i) {
    bool keep = false;
    if (codes != nullptr) {
      for (i32 k = 0; k < nCodes; ++k) keep = keep || list->cand[i].code == codes[k];
    } else {
      const i32 cls = AOFFSET_GetOffsetOfCode(list->cand[i].code);
      keep = cls >= 0 && cls < 32 && classes[cls];
    }
    if (!keep) list->cand[i].distance = to_u16(list->cand[i].distance + kRepenalty);
  }
  zelSortCandidate(list->cand, n);
}

// Re-chooses one character against the line and height.
void Rechoose(const RCCONTEXT* ctx, BSEGMENT* node, InkRect box, const Line& line, i32 h) {
  const i64 center = (box.left + box.right) / 2;
  // The height of the line under the middle of the character, so a slanted line gives each
  // character its own base. Without a usable slope the box's bottom serves.
  const i32 base = line.a != 0 ? static_cast<i32>((-line.b * center - line.c) / line.a) : box.bottom;
  RCRESULT* list = node->result;
  const u16 code = Selected(node);
  // The shift test restarts the iterator, so the alternatives are gathered first.
  u16 alts[kMaxWalked + 1];
  i32 walked = 0;
  for (u16 alt = AOFFSET_GetFirstSameShapeCode(ctx, code, list); alt != 0 && walked <= kMaxWalked;
       alt = AOFFSET_GetNextSameShapeCode(ctx, code, list)) {
    // One alternative more than is tested may be stored; it only shows that the walk was cut
    // short.
    alts[walked++] = alt;
  }
  u16 accepted[kMaxWalked];
  i32 nAccepted = 0;
  bool classes[32] = {};
  bool marked = false;
  for (i32 i = 0; i < walked && i < kMaxWalked; ++i) {
    const i32 method = AOFFSET_GetShiftMethod(ctx, list, code, alts[i], h, base, &box);
    // Method 0 accepts the alternative itself, whereas method 1 favours its whole offset class.
    if (method == 0) accepted[nAccepted++] = alts[i];
    if (method == 1) {
      const i32 cls = AOFFSET_GetOffsetOfCode(alts[i]);
      if (cls >= 0 && cls < 32) classes[cls] = true;
      marked = true;
    }
  }
  // A lone accepted code wins outright only if no alternative was left untested.
  if (nAccepted == 1 && walked <= kMaxWalked) {
    Promote(ctx, list, accepted[0]);
    node->cand = 0;
    return;
  }
  if (nAccepted > 1) {
    Repenalise(list, accepted, nAccepted, nullptr);
    node->cand = 0;
  }
  // Can follow the penalty above, so an entry favoured by neither test loses twice 25.
  if (marked) {
    Repenalise(list, nullptr, 0, classes);
    node->cand = 0;
  }
}

}  // namespace

i32 ARPOST_HasPosAmbiguity(const BSEGMENT* path, const BASEPOS* hyps, i32 K) {
  return HasAmbiguity(path, hyps, K, true);
}

i32 ARPOST_HasSizeAmbiguity(const BSEGMENT* path, const BASEPOS* hyps, i32 K) {
  return HasAmbiguity(path, hyps, K, false);
}

i32 ARPOST_BaseLinePostProcess(const RCCONTEXT* ctx, WORDPATH* paths, const CFORM* cform) {
  const i32 n = paths[0].count;
  if (n > kBaselineMaxChars) return 0;
  BSEGMENT* path = paths[0].head;
  if (n < 1 || path == nullptr || cform == nullptr) return 1;
  BSEGMENT* chars[kBaselineMaxChars];
  BSEGMENT* node = path;
  for (i32 i = 0; i < n; ++i, node = node->next) {
    // A character without a result ends the pass before anything has been changed.
    if (node->result == nullptr) return 1;
    chars[i] = node;
  }

  i32 most = 0;
  for (i32 i = 0; i < n; ++i) {
    const i32 count = AOFFSET_GetNumSameShapeCode(ctx, Selected(chars[i]), chars[i]->result);
    if (count > most) most = count;
  }
  if (most == 0) return 1;
  // Slot 0 is for the current reading, the others for its alternatives. All rows are as wide as
  // the longest needs, so row i starts at i * K.
  const i32 K = 1 + most;

  auto* hyps = static_cast<BASEPOS*>(ZEL_Calloc(static_cast<size_t>(n * K), sizeof(BASEPOS)));
  if (hyps == nullptr) return 0;
  const AreaUnit unit;
  const InkRect area = unit.Of(_rtWritingArea);
  InkRect boxes[kBaselineMaxChars];
  i32 hypCount[kBaselineMaxChars];
  for (i32 i = 0; i < n; ++i) {
    BASEPOS* slots = hyps + i * K;
    GetBoundRect(&boxes[i], cform, chars[i]->first, chars[i]->last);
    boxes[i] = unit.Of(boxes[i]);
    const u16 code = Selected(chars[i]);
    if (!AOFFSET_GetBasePosition(code, &boxes[i], &slots[0])) {
      std::free(hyps);
      return 0;
    }
    i32 filled = 1;
    for (u16 alt = AOFFSET_GetFirstSameShapeCode(ctx, code, chars[i]->result); alt != 0 && filled < K;
         alt = AOFFSET_GetNextSameShapeCode(ctx, code, chars[i]->result)) {
      const i32 cls = AOFFSET_GetOffsetOfCode(alt);
      bool seen = false;
      for (i32 s = 0; s < filled; ++s) seen = seen || slots[s].cls == cls;
      // An alternative of a class already in the row is skipped, as it would only add to the
      // combinations.
      if (!seen) AOFFSET_GetBasePosition(alt, &boxes[i], &slots[filled++]);
    }
    // A height of 0 ends the row, so unfilled slots must read as zero.
    hypCount[i] = 0;
    while (hypCount[i] < K && slots[hypCount[i]].height != 0) ++hypCount[i];
  }

  InkRect word;
  GetBoundRect(&word, cform, 0, cform->nBlock - 1);
  word = unit.Of(word);
  i32 combos = 1;
  for (i32 i = 0; i < n; ++i) {
    // Capping at every step also keeps the product from overflowing.
    if (hypCount[i] > 0) combos = combos * hypCount[i] > kMaxCombos ? kMaxCombos : combos * hypCount[i];
  }
  Placement kept[2];
  i32 nKept = 0;
  i32 digit[kBaselineMaxChars] = {};
  for (i32 combo = 0; combo < combos; ++combo) {
    InkPoint pts[kBaselineMaxChars];
    i32 heights[kBaselineMaxChars];
    i32 m = 0;
    i32 q = 0;
    for (i32 i = 0; i < n; ++i) {
      if (hypCount[i] == 0) continue;
      const BASEPOS& slot = hyps[i * K + digit[i]];
      pts[m++] = {slot.center, slot.base};
      // A height of 1 still counts towards the line but not towards the character size.
      if (slot.height > 1) heights[q++] = slot.height;
    }
    Placement p;
    i32 penalty = 10;
    // With fewer than two bases there is nothing to fit, so the line lies flat along the word's
    // bottom at a fixed penalty of 10.
    p.line = Horizontal(word.bottom);
    if (m >= 2) penalty = FitLine(pts, m, &p.line);
    if (q == 0) {
      p.total = penalty + 10;
      p.height = word.bottom + 1 - word.top;
    } else {
      i32 sum = 0, hmax = 0;
      for (i32 i = 0; i < q; ++i) {
        sum += heights[i];
        if (heights[i] > hmax) hmax = heights[i];
      }
      p.height = sum / q;
      if (q == 1 || hmax == 0) {
        p.total = penalty + 10;
      } else {
        i32 spread = 0;
        // Deviations are weighed against the tallest, so size itself costs nothing. Heights 40 and
        // 60 have mean 50, each deviates by 10 * 200 / 60 = 33, and the total grows by 2 * 66 / 2
        // = 66.
        for (i32 i = 0; i < q; ++i) spread += abs_i32(heights[i] - p.height) * 200 / hmax;
        p.total = penalty + 2 * spread / q;
      }
    }
    // Comparisons are strict, so on a tie the earlier combination stays ahead; the very first one
    // is the current reading of every character.
    if (nKept < 2) {
      kept[nKept++] = p;
      // The two places stay ordered, best first.
      if (nKept == 2 && kept[1].total < kept[0].total) {
        const Placement t = kept[0];
        kept[0] = kept[1];
        kept[1] = t;
      }
    } else if (p.total < kept[1].total) {
      if (p.total < kept[0].total) {
        kept[1] = kept[0];
        kept[0] = p;
      } else {
        kept[1] = p;
      }
    }
    // Odometer over the characters that take part, the last one fastest.
    for (i32 i = n - 1; i >= 0; --i) {
      if (hypCount[i] == 0) continue;
      if (++digit[i] < hypCount[i]) break;
      digit[i] = 0;
    }
  }
  if (nKept == 0) {
    std::free(hyps);
    return 0;
  }
  Line line = kept[0].line;
  i32 h = kept[0].height;
  // The runner-up is kept just for this test: a lead of 4 or less decides nothing.
  if (nKept == 2 && kept[1].total - kept[0].total <= kAmbiguousMargin) {
    i32 flags = 0;
    if (ARPOST_HasPosAmbiguity(path, hyps, K)) flags |= kPosFlag;
    if (ARPOST_HasSizeAmbiguity(path, hyps, K)) flags |= kSizeFlag;
    if (flags & kSizeFlag) {
      bool kana = false;
      i32 tallest = 0;
      for (i32 i = 0; i < n; ++i) {
        const u16 top = chars[i]->result->cand[0].code;
        kana = kana || IsHiraganaCode(top) || IsKatakanaCode(top);
        if (boxes[i].bottom - boxes[i].top > tallest) tallest = boxes[i].bottom - boxes[i].top;
      }
      const i32 areaH = area.bottom - area.top;
      // Words with kana take their tallest box; otherwise the height is a share of the area. A
      // rate of 50 in an area 100 high gives 50 * 6 / 5 = 60.
      h = (n > 1 && kana) ? tallest : (_sizeRate * areaH / 100) * 6 / 5;
    }
    // Two thirds of the way down the area: top 0 and bottom 99 give 66.
    if (flags & kPosFlag) line = Horizontal((area.top + 2 * area.bottom) / 3);
  }
  // The line and height were copied out, so the slots are no longer needed.
  std::free(hyps);
  for (i32 i = 0; i < n; ++i) Rechoose(ctx, chars[i], boxes[i], line, h);
  return 1;
}
