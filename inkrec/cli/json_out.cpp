/*
 * Builds the JSON answer from a result code and UTF-16 candidates. Each candidate is first turned
 * into UTF-8, with surrogate pairs joined into one code point, and then escaped byte by byte
 * between its quotes. The text is appended to strings returned by value, with no state kept
 * between calls.
 */
#include "cli/json_out.h"
#include <cstdio>

namespace {

void put_utf8(std::string& out, u32 cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool is_high(u32 u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(u32 u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string Utf16ToUtf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const u32 u = s[i];
    if (is_high(u) && i + 1 < s.size() && is_low(s[i + 1])) {
      // Joins the pair and steps past its low half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      put_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[++i] - 0xDC00u));
    } else if (is_high(u) || is_low(u)) {
      put_utf8(out, 0xFFFD);  // a lone surrogate
    } else {
      put_utf8(out, u);
    }
  }
  return out;
}

std::string JsonStrings(const std::vector<std::u16string>& strings) {
  std::string out = "[";
  for (size_t k = 0; k < strings.size(); ++k) {
    if (k > 0) out += ", ";
    out += '"';
    for (const char c : Utf16ToUtf8(strings[k])) {
      // The bytes of a multi-byte character are all 0x80 or above, so none is mistaken for a
      // quote, a backslash or a control character.
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        // An escape is six characters, so with the closing null it takes 7 of the 8 bytes.
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
        out += esc;
      } else {
        out += c;
      }
    }
    out += '"';
  }
  return out + "]";
}

std::string ResultJson(u32 result, const std::vector<std::u16string>& candidates) {
  return "{\"result\": " + std::to_string(result) + ", \"candidates\": " + JsonStrings(candidates) + "}";
}
