// Searching and memory routines of the template engine.
#include <cstring>

#include "core/le_read.h"
#include "template/hw_base.h"

namespace {

// Table searches driven by a caller's compare function, and byte routines that answer 0 or null
// for null pointers and non-positive lengths. The searches step through raw bytes by element size
// and answer an index, or -1 when nothing matches.
const u8* Bytes(const void* p) { return static_cast<const u8*>(p); }

}  // namespace

// Model tables are little-endian, so both sides are read that way.
i32 HW_CompareUnsigned2BYTE(const void* a, const void* b) {
  // Both values lie in 0..65535, so the difference cannot overflow and its sign gives the order.
  return static_cast<i32>(ReadU16LE(Bytes(a))) - static_cast<i32>(ReadU16LE(Bytes(b)));
}

// The table must be sorted ascending under compare. In {3, 5, 5, 5, 9} a search for 5 hits index 2
// and steps back to 1, the first equal element.
i32 HW_BiSearch(const void* key, const void* base, i32 n, i32 size, HWCompare compare) {
  if (key == nullptr || base == nullptr || n < 1 || size < 1) return -1;
  i32 lo = 0;
  i32 hi = n - 1;
  while (lo <= hi) {
    const i32 mid = lo + (hi - lo) / 2;
    const i32 c = compare(key, Bytes(base) + static_cast<i64>(mid) * size);
    if (c == 0) {
      i32 first = mid;
      while (first > 0 && compare(key, Bytes(base) + static_cast<i64>(first - 1) * size) == 0) --first;
      return first;
    }
    if (c > 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

// Needs no sorted table, as it tries the elements from the front.
i32 HW_SearchInList(const void* key, const void* base, i32 n, i32 size, HWCompare compare) {
  if (key == nullptr || base == nullptr || n < 1 || size < 1) return -1;
  for (i32 i = 0; i < n; ++i) {
    if (compare(key, Bytes(base) + static_cast<i64>(i) * size) == 0) return i;
  }
  return -1;
}

i32 HW_memcpy(void* destination, const void* source, i32 n) {
  if (destination == nullptr || source == nullptr || n <= 0) return 0;
  // memmove allows the two ranges to overlap, which HW_memmove depends on.
  std::memmove(destination, source, static_cast<size_t>(n));
  return n;
}

i32 HW_memmove(void* destination, const void* source, i32 n) { return HW_memcpy(destination, source, n); }

i32 HW_memset(void* destination, i32 byte, i32 n) {
  if (destination == nullptr || n <= 0) return 0;
  std::memset(destination, byte & 0xFF, static_cast<size_t>(n));
  return n;
}

i32 HW_memcmp(const void* a, const void* b, i32 n) {
  if (a == nullptr || b == nullptr || n <= 0) return 0;
  // Stopping at n - 1 keeps i on a valid byte, so equal ranges end with a difference of 0.
  i32 i = 0;
  while (i < n - 1 && Bytes(a)[i] == Bytes(b)[i]) ++i;
  return static_cast<i32>(Bytes(a)[i]) - static_cast<i32>(Bytes(b)[i]);
}

const void* HW_memchr(const void* s, i32 c, i32 n) {
  if (s == nullptr || n <= 0) return nullptr;
  const u8 want = static_cast<u8>(c);
  for (i32 i = 0; i < n; ++i) {
    const u8 v = Bytes(s)[i];
    // Testing for a match before the zero byte lets a search for 0 find the terminator.
    if (v == want) return Bytes(s) + i;
    if (v == 0) break;
  }
  return nullptr;
}

i32 HW_strlen(const char* s) {
  if (s == nullptr) return 0;
  return static_cast<i32>(std::strlen(s));
}
