// The extended search: the clusters of the enabled rows of code-range
// tables A and B are ranked by their centroids against the first feature
// bytes, and the members of the nearest go on to the staged search.
#include "template/hw_classify.h"

namespace {

constexpr u32 kCentroidBytes = HW_CLUSTER_CENTROID_BYTES;
constexpr u32 kMinEnabledKept = 1024;

struct ClusterRows {
  u32 slot;
  i16 rows;
  i32 kind;
};

// Tables A and B: six columns, the cluster range in columns 2 and 3, the
// template range in 4 and 5.
template <typename Visit>
void ForEachEnabledRow(const HWTemplateModel* m, u32 mode, u32 subLang, Visit visit) {
  const ClusterRows tables[] = {{HW_SLOT_RANGE_A, m->nRangeA, 1}, {HW_SLOT_RANGE_B, m->nRangeB, 0}};
  for (const ClusterRows& t : tables) {
    for (i32 i = 0; i < t.rows; ++i) {
      const u32 row = static_cast<u32>(i);
      const u32 mask = HWX_TableU32(HWX_ModelTable(m, t.slot), row);
      if (!HWX_RangeRowEnabled(mask, HWX_TableU32(HWX_ModelTable(m, t.slot + 1), row), mode, subLang, t.kind)) {
        continue;
      }
      visit(HWX_TableU32(HWX_ModelTable(m, t.slot + 2), row), HWX_TableU32(HWX_ModelTable(m, t.slot + 3), row),
            HWX_TableU32(HWX_ModelTable(m, t.slot + 5), row));
    }
  }
}

}  // namespace

u32 HWX_L1Distance(const u8* a, const u8* b) {
  u32 sum = 0;
  for (u32 i = 0; i < kCentroidBytes; ++i) sum += static_cast<u32>(a[i] > b[i] ? a[i] - b[i] : b[i] - a[i]);
  return sum;
}

i32 HWX_PickScheduleExt(const HWTemplateModel* model, u32 mode, u32 subLang) {
  if (HWX_IsExtMode(model, mode) == 0) return -1;
  u32 templates = 0;
  ForEachEnabledRow(model, mode, subLang, [&](u32, u32, u32 count) { templates += count; });
  return HWX_PickSchedule(templates, model);
}

i32 HWX_CollectCandidatesExt(const HWTemplateModel* model, const HWStageLayout* layout, u32 mode, u32 subLang,
                             i32 row) {
  HWXCandidate* c = layout->candidates;
  const i32 capacity = static_cast<i32>(layout->capacity);
  const i32 clusterKeep = row >= 0 && row < 4 ? model->clusterKeep[row] : 0;
  // An overflowing array keeps the clusters that can still be kept.
  const i32 overflowKeep = clusterKeep > 0 && clusterKeep < capacity ? clusterKeep : capacity / 2;
  const u8* centroids = HWX_ModelTable(model, HW_SLOT_CLUSTER_CENTROID);
  const u8* features = layout->features;
  i32 clusters = 0;
  ForEachEnabledRow(model, mode, subLang, [&](u32 first, u32 count, u32) {
    for (u32 k = first; k < first + count; ++k) {
      const u32 d = HWX_L1Distance(centroids + static_cast<u64>(k) * kCentroidBytes, features);
      c[clusters++] = ((d > 0xFFFF ? 0xFFFFu : d) << 16) | (k & 0xFFFFu);
      if (clusters == capacity) clusters = HWX_CutCandidates(c, clusters, overflowKeep);
    }
  });
  if (clusterKeep >= 0) clusters = HWX_CutCandidates(c, clusters, clusterKeep);
  HWX_SortCandidates(c, clusters);
  // Members are gathered after the clusters, then moved to the front.
  const u8* firsts = HWX_ModelTable(model, HW_SLOT_CLUSTER_FIRST);
  const u8* counts = HWX_ModelTable(model, HW_SLOT_CLUSTER_COUNT);
  const i32 room = capacity - clusters;
  i32 members = 0;
  for (i32 i = 0; i < clusters; ++i) {
    const u32 k = HWCandCode(c[i]);
    const i32 count = counts[k];
    if (members + count >= room) break;
    const u32 first = HWX_TableU16(firsts, k);
    for (i32 j = 0; j < count; ++j) c[clusters + members + j] = (first + static_cast<u32>(j)) & 0xFFFFu;
    members += count;
  }
  for (i32 i = 0; i < members; ++i) c[i] = c[clusters + i];
  HWX_ScoreFirstStage(model, layout, 0, members);
  const u32 enabled = HWX_CountEnabledTemplates(model, mode, subLang);
  const i32 reserve = static_cast<i32>(enabled < kMinEnabledKept ? enabled : kMinEnabledKept);
  const i32 limit = capacity - (clusters > reserve ? clusters : reserve);
  return HWX_CutCandidates(c, members, limit);
}
