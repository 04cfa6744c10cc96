#include "qdf_block.h"

namespace {
void PutI32(std::vector<u8>* out, size_t at, i32 v) {
  const u32 u = static_cast<u32>(v);
  for (int k = 0; k < 4; ++k) (*out)[at + k] = static_cast<u8>(u >> (8 * k));
}
}  // namespace

std::vector<u8> MakeQdfBlock(const std::vector<std::u16string>& words, u8 charBytes, u8 maxLen, u8 extra) {
  std::vector<u8> block = {'Q', 'D', 'W', 'R', 1, charBytes, maxLen, extra};
  block.resize(12 + 4 * maxLen);
  std::vector<u8> data;
  PutI32(&block, 8, 0);
  for (u8 len = 1; len <= maxLen; ++len) {
    for (const std::u16string& w : words) {
      if (w.size() != len) continue;
      for (char16_t c : w) {
        data.push_back(static_cast<u8>(c & 0xFF));
        if (charBytes == 2) data.push_back(static_cast<u8>(c >> 8));
      }
      for (u8 e = 0; e < extra; ++e) data.push_back(0xEE);
    }
    PutI32(&block, 8 + 4 * len, static_cast<i32>(data.size()));
  }
  block.insert(block.end(), data.begin(), data.end());
  return block;
}

void SetQdfOffset(std::vector<u8>* block, i32 i, i32 value) { PutI32(block, 8 + 4 * static_cast<size_t>(i), value); }
