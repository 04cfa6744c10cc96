// Little-endian reads from byte buffers that may be unaligned.
#pragma once
#include "core/types.h"

inline u16 ReadU16LE(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
inline u32 ReadU32LE(const u8* p) {
  return static_cast<u32>(ReadU16LE(p)) | (static_cast<u32>(ReadU16LE(p + 2)) << 16);
}

// Bounds-checked reader over one buffer.
class LeReader {
 public:
  LeReader(const u8* data, u32 size) : data_(data), size_(size) {}
  bool U16(u32 offset, u16* v) const {
    if (offset > size_ || size_ - offset < 2) return false;
    *v = ReadU16LE(data_ + offset);
    return true;
  }
  bool Has(u32 offset, u32 n) const { return offset <= size_ && size_ - offset >= n; }

 private:
  const u8* data_;
  u32 size_;
};

// A reader that stays failed after a bad read, so a loader reads a whole
// record and checks once.
struct StickyLeReader {
  LeReader le;
  bool ok = true;
  u16 U16(u32 at) {
    u16 v = 0;
    ok = ok && le.U16(at, &v);
    return v;
  }
  u32 U32(u32 at) { return static_cast<u32>(U16(at)) | (static_cast<u32>(U16(at + 2)) << 16); }
  i16 I16(u32 at) { return static_cast<i16>(U16(at)); }
  u8 U8(u32 at) {
    const u16 v = U16(at & ~1u);
    return static_cast<u8>((at & 1u) != 0 ? v >> 8 : v);
  }
};
