// Component-level recognition: every shared component scored alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/le_read.h"
#include "support/hmm_fixture.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_extra.h"

namespace {

using hmmfix::Ink;

const std::vector<std::pair<u16, u16>> kHorizontal = {{20, 100}, {60, 100}, {100, 100}, {140, 100}, {180, 100}};

// The character 'R' merely completes the model. What the tests score are the eight shared
// components that the fixture supplies.
std::vector<u8> Model() { return hwhmm::WriteModel(hmmfix::Spec({{'R', {hwhmm::Variant{{0}, {}}}}})); }

// Reads the k-th little-endian u16 of the output, whichever layout the mode has produced.
u16 At(const std::vector<u8>& out, u32 k) { return ReadU16LE(out.data() + 2 * k); }

TEST(HwHmmComponents, ComponentsRankByTheirPathCost) {
  const std::vector<u8> model = Model();
  const std::vector<u16> ink = Ink({kHorizontal});
  auto scratch = std::make_unique<HWHmmScratch>();
  std::vector<u8> out(8 * sizeof(HWHmmComponentScore));

  // In and out: the capacity goes in and the number of results comes out, so it has to be set
  // again before the next call.
  u32 count = 8;
  ASSERT_EQ(HWX_HmmRecognizeComponents(scratch.get(), model.data(), ink.data(), out.data(), &count,
                                       HW_HMM_SCORE_ALL | HW_HMM_RETURN_RECORDS, 0, 0),
            0);
  ASSERT_EQ(count, 8u);
  HWHmmComponentScore best;
  // Copied out because a byte buffer may not be read through a pointer to the record type.
  std::memcpy(&best, out.data(), sizeof best);
  EXPECT_EQ(best.id, 0) << "the horizontal component";
  EXPECT_EQ(best.states, 2);
  for (u32 k = 1; k < count; ++k) {
    // A record takes nine u16, so word 9 * k + 3 is the cost of record k.
    EXPECT_LE(At(out, 9 * (k - 1) + 3), At(out, 9 * k + 3)) << "sorted by the fourth u16";
  }

  // The range is half-open: 2 to 5 scores ids 2, 3 and 4. Without HW_HMM_RETURN_RECORDS the output
  // is compact, with three ids in words 0 to 2 and their costs in words 3 to 5.
  count = 8;
  ASSERT_EQ(
      HWX_HmmRecognizeComponents(scratch.get(), model.data(), ink.data(), out.data(), &count, HW_HMM_SCORE_RANGE, 2, 5),
      0);
  ASSERT_EQ(count, 3u);
  for (u32 k = 0; k < 3; ++k) {
    EXPECT_GE(At(out, k), 2u);
    EXPECT_LT(At(out, k), 5u);
  }
  EXPECT_LE(At(out, 3), At(out, 4)) << "the costs follow the ids";

  // A given list, read from the output area.
  count = 3;
  // The list shares the buffer with the results, which replace it. Component 0 must come first
  // although it is listed second, since the ink is horizontal.
  const u16 list[3] = {4, 0, 6};
  std::memcpy(out.data(), list, sizeof list);
  ASSERT_EQ(
      HWX_HmmRecognizeComponents(scratch.get(), model.data(), ink.data(), out.data(), &count, HW_HMM_SCORE_LIST, 0, 0),
      0);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(At(out, 0), 0u);
  EXPECT_NE(At(out, 1), At(out, 2));

  HWHmmComponentScore request{};
  // Ids run from 0 to 7, so 8 is the first one out of range.
  request.id = 8;
  EXPECT_EQ(HWX_HmmScoreComponent(&request, &scratch->context), nullptr) << "beyond the component count";
}

TEST(HwHmmComponents, UnsoundRequestsAnswerThirteen) {
  const std::vector<u8> model = Model();
  std::vector<u8> wrong = model;
  // Byte 6 belongs to the magic; the declared size in the first word stays valid.
  wrong[6] = 'x';
  const std::vector<u16> ink = Ink({kHorizontal});
  const std::vector<u16> dot = Ink({{{50, 50}, {50, 50}}});
  auto scratch = std::make_unique<HWHmmScratch>();
  struct Case {
    const char* what;
    const u8* model;
    const std::vector<u16>* ink;
    // In list mode capacity is also the length of the list, hence 1 for the single bad id and 0
    // for the empty list.
    u32 capacity, mode, first, last;
    u16 listed;
  } cases[] = {
      {"a wrong magic", wrong.data(), &ink, 8, HW_HMM_SCORE_ALL, 0, 0, 0},
      {"a null model", nullptr, &ink, 8, HW_HMM_SCORE_ALL, 0, 0, 0},
      {"an ink without frames", model.data(), &dot, 8, HW_HMM_SCORE_ALL, 0, 0, 0},
      {"an unknown mode", model.data(), &ink, 8, 3, 0, 0, 0},
      {"more components than out holds", model.data(), &ink, 7, HW_HMM_SCORE_ALL, 0, 0, 0},
      {"an empty range", model.data(), &ink, 8, HW_HMM_SCORE_RANGE, 4, 4, 0},
      {"a range past the components", model.data(), &ink, 8, HW_HMM_SCORE_RANGE, 4, 9, 0},
      {"a listed id the model lacks", model.data(), &ink, 1, HW_HMM_SCORE_LIST, 0, 0, 8},
      {"an empty list", model.data(), &ink, 0, HW_HMM_SCORE_LIST, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<u8> out(8 * sizeof(HWHmmComponentScore), 0);
    // Plants the listed id where list mode reads its input. The other cases put 0 there.
    std::memcpy(out.data(), &c.listed, 2);
    u32 count = c.capacity;
    EXPECT_EQ(
        HWX_HmmRecognizeComponents(scratch.get(), c.model, c.ink->data(), out.data(), &count, c.mode, c.first, c.last),
        13)
        << c.what;
    // A refusal must leave count as the caller set it, so it can't be mistaken for a number of
    // results.
    EXPECT_EQ(count, c.capacity) << c.what;
  }
  u32 count = 8;
  std::vector<u8> out(8 * sizeof(HWHmmComponentScore));
  EXPECT_EQ(HWX_HmmRecognizeComponents(nullptr, model.data(), ink.data(), out.data(), &count, 1, 0, 0), 13);
  EXPECT_EQ(HWX_HmmRecognizeComponents(scratch.get(), model.data(), nullptr, out.data(), &count, 1, 0, 0), 13);
  EXPECT_EQ(HWX_HmmRecognizeComponents(scratch.get(), model.data(), ink.data(), nullptr, &count, 1, 0, 0), 13);
}

}  // namespace
