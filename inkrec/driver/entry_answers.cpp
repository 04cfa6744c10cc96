/*
 * Compacts candidate lists in place so that only usable readings remain, either slot by slot in
 * one list or, for a line, slot k of all positions together as one string.
 */
#include "driver/entry_answers.h"

namespace {

bool IsEmptySlot(const CandEntry& c) { return c.code == kEmptyCode; }

bool TakesEmptySlot(const RCRESULT* pos, i32 n, i32 k) {
  for (i32 p = 0; p < n && pos[p].cand[k].code != 0; ++p) {
    if (IsEmptySlot(pos[p].cand[k])) return true;
  }
  return false;
}

bool SameString(const RCRESULT* pos, i32 n, i32 a, i32 b) {
  for (i32 p = 0; p < n; ++p) {
    const u16 x = pos[p].cand[a].code;
    if (x != pos[p].cand[b].code) return false;
    // Both strings end at this shared 0, so later positions do not count.
    if (x == 0) return true;
  }
  return true;
}

}  // namespace

i32 KeepCharReadings(RCRESULT* list) {
  i32 kept = 0;
  for (i32 i = 0; i < ListCount(list); ++i) {
    if (!IsEmptySlot(list->cand[i])) list->cand[kept++] = list->cand[i];
  }
  list->nCand = static_cast<i16>(kept);
  return kept;
}

i32 KeepLineReadings(RCRESULT* pos, i32 n) {
  if (n <= 0) return 0;
  i32 m = kMaxCands;
  for (i32 p = 0; p < n; ++p) {
    if (ListCount(&pos[p]) < m) m = ListCount(&pos[p]);
  }
  i32 kept = 0;
  for (i32 k = 0; k < m; ++k) {
    if (TakesEmptySlot(pos, n, k)) continue;
    bool repeated = false;
    for (i32 j = 0; j < kept && !repeated; ++j) repeated = SameString(pos, n, j, k);
    if (repeated) continue;
    if (kept != k) {
      // The whole string moves at once, which keeps slot k of every position part of the same
      // reading; kept is below k, so no unread slot is overwritten.
      for (i32 p = 0; p < n; ++p) pos[p].cand[kept] = pos[p].cand[k];
    }
    ++kept;
  }
  for (i32 p = 0; p < n; ++p) pos[p].nCand = static_cast<i16>(kept);
  return kept;
}
