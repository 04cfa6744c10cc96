// Time of one character through the C API, from the first point to the
// candidates. With the stroke source data given, also the held-out variants
// of the template benchmark read through the same full path: accuracy per
// class group and the median time per character.
// Usage: inkrec_bench [--confusions] [--centred] [--scales] [--cands N] [<stroke data dir> [variants per shape]]
// --cands asks every reading for N candidates (1 to 20, default 5): the
// time and the first answers with another count.
// --confusions also lists the commonest wrong first answers per group, and
// per character of the symbols and capitals how often each read first;
// --scales reads each validation pen path again at other sizes, the area
// scaled alike, and counts per group the first answers that change.
// With the data dir, the validation ink beside it (../validation) is read
// too: pen paths the templates were never built from, written in a 200 x 200
// box and asked for with one class each, as an application would, and so
// are the hands of the corpus that tables.txt holds out (fonts' skeletons
// the builder never read), per hand, their Latin-1 letters and their
// accented letters one case at a time among every European language's.
// "list" is the mean number of candidates delivered.
// The variants are written as in a one-character input box, where case and
// punctuation show in their size and place; --centred scales each to a size
// of its own in the middle of the area instead, so that only shape counts.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "api_probe.h"
#include "command_line.h"
#include "core/char_class.h"
#include "core/features.h"
#include "core/kana_tables.h"
#include "core/le_read.h"
#include "core/model_table.h"
#include "core/template_match.h"
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "pen_paths.h"
#include "report.h"
#include "source_data.h"
#include "table_names.h"

namespace {

using Clock = std::chrono::steady_clock;

// The candidates every reading asks for (--cands).
int s_asked = 5;

// A lower-case a written in one stroke, on the default 100 x 100 area.
void TimeOneCharacter() {
  const strokes::InkStroke a = {{62, 38}, {55, 33}, {46, 31}, {37, 34}, {31, 42}, {29, 53}, {32, 63}, {40, 69},
                                {50, 68}, {58, 60}, {62, 50}, {63, 40}, {63, 52}, {64, 63}, {67, 70}, {71, 71}};
  std::vector<double> micros;
  for (int i = 0; i < 2000; ++i) {
    const auto t0 = Clock::now();
    strokes::Candidates({a}, {{0, 0xC}, {130, 0}, {132, 0}}, s_asked);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::printf("one character through the C API (letters, digits, symbols), %d asked: median %.1f us\n", s_asked,
              report::Median(micros));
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
  int total = 0, top1 = 0, top5 = 0, top1Folded = 0, empty = 0;
  long listed = 0;  // candidates returned, all together
  // Empty answers and lists under 5, by the stage that held them.
  std::map<std::string, int> emptyBy, shortBy;
  std::vector<double> micros;
  std::map<std::pair<u16, u16>, int> wrong;  // (wanted, answered) -> count
  struct Sign {
    int total = 0, top1 = 0, top5 = 0, empty = 0;
  };
  std::map<u16, Sign> bySign;
};

// A code as the report writes it: control codes (the gestures) as ^N.
std::string CodeText(u16 c) {
  if (c >= 0x20) return report::Utf8(char32_t{c});
  std::string text = "^";  // appended, not "^" + ...: g++ 12 warns falsely on that once inlined
  return text.append(std::to_string(c));
}

// Wrong answers that differ from the wanted code in more than case (or in
// the digit-letter look-alikes, or in the size of a kana) are the shape
// errors; the rest only in case.
void PrintConfusions(const std::string& group, const Score& sc) {
  std::vector<std::pair<int, std::pair<u16, u16>>> list;
  int caseOnly = 0;
  for (const auto& [pair, n] : sc.wrong) {
    if (pair.second != 0 && Fold(pair.first) == Fold(pair.second))
      caseOnly += n;
    else
      list.push_back({-n, pair});
  }
  std::sort(list.begin(), list.end());
  std::printf("%s (%d only in case):", group.c_str(), caseOnly);
  for (size_t i = 0; i < list.size() && i < 40; ++i) {
    const auto& [want, got] = list[i].second;
    std::printf(" %s>%s:%d", CodeText(want).c_str(), got == 0 ? "-" : CodeText(got).c_str(), -list[i].first);
  }
  std::printf("\n");
}

void Count(Score& sc, u16 want, const std::vector<u16>& cands, double micros) {
  ++sc.total;
  sc.listed += static_cast<long>(cands.size());
  sc.micros.push_back(micros);
  Score::Sign& sign = sc.bySign[want];
  ++sign.total;
  for (size_t i = 0; i < cands.size() && i < 5; ++i) {
    if (cands[i] != want) continue;
    ++sc.top5;
    ++sign.top5;
    if (i == 0) ++sc.top1, ++sign.top1;
    break;
  }
  if (cands.empty()) ++sc.empty, ++sign.empty;
  if (!cands.empty() && Fold(cands[0]) == Fold(want)) ++sc.top1Folded;
  if (cands.empty() || cands[0] != want) ++sc.wrong[{want, cands.empty() ? u16{0} : cands[0]}];
}

// The stages of the engine that can leave an answer short, in the order
// they run.
const char* const kOverSix = "over 6 strokes";
const char* const kFlat = "flat stroke";
const char* const kFewCodes = "codes with that stroke count";
const char* const kMasks = "preclass masks";
const char* const kCutOff = "match cut-off";
const char* const kCapThenCase = "5 kept, then case and language";
const char* const kLater = "later stages";

bool IsLatin1Letter(u16 c) { return c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7; }

// The code a template of the request's table answers as, when 'want' is of
// the class asked; 0 for a code of another class.
u16 AnswersAs(u16 code, u16 flags, u16 want) {
  if (want >= '0' && want <= '9') {
    RCCONTEXT digits{};
    digits.nRecMode = RM_DIGIT;
    if (code >= '0' && code <= '9') return code;
    return GetSharedModel(&digits, &code, flags) ? code : u16{0};
  }
  if (code == '0') code = 'o';
  const u16 c = IsUpperMode(want) ? ToUpper(code) : ToLower(code);
  // The Cyrillic requests are Russian ones.
  const bool russian = (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451;
  // Every European language's requests hold the Latin-1 letters too.
  const bool latin = ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (want >= 0xC0 && IsLatin1Letter(c));
  // An accented letter's requests hold the accented table's letters too.
  const bool accented = want >= 0x100 && c >= 0x100 && c < 0x400;
  const bool inClass = want >= 0x400 ? russian : latin || accented;
  return inClass ? c : u16{0};
}

// For an answer with fewer than 'wanted' codes, the first stage that left it
// so: from the features of the ink the engine read last and the same request
// with 20 candidates asked ('wide').
const char* HeldBy(const strokes::Ink& ink, u16 want, size_t wanted, const std::vector<u16>& wide) {
  if (ink.size() > 6) return kOverSix;
  if (wide.size() >= wanted) return kCapThenCase;
  if (_pcvtData != nullptr && _pcvtData->box.w / _pcvtData->box.h > 5) return kFlat;
  const u32 n = static_cast<u32>(ink.size());
  u16 pre[6];
  for (u32 k = 0; k < n; ++k) pre[k] = _pFet[k].preclass;
  // An accented letter's request reads the accented table after the
  // alphanumeric one.
  std::vector<i32> kinds{want >= 0x400 ? kKindCyrillic : kKindAlnum};
  if (want >= 0x100 && want < 0x400) kinds.push_back(kKindLatinExA);
  std::vector<u16> held, masked, matched;
  for (const i32 kind : kinds) {
    const ModelTable* t = GetModelTable(kind);
    const u32 size = ModelRecordSize(t->wide, n);
    const u8* rec = t->data + 2 * (t->bases[n - 1] + 1);
    for (u32 r = 0; r < t->counts[n - 1]; ++r, rec += size) {
      const u8* blocks = rec + (t->wide ? 6 : 4);
      const u16 code = AnswersAs(t->wide ? ReadU16LE(rec + 2) : rec[2], t->wide ? ReadU16LE(rec + 4) : rec[3], want);
      if (code == 0) continue;
      held.push_back(code);
      if (!TestPreClass(pre, blocks, static_cast<i32>(n))) continue;
      masked.push_back(code);
      if (newEvalMatching(_pFet, static_cast<i32>(n), blocks + 4, ReadU16LE(blocks)) < kNoMatchDist)
        matched.push_back(code);
    }
  }
  const auto distinct = [](std::vector<u16> v) {
    std::sort(v.begin(), v.end());
    return static_cast<size_t>(std::unique(v.begin(), v.end()) - v.begin());
  };
  if (distinct(held) < wanted) return kFewCodes;
  if (distinct(masked) < wanted) return kMasks;
  if (distinct(matched) < wanted) return kCutOff;
  return kLater;
}

// The stages that held an answer of 5 asked: for an empty one and for one
// under 5; null where the answer is neither, or another count was asked.
struct Held {
  const char* empty = nullptr;
  const char* shortList = nullptr;
};

Held HeldShort(const strokes::Ink& ink, u16 want, const std::vector<QHWRMode>& modes, const std::vector<u16>& cands) {
  Held held;
  if (s_asked != 5 || cands.size() >= 5) return held;
  const std::vector<u16> wide = strokes::Candidates(ink, modes, 20);
  if (cands.empty()) held.empty = HeldBy(ink, want, 1, wide);
  held.shortList = HeldBy(ink, want, 5, wide);
  return held;
}

// Counts an answer of 5 asked, with the stage that held it when short.
void CountWithCause(Score& sc, u16 want, const std::vector<u16>& cands, double micros, const Held& held) {
  Count(sc, want, cands, micros);
  if (held.empty != nullptr) ++sc.emptyBy[held.empty];
  if (held.shortList != nullptr) ++sc.shortBy[held.shortList];
}

void PrintCauses(const std::map<std::string, Score>& scores) {
  std::printf("answers held short, by stage (empty answers / lists under 5)\n");
  for (const auto& [group, sc] : scores) {
    if (sc.shortBy.empty()) continue;
    std::printf("%-24s", group.c_str());
    for (const char* stage : {kOverSix, kFlat, kFewCodes, kMasks, kCutOff, kCapThenCase, kLater}) {
      const auto e = sc.emptyBy.find(stage);
      const auto s = sc.shortBy.find(stage);
      std::printf("  %s %d/%d", stage, e == sc.emptyBy.end() ? 0 : e->second, s == sc.shortBy.end() ? 0 : s->second);
    }
    std::printf("\n");
  }
}

// Per character of the groups made of straight strokes most (symbols and
// capitals): read first / in the 5 / empty, of how many.
void PrintSigns(const std::map<std::string, Score>& scores) {
  std::printf("per character (first/in 5/empty of n)\n");
  for (const auto& [group, sc] : scores) {
    if (group.find("symbols") == std::string::npos && group.find("upper") == std::string::npos) continue;
    std::printf("%s:", group.c_str());
    for (const auto& [code, n] : sc.bySign)
      std::printf(" %s %d/%d/%d of %d", CodeText(code).c_str(), n.top1, n.top5, n.empty, n.total);
    std::printf("\n");
  }
}

void PrintScores(const char* title, const std::map<std::string, Score>& scores, bool confusions) {
  std::printf("%s\n", title);
  std::printf("%-24s %6s %7s %7s %8s %7s %5s %9s %9s\n", "group", "chars", "top-1", "top-5", "folded", "empty", "list",
              "median", "worst");
  std::vector<double> all;
  for (const auto& [group, sc] : scores) {
    const double n = sc.total;
    std::printf("%-24s %6d %6.1f%% %6.1f%% %7.1f%% %6.2f%% %5.2f %7.1fus %7.0fus\n", group.c_str(), sc.total,
                100.0 * sc.top1 / n, 100.0 * sc.top5 / n, 100.0 * sc.top1Folded / n, 100.0 * sc.empty / n,
                sc.listed / n, report::Median(sc.micros), *std::max_element(sc.micros.begin(), sc.micros.end()));
    all.insert(all.end(), sc.micros.begin(), sc.micros.end());
  }
  std::printf("median time per character: %.1f us (full path)\n", report::Median(all));
  if (confusions) {
    std::printf("commonest wrong first answers (wanted>answered:count, - for none)\n");
    for (const auto& [group, sc] : scores) PrintConfusions(group, sc);
    PrintSigns(scores);
  }
}

// A small letter that is written as its capital's shape (most Cyrillic
// ones) is written at x-height, as that shape's small form.
strokes::Shape AsWritten(const strokes::ShapeLibrary& lib, u16 code, const strokes::Shape& shape) {
  const u16 capital = ToUpper(code);
  const auto caps = lib.find(capital);
  if (capital == code || caps == lib.end()) return shape;
  bool shared = false;
  for (const strokes::Shape& c : caps->second) shared = shared || strokes::SameShape(c, shape);
  if (!shared) return shape;
  strokes::Shape small = shape;
  for (strokes::Stroke& st : small) {
    for (strokes::Point& p : st) p.y = 40 + p.y * 0.6;
  }
  return small;
}

// Shapes of a code as the benchmark writes them: each plain kana with a
// voiced form also with a voiced mark at its upper right.
std::vector<std::pair<strokes::Shape, u16>> Written(const std::vector<strokes::Shape>& shapes, u16 code, u16 voiced) {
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

// Each code's variants draw from a stream of their own (FNV-1a of the table
// or hand, then the code), so that a shape added or changed anywhere leaves
// every other code's ink as it was.
strokes::Rng StreamOf(const std::string& name, u16 code) {
  uint64_t h = 0xCBF29CE484222325ull;
  const auto mix = [&h](uint8_t b) { h = (h ^ b) * 0x100000001B3ull; };
  for (const char c : name) mix(static_cast<uint8_t>(c));
  mix(static_cast<uint8_t>(code >> 8));
  mix(static_cast<uint8_t>(code & 0xFF));
  return strokes::Rng(h);
}

void HeldOut(const strokes::SourceData& data, int perShape, bool confusions, bool centred) {
  // In a box, the source frame (accents from -25, descenders to 140) is
  // written two ink units to one: capitals come out near 57% of the box
  // height, small letters near 34%, either side of the default size rate.
  const strokes::BoxPlacement box = {100, 100, 2.0, 0.15, 0.02};
  // Centred variants lie near (400, 400) and are up to 300 high.
  if (centred)
    QHWRSetWritingArea(0, 150, 800, 650, 40);
  else
    QHWRSetWritingArea(0, 50, 800, 400, 40);
  // The template distortion with a hand's tremor on top, as the box writer has.
  strokes::Distortion writer = strokes::kHeldOutDistortion;
  writer.tremor = strokes::kBoxWriter.tremor;
  std::map<std::string, Score> scores;
  for (const strokes::TableSpec& spec : data.tables) {
    if (spec.name == "viettone" || spec.name == "kanadak") continue;
    const bool kana = spec.name == "kana";
    const auto lib = data.libraries.find(spec.name == "gesture" ? "gestures" : spec.library);
    if (lib == data.libraries.end()) continue;
    for (u16 code : spec.codes) {
      const std::vector<QHWRMode> modes = strokes::RequestFor(spec.name, code);
      if (spec.name == "gesture" && code == 11) continue;
      const auto shapes = lib->second.find(code);
      if (shapes == lib->second.end()) continue;
      strokes::Rng rng = StreamOf(spec.name, code);
      for (const auto& [source, wanted] : Written(shapes->second, code, kana ? GetDakuonCode(code) : code)) {
        if (source.size() > 6) continue;
        const strokes::Shape shape = AsWritten(lib->second, code, source);
        for (int v = 0; v < perShape; ++v) {
          const strokes::Shape s = rng.Chance(0.15) ? strokes::SwapTwoStrokes(shape, rng) : shape;
          const strokes::Ink ink = strokes::Distort(s, rng, writer, centred ? nullptr : &box);
          const auto t0 = Clock::now();
          const std::vector<u16> cands = strokes::Candidates(ink, modes, s_asked);
          const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
          Count(scores[wanted != code ? "voiced kana" : strokes::GroupOf(spec.name, code)],
                strokes::Delivered(spec.name, wanted), cands, us);
        }
      }
    }
  }
  PrintScores("held-out template variants through the C API", scores, confusions);
  QHWRSetWritingArea(0, 0, 100, 100, 40);
}

// Language 38 writes Russian, the alphabet of the validation's Cyrillic.
constexpr i32 kRussian = 38;
// Language 31 selects every European language of the first mask, which
// together write the accented letters of the hands.
constexpr i32 kEuropean = 31;

// The class an application asks for when it wants this character: one case
// of a letter, as for the Latin ones.
std::pair<const char*, std::vector<QHWRMode>> ClassOf(u16 c) {
  if (c >= '0' && c <= '9') return {"digits", {{130, 0}}};
  if (c >= 'A' && c <= 'Z') return {"upper", {{0, 4}}};
  if (c >= 'a' && c <= 'z') return {"lower", {{0, 8}}};
  if (c >= 0x400 && c <= 0x4FF) return {"Cyrillic", {{kRussian, IsUpperMode(c) ? 4 : 8}}};
  if (IsLatin1Letter(c)) return {"Latin-1", {{kEuropean, IsUpperMode(c) ? 4 : 8}}};
  if (c >= 0x100) return {"accented", {{kEuropean, IsUpperMode(c) ? 4 : 8}}};
  return {"symbols", {{132, 0}}};
}

// Cyrillic asked in both cases: the size in the box decides the case of the
// letters whose capital has the same shape, the templates that of the others.
const char* const kCyrillicBoth = "Cyrillic both cases";

// The validation pen paths; none when the file cannot be read.
std::vector<strokes::PenSample> PenPaths(const std::string& file) {
  try {
    return strokes::LoadPenPaths(file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inkrec_bench: %s\n", e.what());
    return {};
  }
}

void Validation(const std::string& file, int perPath, bool confusions) {
  const std::vector<strokes::PenSample> samples = PenPaths(file);
  QHWRSetWritingArea(0, 0, 200, 200, 40);
  std::map<std::string, Score> scores;
  strokes::Rng rng(0x5A11D);
  for (const strokes::PenSample& sample : samples) {
    const auto [group, modes] = ClassOf(sample.code);
    for (int v = 0; v < perPath; ++v) {
      const strokes::Ink ink = strokes::Distort(sample.shape, rng, strokes::kBoxWriter, &strokes::kPenBox);
      const auto t0 = Clock::now();
      const std::vector<u16> cands = strokes::Candidates(ink, modes, s_asked);
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      Count(scores[group], sample.code, cands, us);
      if (modes[0].lang != kRussian) continue;
      const auto t1 = Clock::now();
      const std::vector<u16> both = strokes::Candidates(ink, {{kRussian, 0xC}}, s_asked);
      Count(scores[kCyrillicBoth], sample.code, both,
            std::chrono::duration<double, std::micro>(Clock::now() - t1).count());
    }
  }
  PrintScores("validation pen paths (never trained on) through the C API, 200 x 200 box", scores, confusions);
  QHWRSetWritingArea(0, 0, 100, 100, 40);
}

// The hands the builder never read (fonts' skeletons, held out in
// tables.txt), each written in a 200 x 200 box like the validation ink and
// asked for with one class per request; per hand and class.
void HeldOutHands(const strokes::SourceData& data, int perShape, bool confusions) {
  // The source frame lands in the box as the pen paths do: capitals 100
  // ink units high from y 40, descenders down to 180.
  const strokes::BoxPlacement box = {50, 40, 1.0, 0.15, 0.02};
  QHWRSetWritingArea(0, 0, 200, 200, 40);
  std::map<std::string, Score> scores;
  std::string names;
  for (const std::string& hand : data.heldOut) {
    names += " " + hand;
    for (const auto& [code, shapes] : data.hands.at(hand)) {
      const auto [group, modes] = ClassOf(code);
      strokes::Rng rng = StreamOf(hand, code);
      for (const strokes::Shape& shape : shapes) {
        for (int v = 0; v < perShape; ++v) {
          const strokes::Ink ink = strokes::Distort(shape, rng, strokes::kBoxWriter, &box);
          const auto t0 = Clock::now();
          const std::vector<u16> cands = strokes::Candidates(ink, modes, s_asked);
          const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
          const Held held = HeldShort(ink, code, modes, cands);
          CountWithCause(scores[hand + " " + group], code, cands, us, held);
          CountWithCause(scores[std::string("all held-out ") + group], code, cands, us, held);
        }
      }
    }
  }
  const std::string title = "held-out hands (never trained on):" + names + ", through the C API, 200 x 200 box";
  PrintScores(title.c_str(), scores, confusions);
  PrintCauses(scores);
  QHWRSetWritingArea(0, 0, 100, 100, 40);
}

// The validation pen paths read again at other sizes, the area scaled alike:
// per class group, the first answers that differ from those at size 1.
void ScaleSweep(const std::string& file) {
  const std::vector<strokes::PenSample> samples = PenPaths(file);
  const auto first = [](const strokes::Ink& ink, const std::vector<QHWRMode>& modes, double k) {
    QHWRSetWritingArea(0, 0, static_cast<i32>(200 * k + 0.5), static_cast<i32>(200 * k + 0.5), 40);
    const std::vector<u16> cands = strokes::Candidates(strokes::Scaled(ink, k), modes, s_asked);
    return cands.empty() ? u16{0} : cands[0];
  };
  std::map<std::string, std::vector<int>> differ;
  std::map<std::string, int> read;
  strokes::Rng rng(0x5A11D);
  for (const strokes::PenSample& sample : samples) {
    const auto [group, modes] = ClassOf(sample.code);
    const strokes::Ink ink = strokes::Distort(sample.shape, rng, strokes::kBoxWriter, &strokes::kPenBox);
    const u16 base = first(ink, modes, 1);
    std::vector<int>& d = differ[group];
    d.resize(std::size(strokes::kSweepScales));
    ++read[group];
    for (size_t k = 0; k < d.size(); ++k) d[k] += first(ink, modes, strokes::kSweepScales[k]) != base;
  }
  std::printf("\nvalidation pen paths whose first answer differs from size 1, ink and area scaled alike\n");
  std::printf("%-10s %6s", "group", "read");
  for (const double f : strokes::kSweepScales) std::printf(" %6gx", f);
  std::printf("\n");
  for (const auto& [group, d] : differ) {
    std::printf("%-10s %6d", group.c_str(), read[group]);
    for (const int n : d) std::printf(" %7d", n);
    std::printf("\n");
  }
  QHWRSetWritingArea(0, 0, 100, 100, 40);
}

}  // namespace

constexpr Option kOptions[] = {{"--confusions"}, {"--centred"}, {"--scales"}, {"--cands", Option::kValue}};

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv,
                        "usage: inkrec_bench [--confusions] [--centred] [--scales] [--cands N] [<stroke data dir> "
                        "[variants per shape]]\n",
                        kOptions);
  const bool confusions = cli.Has("--confusions"), centred = cli.Has("--centred"), scales = cli.Has("--scales");
  s_asked = cli.IntOption("--cands", 1, 20, 5);
  const std::vector<const char*>& operands = cli.Operands(0, 2);
  const int variants = operands.size() > 1 ? cli.Int("variants per shape", operands[1], 1, 100000) : 10;
  if (QHWRCreate() != 0) {
    std::fprintf(stderr, "inkrec_bench: QHWRCreate failed\n");
    return 1;
  }
  TimeOneCharacter();
  if (!operands.empty()) {
    strokes::SourceData data;
    try {
      data = strokes::LoadSourceData(operands[0]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "inkrec_bench: %s\n", e.what());
      QHWRClose();
      return 1;
    }
    HeldOut(data, variants, confusions, centred);
    Validation(std::string(operands[0]) + "/../validation/pen_paths.txt", variants, confusions);
    HeldOutHands(data, variants, confusions);
    if (scales) ScaleSweep(std::string(operands[0]) + "/../validation/pen_paths.txt");
  }
  QHWRClose();
  return 0;
}
