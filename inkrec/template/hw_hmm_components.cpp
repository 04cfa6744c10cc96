// Recognition at the grain of components: every shared stroke model scored
// alone against the ink's frames, ranked by path cost.
#include <cstring>

#include "core/le_read.h"
#include "template/hw_base.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_extra.h"

namespace {

constexpr u32 kRecordBytes = sizeof(HWHmmComponentScore);

void PutU16(u8* p, u16 v) {
  p[0] = static_cast<u8>(v);
  p[1] = static_cast<u8>(v >> 8);
}

// Writing the fields one at a time, low byte first, keeps the output layout independent of the
// host's byte order. The cost is fourth and so lands at byte 6, where HWX_CompareFourthHalf and
// RecordsToLists read it.
void PutRecord(u8* at, const HWHmmComponentScore& s) {
  const u16 fields[9] = {s.id, s.states, s.a, s.cost, s.b, s.frames, s.order, s.pathLow, s.pathHigh};
  for (u32 k = 0; k < 9; ++k) PutU16(at + 2 * k, fields[k]);
}

// The ids and costs of count records, rewritten in place as u16 ids then
// u16 costs: first packed into {id, cost} pairs, each written below the
// records still to read, then parted through the free tail.
void RecordsToLists(u8* out, u32 count) {
  for (u32 k = 0; k < count; ++k) {
    u8 pair[4];
    std::memcpy(pair, out + kRecordBytes * k, 2);
    std::memcpy(pair + 2, out + kRecordBytes * k + 6, 2);
    std::memcpy(out + 4 * k, pair, 4);
  }
  u8* costs = out + 4 * count;
  // The costs must leave before the ids are closed up, because that step overwrites them. With
  // count 3 the pairs fill bytes 0..11, the costs go to 12..17, the ids close up to 0..5 and the
  // costs return to 6..11.
  for (u32 k = 0; k < count; ++k) std::memcpy(costs + 2 * k, out + 4 * k + 2, 2);
  for (u32 k = 0; k < count; ++k) std::memmove(out + 2 * k, out + 4 * k, 2);
  std::memmove(out + 2 * count, costs, 2 * count);
}

}  // namespace

i32 HWX_CompareFourthHalf(const void* a, const void* b) {
  const u16 x = ReadU16LE(static_cast<const u8*>(a) + 6);
  const u16 y = ReadU16LE(static_cast<const u8*>(b) + 6);
  return x < y ? -1 : (x > y ? 1 : 0);
}

const u8* HWX_HmmScoreComponent(HWHmmComponentScore* request, HWHmmFeatureContext* context) {
  if (request == nullptr || context == nullptr || context->tables == nullptr) return nullptr;
  const HWHmmTables* t = context->tables;
  if (request->id >= t->componentCount) return nullptr;
  const u8* record = HWX_HmmComponent(t->components, request->id, t->componentOffsets);
  // The Viterbi call takes a chain of component ids as little-endian bytes, so one component is a
  // chain of length 1.
  u8 ids[2];
  PutU16(ids, request->id);
  const u32 path = HWX_HmmViterbi(context, ids, 1, nullptr);
  request->states = record[4];
  request->a = ReadU16LE(record);
  request->b = ReadU16LE(record + 2);
  // The 16-bit cost saturates, while pathLow and pathHigh keep the full value: a path of 70,000 is
  // stored as 4,464 and 1.
  request->cost = static_cast<u16>(path > hwhmm::kNoScore ? hwhmm::kNoScore : path);
  request->frames = static_cast<u16>(context->frameCount);
  request->pathLow = static_cast<u16>(path);
  request->pathHigh = static_cast<u16>(path >> 16);
  return record;
}

// The tables in scratch must be loaded first, since setting the input reads the model's feature
// words through them.
i32 HWX_HmmFeaturesOnly(HWHmmScratch* scratch, const u16* ink) {
  HWX_HmmSetInput(&scratch->context, ink, &scratch->tables, 0);
  scratch->record = HWFineFeatures{};
  return Apl_ExtractFineFeaturesPlus(&scratch->context, &scratch->record);
}

i32 HWX_HmmRecognizeComponents(HWHmmScratch* scratch, const u8* model, const u16* ink, u8* out, u32* inOutCount,
                               u32 mode, u32 first, u32 last) {
  if (scratch == nullptr || ink == nullptr || out == nullptr || inOutCount == nullptr) return 13;
  if (HWX_LoadHmmModel(model, &scratch->tables) != 0) return 13;
  const u32 components = scratch->tables.componentCount;
  const u32 capacity = *inOutCount;
  const u32 kind = mode & 0xFFu;
  u32 count = 0;
  if (kind == HW_HMM_SCORE_ALL) {
    count = components;
    first = 0;
  } else if (kind == HW_HMM_SCORE_RANGE) {
    if (first >= last || last > components) return 13;
    count = last - first;
  } else if (kind == HW_HMM_SCORE_LIST) {
    count = capacity;
    for (u32 k = 0; k < count; ++k) {
      if (ReadU16LE(out + 2 * k) >= components) return 13;
    }
  }
  // An unknown kind still has count 0 and is refused here. The last test keeps each id within u16.
  if (count == 0 || count > capacity || first + count > 0x10000u) return 13;
  if (HWX_HmmFeaturesOnly(scratch, ink) <= 0) return 13;
  // From the last, so that a given list is read before its place is written.
  for (u32 k = count; k-- > 0;) {
    HWHmmComponentScore s{};
    // Record k starts at byte 18k and the ids still unread lie below byte 2k, so writing it cannot
    // destroy them.
    s.id = kind == HW_HMM_SCORE_LIST ? ReadU16LE(out + 2 * k) : static_cast<u16>(first + k);
    s.order = static_cast<u16>(k);
    HWX_HmmScoreComponent(&s, &scratch->context);
    PutRecord(out + kRecordBytes * k, s);
  }
  // Sorting has to come before the conversion to lists, because the comparison expects whole
  // records.
  HW_qsort(out, static_cast<i32>(count), static_cast<i32>(kRecordBytes), HWX_CompareFourthHalf);
  if ((mode & 0xFF00u) != HW_HMM_RETURN_RECORDS) RecordsToLists(out, count);
  *inOutCount = count;
  return 0;
}
