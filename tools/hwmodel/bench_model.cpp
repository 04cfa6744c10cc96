// Accuracy and speed of the template model on ink it was not built from.
//   hwmodel_bench HANZI_DIR BENCH_DIR [--model FILE] [--scales]
// By default every character goes through the library's C API with the
// built-in model, asked as an application asks (Chinese, Japanese kanji,
// kana, or Latin letters and digits). With --model the engine's
// one-character entry reads that model file instead, to try a build before
// it is committed. --scales reads each character again at other sizes, the
// writing area (the API's default, 100 x 100) scaled alike, and counts per
// group the first answers that change.
// Groups: GB 2312 level 1 hanzi and JIS level 1 kanji as stronger
// writer-like deviations of the package's medians (the same source as the
// model); common hanzi, kana and Latin letters and digits from the
// benchmark's own shape files, written apart from every training source.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue.h"
#include "charsets.h"
#include "command_line.h"
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "hanzi_source.h"
#include "input_file.h"
#include "model_builder.h"
#include "report.h"
#include "template/hw_engine.h"
#include "writer_variants.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWanted = 10;
constexpr int kApartVariants = 6;
constexpr uint64_t kBenchSeed = 0xBE4C000000000000ull;

struct Request {
  std::span<const QHWRMode> langs;  // through the API
  u32 mode;                         // the same request's mode word, for the engine entry
};
constexpr QHWRMode kChineseLangs[] = {{104, 0}}, kKanjiLangs[] = {{114, 0}}, kKanaLangs[] = {{112, 0}, {113, 0}};
// Language 106 reaches the template engine but enables no code range of
// its own, so only the letters and digits are searched.
constexpr QHWRMode kLatinLangs[] = {{106, 0}, {130, 0}, {0, 0xC}};
constexpr Request kChinese = {kChineseLangs, 0x3F}, kKanji = {kKanjiLangs, 0x20000}, kKana = {kKanaLangs, 0xC0000},
                  kLatin = {kLatinLangs, 0x780};

struct Case {
  uint16_t code;
  strokes::Ink ink;
};

class Reader {
 public:
  virtual ~Reader() = default;
  virtual std::vector<uint16_t> Read(const strokes::Ink& ink, const Request& r) = 0;
  // The writing area at k times its default; the engine entry has none.
  virtual void ScaleArea(double /*k*/) {}
};

class ApiReader : public Reader {
 public:
  ApiReader() { QHWRCreate(); }
  ~ApiReader() override { QHWRClose(); }
  std::vector<uint16_t> Read(const strokes::Ink& ink, const Request& r) override {
    std::vector<QHWRMode> langs(r.langs.begin(), r.langs.end());
    i32 type = 0, cands = kWanted;
    std::vector<uint16_t> out;
    QHWRInkClear();
    if (QHWRSetAttribute(&type, langs.data(), static_cast<i32>(langs.size()), &cands) != 0) return out;
    for (const strokes::InkStroke& s : ink) {
      for (const InkPoint p : s) QHWRAddPoint(p.x, p.y);
      QHWREndStroke();
    }
    u16* result = nullptr;
    if (QHWRecognize(&result) != 0 || result == nullptr) return out;
    for (i32 i = 0; i < cands; ++i) out.push_back(result[2 * i]);
    return out;
  }
  void ScaleArea(double k) override {
    const i32 side = static_cast<i32>(100 * k + 0.5);
    QHWRSetWritingArea(0, 0, side, side, 40);
  }
};

class EngineReader : public Reader {
 public:
  explicit EngineReader(std::vector<uint8_t> model) : model_(std::move(model)), ram_(HW_WORK_ROW / 4) {}
  std::vector<uint16_t> Read(const strokes::Ink& ink, const Request& r) override {
    const std::vector<uint16_t> engineInk = hwmodel::EngineInk(ink);
    attrib request{kWanted, HW_KIND_ONE_CHAR, r.mode, ram_.data(), model_.data()};
    std::vector<uint16_t> record(HW_RESULT_ONE_CHAR_BYTES / 2, 0);
    std::vector<uint16_t> out;
    if (HWRecognizeOne(engineInk.data(), &request, record.data()) != 0 || record[0] != HW_KIND_ONE_CHAR) return out;
    for (int i = 0; i < record[1]; ++i) out.push_back(record[2 + i]);
    return out;
  }
  const uint8_t* Model() const { return model_.data(); }

 private:
  std::vector<uint8_t> model_;
  std::vector<uint32_t> ram_;
};

// Letters of either case, and kana of either size, count as one here: the
// engine's shapes leave those to the writing area and the wrapper.
uint16_t Fold(uint16_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(c + 0x20);
  if (hwmodel::IsSmallKana(c)) return c == 0x30F5 ? 0x30AB : c == 0x30F6 ? 0x30B1 : static_cast<uint16_t>(c + 1);
  return c;
}

// The first answers that differ from size 1 at each sweep size, ink and
// area scaled alike, with the first few of them.
void SweepScales(const std::vector<Case>& cases, const Request& r, Reader& reader) {
  int differ[std::size(strokes::kSweepScales)] = {};
  std::vector<std::string> seen;
  const auto first = [](const std::vector<uint16_t>& got) { return got.empty() ? uint16_t{0} : got[0]; };
  const auto name = [](uint16_t c) { return c == 0 ? std::string("nothing") : report::Utf8(c); };
  for (const Case& c : cases) {
    const uint16_t base = first(reader.Read(c.ink, r));
    for (size_t k = 0; k < std::size(strokes::kSweepScales); ++k) {
      const double f = strokes::kSweepScales[k];
      reader.ScaleArea(f);
      const uint16_t got = first(reader.Read(strokes::Scaled(c.ink, f), r));
      reader.ScaleArea(1);
      if (got == base) continue;
      ++differ[k];
      if (seen.size() < 4) {
        char size[16];
        std::snprintf(size, sizeof size, "%gx", f);
        seen.push_back(report::Utf8(c.code) + " at " + size + ": " + name(base) + ">" + name(got));
      }
    }
  }
  std::printf("    differ from size 1 at");
  for (size_t k = 0; k < std::size(differ); ++k) std::printf(" %gx: %d", strokes::kSweepScales[k], differ[k]);
  std::printf("\n     ");
  for (const std::string& e : seen) std::printf("  %s", e.c_str());
  std::printf("\n");
}

void RunGroup(const char* name, const std::vector<Case>& cases, const Request& r, Reader& reader, bool scales) {
  int top1 = 0, folded = 0, top10 = 0, empty = 0;
  std::vector<double> micros;
  std::map<std::pair<uint16_t, uint16_t>, int> wrong;
  for (const Case& c : cases) {
    const auto t0 = Clock::now();
    const std::vector<uint16_t> got = reader.Read(c.ink, r);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (got.empty()) {
      ++empty;
      continue;
    }
    if (got[0] == c.code)
      ++top1;
    else
      ++wrong[{c.code, got[0]}];
    if (Fold(got[0]) == Fold(c.code)) ++folded;
    if (std::find(got.begin(), got.end(), c.code) != got.end()) ++top10;
  }
  const double n = std::max<double>(1, static_cast<double>(cases.size()));
  std::printf(
      "%-44s %5zu  top-1 %5.1f%% (folded %5.1f%%)  top-10 %5.1f%%  empty %4.1f%%  median %6.0f us  worst %7.0f us\n",
      name, cases.size(), 100 * top1 / n, 100 * folded / n, 100 * top10 / n, 100 * empty / n, report::Median(micros),
      micros.empty() ? 0.0 : *std::max_element(micros.begin(), micros.end()));
  std::vector<std::pair<int, std::pair<uint16_t, uint16_t>>> common;
  for (const auto& [pair, count] : wrong) common.push_back({-count, pair});
  std::sort(common.begin(), common.end());
  std::printf("    commonest confusions:");
  for (size_t i = 0; i < common.size() && i < 6; ++i) {
    std::printf(" %s>%s(%d)", report::Utf8(common[i].second.first).c_str(),
                report::Utf8(common[i].second.second).c_str(), -common[i].first);
  }
  std::printf("\n");
  if (scales) SweepScales(cases, r, reader);
}

// Stronger deviations of the package's medians, one per character.
std::vector<Case> Deviations(const std::string& hanziDir, const std::vector<uint16_t>& codes) {
  std::vector<Case> cases;
  for (uint16_t code : codes) {
    strokes::Rng rng(kBenchSeed ^ hwmodel::TrainingSeed(code));
    cases.push_back(
        {code, hwmodel::WriterVariant(hwmodel::LoadHanziMedians(hanziDir, code), rng, hwmodel::kHeldOutStyle)});
  }
  return cases;
}

// The benchmark's own shapes, a few writer-like renderings of each.
std::vector<Case> Apart(const strokes::ShapeLibrary& lib, uint16_t first, uint16_t last) {
  std::vector<Case> cases;
  for (const auto& [code, shapes] : lib) {
    if (code < first || code > last) continue;
    strokes::Rng rng(kBenchSeed + code);
    for (int v = 0; v < kApartVariants; ++v) {
      cases.push_back(
          {code, hwmodel::WriterVariant(shapes[static_cast<size_t>(v) % shapes.size()], rng, hwmodel::kTrainingStyle)});
    }
  }
  return cases;
}

void TimeModelLoad(const uint8_t* model) {
  std::vector<double> micros;
  for (int i = 0; i < 50; ++i) {
    HWTemplateModel view{};
    const auto t0 = Clock::now();
    const i32 r = HWX_OpenModel(model, HWX_DeclaredModelSize(model), &view);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (r != 0) {
      std::printf("the model is refused (%d)\n", r);
      return;
    }
  }
  std::printf("model load and check (%u bytes): median %.0f us\n", HWX_DeclaredModelSize(model),
              report::Median(micros));
}

}  // namespace

constexpr Option kOptions[] = {{"--model", Option::kFileValue}, {"--scales"}};

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: hwmodel_bench HANZI_DIR BENCH_DIR [--model FILE] [--scales]\n", kOptions);
  const std::string modelFile = cli.Value("--model", "");
  const bool scales = cli.Has("--scales");
  const std::vector<std::string> dirs(cli.Operands().begin(), cli.Operands().end());
  if (dirs.size() != 2) cli.UsageError("HANZI_DIR and BENCH_DIR are needed");
  try {
    const std::string& hanziDir = dirs[0];
    const std::string& benchDir = dirs[1];
    std::unique_ptr<Reader> reader;
    const uint8_t* model = _HWModel;
    if (!modelFile.empty()) {
      const std::string file = ReadToolInput(modelFile);
      std::vector<uint8_t> bytes(file.begin(), file.end());
      auto engine = std::make_unique<EngineReader>(std::move(bytes));
      model = engine->Model();
      reader = std::move(engine);
    } else {
      reader = std::make_unique<ApiReader>();
    }
    TimeModelLoad(model);
    const strokes::ShapeLibrary hanzi = hwmodel::ReadShapeFile(benchDir + "/hanzi.txt");
    const strokes::ShapeLibrary kana = hwmodel::ReadShapeFile(benchDir + "/kana.txt");
    const strokes::ShapeLibrary latin = hwmodel::ReadShapeFile(benchDir + "/latin.txt");
    std::printf("-- written apart from every training source\n");
    RunGroup("common hanzi (Chinese request)", Apart(hanzi, 0x3400, 0x9FFF), kChinese, *reader, scales);
    RunGroup("hiragana and katakana (kana request)", Apart(kana, 0x3041, 0x30FC), kKana, *reader, scales);
    RunGroup("digits and Latin letters (letters request)", Apart(latin, 0x30, 0x7A), kLatin, *reader, scales);
    std::printf("-- stronger writer-like deviations of the model's own hanzi source\n");
    RunGroup("GB 2312 level 1 hanzi (Chinese request)",
             Deviations(hanziDir, hwmodel::CharsetIdeographs(hwmodel::Charset::kGb2312Level1)), kChinese, *reader,
             scales);
    std::vector<uint16_t> kanji;
    for (uint16_t c : hwmodel::CharsetIdeographs(hwmodel::Charset::kJisLevel1)) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(hanziDir + "/" + report::Utf8(c) + ".json", ec)) kanji.push_back(c);
    }
    RunGroup("JIS level 1 kanji the package holds (kanji request)", Deviations(hanziDir, kanji), kKanji, *reader,
             scales);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hwmodel_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
