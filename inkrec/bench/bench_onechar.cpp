// Time of one character through the C API, from the first point to the
// candidates. With the stroke source data given, also the held-out variants
// of the template benchmark read through the same full path: accuracy per
// class group and the median time per character.
// Usage: inkrec_bench [--confusions] [<stroke data dir> [variants per shape]]
// --confusions also lists the commonest wrong first answers per group.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/char_class.h"
#include "core/kana_tables.h"
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"
#ifdef INKREC_BENCH_HELD_OUT
#include "distort.h"
#include "source_data.h"
#include "table_names.h"
#endif

namespace {

using Points = std::vector<InkPoint>;
using Clock = std::chrono::steady_clock;

struct Answer {
  u32 code = 0;
  std::vector<u16> cands;
};

// One recognition through the API: ink in, candidate codes out.
Answer Recognize(const std::vector<Points>& ink, std::vector<QHWRMode> modes, i32 wanted) {
  i32 type = 0;
  i32 cands = wanted;
  Answer a;
  QHWRInkClear();
  if (QHWRSetAttribute(&type, modes.data(), static_cast<i32>(modes.size()), &cands) != 0) return a;
  for (const Points& s : ink) {
    for (const InkPoint p : s) QHWRAddPoint(p.x, p.y);
    QHWREndStroke();
  }
  u16* result = nullptr;
  a.code = QHWRecognize(&result);
  for (i32 i = 0; a.code == 0 && result != nullptr && i < cands; ++i) a.cands.push_back(result[2 * i]);
  return a;
}

// Kana through the stroke-model wrapper: the API itself hands Japanese
// requests to the other engine.
Answer RecognizeKana(const std::vector<Points>& ink, i32 wanted) {
  Answer a;
  QHWRInkClear();
  for (const Points& s : ink) {
    for (const InkPoint p : s) QHWRAddPoint(p.x, p.y);
    QHWREndStroke();
  }
  const QHWRMode modes[] = {{112, 0}, {113, 0}};
  if (MSetRecogMode(modes, 2) != QHWR_OK) return a;
  std::vector<u16> buf(2 * static_cast<size_t>(wanted) + 2, 0);
  i32 type = 0, count = wanted;
  a.code = MRecognize(buf.data(), &type, &count);
  for (i32 i = 0; a.code == 0 && i < count; ++i) a.cands.push_back(buf[2 * i]);
  return a;
}

// Shapes of a code as the benchmark writes them: each plain kana with a
// voiced form also with a voiced mark at its upper right.
std::vector<std::pair<strokes::Shape, u16>> Written(const std::vector<strokes::Shape>& shapes, u16 code,
                                                    u16 voiced) {
  std::vector<std::pair<strokes::Shape, u16>> out;
  for (const strokes::Shape& shape : shapes) {
    out.push_back({shape, code});
    if (voiced == code) continue;
    strokes::Shape marked = shape;
    marked.push_back({{86, 0}, {92, 14}});
    marked.push_back({{97, -3}, {103, 10}});
    out.push_back({marked, voiced});
  }
  return out;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A lower-case a written in one stroke, on the default 100 x 100 area.
void TimeOneCharacter() {
  const std::vector<Points> a = {{{62, 38}, {55, 33}, {46, 31}, {37, 34}, {31, 42}, {29, 53},
                                  {32, 63}, {40, 69}, {50, 68}, {58, 60}, {62, 50}, {63, 40},
                                  {63, 52}, {64, 63}, {67, 70}, {71, 71}}};
  std::vector<double> micros;
  for (int i = 0; i < 2000; ++i) {
    const auto t0 = Clock::now();
    Recognize(a, {{0, 0xC}, {130, 0}, {132, 0}}, 5);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::printf("one character through the C API (letters, digits, symbols): median %.1f us\n",
              Median(micros));
}

#ifdef INKREC_BENCH_HELD_OUT

// The request of the class a code belongs to, as an application asks for
// one class at a time.
std::vector<QHWRMode> RequestFor(const std::string& table, u16 code) {
  const std::string group = strokes::GroupOf(table, code);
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

// Codes as the API delivers them: the gesture codes 1 and 11 leave as 16
// and never; internal symbol codes leave as their Unicode symbols.
u16 Delivered(const std::string& table, u16 code) {
  if (table == "gesture") return code == 1 ? 16 : code;
  if (code >= 0x80 && code <= 0x9F) return _latin1Symbol[code - 0x80];
  if (code == 0x1A) return 0x221A;
  if (code == 0x0A) return 0x20A9;
  return code;
}

u16 Fold(u16 c) {
  // A small kana differs from its plain form only in size.
  if (GetKanaType(c) == KANA_SMALL) {
    for (u16 p = 0x3041; p <= 0x30FE; ++p) {
      if (GetKanaType(p) == KANA_PLAIN && GetSmallKana(p) == c) return p;
    }
  }
  if (c == '0' || c == 'O') return 'o';
  if (c == '1' || c == 'I' || c == '|') return 'l';
  return ToLower(c);
}

struct Score {
  int total = 0, top1 = 0, top5 = 0, top1Folded = 0;
  std::map<std::pair<u16, u16>, int> wrong;  // (wanted, answered) -> count
};

std::string Utf8(u16 c) {
  std::string s;
  if (c < 0x20) return std::string("^").append(std::to_string(c));
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  s += static_cast<char>(0x80 | (c & 0x3F));
  return s;
}

// Wrong answers that differ from the wanted code in more than case (or in
// the digit-letter look-alikes, or in the size of a kana) are the shape
// errors; the rest only in case.
void PrintConfusions(const std::string& group, const Score& sc) {
  std::vector<std::pair<int, std::pair<u16, u16>>> list;
  int caseOnly = 0;
  for (const auto& [pair, n] : sc.wrong) {
    if (pair.second != 0 && Fold(pair.first) == Fold(pair.second)) caseOnly += n;
    else list.push_back({-n, pair});
  }
  std::sort(list.begin(), list.end());
  std::printf("%s (%d only in case):", group.c_str(), caseOnly);
  for (size_t i = 0; i < list.size() && i < 40; ++i) {
    const auto& [want, got] = list[i].second;
    std::printf(" %s>%s:%d", Utf8(want).c_str(), got == 0 ? "-" : Utf8(got).c_str(), -list[i].first);
  }
  std::printf("\n");
}

void HeldOut(const char* dir, int perShape, bool confusions) {
  strokes::SourceData data;
  try {
    data = strokes::LoadSourceData(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inkrec_bench: %s\n", e.what());
    return;
  }
  // The variants are centred near (400, 400) and about 250 high; a writing
  // area twice their height puts them mid-line, as a writer would.
  QHWRSetWritingArea(0, 150, 800, 650, 40);
  std::map<std::string, Score> scores;
  std::vector<double> micros;
  strokes::Rng rng(0xBE7C4);
  for (const strokes::TableSpec& spec : data.tables) {
    if (spec.name == "viettone" || spec.name == "kanadak") continue;
    const bool kana = spec.name == "kana";
    const auto lib = data.libraries.find(spec.name == "gesture" ? "gestures" : spec.library);
    if (lib == data.libraries.end()) continue;
    for (u16 code : spec.codes) {
      const std::vector<QHWRMode> modes = RequestFor(spec.name, code);
      if (spec.name == "gesture" && code == 11) continue;
      const auto shapes = lib->second.find(code);
      if (shapes == lib->second.end()) continue;
      for (const auto& [shape, wanted] : Written(shapes->second, code, kana ? GetDakuonCode(code) : code)) {
        if (shape.size() > 6) continue;
        for (int v = 0; v < perShape; ++v) {
          const strokes::Shape s = rng.Chance(0.15) ? strokes::SwapTwoStrokes(shape, rng) : shape;
          const strokes::Ink ink = strokes::Distort(s, rng, strokes::kHeldOutDistortion);
          std::vector<Points> points(ink.begin(), ink.end());
          const auto t0 = Clock::now();
          const Answer a = kana ? RecognizeKana(points, 5) : Recognize(points, modes, 5);
          micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
          Score& sc = scores[wanted != code ? "voiced kana" : strokes::GroupOf(spec.name, code)];
          ++sc.total;
          const u16 want = Delivered(spec.name, wanted);
          for (size_t i = 0; i < a.cands.size() && i < 5; ++i) {
            if (a.cands[i] != want) continue;
            ++sc.top5;
            if (i == 0) ++sc.top1;
            break;
          }
          if (!a.cands.empty() && Fold(a.cands[0]) == Fold(want)) ++sc.top1Folded;
          if (a.cands.empty() || a.cands[0] != want) ++sc.wrong[{want, a.cands.empty() ? u16{0} : a.cands[0]}];
        }
      }
    }
  }
  std::printf("held-out template variants through the C API\n");
  std::printf("%-12s %7s %7s %7s %13s\n", "group", "chars", "top-1", "top-5", "top-1 folded");
  for (const auto& [group, sc] : scores) {
    std::printf("%-12s %7d %6.1f%% %6.1f%% %12.1f%%\n", group.c_str(), sc.total, 100.0 * sc.top1 / sc.total,
                100.0 * sc.top5 / sc.total, 100.0 * sc.top1Folded / sc.total);
  }
  std::printf("median time per character: %.1f us (full path)\n", Median(micros));
  if (confusions) {
    std::printf("commonest wrong first answers (wanted>answered:count)\n");
    for (const auto& [group, sc] : scores) PrintConfusions(group, sc);
  }
  QHWRSetWritingArea(0, 0, 100, 100, 40);
}

#endif

}  // namespace

int main(int argc, char** argv) {
  if (QHWRCreate() != 0) {
    std::fprintf(stderr, "inkrec_bench: QHWRCreate failed\n");
    return 1;
  }
  TimeOneCharacter();
  const bool confusions = argc > 1 && std::string(argv[1]) == "--confusions";
  if (confusions) {
    --argc;
    ++argv;
  }
#ifdef INKREC_BENCH_HELD_OUT
  if (argc > 1) HeldOut(argv[1], argc > 2 ? std::atoi(argv[2]) : 10, confusions);
#else
  if (argc > 1) std::fprintf(stderr, "inkrec_bench: built without the stroke source data reader\n");
#endif
  QHWRClose();
  return 0;
}
