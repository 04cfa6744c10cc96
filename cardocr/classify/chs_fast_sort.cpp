/*
 * Moves the smallest distances to the front while keeping each class beside its distance. FastSort
 * first discards large entries using bounds taken from short runs, then splits around a pivot
 * until the rest is small enough for the plain selection in bubblesort. Throughout, lo..hi is the
 * part still open, n its length and k the number still wanted; everything before lo is final.
 */
#include "classify/chs_fast_sort.h"

#include <algorithm>
#include <utility>

namespace {

struct Range {
  u16* d;
  u16* c;
  void Swap(i32 a, i32 b) {
    std::swap(d[a], d[b]);
    std::swap(c[a], c[b]);
  }
  // Split point of lo..hi around p: entries before it are at most p,
  // entries from it on at least p.
  i32 Partition(i32 lo, i32 hi, u16 p) {
    // Both scans stop on values equal to p and swap them, so ties spread over both sides.
    i32 i = lo, j = hi;
    while (i <= j) {
      while (d[i] < p && i < hi) i++;
      while (d[j] > p && j > lo) j--;
      if (j < i) break;
      Swap(i, j);
      j--;
      i++;
    }
    return i;
  }
  // Keeps the entries of lo..hi that pass, in their order; their number.
  template <typename Keep>
  i32 Compact(i32 lo, i32 hi, Keep keep) {
    i32 n = 0;
    for (i32 k = lo; k <= hi; k++) {
      if (!keep(d[k])) continue;
      d[lo + n] = d[k];
      c[lo + n] = c[k];
      n++;
    }
    return n;
  }
};

}  // namespace

void bubblesort(u16* dists, u16* classes, i32 from, i32 to, i32 count) {
  Range r{dists, classes};
  // Position to needs no pass of its own: once all places before it are filled, it holds the
  // largest.
  const i32 end = std::min(to, from + count);
  for (i32 x = from; x < end; x++) {
    i32 at = x;
    for (i32 k = x + 1; k <= to; k++) {
      if (dists[k] < dists[at]) at = k;
    }
    r.Swap(x, at);
  }
}

i32 FastSort(u16* dists, u16* classes, i32 first, i32 last, i32 wanted) {
  if (dists == nullptr || classes == nullptr || wanted <= 0 || last < first) return 0;
  Range r{dists, classes};
  i32 lo = first, hi = last, n = last - first + 1, k = wanted;
  while (k > 0 && n >= 3 * k) {
    const i32 q = n / k, s = n % k;
    u16 P = 65535, T = 0;
    for (i32 run = 0, at = lo; run < k; run++) {
      const i32 len = run < s ? q + 1 : q;
      const auto [mn, mx] = std::minmax_element(dists + at, dists + at + len);
      // At least q entries are at most P, the smallest run maximum, and at least k are at most T,
      // the largest run minimum.
      P = std::min(P, *mx);
      T = std::max(T, *mn);
      at += len;
    }
    if (P < T && q < k) {
      const i32 i = r.Partition(lo, hi, P);
      if (i - lo < k) {
        // Fewer than k entries fell below the split, so all of them are wanted; they are ordered
        // and the search goes on behind them.
        bubblesort(dists, classes, lo, i - 1, i - lo);
        k -= i - lo;
        n = r.Compact(i, hi, [T](u16 v) { return v <= T; });
        lo = i;
        hi = i + n - 1;
      } else {
        hi = i - 1;
        n = i - lo;
      }
    } else {
      const u16 bound = std::min(P, T);
      i32 kept = r.Compact(lo, hi, [bound](u16 v) { return v <= bound; });
      // If nothing was removed, ties at the bound are dropped as well; otherwise the loop would
      // not advance.
      if (kept == n) kept = r.Compact(lo, hi, [bound](u16 v) { return v < bound; });
      n = kept;
      hi = lo + n - 1;
    }
  }
  while (true) {
    if (k < 21 || n < 26) {
      bubblesort(dists, classes, lo, hi, k);
      return std::min(wanted, lo + n - first);
    }
    const i32 i = r.Partition(lo, hi, dists[(lo + hi) / 2]);
    if (i - lo < k) {
      bubblesort(dists, classes, lo, i - 1, i - lo);
      k -= i - lo;
      lo = i;
      n = hi + 1 - i;
    } else {
      hi = i - 1;
      n = i - lo;
    }
  }
}
