// Benchmark of the built-in templates on a held-out set: variants the
// builder never saw (another seed, stronger distortion, some stroke orders
// swapped), matched through the engine's template matcher. Prints top-1 and
// top-5 accuracy per class group and the median time per character.
// Usage: strokes_bench <data dir> [variants per shape]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "command_line.h"
#include "core/char_class.h"
#include "core/crange.h"
#include "core/model_table.h"
#include "core/template_match.h"
#include "distort.h"
#include "engine_ink.h"
#include "source_data.h"
#include "table_names.h"

namespace {

using strokes::Shape;

struct Score {
  int total = 0, top1 = 0, top5 = 0, top1Folded = 0;
};

// Every language of the first mask, as the full path asks with language 31:
// without one the language filter drops every letter.
constexpr u32 kEveryLang1 = 0x7FFFFFFF;

RCCONTEXT ContextFor(const std::string& table) {
  RCCONTEXT ctx{};
  ctx.nCand = 20;
  if (table == "gesture") {
    ctx.nRecMode = RM_GESTURE;
  } else if (table == "cyrillic") {
    ctx.nRecMode = RM_LETTERS;
    ctx.nEuroLang2 = kEuroLang2Cyrillic;
  } else if (table == "viettone") {
    ctx.nRecMode = RM_LETTERS;
    ctx.nEuroLang1 = kEuroLang1Vietnamese;
  } else if (table == "kana" || table == "kanadak") {
    ctx.nRecMode = RM_HIRAGANA | RM_KATAKANA;
  } else if (table == "latinexa") {
    ctx.nRecMode = RM_LETTERS;
    ctx.nEuroLang1 = kEveryLang1;
  } else {
    ctx.nRecMode = RM_LETTERS | RM_DIGIT | RM_SYMBOL;
    ctx.nEuroLang1 = kEveryLang1;
    ctx.nEuroLang2 = 0x140;  // the two extra currency and number signs
  }
  return ctx;
}

// Codes whose written shapes only size, position or case tell apart: the
// two cases of a letter, 0 o O and the degree sign, 1 l I | and the
// apostrophe, digits and their superscripts, angle brackets and quotes,
// slashes and lone accents.
uint16_t Fold(uint16_t c) {
  switch (c) {
    case '0':
    case 'O':
    case 0xB0:
    case 0xBA: return 'o';
    case '1':
    case 'I':
    case '|':
    case '\'':
    case 0xB9: return 'l';
    case 0xB2: return '2';
    case 0xB3: return '3';
    case 0xD7: return 'x';
    case 0xA1: return 'i';
    case 0x8B: return '<';
    case 0x9B: return '>';
    case 0xB4:
    case 0x92: return '/';
    case '`': return '\\';
    case 0x221A: return 0x1A;
    default: return ToLower(c);
  }
}

struct Gap {
  std::vector<int> right, rival, converted;  // raw distances, converted gap
  int total = 0, missing = 0;
};

int Quantile(std::vector<int> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * (v.size() - 1))];
}

// On the held-out hands: the raw template distance of the right code and
// of its nearest rival (another letter, case aside), and their gap after
// the conversion to the common scale that the dictionary revision and the
// candidate cut-offs read.
void HandDistances(const strokes::SourceData& data, int perShape) {
  std::map<std::string, Gap> gaps;
  strokes::Rng rng(0x9A95);
  for (const std::string& hand : data.heldOut) {
    for (const auto& [code, shapes] : data.hands.at(hand)) {
      const std::string table = code >= 0x400 ? "cyrillic" : "alnum";
      const ModelTable* t = strokes::EngineTable(table);
      RCCONTEXT ctx = ContextFor(table);
      Gap& g = gaps[table];
      for (const Shape& shape : shapes) {
        for (int v = 0; v < perShape; ++v) {
          std::vector<FetStroke> fet;
          if (!strokes::InkFeatures(strokes::Distort(shape, rng, strokes::kHeldOutDistortion), &fet)) continue;
          const int n = static_cast<int>(fet.size());
          RCRESULT out{};
          newTestLetter(&ctx, 0, fet.data(), n, t->data + 2u * (t->bases[n - 1] + 1u), t->counts[n - 1], &out,
                        t->wide ? 1 : 0);
          ++g.total;
          int right = -1, rival = -1;
          for (int i = 0; i < out.nCand; ++i) {
            if (right < 0 && out.cand[i].code == code) right = i;
            if (rival < 0 && Fold(out.cand[i].code) != Fold(code)) rival = i;
          }
          if (right < 0 || rival < 0) {
            ++g.missing;
            continue;
          }
          g.right.push_back(out.cand[right].distance);
          g.rival.push_back(out.cand[rival].distance);
          CRANGE_ConvertAlnumDistance(&out, n);
          g.converted.push_back(out.cand[rival].distance - out.cand[right].distance);
        }
      }
    }
  }
  std::printf(
      "held-out hands, raw distance (10/25/50/75/90%%) of the right code, of its nearest rival, and their\n"
      "gap on the converted scale (30..160)\n");
  for (const auto& [table, g] : gaps) {
    auto line = [](const char* what, const std::vector<int>& v) {
      std::printf("  %-10s", what);
      for (double q : {0.1, 0.25, 0.5, 0.75, 0.9}) std::printf(" %6d", Quantile(v, q));
      std::printf("\n");
    };
    std::printf("%s: %d characters, %d without the right code or a rival in the top 20\n", table.c_str(), g.total,
                g.missing);
    line("right", g.right);
    line("rival", g.rival);
    line("gap", g.converted);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: strokes_bench <data dir> [variants per shape]\n");
  const std::vector<const char*>& operands = cli.Operands(1, 2);
  int perShape = operands.size() > 1 ? cli.Int("variants per shape", operands[1], 1, 100000) : 10;
  strokes::SourceData data;
  try {
    data = strokes::LoadSourceData(operands[0]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strokes_bench: %s\n", e.what());
    return 1;
  }
  std::map<std::string, Score> scores;
  std::vector<double> micros;
  strokes::Rng rng(0xBE7C4);
  for (const strokes::TableSpec& spec : data.tables) {
    const ModelTable* table = strokes::EngineTable(spec.name);
    if (!table) continue;
    RCCONTEXT ctx = ContextFor(spec.name);
    const strokes::ShapeLibrary& lib = data.libraries.at(spec.name == "gesture" ? "gestures" : spec.library);
    for (uint16_t code : spec.codes) {
      auto shapes = lib.find(code);
      if (shapes == lib.end()) continue;
      for (const Shape& shape : shapes->second) {
        if (shape.size() > 6) continue;
        for (int v = 0; v < perShape; ++v) {
          Shape s = rng.Chance(0.15) ? strokes::SwapTwoStrokes(shape, rng) : shape;
          strokes::Ink ink = strokes::Distort(s, rng, strokes::kHeldOutDistortion);
          auto t0 = std::chrono::steady_clock::now();
          std::vector<FetStroke> fet;
          RCRESULT out{};
          bool ok = strokes::InkFeatures(ink, &fet);
          if (ok) {
            const int n = static_cast<int>(fet.size());
            const u32 offset = 2u * (table->bases[n - 1] + 1u);
            newTestLetter(&ctx, 0, fet.data(), n, table->data + offset, table->counts[n - 1], &out,
                          table->wide ? 1 : 0);
          }
          auto t1 = std::chrono::steady_clock::now();
          micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
          Score& sc = scores[strokes::GroupOf(spec.name, code)];
          ++sc.total;
          for (int i = 0; ok && i < out.nCand && i < 5; ++i) {
            uint16_t got = out.cand[i].code == 0x221A ? 0x1A : out.cand[i].code;
            if (got == code) {
              sc.top5++;
              if (i == 0) sc.top1++;
              break;
            }
          }
          if (ok && out.nCand > 0 && Fold(out.cand[0].code) == Fold(code)) sc.top1Folded++;
        }
      }
    }
  }
  std::printf("%-12s %7s %7s %7s %13s\n", "group", "chars", "top-1", "top-5", "top-1 folded");
  for (const auto& [group, sc] : scores) {
    std::printf("%-12s %7d %6.1f%% %6.1f%% %12.1f%%\n", group.c_str(), sc.total, 100.0 * sc.top1 / sc.total,
                100.0 * sc.top5 / sc.total, 100.0 * sc.top1Folded / sc.total);
  }
  HandDistances(data, perShape);
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    std::printf("median time per character: %.1f us (features and matching)\n", micros[micros.size() / 2]);
  }
  return 0;
}
