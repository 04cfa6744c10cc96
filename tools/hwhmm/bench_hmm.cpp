// What the HMM verifier adds to the template engine, and how well rows of
// characters are read. On demand only:
//   hwhmm_bench HANZI_DIR BENCH_DIR TEMPLATE_MODEL HMM_MODEL [--no-rows]
// Single characters go through the engine's one-character entry twice: with
// the HMM model behind the template model, and with nothing behind it (the
// verifier then scores nothing and the template order stands). Rows of 2 to
// 10 characters are written side by side with gaps, touching and overlapping
// neighbours, and read through the row entry with the verifier, asking for
// as many candidates as the single characters do. Each row group also says
// how the row entry's segmentation cut it: the gaps between characters it
// left inside a block, and how the rows whose blocks are exactly their
// characters read. --no-rows stops after the single characters.
// Hanzi are stronger writer-like deviations of the package's medians (the
// training source); the common hanzi of the benchmark's own shape file are
// written apart from every training source.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue.h"
#include "charsets.h"
#include "command_line.h"
#include "hanzi_source.h"
#include "input_file.h"
#include "model_builder.h"
#include "report.h"
#include "template/hw_engine.h"
#include "template/hw_row.h"
#include "writer_variants.h"

namespace {

constexpr u32 kWanted = 10;
constexpr u32 kChineseMode = 0x3F;
constexpr u64 kBenchSeed = 0xBE4C000000000000ull;
constexpr u64 kRowSeed = 0x524F5753ull;
constexpr int kApartVariants = 6;
constexpr int kRowsPerLength = 60;
constexpr size_t kMaxCases = 2000;
constexpr double kSize = 80.0;  // ink units a character is written at

// How far apart neighbours are written, as shares of the character size.
struct RowStyle {
  const char* name;
  double gapLow, gapHigh;
  double touching;     // share of gaps where the neighbours touch
  double overlapping;  // share where they overlap by up to 6%
};
const RowStyle kRowStyles[] = {
    {"spaced (gaps of 60-100%)", 0.6, 1.0, 0, 0},
    {"tight (gaps of 15-45%)", 0.15, 0.45, 0, 0},
    {"tight, 8% touching, 6% overlapping", 0.15, 0.45, 0.08, 0.06},
};

struct Case {
  u16 code;
  strokes::Ink ink;
};

std::vector<u8> ReadFile(const std::string& path) {
  const std::string bytes = ReadToolInput(path);
  return std::vector<u8>(bytes.begin(), bytes.end());
}

// Time this thread ran, so that other work on a shared machine counts less.
double CpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

class Engine {
 public:
  explicit Engine(std::vector<u8> model) : model_(std::move(model)), ram_(HW_WORK_ROW / 4) {}
  std::vector<u16> One(const strokes::Ink& ink) {
    const std::vector<u16> e = hwmodel::EngineInk(ink);
    attrib request{kWanted, HW_KIND_ONE_CHAR, kChineseMode, ram_.data(), model_.data()};
    std::vector<u16> record(HW_RESULT_ONE_CHAR_BYTES / 2, 0);
    std::vector<u16> out;
    if (HWRecognize(e.data(), &request, record.data()) != 0 || record[0] != HW_KIND_ONE_CHAR) return out;
    for (u32 i = 0; i < record[1]; ++i) out.push_back(record[2 + i]);
    return out;
  }
  // The first candidate of every character found.
  std::vector<u16> Row(const strokes::Ink& ink) {
    const std::vector<u16> e = hwmodel::EngineInk(ink);
    attrib request{kWanted, HW_KIND_ROW, kChineseMode, ram_.data(), model_.data()};
    std::vector<u16> record(HW_RESULT_ROW_BYTES / 2, 0);
    std::vector<u16> out;
    if (HWRecognize(e.data(), &request, record.data()) != 0 || record[0] != HW_KIND_ROW) return out;
    for (u32 b = 0; b < record[1]; ++b) out.push_back(record[HW_ROW_HEADER_UNITS + b * record[2]]);
    return out;
  }

 private:
  std::vector<u8> model_;
  std::vector<u32> ram_;
};

void SingleGroup(const char* name, const std::vector<Case>& cases, Engine& engine) {
  int top1 = 0, top10 = 0;
  std::vector<double> micros;
  for (const Case& c : cases) {
    const double t0 = CpuMicros();
    const std::vector<u16> got = engine.One(c.ink);
    micros.push_back(CpuMicros() - t0);
    if (!got.empty() && got[0] == c.code) ++top1;
    if (std::find(got.begin(), got.end(), c.code) != got.end()) ++top10;
  }
  const double n = std::max<double>(1, static_cast<double>(cases.size()));
  std::printf("  %-40s %5zu  top-1 %5.1f%%  top-10 %5.1f%%  median %6.0f us  worst %7.0f us (CPU)\n", name,
              cases.size(), 100 * top1 / n, 100 * top10 / n, report::Median(micros),
              micros.empty() ? 0.0 : *std::max_element(micros.begin(), micros.end()));
}

size_t EditDistance(const std::vector<u16>& a, const std::vector<u16>& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

enum GapKind { kGapOpen, kGapTouching, kGapOverlapping, kGapKinds };

// The characters side by side on one line, each moved right of the one
// before by its width and a gap of the style's; `starts` gets each
// character's first stroke and `kinds` the kind of the gap before it.
strokes::Ink Line(const std::vector<const Case*>& chars, const RowStyle& style, strokes::Rng& rng,
                  std::vector<u16>* starts, std::vector<GapKind>* kinds) {
  strokes::Ink line;
  double right = 0;
  starts->clear();
  kinds->clear();
  for (const Case* c : chars) {
    starts->push_back(static_cast<u16>(line.size()));
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& s : c->ink) {
      for (const InkPoint p : s) {
        minX = std::min<double>(minX, p.x);
        maxX = std::max<double>(maxX, p.x);
        minY = std::min<double>(minY, p.y);
        maxY = std::max<double>(maxY, p.y);
      }
    }
    const double size = std::max(maxX - minX, maxY - minY);
    const double scale = kSize / std::max(1.0, size);
    const double kind = rng.Uniform(0, 1);
    const double share = kind < style.touching                       ? rng.Uniform(0, 0.03)
                         : kind < style.touching + style.overlapping ? rng.Uniform(-0.06, 0)
                                                                     : rng.Uniform(style.gapLow, style.gapHigh);
    kinds->push_back(kind < style.touching                       ? kGapTouching
                     : kind < style.touching + style.overlapping ? kGapOverlapping
                                                                 : kGapOpen);
    const double gap = right == 0 ? 10 : share * kSize;
    const double left = right + gap;
    for (const auto& s : c->ink) {
      strokes::InkStroke out;
      for (const InkPoint p : s) {
        out.push_back({static_cast<i16>(left + (p.x - minX) * scale), static_cast<i16>(20 + (p.y - minY) * scale)});
      }
      line.push_back(out);
    }
    right = left + (maxX - minX) * scale;
  }
  return line;
}

// How the row's strokes were cut: gaps between characters left uncut, and
// whether every block is exactly one character.
struct Cut {
  size_t joinedGaps[kGapKinds] = {};
  bool exact = false;
};

Cut CutOf(const strokes::Ink& line, const std::vector<u16>& starts, const std::vector<GapKind>& kinds,
          SegWorkspace* ws) {
  const std::vector<u16> e = hwmodel::EngineInk(line);
  Cut cut;
  if (HWSegment(e.data(), ws) < 1) return cut;
  std::vector<u16> blockStarts;
  for (u32 b = 0; b < ws->blockCount; ++b) blockStarts.push_back(ws->blocks[b].firstStroke);
  for (size_t k = 1; k < starts.size(); ++k) {
    if (std::find(blockStarts.begin(), blockStarts.end(), starts[k]) == blockStarts.end()) ++cut.joinedGaps[kinds[k]];
  }
  cut.exact = blockStarts == starts;
  return cut;
}

void Rows(const std::vector<Case>& pool, const RowStyle& style, Engine& engine) {
  strokes::Rng rng(kRowSeed);
  size_t chars = 0, edits = 0, whole = 0, rows = 0;
  size_t gaps[kGapKinds] = {}, joinedGaps[kGapKinds] = {};
  size_t exactRows = 0, exactChars = 0, exactEdits = 0;
  auto ws = std::make_unique<SegWorkspace>();
  std::vector<double> micros;
  for (int length = 2; length <= 10; ++length) {
    for (int r = 0; r < kRowsPerLength; ++r) {
      std::vector<const Case*> picked;
      std::vector<u16> want;
      for (int k = 0; k < length; ++k) {
        picked.push_back(&pool[rng.Next() % pool.size()]);
        want.push_back(picked.back()->code);
      }
      std::vector<u16> starts;
      std::vector<GapKind> kinds;
      const strokes::Ink line = Line(picked, style, rng, &starts, &kinds);
      const double t0 = CpuMicros();
      const std::vector<u16> got = engine.Row(line);
      micros.push_back(CpuMicros() - t0);
      const size_t e = std::min(EditDistance(want, got), want.size());
      edits += e;
      chars += want.size();
      whole += e == 0 ? 1 : 0;
      ++rows;
      const Cut cut = CutOf(line, starts, kinds, ws.get());
      for (size_t k = 1; k < kinds.size(); ++k) ++gaps[kinds[k]];
      for (int g = 0; g < kGapKinds; ++g) joinedGaps[g] += cut.joinedGaps[g];
      if (cut.exact) {
        ++exactRows;
        exactChars += want.size();
        exactEdits += e;
      }
    }
  }
  double total = 0;
  for (const double m : micros) total += m;
  std::printf("  %-40s %5zu  characters %5.1f%%  whole rows %5.1f%%  median %6.0f us/row, mean %5.0f us/char (CPU)\n",
              style.name, rows, 100.0 * static_cast<double>(chars - edits) / static_cast<double>(chars),
              100.0 * static_cast<double>(whole) / static_cast<double>(rows), report::Median(micros),
              total / static_cast<double>(chars));
  auto share = [](size_t part, size_t of) {
    return of == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(of);
  };
  std::printf("  %-40s        gaps left uncut: open %5.1f%%", "", share(joinedGaps[kGapOpen], gaps[kGapOpen]));
  if (gaps[kGapTouching] > 0) std::printf(", touching %5.1f%%", share(joinedGaps[kGapTouching], gaps[kGapTouching]));
  if (gaps[kGapOverlapping] > 0) {
    std::printf(", overlapping %5.1f%%", share(joinedGaps[kGapOverlapping], gaps[kGapOverlapping]));
  }
  std::printf("\n  %-40s        rows cut right %5.1f%%, their characters %5.1f%%\n", "", share(exactRows, rows),
              share(exactChars - exactEdits, exactChars));
}

}  // namespace

constexpr Option kOptions[] = {{"--no-rows"}};

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: hwhmm_bench HANZI_DIR BENCH_DIR TEMPLATE_MODEL HMM_MODEL [--no-rows]\n",
                        kOptions);
  const bool rows = !cli.Has("--no-rows");
  const std::vector<const char*>& operands = cli.Operands(4, 4);
  try {
    const std::string hanziDir = operands[0];
    std::vector<u8> bare = ReadFile(operands[2]);
    std::vector<u8> verified = bare;
    const std::vector<u8> hmm = ReadFile(operands[3]);
    verified.insert(verified.end(), hmm.begin(), hmm.end());
    bare.resize(bare.size() + 16, 0);  // nothing a verifier takes for a model
    Engine withHmm(verified);
    Engine without(bare);

    std::vector<Case> deviations;
    const std::vector<u16> level1 = hwmodel::CharsetIdeographs(hwmodel::Charset::kGb2312Level1);
    for (size_t i = 0; i < level1.size() && deviations.size() < kMaxCases; i += 2) {
      strokes::Rng rng(kBenchSeed ^ hwmodel::TrainingSeed(level1[i]));
      deviations.push_back({level1[i], hwmodel::WriterVariant(hwmodel::LoadHanziMedians(hanziDir, level1[i]), rng,
                                                              hwmodel::kHeldOutStyle)});
    }
    std::vector<Case> apart;
    for (const auto& [code, shapes] : hwmodel::ReadShapeFile(std::string(operands[1]) + "/hanzi.txt")) {
      strokes::Rng rng(kBenchSeed + code);
      for (int v = 0; v < kApartVariants; ++v) {
        apart.push_back({code, hwmodel::WriterVariant(shapes[static_cast<size_t>(v) % shapes.size()], rng,
                                                      hwmodel::kTrainingStyle)});
      }
    }
    std::printf("-- one character, template stage alone\n");
    SingleGroup("common hanzi written apart", apart, without);
    SingleGroup("GB 2312 level 1 deviations", deviations, without);
    std::printf("-- one character, with the HMM verifier and re-ranking\n");
    SingleGroup("common hanzi written apart", apart, withHmm);
    SingleGroup("GB 2312 level 1 deviations", deviations, withHmm);
    if (!rows) return 0;
    std::printf("-- rows of 2-10 common hanzi written apart, with the verifier\n");
    for (const RowStyle& style : kRowStyles) Rows(apart, style, withHmm);
    std::printf("-- rows of 2-10 GB 2312 level 1 deviations, with the verifier\n");
    for (const RowStyle& style : kRowStyles) Rows(deviations, style, withHmm);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hwhmm_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
