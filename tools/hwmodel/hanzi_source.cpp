/*
 * Turns per-character JSON files into strokes on a 0..100 box. Listing decodes each file stem to a
 * 16-bit code, and loading encodes that code again to build the path, so both rely on UTF-8 names.
 * Parsing jumps to the medians key and walks the nested arrays with a forward cursor that throws
 * at the first unexpected character; loading puts the path in front of that message.
 */
#include "hanzi_source.h"
#include "report.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "input_file.h"

namespace hwmodel {
namespace {

constexpr double kBoxUnits = 1024.0;
constexpr double kBaseline = 900.0;
constexpr double kSourceBox = 100.0;

// Decodes a file stem that is exactly one BMP character.
bool SingleCode(const std::string& s, uint16_t* code) {
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  // Only a three-byte sequence passes, so ASCII and two-byte stems are refused. Bytes E4 B8 80
  // give 4 << 12 | 0x38 << 6 | 0 = 0x4E00.
  if (s.size() == 3 && (b[0] & 0xF0) == 0xE0 && (b[1] & 0xC0) == 0x80 && (b[2] & 0xC0) == 0x80) {
    *code = static_cast<uint16_t>(((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu));
    return true;
  }
  return false;
}

class Cursor {
 public:
  explicit Cursor(const std::string& text) : t_(text) {}
  void Expect(char c) {
    Skip();
    if (pos_ >= t_.size() || t_[pos_] != c) throw std::runtime_error(std::string("medians: expected '") + c + "'");
    ++pos_;
  }
  bool Peek(char c) {
    Skip();
    return pos_ < t_.size() && t_[pos_] == c;
  }
  double Number() {
    Skip();
    size_t used = 0;
    // The 32-character copy spares copying the rest of the text for each number. stod throws when
    // no number starts here.
    const double v = std::stod(t_.substr(pos_, 32), &used);
    pos_ += used;
    return v;
  }
  void SeekAfter(const std::string& key) {
    const size_t at = t_.find(key);
    if (at == std::string::npos) throw std::runtime_error("medians: no " + key);
    pos_ = at + key.size();
  }

 private:
  void Skip() {
    while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\n' || t_[pos_] == '\r' || t_[pos_] == '\t')) ++pos_;
  }
  // Held by reference, so the text must outlive the cursor.
  const std::string& t_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<uint16_t> ListHanziCodes(const std::string& dir) {
  std::vector<uint16_t> codes;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::filesystem::path& p = entry.path();
    uint16_t code = 0;
    if (p.extension() == ".json" && SingleCode(p.stem().string(), &code)) codes.push_back(code);
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

strokes::Shape ParseMedians(const std::string& json) {
  Cursor c(json);
  c.SeekAfter("\"medians\"");
  c.Expect(':');
  c.Expect('[');
  strokes::Shape shape;
  while (!c.Peek(']')) {
    // A comma is required before every stroke but the first, so a trailing comma fails at the next
    // bracket.
    if (!shape.empty()) c.Expect(',');
    c.Expect('[');
    strokes::Stroke stroke;
    while (!c.Peek(']')) {
      if (!stroke.empty()) c.Expect(',');
      c.Expect('[');
      const double x = c.Number();
      c.Expect(',');
      const double y = c.Number();
      c.Expect(']');
      // Subtracting from the baseline flips the y axis: y = 900 becomes 0 and y = -124 becomes
      // 100.
      stroke.push_back({x * kSourceBox / kBoxUnits, (kBaseline - y) * kSourceBox / kBoxUnits});
    }
    c.Expect(']');
    if (stroke.empty()) throw std::runtime_error("medians: empty stroke");
    shape.push_back(stroke);
  }
  if (shape.empty()) throw std::runtime_error("medians: no strokes");
  return shape;
}

strokes::Shape LoadHanziMedians(const std::string& dir, uint16_t code) {
  const std::string path = dir + "/" + report::Utf8(code) + ".json";
  const std::string text = ReadToolText(path);
  try {
    return ParseMedians(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace hwmodel
