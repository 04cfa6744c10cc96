// Drives the QHWR C API the way an app does, in an order and with values
// taken from the input: create, attributes, writing area, user sets, ink point
// by point or as one buffer, recognition, reading the results, close. Ink and
// writing area reach across the whole 16-bit range now and then: huge,
// negative, flat or a single point, for every script family.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "engine/rel/source/wrapper/qhwr_main.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"
#include "slowest.h"

namespace {

// Languages the engines know, so that most attributes reach a recogniser.
constexpr i32 kLanguages[] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,
                              14,  15,  16,  17,  18,  19,  20,  100, 101, 102, 103, 104, 105, 106,
                              107, 108, 109, 110, 111, 112, 113, 114, 123, 124, 125, 152, 153};

// The attribute record points at the app's memory, which lives between calls.
i32 g_type;
i32 g_cands;
QHWRMode g_modes[6];

// One mode of each script family: Latin, Korean, the template engine's
// Chinese and Japanese kana.
constexpr QHWRMode kFamilies[] = {{0, 0xC}, {0, 0x4}, {101, 0x1F30}, {101, 0x80000}, {102, 0},
                                  {105, 0}, {112, 0}, {113, 0},      {1, 0xC}};

i32 Language(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.PickValueInArray(kLanguages);
  return in.ConsumeIntegral<i32>();
}

void SetAttribute(FuzzedDataProvider& in) {
  g_type = in.ConsumeBool() ? in.ConsumeIntegralInRange<i32>(0, 1) : in.ConsumeIntegral<i32>();
  g_cands = in.ConsumeIntegralInRange<i32>(-2, 12);
  const i32 n = in.ConsumeIntegralInRange<i32>(0, 6);
  for (i32 i = 0; i < n; ++i) {
    g_modes[i] = in.ConsumeBool() ? in.PickValueInArray(kFamilies) : QHWRMode{Language(in), in.ConsumeIntegral<i32>()};
  }
  QHWRSetAttribute(&g_type, g_modes, n, &g_cands);
}

// A coordinate: mostly near the last one, sometimes anywhere in 16 bits or at
// either end of the range.
i16 Coordinate(FuzzedDataProvider& in, i16 from) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return in.ConsumeIntegral<i16>();
    case 1: return in.PickValueInArray<i16>({0, 1, 32766, 32767, -32768, -2});
    default: return static_cast<i16>(from + in.ConsumeIntegralInRange(-40, 40));
  }
}

void SetUserSet(FuzzedDataProvider& in, bool vowels) {
  const i32 n = in.ConsumeIntegralInRange<i32>(-1, 52);
  std::vector<u16> codes(n > 0 ? static_cast<size_t>(n) : 1u);
  for (u16& c : codes) c = in.ConsumeIntegral<u16>();
  if (vowels)
    QHWRSetUserVowelCharSet(codes.data(), n);
  else
    QHWRSetUserCharSet(codes.data(), n);
}

void AddStroke(FuzzedDataProvider& in) {
  const int points = in.ConsumeIntegralInRange(1, 64);
  const bool wide = in.ConsumeIntegralInRange(0, 3) == 0;
  i16 x = wide ? in.ConsumeIntegral<i16>() : in.ConsumeIntegralInRange<i16>(-10, 2000);
  i16 y = wide ? in.ConsumeIntegral<i16>() : in.ConsumeIntegralInRange<i16>(-10, 2000);
  for (int i = 0; i < points && in.remaining_bytes() > 0; ++i) {
    if (wide) {
      x = Coordinate(in, x);
      y = Coordinate(in, y);
    } else {
      x = static_cast<i16>(x + in.ConsumeIntegralInRange(-40, 40));
      y = static_cast<i16>(y + in.ConsumeIntegralInRange(-40, 40));
    }
    QHWRAddPoint(x, y);
  }
  QHWREndStroke();
}

// A writing area of any size: ordinary, reaching across the range, turned
// inside out, or zero wide or high.
void SetWritingArea(FuzzedDataProvider& in) {
  i32 l = in.ConsumeIntegral<i16>(), t = in.ConsumeIntegral<i16>();
  i32 r = in.ConsumeIntegral<i16>(), b = in.ConsumeIntegral<i16>();
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: l = -32768, t = -32768, r = 32767, b = 32767; break;
    case 1: r = l; break;
    case 2: b = t; break;
    case 3: l = 0, t = 0, r = in.ConsumeIntegralInRange(0, 2000), b = in.ConsumeIntegralInRange(0, 2000); break;
    default: break;
  }
  QHWRSetWritingArea(l, t, r, b, in.ConsumeIntegralInRange<i32>(-1, 101));
}

void SetInkBuffer(FuzzedDataProvider& in) {
  const i32 n = in.ConsumeIntegralInRange<i32>(-1, INK_BUFF_POINTS + 1);
  std::vector<InkPoint> points(n > 0 ? static_cast<size_t>(n) : 1u);
  for (InkPoint& p : points) {
    if (in.remaining_bytes() == 0) break;
    // Markers as often as points, so strokes and ink ends come out.
    switch (in.ConsumeIntegralInRange(0, 5)) {
      case 0: p = InkPoint{INK_END_X, 0}; break;
      case 1: p = InkPoint{INK_END_X, -1}; break;
      default: p = InkPoint{in.ConsumeIntegral<i16>(), in.ConsumeIntegral<i16>()};
    }
  }
  QHWRSetInkBuff(points.data(), n);
}

// Reads every unit of every candidate, as the JNI layer copies them out.
unsigned ReadResult(const u16* result) {
  unsigned sum = 0;
  if (result == nullptr) return sum;
  const i32 units = (g_type == 0 ? 2 : MAX_RESULT_CHARS + 1) * g_cands;
  u16 head[20] = {};  // the call reads a buffer of 20 units
  for (i32 i = 0; i < units; ++i) {
    sum += result[i];
    if (i < 20) head[i] = result[i];
  }
  i32 count = 0;
  QHWRGetResInfo(0, head, &count);
  return sum;
}

void Recognize() {
  static Slowest slowest("recognition");
  u16* result = nullptr;
  const u32 code = slowest([&] { return QHWRecognize(&result); });
  if (code == QHWR_OK || result != nullptr) ReadResult(result);
}

// The stroke-model engine's own kana recogniser, which the language list
// cannot choose: its wrapper with the kana ids, as the wrapper's callers do.
void RecognizeStrokeModelKana(FuzzedDataProvider& in) {
  static Slowest slowest("stroke-model kana");
  const QHWRMode modes[] = {{112, 0}, {113, 0}};
  const i32 first = in.ConsumeIntegralInRange(0, 1);
  if (MSetRecogMode(modes + first, in.ConsumeIntegralInRange(1, 2 - first)) != QHWR_OK) return;
  std::vector<u16> buf(static_cast<size_t>(MAX_RESULT_CHARS + 1) * 12 + 2, 0);
  i32 type = in.ConsumeIntegralInRange(0, 1), count = in.ConsumeIntegralInRange(1, 10);
  slowest([&] { return MRecognize(buf.data(), &type, &count); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  QHWRCreate();
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 14)) {
      case 0: SetAttribute(in); break;
      case 1: SetWritingArea(in); break;
      case 2: SetUserSet(in, false); break;
      case 3: SetUserSet(in, true); break;
      case 4: QHWRFreeUserCharSet(); break;
      case 5: QHWRFreeUserVowelCharSet(); break;
      case 6:
      case 7: AddStroke(in); break;
      case 8: SetInkBuffer(in); break;
      case 9:
      case 10: Recognize(); break;
      case 11: QHWRInkClear(); break;
      case 12: {
        u32 state = in.ConsumeIntegral<u32>();
        QHWRSetParam(27, &state);
        QHWRGetParam(27, &state);
        i32 count = 0, x = 0, y = 0;
        QHWRGetInkCount(&count);
        QHWRGetInkPoint(&x, &y, in.ConsumeIntegralInRange(-1, count));
        break;
      }
      case 13:
        // An app that closes and starts again, or keeps calling after close.
        QHWRClose();
        if (in.ConsumeBool()) QHWRCreate();
        break;
      case 14: RecognizeStrokeModelKana(in); break;
    }
  }
  QHWRClose();
  return 0;
}
