// Little-endian reads from byte buffers that may be unaligned.
#pragma once
#include "core/types.h"

inline u16 ReadU16LE(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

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
