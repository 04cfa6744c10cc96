// Ink and writing areas anywhere in the 16-bit range, through every engine by
// the C API: nothing may overflow (the sanitizers watch), and every answer is
// a plain result code with strings that end inside the buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rel/source/wrapper/qhwr_main.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"

namespace {

constexpr i16 kMin = -32768, kMax = 32767;

struct Engine {
  const char* what;
  i32 type;  // 0 one character, 1 a line
  std::vector<QHWRMode> modes;
  bool strokeModelKana;  // the stroke-model kana recogniser, reached by its wrapper
};

struct Area {
  const char* what;
  i32 left, top, right, bottom;
};

struct Ink {
  const char* what;
  std::vector<InkPoint> points;  // with stroke ends; any i16, so set as one buffer
};

constexpr InkPoint kEnd{INK_END_X, 0};

// A straight stroke; x = -1 would end it, so it steps aside to -2.
std::vector<InkPoint> Line(i32 x0, i32 y0, i32 x1, i32 y1, int steps) {
  std::vector<InkPoint> s;
  for (int i = 0; i <= steps; ++i) {
    const i32 x = x0 + (x1 - x0) * i / steps;
    s.push_back({static_cast<i16>(x == INK_END_X ? -2 : x), static_cast<i16>(y0 + (y1 - y0) * i / steps)});
  }
  s.push_back(kEnd);
  return s;
}

std::vector<InkPoint> Join(std::initializer_list<std::vector<InkPoint>> strokes) {
  std::vector<InkPoint> out;
  for (const auto& s : strokes) out.insert(out.end(), s.begin(), s.end());
  return out;
}

// A zigzag across the whole range: every chord is as long as 16 bits allow,
// and every middle point stands far off it.
std::vector<InkPoint> Zigzag(int turns) {
  std::vector<InkPoint> s;
  for (int i = 0; i <= turns; ++i) {
    s.push_back({static_cast<i16>(i % 2 ? kMax : kMin), static_cast<i16>(kMin + 65535 * i / turns)});
  }
  s.push_back(kEnd);
  return s;
}

// Syllable-like marks far apart along a line that spans the range.
std::vector<InkPoint> FarMarks() {
  std::vector<InkPoint> out;
  for (i32 x = kMin; x < kMax - 9000; x += 16000) {
    for (const auto& s : {Line(x, -20000, x + 8000, -20000, 4), Line(x + 8000, -20000, x + 8000, 30000, 4),
                          Line(x, 0, x + 3000, 32000, 3)}) {
      out.insert(out.end(), s.begin(), s.end());
    }
  }
  return out;
}

const std::vector<Engine>& Engines() {
  static const std::vector<Engine> engines = {
      {"Latin letter", 0, {{0, 0xC}}, false},
      {"Latin word", 1, {{0, 0xC}, {130, 0}}, false},
      {"Korean syllable", 0, {{101, 0x1F30}}, false},
      {"Korean line", 1, {{101, 0x1F30}}, false},
      {"Korean jamo", 0, {{101, 0x80000}}, false},
      {"hiragana (template engine)", 0, {{112, 0}}, false},
      {"kana line (template engine)", 1, {{112, 0}, {113, 0}}, false},
      {"kana (stroke-model engine)", 0, {{112, 0}, {113, 0}}, true},
      {"kana line (stroke-model engine)", 1, {{112, 0}, {113, 0}}, true},
      {"Chinese character", 0, {{102, 0}}, false},
      {"Chinese row", 1, {{102, 0}}, false},
  };
  return engines;
}

const std::vector<Area>& Areas() {
  static const std::vector<Area> areas = {
      {"ordinary", 0, 0, 1000, 400},          {"the whole range", kMin, kMin, kMax, kMax},
      {"inside out", kMax, kMax, kMin, kMin}, {"zero wide", 500, kMin, 500, kMax},
      {"zero high", kMin, 700, kMax, 700},    {"one point", 0, 0, 0, 0},
  };
  return areas;
}

const std::vector<Ink>& Inks() {
  static const std::vector<Ink> inks = {
      {"corner to corner", Join({Line(kMin, kMin, kMax, kMax, 8), Line(kMax, kMin, kMin, kMax, 8)})},
      {"a hook spanning the range",
       Join({Line(kMin, kMax, kMax, kMax, 2), Line(kMax, kMax, kMax, kMin, 1), Line(kMax, kMin, 0, 0, 1)})},
      {"zigzag", Zigzag(24)},
      {"far marks", FarMarks()},
      {"dots at the extremes", Join({Line(kMin, kMin, kMin, kMin, 1), Line(kMax, kMax, kMax, kMax, 1),
                                     Line(kMin, kMax, kMin, kMax, 1), Line(kMax, kMin, kMax, kMin, 1)})},
      {"flat and huge", Join({Line(kMin, 5, kMax, 5, 30), Line(kMin, 6, kMax, 6, 2)})},
      {"positive only, huge",
       Join({Line(0, 0, kMax, kMax, 6), Line(kMax, 0, 0, kMax, 6), Line(0, kMax / 2, kMax, kMax / 2, 3)})},
  };
  return inks;
}

// Strings in the buffer end within their slot.
void ExpectTerminated(const u16* result, i32 type, i32 count, const std::string& what) {
  const i32 slot = type == 0 ? 2 : MAX_RESULT_CHARS + 1;
  for (i32 k = 0; k < count; ++k) {
    i32 n = 0;
    while (n < slot && result[k * slot + n] != 0) ++n;
    EXPECT_LT(n, slot) << what;
  }
}

TEST(FullRangeInk, EveryEngineTakesInkAndAreasAcrossTheRange) {
  for (const Engine& e : Engines()) {
    for (const Area& a : Areas()) {
      for (const Ink& ink : Inks()) {
        const std::string what = std::string(e.what) + ", area " + a.what + ", ink " + ink.what;
        QHWRClose();
        ASSERT_EQ(QHWRCreate(), 0u);
        ASSERT_EQ(QHWRSetWritingArea(a.left, a.top, a.right, a.bottom, 40), 0u) << what;
        ASSERT_EQ(QHWRSetInkBuff(ink.points.data(), static_cast<i32>(ink.points.size())), 0u) << what;
        i32 type = e.type, cands = 5;
        std::vector<QHWRMode> modes = e.modes;
        u32 code;
        const u16* result = nullptr;
        std::vector<u16> own(static_cast<size_t>(MAX_RESULT_CHARS + 1) * 5 + 2, 0);
        if (e.strokeModelKana) {
          ASSERT_EQ(MSetRecogMode(modes.data(), static_cast<i32>(modes.size())), 0u) << what;
          code = MRecognize(own.data(), &type, &cands);
          result = own.data();
        } else {
          ASSERT_EQ(QHWRSetAttribute(&type, modes.data(), static_cast<i32>(modes.size()), &cands), 0u) << what;
          u16* buffer = nullptr;
          code = QHWRecognize(&buffer);
          result = buffer;
        }
        // Read, or nothing read; never an argument or memory fault.
        const u32 plain = code & 0xFFFFu;
        EXPECT_TRUE(plain == QHWR_OK || plain == QHWR_NOT_RECOGNIZED) << what << ": " << std::hex << code;
        if (plain == QHWR_OK && result != nullptr) {
          EXPECT_GE(cands, 0) << what;
          EXPECT_LE(cands, 5) << what;
          ExpectTerminated(result, type, cands, what);
        }
      }
    }
  }
  QHWRClose();
}

}  // namespace
