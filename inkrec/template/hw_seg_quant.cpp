// The segment-quantised distance back-end: a prototype is one codebook index
// per segment, so a candidate's segment distance is one table look-up into
// per-centroid costs built once per segment from the features.
#include <cstddef>
#include <cstring>

#include "template/hw_classify.h"
#include "template/hw_stages.h"

namespace {

// Ranks candidates by a distance that grows segment by segment, with weak ones cut between stages.
// A candidate packs its distance in the high 16 bits and its index in the low 16, so plain number
// order is distance order. The caller's state buffer holds the table of squared differences,
// followed by the centroid costs of the current segment.
constexpr u32 kSaturated = 0xFFFF;
constexpr i32 kZeroDifference = 256;

// Stopping at 65535 matters because a wrapped sum would make a far candidate look near.
u16 SaturatingAdd(u32 a, u32 b) { return static_cast<u16>(a + b > kSaturated ? kSaturated : a + b); }

u16 CodesOf(const HWSegLayout& l, u32 s) { return HWX_TableU16(l.codesPerSeg, s); }

u32 DimsBefore(const HWSegLayout& l, u32 seg) {
  u32 d = 0;
  for (u32 s = 0; s < seg; ++s) d += l.dimsPerSeg[s];
  return d;
}

}  // namespace

i32 HWX_FillHwSegQ(HWSegLayout* layout, const HWTemplateModel* model) {
  const u8* seg = HWX_ModelTable(model, HW_SLOT_SEG_LAYOUT);
  const u8* books = HWX_ModelTable(model, HW_SLOT_CODEBOOKS);
  if (seg == nullptr || books == nullptr || HWX_ModelTable(model, HW_SLOT_PROTO_CODES) == nullptr) return 0;
  layout->nSeg = HWX_TableU32(seg, 0);
  layout->dimsPerSeg = seg + 4;
  layout->codesPerSeg = seg + 4 + layout->nSeg;
  layout->codebooks = books;
  return 1;
}

u16* HWX_InitDistanceTable(const HWTemplateModel* model, u8* state) {
  u16* table = reinterpret_cast<u16*>(state);
  const u8* stored = HWX_ModelTable(model, HW_SLOT_DIST_TABLE);
  if (HWX_ConfigIsDistTable(model) != 0 && stored != nullptr) {
    for (u32 i = 0; i < HW_DIST_TABLE_ENTRIES; ++i) table[i] = HWX_TableU16(stored, i);
  } else {
    // Entry 0 stands for a difference of -256, which two bytes cannot produce, so the loop leaves
    // it out. The largest square, 255 * 255 = 65025, still fits u16.
    table[0] = 0;
    for (i32 d = -255; d <= 255; ++d) table[kZeroDifference + d] = static_cast<u16>(d * d);
  }
  // Points at the middle entry, so callers index with the signed difference itself.
  return table + kZeroDifference;
}

void HWX_CandGetDistanceSQ(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, u8* state, u32 fromSeg,
                           u32 toSeg, const u8* features) {
  HWSegLayout l{};
  if (HWX_FillHwSegQ(&l, model) == 0) return;
  if (toSeg > l.nSeg) toSeg = l.nSeg;
  if (candidates == nullptr || n < 1 || fromSeg >= toSeg) return;
  const u16* dist = HWX_InitDistanceTable(model, state);
  u16* centroid = reinterpret_cast<u16*>(state) + HW_DIST_TABLE_ENTRIES;
  const u8* book = l.codebooks;
  // Skips the books of earlier segments, one byte per dimension and code; x is advanced to the
  // same segment below.
  for (u32 s = 0; s < fromSeg; ++s) book += static_cast<size_t>(l.dimsPerSeg[s]) * CodesOf(l, s);
  const u8* x = features + DimsBefore(l, fromSeg);
  const u8* protos = HWX_ModelTable(model, HW_SLOT_PROTO_CODES);
  const u8* toProto = model->nTemplate != 0 ? HWX_ModelTable(model, HW_SLOT_TEMPLATE_PROTO) : nullptr;
  for (u32 s = fromSeg; s < toSeg; ++s) {
    std::memset(centroid, 0, HW_CENTROIDS * sizeof(u16));
    const u32 codes = CodesOf(l, s);
    for (u32 j = 0; j < l.dimsPerSeg[s]; ++j, ++x, book += codes) {
      for (u32 c = 0; c < codes; ++c) {
        centroid[c] = SaturatingAdd(centroid[c], dist[static_cast<i32>(*x) - static_cast<i32>(book[c])]);
      }
    }
    const u8* row = protos + static_cast<size_t>(s) * model->nProto;
    for (i32 i = 0; i < n; ++i) {
      const u32 index = HWCandCode(candidates[i]);
      // With a mapping table, several templates can share one prototype; the candidate keeps its
      // template index either way.
      const u32 p = toProto != nullptr ? HWX_TableU16(toProto, index) : index;
      const u16 d = SaturatingAdd(HWCandDistance(candidates[i]), centroid[row[p]]);
      candidates[i] = (static_cast<u32>(d) << 16) | index;
    }
  }
}

i32 HWX_SortDistanceSQ(const HWTemplateModel* model, const HWStageLayout* layout, i32 n, i32 row) {
  HWSegLayout l{};
  if (HWX_FillHwSegQ(&l, model) == 0 || row < 0 || row > 4) return 0;
  u32 ends[4];
  HWX_StageEnds(model, l.nSeg, ends);
  const i16* keep = model->schedule[row];
  HWXCandidate* c = layout->candidates;
  // Each stage cuts first and then adds its own range of segments to the distances already held,
  // so later segments cost time just for the survivors.
  for (u32 stage = 0; stage < 3; ++stage) {
    n = HWX_CutCandidates(c, n, keep[stage]);
    HWX_CandGetDistanceSQ(c, n, model, layout->state, ends[stage], ends[stage + 1], layout->features);
  }
  // Twice the final number is kept here, as the last step may still remove entries.
  if (n > keep[3]) n = HWX_CutCandidates(c, n, 2 * static_cast<i32>(keep[3]));
  if (n < 1) return 0;
  HWX_SortCandidates(c, n);
  return HWX_DedupCandidates(c, n, HWX_ModelTable(model, HW_SLOT_TEMPLATE_CODE), model, nullptr);
}
