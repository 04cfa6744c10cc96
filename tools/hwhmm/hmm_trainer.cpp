/*
 * Builds a complete ModelSpec from stroke shapes in stages that feed one another. Samples runs
 * distorted ink through the engine twice: first under a plain codebook to learn codewords, then
 * under the learned one to get the symbols that are counted. Source strokes are clustered into
 * shared types, and the labelled frames then set each type's state count, durations and emissions.
 * Finally every shape becomes a chain of type numbers and connector bytes. Fixed seeds and ordered
 * gathering keep the result the same for any thread count.
 */
#include "hmm_trainer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>

#include "distort.h"
#include "hmm_frames.h"
#include "template/hw_rerank.h"
#include "writer_variants.h"

namespace hwhmm {

namespace {

constexpr u32 kPenDown = kStepCodewords;
constexpr u32 kMaxVariants = 6;
constexpr u32 kMaxStates = 8;
// Each halving of probability costs 20, so the 255 ceiling is reached near 2^-12.75.
constexpr double kCostScale = 20.0;
// Added to every symbol's count, so a symbol never seen in a state still gets a usable
// probability.
constexpr double kSmoothing = 0.3;
constexpr u32 kDescriptorPoints = 8;
// Eight points give seven directions of two numbers each, plus one length term: 15 values.
constexpr u32 kDescriptorDims = 2 * (kDescriptorPoints - 1) + 1;
constexpr double kLengthWeight = 2.0;
constexpr u32 kStrokesPerType = 6;
constexpr u32 kMaxTypes = 1500;
constexpr int kKMeansRounds = 12;
// Splits the transition pairs: 1 to 15 serve component states, and multiples of 16 serve
// connectors, whose byte has only four bits for the pair.
constexpr u8 kConnectorPairBase = 16;

// Probability 1 costs 0 and 0.5 costs 20; probability 0 gives an infinite value that the clamp
// turns into 255.
u8 Cost(double p) {
  const double c = -kCostScale * std::log2(p);
  return static_cast<u8>(std::min(255.0, std::max(0.0, std::round(c))));
}

// Stay and leave costs of a state held d frames on average.
std::array<u8, 2> DurationPair(double d) {
  // A state that stays with probability p lasts 1 / (1 - p) frames on average, so d = 4 gives stay
  // 0.75 and costs {8, 40}. Near or below one frame the formula would reach zero or go negative,
  // so stay is held at 0.1, costing {66, 3}.
  const double stay = d <= 1.05 ? 0.1 : 1.0 - 1.0 / d;
  return {Cost(stay), Cost(1.0 - stay)};
}

// A ink of one training variant: the shape with the training distortion,
// strokes kept one to one so that frames carry their stroke.
std::vector<u16> VariantInk(const strokes::Shape& shape, strokes::Rng& rng) {
  return hwmodel::EngineInk(strokes::Distort(shape, rng, strokes::kTrainingDistortion));
}

struct Sample {
  u32 character;
  u32 shape;
  LabelledFrames frames;
};

// Every variant of every shape, through the engine's features with the
// given model's codebook; a variant whose strokes did not survive as
// written is left out.
std::vector<Sample> Samples(const std::vector<TrainChar>& chars, const TrainOptions& o, const std::vector<u8>& model) {
  std::vector<std::vector<Sample>> parts(static_cast<std::size_t>(std::max(1, o.threads)));
  std::vector<std::thread> pool;
  for (std::size_t t = 0; t < parts.size(); ++t) {
    pool.emplace_back([&, t] {
      // Thread t takes every parts.size()-th character and writes only to parts[t], so no lock is
      // needed.
      for (std::size_t c = t; c < chars.size(); c += parts.size()) {
        const std::size_t shapes = std::min<std::size_t>(chars[c].shapes.size(), kMaxVariants);
        for (std::size_t s = 0; s < shapes; ++s) {
          // Seeded per shape and not per thread, so the ink does not depend on how characters are
          // shared out. The variants of a shape draw on from the same generator, and one that is
          // dropped has still used its numbers.
          strokes::Rng rng(HmmTrainingSeed(chars[c].code, static_cast<u32>(s)));
          for (int v = 0; v < o.variants; ++v) {
            Sample sample{static_cast<u32>(c), static_cast<u32>(s), {}};
            if (!EngineFrames(VariantInk(chars[c].shapes[s], rng), model, &sample.frames)) continue;
            // Labels are later read as source stroke numbers, which only holds when the stroke
            // counts agree.
            if (sample.frames.strokes != chars[c].shapes[s].size()) continue;
            parts[t].push_back(std::move(sample));
          }
        }
      }
    });
  }
  for (std::thread& th : pool) th.join();
  std::vector<Sample> all;
  // Puts the samples back in character order. All samples of a character sit in one part, so their
  // shape and variant order survives, and the list is the same for any thread count.
  for (std::size_t c = 0; c < chars.size(); ++c) {
    for (std::vector<Sample>& p : parts) {
      for (Sample& s : p) {
        if (s.character == c) all.push_back(std::move(s));
      }
    }
  }
  return all;
}

// k-means from the given centres, assigning by squared distance, the first
// centre on ties; answers each point's centre.
std::vector<u32> KMeans(const std::vector<std::vector<double>>& points, std::vector<std::vector<double>>& centres,
                        int rounds, int threads) {
  std::vector<u32> owner(points.size(), 0);
  const std::size_t dims = centres.empty() ? 0 : centres[0].size();
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::thread> pool;
    const std::size_t parts = static_cast<std::size_t>(std::max(1, threads));
    for (std::size_t t = 0; t < parts; ++t) {
      pool.emplace_back([&, t] {
        for (std::size_t i = t; i < points.size(); i += parts) {
          // Negative means no centre tried yet; the strict comparison below then keeps the earlier
          // centre on a tie.
          double best = -1;
          for (std::size_t k = 0; k < centres.size(); ++k) {
            double d = 0;
            for (std::size_t j = 0; j < dims; ++j) d += (points[i][j] - centres[k][j]) * (points[i][j] - centres[k][j]);
            if (best < 0 || d < best) {
              best = d;
              owner[i] = static_cast<u32>(k);
            }
          }
        }
      });
    }
    // Summing starts only after every owner is written, and runs on one thread in point order so
    // that floating-point rounding does not vary with the thread count.
    for (std::thread& th : pool) th.join();
    std::vector<std::vector<double>> sum(centres.size(), std::vector<double>(dims, 0));
    std::vector<u32> count(centres.size(), 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
      ++count[owner[i]];
      for (std::size_t j = 0; j < dims; ++j) sum[owner[i]][j] += points[i][j];
    }
    for (std::size_t k = 0; k < centres.size(); ++k) {
      if (count[k] == 0) continue;  // an empty centre keeps its place
      for (std::size_t j = 0; j < dims; ++j) centres[k][j] = sum[k][j] / count[k];
    }
  }
  // These owners were chosen before the last move of the centres. TrainModel uses only the owners
  // and TrainCodebook only the centres, so neither depends on the two matching.
  return owner;
}

// 28 step codewords over the pen-down steps: directions at the median
// length and at a third of it, and no movement, refined by k-means.
std::array<std::array<i16, 2>, kCodebookEntries> TrainCodebook(const std::vector<Sample>& samples, int threads) {
  std::vector<std::vector<double>> steps;
  u64 seen = 0;
  for (const Sample& s : samples) {
    for (std::size_t i = 0; i < s.frames.steps.size(); ++i) {
      // Odd labels are pen-up gaps. They are rejected before the counter moves, so exactly every
      // fifth pen-down step is kept, starting with the first.
      if (s.frames.labels[i] % 2 != 0 || seen++ % 5 != 0) continue;
      steps.push_back({static_cast<double>(s.frames.steps[i].dx), static_cast<double>(s.frames.steps[i].dy)});
    }
  }
  std::vector<double> lengths;
  for (const auto& p : steps) lengths.push_back(std::hypot(p[0], p[1]));
  std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2), lengths.end());
  // The element at n / 2 after the partial sort; with no steps, the radius falls back to that of
  // the plain codebook in TrainModel.
  const double median = lengths.empty() ? 1000.0 : lengths[lengths.size() / 2];
  std::vector<std::vector<double>> centres;
  const double pi = std::acos(-1.0);
  for (int k = 0; k < 19; ++k)
    centres.push_back({median * std::cos(2 * pi * k / 19), median * std::sin(2 * pi * k / 19)});
  // The inner ring of 8 joins the outer 19 and the zero step to make 28 starting centres. A median
  // of 900 puts the rings at 900 and 300.
  for (int k = 0; k < 8; ++k) {
    centres.push_back({median / 3 * std::cos(2 * pi * k / 8), median / 3 * std::sin(2 * pi * k / 8)});
  }
  centres.push_back({0, 0});
  KMeans(steps, centres, kKMeansRounds, threads);
  std::array<std::array<i16, 2>, kCodebookEntries> book{};
  // Entries past the step codewords, if the book has them, keep their zero value.
  for (u32 k = 0; k < kStepCodewords; ++k) {
    book[k] = {static_cast<i16>(std::lround(centres[k][0])), static_cast<i16>(std::lround(centres[k][1]))};
  }
  return book;
}

// A stroke's shape: the directions between eight points spread by arc
// length, and its length against the character's size.
std::vector<double> Descriptor(const strokes::Shape& shape, std::size_t s) {
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const strokes::Stroke& st : shape) {
    for (const strokes::Point& p : st) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  // Measured over the whole character, so a short stroke stays short relative to its neighbours;
  // the floor of 1 keeps a lone dot from dividing by zero.
  const double size = std::max(1.0, std::max(maxX - minX, maxY - minY));
  const strokes::Stroke& st = shape[s];
  std::vector<double> arc(1, 0.0);
  for (std::size_t i = 1; i < st.size(); ++i)
    arc.push_back(arc.back() + std::hypot(st[i].x - st[i - 1].x, st[i].y - st[i - 1].y));
  const double total = arc.back();
  std::vector<strokes::Point> at;
  for (u32 k = 0; k < kDescriptorPoints; ++k) {
    // A stroke of length 700 is sampled at 0, 100, up to 700, so the pace of the original points
    // does not matter.
    const double want = total * k / (kDescriptorPoints - 1);
    std::size_t i = 1;
    while (i + 1 < st.size() && arc[i] < want) ++i;
    // A single point has no segment to interpolate on; repeating it makes every direction zero.
    if (st.size() < 2) {
      at.push_back(st.front());
      continue;
    }
    const double span = arc[i] - arc[i - 1];
    // Repeated points give a segment of no length, where the fraction is taken as 0.
    const double f = span > 0 ? std::clamp((want - arc[i - 1]) / span, 0.0, 1.0) : 0.0;
    at.push_back({st[i - 1].x + f * (st[i].x - st[i - 1].x), st[i - 1].y + f * (st[i].y - st[i - 1].y)});
  }
  std::vector<double> d;
  for (u32 k = 0; k + 1 < kDescriptorPoints; ++k) {
    const double dx = at[k + 1].x - at[k].x;
    const double dy = at[k + 1].y - at[k].y;
    const double len = std::hypot(dx, dy);
    // Unit vectors keep the direction terms free of size, which enters only through the last
    // value.
    d.push_back(len > 0 ? dx / len : 0.0);
    d.push_back(len > 0 ? dy / len : 0.0);
  }
  // The 0.05 keeps the logarithm finite for a dot, which gets about -6; a stroke as long as the
  // character's larger side gets about 0.1.
  d.push_back(kLengthWeight * std::log(total / size + 0.05));
  return d;
}

// Eight-way direction of the pen-up jump after stroke s of the source shape.
u8 JumpDirection(const strokes::Shape& shape, std::size_t s) {
  // The caller must make sure that stroke s + 1 exists.
  const strokes::Point a = shape[s].back();
  const strokes::Point b = shape[s + 1].front();
  const double pi = std::acos(-1.0);
  const double angle = std::atan2(b.y - a.y, b.x - a.x);
  // The sector runs from -4 to 4. The double remainder turns -2 into 6, and sends both -4 and 4 to
  // 4.
  const long sector = std::lround(angle / (pi / 4));
  return static_cast<u8>(((sector % 8) + 8) % 8);
}

// Strokes are stored flat in character, shape and stroke order, so stroke k of a shape is at that
// shape's first index plus k.
struct Instances {
  std::vector<std::vector<double>> descriptors;
  std::vector<u32> first;  // per character and shape: index of its first stroke instance
};

}  // namespace

// The shift keeps the code clear of the shape number, so different pairs give different seeds
// while shape stays below 2^20.
u64 HmmTrainingSeed(u16 code, u32 shape) { return 0x484D4D00ull ^ (static_cast<u64>(code) << 20) ^ shape; }

std::vector<TrainChar> TrainingChars(const hwmodel::Catalogue& cat) {
  // The ordered map yields ascending codes, the order ModelSpec asks of its characters.
  std::map<u16, TrainChar> byCode;
  for (const hwmodel::SourceChar& c : cat.chars) {
    u16 code = c.code;
    HWX_FoldForVerify(&code, 1);
    if (HWX_IsVerifiableCode(code) == 0 || c.shapes.empty()) continue;
    // Source characters that fold to the same code share one entry, and the limit of six shapes
    // applies to them together.
    TrainChar& t = byCode[code];
    t.code = code;
    for (const strokes::Shape& s : c.shapes) {
      if (t.shapes.size() < kMaxVariants) t.shapes.push_back(s);
    }
  }
  std::vector<TrainChar> chars;
  for (auto& [code, t] : byCode) chars.push_back(std::move(t));
  return chars;
}

ModelSpec TrainModel(const std::vector<TrainChar>& chars, const TrainOptions& options, std::ostream& log) {
  ModelSpec spec;
  const char text[] = "halcyon hmm";
  // The terminating zero is not copied; the rest of the field is already zero.
  std::copy(text, text + sizeof text - 1, spec.text.begin());
  // Gives every pair a two-frame default; the pairs that components and connectors refer to are
  // overwritten further down.
  for (auto& p : spec.transitions) p = DurationPair(2.0);
  // All tables start uniform. Only the first eight, one per jump direction, are replaced by
  // counted costs.
  spec.connectorTables.assign(kConnectorTables, std::vector<u8>(kSymbols, Cost(1.0 / kSymbols)));

  // Pass 1: steps under a plain codebook, for the codewords.
  for (u32 k = 0; k < kStepCodewords; ++k) {
    const double a = 2 * std::acos(-1.0) * k / kStepCodewords;
    spec.codebook[k] = {static_cast<i16>(std::lround(1000 * std::cos(a))),
                        static_cast<i16>(std::lround(1000 * std::sin(a)))};
  }
  // The features need only the codebook and feature words, so the spec can be written before it
  // has components or characters.
  std::vector<Sample> samples = Samples(chars, options, WriteModel(spec));
  spec.codebook = TrainCodebook(samples, options.threads);
  // The first symbols refer to the plain codewords and cannot be counted. The same seeds bring
  // back the same ink, now coded with the trained ones.
  samples = Samples(chars, options, WriteModel(spec));
  log << "hmm: " << chars.size() << " characters, " << samples.size() << " training variants\n";

  // Component types: every source stroke, clustered by shape and length.
  Instances inst;
  for (const TrainChar& c : chars) {
    for (std::size_t s = 0; s < std::min<std::size_t>(c.shapes.size(), kMaxVariants); ++s) {
      inst.first.push_back(static_cast<u32>(inst.descriptors.size()));
      for (std::size_t k = 0; k < c.shapes[s].size(); ++k) inst.descriptors.push_back(Descriptor(c.shapes[s], k));
    }
  }
  // 600 strokes give 100 types, fewer than six still give one, and 9,000 or more stop at 1,500.
  const u32 types = std::clamp<u32>(static_cast<u32>(inst.descriptors.size()) / kStrokesPerType, 1, kMaxTypes);
  std::vector<std::vector<double>> centres;
  // Starting centres are real strokes taken at even spacing, so at least one stroke is required;
  // 600 strokes and 100 types use 0, 6, 12 and so on.
  for (u32 k = 0; k < types; ++k) centres.push_back(inst.descriptors[k * inst.descriptors.size() / types]);
  const std::vector<u32> typeOf = KMeans(inst.descriptors, centres, kKMeansRounds, options.threads);
  // Running total of shapes before each character: shape counts 2, 3, 1 give 0, 2, 5. The cap must
  // match the one used when filling inst.first, or strokeType would look up the wrong shape.
  std::vector<u32> shapeIndex(chars.size(), 0);
  for (std::size_t c = 1; c < chars.size(); ++c) {
    shapeIndex[c] =
        shapeIndex[c - 1] + static_cast<u32>(std::min<std::size_t>(chars[c - 1].shapes.size(), kMaxVariants));
  }
  auto strokeType = [&](u32 c, u32 s, u32 k) { return typeOf[inst.first[shapeIndex[c] + s] + k]; };

  // Frames per instance of each type, and of each pen-up jump by direction.
  std::vector<double> typeFrames(types, 0);
  std::vector<double> typeCount(types, 0);
  std::vector<double> gapFrames(8, 0);
  std::vector<double> gapCount(8, 0);
  for (const Sample& smp : samples) {
    const strokes::Shape& shape = chars[smp.character].shapes[smp.shape];
    std::vector<u32> perLabel(2 * shape.size(), 0);
    // The clamp sends any larger label, including one that wrapped below zero, to the last slot:
    // the gap after the final stroke, which is not read.
    for (const u32 l : smp.frames.labels) ++perLabel[std::min<std::size_t>(l, perLabel.size() - 1)];
    for (u32 k = 0; k < shape.size(); ++k) {
      const u32 t = strokeType(smp.character, smp.shape, k);
      typeFrames[t] += perLabel[2 * k];
      typeCount[t] += 1;
      if (k + 1 < shape.size()) {
        gapFrames[JumpDirection(shape, k)] += perLabel[2 * k + 1];
        gapCount[JumpDirection(shape, k)] += 1;
      }
    }
  }
  std::vector<u32> states(types, 1);
  for (u32 t = 0; t < types; ++t) {
    const double mean = typeCount[t] > 0 ? typeFrames[t] / typeCount[t] : 2.0;
    // About one state per two frames: a mean of 7 gives 4 states of 1.75 frames. A mean of 40 is
    // cut to 8 states of 5 frames.
    states[t] = std::clamp<u32>(static_cast<u32>(std::lround(mean * 0.5)), 1, kMaxStates);
    const double perState = mean / states[t];
    // The pair number is the duration in quarter frames, so 1.75 frames is pair 7 and 5 frames is
    // capped at 15. Types that share a pair write the same values to it.
    const u32 pair = std::clamp<u32>(static_cast<u32>(std::lround(perState * 4)), 1, kConnectorPairBase - 1);
    spec.transitions[pair] = DurationPair(pair / 4.0);
  }

  // Emissions: each stroke's frames shared evenly over its states; each
  // gap's frames to the connector of its direction.
  std::vector<std::vector<std::array<double, kSymbols>>> counts(types);
  for (u32 t = 0; t < types; ++t) counts[t].assign(states[t], std::array<double, kSymbols>{});
  std::vector<std::array<double, kSymbols>> gapCounts(8, std::array<double, kSymbols>{});
  for (const Sample& smp : samples) {
    const strokes::Shape& shape = chars[smp.character].shapes[smp.shape];
    std::vector<std::vector<u8>> byLabel(2 * shape.size());
    for (std::size_t i = 0; i < smp.frames.labels.size(); ++i) {
      byLabel[std::min<std::size_t>(smp.frames.labels[i], byLabel.size() - 1)].push_back(smp.frames.symbols[i]);
    }
    for (u32 k = 0; k < shape.size(); ++k) {
      const u32 t = strokeType(smp.character, smp.shape, k);
      const std::vector<u8>& f = byLabel[2 * k];
      // Seven frames over four states fall 2, 2, 2, 1. The index stays below the state count, and
      // a stroke with no frames skips the loop, so there is no division by zero.
      for (std::size_t i = 0; i < f.size(); ++i) counts[t][i * states[t] / f.size()][f[i]] += 1;
      if (k + 1 < shape.size()) {
        for (const u8 sym : byLabel[2 * k + 1]) gapCounts[JumpDirection(shape, k)][sym] += 1;
      }
    }
  }
  for (u32 t = 0; t < types; ++t) {
    Component comp;
    const double mean = typeCount[t] > 0 ? typeFrames[t] / typeCount[t] : 2.0;
    // Must repeat the rounding used when the transitions were filled, or the states would name a
    // pair that was left at its default.
    const u8 pair = static_cast<u8>(
        std::clamp<u32>(static_cast<u32>(std::lround(mean / states[t] * 4)), 1, kConnectorPairBase - 1));
    for (u32 j = 0; j < states[t]; ++j) {
      // A state with no frames ends up with equal costs, because smoothing alone gives each symbol
      // 1 / kSymbols.
      double total = 0;
      for (const double c : counts[t][j]) total += c;
      std::vector<u8> e(kSymbols);
      for (u32 sym = 0; sym < kSymbols; ++sym)
        e[sym] = Cost((counts[t][j][sym] + kSmoothing) / (total + kSmoothing * kSymbols));
      comp.emission.push_back(e);
      comp.transitionClass.push_back(pair);
    }
    spec.components.push_back(comp);
  }
  for (u32 d = 0; d < 8; ++d) {
    double total = 0;
    for (const double c : gapCounts[d]) total += c;
    for (u32 sym = 0; sym < kSymbols; ++sym) {
      spec.connectorTables[d][sym] = Cost((gapCounts[d][sym] + kSmoothing) / (total + kSmoothing * kSymbols));
    }
    // A direction with no observed jumps is treated as lasting one frame.
    const double mean = gapCount[d] > 0 ? std::max(1.0, gapFrames[d] / gapCount[d]) : 1.0;
    // Direction 0 uses pair 16 and direction 7 uses pair 128, clear of the component pairs.
    spec.transitions[kConnectorPairBase * (d + 1)] = DurationPair(mean);
  }

  // Characters: one chain per shape.
  for (u32 c = 0; c < chars.size(); ++c) {
    Character ch;
    ch.code = chars[c].code;
    for (u32 s = 0; s < std::min<std::size_t>(chars[c].shapes.size(), kMaxVariants); ++s) {
      const strokes::Shape& shape = chars[c].shapes[s];
      Variant v;
      for (u32 k = 0; k < shape.size(); ++k) {
        // The connector added below packs both lookups into a byte: direction 2 gives 0x32,
        // meaning table 2 and pair 48. The last stroke gets none, which leaves one connector fewer
        // than components.
        v.components.push_back(static_cast<u16>(strokeType(c, s, k)));
        if (k + 1 < shape.size())
          v.connectors.push_back(static_cast<u8>(JumpDirection(shape, k) | ((JumpDirection(shape, k) + 1) << 4)));
      }
      ch.variants.push_back(v);
    }
    spec.characters.push_back(ch);
  }
  u64 totalStates = 0;
  for (const u32 s : states) totalStates += s;
  log << "hmm: " << types << " components of " << totalStates << " states, codebook median step kept\n";
  return spec;
}

}  // namespace hwhmm
