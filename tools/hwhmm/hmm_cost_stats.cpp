/*
 * Measures what the HMM verifier charges for the right character and turns it into normalisation
 * rows. MeasureCostStatistics writes varied samples of each character, scores them through
 * TrueCost and sums the costs under the character's average state count, which it reads from the
 * tables loaded into the scratch at the start. NormalisationRows then narrows the resulting means
 * and deviations to the model's 16-bit fields.
 */
#include "hmm_cost_stats.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "template/hw_hmm.h"
#include "template/hw_hmm_extra.h"
#include "template/hw_post.h"
#include "template/hw_rerank.h"
#include "writer_variants.h"

namespace hwhmm {
namespace {

constexpr std::size_t kShapesPerChar = 2;
constexpr int kSamplesPerShape = 2;
constexpr double kMinSamples = 8;
constexpr i32 kFrameSide = 255;
constexpr i32 kMaxInk = 2048;
constexpr u16 kNormOffset = 30000;
constexpr u64 kSeedTag = 0x4E4F524Dull;  // apart from the trainer's seeds

struct Moments {
  double n = 0, sum = 0, squares = 0;
};

// The verifier's cost of code on ink, or -1 when it cannot score it.
i64 TrueCost(const std::vector<u16>& ink, u16 code, const std::vector<u8>& model, HWHmmScratch* scratch) {
  std::vector<u16> framed(2 * kMaxInk + 4, 0);
  if (HWX_CopyInkToFrame(framed.data(), ink.data(), -1, kMaxInk, kFrameSide) == 0) return -1;
  // A pair of code and cost. The cost starts at the largest u32, so a call that leaves it
  // untouched counts as no score.
  u32 exchange[2] = {code, 0xFFFFFFFFu};
  if (HWX_HmmVerify(scratch, framed.data(), exchange, 1, model.data()) == 0 || exchange[1] >= kNoScore) return -1;
  return exchange[1];
}

// Saturates instead of wrapping: 70000 becomes 65535, not 4464.
u16 Narrow(u32 v) { return static_cast<u16>(std::min<u32>(v, 0xFFFFu)); }

}  // namespace

CostMeasurement MeasureCostStatistics(const std::vector<TrainChar>& chars, const std::vector<u8>& model) {
  auto scratch = std::make_unique<HWHmmScratch>();
  if (HWX_LoadHmmModel(model.data(), &scratch->tables) != 0) throw std::runtime_error("the HMM model does not load");
  std::vector<Moments> rows(kNormRows);
  for (const TrainChar& c : chars) {
    const u16 codes[1] = {c.code};
    const u32 a = HWX_HmmAverageStates(codes, 1, &scratch->tables);
    const std::size_t shapes = std::min(c.shapes.size(), kShapesPerChar);
    for (std::size_t s = 0; s < shapes; ++s) {
      // One generator serves all samples of a shape, so they differ from each other, while the
      // seed depends only on the code and shape index and not on the order of the characters.
      strokes::Rng rng(kSeedTag ^ HmmTrainingSeed(c.code, static_cast<u32>(s)));
      for (int v = 0; v < kSamplesPerShape; ++v) {
        const strokes::Ink ink = hwmodel::WriterVariant(c.shapes[s], rng, hwmodel::kTrainingStyle);
        const i64 cost = TrueCost(hwmodel::EngineInk(ink), c.code, model, scratch.get());
        if (cost < 0) continue;
        rows[a].n += 1;
        rows[a].sum += static_cast<double>(cost);
        rows[a].squares += static_cast<double>(cost) * static_cast<double>(cost);
      }
    }
  }
  CostMeasurement m;
  std::array<bool, kNormRows> measured{};
  for (u32 a = 0; a < kNormRows; ++a) {
    // A character adds at most 2 x 2 = 4 samples, so a measured row rests on at least two entries
    // of chars.
    if (rows[a].n < kMinSamples) continue;
    const double mean = rows[a].sum / rows[a].n;
    // Mean of squares less square of the mean. Four costs of 10 and four of 14 give 148 - 144 = 4,
    // a deviation of 2. Rounding can push the difference just below zero, hence the clamp before
    // the root.
    const double deviation = std::sqrt(std::max(0.0, rows[a].squares / rows[a].n - mean * mean));
    m.rows[a] = {static_cast<u32>(std::lround(mean)), std::max<u32>(1, static_cast<u32>(std::lround(deviation)))};
    measured[a] = true;
    ++m.measuredRows;
  }
  for (u32 a = 0; a < kNormRows; ++a) {
    if (measured[a]) continue;
    // Searches outwards and tries the lower side first: with rows 10 and 14 measured, row 12
    // copies row 10. Only measured rows are copied, so a borrowed value is not passed on; with
    // none measured, the rows stay zero.
    for (u32 d = 1; d < kNormRows; ++d) {
      if (a >= d && measured[a - d]) {
        m.rows[a] = m.rows[a - d];
        break;
      }
      if (a + d < kNormRows && measured[a + d]) {
        m.rows[a] = m.rows[a + d];
        break;
      }
    }
  }
  return m;
}

std::array<NormRow, kNormRows> NormalisationRows(const CostMeasurement& m) {
  std::array<NormRow, kNormRows> out{};
  for (u32 a = 0; a < kNormRows; ++a) out[a] = {Narrow(m.rows[a].mean), kNormOffset, Narrow(m.rows[a].deviation)};
  return out;
}

}  // namespace hwhmm
