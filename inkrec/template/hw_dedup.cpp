// One candidate per code, and the marking of candidates whose templates lie
// in the traditional or simplified group.
#include "template/hw_classify.h"
#include "template/hw_stages.h"

namespace {

// Thins a candidate list in place so that equal codes are kept once, except where a template of
// the traditional or simplified group is involved. HWX_DedupCandidates first has
// HWX_TagScriptGroups fill one flag word per candidate, then walks the list in order and compares
// each code with the candidates already kept. Flags and candidates are moved together, so that
// entry k of both describes the same template.
constexpr i32 kMaxGroupRows = 64;
constexpr u16 kIterationMark = 0x3005;

using GroupRows = i32 (*)(const HWTemplateModel*, u32*, u32*, i32);

void TagGroup(const HWXCandidate* cands, u32* flags, i32 n, const HWTemplateModel* model, GroupRows rows, u32 flag) {
  u32 masks[kMaxGroupRows];
  u32 subIds[kMaxGroupRows];
  const i32 found = rows(model, masks, subIds, kMaxGroupRows);
  for (i32 i = 0; i < n; ++i) {
    const u32 index = HWCandCode(cands[i]);
    // A candidate tagged by an earlier pass no longer equals its bare index and is skipped, so the
    // traditional group, which runs first, wins over the simplified one.
    if (flags[i] != index) continue;
    for (i32 r = 0; r < found; ++r) {
      const u32 tagged = HWX_FlagIfInRanges(model, index, masks[r], subIds[r], flag);
      if (tagged != index) {
        flags[i] = tagged;
        break;
      }
    }
  }
}

}  // namespace

void HWX_TagScriptGroups(const HWXCandidate* cands, u32* flags, i32 n, const HWTemplateModel* model, u8*) {
  if (cands == nullptr || flags == nullptr || model == nullptr) return;
  for (i32 i = 0; i < n; ++i) flags[i] = HWCandCode(cands[i]);
  TagGroup(cands, flags, n, model, HWX_GetTradRows, HW_TRAD_FLAG);
  TagGroup(cands, flags, n, model, HWX_GetSimpRows, HW_SIMP_FLAG);
}

i32 HWX_DedupCandidates(HWXCandidate* cands, i32 n, const u8* codeTable, const HWTemplateModel* model, u8*) {
  if (cands == nullptr || n < 1) return 0;
  if (n == 1) return 1;
  u32 flags[HW_GROUP_FLAGS] = {};
  const bool tagged = codeTable != nullptr && model != nullptr && n < static_cast<i32>(HW_GROUP_FLAGS);
  if (tagged) HWX_TagScriptGroups(cands, flags, n, model, nullptr);
  const u32 templates = codeTable != nullptr && model != nullptr ? HWX_TemplateCount(model) : 0;
  auto codeOf = [&](HWXCandidate c) -> u16 {
    const u16 index = HWCandCode(c);
    if (codeTable == nullptr) return index;
    // An index at or past the template count becomes code 0, which the loop below drops.
    return index < templates ? HWX_TableU16(codeTable, index) : 0;
  };
  const u32 groups = HW_TRAD_FLAG | HW_SIMP_FLAG;
  // The first candidate stays whatever its code is; the tests on low codes and the iteration mark
  // start at the second.
  i32 kept = 1;
  for (i32 i = 1; i < n; ++i) {
    const u16 code = codeOf(cands[i]);
    if (code <= 32 || code == kIterationMark) continue;
    bool duplicate = false;
    for (i32 k = 0; k < kept && !duplicate; ++k) {
      if (codeOf(cands[k]) != code) continue;
      // One flagged side is enough to keep both entries of an equal code.
      duplicate = !(tagged && ((flags[i] | flags[k]) & groups) != 0);
    }
    if (duplicate) continue;
    cands[kept] = cands[i];
    if (tagged) flags[kept] = flags[i];
    ++kept;
  }
  return kept;
}
