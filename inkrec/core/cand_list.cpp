/*
 * Keeps ranked candidate lists in order: sorting, merging, shifting scores, and moving or removing
 * entries in place. Loops are bounded through ListCount, so a bad count cannot run off the fixed
 * array. mergeZelResult also rewrites the shared top-20 arrays, which InCands searches; the other
 * operations change only the list, so those arrays keep the state of the last merge.
 */
#include "core/cand_list.h"

#include <cstring>
#include <initializer_list>

#include "core/features.h"
#include "core/int_math.h"
#include "core/top20.h"

i32 ListCount(const RCRESULT* r) {
  if (r->nCand < 0) return 0;
  return r->nCand > kMaxCands ? kMaxCands : r->nCand;
}

// An inside-out box: the first point taken in by minimum and maximum replaces all four sides.
void zelInitRect(InkRect* r) {
  r->top = 32767;
  r->left = 32767;
  r->right = -32768;
  r->bottom = -32768;
}

void zelSortCandidate(CandEntry* entries, i32 n) {
  for (i32 pass = 0; pass + 1 < n; ++pass) {
    for (i32 j = 0; j + 1 < n; ++j) {
      // Swapping only on a strictly greater distance keeps equal entries in their order.
      if (to_i16(entries[j].distance) > to_i16(entries[j + 1].distance)) {
        const CandEntry t = entries[j];
        entries[j] = entries[j + 1];
        entries[j + 1] = t;
      }
    }
  }
}

i32 mergeZelResult(RCRESULT* dst, const RCRESULT* src) {
  CandEntry scratch[2 * kMaxCands];
  i32 gathered = 0;
  // dst goes in first, so its entries stay ahead of src's at equal distance. The scratch copy is
  // needed because dst is also the output.
  for (const RCRESULT* r : {static_cast<const RCRESULT*>(dst), src}) {
    const i32 n = ListCount(r);
    for (i32 i = 0; i < n; ++i) {
      if (r->cand[i].code != 0) scratch[gathered++] = r->cand[i];
    }
  }
  zelSortCandidate(scratch, gathered);
  // The cut to 20 comes before repeats are dropped, so 25 gathered entries with 3 repeats among
  // the best 20 leave 17.
  const i32 m = gathered < kMaxCands ? gathered : kMaxCands;
  std::memset(dst->cand, 0, sizeof dst->cand);
  i32 kept = 0;
  for (i32 i = 0; i < m; ++i) {
    bool seen = false;
    for (i32 j = 0; j < kept; ++j) {
      if (dst->cand[j].code == scratch[i].code) seen = true;
    }
    if (seen) continue;
    dst->cand[kept] = scratch[i];
    _ucMinModels[kept] = scratch[i].code;
    _unMinDist[kept] = scratch[i].distance;
    _cModelInfo[kept] = scratch[i].flags;
    ++kept;
  }
  dst->nCand = static_cast<i16>(kept);
  for (i32 i = kept; i < kMaxCands; ++i) {
    _ucMinModels[i] = kEmptyCode;
    _unMinDist[i] = kNoMatchDist;
    _cModelInfo[i] = 0;
  }
  return 1;
}

// Expects ascending distances: entries pushed past the limit then lie at the end, where lowering
// the count cuts them off. 4950 plus 100 is emptied, while exactly 5000 stays.
void zelAddResScore(RCRESULT* r, i32 delta) {
  const i32 n = ListCount(r);
  i32 emptied = 0;
  for (i32 i = 0; i < n; ++i) {
    i32 d = r->cand[i].distance + delta;
    if (d < 0) d = 0;
    if (d > kNoMatchDist) {
      r->cand[i].code = kEmptyCode;
      r->cand[i].distance = kNoMatchDist;
      ++emptied;
    } else {
      r->cand[i].distance = static_cast<u16>(d);
    }
  }
  r->nCand = static_cast<i16>(n - emptied);
}

void SetBoundRect(RCRESULT* r, const CvtData* d) {
  const i32 n = ListCount(r);
  for (i32 i = 0; i < n; ++i) {
    InkRect& b = r->cand[i].box;
    b.top = to_i16(d->box.minY);
    b.left = to_i16(d->box.minX);
    b.right = to_i16(d->box.maxX);
    b.bottom = to_i16(d->box.maxY);
  }
}

void MakeFirstCand(RCRESULT* r, u16 code, i32 limit) {
  if (r->nCand <= 0) {
    std::memset(&r->cand[0], 0, sizeof r->cand[0]);
    r->cand[0].code = code;
    r->cand[0].distance = 100;
    r->nCand = 1;
    return;
  }
  const i32 n = ListCount(r);
  if (limit > kMaxCands) limit = kMaxCands;
  // Saved before entries move, so that ranks keep their distances: codes A, B, C at 10, 20, 30
  // with C put first become C, A, B at 10, 20, 30.
  u16 dist[kMaxCands];
  for (i32 i = 0; i < n; ++i) dist[i] = r->cand[i].distance;
  i32 k = 0;
  while (k < n && r->cand[k].code != code) ++k;
  if (k == 0) return;
  if (k < n) {
    const CandEntry moved = r->cand[k];
    for (i32 i = k; i > 0; --i) r->cand[i] = r->cand[i - 1];
    r->cand[0] = moved;
    for (i32 i = 0; i <= k; ++i) r->cand[i].distance = dist[i];
    return;
  }
  // Absent: the list grows by one only while there is room for the caller.
  const u16 dLast = dist[n - 1];
  i32 newCount = n;
  if (n < limit) newCount = n + 1;
  for (i32 i = newCount - 1; i > 0; --i) r->cand[i] = r->cand[i - 1];
  // Only the code is replaced, so the newcomer keeps the flags and box of the former first entry.
  r->cand[0].code = code;
  for (i32 i = 0; i < n; ++i) r->cand[i].distance = dist[i];
  if (newCount > n) r->cand[n].distance = to_u16(dLast + 50);
  r->nCand = static_cast<i16>(newCount);
}

void RemoveOneCand(RCRESULT* r, i16 index) {
  const i32 n = ListCount(r);
  if (index < 0 || index >= n) return;
  for (i32 i = index; i + 1 < n; ++i) r->cand[i] = r->cand[i + 1];
  r->nCand = static_cast<i16>(n - 1);
}

void RemoveDupCands(RCRESULT* r) {
  for (i32 i = 0; i < r->nCand - 1; ++i) {
    i32 j = i + 1;
    while (j < r->nCand) {
      if (r->cand[j].code == r->cand[i].code) {
        // j stays put, since the next entry has just moved into its place.
        RemoveOneCand(r, static_cast<i16>(j));
      } else {
        ++j;
      }
    }
  }
}

// All 20 places are searched, so kEmptyCode matches the first unused one after a merge. index is
// left alone when nothing is found.
i32 InCands(u16 code, i16* index) {
  for (i16 i = 0; i < 20; ++i) {
    if (_ucMinModels[i] == code) {
      if (index) *index = i;
      return 1;
    }
  }
  return 0;
}

i32 InCandsResult(const RCRESULT* r, u16 code, i16* index) {
  const i32 n = ListCount(r);
  for (i32 i = 0; i < n; ++i) {
    if (r->cand[i].code == code) {
      if (index) *index = static_cast<i16>(i);
      return 1;
    }
  }
  return 0;
}
