// What the template model holds: every character with the ways it is
// written, the 27 code-range rows in the format's order with the codes of
// each, and the traditional-simplified pairs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "source_data.h"
#include "trad_simp.h"

namespace hwmodel {

enum class CharKind { kHanzi, kKana, kLatin, kMark, kGesture };

struct SourceChar {
  uint16_t code = 0;
  CharKind kind = CharKind::kHanzi;
  bool common = false;  // a first-level hanzi of GB 2312
  std::vector<strokes::Shape> shapes;
  uint16_t sharesWith = 0;  // a character whose prototypes this one's templates use
};

struct RangeRow {
  uint32_t mask = 0;
  std::vector<uint16_t> codes;
  bool firstPrototypeOnly = false;
};

constexpr int kRangeRows = 27;

struct Catalogue {
  std::vector<SourceChar> chars;  // ascending by code
  std::vector<RangeRow> rows;     // kRangeRows
  std::vector<TradSimpPair> pairs;
  const SourceChar* Find(uint16_t code) const;
};

struct SourceDirs {
  std::string hanzi;    // hanzi-writer-data
  std::string opencc;   // opencc-js dictionaries
  std::string strokes;  // tools/strokes/data
  std::string marks;    // tools/hwmodel/data/marks.txt
};

Catalogue BuildCatalogue(const SourceDirs& dirs);

// Shapes of a shape file in the stroke format, by code.
strokes::ShapeLibrary ReadShapeFile(const std::string& path);

// The kana of the two code ranges: plain forms from the shape library,
// small forms sharing their plain form's prototypes, voiced forms as the plain kana with a
// voicing mark at its upper right.
bool IsSmallKana(uint16_t code);
std::vector<SourceChar> KanaChars(const strokes::ShapeLibrary& kana, uint16_t first, uint16_t last);

}  // namespace hwmodel
