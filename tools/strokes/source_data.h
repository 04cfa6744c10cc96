// The stroke source data: hand-written shapes per code, the table
// definitions and the flag rules, read from the text files in data/.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace strokes {

struct Point {
  double x;
  double y;
};
using Stroke = std::vector<Point>;
// One way of writing a character: its strokes in writing order.
using Shape = std::vector<Stroke>;
using ShapeLibrary = std::map<uint16_t, std::vector<Shape>>;

struct TableSpec {
  std::string name;
  bool wide = false;
  std::string library;
  std::array<int, 6> counts{};
  std::vector<uint16_t> codes;
  std::map<uint16_t, int> quota;  // exact one-stroke template counts
  bool derive = false;            // also the ways of writing derived by rule
  bool corpus = false;            // also the shapes of the hands not held out
};

// Which look-alikes make one selector bit worth setting; an empty list
// means always.
struct SelectorRule {
  std::vector<uint16_t> codes;
  std::vector<int> strokes;  // empty: any stroke count
  int bit = 0;
  std::vector<uint16_t> lookalikes;
};

struct MarkRule {
  std::vector<uint16_t> codes;
  std::vector<int> strokes;
};

struct FlagRules {
  int threshold = 0;
  std::vector<MarkRule> shared;
  std::vector<MarkRule> penalty;
  std::vector<SelectorRule> selectors;
};

struct SourceData {
  std::map<std::string, ShapeLibrary> libraries;
  std::vector<TableSpec> tables;
  FlagRules flags;
  // The corpus of other hands (fonts' skeletons), by hand, and the hands
  // that only the benchmarks read.
  std::map<std::string, ShapeLibrary> hands;
  std::set<std::string> heldOut;
};

// The shapes a table learns from: its library and, for a corpus table, the
// shapes of every hand that is not held out.
ShapeLibrary TrainingLibrary(const SourceData& data, const TableSpec& spec);

// Reads tables.txt, flags.txt and the shape files that tables.txt names.
// Throws std::runtime_error naming the file and line of the first fault.
SourceData LoadSourceData(const std::string& dir);

// Parses the strokes of one way of writing ("x,y ... / arc(...) ..."); the
// file and line name the place of a fault.
Shape ParseShapeText(const std::string& file, int line, const std::string& text);

// The box around every point of a shape.
struct Bounds {
  double minX, minY, maxX, maxY;
};
Bounds BoundsOf(const Shape& shape);

// The same strokes with the same points.
bool SameShape(const Shape& a, const Shape& b);

// Parses one code token: a single character, U+XXXX or 0xNN.
uint16_t ParseCode(const std::string& token);

bool RuleMatches(const std::vector<uint16_t>& codes, const std::vector<int>& strokes, uint16_t code, int nStrokes);

}  // namespace strokes
