/*
 * Turns textual stroke data into dense ink and runs it through the engine's wrapper. The engine's
 * state lies behind global calls, so a KanaEngine must exist while Char or Sentence is used, and
 * two should not overlap. Both feed the ink first, then set the modes, then recognise; a refusal
 * at either later step gives an empty result.
 */
#include "kana_writer.h"

#include <cmath>
#include <sstream>

#include "engine/rel/source/wrapper/qhwr_main.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"

namespace {

void Feed(const KanaStrokes& ink) {
  // Drops the previous ink, which would otherwise be read together with this one.
  QHWRInkClear();
  for (const auto& s : ink) {
    for (const InkPoint p : s) QHWRAddPoint(p.x, p.y);
    QHWREndStroke();
  }
}

}  // namespace

KanaStrokes WriteKana(const std::string& shape, int scale, int dx, int dy) {
  KanaStrokes out(1);
  std::istringstream in(shape);
  std::string tok;
  bool have = false;
  double px = 0, py = 0;
  while (in >> tok) {
    if (tok == "/") {
      out.emplace_back();
      // Without this the first point of the new stroke would be joined to the end of the last.
      have = false;
      continue;
    }
    double x = 0, y = 0;
    if (std::sscanf(tok.c_str(), "%lf,%lf", &x, &y) != 2) continue;
    x = x * scale + dx;
    y = y * scale + dy;
    if (have) {
      // One step per 6 units of length, at least one: 0,0 to 30,0 at scale 2 is 60 units, so 10
      // steps.
      const int steps = std::max(1, static_cast<int>(std::hypot(x - px, y - py) / 6));
      for (int i = 1; i <= steps; ++i) {
        out.back().push_back({static_cast<i16>(std::lround(px + (x - px) * i / steps)),
                              static_cast<i16>(std::lround(py + (y - py) * i / steps))});
      }
    } else {
      out.back().push_back({static_cast<i16>(std::lround(x)), static_cast<i16>(std::lround(y))});
    }
    px = x;
    py = y;
    have = true;
  }
  return out;
}

KanaStrokes Join(const KanaStrokes& a, const KanaStrokes& b) {
  KanaStrokes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

KanaEngine::KanaEngine() {
  QHWRCreate();
  // At the default scale and offset the 0..100 box covers y 100 to 300, inside the area's 80 to
  // 320.
  QHWRSetWritingArea(0, 80, 1000, 320, 40);
}

KanaEngine::~KanaEngine() { QHWRClose(); }

std::vector<u16> KanaEngine::Char(const KanaStrokes& ink, bool hiragana, bool katakana, int cands) {
  std::vector<QHWRMode> modes;
  if (hiragana) modes.push_back({112, 0});
  if (katakana) modes.push_back({113, 0});
  Feed(ink);
  if (MSetRecogMode(modes.data(), static_cast<i32>(modes.size())) != QHWR_OK) return {};
  std::vector<u16> buf(2 * static_cast<size_t>(cands) + 2, 0);
  // count goes in as the number wanted and comes back as the number found.
  i32 type = 0, count = cands;
  if (MRecognize(buf.data(), &type, &count) != QHWR_OK) return {};
  std::vector<u16> out;
  // Results take two words each with the code first, hence the even indices.
  for (i32 i = 0; i < count && i < cands; ++i) out.push_back(buf[2 * i]);
  return out;
}

std::u16string KanaEngine::Sentence(const KanaStrokes& ink, int cands) {
  const QHWRMode modes[] = {{112, 0}, {113, 0}};
  Feed(ink);
  if (MSetRecogMode(modes, 2) != QHWR_OK) return {};
  std::vector<u16> buf(static_cast<size_t>(cands) * (MAX_RESULT_CHARS + 1) + 2, 0);
  i32 type = 1, count = cands;
  if (MRecognize(buf.data(), &type, &count) != QHWR_OK || count < 1) return {};
  std::u16string s;
  // Takes the first string only; it ends at the first zero word, and the buffer was zeroed
  // beforehand.
  for (size_t i = 0; i < buf.size() && buf[i] != 0; ++i) s.push_back(static_cast<char16_t>(buf[i]));
  return s;
}
