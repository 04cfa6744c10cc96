// Selection of the k smallest candidates and the final ordering; a
// candidate compares as one number, so ties cannot occur.
#include "template/hw_classify.h"

void HWX_SelectSmallest(u32* entries, i32 k, i32 n) {
  if (entries == nullptr || k < 0 || k >= n) return;
  i32 lo = 0;
  i32 hi = n - 1;
  while (lo < hi) {
    // Hole-filling partition around the entry at place k.
    const u32 pivot = entries[k];
    entries[k] = entries[lo];
    i32 left = lo;
    i32 right = hi;
    while (left < right) {
      while (left < right && entries[right] >= pivot) --right;
      entries[left] = entries[right];
      while (left < right && entries[left] <= pivot) ++left;
      entries[right] = entries[left];
    }
    entries[left] = pivot;
    if (left == k) return;
    if (left < k) {
      lo = left + 1;
    } else {
      hi = left - 1;
    }
  }
}

void HWX_SortCandidates(u32* entries, i32 n) {
  if (entries == nullptr) return;
  for (i32 i = 0; i + 1 < n; ++i) {
    i32 smallest = i;
    for (i32 j = i + 1; j < n; ++j) {
      if (entries[j] < entries[smallest]) smallest = j;
    }
    const u32 t = entries[i];
    entries[i] = entries[smallest];
    entries[smallest] = t;
  }
}
