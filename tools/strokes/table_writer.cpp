#include "table_writer.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace strokes {
namespace {

void PutU16(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(static_cast<uint8_t>(v & 0xFF));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

// Table name in tables.txt -> the engine's symbol stem.
constexpr struct {
  std::string_view table;
  const char* stem;
} kSymbolStem[] = {
    {"alnum", "Alnum"},     {"latinexa", "LatinExA"}, {"cyrillic", "Cyrillic"}, {"viettone", "VietTone"},
    {"gesture", "Gesture"}, {"kana", "Kana"},         {"kanadak", "KanaDak"},
};

// The symbol stems in the order the engine's header declares them.
const char* const kAllStems[] = {"Alnum", "LatinExA", "Cyrillic", "VietTone", "Kana", "KanaDak", "Gesture"};

void EmitTable(std::ostringstream& o, const std::string& stem, const TableBytes& t) {
  o << "const u16 _un" << stem << "Models[6] = {";
  for (int i = 0; i < 6; ++i) o << (i ? ", " : "") << t.counts[i];
  o << "};\nconst u16 _un" << stem << "Modelbase[6] = {";
  for (int i = 0; i < 6; ++i) o << (i ? ", " : "") << t.bases[i];
  o << "};\nconst u8 _uc" << stem << "Model[] = {";
  for (size_t i = 0; i < t.bytes.size(); ++i) {
    if (i % 24 == 0) o << "\n  ";
    o << static_cast<int>(t.bytes[i]) << ",";
  }
  o << "\n};\nconst u32 _uc" << stem << "ModelSize = sizeof _uc" << stem << "Model;\n\n";
}

}  // namespace

TableBytes LayOut(const BuiltTable& table) {
  TableBytes out;
  uint16_t serial = 0;
  for (int n = 1; n <= 6; ++n) {
    if (out.bytes.size() / 2 > 0xFFFF) throw std::runtime_error(table.spec.name + ": too large");
    out.bases[n - 1] = static_cast<uint16_t>(out.bytes.size() / 2);
    uint16_t count = 0;
    for (const Template& t : table.templates) count = static_cast<uint16_t>(count + (t.strokes == n));
    if (count != table.spec.counts[n - 1]) {
      throw std::runtime_error(table.spec.name + ": wrong number of templates with " + std::to_string(n) + " strokes");
    }
    out.counts[n - 1] = count;
    PutU16(&out.bytes, count);
    for (const Template& t : table.templates) {
      if (t.strokes != n) continue;
      PutU16(&out.bytes, serial++);
      if (table.spec.wide) {
        PutU16(&out.bytes, t.code);
        PutU16(&out.bytes, t.flags);
      } else {
        if (t.code > 0xFF || t.flags > 0xFF) {
          throw std::runtime_error(table.spec.name + ": code or flags too wide for a narrow table");
        }
        out.bytes.push_back(static_cast<uint8_t>(t.code));
        out.bytes.push_back(static_cast<uint8_t>(t.flags));
      }
      for (int s = 0; s < n; ++s) {
        PutU16(&out.bytes, 24);
        PutU16(&out.bytes, t.preMask[s]);
        out.bytes.insert(out.bytes.end(), t.xy[s].begin(), t.xy[s].end());
      }
    }
  }
  return out;
}

std::string GenerateSource(const std::vector<BuiltTable>& tables, const std::string& command) {
  std::map<std::string, TableBytes> byStem;
  for (const BuiltTable& t : tables) {
    const auto stem = std::find_if(std::begin(kSymbolStem), std::end(kSymbolStem),
                                   [&](const auto& s) { return s.table == t.spec.name; });
    if (stem == std::end(kSymbolStem)) throw std::runtime_error("no symbol for table " + t.spec.name);
    byStem[stem->stem] = LayOut(t);
  }
  std::ostringstream o;
  o << "// Built-in template tables. Generated from tools/strokes/data by\n"
    << "//   " << command << "\n"
    << "// Do not edit; change the source data and regenerate.\n"
    << "#include \"core/template_tables.h\"\n\n";
  for (const char* stem : kAllStems) {
    auto it = byStem.find(stem);
    if (it != byStem.end()) {
      EmitTable(o, stem, it->second);
      continue;
    }
    // Not built here: a well-formed empty table, six zero counts.
    TableBytes empty;
    for (int i = 0; i < 6; ++i) empty.bases[i] = static_cast<uint16_t>(i);
    empty.bytes.assign(12, 0);
    EmitTable(o, stem, empty);
  }
  return o.str();
}

}  // namespace strokes
