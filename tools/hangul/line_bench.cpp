// Written Korean lines read through the C API: words of 2 to 6 syllables
// composed from a jamo source, with word gaps, baseline drift and size
// changes along the line. Reports character accuracy (by edit distance),
// whole-line accuracy and time per line, with and without word spacing.
// Usage: hangul_line_bench [--scales] [--steps | --all-steps] <jamo file> [lines]
// --scales reads each line and each syllable again at other sizes, the
// writing area (the engine's default, 100 x 100) scaled alike, then the same
// ink in areas 4 and 10 times as large, and counts per group the first
// answers that change.
// --steps reads each line and syllable at ink heights around 50, 100, 200
// and 400 and again one unit higher (--all-steps: at every height from 30
// to 420), the area scaled alike, and counts per group the first answers
// that change at each step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "edit_distance.h"
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "report.h"
#include "step_sweep.h"
#include "syllable_ink.h"

namespace {

// Everyday words of two to six syllables.
constexpr std::u16string_view kWords[] = {
    u"사람",     u"학교",     u"친구",       u"가방",   u"시장",       u"병원",       u"하늘",   u"바다",
    u"사랑",     u"오늘",     u"내일",       u"시간",   u"공부",       u"회사",       u"전화",   u"연필",
    u"음식",     u"우리나라", u"선생님",     u"할머니", u"아버지",     u"어머니",     u"도서관", u"자동차",
    u"비행기",   u"이야기",   u"고양이",     u"강아지", u"무지개",     u"대학교",     u"지하철", u"손수건",
    u"대한민국", u"텔레비전", u"아이스크림", u"컴퓨터", u"안녕하세요", u"감사합니다", u"냉장고", u"운동장",
    u"초등학교", u"그림책",   u"바나나",     u"딸기",   u"노래방",     u"주말",       u"여행",   u"겨울",
    u"봄비",     u"꽃집",
};

struct Score {
  long chars = 0, errors = 0;
  int lines = 0, exact = 0, empty = 0;
  std::vector<double> millis;
  std::vector<double> perTen;
  std::map<std::pair<char16_t, char16_t>, int> confusions;
};

// The first reading of the ink: a line (with or without word spaces) or
// one character.
std::u16string Read(const strokes::Ink& ink, bool line, bool spaces, double* ms) {
  QHWRInkClear();
  i32 type = line ? 1 : 0;
  i32 cands = 1;
  QHWRMode mode{101, 0x100 | (spaces ? 0x10 : 0)};
  if (QHWRSetAttribute(&type, &mode, 1, &cands) != QHWR_OK) return {};
  for (const auto& stroke : ink) {
    for (const InkPoint& p : stroke) QHWRAddPoint(p.x, p.y);
    QHWREndStroke();
  }
  u16* result = nullptr;
  const auto t0 = std::chrono::steady_clock::now();
  const u32 r = QHWRecognize(&result);
  *ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::u16string s;
  if (r != QHWR_OK || result == nullptr || cands < 1) return s;
  const int length = line ? MAX_RESULT_CHARS : 1;
  for (int i = 0; i < length && result[i] != 0; ++i) s += static_cast<char16_t>(result[i]);
  return s;
}

void Report(const char* name, const Score& s) {
  std::vector<std::pair<int, std::pair<char16_t, char16_t>>> top;
  for (const auto& [pair, n] : s.confusions) top.push_back({n, pair});
  std::sort(top.rbegin(), top.rend());
  std::printf(
      "%-18s lines %4d  chars %5.1f%%  whole lines %5.1f%%  empty %4.1f%%  median %.2f ms/line (%.2f ms per 10 "
      "syllables), worst %.2f ms\n",
      name, s.lines, 100.0 * (1.0 - static_cast<double>(s.errors) / std::max(1L, s.chars)),
      100.0 * s.exact / std::max(1, s.lines), 100.0 * s.empty / std::max(1, s.lines), report::Median(s.millis),
      report::Median(s.perTen), s.millis.empty() ? 0 : *std::max_element(s.millis.begin(), s.millis.end()));
  std::printf("  most confused (wanted>read):");
  for (size_t i = 0; i < top.size() && i < 8; ++i) {
    std::string a, b;
    for (char16_t c : {top[i].second.first, top[i].second.second}) {
      char buf[8];
      // UTF-8 of a BMP code.
      if (c < 0x80)
        std::snprintf(buf, sizeof buf, "%c", static_cast<char>(c));
      else
        std::snprintf(buf, sizeof buf, "%c%c%c", 0xE0 | (c >> 12), 0x80 | ((c >> 6) & 0x3F), 0x80 | (c & 0x3F));
      (a.empty() ? a : b) = buf;
    }
    std::printf(" %s>%s %d", a.c_str(), b.c_str(), top[i].first);
  }
  std::printf("\n");
}

// Per group, at each sweep size, the readings that differ from size 1, and
// the first few of them.
struct Sweep {
  int read = 0;
  std::vector<int> differ = std::vector<int>(std::size(strokes::kSweepScales) + std::size(strokes::kAreaSweepScales));
  std::vector<std::string> seen;
};

constexpr i32 kAreaSide = 100;

void SweepScales(const strokes::Ink& ink, bool line, bool spaces, const std::u16string& want,
                 const std::u16string& base, Sweep* sw) {
  ++sw->read;
  const size_t sizes = std::size(strokes::kSweepScales);
  for (size_t k = 0; k < sw->differ.size(); ++k) {
    // First ink and area scaled alike, then the ink alone in a larger area.
    const double f = k < sizes ? strokes::kSweepScales[k] : strokes::kAreaSweepScales[k - sizes];
    const i32 side = static_cast<i32>(kAreaSide * f + 0.5);
    QHWRSetWritingArea(0, 0, side, side, 40);
    double ms = 0;
    const std::u16string got = Read(k < sizes ? strokes::Scaled(ink, f) : ink, line, spaces, &ms);
    if (got == base) continue;
    ++sw->differ[k];
    if (sw->seen.size() < 3) {
      char size[24];
      std::snprintf(size, sizeof size, k < sizes ? "%gx" : "area %gx", f);
      sw->seen.push_back(report::Utf8(want) + " at " + size + ": " + report::Utf8(base) + ">" + report::Utf8(got));
    }
  }
  QHWRSetWritingArea(0, 0, kAreaSide, kAreaSide, 40);
}

void PrintSweep(const char* name, const Sweep& sw) {
  std::printf("%-18s %6d", name, sw.read);
  for (size_t k = 0; k < sw.differ.size(); ++k)
    std::printf(k < std::size(strokes::kSweepScales) ? " %7d" : " %8d", sw.differ[k]);
  std::printf(" ");
  for (const std::string& seen : sw.seen) std::printf("  %s", seen.c_str());
  std::printf("\n");
}

void ReadSteps(const strokes::Ink& ink, bool line, bool spaces, const std::u16string& want,
               const std::vector<int>& heights, std::vector<strokes::StepCount>* counts) {
  const auto read = [&](const strokes::Ink& scaled, double k) {
    const i32 side = static_cast<i32>(kAreaSide * k + 0.5);
    QHWRSetWritingArea(0, 0, side, side, 40);
    double ms = 0;
    return Read(scaled, line, spaces, &ms);
  };
  strokes::ReadSteps(ink, want, heights, read, counts);
  QHWRSetWritingArea(0, 0, kAreaSide, kAreaSide, 40);
}

// Same-length readings: the positions that differ.
void Confusions(const std::u16string& want, const std::u16string& got, Score* s) {
  if (want.size() != got.size()) return;
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] != got[i]) ++s->confusions[{want[i], got[i]}];
  }
}

}  // namespace

int main(int argc, char** argv) {
  constexpr Option kOptions[] = {{"--scales"}, {"--steps"}, {"--all-steps"}};
  const CommandLine cli(argc, argv, "usage: hangul_line_bench [--scales] [--steps | --all-steps] <jamo file> [lines]\n",
                        kOptions);
  if (cli.Has("--steps") && cli.Has("--all-steps")) cli.UsageError("give --steps or --all-steps, not both");
  const bool scales = cli.Has("--scales"), everyHeight = cli.Has("--all-steps");
  const bool steps = everyHeight || cli.Has("--steps");
  const std::vector<const char*>& files = cli.Operands();
  if (files.empty() || files.size() > 2) cli.UsageError("a jamo file and at most a line count");
  const int lines = files.size() > 1 ? cli.Int("lines", files[1], 1, 1000000) : 200;
  const std::vector<int> heights = strokes::StepHeights(everyHeight);
  try {
    const jamo::JamoSet set(jamo::LoadJamo(files[0]));
    strokes::Rng rng(0x11E5);
    if (QHWRCreate() != QHWR_OK) return 1;
    // Lines whose every syllable the one-character road reads right alone
    // are scored apart: there the line road alone is measured.
    Score spaced, unspaced, spacedClean, unspacedClean;
    Sweep sweepSpaced, sweepUnspaced, sweepAlone;
    std::vector<strokes::StepCount> stepsSpaced, stepsUnspaced, stepsAlone;
    long syllables = 0, alone = 0;
    const size_t nWords = sizeof kWords / sizeof kWords[0];
    for (int n = 0; n < lines; ++n) {
      std::u16string text;
      const int words = 2 + static_cast<int>(rng.Next() % 2);
      for (int w = 0; w < words; ++w) {
        const std::u16string_view word = kWords[rng.Next() % nWords];
        if (text.size() + word.size() + 1 > 14) break;
        if (!text.empty()) text += u' ';
        text += word;
      }
      jamo::LineStyle style;
      style.size = rng.Uniform(40, 90);
      strokes::Ink ink;
      std::vector<int> perChar;
      if (!jamo::WriteLine(set, text, style, strokes::kHeldOutDistortion, rng, &ink, &perChar)) continue;
      std::u16string bare;
      for (char16_t c : text) {
        if (c != u' ') bare += c;
      }
      bool clean = true;
      size_t first = 0;
      for (size_t k = 0; k < bare.size(); ++k) {
        const strokes::Ink one(ink.begin() + static_cast<long>(first),
                               ink.begin() + static_cast<long>(first + static_cast<size_t>(perChar[k])));
        first += static_cast<size_t>(perChar[k]);
        double ms = 0;
        const std::u16string alone1 = Read(one, false, false, &ms);
        const bool right = alone1 == bare.substr(k, 1);
        if (scales) SweepScales(one, false, false, bare.substr(k, 1), alone1, &sweepAlone);
        if (steps) ReadSteps(one, false, false, bare.substr(k, 1), heights, &stepsAlone);
        ++syllables;
        alone += right;
        clean = clean && right;
      }
      for (bool spaces : {true, false}) {
        const std::u16string& want = spaces ? text : bare;
        double ms = 0;
        const std::u16string got = Read(ink, true, spaces, &ms);
        if (scales) SweepScales(ink, true, spaces, want, got, spaces ? &sweepSpaced : &sweepUnspaced);
        if (steps) ReadSteps(ink, true, spaces, want, heights, spaces ? &stepsSpaced : &stepsUnspaced);
        for (Score* group :
             {spaces ? &spaced : &unspaced, clean ? (spaces ? &spacedClean : &unspacedClean) : nullptr}) {
          if (group == nullptr) continue;
          Score& s = *group;
          ++s.lines;
          s.chars += static_cast<long>(want.size());
          s.errors += std::min<long>(strokes::EditDistance(want, got), static_cast<long>(want.size()));
          s.exact += got == want;
          s.empty += got.empty();
          s.millis.push_back(ms);
          s.perTen.push_back(ms * 10 / static_cast<double>(bare.size()));
          Confusions(want, got, &s);
        }
      }
    }
    std::printf("syllables read right alone: %.1f%% of %ld\n",
                100.0 * static_cast<double>(alone) / std::max(1L, syllables), syllables);
    Report("with word spaces", spaced);
    Report("without spaces", unspaced);
    std::printf("lines whose syllables all read right alone:\n");
    Report("with word spaces", spacedClean);
    Report("without spaces", unspacedClean);
    if (scales) {
      std::printf(
          "readings that differ from size 1, ink and area scaled alike, then the ink alone in a larger area\n%-18s "
          "%6s",
          "group", "read");
      for (const double f : strokes::kSweepScales) std::printf(" %6gx", f);
      for (const int f : strokes::kAreaSweepScales) std::printf(" area%3dx", f);
      std::printf("  first examples (written at size: size 1>there)\n");
      PrintSweep("syllables alone", sweepAlone);
      PrintSweep("with word spaces", sweepSpaced);
      PrintSweep("without spaces", sweepUnspaced);
    }
    if (steps) {
      strokes::PrintStepHead("lines and syllables");
      strokes::PrintSteps("syllables alone", heights, stepsAlone);
      strokes::PrintSteps("with word spaces", heights, stepsSpaced);
      strokes::PrintSteps("without spaces", heights, stepsUnspaced);
    }
    QHWRClose();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hangul_line_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
