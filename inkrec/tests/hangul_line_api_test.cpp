/*
 * Drives the C interface of the recogniser with awkward lines of ink and checks the result code
 * and the candidate count, not the text that was read. ReadLine goes through a whole session:
 * close, create, set the attributes, add the points stroke by stroke, recognise, close. The
 * interface takes no handle, so the session is shared by the process and a read must finish before
 * the next one begins.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rel/source/wrapper/qhwr_main.h"

namespace {

constexpr u32 kRead = QHWR_OK;
constexpr u32 kNotRead = QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED;
constexpr u32 kNoInk = QHWR_TAG_TAVIK | QHWR_NO_INK;

using Strokes = std::vector<std::vector<InkPoint>>;

// A line read as Korean through the C API; the result code and the count.
struct LineRead {
  u32 code;
  i32 count;
};

LineRead ReadLine(const Strokes& strokes, i32 options) {
  QHWRClose();
  EXPECT_EQ(QHWRCreate(), 0u);
  i32 type = 1;
  // Goes in as the number of candidates wanted and is read again after QHWRecognize as the number
  // delivered. The engine gets its address, so it has to live until recognition is over.
  i32 cands = 3;
  QHWRMode mode{101, options};
  EXPECT_EQ(QHWRSetAttribute(&type, &mode, 1, &cands), 0u);
  for (const auto& s : strokes) {
    for (const InkPoint& p : s) QHWRAddPoint(p.x, p.y);
    QHWREndStroke();
  }
  u16* result = nullptr;
  const u32 code = QHWRecognize(&result);
  LineRead r{code, cands};
  if (code == kRead) {
    // Every delivered string ends inside the buffer.
    EXPECT_NE(result, nullptr);
    // The strings lie one after another in a single buffer, each in a slot of MAX_RESULT_CHARS + 1
    // characters. n passes MAX_RESULT_CHARS only if a slot holds no terminating zero.
    for (i32 k = 0; k < cands; ++k) {
      i32 n = 0;
      while (n <= MAX_RESULT_CHARS && result[k * (MAX_RESULT_CHARS + 1) + n] != 0) ++n;
      EXPECT_LE(n, MAX_RESULT_CHARS);
    }
  }
  // Close only after the strings were walked, since result points at memory this function does not
  // own.
  QHWRClose();
  return r;
}

std::vector<InkPoint> Bar(int x0, int y0, int x1, int y1) {
  std::vector<InkPoint> s;
  // Five points at quarter steps. The sum is done in int because a span of 65535 times 4 does not
  // fit in 16 bits; the result lies between the two ends again, so the cast loses nothing.
  for (int i = 0; i <= 4; ++i)
    s.push_back({static_cast<i16>(x0 + (x1 - x0) * i / 4), static_cast<i16>(y0 + (y1 - y0) * i / 4)});
  return s;
}

// Syllable-sized marks: a box-like jamo and a vowel bar, n times along the line.
Strokes Marks(int n, int step, bool rightToLeft) {
  Strokes out;
  for (int k = 0; k < n; ++k) {
    // With n 6 and step 70 the reversed line starts at x 350 and ends at 0: same ink, opposite
    // writing order.
    const int x = rightToLeft ? (n - 1 - k) * step : k * step;
    out.push_back(Bar(x, 10, x + 25, 10));
    out.push_back(Bar(x + 25, 10, x + 25, 50));
    out.push_back(Bar(x + 40, 0, x + 40, 60));
  }
  return out;
}

TEST(HangulLineInput, AwkwardLinesAnswerAClearCode) {
  struct Case {
    const char* what;
    Strokes strokes;
  };
  Strokes many;
  for (int k = 0; k < 500; ++k) many.push_back({{static_cast<i16>(k * 3), 10}, {static_cast<i16>(k * 3 + 2), 30}});
  // The second copy lies 20 to the right, half the 40 units a mark is wide, so the two sets of
  // strokes cross.
  Strokes overlapping = Marks(4, 70, false);
  for (const auto& s : Marks(4, 70, false)) {
    auto moved = s;
    for (InkPoint& p : moved) p.x = static_cast<i16>(p.x + 20);
    overlapping.push_back(moved);
  }
  const Case cases[] = {
      {"500 strokes", many},
      {"syllables written right to left", Marks(6, 70, true)},
      {"words written over each other", overlapping},
      {"coordinates at the ends of the 16-bit range",
       {Bar(-32768, -32768, 32767, 32767), Bar(32767, -32768, -32768, 32767)}},
  };
  for (const Case& c : cases) {
    for (i32 options : {0x100, 0x100 | 0x10, 0x100 | 0x400 | 0x1000 | 0x10}) {
      const LineRead r = ReadLine(c.strokes, options);
      // Both answers are fine for such ink; what must not appear is another code, such as the one
      // for no ink.
      EXPECT_TRUE(r.code == kRead || r.code == kNotRead) << c.what << " " << std::hex << r.code;
      if (r.code == kNotRead) {
        EXPECT_EQ(r.count, 0) << c.what;
      }
    }
  }
  EXPECT_EQ(ReadLine({}, 0x100 | 0x10).code, kNoInk) << "an empty line";
}

}  // namespace
