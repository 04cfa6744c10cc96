#include "cli/ink_file.h"
#include <charconv>
#include <sstream>

namespace {

bool parse_coord(const std::string& s, i16& out) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > 32767) return false;
  out = static_cast<i16>(v);
  return true;
}

}  // namespace

InkParse ParseInk(const std::string& text) {
  InkParse result;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    Stroke stroke;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      const size_t comma = word.find(',');
      InkPoint p{};
      if (comma == std::string::npos || !parse_coord(word.substr(0, comma), p.x) ||
          !parse_coord(word.substr(comma + 1), p.y)) {
        result.error =
            "line " + std::to_string(number) + ": \"" + word + "\" is not a point x,y with integers from 0 to 32767";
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
