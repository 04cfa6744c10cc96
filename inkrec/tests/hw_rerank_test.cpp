/*
 * Checks how a candidate list ranked by template distance is re-ranked with costs from an HMM. The
 * smaller tests call one step at a time on hand-made records: folding codes, excluding template
 * ranges, evening out look-alikes, merging and sorting, and the confusable rules. The Rerank
 * struct runs the whole stage on real ink, and the last test reaches it through HWRecognize. An
 * index array travels beside the candidates and has to be reordered with them, and a candidate
 * marked HW_UNVERIFIED keeps its place in the list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/hmm_fixture.h"
#include "support/hw_model_writer.h"
#include "template/hw_ink.h"
#include "template/hw_rerank.h"
#include "template/hw_stages.h"

namespace {

using hmmfix::Ink;
using hwhmm::Character;
using hwhmm::Variant;

constexpr u16 kE = 0x0045;
constexpr u16 kJu = 0x5DE8;  // 巨
constexpr u16 kEAcute = 0x00E9;
constexpr u16 kUnv = HW_UNVERIFIED;

// Distance in the high half, code in the low half: Cand('|', 1000) is 0x03E8007C. The distance is
// widened before the shift, because a u16 would be promoted to a signed int and 0x8000 or more
// would overflow it.
HWXCandidate Cand(u16 code, u16 dist) { return (static_cast<u32>(dist) << 16) | code; }

struct Rerank {
  // The extra alignof bytes leave room to move the start of the scratch struct up to an aligned
  // address inside a plain byte buffer.
  std::vector<u8> area = std::vector<u8>(sizeof(HWRerankScratch) + alignof(HWRerankScratch));
  std::vector<HWXCandidate> cands;
  std::vector<u32> index;
  u16 minCost = 0;
  u32 weight = 0;
  Rerank(const std::vector<HWXCandidate>& c, const std::vector<u16>& ink, const std::vector<u8>& model,
         const std::vector<u8>* exclusion = nullptr)
      : cands(c), index(c.size()) {
    // Numbers from 100 record where each candidate started, so index[0] == 101 after the call
    // means that the second one was moved to the front.
    for (std::size_t i = 0; i < c.size(); ++i) index[i] = static_cast<u32>(100 + i);
    weight = HWX_RerankCandidates(ink.data(), area.data(), cands.data(), index.data(), static_cast<i32>(c.size()),
                                  exclusion != nullptr ? exclusion->data() : nullptr, model.data(), 0, &minCost);
  }
  std::vector<u16> Codes() const {
    std::vector<u16> out;
    for (const HWXCandidate c : cands) out.push_back(HWCandCode(c));
    return out;
  }
  std::vector<u16> Dists() const {
    std::vector<u16> out;
    for (const HWXCandidate c : cands) out.push_back(HWCandDistance(c));
    return out;
  }
};

const std::vector<std::pair<u16, u16>> kHorizontal = {{20, 100}, {60, 100}, {100, 100}, {140, 100}, {180, 100}};

// 'A', 'B' and 'b' like a stroke to the right; '|' and 'l' one downward.
std::vector<u8> Model() {
  // Characters with the same state list fit a stroke equally well, so between 'A' and 'B' the HMM
  // cost is a tie and the template distance decides. 0x738B shares the downward state of 'l' and
  // '|'.
  return hwhmm::WriteModel(hmmfix::Spec({{'A', {Variant{{0}, {}}}},
                                         {'B', {Variant{{0}, {}}}},
                                         {'b', {Variant{{0}, {}}}},
                                         {'l', {Variant{{2}, {}}}},
                                         {'|', {Variant{{2}, {}}}},
                                         {0x738B, {Variant{{2}, {}}}}}));
}

TEST(HwRerank, MergesTemplateAndHmmCosts) {
  HWRerankRecord records[] = {{'A', 1000}};
  HWCodeCosts verify{};
  verify.code[0] = 'A';
  verify.cost[0] = 2000;
  u32 index[] = {7};
  // The weight is the template's share out of 256 and the HMM cost gets the remaining 36. The
  // shift drops the fraction of 1140.6.
  HWX_MergeAndSort(records, &verify, 1, 220, index);
  EXPECT_EQ(records[0].dist, 1140u);  // (1000 * 220 + 2000 * 36) >> 8
}

TEST(HwRerank, UnverifiedCandidatesKeepTheirPlaceBetweenTheirNeighbours) {
  struct Case {
    const char* what;
    std::vector<u16> codes;
    std::vector<u32> dists;
    std::vector<u16> costs;
    std::vector<u32> wantCodes;
    std::vector<u32> wantDists;
  } cases[] = {
      {"clamped to the mean of both sides",
       {'x', kUnv, 'y'},
       {256, 0, 512},
       {256, 0, 512},
       {'x', 0, 'y'},
       {256, 384, 512}},
      {"verified neighbours re-sorted around it",
       {'x', kUnv, 'y'},
       {512, 300, 256},
       {512, 300, 256},
       {'y', 0, 'x'},
       {256, 300, 512}},
      {"only a neighbour after caps it", {kUnv, 'x'}, {1024, 256}, {0, 256}, {0, 'x'}, {256, 256}},
      {"only a neighbour before floors it", {'x', kUnv}, {512, 0}, {512, 0}, {'x', 0}, {512, 512}},
  };
  for (const Case& c : cases) {
    const i32 n = static_cast<i32>(c.codes.size());
    std::vector<HWRerankRecord> records;
    HWCodeCosts verify{};
    std::vector<u32> index;
    for (i32 i = 0; i < n; ++i) {
      // An unverified candidate has code 0 in its record and HW_UNVERIFIED in the cost table,
      // which is why the expected codes show 0 for it.
      records.push_back({c.codes[i] == kUnv ? 0u : c.codes[i], c.dists[i]});
      verify.code[i] = c.codes[i];
      verify.cost[i] = c.costs[i];
      index.push_back(static_cast<u32>(i));
    }
    // With weight 128 and equal distance and cost, a verified entry merges to its own value. The
    // unverified one merges first and is then fitted between its neighbours: 0 lies outside 256 to
    // 512 and becomes the mean 384, 300 lies inside and stays, and 1024 with cost 0 merges to 512
    // and is capped at 256.
    HWX_MergeAndSort(records.data(), &verify, n, 128, index.data());
    std::vector<u32> codes;
    std::vector<u32> dists;
    for (const HWRerankRecord& r : records) {
      codes.push_back(r.code);
      dists.push_back(r.dist);
    }
    EXPECT_EQ(codes, c.wantCodes) << c.what;
    EXPECT_EQ(dists, c.wantDists) << c.what;
  }
}

// A promoted record takes over the distance of the old first one, and the records it passes move
// down one place with their own distances. For 'q' at 300 behind '9' at 100 and 'g' at 200, the
// result is 'q' 100, '9' 100, 'g' 200, so the list stays sorted.
TEST(HwRerank, ConfusableRulesGiveTheTemplateItsDecisionBack) {
  struct Case {
    const char* what;
    std::vector<u16> merged;  // records after the merge, distances 100, 200, ...
    u16 templateTop;
    u16 hmmTop;
    std::vector<u16> codes;
    std::vector<u32> dists;
  } cases[] = {
      {"E comes back before 巨 with its distance", {kJu, kE, 'F'}, kE, kJu, {kE, kJu, 'F'}, {100, 100, 300}},
      {"二 comes back before =", {'=', 0x4E8C}, 0x4E8C, '=', {0x4E8C, '='}, {100, 100}},
      {"a dash the HMM puts first is promoted", {'1', 0x4E00}, '1', 0x4E00, {0x4E00, '1'}, {100, 100}},
      {"白 stays first when the template chose it", {0x767E, 0x767D}, 0x767D, 0x767E, {0x767D, 0x767E}, {100, 100}},
      {"a small letter of the template is always first", {'9', 'g', 'q'}, 'q', '9', {'q', '9', 'g'}, {100, 100, 200}},
      {"no rule: the merge stands", {'A', 'B'}, 'B', 'A', {'A', 'B'}, {100, 200}},
  };
  for (const Case& c : cases) {
    const i32 n = static_cast<i32>(c.merged.size());
    std::vector<HWRerankRecord> records;
    std::vector<u32> index;
    for (i32 i = 0; i < n; ++i) {
      records.push_back({c.merged[i], static_cast<u32>(100 * (i + 1))});
      index.push_back(c.merged[i]);
    }
    HWCodeCosts folded{};
    folded.code[0] = c.hmmTop;
    // Holds the template's first choice only, although n can be 3, so the rules must not read
    // further into it.
    const u32 templateCands[] = {c.templateTop};
    HWX_ApplyConfusableRules(records.data(), index.data(), &folded, templateCands, n);
    std::vector<u16> codes;
    std::vector<u32> dists;
    for (i32 i = 0; i < n; ++i) {
      codes.push_back(static_cast<u16>(records[i].code));
      dists.push_back(records[i].dist);
      EXPECT_EQ(index[i], records[i].code) << c.what;  // the index moves with its record
    }
    EXPECT_EQ(codes, c.codes) << c.what;
    EXPECT_EQ(dists, c.dists) << c.what;
  }
}

TEST(HwRerank, LookalikesAtTheTopShareTheirHmmCost) {
  HWCodeCosts verify{};
  const u16 codes[] = {'x', '0', 'O', 'o', 'y'};
  const u16 costs[] = {900, 500, 300, 700, 100};
  for (i32 i = 0; i < 5; ++i) {
    verify.code[i] = codes[i];
    verify.cost[i] = costs[i];
  }
  HWX_EqualizeLookalikes(&verify, 5);
  // '0', 'O' and 'o' all get the lowest cost among them, 300. 'y' is cheaper still at 100 but is
  // no look-alike, so it neither changes nor lowers the group.
  const u16 want[] = {900, 300, 300, 300, 100};
  for (i32 i = 0; i < 5; ++i) EXPECT_EQ(verify.cost[i], want[i]) << i;
}

TEST(HwRerank, FoldsAndClassesForVerification) {
  u16 codes[] = {0xFF21, 0x0027, 0x006F, 0x2014, 0x3015, 'A'};
  HWX_FoldForVerify(codes, 6);
  // Full-width 'A' folds to ASCII, the apostrophe to a comma, 'o' to 'O', the em dash to 0x4E00
  // and the closing tortoise-shell bracket to ']'; plain 'A' is already folded.
  const u16 want[] = {0x0041, 0x002C, 0x004F, 0x4E00, 0x005D, 'A'};
  for (i32 i = 0; i < 6; ++i) EXPECT_EQ(codes[i], want[i]) << i;
  EXPECT_EQ(HWX_IsVerifiableCode(0x4E00), 1);
  EXPECT_EQ(HWX_IsVerifiableCode('~'), 1);
  EXPECT_EQ(HWX_IsVerifiableCode(0xFFE5), 1);
  EXPECT_EQ(HWX_IsVerifiableCode(kEAcute), 0);
  EXPECT_EQ(HWX_IsVerifiableCode(0x3041), 0);
}

TEST(HwRerank, TheHmmReordersTheTemplateList) {
  const std::vector<u8> model = Model();
  const std::vector<u16> ink = Ink({kHorizontal});
  // The template put '|' first; the stroke runs to the right.
  Rerank r({Cand('|', 1000), Cand('B', 1100), Cand(kEAcute, 1200), Cand(0xFF21, 1300)}, ink, model);
  EXPECT_EQ(r.weight, 220u);
  const std::vector<u16> codes = r.Codes();
  EXPECT_EQ(codes[0], 'B');
  EXPECT_EQ(codes[2], kEAcute);  // unverified: its place stays
  EXPECT_EQ(codes[1], 0xFF21);   // verified as 'A', returned full-width
  EXPECT_EQ(codes[3], '|');
  EXPECT_EQ(r.index[0], 101u);
  const std::vector<u16> d = r.Dists();
  // The unverified é merges to 1200 * 220 >> 8 = 1031 with cost 0, and must then be held between
  // whichever verified candidates end up around it.
  EXPECT_LE(d[1], d[2]);
  EXPECT_LE(d[2], d[3]);
  EXPECT_GT(r.minCost, 0);
}

// Verified candidates keep 1000 and 3000 untouched when the HMM has nothing to score, while the
// unverified one is still scaled by the weight.
TEST(HwRerank, WithoutFramesTheTemplateDistancesStand) {
  const std::vector<u8> model = Model();
  const std::vector<u16> dot = Ink({{{90, 90}}});
  Rerank r({Cand('A', 1000), Cand(kEAcute, 2000), Cand('B', 3000)}, dot, model);
  EXPECT_EQ(r.Codes(), (std::vector<u16>{'A', kEAcute, 'B'}));
  // é merges 2000 with cost 0 to 1718, inside its neighbours.
  EXPECT_EQ(r.Dists(), (std::vector<u16>{1000, 1718, 3000}));
}

TEST(HwRerank, ABrokenHmmModelLeavesTheTemplateOrder) {
  std::vector<u8> model = Model();
  // Byte 4 is the first byte of the magic word, so the HMM model is refused before any cost
  // exists.
  model[4] = 'X';
  Rerank r({Cand('|', 1000), Cand('B', 1100)}, Ink({kHorizontal}), model);
  EXPECT_EQ(r.Codes(), (std::vector<u16>{'|', 'B'}));
  EXPECT_EQ(r.Dists(), (std::vector<u16>{1000, 1100}));
}

TEST(HwRerank, ExcludedTemplateRangesAreNotVerified) {
  const std::vector<u8> model = Model();
  // Templates 100..101 excluded: '|' (100) and 王 (101, exempt).
  std::vector<u8> table = {1, 0, 0, 0, 100, 0, 0, 0, 2, 0, 0, 0};
  HWCodeCosts verify{};
  verify.code[0] = '|';
  verify.code[1] = 0x738B;
  verify.code[2] = 'B';
  // The first index has a high bit set above the template number. It has to be masked off before
  // the range check, or 0x40000064 would miss the range that starts at 100. Index 102 is the first
  // one past the range.
  const u32 index[] = {100 | 0x40000000u, 101, 102};
  HWX_ExcludeByTemplateRange(&verify, index, 3, table.data());
  EXPECT_EQ(verify.code[0], kUnv);
  EXPECT_EQ(verify.code[1], 0x738B);
  EXPECT_EQ(verify.code[2], 'B');
}

TEST(HwRerank, TheTemplateStageAnswersBehindABrokenHmmModel) {
  // The template model ranks '|' first; the HMM model knows a stroke to
  // the right as 'B'.
  const std::vector<u16> codes = {'|', 'B'};
  std::vector<u8> hmm = Model();
  // Each case overwrites one 32-bit word at byte offset at. The first writes the blob's own size
  // into word 0 and must still re-rank; the others damage the magic or send an offset far past the
  // blob.
  struct Case {
    const char* what;
    u32 at;
    u32 value;
    u16 first;
  } cases[] = {
      {"a sound model re-ranks", 0, static_cast<u32>(hmm.size()), 'B'},
      {"a wrong magic", 4, 0x4C4C4548, '|'},
      {"a table past the end", hwhmm::kTableOffsets + 4 * 7, 0x7FFFFFF0u, '|'},
      {"a character index outside the blob", hmmfix::TableAt(hmm, 5) + 4, 0x7FFFFFF0u, '|'},
  };
  for (const Case& c : cases) {
    std::vector<u8> broken = hmm;
    hmmfix::SetWord(broken, c.at, c.value);
    const std::vector<u8> model = RankedCodesModel(codes, broken);
    std::vector<u32> ram(HW_WORK_ROW / 4, 0);
    attrib request{2, HW_KIND_ONE_CHAR, 0x2, ram.data(), model.data()};
    std::vector<u16> record(HW_RESULT_ONE_CHAR_BYTES / 2, 0);
    const std::vector<u16> ink = Ink({kHorizontal});
    // A damaged HMM model costs only the re-ranking: the request still succeeds with both
    // candidates, in template order.
    EXPECT_EQ(HWRecognize(ink.data(), &request, record.data()), 0) << c.what;
    EXPECT_EQ(record[1], 2) << c.what;
    EXPECT_EQ(record[2], c.first) << c.what;
  }
}

}  // namespace
