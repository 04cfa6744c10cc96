// The cost normalisers and the look-alike group capping.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/le_read.h"
#include "support/hmm_fixture.h"
#include "support/hw_ink_writer.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_extra.h"
#include "template/hw_model.h"
#include "template/hw_recognize.h"

namespace {

using hwhmm::Variant;

// 'R' and 'S' have one two-state component each: two average states.
hwhmm::ModelSpec Spec(u32 floor) {
  hwhmm::ModelSpec spec = hmmfix::Spec({{'R', {Variant{{0}, {}}}}, {'S', {Variant{{2}, {}}}}});
  // Row 2 serves an average of two states. Its values are the mean cost, the place the mean moves
  // to, and the deviation.
  spec.normalisation[2] = {1000, 30000, 100};
  spec.costFloor = floor;
  return spec;
}

// Lays the candidates out as the normalisers expect them: codes first, then as many costs. A code
// of -1 becomes 0xFFFFFFFF.
std::vector<u32> Exchange(const std::vector<i32>& codes, const std::vector<u32>& costs) {
  std::vector<u32> e;
  for (const i32 c : codes) e.push_back(static_cast<u32>(c));
  e.insert(e.end(), costs.begin(), costs.end());
  return e;
}

TEST(HwHmmNormalize, CostsMoveToTheStatisticsOfTheLeadingStateCount) {
  const std::vector<u8> model = hwhmm::WriteModel(Spec(29000));
  std::vector<u32> e = Exchange({'R', 'S', -1}, {1100, 1200, 900});
  // One deviation of 100 becomes 3,000 around 30,000: 1100 gives 33,000, 1200 gives 36,000 and 900
  // gives 27,000. The last stays below the floor of 29,000, because the floor is tested against
  // the first candidate alone. The -1 entry is moved by the same statistics, taken from 'R'.
  ASSERT_EQ(HWX_HmmNormalizeCosts(e.data(), 3, model.data()), 0);
  EXPECT_EQ(e[3], 33000u);
  EXPECT_EQ(e[4], 36000u);
  EXPECT_EQ(e[5], 27000u);

  // A floor above the first candidate's place lowers the mean until it fits.
  const std::vector<u8> high = hwhmm::WriteModel(Spec(40000));
  // Lowering the mean by 1 raises a result by 30. The first cost would land on 33,000; a mean of
  // 766 puts it 334 away and gives 40,020, so the bounds allow little overshoot.
  e = Exchange({'R', 'S'}, {1100, 1200});
  ASSERT_EQ(HWX_HmmNormalizeCosts(e.data(), 2, high.data()), 0);
  EXPECT_GE(e[2], 40000u);
  EXPECT_LT(e[2], 40100u);

  // A model without statistics for the state count leaves the costs.
  hwhmm::ModelSpec bare = Spec(29000);
  // An empty row has a deviation of 0, which can't be divided by.
  bare.normalisation[2] = {};
  const std::vector<u8> none = hwhmm::WriteModel(bare);
  e = Exchange({'R'}, {1100});
  EXPECT_EQ(HWX_HmmNormalizeCosts(e.data(), 1, none.data()), 13);
  EXPECT_EQ(e[1], 1100u);
}

TEST(HwHmmNormalize, BuiltinStatisticsCentreTheMeanCost) {
  const std::vector<u8> model = hwhmm::WriteModel(Spec(29000));
  // Row 2 again, as both characters average two states.
  const u32 mean = kHmmCostStatistics[2].mean;
  std::vector<u32> e = Exchange({'R', 'S'}, {mean, mean + kHmmCostStatistics[2].deviation});
  ASSERT_EQ(HWX_HmmNormalizeCostsBuiltin(e.data(), 2, model.data()), 0);
  EXPECT_EQ(e[2], 30000u);
  EXPECT_EQ(e[3], 33000u) << "one deviation is 3,000";

  // Classes outside the table use its nearest end: 0 takes row 1 and 200 takes row 75.
  struct Case {
    u32 stateClass;
    u32 row;
  } cases[] = {{1, 1}, {40, 40}, {75, 75}, {0, 1}, {200, 75}};
  for (const Case& c : cases) {
    u32 cost = kHmmCostStatistics[c.row].mean;
    ASSERT_EQ(HWX_NormalizeByStateClass(&cost, 1, c.stateClass), 0);
    EXPECT_EQ(cost, 30000u) << c.stateClass;
  }
  // The deviation is a divisor, so a zero in one row would break that state class.
  for (u32 a = 0; a < HW_HMM_NORM_ROWS; ++a) EXPECT_GT(kHmmCostStatistics[a].deviation, 0u) << a;
}

const u8* BuiltinHmm() { return _HWModel + HWX_DeclaredModelSize(_HWModel); }

TEST(HwHmmNormalize, BuiltinModelCarriesTheMeasuredStatistics) {
  // The model's own rows and the built-in table come from one measurement.
  for (u32 a = 0; a < HW_HMM_NORM_ROWS; ++a) {
    // Rows start at byte 68 and take six bytes, three little-endian u16: mean, target place,
    // deviation. Row 2 is therefore at byte 80.
    const u8* row = BuiltinHmm() + 68 + 6 * a;
    EXPECT_EQ(ReadU16LE(row), kHmmCostStatistics[a].mean) << a;
    EXPECT_EQ(ReadU16LE(row + 2), 30000u) << a;
    EXPECT_EQ(ReadU16LE(row + 4), kHmmCostStatistics[a].deviation) << a;
  }
}

TEST(HwHmmNormalize, BuiltinModelNormalisesVerifiedCandidatesInOrder) {
  // 十 written as a pen would, checked against itself and three relatives.
  const std::vector<u16> ink = HWInkOf({HWLine(40, 120, 215, 118, 60), HWLine(128, 30, 126, 230, 70)});
  const u16 codes[] = {0x5341, 0x5E72, 0x571F, 0x738B};
  constexpr u32 n = 4;
  auto scratch = std::make_unique<HWHmmScratch>();
  std::vector<u32> e(2 * n);
  for (u32 i = 0; i < n; ++i) e[i] = codes[i];
  ASSERT_NE(HWX_HmmVerify(scratch.get(), ink.data(), e.data(), n, BuiltinHmm()), 0u);
  // Candidates in the verifier's order, the right one first.
  std::vector<std::pair<u32, u32>> byCost;
  // The cost comes first in the pair so that sorting goes by cost, with ties settled by code.
  for (u32 i = 0; i < n; ++i) byCost.emplace_back(e[n + i], codes[i]);
  std::sort(byCost.begin(), byCost.end());
  ASSERT_EQ(byCost[0].second, 0x5341u);
  for (u32 i = 0; i < n; ++i) {
    // Codes and costs are written back in sorted order because the normaliser takes its statistics
    // and floor from the candidate in front.
    e[i] = byCost[i].second;
    e[n + i] = byCost[i].first;
    // A candidate without a score would carry a marker instead of a cost, and normalising that
    // would mean nothing.
    ASSERT_LT(e[n + i], hwhmm::kNoScore) << i;
  }
  ASSERT_EQ(HWX_HmmNormalizeCosts(e.data(), n, BuiltinHmm()), 0);
  // Within three deviations (3,000 each) of the common offset.
  EXPECT_GE(e[n], 21000u);
  EXPECT_LE(e[n], 39000u);
  for (u32 i = 1; i < n; ++i) {
    EXPECT_LE(e[n + i - 1], e[n + i]) << i;
    // Equal raw costs may stay equal, but different ones must not collapse into the same value.
    if (byCost[i - 1].first < byCost[i].first) {
      EXPECT_LT(e[n + i - 1], e[n + i]) << i;
    }
  }
}

TEST(HwHmmNormalize, LookalikesAreHeldNearTheGroupsBest) {
  const std::vector<i32> codes = {'o', 'x', '0', 'O', 'i', ':'};
  std::vector<u32> costs = {100, 50, 300, 200, 700, 400};
  // 'o', 'O' and '0' form a group with best cost 100. By rising cost the others are capped 10
  // further each: 'O' drops from 200 to 110 and '0' from 300 to 120. 'i' is held to 410 by ':' at
  // 400, and 'x' has no partner here.
  HWX_CapLookalikeGroups(codes.data(), costs.data(), 6, 10);
  EXPECT_EQ(costs, (std::vector<u32>{100, 50, 120, 110, 410, 400}));
  // Only the first ten candidates form groups.
  std::vector<i32> far(12, 'x');
  far[0] = 'z';
  // 'Z' sits at index 11, past the limit. Inside it, 'z' with cost 10 and a step of 0 would pull
  // it down to 10.
  far[11] = 'Z';
  std::vector<u32> farCosts(12, 500);
  farCosts[0] = 10;
  HWX_CapLookalikeGroups(far.data(), farCosts.data(), 12, 0);
  EXPECT_EQ(farCosts[11], 500u);
  // Read as little-endian u16, the second halves are 0x0201 for a and 0x0102 for b, so b sorts
  // first. Comparing byte by byte would give the opposite order.
  const u8 a[4] = {9, 0, 1, 2};
  const u8 b[4] = {0, 0, 2, 1};
  EXPECT_LT(HWX_CompareSecondHalf(b, a), 0);
}

TEST(HwHmmNormalize, BadInputIsRefusedWithTheCostsUntouched) {
  std::vector<u8> model = hwhmm::WriteModel(Spec(29000));
  std::vector<u8> wrong = model;
  wrong[5] = 'x';
  std::vector<u8> shortModel = model;
  hmmfix::SetWord(shortModel, 0, 100);
  struct Case {
    const char* what;
    bool nullExchange;
    u32 n;
    const u8* model;
  } cases[] = {
      {"a null exchange", true, 1, model.data()},
      {"no candidates", false, 0, model.data()},
      {"more than 30 candidates", false, 31, model.data()},
      {"a wrong magic", false, 1, wrong.data()},
      {"a null model", false, 1, nullptr},
      {"a model shorter than its header", false, 1, shortModel.data()},
  };
  for (const Case& c : cases) {
    // Room for 31 candidates with their costs, 62 slots, so the oversized case stays within the
    // buffer. The fill value reveals a write.
    std::vector<u32> e(64, 1234);
    e[0] = 'R';
    u32* x = c.nullExchange ? nullptr : e.data();
    EXPECT_EQ(HWX_HmmNormalizeCosts(x, c.n, c.model), 13) << c.what;
    EXPECT_EQ(HWX_HmmNormalizeCostsBuiltin(x, c.n, c.model), 13) << c.what;
    // Slot n holds the first cost. With n = 0 that would be the slot with 'R', so slot 1 is
    // checked instead.
    EXPECT_EQ(e[c.n == 0 ? 1 : c.n], 1234u) << c.what;
  }
  EXPECT_EQ(HWX_NormalizeByStateClass(nullptr, 1, 3), 13);
  u32 cost = 5;
  // One more than the limit of 30 candidates. The count must be refused before the costs are read,
  // as there is a single one here.
  EXPECT_EQ(HWX_NormalizeByStateClass(&cost, 31, 3), 13);
  EXPECT_EQ(cost, 5u);
}

}  // namespace
