// Korean handwriting through the C API, one character per request: KS X 1001
// syllables most frequent first, lone consonants and lone vowels, written by
// the second hand of data/jamo_heldout.txt and the third of
// data/jamo_heldout2.txt (which the models never saw) and, for comparison,
// by new writers of the models' own source.
//
// Usage: hangul_bench <data dir> [--syllables N] [--per-way K] [--smoke] [--why] [--scales] [--cands N]
// --cands asks every reading for N candidates (1 to 20, default 5).
// --why prints each syllable of the held-out hand that is not read first,
// with the stage that lost it, and the count of each cause.
// --scales reads each character's ink again at other sizes, the writing area
// scaled alike, and counts per group the first answers that change.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "api_probe.h"
#include "command_line.h"
#include "driver/zel_entry.h"
#include "hangul/hangul_codes.h"
#include "hangul/jaso_stages.h"
#include "hangul/syllable_compose.h"
#include "input_file.h"
#include "report.h"
#include "syllable_ink.h"
#include "syllable_why.h"

namespace {

using Clock = std::chrono::steady_clock;
using jamo::Box;
using jamo::JamoSet;

// A syllable as a hand writes it: each part's box a little off, and now and
// then the pen running on from the vowel into the final.
constexpr jamo::SyllableStyle kHand = {3, 0.3};

std::vector<u32> SyllablesByFrequency(const std::string& path) {
  const std::string text = ReadToolText(path);
  std::istringstream in(text);
  std::vector<u32> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    for (size_t i = 0; i + 2 < line.size(); i += 3) {
      const auto b = [&](size_t k) { return static_cast<u32>(static_cast<unsigned char>(line[i + k])); };
      out.push_back((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
    }
  }
  return out;
}

struct Score {
  int total = 0, top1 = 0, top5 = 0, empty = 0;
  int listed = 0, short5 = 0;  // candidates returned; answers with fewer than 5
  // Syllable answers under 5, by what held them there: composed syllables
  // left out because repeats of one code used up the picking passes; else
  // the vowel hypotheses that composed (one, two, more), and of those the
  // answers where no hypothesis had a second initial candidate.
  int shortRepeats = 0, shortOneVowel = 0, shortTwoVowels = 0, shortMoreVowels = 0, shortOneInitial = 0;
  // The syllable recogniser's own scores: of the written syllable, and of
  // the best other one, when listed.
  std::vector<int> right, rival;
  std::vector<double> micros;
  std::map<std::string, int> wrong;
  // With --scales: per sweep size, the first answers that differ from size
  // 1, and the first few of them.
  bool sweep = false;
  std::vector<int> scaleDiffer;
  std::vector<std::string> scaleSeen;
};

// What went wrong: for a syllable read as another one, each part that
// differs (initial, vowel, final; "-" for no final); else written>read;
// "nothing" when no candidate came back.
std::string Confusion(u16 want, u16 got) {
  if (got == 0) return want >= 0xAC00 ? "nothing" : report::Utf8(want) + ">nothing";
  if (want < 0xAC00 || got < 0xAC00 || got > 0xD7A3) return report::Utf8(want) + ">" + report::Utf8(got);
  char16_t a[3], b[3];
  jamo::Decompose(want, a);
  jamo::Decompose(got, b);
  std::string out;
  for (int k = 0; k < 3; ++k) {
    if (a[k] == b[k]) continue;
    out += out.empty() ? "" : " ";
    out += (a[k] ? report::Utf8(a[k]) : "-") + ">" + (b[k] ? report::Utf8(b[k]) : "-");
  }
  return out;
}

constexpr i32 kAreaSide = 400;

// The candidates every reading asks for (--cands).
int s_asked = 5;

// The same ink in a writing area scaled alike, at each sweep size.
void SweepScales(const strokes::Ink& ink, const std::vector<QHWRMode>& modes, u16 want, u16 base, Score* sc) {
  sc->scaleDiffer.resize(std::size(strokes::kSweepScales));
  for (size_t k = 0; k < sc->scaleDiffer.size(); ++k) {
    const double f = strokes::kSweepScales[k];
    const i32 side = static_cast<i32>(kAreaSide * f + 0.5);
    QHWRSetWritingArea(0, 0, side, side, 40);
    const std::vector<u16> cands = strokes::Candidates(strokes::Scaled(ink, f), modes, s_asked);
    const u16 got = cands.empty() ? u16{0} : cands[0];
    if (got == base) continue;
    ++sc->scaleDiffer[k];
    if (sc->scaleSeen.size() < 4) {
      char size[16];
      std::snprintf(size, sizeof size, "%gx", f);
      const auto name = [](u16 c) { return c == 0 ? std::string("nothing") : report::Utf8(c); };
      sc->scaleSeen.push_back(report::Utf8(want) + " at " + size + ": " + name(base) + ">" + name(got));
    }
  }
  QHWRSetWritingArea(0, 0, kAreaSide, kAreaSide, 40);
}

void PrintSweep(const std::string& name, const Score& sc) {
  if (sc.total == 0) return;
  std::printf("%-24s %6d", name.c_str(), sc.total);
  for (const int n : sc.scaleDiffer) std::printf(" %7d", n);
  std::printf(" ");
  for (const std::string& seen : sc.scaleSeen) std::printf("  %s", seen.c_str());
  std::printf("\n");
}

// Why a syllable answer holds fewer than 5 candidates, from the composition
// the recogniser left behind.
void CountShort(const std::vector<u16>& cands, Score* sc) {
  for (i8 k = 0; k < _cHangulCount; ++k) {
    const HANGULCAND& h = _udHangulCand[k];
    if (h.score >= kHangulNoScore) continue;  // listed, or rejected
    const u16 code = static_cast<u16>(CODE_KsaCodeChange(h.code, RM_UNICODE));
    if (std::find(cands.begin(), cands.end(), code) == cands.end()) {
      ++sc->shortRepeats;
      return;
    }
  }
  int live = 0;
  bool secondInitial = false;
  for (i32 k = 0; k < _cJungCand && k < kJungCandMax; ++k) {
    const JUNGCAND& J = _udJungCand[k];
    if (J.score >= kHangulNoScore || J.cho[0].score >= kHangulNoScore || J.jong[0].score >= kHangulNoScore) continue;
    ++live;
    secondInitial = secondInitial || J.cho[1].score < kHangulNoScore;
  }
  ++(live <= 1 ? sc->shortOneVowel : live == 2 ? sc->shortTwoVowels : sc->shortMoreVowels);
  sc->shortOneInitial += !secondInitial;
}

// Returns whether the first candidate is the written one.
bool Read(const strokes::Shape& shape, u16 want, const std::vector<QHWRMode>& modes, strokes::Rng& rng, Score* sc) {
  // A box of an input panel: the 100-unit source frame written 1.6 ink units
  // to one, the writer's size varying by about 15 %.
  const strokes::BoxPlacement box = {100, 100, 1.6, 0.15, 0.02};
  const strokes::Ink ink = strokes::Distort(shape, rng, strokes::kHeldOutDistortion, &box);
  const auto t0 = Clock::now();
  const std::vector<u16> cands = strokes::Candidates(ink, modes, s_asked);
  sc->micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  ++sc->total;
  sc->empty += cands.empty();
  sc->listed += static_cast<int>(cands.size());
  sc->short5 += cands.size() < 5;
  if (modes[0].type == 0x100) {
    int r = -1, o = -1;
    for (i32 k = 0; k < _udHanResult.nCand && k < kMaxCands; ++k) {
      const CandEntry& c = _udHanResult.cand[k];
      if (c.code == want && r < 0) r = c.distance;
      if (c.code != want && o < 0) o = c.distance;
    }
    if (r >= 0) sc->right.push_back(r);
    if (o >= 0) sc->rival.push_back(o);
    if (s_asked == 5 && cands.size() < 5) CountShort(cands, sc);
  }
  const auto hit = std::find(cands.begin(), cands.end(), want);
  if (hit != cands.end() && hit - cands.begin() < 5) ++sc->top5;
  if (sc->sweep) SweepScales(ink, modes, want, cands.empty() ? u16{0} : cands[0], sc);
  if (!cands.empty() && cands[0] == want) {
    ++sc->top1;
    return true;
  }
  ++sc->wrong[Confusion(want, cands.empty() ? u16{0} : cands[0])];
  return false;
}

// Quantile q of v (sorted in place); -1 when empty.
int Quantile(std::vector<int>& v, double q) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// Where the syllable scores fall against the sentence driver's good-one
// limit of 79.
void PrintScores(Score sc) {
  if (sc.right.empty()) return;
  const long good = std::count_if(sc.right.begin(), sc.right.end(), [](int d) { return d <= 79; });
  const long rivalGood = std::count_if(sc.rival.begin(), sc.rival.end(), [](int d) { return d <= 79; });
  std::printf(
      "%-24s written syllable listed %zu: score median %d, 90%% %d, <= 79 %.1f%%; best other median %d, 10%% %d, "
      "<= 79 %.1f%%\n",
      "  syllable scores", sc.right.size(), Quantile(sc.right, 0.5), Quantile(sc.right, 0.9),
      100.0 * static_cast<double>(good) / static_cast<double>(sc.right.size()), Quantile(sc.rival, 0.5),
      Quantile(sc.rival, 0.1),
      sc.rival.empty() ? 0.0 : 100.0 * static_cast<double>(rivalGood) / static_cast<double>(sc.rival.size()));
}

void Print(const std::string& name, Score sc) {
  if (sc.total == 0) return;
  std::sort(sc.micros.begin(), sc.micros.end());
  std::vector<std::pair<int, std::string>> worst;
  for (const auto& [what, n] : sc.wrong) worst.push_back({-n, what});
  std::sort(worst.begin(), worst.end());
  std::printf("%-24s %6d %6.1f%% %6.1f%% %6.1f%% %5.2f %5d %8.0f %8.0f  ", name.c_str(), sc.total,
              100.0 * sc.top1 / sc.total, 100.0 * sc.top5 / sc.total, 100.0 * sc.empty / sc.total,
              static_cast<double>(sc.listed) / sc.total, sc.short5, sc.micros[sc.micros.size() / 2], sc.micros.back());
  for (size_t k = 0; k < worst.size() && k < 6; ++k) std::printf("  %s:%d", worst[k].second.c_str(), -worst[k].first);
  std::printf("\n");
}

void PrintShort(const Score& sc) {
  if (sc.short5 == 0) return;
  std::printf(
      "%-24s %d under 5: %d lost composed syllables to repeats of one code; else the vowel hypotheses that composed: "
      "one %d, two %d, more %d; no second initial in any of them %d\n",
      "  short lists", sc.short5, sc.shortRepeats, sc.shortOneVowel, sc.shortTwoVowels, sc.shortMoreVowels,
      sc.shortOneInitial);
}

size_t StrokesOf(const JamoSet& hand, char16_t u, size_t way) {
  for (const jamo::Jamo& j : hand.all())
    if (j.unicode == u && way < j.shapes.size()) return j.shapes[way].size();
  return 0;
}

// Each cause's count, most frequent first.
void PrintCauses(const std::map<std::string, int>& causes) {
  std::vector<std::pair<int, std::string>> order;
  for (const auto& [cause, n] : causes) order.push_back({-n, cause});
  std::sort(order.begin(), order.end());
  std::printf("why syllables were missed:");
  for (const auto& [n, cause] : order) std::printf("  %s:%d", cause.c_str(), -n);
  std::printf("\n");
}

void Run(const char* label, const JamoSet& hand, const std::vector<u32>& syllables, int perWay, uint64_t seed, bool why,
         bool scales) {
  strokes::Rng rng(seed);
  std::map<std::string, int> causes;
  // The syllables in frequency order, scored over the most frequent 100,
  // 500 and all of them.
  std::vector<Score> syl;
  Score all, con, vow, either;
  for (Score* sc : {&all, &con, &vow, &either}) sc->sweep = scales;
  for (size_t k = 0; k < syllables.size(); ++k) {
    jamo::SyllablePick pick;
    strokes::Shape shape;
    jamo::WrittenSyllable w{static_cast<u16>(syllables[k]), {}, false, {}};
    if (!hand.Pick(static_cast<char16_t>(syllables[k]), rng, &pick) || !hand.Write(pick, kHand, rng, &shape, w.parts))
      throw std::runtime_error("cannot write syllable " + report::Utf8(syllables[k]));
    const int emptyBefore = all.empty;
    if (!Read(shape, w.unicode, {{101, 0x100}}, rng, &all) && why) {
      std::copy(pick.way, pick.way + 3, w.ways);
      w.runOn = pick.jamo[2] != 0 && static_cast<size_t>(w.parts[2]) < StrokesOf(hand, pick.jamo[2], pick.way[2]);
      const std::string cause = (all.empty > emptyBefore ? "nothing, " : "") + jamo::WhyMissed(w);
      ++causes[cause.substr(0, cause.find(':'))];
      std::printf("%s %s\n", report::Utf8(w.unicode).c_str(), cause.c_str());
    }
    if (k + 1 == 100 || k + 1 == 500) syl.push_back(all);
  }
  for (const jamo::Jamo& j : hand.all()) {
    const bool vowel = j.vowel;
    // The consonants that can begin a syllable.
    if (!vowel &&
        std::u16string_view(u"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ").find(j.unicode) == std::u16string_view::npos)
      continue;
    // Written alone, a jamo fills the box in its own proportions.
    const Box frame = jamo::SourceFrame(j.unicode);
    const Box to = {50 - frame.x1 * 0.4, 50 - frame.y1 * 0.4, 50 + frame.x1 * 0.4, 50 + frame.y1 * 0.4};
    for (size_t w = 0; w < j.shapes.size(); ++w) {
      for (int k = 0; k < perWay; ++k) {
        if (!Read(jamo::Placed(j, w, to), j.unicode, {{101, vowel ? 0x1000 : 0x400}}, rng, vowel ? &vow : &con) &&
            why && !vowel)
          std::printf("lone %s way %zu: %s\n", report::Utf8(j.unicode).c_str(), w,
                      jamo::WhyLoneMissed(j.unicode).c_str());
        Read(jamo::Placed(j, w, to), j.unicode, {{101, 0x1400}}, rng, &either);
      }
    }
  }
  std::printf("%s\n%-24s %6s %7s %7s %7s %5s %5s %8s %8s  %s\n", label, "group", "chars", "top-1", "top-5", "empty",
              "mean", "<5", "med us", "worst us", "most common confusions (written>read:times)");
  const char* names[] = {"syllables, top 100", "syllables, top 500"};
  for (size_t k = 0; k < syl.size(); ++k) Print(names[k], syl[k]);
  Print("syllables, all " + std::to_string(all.total), all);
  PrintScores(all);
  PrintShort(all);
  Print("lone consonants", con);
  Print("lone vowels", vow);
  Print("lone jamo, either class", either);
  if (why) PrintCauses(causes);
  if (scales) {
    std::printf("first answers that differ from size 1, ink and area scaled alike\n%-24s %6s", "group", "chars");
    for (const double f : strokes::kSweepScales) std::printf(" %6gx", f);
    std::printf("  first examples (written at size: size 1>there)\n");
    PrintSweep("syllables, all " + std::to_string(all.total), all);
    PrintSweep("lone consonants", con);
    PrintSweep("lone vowels", vow);
    PrintSweep("lone jamo, either class", either);
  }
}

}  // namespace

constexpr Option kOptions[] = {
    {"--syllables", Option::kValue}, {"--per-way", Option::kValue}, {"--smoke"}, {"--why"}, {"--scales"},
    {"--cands", Option::kValue}};

int main(int argc, char** argv) {
  const CommandLine cli(
      argc, argv,
      "usage: hangul_bench <data dir> [--syllables N] [--per-way K] [--smoke] [--why] [--scales] [--cands N]\n",
      kOptions);
  if (cli.Operands().empty()) cli.UsageError("no data folder given");
  if (cli.Operands().size() > 1) cli.UsageError(std::string("unknown argument ") + cli.Operands()[1]);
  const std::string dir = cli.Operands()[0];
  // --smoke sets both counts as it stands among the options.
  size_t nSyllables = 2350;
  int perWay = 10;
  for (const auto& [option, value] : cli.Options()) {
    if (option->name == "--smoke") {
      nSyllables = 20;
      perWay = 1;
    } else if (option->name == "--syllables") {
      nSyllables = static_cast<size_t>(cli.Int("--syllables", value, 1, 2350));
    } else if (option->name == "--per-way") {
      perWay = cli.Int("--per-way", value, 1, 100000);
    }
  }
  const bool why = cli.Has("--why"), scales = cli.Has("--scales");
  s_asked = cli.IntOption("--cands", 1, 20, 5);
  try {
    std::vector<u32> syllables = SyllablesByFrequency(dir + "/ksc_by_frequency.txt");
    if (syllables.size() != 2350) throw std::runtime_error(dir + "/ksc_by_frequency.txt: not 2350 syllables");
    syllables.resize(std::min(nSyllables, syllables.size()));
    i32 type = 0, cands = 5;
    QHWRMode mode{101, 0x100};
    if (QHWRCreate() != 0 || QHWRSetAttribute(&type, &mode, 1, &cands) != 0) throw std::runtime_error("engine");
    QHWRSetWritingArea(0, 0, kAreaSide, kAreaSide, 40);
    Run("held-out hand (data/jamo_heldout.txt), never trained on", JamoSet(jamo::LoadJamo(dir + "/jamo_heldout.txt")),
        syllables, perWay, 0x48656C64, why, scales);
    Run("third hand (data/jamo_heldout2.txt), never trained on", JamoSet(jamo::LoadJamo(dir + "/jamo_heldout2.txt")),
        syllables, perWay, 0x546869, why, scales);
    Run("own source (data/jamo.txt), new writers", JamoSet(jamo::LoadJamo(dir + "/jamo.txt")), syllables, perWay,
        0x4F776E, why, scales);
    QHWRClose();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hangul_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
