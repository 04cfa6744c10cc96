/*
 * Filters a word list, sorts it and serialises it into one dictionary block. QdfWrite sorts before
 * it removes duplicates, because std::unique only sees neighbours. QdfLayout then picks the words
 * out length by length without reordering them, so each bucket inherits the QdfLess order.
 */
#include "qdf_writer.h"
#include <algorithm>
#include "core/qdf_dictionary.h"

namespace {

void PutI32(std::vector<u8>* out, size_t at, i32 v) {
  const u32 u = static_cast<u32>(v);
  for (int k = 0; k < 4; ++k) (*out)[at + k] = static_cast<u8>(u >> (8 * k));
}

bool Codable(const std::u16string& w, u8 charBytes) {
  if (w.empty() || w.size() > static_cast<size_t>(kQdfMaxWordLen)) return false;
  // One-byte entries stop at 0xFF: é (0xE9) fits, н (0x43D) does not.
  return charBytes == 2 || std::all_of(w.begin(), w.end(), [](char16_t c) { return c <= 0xFF; });
}

}  // namespace

bool QdfLess(const std::u16string& a, const std::u16string& b) {
  const auto fold = [](char16_t c) { return QDF_FoldAccent(static_cast<u16>(c)); };
  const bool folded = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](char16_t x, char16_t y) { return fold(x) < fold(y); });
  if (folded) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                   [&](char16_t x, char16_t y) { return fold(x) < fold(y); }))
    return false;
  // Equal once folded, so raw units break the tie: cafe precedes café as 0x65 < 0xE9.
  return a < b;
}

std::vector<u8> QdfLayout(const std::vector<std::u16string>& words, u8 charBytes, u8 maxLen, u8 extra, u8 fill) {
  std::vector<u8> block = {'Q', 'D', 'W', 'R', 1, charBytes, maxLen, extra};
  // 8 header bytes plus maxLen + 1 offsets of 4 bytes: 52 for maxLen 10.
  block.resize(12 + 4 * static_cast<size_t>(maxLen));
  std::vector<u8> data;
  PutI32(&block, 8, 0);
  for (u8 len = 1; len <= maxLen; ++len) {
    for (const std::u16string& w : words) {
      if (w.size() != len) continue;
      for (char16_t c : w) {
        data.push_back(static_cast<u8>(c & 0xFF));
        if (charBytes == 2) data.push_back(static_cast<u8>(c >> 8));
      }
      data.insert(data.end(), extra, fill);
    }
    // Offsets count from the first data byte; this bucket's end is the next one's start, and an
    // empty bucket repeats the previous offset.
    PutI32(&block, 8 + 4 * static_cast<size_t>(len), static_cast<i32>(data.size()));
  }
  block.insert(block.end(), data.begin(), data.end());
  return block;
}

QdfBuild QdfWrite(std::vector<std::u16string> words, u8 charBytes) {
  QdfBuild out;
  const size_t given = words.size();
  std::erase_if(words, [&](const std::u16string& w) { return !Codable(w, charBytes); });
  std::sort(words.begin(), words.end(), QdfLess);
  words.erase(std::unique(words.begin(), words.end()), words.end());
  out.written = words.size();
  out.skipped = given - out.written;
  out.block = QdfLayout(words, charBytes, static_cast<u8>(kQdfMaxWordLen));
  return out;
}
