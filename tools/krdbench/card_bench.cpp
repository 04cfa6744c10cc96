// Run on demand: the whole engine on photographed business cards drawn with
// font families held out of the classifiers' training, one group at a time:
// the benchmark's own fonts, and the families of the trainer's held-out list
// (tools/cardtrain/heldout_families.txt) when it is there. Per group it prints
// the share of result 1, corner error on upright cards, field accuracy by
// type, character error rate with its most common confusions ("l>I" an l
// read as I, "t>" a lost t), time per card, and the stage that lost each
// field that came out wrong, followed through the engine's records
// (engine_trace.h), and those figures for the fields in Chinese characters
// alone; then the peak memory of the run.
//
//   krd_card_bench [--cards N] [--seed S] [--card K] [--share P] [--families LIST] [--data FILE] [--verbose]
//                  [--dump DIR]
//
// --card K reads only card K of each group, to follow one card's failure.
// --share P draws the same cards P percent of the frame wide (photo_cards.h),
// to find how small in the picture a card may be.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "bench_engine.h"
#include "bench_fonts.h"
#include "command_line.h"
#include "engine_trace.h"
#include "krd/krd_api.h"
#include "output_file.h"
#include "photo_cards.h"
#include "records/card_records.h"
#include "records/char_classes.h"
#include "report.h"

namespace {

std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    const int32_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    ++i;
    for (int32_t k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
    out.push_back(cp);
  }
  return out;
}

std::string Encode(const std::u32string& s) {
  std::string out;
  for (const char32_t c : s) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0x800)
      out += static_cast<char>(0xC0 | c >> 6), out += static_cast<char>(0x80 | (c & 0x3F));
    else
      out += static_cast<char>(0xE0 | c >> 12), out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

bool IsNumberType(int32_t type) { return type >= 3 && type <= 6; }

// Blanks never count; in numbers only the digits and the plus sign do.
std::u32string Normalise(const std::u32string& s, int32_t type) {
  std::u32string out;
  for (const char32_t c : s) {
    if (c == U' ') continue;
    if (IsNumberType(type) && !(c == U'+' || (c >= U'0' && c <= U'9'))) continue;
    out.push_back(c);
  }
  return out;
}

// The edit distance of the reading b from the truth a; `confusions` counts
// the truth's characters as they were read ("" for a lost one, "+x" for an
// added x) along one cheapest alignment.
size_t EditDistance(const std::u32string& a, const std::u32string& b,
                    std::map<std::string, int32_t>* confusions = nullptr) {
  const size_t n = a.size();
  const size_t m = b.size();
  std::vector<size_t> d((n + 1) * (m + 1));
  auto at = [&](size_t i, size_t j) -> size_t& { return d[i * (m + 1) + j]; };
  for (size_t i = 0; i <= n; ++i) at(i, 0) = i;
  for (size_t j = 0; j <= m; ++j) at(0, j) = j;
  for (size_t i = 1; i <= n; ++i)
    for (size_t j = 1; j <= m; ++j)
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)});
  for (size_t i = n, j = m; confusions != nullptr && (i > 0 || j > 0);) {
    if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)) {
      if (a[i - 1] != b[j - 1]) ++(*confusions)[Encode({a[i - 1]}) + ">" + Encode({b[j - 1]})];
      --i, --j;
    } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
      ++(*confusions)[Encode({a[i - 1]}) + ">"];
      --i;
    } else {
      ++(*confusions)[std::string(">").append(Encode({b[j - 1]}))];
      --j;
    }
  }
  return at(n, m);
}

const char* TypeName(int32_t type) {
  switch (type) {
    case 0: return "name";
    case 3: return "tel";
    case 5: return "fax";
    case 6: return "mobile";
    case 7: return "email";
    case 8: return "web";
    case 9: return "title";
    case 10: return "company";
    case 11: return "address";
    default: return "other";
  }
}

// A size in kB from /proc/self/status ("VmRSS:", "VmHWM:"); 0 when it
// cannot be read.
long StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  long kb = 0;
  while (status >> word)
    if (word == key && status >> kb) return kb;
  return 0;
}

// The memory a recognition adds to what is resident before it: the peak is
// reset first, so that the drawing of the card does not count.
struct PeakGrowth {
  long before = 0;
  long most = 0;
  void Start() {
    std::ofstream("/proc/self/clear_refs") << "5";
    before = StatusKb("VmRSS:");
  }
  void Stop() { most = std::max(most, StatusKb("VmHWM:") - before); }
};

// The worst of the four corner distances, for the pairing of reported and
// true corners (in their turn order) that makes it least.
double CornerError(const ResultText& r, const Point (&truth)[4]) {
  double best = 1e9;
  for (int32_t shift = 0; shift < 4; ++shift) {
    double worst = 0;
    for (int32_t k = 0; k < 4; ++k) {
      const Point& t = truth[(k + shift) % 4];
      worst = std::max(worst, std::hypot(r.roiCornerX[k] - t.x, r.roiCornerY[k] - t.y));
    }
    best = std::min(best, worst);
  }
  return best;
}

// "" or the message of the failure.
std::string WritePgm(const std::string& path, const std::vector<uint8_t>& gray) {
  std::string pgm = "P5\n" + std::to_string(KRD_IMAGE_WIDTH) + " " + std::to_string(KRD_IMAGE_HEIGHT) + "\n255\n";
  pgm.append(gray.begin(), gray.end());
  return WriteOutputFile(path, pgm);
}

// The stage that lost a field, followed through the engine's records (see
// engine_trace.h).
enum class Stage { Card, Direction, TextArea, LineFinding, LineRecognition, FieldSorting, Count };
const char* const kStageNames[] = {"card/corners", "direction",        "text area",
                                   "line finding", "line recognition", "field sorting"};

// The engine names the text direction by the turn the card was drawn with.
int32_t ExpectedDirection(int32_t turn) { return turn; }

// The fields in Chinese characters, apart: a few per card, drowned in the
// Latin ones' figures otherwise.
struct ChineseTally {
  int32_t right = 0, shown = 0;
  size_t edits = 0, chars = 0;
  std::map<std::string, int32_t> confusions;
  int32_t lost[static_cast<int32_t>(Stage::Count)] = {};
};

bool IsChinese(const std::u32string& s) {
  return std::any_of(s.begin(), s.end(), [](char32_t c) { return c <= 0xFFFF && IsChineseCode(static_cast<u16>(c)); });
}

struct Tally {
  std::map<int32_t, int32_t> codes;
  std::map<int32_t, std::pair<int32_t, int32_t>> byType;  // right, shown
  std::vector<double> cornerErrors;
  int32_t cards = 0, upright = 0, uprightWithin = 0, right = 0, shown = 0;
  size_t edits = 0, chars = 0;
  std::vector<double> times;
  std::map<std::string, int32_t> confusions;  // on lines read at least half right
  int32_t lost[static_cast<int32_t>(Stage::Count)] = {};
  int32_t passed[static_cast<int32_t>(Stage::Count)] = {};    // fields that got past each stage
  std::map<std::string, int32_t> lineFinding;                 // what it did to the lines it lost
  std::map<std::string, std::pair<int32_t, int32_t>> byFont;  // right, shown
  ChineseTally chinese;
};

// The fewest edits that make `part` a stretch of `whole`.
size_t InfixDistance(const std::u32string& part, const std::u32string& whole) {
  std::vector<size_t> row(whole.size() + 1, 0), next(whole.size() + 1);
  for (size_t i = 1; i <= part.size(); ++i) {
    next[0] = i;
    for (size_t j = 1; j <= whole.size(); ++j)
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (part[i - 1] == whole[j - 1] ? 0 : 1)});
    std::swap(row, next);
  }
  return *std::min_element(row.begin(), row.end());
}

// How far a field got: the blocks of the text area held its line to both
// ends, line finding kept the line whole and apart from the others,
// recognition read the field's text in it; the field sorter gets the rest.
// `why` names what line finding did to it.
Stage Reached(const PhotoCard& card, size_t field, const LineTrace& trace, std::string* why) {
  const TruthField& f = card.fields[field];
  // A Latin letter is about half as wide as the line is high: a text area
  // that stops that far short of either end lost a letter of the line.
  if (trace.inBlocks < 0.9 || trace.endOutside >= 0.5) return Stage::TextArea;
  // A line whose label line finding cut off still holds the field.
  if (trace.lines == 0 || trace.widest < 0.55 || trace.mergedWith >= 0) {
    *why = trace.lines == 0       ? "dropped"
           : trace.mergedWith < 0 ? "cut"
                                  : std::string(TypeName(card.fields[std::min(field, size_t(trace.mergedWith))].type)) +
                                        "+" + TypeName(card.fields[std::max(field, size_t(trace.mergedWith))].type);
    return Stage::LineFinding;
  }
  const std::u32string want = Normalise(Decode(f.text), f.type);
  if (InfixDistance(want, Normalise(trace.read, f.type)) > 0) return Stage::LineRecognition;
  return Stage::FieldSorting;
}

void ReadCard(BenchEngine& engine, const PhotoCard& card, int32_t n, bool verbose, Tally& t, PeakGrowth& growth) {
  growth.Start();
  const auto start = std::chrono::steady_clock::now();
  const int32_t code = engine.Recognize(card.gray);
  t.times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  growth.Stop();
  ++t.cards;
  ++t.codes[code];
  const int32_t direction = engine.Direction();
  const std::vector<Reading> lines = code == 1 ? engine.Lines() : std::vector<Reading>{};
  if (card.turn == 0) {
    ++t.upright;
    if (code == 1 && engine.text->flgROI == 1) {
      const double e = CornerError(*engine.text, card.corner);
      t.cornerErrors.push_back(e);
      if (verbose) {
        std::printf("  corner error %.0f:", e);
        for (int32_t k = 0; k < 4; ++k)
          std::printf(" (%d,%d)~(%.0f,%.0f)", engine.text->roiCornerX[k], engine.text->roiCornerY[k], card.corner[k].x,
                      card.corner[k].y);
        std::printf("\n");
      }
      t.uprightWithin += e <= 20;
    }
  }
  if (verbose) {
    std::printf("card %d %s turn %d skew %.1f (found %.1f) %s %d px: result %d, direction %d\n", n, card.layout.c_str(),
                card.turn, card.skew, engine.Skew(), card.fonts.c_str(), card.bodyPx, code, direction);
    for (const Reading& r : lines) std::printf("  read %-7s \"%s\"\n", TypeName(r.type), Encode(r.text).c_str());
  }
  const bool upright = code == 1 && direction == ExpectedDirection(card.turn);
  std::vector<LineTruth> drawn;
  for (const TruthField& f : card.fields) drawn.push_back(f.ink);
  const std::vector<LineTrace> traces =
      upright ? TraceLines(engine.Para(), engine.found, drawn) : std::vector<LineTrace>{};
  for (size_t i = 0; i < card.fields.size(); ++i) {
    const TruthField& f = card.fields[i];
    const std::u32string want = Normalise(Decode(f.text), f.type);
    bool ok = false;
    size_t best = want.size();
    std::u32string closest;
    for (const Reading& r : lines) {
      if (r.type == 1 || r.type == 2) continue;  // the name's parts
      const std::u32string got = Normalise(r.text, f.type);
      if (r.type == f.type && got == want) ok = true;
      const size_t d = EditDistance(want, got);
      if (d < best || closest.empty()) best = std::min(best, d), closest = r.text;
    }
    ++t.shown;
    t.right += ok;
    ++t.byType[f.type].second;
    t.byType[f.type].first += ok;
    ++t.byFont[f.font].second;
    t.byFont[f.font].first += ok;
    t.edits += best;
    t.chars += want.size();
    const bool chinese = IsChinese(want);
    if (!closest.empty() && 2 * best <= want.size()) {
      const std::u32string got = Normalise(closest, f.type);
      EditDistance(want, got, &t.confusions);
      if (chinese) EditDistance(want, got, &t.chinese.confusions);
    }
    std::string why;
    const Stage stage = code != 1  ? Stage::Card
                        : !upright ? Stage::Direction
                        : ok       ? Stage::Count
                                   : Reached(card, i, traces[i], &why);
    for (int32_t s = 0; s < static_cast<int32_t>(stage); ++s) ++t.passed[s];
    if (chinese) {
      ++t.chinese.shown;
      t.chinese.right += ok;
      t.chinese.edits += best;
      t.chinese.chars += want.size();
      if (!ok) ++t.chinese.lost[static_cast<int32_t>(stage)];
    }
    if (ok) continue;
    ++t.lost[static_cast<int32_t>(stage)];
    if (!why.empty()) ++t.lineFinding[why];
    if (verbose) {
      std::printf("  %-7s want \"%s\" got \"%s\" (lost at %s%s%s)", TypeName(f.type), f.text.c_str(),
                  Encode(closest).c_str(), kStageNames[static_cast<int32_t>(stage)], why.empty() ? "" : ": ",
                  why.c_str());
      if (upright)
        std::printf(" [in blocks %.2f, %.2f out at an end, %d lines, widest %.2f, read \"%s\"]", traces[i].inBlocks,
                    traces[i].endOutside, traces[i].lines, traces[i].widest, Encode(traces[i].read).c_str());
      std::printf("\n");
    }
  }
}

// The six most common confusions, or "none".
void PrintConfusions(const std::map<std::string, int32_t>& confusions) {
  std::vector<std::pair<int32_t, std::string>> common;
  for (const auto& [what, count] : confusions) common.push_back({-count, what});
  std::sort(common.begin(), common.end());
  std::fputs(common.empty() ? "none" : "most often", stdout);
  for (size_t k = 0; k < std::min<size_t>(common.size(), 6); ++k)
    std::printf(" %s x%d", common[k].second.c_str(), -common[k].first);
}

void PrintLost(const int32_t (&lost)[static_cast<int32_t>(Stage::Count)]) {
  for (int32_t s = 0; s < static_cast<int32_t>(Stage::Count); ++s) std::printf(" %s %d", kStageNames[s], lost[s]);
}

void Report(const FontGroup& group, const Tally& t, bool byFont) {
  double total = 0;
  for (const double time : t.times) total += time;
  std::printf("%s (%zu Latin, %zu Chinese fonts), cards %d: result 1 %.1f%% (", group.name.c_str(), group.latin.size(),
              group.chinese.size(), t.cards, 100.0 * (t.codes.count(1) ? t.codes.at(1) : 0) / std::max(t.cards, 1));
  bool first = true;
  for (const auto& [code, count] : t.codes)
    if (code != 1) std::printf("%s%d x%d", first ? "" : ", ", code, count), first = false;
  std::printf(") | corners within 20 px %.1f%% of %d upright, median %.0f px | fields %.2f (",
              100.0 * t.uprightWithin / std::max(t.upright, 1), t.upright, report::Median(t.cornerErrors),
              static_cast<double>(t.right) / std::max(t.shown, 1));
  first = true;
  for (const auto& [type, rs] : t.byType)
    std::printf("%s%s %.2f", first ? "" : " ", TypeName(type), static_cast<double>(rs.first) / rs.second),
        first = false;
  std::printf(") | CER %.3f (", static_cast<double>(t.edits) / std::max<size_t>(t.chars, 1));
  PrintConfusions(t.confusions);
  std::printf(") | %.3f s/card, median %.3f, worst %.3f\n", total / std::max(t.cards, 1), report::Median(t.times),
              t.times.empty() ? 0 : *std::max_element(t.times.begin(), t.times.end()));
  std::printf("  %d fields lost at:", t.shown - t.right);
  PrintLost(t.lost);
  std::printf(" (line finding:");
  for (const auto& [what, count] : t.lineFinding) std::printf(" %s %d", what.c_str(), count);
  std::printf(")\n  of %d fields, past", t.shown);
  for (int32_t s = 0; s < static_cast<int32_t>(Stage::Count); ++s)
    std::printf("%s %s %d", s == 0 ? "" : ",", kStageNames[s], t.passed[s]);
  std::printf("\n");
  const ChineseTally& c = t.chinese;
  if (c.shown > 0) {
    std::printf("  Chinese fields %.2f of %d, CER %.3f (", static_cast<double>(c.right) / c.shown, c.shown,
                static_cast<double>(c.edits) / std::max<size_t>(c.chars, 1));
    PrintConfusions(c.confusions);
    std::printf("), %d lost at:", c.shown - c.right);
    PrintLost(c.lost);
    std::printf("\n");
  }
  if (!byFont) return;
  std::printf("  fields by font:");
  for (const auto& [font, rs] : t.byFont)
    std::printf(" %s %.2f (%d);", font.c_str(), static_cast<double>(rs.first) / rs.second, rs.second);
  std::printf("\n");
}

}  // namespace

constexpr Option kOptions[] = {{"--cards", Option::kValue},
                               {"--seed", Option::kValue},
                               {"--card", Option::kValue},
                               {"--share", Option::kValue},
                               {"--families", Option::kFileValue},
                               {"--data", Option::kFileValue},
                               {"--verbose"},
                               {"--dump", Option::kFileValue}};

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv,
                        "usage: krd_card_bench [--cards N] [--seed S] [--card K] [--share P] [--families LIST]\n"
                        "                      [--data FILE] [--verbose] [--dump DIR]\n"
                        "  --share P  every card P percent (30 to 95) of the frame's width wide, or of\n"
                        "             its height for a card turned a quarter; a skew at which the\n"
                        "             card would not fit the frame is made smaller\n",
                        kOptions);
  if (!cli.Operands().empty()) cli.UsageError(std::string("unknown argument ") + cli.Operands()[0]);
  const int32_t cards = cli.IntOption("--cards", 1, INT32_MAX, 64);
  const uint32_t seed = static_cast<uint32_t>(cli.IntOption("--seed", 0, INT32_MAX, 1));
  const int32_t only = cli.IntOption("--card", 0, INT32_MAX, -1);
  const double share = cli.IntOption("--share", 30, 95, 0) / 100.0;
  const bool verbose = cli.Has("--verbose");
  const std::string dump = cli.Value("--dump", "");
  std::string families = cli.Value("--families", "");
  const std::string data = cli.Value("--data", CARD_DATA_FILE);
  BenchEngine engine;
  if (const std::string error = engine.Prepare(data); !error.empty()) {
    std::fprintf(stderr, "krd_card_bench: %s\n", error.c_str());
    return 1;
  }
  // The trainer's list is read when the source tree holds it; a list named
  // with --families must be read.
  struct stat st {};
  if (families.empty() && stat(HELDOUT_FAMILIES, &st) == 0) families = HELDOUT_FAMILIES;
  std::vector<FontGroup> groups{BenchmarkFonts()};
  if (!families.empty()) {
    FontGroup listed;
    std::string error;
    if (!LoadFontGroup(families, "held-out families", &listed, &error)) {
      std::fprintf(stderr, "krd_card_bench: %s\n", error.c_str());
      return 1;
    }
    groups.push_back(listed);
  }
  PeakGrowth growth;
  for (const FontGroup& group : groups) {
    Tally tally;
    for (int32_t n = only >= 0 ? only : 0; n < (only >= 0 ? only + 1 : cards); ++n) {
      const PhotoCard card = DrawPhotoCard(seed, n, group, share);
      const std::string name = (&group == &groups[0] ? "card" : "heldout-card") + std::to_string(n) + ".pgm";
      if (const std::string error = dump.empty() ? "" : WritePgm(dump + "/" + name, card.gray); !error.empty()) {
        std::fprintf(stderr, "krd_card_bench: %s\n", error.c_str());
        return 1;
      }
      ReadCard(engine, card, n, verbose, tally, growth);
    }
    Report(group, tally, &group != &groups[0] || verbose);
  }
  // The engine's own: the blocks its caller hands it (the classifier data,
  // its parameter block, the work buffer and the colour picture) and what a
  // recognition adds to them.
  const size_t blockBytes = engine.data.size() + KRD_ENGINE_PARA_SIZE +
                            static_cast<size_t>(KRD_IMAGE_WIDTH) * KRD_IMAGE_HEIGHT * 4 + KRD_WORK_GRAY_OFFSET;
  const double blocks = static_cast<double>(blockBytes) / (1024.0 * 1024.0);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: engine %.1f MB (%.1f MB of blocks, %.1f MB more while reading), whole run %.1f MB\n",
              blocks + growth.most / 1024.0, blocks, growth.most / 1024.0, usage.ru_maxrss / 1024.0);
  return 0;
}
