/*
 * Builds dictionary blocks through QdfLayout and patches single offsets in them, which are written
 * as 32-bit values, low byte first, from byte 8 onward.
 */
#include "qdf_block.h"
#include "qdf_writer.h"

namespace {
void PutI32(std::vector<u8>* out, size_t at, i32 v) {
  const u32 u = static_cast<u32>(v);
  for (int k = 0; k < 4; ++k) (*out)[at + k] = static_cast<u8>(u >> (8 * k));
}
}  // namespace

std::vector<u8> MakeQdfBlock(const std::vector<std::u16string>& words, u8 charBytes, u8 maxLen, u8 extra) {
  return QdfLayout(words, charBytes, maxLen, extra, 0xEE);
}

void SetQdfOffset(std::vector<u8>* block, i32 i, i32 value) { PutI32(block, 8 + 4 * static_cast<size_t>(i), value); }
