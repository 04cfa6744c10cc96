/*
 * Turns ink text into strokes in a single pass and stops at the first bad word with an error.
 * Lines are cut off by a position that moves forward, then trimmed; a blank one is skipped, a
 * comment is searched for options, and in the rest each word becomes a point. The pieces are views
 * into the caller's text, so they hold only while it lives.
 */
#include "cli/ink_file.h"
#include <algorithm>
#include <charconv>
#include <string_view>
#include "halcyon/printable.h"

namespace {

constexpr char kBlanks[] = " \t\v\f";
constexpr std::string_view kOptionsTag = "inkrec-cli:";

bool parse_coord(std::string_view s, i16& out) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word must be used up, so "12a" fails although from_chars reads 12 from it. The range
  // check comes before the cast, as an i16 cannot hold 40000.
  if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > 32767) return false;
  out = static_cast<i16>(v);
  return true;
}

std::string_view trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The next line of `text` from `pos`, without its line end; `pos` moves past
// the line end. A run of CRs followed by LF ends one line, each other CR one.
std::string_view next_line(std::string_view text, size_t& pos) {
  const size_t start = pos;
  const size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) {
    pos = text.size();
    return text.substr(start);
  }
  size_t after = end;
  while (after < text.size() && text[after] == '\r') ++after;
  // With "\r\r\n" the scan lands on the LF and one line ends; with "\r\rA" only the first CR is
  // taken, so the second ends an empty line that still counts in the line numbers.
  pos = after < text.size() && text[after] == '\n' ? after + 1 : end + 1;
  return text.substr(start, end - start);
}

}  // namespace

InkParse ParseInk(const std::string& text) {
  InkParse result;
  const std::string_view all = text;
  size_t pos = 0;
  for (int number = 1; pos < all.size(); ++number) {
    const std::string_view line = trim(next_line(all, pos));
    if (line.empty()) continue;
    if (line[0] == '#') {
      const std::string_view comment = trim(line.substr(1));
      if (result.options.empty() && comment.substr(0, kOptionsTag.size()) == kOptionsTag) {
        result.options = trim(comment.substr(kOptionsTag.size()));
      }
      continue;
    }
    Stroke stroke;
    for (size_t at = 0; at < line.size();) {
      const size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
      const std::string_view word = line.substr(at, end - at);
      at = line.find_first_not_of(kBlanks, end);
      if (at == std::string_view::npos) at = line.size();
      const size_t comma = word.find(',');
      InkPoint p{};
      // Splitting at the first comma makes "1,2,3" fail, as "2,3" is no whole number.
      if (comma == std::string_view::npos || !parse_coord(word.substr(0, comma), p.x) ||
          !parse_coord(word.substr(comma + 1), p.y)) {
        result.error = "line " + std::to_string(number) + ": \"" + PrintableText(word) +
                       "\" is not a point x,y with integers from 0 to 32767";
        result.strokes.clear();
        return result;
      }
      stroke.push_back(p);
    }
    result.strokes.push_back(std::move(stroke));
  }
  if (result.strokes.empty()) result.error = "the ink holds no stroke";
  return result;
}
