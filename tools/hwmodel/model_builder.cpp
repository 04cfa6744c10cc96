/*
 * Builds the template model from a catalogue in one pass. Distorted variants of each character
 * become raw feature rows, a discriminant fitted on them is rounded to signed bytes, and the rows
 * projected with those bytes are clustered into prototypes. The prototypes are then coded by
 * segment, and each range row lists templates that pair a code with a prototype. Work runs in
 * parallel per character or per segment, but results are joined in catalogue order, so the thread
 * count does not change the model.
 */
#include "model_builder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "engine_features.h"
#include "kmeans.h"
#include "linalg.h"
#include "model_writer.h"
#include "writer_variants.h"

namespace hwmodel {
namespace {

constexpr int kWithinSamplesPerClass = 8;
constexpr int kTemplateIterations = 12;
constexpr int kCodebookIterations = 16;
// Output units per within-class standard deviation at most, and the share
// of the byte range the spread of a projected dimension may use.
constexpr double kMaxUnitsPerDeviation = 8.0;
constexpr double kHalfRange = 115.0;
// Together with kHalfRange this asks that four deviations of the widest output span at most 115
// units, which leaves a margin below 127.
constexpr double kDeviationsInHalfRange = 4.0;
constexpr double kAccPerUnit = 32768.0 / kProjScale;
// The spreads are measured on every seventh variant.
constexpr size_t kSpreadStride = 7;
// One matrix entry in this many may clip at the byte range.
constexpr size_t kClippedEntriesPer = 2000;

// Runs job(i) for i in 0..n-1 on a few threads; results go to slots of i,
// so the outcome does not depend on the order.
template <typename Job>
void Parallel(int n, int threads, Job job) {
  // The shared counter hands each index to exactly one thread. A job may write only what belongs
  // to its index and must not throw, since an exception leaving a std::thread ends the program.
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (int i = next++; i < n; i = next++) job(i);
    });
  }
  for (std::thread& th : pool) th.join();
}

struct CharSamples {
  std::vector<uint8_t> raw;  // rows of kRawDims
  int Count() const { return static_cast<int>(raw.size() / kRawDims); }
};

CharSamples TrainingSamples(const SourceChar& c, double share) {
  CharSamples out;
  // Seeding from the code alone gives a character the same variants whatever the thread or the
  // rest of the catalogue.
  strokes::Rng rng(TrainingSeed(c.code));
  // At least one variant is tried however small the share: 24 variants at 0.1 give 2, at 0.01
  // still 1.
  const int n = std::max(1, static_cast<int>(std::lround(VariantsOf(c) * share)));
  std::vector<uint8_t> raw(kRawDims);
  for (int v = 0; v < n; ++v) {
    // Takes the source shapes in turn: with 3 shapes, variants 0 to 5 use 0, 1, 2, 0, 1, 2.
    const strokes::Shape& shape = c.shapes[static_cast<size_t>(v) % c.shapes.size()];
    // Variants that yield no features are dropped, so fewer than n rows, or none, may come back.
    // The generator has advanced all the same.
    if (!RawFeatures(EngineInk(WriterVariant(shape, rng, kTrainingStyle)), raw.data())) continue;
    out.raw.insert(out.raw.end(), raw.begin(), raw.end());
  }
  return out;
}

// The discriminant directions as signed bytes, scaled so that the spread
// of every output fits the byte range with the same units for all.
std::vector<int8_t> QuantiseProjection(const Discriminant& lda, const LabelledSamples& samples, std::ostream& log) {
  const Matrix& p = lda.projection;
  double worstSpread = 0.0;
  for (int j = 0; j < kDims; ++j) {
    double sq = 0.0;
    size_t n = 0;
    for (size_t i = 0; i < samples.Count(); i += kSpreadStride, ++n) {
      const uint8_t* x = samples.Row(i);
      double y = 0.0;
      for (int k = 0; k < kRawDims; ++k) y += x[k] * p(k, j);
      // Squares are taken about zero without subtracting a mean, because the fitted directions
      // already give the samples a mean of zero.
      sq += y * y;
    }
    worstSpread = std::max(worstSpread, std::sqrt(sq / static_cast<double>(n)));
  }
  // A widest spread of 5 gives 115 / (4 * 5) = 5.75 units. A spread of 2 would give 14.375 and is
  // held at 8.
  double units = std::min(kMaxUnitsPerDeviation, kHalfRange / (kDeviationsInHalfRange * worstSpread));
  // A few entries of raw dimensions that hardly ever vary may clip.
  std::vector<double> sizes(p.a.size());
  for (size_t k = 0; k < p.a.size(); ++k) sizes[k] = std::fabs(p.a[k]);
  // With 4000 entries keep is 3998, the second largest, so just one entry lies above the limit.
  // The matrix needs at least 2000 entries, or keep would equal the size and point past the end.
  const size_t keep = sizes.size() - sizes.size() / kClippedEntriesPer;
  std::nth_element(sizes.begin(), sizes.begin() + static_cast<long>(keep), sizes.end());
  const double largest = sizes[keep];
  units = std::min(units, 127.0 / (largest * kAccPerUnit));
  log << "projection: widest spread " << worstSpread << " deviations, " << units
      << " units per deviation, largest entry " << largest * units * kAccPerUnit << "\n";
  std::vector<int8_t> m(p.a.size());
  for (size_t k = 0; k < p.a.size(); ++k) {
    // Clamped to the same size on both sides, so -128 does not occur.
    m[k] = static_cast<int8_t>(std::clamp(std::lround(p.a[k] * units * kAccPerUnit), -127l, 127l));
  }
  return m;
}

int TableDistance(const uint8_t* a, const uint8_t* b, int n) {
  int d = 0;
  for (int j = 0; j < n; ++j) d += DistanceOfDifference(static_cast<int>(a[j]) - static_cast<int>(b[j]));
  return d;
}

// Codebooks per segment over the prototypes, and each prototype's codes,
// chosen by the engine's own per-difference distance.
void QuantisePrototypes(const std::vector<uint8_t>& protos, uint32_t nProto, int threads, TemplateModelData* d) {
  // Codebooks are laid out by dimension and then code, prototype codes by segment and then
  // prototype. Each segment therefore writes its own stretch and the jobs need no lock.
  d->codebooks.assign(static_cast<size_t>(kDims) * kCodesPerSeg, 0);
  d->protoCodes.assign(static_cast<size_t>(kSegments) * nProto, 0);
  Parallel(kSegments, threads, [&](int s) {
    const int w = DimsOfSegment(s);
    const int first = FirstDimOfSegment(s);
    std::vector<uint8_t> sub(static_cast<size_t>(nProto) * w);
    for (uint32_t p = 0; p < nProto; ++p) {
      for (int j = 0; j < w; ++j)
        sub[static_cast<size_t>(p) * w + j] = protos[static_cast<size_t>(p) * kDims + first + j];
    }
    // Only the centres and their number are used. With fewer prototypes than codes, k is smaller
    // and the remaining entries stay zero, with no prototype pointing at them.
    const Clustering c = KMeans(sub.data(), static_cast<int>(nProto), w, kCodesPerSeg, kCodebookIterations);
    const int k = static_cast<int>(c.sizes.size());
    for (int code = 0; code < k; ++code) {
      for (int j = 0; j < w; ++j) {
        d->codebooks[static_cast<size_t>(first + j) * kCodesPerSeg + code] =
            c.centres[static_cast<size_t>(code) * w + j];
      }
    }
    for (uint32_t p = 0; p < nProto; ++p) {
      int best = 0, bestD = 1 << 30;
      for (int code = 0; code < k; ++code) {
        // The code is chosen again here because clustering used plain squares, while the table
        // distance grows linearly for large differences and can prefer another centre.
        const int dist = TableDistance(&sub[static_cast<size_t>(p) * w], &c.centres[static_cast<size_t>(code) * w], w);
        if (dist < bestD) {
          bestD = dist;
          best = code;
        }
      }
      d->protoCodes[static_cast<size_t>(s) * nProto + p] = static_cast<uint8_t>(best);
    }
  });
}

}  // namespace

int VariantsOf(const SourceChar& c) {
  switch (c.kind) {
    case CharKind::kHanzi: return c.common ? 24 : 12;
    case CharKind::kGesture: return 24;
    // Beyond 6 shapes the count grows with them, so at full share each shape is used at least 8
    // times: 3 shapes give 48 variants, 7 give 56.
    default: return std::max(48, 8 * static_cast<int>(c.shapes.size()));
  }
}

int PrototypesOf(const SourceChar& c) {
  switch (c.kind) {
    case CharKind::kHanzi: return c.common ? 4 : 2;
    case CharKind::kKana:
    case CharKind::kLatin: return 6;
    case CharKind::kMark: return 3;
    case CharKind::kGesture: return 2;
  }
  return 1;
}

// The code fills the low 16 bits, which are zero in the constant, so no two characters share a
// seed.
uint64_t TrainingSeed(uint16_t code) { return 0x48574D0000000000ull + code; }

std::vector<uint8_t> BuildTemplateModel(const Catalogue& cat, const BuildOptions& options, std::ostream& log) {
  const int nChars = static_cast<int>(cat.chars.size());
  std::vector<CharSamples> perChar(nChars);
  Parallel(nChars, options.threads, [&](int i) {
    // A character that shares another's templates gets no samples. Its class stays empty, it
    // yields no prototypes, and the range rows below turn to its partner.
    if (cat.chars[i].sharesWith == 0) perChar[i] = TrainingSamples(cat.chars[i], options.sampleShare);
  });
  LabelledSamples samples;
  samples.dims = kRawDims;
  samples.classes = nChars;
  // Joined in catalogue order, with the character's index as the class label.
  for (int i = 0; i < nChars; ++i) {
    samples.data.insert(samples.data.end(), perChar[i].raw.begin(), perChar[i].raw.end());
    samples.label.insert(samples.label.end(), static_cast<size_t>(perChar[i].Count()), i);
  }
  log << nChars << " characters, " << samples.Count() << " training variants\n";

  const Discriminant lda = FitDiscriminant(samples, kDims, kWithinSamplesPerClass, options.threads);
  log << "discriminant spreads: first " << lda.spread.front() << ", last " << lda.spread.back() << "\n";
  TemplateModelData model;
  model.projection = QuantiseProjection(lda, samples, log);
  const EngineProjection projection(model.projection);

  // Each character's prototypes, largest cluster first.
  std::vector<std::vector<uint8_t>> protosOf(nChars);
  // Projects with the rounded matrix rather than the fitted one, so the prototypes lie where
  // rounded projections really fall.
  Parallel(nChars, options.threads, [&](int i) {
    const CharSamples& s = perChar[i];
    const int n = s.Count();
    std::vector<uint8_t> projected(static_cast<size_t>(n) * kDims);
    for (int v = 0; v < n; ++v)
      projection.Project(&s.raw[static_cast<size_t>(v) * kRawDims], &projected[static_cast<size_t>(v) * kDims]);
    const Clustering c = KMeans(projected.data(), n, kDims, PrototypesOf(cat.chars[i]), kTemplateIterations);
    std::vector<int> order(c.sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Largest cluster first matters to rows that take only the first prototype: they get the one
    // standing for the most variants.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return c.sizes[a] > c.sizes[b]; });
    for (int k : order) {
      if (c.sizes[k] == 0) continue;
      protosOf[i].insert(protosOf[i].end(), c.centres.begin() + static_cast<long>(k) * kDims,
                         c.centres.begin() + static_cast<long>(k + 1) * kDims);
    }
  });
  // Character i owns prototypes firstProto[i] up to firstProto[i + 1]. Counts of 4, 0 and 2 give
  // 0, 4, 4, 6, so an empty character is an empty range.
  std::vector<uint32_t> firstProto(nChars + 1, 0);
  std::vector<uint8_t> protos;
  for (int i = 0; i < nChars; ++i) {
    firstProto[i] = static_cast<uint32_t>(protos.size() / kDims);
    protos.insert(protos.end(), protosOf[i].begin(), protosOf[i].end());
  }
  model.nProto = static_cast<uint32_t>(protos.size() / kDims);
  firstProto[nChars] = model.nProto;
  QuantisePrototypes(protos, model.nProto, options.threads, &model);

  for (const RangeRow& row : cat.rows) {
    RangeRowData r{row.mask, static_cast<uint32_t>(model.templateProto.size()), 0};
    for (uint16_t code : row.codes) {
      const SourceChar* c = cat.Find(code);
      // The prototypes come from the partner, while the template below keeps the code the row
      // asked for. One step is followed, so the partner must hold prototypes itself.
      if (c != nullptr && c->sharesWith != 0) c = cat.Find(c->sharesWith);
      if (c == nullptr) throw std::runtime_error("row code without a character: " + std::to_string(code));
      // Relies on Find returning a pointer into cat.chars, whose offset is the character's index.
      const size_t i = static_cast<size_t>(c - cat.chars.data());
      uint32_t last = firstProto[i + 1];
      if (row.firstPrototypeOnly) last = std::min(last, firstProto[i] + 1);
      for (uint32_t p = firstProto[i]; p < last; ++p) {
        // The cast cannot spoil a finished model, as the writer refuses more than 0xFFFF
        // prototypes.
        model.templateProto.push_back(static_cast<uint16_t>(p));
        model.templateCode.push_back(code);
      }
    }
    r.count = static_cast<uint32_t>(model.templateProto.size()) - r.first;
    model.rows.push_back(r);
  }
  model.pairs = cat.pairs;
  std::vector<uint8_t> blob = WriteTemplateModel(model);
  log << model.nProto << " prototypes, " << model.templateProto.size() << " templates, " << cat.pairs.size()
      << " traditional-simplified pairs, " << blob.size() << " bytes\n";
  if (blob.size() > kTemplateModelBound) throw std::runtime_error("the template model outgrows its bound");
  return blob;
}

}  // namespace hwmodel
