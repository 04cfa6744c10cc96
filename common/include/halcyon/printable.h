// Bytes of an input file shown in a message: a file's bytes must not reach
// the terminal as they stand (control codes, a broken UTF-8 sequence), nor
// at any length.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The printable ASCII characters of `bytes` as they stand, every other byte
// as \xHH; past `maxBytes` bytes the rest is left out and "..." said.
inline std::string PrintableText(std::string_view bytes, size_t maxBytes = 24) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size() && i < maxBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  if (bytes.size() > maxBytes) out += "...";
  return out;
}
