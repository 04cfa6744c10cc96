#include "api_probe.h"

#include "core/char_class.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"
#include "table_names.h"

namespace strokes {

std::vector<QHWRMode> RequestFor(const std::string& table, uint16_t code) {
  if (!ReadThroughApi(table)) return {{112, 0}, {113, 0}};
  const std::string group = GroupOf(table, code);
  if (group == "gestures") return {{127, 0}};
  if (group == "Cyrillic") return {{54, 0xC}};
  if (group == "digits") return {{130, 0}};
  // Two currency-like signs are symbols only for the language that uses
  // them: the numero sign for Russian (id 38), the hryvnia for Ukrainian (id 40).
  if (group == "symbols" && code == 0x8E) return {{132, 0}, {38, 0}};
  if (group == "symbols" && code == 0x8D) return {{132, 0}, {40, 0}};
  if (group == "symbols") return {{132, 0}};
  // Language id 31 selects every language of the first mask.
  return {{31, 0xC}};
}

uint16_t Delivered(const std::string& table, uint16_t code) {
  if (table == "gesture") return code == 1 ? 16 : code;
  if (code >= 0x80 && code <= 0x9F) return _latin1Symbol[code - 0x80];
  if (code == 0x1A) return 0x221A;
  if (code == 0x0A) return 0x20A9;
  return code;
}

std::vector<uint16_t> Candidates(const Ink& ink, const std::vector<QHWRMode>& modes, int wanted) {
  std::vector<QHWRMode> request = modes;
  i32 type = 0;
  i32 cands = wanted;
  std::vector<uint16_t> out;
  bool kana = false;
  for (const QHWRMode& m : modes) kana = kana || m.lang == 112 || m.lang == 113;
  QHWRInkClear();
  if (!kana && QHWRSetAttribute(&type, request.data(), static_cast<i32>(request.size()), &cands) != 0) return out;
  for (const InkStroke& s : ink) {
    for (const InkPoint p : s) QHWRAddPoint(p.x, p.y);
    QHWREndStroke();
  }
  if (kana) {
    // The API hands Japanese requests to the other engine; kana are read
    // through the stroke-model wrapper with the same mode words.
    std::vector<u16> buf(2 * static_cast<size_t>(wanted) + 2, 0);
    if (MSetRecogMode(request.data(), static_cast<i32>(request.size())) != QHWR_OK) return out;
    if (MRecognize(buf.data(), &type, &cands) != QHWR_OK) return out;
    for (i32 i = 0; i < cands && i < wanted; ++i) out.push_back(buf[2 * i]);
    return out;
  }
  u16* result = nullptr;
  if (QHWRecognize(&result) != 0 || result == nullptr) return out;
  for (i32 i = 0; i < cands; ++i) out.push_back(result[2 * i]);
  return out;
}

}  // namespace strokes
