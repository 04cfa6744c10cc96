// Held-out accuracy and speed of the compiled-in jaso models: every way of
// writing every jamo, drawn with a seed and a distortion the builder never
// used, is classified and matched as the jaso recognition does.
// Usage: hangul_jaso_bench <data dir> [variants per shape]
//        hangul_jaso_bench --ways <jamo file>[,<more ways>] <ksc_by_frequency.txt> [reads per way]
// The second form reads every way of writing each vowel through the C API,
// alone and as the vowel of every syllable that has it, and prints per way
// its accuracy and how many misses the vowel search did offer the vowel.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "api_probe.h"
#include "command_line.h"
#include "hangul/jaso_match.h"
#include "hangul/jaso_stages.h"
#include "input_file.h"
#include "jaso_builder.h"
#include "report.h"
#include "syllable_ink.h"

namespace {

// Used by the model test in main; the readings through the C API take strokes::kHeldOutDistortion
// instead.
const strokes::Distortion kHeldOut = {40, 280, 0.25, 0.28, 9.0, 0.05, 0.03, 0.2, 0.08, 2.0, 10.0};

// Whether a consonant code can begin a syllable. Bits 10 to 14 hold the offset from U+3130, and
// the values refused are the clusters such as ㄳ (3) and ㅄ (20), which occur only as finals. Vowel
// codes hold other fields, so callers must rule them out first.
bool MayBeInitial(u16 code) {
  const int v = (code >> 10) & 31;
  return !(v == 3 || v == 5 || v == 6 || (v >= 10 && v <= 16) || v == 20);
}

// Pen order of a way: H or V per straight piece, a space between strokes.
std::string Pattern(const strokes::Shape& shape) {
  std::string out;
  for (const auto& st : shape) {
    for (size_t k = 1; k < st.size(); ++k) {
      const double dx = st[k].x - st[k - 1].x, dy = st[k].y - st[k - 1].y;
      // A piece exactly on the diagonal counts as V.
      const char c = std::abs(dx) > std::abs(dy) ? 'H' : 'V';
      // Pieces that keep the same direction merge, so right, down and further down give HV. The
      // test for k == 1 comes first because out is still empty at the first stroke, where back()
      // would be invalid.
      if (k == 1 || out.back() != c) out.push_back(c);
    }
    out.push_back(' ');
  }
  return out;
}

// Tally for one way in one setting. A miss adds to wrong, and also to missOffered when the vowel
// search had the written vowel among its candidates, which tells a failed search from a vowel lost
// later.
struct WayScore {
  int reads = 0, hits = 0, missOffered = 0;
  std::map<std::string, int> wrong;
};

// One request; a miss also notes whether the last vowel search offered the
// written vowel at all.
void ReadOnce(const strokes::Shape& shape, u16 want, u16 jung, QHWRMode mode, strokes::Rng& rng, WayScore* sc) {
  const strokes::BoxPlacement box = {100, 100, 1.6, 0.15, 0.02};
  const std::vector<u16> c =
      strokes::Candidates(strokes::Distort(shape, rng, strokes::kHeldOutDistortion, &box), {mode}, 5);
  // Five candidates are asked for, but only the first one can score a hit.
  ++sc->reads;
  if (!c.empty() && c[0] == want) {
    ++sc->hits;
    return;
  }
  bool offered = false;
  // The candidate list is global and still holds the last search, so it must be looked at before
  // the next request. The reread bits are cleared because they would make an equal vowel compare
  // as different.
  for (i32 i = 0; i < _cJungCand; ++i) offered = offered || (_udJungCand[i].jung & ~kJungRereadBits) == jung;
  sc->missOffered += offered;
  // Syllable misses name the written syllable too, since one row mixes many of them; a lone vowel
  // is already named by its row.
  ++sc->wrong[(want >= 0xAC00 ? report::Utf8(want) + ">" : "") + (c.empty() ? "nothing" : report::Utf8(c[0]))];
}

void PrintWay(const char* what, const WayScore& sc) {
  std::printf("  %s %3d/%-3d offered %3d ", what, sc.hits, sc.reads, sc.missOffered);
  std::vector<std::pair<int, std::string>> w;
  // Counts are negated so that an ascending sort puts the most frequent first, with ties in text
  // order.
  for (const auto& [k, n] : sc.wrong) w.push_back({-n, k});
  std::sort(w.begin(), w.end());
  for (size_t k = 0; k < w.size() && k < 3; ++k) std::printf(" %s:%d", w[k].second.c_str(), -w[k].first);
}

// Scores each way of each vowel alone and then inside the listed syllables that contain it. One
// generator with a fixed seed feeds the whole run, so a change of perWay or of the files also
// shifts the draws of later ways.
int Ways(const std::string& jamoFiles, const std::string& orderFile, int perWay) {
  // Later files add their ways to the jamo of the first, which writes the
  // syllables' other parts.
  std::vector<std::string> paths;
  // The bound is inclusive so that the last name is taken too: for "a,b" the starts are 0 and 2,
  // and the next one, 4, ends the loop. A trailing comma yields an empty path.
  for (size_t at = 0; at <= jamoFiles.size();) {
    const size_t comma = std::min(jamoFiles.find(',', at), jamoFiles.size());
    paths.push_back(jamoFiles.substr(at, comma - at));
    at = comma + 1;
  }
  const jamo::JamoSet set(jamo::LoadJamo(paths));
  std::vector<char16_t> syllables;
  const std::string text = ReadToolText(orderFile);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    for (size_t i = 0; i + 2 < line.size(); i += 3) {
      const auto b = [&](size_t k) { return static_cast<u32>(static_cast<unsigned char>(line[i + k])); };
      // Decodes three-byte UTF-8, the only length this loop handles: EA B0 80 gives 0xA000 |
      // 0x0C00 | 0 = U+AC00. One or two bytes left over at the end of a line are ignored.
      syllables.push_back(static_cast<char16_t>((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F)));
    }
  }
  const auto strokesOf = [&](char16_t u, size_t way) {
    for (const jamo::Jamo& j : set.all())
      if (j.unicode == u) return j.shapes[way].size();
    return size_t{0};
  };
  i32 type = 0, cands = 5;
  QHWRMode mode{101, 0x1000};
  if (QHWRCreate() != 0 || QHWRSetAttribute(&type, &mode, 1, &cands) != 0) return 1;
  QHWRSetWritingArea(0, 0, 400, 400, 40);
  strokes::Rng rng(0x57617973);
  std::printf("per way: alone, then in syllables without a final, with one, and with one the vowel runs on into\n");
  for (const jamo::Jamo& j : set.all()) {
    if (!j.vowel) continue;
    const jamo::Box f = jamo::SourceFrame(j.unicode);
    // Centres the vowel at 0.8 of its frame size: a 100 x 40 frame becomes 10..90 by 34..66, which
    // keeps its proportions.
    const jamo::Box to = {50 - f.x1 * 0.4, 50 - f.y1 * 0.4, 50 + f.x1 * 0.4, 50 + f.y1 * 0.4};
    for (size_t w = 0; w < j.shapes.size(); ++w) {
      WayScore lone, syl[3];
      for (int k = 0; k < perWay; ++k) ReadOnce(jamo::Placed(j, w, to), j.unicode, j.code, {101, 0x1000}, rng, &lone);
      for (char16_t u : syllables) {
        jamo::SyllablePick pick;
        strokes::Shape shape;
        int parts[3];
        if (!set.Pick(u, rng, &pick) || pick.jamo[1] != j.unicode) continue;
        // Replaces the drawn choice with the way under test; the initial and the final keep the
        // ways Pick chose.
        pick.way[1] = w;
        if (!set.Write(pick, {3, 0.3}, rng, &shape, parts)) continue;
        // Index into syl: 0 without a final, 1 with a separate one, 2 when the vowel runs on into
        // it. A run-on shows as fewer strokes for the final than its way has, such as 2 written of
        // 3.
        const int kind =
            pick.jamo[2] == 0 ? 0 : (static_cast<size_t>(parts[2]) < strokesOf(pick.jamo[2], pick.way[2]) ? 2 : 1);
        ReadOnce(shape, static_cast<u16>(u), j.code, {101, 0x100}, rng, &syl[kind]);
      }
      std::printf("%s way %zu  %-14s", report::Utf8(j.unicode).c_str(), w, Pattern(j.shapes[w]).c_str());
      PrintWay("alone", lone);
      PrintWay(" open", syl[0]);
      PrintWay(" final", syl[1]);
      PrintWay(" run-on", syl[2]);
      std::printf("\n");
    }
  }
  QHWRClose();
  return 0;
}

}  // namespace

constexpr Option kOptions[] = {{"--ways", Option::kFileValue}};

int main(int argc, char** argv) {
  const CommandLine cli(
      argc, argv,
      "usage: hangul_jaso_bench <data dir> [variants per shape]\n"
      "       hangul_jaso_bench --ways <jamo file>[,<more ways>] <ksc_by_frequency.txt> [reads per way]\n",
      kOptions);
  if (const char* ways = cli.Value("--ways")) {
    const std::vector<const char*>& operands = cli.Operands();
    if (operands.empty() || operands.size() > 2) {
      cli.UsageError("--ways wants a jamo file, a syllable order and perhaps a count");
    }
    const int reads = operands.size() > 1 ? cli.Int("reads per way", operands[1], 1, 100000) : 20;
    try {
      return Ways(ways, operands[0], reads);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "hangul_jaso_bench: %s\n", e.what());
      return 1;
    }
  }
  const std::vector<const char*>& operands = cli.Operands(1, 2);
  const int variants = operands.size() > 1 ? cli.Int("variants per shape", operands[1], 1, 100000) : 20;
  try {
    const auto all = jamo::LoadJamo(std::string(operands[0]) + "/jamo.txt");
    strokes::Rng rng(0xBE7C4);
    // Index 0 is consonants, 1 is vowels.
    int total[2] = {}, top1[2] = {}, top3[2] = {}, noClass[2] = {};
    std::vector<double> micros;
    std::vector<std::pair<int, u16>> misses;  // per jamo: misses of the first place
    for (const auto& j : all) {
      misses.push_back({0, j.unicode});
      for (const auto& shape : j.shapes) {
        for (int v = 0; v < variants; ++v) {
          jamo::Sample s = jamo::SampleOf(j, strokes::Distort(shape, rng, kHeldOut));
          const int g = j.vowel ? 1 : 0;
          ++total[g];
          // Samples without a class stay in the total and so lower both accuracy figures, but they
          // are left out of the per-jamo misses and the timing.
          if (s.cls < 0) {
            ++noClass[g];
            continue;
          }
          // Clusters cannot stand first in a syllable, so they are matched as finals.
          if (!j.vowel && !MayBeInitial(j.code)) s.js.type = kJasoFinal;
          RCCONTEXT rc{5, RM_HANGUL_ALL, 0, 0, 0, 0, 0};
          const auto t0 = std::chrono::steady_clock::now();
          MATCH_ModelMatching(&rc, s.cls, &s.js, j.vowel ? j.code : 0);
          micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
          HANGULCAND c{};
          // Counted as a miss in advance and taken back below if the first match is right.
          misses.back().first += 1;
          // Each call yields the next match of the matching just run, so no other matching may
          // come in between. A right answer at rank 1 or 2 counts for top-3 and remains a
          // first-place miss.
          for (int rank = 0; rank < 3 && MATCH_GetBestMatch(&c, s.js.nStrokes); ++rank) {
            if (c.code != j.code) continue;
            top1[g] += rank == 0;
            misses.back().first -= rank == 0;
            ++top3[g];
            break;
          }
        }
      }
    }
    const char* names[2] = {"consonants", "vowels"};
    for (int g = 0; g < 2; ++g) {
      // The floor of 1 makes a group without samples print 0.0% instead of dividing by zero.
      std::printf("%-10s %6d samples  top-1 %5.1f%%  top-3 %5.1f%%  no class %4.1f%%\n", names[g], total[g],
                  100.0 * top1[g] / std::max(1, total[g]), 100.0 * top3[g] / std::max(1, total[g]),
                  100.0 * noClass[g] / std::max(1, total[g]));
    }
    // Reverse iterators sort in descending order, so the most missed jamo come first and the loop
    // below can stop at the first one without misses.
    std::sort(misses.rbegin(), misses.rend());
    std::printf("most missed first places:");
    for (size_t k = 0; k < 5 && k < misses.size() && misses[k].first > 0; ++k)
      std::printf(" U+%04X %d", misses[k].second, misses[k].first);
    std::printf("\n");
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) std::printf("median matching time %.0f us\n", micros[micros.size() / 2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hangul_jaso_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
