// Words written by hand, read through the C API's string road with and
// without the English dictionary. The words are seeded picks from the
// dictionary, their letters the validation pen paths (never trained on),
// each letter with a writer's changes of size, place and slant. Styles:
//   printed      small letters set apart, lower case asked;
//   run-on       small letters touching or overlapping, lower case asked;
//   capitalised  names from the dictionary, both cases asked;
//   codes        postcodes and model numbers, both cases and digits asked.
// Per style and dictionary: whole words right, characters right (one minus
// the edit distance over the length), empty answers; the words whose
// letters, each written alone, the one-character road reads right, and the
// whole words right among them; whole words right per hand (P, K, R take
// turns); the time from the first point to the answer. --verbose lists the
// words misread with the dictionary with the stage that lost them, marking
// those whose letters read alone.
// --scales reads every word again at other sizes, the writing area scaled
// alike, and the same ink again in writing areas 4 and 10 times as large,
// and counts per style the answers that differ from those at size 1 in the
// fitting area, without and with the dictionary.
// --steps reads every word at ink heights around 50, 100, 200 and 400 and
// again one unit higher (--all-steps: at every height from 30 to 420), the
// writing area scaled alike, and counts per style the first answers that
// change at each step, without and with the dictionary.
// Words lost with the dictionary are counted by the first stage that went
// wrong: segmentation (an answer of another length), the letter's own
// reading (each wrong letter read alone with both cases asked, as the word
// road reads its segments: the right letter not among 5, or not first and
// the word kept that first reading), the case rule (as before, the first
// reading the right letter's other case or bar), the dictionary revision
// (right without it), and else the path search and word scoring (letters
// grouped and read right alone, or regrouped within the word's length).
// For the losses after segmentation, "in top 3" counts those whose every
// wrong letter has its right code among the 3 candidates the revision tries.
// Given the stroke data directory, the same printed, run-on and capitalised
// words are written again by each hand of the corpus that tables.txt holds
// out (the builder never read them), each letter the hand's own first shape
// of that code on the box lines at the hand's own sizes, spaced as the pen
// paths are; a word with a letter the hand lacks is skipped and counted.
// Per hand and style and for all these hands: the same figures and stages.
// Last, per style and hand, the commonest wrong letters with the dictionary
// (written>read:times), in the words read with the right length.
// Usage: inkrec_word_bench [--words N] [--seed S] [--verbose] [--scales] [--steps | --all-steps]
//                          DICT.qdf PEN_PATHS.txt [STROKE_DATA_DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "api_probe.h"
#include "command_line.h"
#include "core/char_class.h"
#include "core/qdf_dictionary.h"
#include "edit_distance.h"
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "input_file.h"
#include "report.h"
#include "source_data.h"
#include "step_sweep.h"
#include "word_ink.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int words = 300;
  unsigned seed = 0x30D5;
  bool verbose = false;
  bool scales = false;
  bool steps = false, everyHeight = false;
  std::string dict, penPaths, strokeData;
};

// Every word of the dictionary of 3 to 8 characters that `keep` accepts.
template <typename Keep>
std::vector<std::u16string> DictionaryWords(const std::vector<u8>& block, Keep keep) {
  std::vector<std::u16string> out;
  QDFDICT view{};
  if (QDF_SetMemory(&view, nullptr, 0, 2, 0) != 0 ||
      QDF_ReadDict(&view, block.data(), static_cast<i32>(block.size())) != 0 || !QDF_IsValidDict(&view)) {
    return out;
  }
  const i32 width = view.ucCharBytes == 2 ? 2 : 1;
  u16 buf[kQdfMaxWordLen + 1];
  for (i32 len = 3; len <= 8; ++len) {
    const i32 entry = len * width + view.ucExtraBytes;
    const u8* bucket = view.pData + view.nOffset[len - 1];
    for (i32 i = 0; i < QDF_GetWordCount(&view, len); ++i) {
      QDF_DictStrCopy(buf, bucket + static_cast<size_t>(i) * entry, width, len);
      const std::u16string w(buf, buf + len);
      if (keep(w)) out.push_back(w);
    }
  }
  return out;
}

bool Lower(char16_t c) { return c >= 'a' && c <= 'z'; }
bool Upper(char16_t c) { return c >= 'A' && c <= 'Z'; }

std::vector<std::u16string> Pick(const std::vector<std::u16string>& from, int n, strokes::Rng& rng) {
  std::vector<std::u16string> out;
  for (int i = 0; i < n && !from.empty(); ++i) out.push_back(from[rng.Next() % from.size()]);
  return out;
}

// Postcodes and model numbers: capitals and digits in the usual patterns.
std::vector<std::u16string> Codes(int n, strokes::Rng& rng) {
  static const char* const kPatterns[] = {"AA99", "A99A", "AAA999", "A9999", "99999", "AA9A", "A9A9A9", "AA999A"};
  std::vector<std::u16string> out;
  for (int i = 0; i < n; ++i) {
    std::u16string w;
    for (const char* p = kPatterns[rng.Next() % std::size(kPatterns)]; *p; ++p) {
      w += *p == 'A' ? static_cast<char16_t>('A' + rng.Next() % 26) : static_cast<char16_t>('0' + rng.Next() % 10);
    }
    out.push_back(w);
  }
  return out;
}

// The first candidate string, and the time from the first point to it.
std::u16string ReadWord(const strokes::Ink& ink, double* micros) {
  const auto t0 = Clock::now();
  QHWRInkClear();
  for (const strokes::InkStroke& s : ink) {
    for (const InkPoint p : s) QHWRAddPoint(p.x, p.y);
    QHWREndStroke();
  }
  u16* result = nullptr;
  const u32 r = QHWRecognize(&result);
  *micros = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  std::u16string out;
  if (r != QHWR_OK || result == nullptr) return out;
  for (const u16* p = result; *p != 0 && out.size() < static_cast<size_t>(MAX_RESULT_CHARS); ++p)
    out += static_cast<char16_t>(*p);
  return out;
}

struct Style {
  const char* name;
  std::vector<QHWRMode> modes;
  words::Spacing spacing;
  std::vector<std::u16string> words;
  std::vector<words::WrittenWord> ink;
  std::vector<bool> lettersRead;  // each letter alone is read right by the one-character road
  // Each letter alone, 5 candidates with both cases asked.
  std::vector<std::vector<std::vector<u16>>> bothCases;
  std::string hand;  // a corpus hand; empty for the pen paths' P, K, R in turn
  int skipped = 0;   // words with a letter the hand lacks
};

std::string Label(const Style& style) { return style.hand.empty() ? style.name : style.hand + " " + style.name; }

// The stages a word can be lost at, in the order the word road runs them.
enum Stage { kSegmentation, kNotListed, kNotFirst, kCaseRule, kPathSearch, kRevision, kStages };
const char* const kStageNames[kStages] = {"segmentation", "not in list", "not first",
                                          "case rule",    "path search", "dictionary"};

struct Tally {
  int words = 0, right = 0, chars = 0, edits = 0, empty = 0;
  int lostBy[kStages] = {};
  int inTopThree = 0;                        // losses after segmentation the revision's 3 candidates could mend
  int handWords[3] = {}, handRight[3] = {};  // hands P, K, R
  int lettersRead = 0, lettersReadRight = 0;
  std::map<std::pair<u16, u16>, int> confusions;  // (written, read) in answers of the right length
  std::vector<double> micros;
  std::vector<std::u16string> answers;
};

// The counts of b added to a (not the answers).
void Add(Tally* a, const Tally& b) {
  a->words += b.words;
  a->right += b.right;
  a->chars += b.chars;
  a->edits += b.edits;
  a->empty += b.empty;
  for (int k = 0; k < kStages; ++k) a->lostBy[k] += b.lostBy[k];
  a->inTopThree += b.inTopThree;
  a->lettersRead += b.lettersRead;
  a->lettersReadRight += b.lettersReadRight;
  for (const auto& [pair, n] : b.confusions) a->confusions[pair] += n;
  a->micros.insert(a->micros.end(), b.micros.begin(), b.micros.end());
}

double Share(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0; }

void Print(const char* style, const char* dict, const Tally& t) {
  double sum = 0;
  for (const double m : t.micros) sum += m;
  std::printf("%-12s %-4s %6d %7.1f%% %7.1f%% %6.1f%% %6d %7.1f%% %5.0f%% %5.0f%% %5.0f%% %8.2f %8.2f %8.2f\n", style,
              dict, t.words, Share(t.right, t.words), Share(t.chars - t.edits, t.chars), Share(t.empty, t.words),
              t.lettersRead, Share(t.lettersReadRight, t.lettersRead), Share(t.handRight[0], t.handWords[0]),
              Share(t.handRight[1], t.handWords[1]), Share(t.handRight[2], t.handWords[2]), sum / 1000 / t.words,
              report::Median(t.micros) / 1000, *std::max_element(t.micros.begin(), t.micros.end()) / 1000);
}

// The words whose every letter, written alone in its box, the one-character
// road reads right with the style's request.
void MarkLettersRead(Style* style) {
  QHWRSetWritingArea(0, 0, 200, 200, 40);
  for (size_t i = 0; i < style->ink.size(); ++i) {
    const std::vector<strokes::Ink>& letters = style->ink[i].letters;
    bool all = letters.size() == style->words[i].size();
    for (size_t k = 0; all && k < letters.size(); ++k) {
      const std::vector<u16> cands = strokes::Candidates(letters[k], style->modes, 1);
      all = !cands.empty() && cands[0] == style->words[i][k];
    }
    style->lettersRead.push_back(all);
  }
}

bool OneCase(const Style& style, u32 mask) {
  for (const QHWRMode& m : style.modes) {
    if (m.lang == 0 && (m.type & 0xC) == mask) return true;
  }
  return false;
}

// The code as the word road delivers it for the style's request.
u16 AsAsked(const Style& style, u16 c) {
  if (OneCase(style, 0x8)) return ToLower(c);
  if (OneCase(style, 0x4)) return ToUpper(c);
  return c;
}

bool SameShapeOtherCase(u16 a, u16 b) {
  return a != b && (ToLower(a) == ToLower(b) || (a == 'I' && b == 'l') || (a == 'l' && b == 'I'));
}

void MarkBothCases(Style* style) {
  std::vector<QHWRMode> both = style->modes;
  for (QHWRMode& m : both) {
    if (m.lang == 0) m.type |= 0xC;
  }
  QHWRSetWritingArea(0, 0, 200, 200, 40);
  for (const words::WrittenWord& w : style->ink) {
    std::vector<std::vector<u16>> reads;
    for (const strokes::Ink& letter : w.letters) reads.push_back(strokes::Candidates(letter, both, 5));
    style->bothCases.push_back(reads);
  }
}

// The first stage that lost word i, read as got with the dictionary and as
// without it; *topThree when every wrong letter's right code stands among
// its first 3 candidates.
Stage LostAt(const Style& style, size_t i, const std::u16string& got, const std::u16string& without, bool* topThree) {
  const std::u16string& want = style.words[i];
  *topThree = false;
  if (got.size() != want.size() || style.bothCases[i].size() != want.size()) return kSegmentation;
  Stage stage = kPathSearch;
  *topThree = true;
  for (size_t k = 0; k < want.size(); ++k) {
    if (got[k] == want[k]) continue;
    const std::vector<u16>& cands = style.bothCases[i][k];
    size_t at = 0;
    while (at < cands.size() && AsAsked(style, cands[at]) != want[k]) ++at;
    *topThree = *topThree && at < 3;
    Stage here = kPathSearch;
    if (at == cands.size())
      here = kNotListed;
    else if (at > 0 && got[k] == AsAsked(style, cands[0]))  // the word kept the letter's own first reading
      here = SameShapeOtherCase(cands[0], want[k]) ? kCaseRule : kNotFirst;
    stage = std::min(stage, here);
  }
  if (stage == kPathSearch && without == want) return kRevision;
  return stage;
}

// Reads every word of the style; with the run without the dictionary given,
// counts each lost word by its stage.
Tally Run(const Style& style, bool verbose, const Tally* without) {
  Tally t;
  i32 type = 1, cands = 5;
  std::vector<QHWRMode> modes = style.modes;
  if (QHWRSetAttribute(&type, modes.data(), static_cast<i32>(modes.size()), &cands) != QHWR_OK) return t;
  for (size_t i = 0; i < style.ink.size(); ++i) {
    const strokes::Ink& ink = style.ink[i].line;
    QHWRSetWritingArea(0, 0, words::InkRight(ink) + 10, 200, 40);
    double us = 0;
    const std::u16string got = ReadWord(ink, &us);
    const std::u16string& want = style.words[i];
    ++t.words;
    t.right += got == want;
    if (style.hand.empty()) {
      ++t.handWords[i % 3];
      t.handRight[i % 3] += got == want;
    }
    t.lettersRead += style.lettersRead[i];
    t.lettersReadRight += style.lettersRead[i] && got == want;
    t.chars += static_cast<int>(want.size());
    t.edits += std::min(strokes::EditDistance(want, got), static_cast<int>(want.size()));
    t.empty += got.empty();
    t.micros.push_back(us);
    t.answers.push_back(got);
    if (got.size() == want.size()) {
      for (size_t k = 0; k < want.size(); ++k) t.confusions[{want[k], got[k]}] += got[k] != want[k];
    }
    if (without == nullptr || got == want) continue;
    bool topThree = false;
    const Stage stage = LostAt(style, i, got, without->answers[i], &topThree);
    ++t.lostBy[stage];
    t.inTopThree += topThree;
    if (verbose) {
      const std::string hand = style.hand.empty() ? std::string(1, "PKR"[i % 3]) : style.hand;
      std::printf("  %s %s: %s -> %s, %s%s\n", style.name, hand.c_str(), report::Utf8(want).c_str(),
                  report::Utf8(got).c_str(), kStageNames[stage], style.lettersRead[i] ? " (letters read alone)" : "");
    }
  }
  return t;
}

using strokes::kAreaSweepScales;
using strokes::kSweepScales;
using strokes::Scaled;

using Differ = std::vector<int>;

// The words of a style read at each scale, then in each larger area, whose
// answer differs from size 1 in the fitting area.
Differ ScaleSweep(const Style& style, bool verbose) {
  Differ differ(std::size(kSweepScales) + std::size(kAreaSweepScales));
  i32 type = 1, cands = 5;
  std::vector<QHWRMode> modes = style.modes;
  if (QHWRSetAttribute(&type, modes.data(), static_cast<i32>(modes.size()), &cands) != QHWR_OK) return differ;
  for (size_t i = 0; i < style.ink.size(); ++i) {
    const strokes::Ink& ink = style.ink[i].line;
    const int right = words::InkRight(ink) + 10;
    double us = 0;
    QHWRSetWritingArea(0, 0, right, 200, 40);
    const std::u16string base = ReadWord(ink, &us);
    // First ink and area scaled alike, then the ink alone in a larger area.
    for (size_t k = 0; k < differ.size(); ++k) {
      const bool alone = k >= std::size(kSweepScales);
      const double f = alone ? kAreaSweepScales[k - std::size(kSweepScales)] : kSweepScales[k];
      QHWRSetWritingArea(0, 0, static_cast<i32>(right * f + 0.5), static_cast<i32>(200 * f + 0.5), 40);
      const std::u16string got = ReadWord(alone ? ink : Scaled(ink, f), &us);
      if (got == base) continue;
      ++differ[k];
      if (verbose)
        std::printf("  %s %sx%g: %s -> %s\n", style.name, alone ? "area " : "", f, report::Utf8(base).c_str(),
                    report::Utf8(got).c_str());
    }
  }
  return differ;
}

// Per style, the step test's counts at each height.
std::vector<std::vector<strokes::StepCount>> StepSweep(const std::vector<Style>& styles,
                                                       const std::vector<int>& heights) {
  std::vector<std::vector<strokes::StepCount>> counts(styles.size());
  for (size_t s = 0; s < styles.size(); ++s) {
    i32 type = 1, cands = 5;
    std::vector<QHWRMode> modes = styles[s].modes;
    if (QHWRSetAttribute(&type, modes.data(), static_cast<i32>(modes.size()), &cands) != QHWR_OK) continue;
    for (size_t i = 0; i < styles[s].ink.size(); ++i) {
      const strokes::Ink& ink = styles[s].ink[i].line;
      const int right = words::InkRight(ink) + 10;
      const auto read = [right](const strokes::Ink& scaled, double k) {
        QHWRSetWritingArea(0, 0, static_cast<i32>(right * k + 0.5), static_cast<i32>(200 * k + 0.5), 40);
        double us = 0;
        return ReadWord(scaled, &us);
      };
      strokes::ReadSteps(ink, styles[s].words[i], heights, read, &counts[s]);
    }
  }
  return counts;
}

void PrintStepSweep(const std::vector<Style>& styles, const std::vector<int>& heights,
                    const std::vector<std::vector<strokes::StepCount>>& counts, const char* dict) {
  const std::string what = std::string("words (") + dict + " the dictionary)";
  strokes::PrintStepHead(what.c_str());
  for (size_t s = 0; s < styles.size(); ++s) strokes::PrintSteps(styles[s].name, heights, counts[s]);
}

void PrintLostRow(int width, const std::string& label, const Tally& t) {
  std::printf("%-*s %5d", width, label.c_str(), t.words - t.right);
  for (const int n : t.lostBy) std::printf(" %12d", n);
  std::printf(" %10d\n", t.inTopThree);
}

void PrintLostHead(int width, const char* label) {
  std::printf("words lost with the dictionary, by the first stage that went wrong\n");
  std::printf("%-*s %5s", width, label, "lost");
  for (const char* name : kStageNames) std::printf(" %12s", name);
  std::printf(" %10s\n", "in top 3");
}

void PrintLost(const std::vector<Style>& styles, const std::vector<Tally>& with) {
  PrintLostHead(12, "style");
  for (size_t s = 0; s < styles.size(); ++s) PrintLostRow(12, styles[s].name, with[s]);
}

void PrintHandRow(const std::string& label, const char* dict, int skipped, const Tally& t) {
  double sum = 0;
  for (const double m : t.micros) sum += m;
  std::printf("%-30s %-4s %6d %7d %7.1f%% %7.1f%% %6.1f%% %6d %7.1f%% %8.2f %8.2f\n", label.c_str(), dict, t.words,
              skipped, Share(t.right, t.words), Share(t.chars - t.edits, t.chars), Share(t.empty, t.words),
              t.lettersRead, Share(t.lettersReadRight, t.lettersRead), t.words > 0 ? sum / 1000 / t.words : 0,
              report::Median(t.micros) / 1000);
}

// Per style, in the order first met, the tallies of all its hands added.
std::vector<std::pair<std::string, Tally>> ByStyle(const std::vector<Style>& styles, const std::vector<Tally>& t) {
  std::vector<std::pair<std::string, Tally>> out;
  for (size_t s = 0; s < styles.size(); ++s) {
    auto at = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == styles[s].name; });
    if (at == out.end()) at = out.insert(out.end(), {styles[s].name, Tally{}});
    Add(&at->second, t[s]);
  }
  return out;
}

// Per hand and style, then per style for all the hands together.
void PrintHands(const std::vector<Style>& styles, const std::vector<Tally>& without, const std::vector<Tally>& with) {
  std::string names;
  for (size_t s = 0; s < styles.size(); ++s) {
    if (s == 0 || styles[s].hand != styles[s - 1].hand) names += " " + styles[s].hand;
  }
  std::printf("the same words written by the held-out hands of the corpus (never trained on):%s\n", names.c_str());
  std::printf("%-30s %-4s %6s %7s %8s %8s %7s %6s %8s %8s %8s\n", "hand and style", "dict", "words", "skipped", "whole",
              "chars", "empty", "alone", "whole", "mean ms", "med ms");
  std::map<std::string, int> allSkipped;
  for (size_t s = 0; s < styles.size(); ++s) {
    allSkipped[styles[s].name] += styles[s].skipped;
    PrintHandRow(Label(styles[s]), "no", styles[s].skipped, without[s]);
    PrintHandRow(Label(styles[s]), "yes", styles[s].skipped, with[s]);
  }
  const auto allWithout = ByStyle(styles, without), allWith = ByStyle(styles, with);
  for (size_t k = 0; k < allWith.size(); ++k) {
    const std::string& style = allWith[k].first;
    PrintHandRow("all held-out " + style, "no", allSkipped[style], allWithout[k].second);
    PrintHandRow("all held-out " + style, "yes", allSkipped[style], allWith[k].second);
  }
  PrintLostHead(30, "hand and style");
  for (size_t s = 0; s < styles.size(); ++s) PrintLostRow(30, Label(styles[s]), with[s]);
  for (const auto& [style, t] : allWith) PrintLostRow(30, "all held-out " + style, t);
}

// The six commonest wrong letters of a tally.
void PrintConfusionRow(int width, const std::string& label, const Tally& t) {
  std::vector<std::pair<int, std::pair<u16, u16>>> byCount;
  for (const auto& [pair, n] : t.confusions) {
    if (n > 0) byCount.push_back({-n, pair});
  }
  std::sort(byCount.begin(), byCount.end());
  std::printf("%-*s", width, label.c_str());
  for (size_t k = 0; k < byCount.size() && k < 6; ++k) {
    const auto& [written, read] = byCount[k].second;
    std::printf("  %s>%s:%d", report::Utf8(written).c_str(), report::Utf8(read).c_str(), -byCount[k].first);
  }
  std::printf("\n");
}

// The pen paths' styles, each held-out hand's, and all held-out hands' per style.
void PrintConfusions(const std::vector<Style>& styles, const std::vector<Tally>& with,
                     const std::vector<Style>& heldOut, const std::vector<Tally>& heldOutWith) {
  std::printf("commonest wrong letters with the dictionary, in answers of the right length (written>read:times)\n");
  for (size_t s = 0; s < styles.size(); ++s) PrintConfusionRow(30, Label(styles[s]), with[s]);
  for (size_t s = 0; s < heldOut.size(); ++s) PrintConfusionRow(30, Label(heldOut[s]), heldOutWith[s]);
  for (const auto& [style, t] : ByStyle(heldOut, heldOutWith)) PrintConfusionRow(30, "all held-out " + style, t);
}

void PrintSweep(const std::vector<Style>& styles, const std::vector<Differ>& differ, const char* dict) {
  std::printf(
      "answers (%s the dictionary) that differ from size 1, ink and area scaled alike, then the ink alone in a "
      "larger area\n",
      dict);
  std::printf("%-12s %6s", "style", "words");
  for (const double f : kSweepScales) std::printf(" %6gx", f);
  for (const int f : kAreaSweepScales) std::printf(" area%3dx", f);
  std::printf("\n");
  for (size_t s = 0; s < styles.size(); ++s) {
    std::printf("%-12s %6zu", styles[s].name, styles[s].ink.size());
    for (size_t k = 0; k < differ[s].size(); ++k)
      std::printf(k < std::size(kSweepScales) ? " %7d" : " %8d", differ[s][k]);
    std::printf("\n");
  }
}

constexpr Option kOptions[] = {
    {"--words", Option::kValue}, {"--seed", Option::kValue}, {"--verbose"}, {"--scales"}, {"--steps"}, {"--all-steps"}};

Options OptionsOf(const CommandLine& cli) {
  Options o;
  o.words = cli.IntOption("--words", 1, INT32_MAX, o.words);
  o.seed = static_cast<unsigned>(cli.IntOption("--seed", 0, INT32_MAX, static_cast<int>(o.seed)));
  o.verbose = cli.Has("--verbose");
  o.scales = cli.Has("--scales");
  if (cli.Has("--steps") && cli.Has("--all-steps")) cli.UsageError("give --steps or --all-steps, not both");
  o.everyHeight = cli.Has("--all-steps");
  o.steps = o.everyHeight || cli.Has("--steps");
  const std::vector<const char*>& files = cli.Operands();
  if (files.size() < 2 || files.size() > 3) cli.UsageError("wants two or three files");
  o.dict = files[0];
  o.penPaths = files[1];
  if (files.size() == 3) o.strokeData = files[2];
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cli(
      argc, argv,
      "usage: inkrec_word_bench [--words N] [--seed S] [--verbose] [--scales] [--steps | --all-steps] "
      "DICT.qdf PEN_PATHS.txt [STROKE_DATA_DIR]\n",
      kOptions);
  const Options o = OptionsOf(cli);
  std::string dict;
  if (const std::string error = ReadInputFile(o.dict, kMaxToolInputBytes, &dict); !error.empty()) {
    std::fprintf(stderr, "inkrec_word_bench: %s\n", error.c_str());
    return 1;
  }
  const std::vector<u8> block(dict.begin(), dict.end());
  std::vector<strokes::PenSample> samples;
  strokes::SourceData data;
  try {
    samples = strokes::LoadPenPaths(o.penPaths);
    if (!o.strokeData.empty()) data = strokes::LoadSourceData(o.strokeData);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inkrec_word_bench: %s\n", e.what());
    return 1;
  }
  const words::PenHands hands(samples);
  const auto lower = DictionaryWords(
      block, [&](const std::u16string& w) { return std::all_of(w.begin(), w.end(), Lower) && hands.Writes(w); });
  const auto capitalised = DictionaryWords(block, [&](const std::u16string& w) {
    return Upper(w[0]) && std::all_of(w.begin() + 1, w.end(), Lower) && hands.Writes(w);
  });
  if (lower.empty() || capitalised.empty()) {
    std::fprintf(stderr, "inkrec_word_bench: no words in %s\n", o.dict.c_str());
    return 1;
  }

  strokes::Rng rng(o.seed);
  std::vector<Style> styles = {
      {"printed", {{0, 0x8}}, {0.3, 0.8}, Pick(lower, o.words, rng), {}, {}, {}, {}, 0},
      {"run-on", {{0, 0x8}}, {-0.15, 0.05}, Pick(lower, o.words, rng), {}, {}, {}, {}, 0},
      {"capitalised", {{0, 0xC}}, {0.3, 0.8}, Pick(capitalised, o.words, rng), {}, {}, {}, {}, 0},
      {"codes", {{0, 0xC}, {130, 0}}, {0.3, 0.8}, Codes(o.words, rng), {}, {}, {}, {}, 0},
  };
  // The same ink for both runs; hands in turn.
  for (Style& s : styles) {
    for (size_t i = 0; i < s.words.size(); ++i) {
      s.ink.push_back(words::WriteWord(hands, "PKR"[i % 3], s.words[i], s.spacing, rng));
    }
  }
  // The held-out hands write the words of the styles of small letters and capitalised names.
  std::vector<Style> heldOut;
  for (const std::string& hand : data.heldOut) {
    const words::HandLetters letters = words::InBox(data.hands.at(hand));
    for (const Style& base : styles) {
      if (std::string(base.name) == "codes") continue;
      Style s{base.name, base.modes, base.spacing, {}, {}, {}, {}, hand, 0};
      for (const std::u16string& w : base.words) {
        if (!words::Writes(letters, w)) {
          ++s.skipped;
          continue;
        }
        s.words.push_back(w);
        s.ink.push_back(words::WriteWord(letters, w, s.spacing, rng));
      }
      heldOut.push_back(s);
    }
  }

  if (QHWRCreate() != QHWR_OK) {
    std::fprintf(stderr, "inkrec_word_bench: QHWRCreate failed\n");
    return 1;
  }
  for (std::vector<Style>* group : {&styles, &heldOut}) {
    for (Style& s : *group) {
      MarkLettersRead(&s);
      MarkBothCases(&s);
    }
  }
  std::printf("words from %s written from %s (hands P, K, R in turn)\n", o.dict.c_str(), o.penPaths.c_str());
  std::printf("%-12s %-4s %6s %8s %8s %7s %6s %8s %6s %6s %6s %8s %8s %8s\n", "style", "dict", "words", "whole",
              "chars", "empty", "alone", "whole", "P", "K", "R", "mean ms", "med ms", "worst ms");
  std::vector<Tally> without;
  for (size_t s = 0; s < styles.size(); ++s) without.push_back(Run(styles[s], false, nullptr));
  std::vector<Tally> heldOutWithout, heldOutWith;
  for (const Style& s : heldOut) heldOutWithout.push_back(Run(s, false, nullptr));
  std::vector<Differ> sweepWithout;
  if (o.scales) {
    for (const Style& s : styles) sweepWithout.push_back(ScaleSweep(s, false));
  }
  const std::vector<int> heights = strokes::StepHeights(o.everyHeight);
  std::vector<std::vector<strokes::StepCount>> stepsWithout;
  if (o.steps) stepsWithout = StepSweep(styles, heights);
  QHWRLoadDict(block.data(), static_cast<u32>(block.size()), nullptr);
  std::vector<Tally> with;
  for (size_t s = 0; s < styles.size(); ++s) {
    with.push_back(Run(styles[s], o.verbose, &without[s]));
    Print(styles[s].name, "no", without[s]);
    Print(styles[s].name, "yes", with[s]);
  }
  PrintLost(styles, with);
  for (size_t s = 0; s < heldOut.size(); ++s) heldOutWith.push_back(Run(heldOut[s], o.verbose, &heldOutWithout[s]));
  if (!heldOut.empty()) PrintHands(heldOut, heldOutWithout, heldOutWith);
  PrintConfusions(styles, with, heldOut, heldOutWith);
  if (o.scales) {
    std::vector<Differ> sweepWith;
    for (const Style& s : styles) sweepWith.push_back(ScaleSweep(s, o.verbose));
    PrintSweep(styles, sweepWithout, "without");
    PrintSweep(styles, sweepWith, "with");
  }
  if (o.steps) {
    PrintStepSweep(styles, heights, stepsWithout, "without");
    PrintStepSweep(styles, heights, StepSweep(styles, heights), "with");
  }
  QHWRClose();
  return 0;
}
