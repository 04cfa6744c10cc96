/*
 * Reads pen samples from text, one character to a line. LoadPenPaths takes the hand and character,
 * then either has ParsePenPath turn each stroke into points or reuses a shape the same hand wrote
 * on an earlier line. Finished shapes are kept by hand and character for that purpose, so the
 * order of lines matters. The first fault ends the load with an exception.
 */
#include "pen_paths.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "input_file.h"

namespace strokes {

// The two heights are 0 because Distort does not read them when it is given a box.
const Distortion kBoxWriter = {0, 0, 0.10, 0.20, 5.0, 0.02, 0.015, 0.10, 0.04, 1.5, 4.0, 0.04};
const BoxPlacement kPenBox = {0, 0, 1.0, 0.12, 0.03};

namespace {

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  throw std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
}

// Bezier pieces are cut into this many straight pieces; the distortion
// respaces them as a tablet would.
constexpr int kPiecesPerCurve = 16;

}  // namespace

Stroke ParsePenPath(const std::string& file, int line, const std::string& text) {
  std::istringstream in(text);
  Stroke s;
  std::string op;
  auto number = [&]() {
    double v;
    if (!(in >> v)) Fail(file, line, "missing number after '" + op + "'");
    return v;
  };
  while (in >> op) {
    // Letters must stand apart from their numbers: "M10 20" is read as the piece "M10" and
    // refused.
    if (op.size() != 1 || std::string("MLQC").find(op[0]) == std::string::npos) {
      Fail(file, line, "unknown path piece '" + op + "'");
    }
    // One test for both faults: a first piece that is not M, and an M after points exist.
    if ((op == "M") != s.empty()) Fail(file, line, "a path starts with M and has one M");
    if (op == "M" || op == "L") {
      const double x = number(), y = number();
      s.push_back({x, y});
      continue;
    }
    const Point p0 = s.back();
    Point c[3];
    // Q reads one control point and the end, C two control points and the end.
    const int n = op == "Q" ? 2 : 3;
    for (int i = 0; i < n; ++i) c[i].x = number(), c[i].y = number();
    // Starts at 1 because p0 is already in the stroke; the last step has t = 1 and lands exactly
    // on the end point.
    for (int k = 1; k <= kPiecesPerCurve; ++k) {
      const double t = static_cast<double>(k) / kPiecesPerCurve, u = 1 - t;
      if (n == 2) {
        s.push_back(
            {u * u * p0.x + 2 * u * t * c[0].x + t * t * c[1].x, u * u * p0.y + 2 * u * t * c[0].y + t * t * c[1].y});
      } else {
        s.push_back({u * u * u * p0.x + 3 * u * u * t * c[0].x + 3 * u * t * t * c[1].x + t * t * t * c[2].x,
                     u * u * u * p0.y + 3 * u * u * t * c[0].y + 3 * u * t * t * c[1].y + t * t * t * c[2].y});
      }
    }
  }
  if (s.empty()) Fail(file, line, "empty stroke");
  return s;
}

std::vector<PenSample> LoadPenPaths(const std::string& file) {
  const std::string bytes = ReadToolText(file);
  std::istringstream in(bytes);
  std::vector<PenSample> out;
  std::map<std::pair<char, uint16_t>, Shape> written;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    // Skipped lines still count, so messages name the real line.
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    std::string hand, code, rest;
    words >> hand >> code;
    std::getline(words, rest);
    if (hand.size() != 1 || code.empty()) Fail(file, line, "expected: hand character strokes");
    PenSample sample;
    sample.hand = hand[0];
    try {
      sample.code = ParseCode(code);
    } catch (const std::exception& e) {
      Fail(file, line, e.what());
    }
    const size_t start = rest.find_first_not_of(' ');
    if (start != std::string::npos && rest[start] == '=') {
      // The same hand's path of another character, on the x-height band.
      uint16_t model = 0;
      try {
        model = ParseCode(rest.substr(start + 1));
      } catch (const std::exception& e) {
        Fail(file, line, e.what());
      }
      const auto found = written.find({sample.hand, model});
      if (found == written.end()) Fail(file, line, "no earlier path of that character in this hand");
      sample.shape = found->second;
      for (Stroke& st : sample.shape) {
        // Halves the height about y = 160, which stays put, while 40 moves to 100; x is kept.
        for (Point& p : st) p.y = 100 + (p.y - 40) * 0.5;
      }
    } else {
      std::string stroke;
      // Nothing between two bars is refused as an empty stroke; a bar that ends the line adds
      // none.
      std::istringstream strokes(rest);
      while (std::getline(strokes, stroke, '|')) sample.shape.push_back(ParsePenPath(file, line, stroke));
    }
    if (sample.shape.empty()) Fail(file, line, "no strokes");
    // Stored as finished, so a reference to a referenced shape is halved again; a repeated
    // character replaces the earlier one for later lines, though both samples are returned.
    written[{sample.hand, sample.code}] = sample.shape;
    out.push_back(sample);
  }
  return out;
}

}  // namespace strokes
