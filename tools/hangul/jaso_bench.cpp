// Held-out accuracy and speed of the compiled-in jaso models: every way of
// writing every jamo, drawn with a seed and a distortion the builder never
// used, is classified and matched as the jaso recognition does.
// Usage: hangul_jaso_bench <data dir> [variants per shape]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "hangul/jaso_match.h"
#include "jaso_builder.h"

namespace {

const strokes::Distortion kHeldOut = {40, 280, 0.25, 0.28, 9.0, 0.05, 0.03, 0.2, 0.08, 2.0, 10.0};

bool MayBeInitial(u16 code) {
  const int v = (code >> 10) & 31;
  return !(v == 3 || v == 5 || v == 6 || (v >= 10 && v <= 16) || v == 20);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hangul_jaso_bench <data dir> [variants per shape]\n");
    return 2;
  }
  const int variants = argc > 2 ? std::atoi(argv[2]) : 20;
  try {
    const auto all = jamo::LoadJamo(std::string(argv[1]) + "/jamo.txt");
    strokes::Rng rng(0xBE7C4);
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
          if (s.cls < 0) {
            ++noClass[g];
            continue;
          }
          if (!j.vowel && !MayBeInitial(j.code)) s.js.type = kJasoFinal;
          RCCONTEXT rc{5, RM_HANGUL_ALL, 0, 0, 0, 0, 0};
          const auto t0 = std::chrono::steady_clock::now();
          MATCH_ModelMatching(&rc, s.cls, &s.js, j.vowel ? j.code : 0);
          micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
          HANGULCAND c{};
          misses.back().first += 1;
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
      std::printf("%-10s %6d samples  top-1 %5.1f%%  top-3 %5.1f%%  no class %4.1f%%\n", names[g], total[g],
                  100.0 * top1[g] / std::max(1, total[g]), 100.0 * top3[g] / std::max(1, total[g]),
                  100.0 * noClass[g] / std::max(1, total[g]));
    }
    std::sort(misses.rbegin(), misses.rend());
    std::printf("most missed first places:");
    for (size_t k = 0; k < 5 && k < misses.size() && misses[k].first > 0; ++k)
      std::printf(" U+%04X %d", misses[k].second, misses[k].first);
    std::printf("\n");
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) std::printf("median matching time %.0f us\n", micros[micros.size() / 2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
