/*
 * Turns single code points and UTF-16 text into UTF-8 and takes medians; the text overload only
 * joins surrogate pairs and leaves the bytes, and the "?" for a lone half, to the single-code one.
 */
#include "report.h"

#include <algorithm>

namespace report {

std::string Utf8(char32_t code) {
  std::string s;
  // Keeps just the low six bits, so higher bits must be shifted down before the call.
  const auto tail = [&s](char32_t bits) { s += static_cast<char>(0x80 | (bits & 0x3F)); };
  if (code < 0x80) {
    s += static_cast<char>(code);
  } else if (code < 0x800) {
    s += static_cast<char>(0xC0 | (code >> 6));
    tail(code);
  } else if (code >= 0xD800 && code <= 0xDFFF) {
    return "?";
  } else if (code < 0x10000) {
    s += static_cast<char>(0xE0 | (code >> 12));
    tail(code >> 6);
    tail(code);
  } else if (code <= 0x10FFFF) {
    s += static_cast<char>(0xF0 | (code >> 18));
    tail(code >> 12);
    tail(code >> 6);
    tail(code);
  } else {
    return "?";
  }
  return s;
}

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D840 DC0B gives 0x10000 + (0x40 << 10) + 0xB = 0x2000B; ++i skips the low half, which
      // would otherwise come out as an extra "?".
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    out += Utf8(c);
  }
  return out;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace report
