// Comparators and the iterative quicksort of the template engine.
#include "core/le_read.h"
#include "template/hw_base.h"

namespace {

// Compares little-endian integers and sorts arrays of fixed-size elements in place. The sort
// partitions around a middle element, keeps postponed ranges on a small local stack instead of
// recursing, and hands ranges of up to 8 elements to a selection sort. Elements are moved by
// swapping bytes, so any size works, and equal elements may change order.
constexpr i32 kStackDepth = 30;
constexpr i32 kShortRange = 9;

const u8* Bytes(const void* p) { return static_cast<const u8*>(p); }

}  // namespace

i32 HW_CompareSigned2BYTE(const void* a, const void* b) {
  return static_cast<i32>(static_cast<i16>(ReadU16LE(Bytes(a)))) - static_cast<i16>(ReadU16LE(Bytes(b)));
}

// The difference wraps as a 32-bit value.
i32 HW_CompareSigned4BYTE(const void* a, const void* b) {
  return static_cast<i32>(ReadU32LE(Bytes(a)) - ReadU32LE(Bytes(b)));
}

// Compares instead of subtracting, because an unsigned difference need not fit the signed result.
i32 HW_CompareUnsigned4BYTE(const void* a, const void* b) {
  const u32 x = ReadU32LE(Bytes(a));
  const u32 y = ReadU32LE(Bytes(b));
  if (x > y) return 1;
  return x < y ? -1 : 0;
}

void ZB_SwapIdx(void* a, void* b, i32 size) {
  u8* x = static_cast<u8*>(a);
  u8* y = static_cast<u8*>(b);
  for (i32 i = 0; i < size; ++i) {
    const u8 t = x[i];
    x[i] = y[i];
    y[i] = t;
  }
}

// Each pass swaps the greatest element to the end and shortens the range: 3 1 2 becomes 2 1 3,
// then 1 2 3.
void ZB_ShortSort(u8* lo, u8* hi, i32 size, HWCompare compare) {
  for (; hi > lo; hi -= size) {
    u8* greatest = lo;
    for (u8* p = lo + size; p <= hi; p += size) {
      if (compare(p, greatest) > 0) greatest = p;
    }
    if (greatest != hi) ZB_SwapIdx(greatest, hi, size);
  }
}

void HW_qsort(void* base, i32 n, i32 size, HWCompare compare) {
  if (base == nullptr || compare == nullptr || n < 2 || size < 1) return;
  u8* const first = static_cast<u8*>(base);
  i32 pendingLo[kStackDepth];
  i32 pendingHi[kStackDepth];
  i32 pending = 0;
  i32 lo = 0;
  i32 hi = n - 1;
  auto at = [&](i32 i) { return first + static_cast<i64>(i) * size; };
  for (;;) {
    if (hi - lo + 1 < kShortRange) {
      if (hi > lo) ZB_ShortSort(at(lo), at(hi), size, compare);
      if (pending == 0) return;
      --pending;
      lo = pendingLo[pending];
      hi = pendingHi[pending];
      continue;
    }
    // The middle element becomes the pivot and waits at lo, which keeps sorted input from
    // splitting badly.
    ZB_SwapIdx(at(lo), at(lo + (hi - lo) / 2), size);
    i32 i = lo + 1;
    i32 j = hi;
    for (;;) {
      while (i <= hi && compare(at(i), at(lo)) <= 0) ++i;
      while (j > lo && compare(at(j), at(lo)) >= 0) --j;
      if (i >= j) break;
      ZB_SwapIdx(at(i), at(j), size);
    }
    // The scans have crossed, so j is the pivot's final place and neither side includes it.
    if (j != lo) ZB_SwapIdx(at(lo), at(j), size);
    // Sort the smaller side next; the larger waits, so the stack stays shallow.
    const bool leftSmaller = j - lo < hi - j;
    const i32 bigLo = leftSmaller ? j + 1 : lo;
    const i32 bigHi = leftSmaller ? hi : j - 1;
    // The range sorted next is at most half of the current one, so n below 2^31 reaches the short
    // sort before 30 ranges can wait.
    if (bigHi > bigLo && pending < kStackDepth) {
      pendingLo[pending] = bigLo;
      pendingHi[pending] = bigHi;
      ++pending;
    }
    if (leftSmaller) {
      hi = j - 1;
    } else {
      lo = j + 1;
    }
  }
}
