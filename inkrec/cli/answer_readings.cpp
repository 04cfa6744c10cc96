#include "cli/answer_readings.h"
#include <algorithm>
#include <filesystem>
#include <sstream>
#include "cli/options.h"
#include "cli/pixel_ink.h"
#include "cli/result_candidates.h"
#include "input_file.h"

namespace {

// Each id row of the two language tables alone, with its flags, and the
// mixes the reference names; a list with one of the template engine's own
// ids goes there whole.
constexpr const char* kLists[] = {
    // Latin letters, by case, and the ids read as Latin.
    "0", "0:0x4", "0:0x8", "0:0xC", "150:0xC", "55:0xC",
    // The European languages: French, Turkish, Vietnamese, all of them;
    // Russian, Ukrainian and all of the second mask.
    "1:0xC", "29:0xC", "30:0xC", "31:0xC", "38", "38:0xC", "40:0xC", "54:0xC",
    // Korean: no class, each class, and the line flags.
    "101", "101:0x10", "101:0x100", "101:0x200", "101:0x400", "101:0x1000", "101:0x1400", "101:0x110", "101:0x510",
    "101:0x1510", "101:0x130",
    // Gestures, digits, symbols and the ids with no characters of their own.
    "127", "130", "132", "136", "131", "131:0x40000", "122", "115", "129", "137",
    // Mixes.
    "0:0xC 127", "0:0xC 130", "0:0xC 136", "101:0x110 130", "101:0x110 0:0xC", "131 132", "131 0:0xC",
    "131:0x40000 101:0x110", "131:0x40000 0:0xC", "122 132", "122 0:0xC", "130 115", "0:0xC 138",
    // The template engine: hanzi, kana, kanji, its digits, symbols,
    // gestures and letters, and an id with no characters of its own.
    "104", "112", "113", "114", "112 113 114", "104 130", "104 132", "112 127", "104 0:0xC", "104 150:0x4", "102"};

constexpr i32 kScales[] = {1, 4, 8};

// Gestures drawn as the reference draws them, in the default 100 x 100
// area: no sample ink holds one.
constexpr struct {
  const char* name;
  const char* points;
} kGestures[] = {
    {"gesture_right_up", "10,90 50,90 90,90 90,50 90,10"},
    {"gesture_scratch_out", "10,20 90,35 10,50 90,65 10,80 90,95"},
    {"gesture_backspace", "90,50 70,50 50,50 30,50 10,50"},
};

std::string ReadText(const std::filesystem::path& path, std::string* text) {
  return ReadInputFile(path.string(), size_t{1} << 20, text);
}

// The sample's own area (its "# inkrec-cli:" line's, or the engine's
// default), grown where the ink passes it.
void OwnArea(const InkParse& ink, i32 (&area)[4]) {
  std::istringstream line(ink.options);
  std::vector<std::string> args;
  for (std::string word; line >> word;) args.push_back(word);
  args.push_back("sample.ink");
  const CliParse parse = ParseOptions(args);
  const i32 fallback[4] = {0, 0, 100, 100};
  std::copy_n(parse.error.empty() && parse.options.hasArea ? parse.options.area : fallback, 4, area);
}

void Fit(DrawnInk& d) {
  for (const Stroke& s : d.strokes) {
    for (const InkPoint& p : s) {
      d.area[2] = std::max<i32>(d.area[2], p.x + 1);
      d.area[3] = std::max<i32>(d.area[3], p.y + 1);
    }
  }
}

}  // namespace

std::vector<LanguageList> AnswerLists() {
  std::vector<LanguageList> lists;
  for (const char* name : kLists) {
    std::vector<std::string> args;
    std::istringstream words(name);
    for (std::string id; words >> id;) args.insert(args.end(), {"--lang", id});
    args.push_back("x.ink");
    lists.push_back({name, ParseOptions(args).options.modes});
  }
  return lists;
}

std::string DrawSamples(const std::string& sampleDir, std::vector<DrawnInk>* out) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(sampleDir, ec)) {
    if (entry.path().extension() == ".ink") files.push_back(entry.path());
  }
  if (ec) return sampleDir + ": cannot open: " + ec.message();
  std::sort(files.begin(), files.end());
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& path : files) {
    std::string text;
    if (std::string error = ReadText(path, &text); !error.empty()) return error;
    texts.emplace_back(path.filename().string(), std::move(text));
  }
  for (const auto& g : kGestures) texts.emplace_back(g.name, std::string(g.points) + "\n");
  for (const auto& [name, text] : texts) {
    const InkParse ink = ParseInk(text);
    if (!ink.error.empty()) return name + ": " + ink.error;
    i32 own[4];
    OwnArea(ink, own);
    for (const i32 k : kScales) {
      DrawnInk d{name, "x" + std::to_string(k), {}, {own[0] * k, own[1] * k, own[2] * k, own[3] * k}};
      for (const Stroke& s : ink.strokes) {
        Stroke scaled;
        for (const InkPoint& p : s) scaled.push_back({static_cast<i16>(p.x * k), static_cast<i16>(p.y * k)});
        d.strokes.push_back(std::move(scaled));
      }
      Fit(d);
      out->push_back(std::move(d));
    }
    DrawnInk px{name, "px", {}, {own[0], own[1], own[2], own[3]}};
    for (const Stroke& s : ink.strokes) px.strokes.push_back(EveryPixel(s, 1));
    Fit(px);
    out->push_back(std::move(px));
  }
  return files.empty() ? sampleDir + ": no .ink file" : "";
}

Answer ReadInk(const DrawnInk& ink, const LanguageList& list, i32 type, i32 asked) {
  Answer a;
  if (QHWRCreate() != QHWR_OK) return {QHWR_OUT_OF_MEMORY, {}};
  QHWRSetWritingArea(ink.area[0], ink.area[1], ink.area[2], ink.area[3], 40);
  i32 t = type;
  i32 cands = asked;
  std::vector<QHWRMode> modes = list.modes;
  a.result = QHWRSetAttribute(&t, modes.data(), static_cast<i32>(modes.size()), &cands);
  for (const Stroke& s : ink.strokes) {
    for (const InkPoint& p : s) {
      if (a.result == QHWR_OK) a.result = QHWRAddPoint(p.x, p.y);
    }
    if (a.result == QHWR_OK) a.result = QHWREndStroke();
  }
  u16* result = nullptr;
  if (a.result == QHWR_OK) {
    a.result = QHWRecognize(&result);
    // A failure leaves the count as asked, over empty slots: callers read
    // candidates on success alone.
    if (a.result == QHWR_OK && result != nullptr) a.candidates = ResultCandidates(result, type, asked, cands);
  }
  QHWRClose();
  return a;
}
