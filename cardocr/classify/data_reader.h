// The one reader of the classifier file: little-endian, every step checked
// against the end of the data. A failed step leaves the reader failed and
// every later step fails too, so callers may check once at the end.
#pragma once
#include "records/krd_types.h"

struct DataReader {
  const u8* data;
  i32 size;
  i32 offset;
  bool failed;

  bool Has(i64 n) const { return !failed && n >= 0 && offset + n <= size; }

  // Moves to the next multiple of 4.
  void Align() {
    const i32 next = (offset + 3) & ~3;
    if (next > size)
      failed = true;
    else
      offset = next;
  }

  // Hands out n bytes in place; null (and failed) when they are not there.
  const u8* Take(i64 n) {
    if (!Has(n)) {
      failed = true;
      return nullptr;
    }
    const u8* p = data + offset;
    offset += static_cast<i32>(n);
    return p;
  }

  // n u16 padded to an even count.
  const u16* TakeU16Padded(i64 n) {
    if (n < 0) {
      failed = true;
      return nullptr;
    }
    return reinterpret_cast<const u16*>(Take(2 * (n + (n & 1))));
  }

  u8 U8() {
    const u8* p = Take(1);
    return p ? p[0] : 0;
  }

  u16 U16() {
    const u8* p = Take(2);
    return p ? static_cast<u16>(p[0] | p[1] << 8) : 0;
  }

  u32 U32() {
    const u8* p = Take(4);
    return p ? static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
                   static_cast<u32>(p[3]) << 24
             : 0;
  }

  i32 I32() { return static_cast<i32>(U32()); }
};

// Little-endian values of data already bounds-checked by the caller.
inline u16 LoadU16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
inline u32 LoadU32(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}
