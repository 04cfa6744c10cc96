// Candidate re-ranking: HMM costs merged with the template distances, then
// the confusable-pair rules.
#include "template/hw_rerank.h"

#include <cstddef>
#include <cstdint>

#include "core/le_read.h"
#include "template/hw_ink.h"
#include "template/hw_post.h"
#include "template/hw_stages.h"

static_assert(HW_STAGE_AREA_AT + HW_RERANK_SCRATCH_AT + sizeof(HWRerankScratch) + alignof(HWRerankScratch) <=
              HW_WORK_ONE_CHAR);

namespace {

// Share of the template distance out of 256; the HMM cost gets the other 36. Distance 100 and cost
// 200 merge to (100 * 220 + 200 * 36) >> 8 = 114.
constexpr i32 kDefaultWeight = 220;
constexpr i32 kWeightScale = 256;
constexpr u16 kFullWidthFirst = 0xFF01;
constexpr u16 kFullWidthLast = 0xFF5E;
constexpr u16 kFullWidthShift = 0xFEE0;

// In kLookalikes the second value is a group number, not a code.
struct CodePair {
  u16 from;
  u16 to;
};
const CodePair kVerifyFolds[] = {
    {0x0027, 0x002C}, {0x002E, 0x3001}, {0x005F, 0x002D}, {0x0063, 0x0043}, {0x006F, 0x004F}, {0x0075, 0x0055},
    {0x00B7, 0x3001}, {0x2014, 0x4E00}, {0x2019, 0x002C}, {0x2018, 0x005C}, {0x3014, 0x005B}, {0x3015, 0x005D},
};

// Codes the HMM model holds beside the verifiable ranges.
const u16 kVerifiableExtras[] = {
    0xE816, 0xE817, 0xE818, 0xE81E, 0xE826, 0xE82B, 0xE82C, 0xE831, 0xE832, 0xE83B, 0xE843, 0xE854, 0xE855,
    0xE864, 0xF92C, 0xF979, 0xF995, 0xF9E7, 0xF9F1, 0xFA0C, 0xFA0D, 0xFA0E, 0xFA0F, 0xFA11, 0xFA13, 0xFA14,
    0xFA18, 0xFA1F, 0xFA20, 0xFA21, 0xFA23, 0xFA24, 0xFA27, 0xFA28, 0xFA29, 0xFFE1, 0xFFE5,
};

// Characters the HMM cannot tell apart, by group.
const CodePair kLookalikes[] = {
    {0x002D, 1},  {0x4E00, 1},  {0x005F, 1},  {0x2014, 1},  {0x53E3, 2},  {0x56D7, 2},  {0x30ED, 2},
    {0x0030, 3},  {0x004F, 3},  {0x006F, 3},  {0x3002, 3},  {0x0070, 4},  {0x0050, 4},  {0x0063, 5},
    {0x0043, 5},  {0x0073, 6},  {0x0053, 6},  {0x5DE5, 7},  {0x30A8, 7},  {0x624D, 8},  {0x30AA, 8},
    {0x529B, 9},  {0x30AB, 9},  {0x5915, 10}, {0x30BF, 10}, {0x535C, 11}, {0x30C8, 11}, {0x53C8, 12},
    {0x30CC, 12}, {0x516B, 13}, {0x30CF, 13}, {0x6728, 14}, {0x30DB, 14}, {0x513F, 15}, {0x30EB, 15},
};

i32 LookalikeGroup(u16 code) {
  for (const CodePair& p : kLookalikes) {
    if (p.from == code) return p.to;
  }
  return 0;
}

bool IsDashLike(u16 code) { return code == 0x002D || code == 0x4E00 || code == 0x2014 || code == 0x005F; }

template <typename T>
void Swap(T& a, T& b) {
  const T t = a;
  a = b;
  b = t;
}

}  // namespace

// Each code is folded once at most. Full-width forms only shift, so 0xFF0E becomes 0x002E and
// stops there, while a plain 0x002E becomes 0x3001.
void HWX_FoldForVerify(u16* codes, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    if (codes[i] >= kFullWidthFirst && codes[i] <= kFullWidthLast) {
      codes[i] = static_cast<u16>(codes[i] - kFullWidthShift);
      continue;
    }
    for (const CodePair& p : kVerifyFolds) {
      if (p.from == codes[i]) {
        codes[i] = p.to;
        break;
      }
    }
  }
}

i32 HWX_IsVerifiableCode(u16 code) {
  if ((code >= 0x3400 && code <= 0x9FA5) || (code >= 0x0021 && code <= 0x007E) || (code >= 0x2014 && code <= 0x3014)) {
    return 1;
  }
  for (const u16 c : kVerifiableExtras) {
    if (c == code) return 1;
  }
  return 0;
}

i32 HWX_IsRangeExempt(u16 code) { return code == 0x7389 || code == 0x738B ? 1 : 0; }

// The table is a u32 count, then all starts, then all lengths, each 32 bits little-endian. Ranges
// are half-open: start 100 with length 5 covers templates 100 to 104.
void HWX_ExcludeByTemplateRange(HWCodeCosts* verify, const u32* templateIndex, i32 n, const u8* table) {
  const u32 count = ReadU32LE(table);
  const u8* starts = table + 4;
  const u8* lengths = starts + 4 * static_cast<size_t>(count);
  for (i32 i = 0; i < n; ++i) {
    if (HWX_IsRangeExempt(verify->code[i]) != 0) continue;
    // The top four bits are not part of the template number. 64-bit arithmetic keeps start +
    // length from wrapping.
    const u64 index = templateIndex[i] & 0x0FFFFFFFu;
    for (u32 k = 0; k < count; ++k) {
      const u64 start = ReadU16LE(starts + 4 * k) | (static_cast<u64>(ReadU16LE(starts + 4 * k + 2)) << 16);
      const u64 length = ReadU16LE(lengths + 4 * k) | (static_cast<u64>(ReadU16LE(lengths + 4 * k + 2)) << 16);
      if (start <= index && index < start + length) {
        verify->code[i] = HW_UNVERIFIED;
        break;
      }
    }
  }
}

// Gives the first unbroken run of one group its lowest cost, so the HMM no longer separates its
// members and the template distance decides: 0x4E00 at 50 next to 0x002D at 30 leaves both at 30.
// Later runs keep their costs.
void HWX_EqualizeLookalikes(HWCodeCosts* verify, i32 n) {
  i32 p = 0;
  while (p < n && LookalikeGroup(verify->code[p]) == 0) ++p;
  if (p >= n) return;
  const i32 group = LookalikeGroup(verify->code[p]);
  i32 end = p;
  while (end + 1 < n && LookalikeGroup(verify->code[end + 1]) == group) ++end;
  u16 smallest = verify->cost[p];
  for (i32 k = p; k <= end; ++k) {
    if (verify->cost[k] < smallest) smallest = verify->cost[k];
  }
  for (i32 k = p; k <= end; ++k) verify->cost[k] = smallest;
}

// Reorders folded by cost while verify stays in template order as the map of fixed places.
// Unverified entries keep their position and the rest sort around them: costs 40, unverified, 10
// become 10, unverified, 40.
void HWX_SortByHmmCost(const HWCodeCosts* verify, HWCodeCosts* folded, i32 n) {
  for (i32 i = 0; i < n; ++i) folded->cost[i] = verify->cost[i];
  for (i32 i = 0; i < n; ++i) {
    if (verify->code[i] == HW_UNVERIFIED) continue;
    i32 best = i;
    for (i32 j = i + 1; j < n; ++j) {
      if (verify->code[j] != HW_UNVERIFIED && folded->cost[j] < folded->cost[best]) best = j;
    }
    if (best != i) {
      Swap(folded->code[i], folded->code[best]);
      Swap(folded->cost[i], folded->cost[best]);
    }
  }
}

void HWX_MergeAndSort(HWRerankRecord* records, const HWCodeCosts* verify, i32 n, i32 weight, u32* templateIndex) {
  for (i32 i = 0; i < n; ++i) {
    // With a weight of 0 to 256 and both inputs at most 0xFFFF, the sum is at most 65535 * 256 and
    // fits an i32.
    const i32 merged = static_cast<i32>(records[i].dist) * weight + verify->cost[i] * (kWeightScale - weight);
    records[i].dist = static_cast<u32>(merged >> 8);
  }
  for (i32 i = 0; i < n; ++i) {
    // verify marks places here, not characters: it is not swapped along, and since only verified
    // places trade records, its marks stay right.
    if (verify->code[i] == HW_UNVERIFIED) continue;
    i32 best = i;
    for (i32 j = i + 1; j < n; ++j) {
      if (verify->code[j] != HW_UNVERIFIED && records[j].dist < records[best].dist) best = j;
    }
    if (best != i) {
      Swap(records[i], records[best]);
      Swap(templateIndex[i], templateIndex[best]);
    }
  }
  if (n < 2) return;
  for (i32 i = 0; i < n; ++i) {
    // An unverified entry has no HMM cost to compare, so its distance is only adjusted to the
    // nearest verified neighbours, moving to their midpoint when it falls outside them. Between
    // 100 and 140, a 90 becomes 120 and a 110 stays.
    if (verify->code[i] != HW_UNVERIFIED) continue;
    i32 before = i - 1;
    while (before >= 0 && verify->code[before] == HW_UNVERIFIED) --before;
    i32 after = i + 1;
    while (after < n && verify->code[after] == HW_UNVERIFIED) ++after;
    u32& d = records[i].dist;
    if (before >= 0 && after < n) {
      const u32 prev = records[before].dist;
      const u32 next = records[after].dist;
      if (d < prev || d > next) d = (prev + next) >> 1;
    } else if (after < n) {
      if (records[after].dist < d) d = records[after].dist;
    } else if (before >= 0) {
      if (records[before].dist > d) d = records[before].dist;
    }
  }
}

u32 HWX_VerifyAndMerge(HWRerankScratch* scratch, i32 n, u32* templateIndex, const u8* exclusionTable,
                       const u8* hmmModel, i32 rerankMode) {
  HWCodeCosts* verify = &scratch->verify;
  *verify = scratch->folded;
  if (n == 0) return static_cast<u32>(rerankMode);
  for (i32 i = 0; i < n; ++i) {
    if (HWX_IsVerifiableCode(verify->code[i]) == 0) {
      verify->code[i] = HW_UNVERIFIED;
      verify->cost[i] = 0;
    }
  }
  if (exclusionTable != nullptr) HWX_ExcludeByTemplateRange(verify, templateIndex, n, exclusionTable);
  u32* exchange = scratch->exchange;
  for (i32 i = 0; i < n; ++i) {
    // The mark goes out as 0xFFFFFFFF, which is -1 among the verifier's i32 codes; cutting it to
    // 16 bits on return gives HW_UNVERIFIED again.
    exchange[i] = verify->code[i] == HW_UNVERIFIED ? 0xFFFFFFFFu : verify->code[i];
    exchange[n + i] = verify->cost[i];
  }
  HWX_HmmVerify(&scratch->hmm, scratch->ink, exchange, static_cast<u32>(n), hmmModel);
  for (i32 i = 0; i < n; ++i) {
    verify->code[i] = static_cast<u16>(exchange[i] & 0xFFFFu);
    verify->cost[i] = static_cast<u16>(exchange[n + i] < 0xFFFFu ? exchange[n + i] : 0xFFFFu);
  }
  // Has to precede both the sort and the merge, which each read the levelled costs from verify.
  HWX_EqualizeLookalikes(verify, n);
  HWX_SortByHmmCost(verify, &scratch->folded, n);
  const i32 weight = rerankMode != 0 ? rerankMode : kDefaultWeight;
  HWX_MergeAndSort(scratch->records, verify, n, weight, templateIndex);
  return static_cast<u32>(weight);
}

// Moves the code to the front and shifts those before it down by one, template indexes included.
// It takes over the old best distance: A 10, B 20, C 30 with C promoted gives C 10, A 10, B 20. An
// absent code changes nothing, and n comes back in each case.
i32 HWX_PromoteCandidate(HWRerankRecord* records, u32* templateIndex, i32 n, u16 code) {
  if (n < 1 || (records[0].code & 0xFFFFu) == code) return n;
  for (i32 i = 1; i < n; ++i) {
    if ((records[i].code & 0xFFFFu) != code) continue;
    const HWRerankRecord found = records[i];
    const u32 foundIndex = templateIndex[i];
    const u32 bestDist = records[0].dist;
    for (i32 k = i; k > 0; --k) {
      records[k] = records[k - 1];
      templateIndex[k] = templateIndex[k - 1];
    }
    records[0] = HWRerankRecord{found.code, bestDist};
    templateIndex[0] = foundIndex;
    return n;
  }
  return n;
}

void HWX_ApplyConfusableRules(HWRerankRecord* records, u32* templateIndex, const HWCodeCosts* folded,
                              const u32* templateCands, i32 n) {
  if (n < 1) return;
  // templateCands still has the order from before the merge, as the caller rewrites it only after
  // these rules.
  const u16 templateTop = static_cast<u16>(templateCands[0] & 0xFFFFu);
  const u16 hmmTop = folded->code[0];
  auto top = [&] { return static_cast<u16>(records[0].code & 0xFFFFu); };
  if (top() == 0x5DE8 && templateTop == 0x0045) HWX_PromoteCandidate(records, templateIndex, n, 0x0045);
  if (top() == 0x003D && templateTop == 0x4E8C) HWX_PromoteCandidate(records, templateIndex, n, 0x4E8C);
  if (IsDashLike(hmmTop)) HWX_PromoteCandidate(records, templateIndex, n, hmmTop);
  if (templateTop == 0x767D && top() != 0x767D) HWX_PromoteCandidate(records, templateIndex, n, 0x767D);
  // Being last, this rule overrides those above: a lowercase letter ranked first by the templates
  // ends up first.
  if (templateTop >= 0x0061 && templateTop <= 0x007A) HWX_PromoteCandidate(records, templateIndex, n, templateTop);
}

u32 HWX_RerankCandidates(const u16* ink, u8* scratchArea, HWXCandidate* cands, u32* templateIndex, i32 n,
                         const u8* exclusionTable, const u8* hmmModel, i32 rerankMode, u16* minCostOut) {
  if (n > static_cast<i32>(HW_RERANK_MAX)) n = static_cast<i32>(HW_RERANK_MAX);
  // Leaving here writes no minimum cost, so the caller has to preset it.
  if (n <= 0 || ink == nullptr || scratchArea == nullptr) return static_cast<u32>(rerankMode);
  // The scratch holds pointers: aligned up, within the slack the work memory leaves.
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(scratchArea);
  const std::uintptr_t align = alignof(HWRerankScratch);
  HWRerankScratch* scratch = reinterpret_cast<HWRerankScratch*>((at + align - 1) & ~(align - 1));
  // When the copy answers 0 the ink becomes an empty one, just two pen-up units, and the verifier
  // still runs.
  if (HWX_CopyInkToFrame(scratch->ink, ink, -1, static_cast<i32>(HW_RERANK_INK_POINTS), HW_RERANK_FRAME) == 0) {
    scratch->ink[0] = scratch->ink[1] = HW_PEN_UP;
  }
  for (i32 i = 0; i < n; ++i) {
    scratch->records[i] = HWRerankRecord{HWCandCode(cands[i]), HWCandDistance(cands[i])};
    scratch->folded.code[i] = HWCandCode(cands[i]);
    scratch->folded.cost[i] = HWCandDistance(cands[i]);
  }
  // Folding touches only this copy; records keep the original codes, which are what the candidates
  // get back.
  HWX_FoldForVerify(scratch->folded.code, n);
  const u32 weight = HWX_VerifyAndMerge(scratch, n, templateIndex, exclusionTable, hmmModel, rerankMode);
  // By now these are HMM costs. The first is not certain to be the smallest, since unverified
  // entries are not moved by the sort.
  u16 smallest = scratch->folded.cost[0];
  for (i32 i = 1; i < n; ++i) {
    if (scratch->folded.cost[i] < smallest) smallest = scratch->folded.cost[i];
  }
  if (minCostOut != nullptr) *minCostOut = smallest;
  HWX_ApplyConfusableRules(scratch->records, templateIndex, &scratch->folded, cands, n);
  for (i32 i = 0; i < n; ++i) {
    // The distance shares a 32-bit word with the code and has to fit its upper half.
    const u32 dist = scratch->records[i].dist < 0xFFFFu ? scratch->records[i].dist : 0xFFFFu;
    cands[i] = (dist << 16) | (scratch->records[i].code & 0xFFFFu);
  }
  return weight;
}
