// Traditional handwriting answered with simplified codes and the other way
// round, at the distance of the template that matched.
#include <cstddef>

#include "template/hw_classify.h"
#include "template/hw_stages.h"

namespace {

// Rewrites a candidate list through a table of traditional and simplified code pairs. The flag
// beside each candidate picks the direction, and unflagged candidates pass through. Results gather
// in a separate bounded list and are copied back at the end, since one candidate may yield several
// codes.
struct PairTable {
  const u8* keys;    // ascending traditional codes
  const u8* values;  // simplified codes in the same order
  u32 count;
};

// First position whose key is not below code.
u32 LowerBound(const PairTable& t, u16 code) {
  u32 lo = 0;
  u32 hi = t.count;
  while (lo < hi) {
    const u32 mid = lo + (hi - lo) / 2;
    if (HWX_TableU16(t.keys, mid) < code) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

struct NewList {
  HWXCandidate entries[HW_MAX_CONVERTED];
  i32 n = 0;
  bool Full() const { return n >= static_cast<i32>(HW_MAX_CONVERTED); }
  void Add(HWXCandidate c) {
    if (!Full()) entries[n++] = c;
  }
  void AddNew(u16 code, HWXCandidate from) {
    // The first candidate to yield a code keeps it, with that candidate's distance; later repeats
    // are skipped.
    if (HWX_FindCode(entries, n, code) == 0) Add((from & 0xFFFF0000u) | code);
  }
};

}  // namespace

u32 HWX_FindCode(const HWXCandidate* list, i32 n, u16 code) {
  for (i32 i = 0; i < n; ++i) {
    if (HWCandCode(list[i]) == code) return 1;
  }
  return 0;
}

i32 HWX_ConvertScript(HWXCandidate* cands, u32* flags, i32 n, const u8* pairs, u8*) {
  if (cands == nullptr || flags == nullptr || n < 1) return 0;
  PairTable t{};
  if (pairs != nullptr) {
    t.count = HWX_TableU32(pairs, 0);
    // The table is a 32-bit count, then all keys, then all values: with 3 pairs, keys start at
    // byte 4 and values at byte 10.
    t.keys = pairs + 4;
    t.values = t.keys + 2 * static_cast<size_t>(t.count);
  }
  NewList out;
  for (i32 i = 0; i < n && !out.Full(); ++i) {
    const u16 code = HWCandCode(cands[i]);
    if ((flags[i] & HW_TRAD_FLAG) != 0) {
      // Equal keys lie side by side, so the walk from the lower bound finds every simplified form.
      for (u32 p = LowerBound(t, code); p < t.count && HWX_TableU16(t.keys, p) == code && !out.Full(); ++p) {
        out.AddNew(HWX_TableU16(t.values, p), cands[i]);
      }
    } else if ((flags[i] & HW_SIMP_FLAG) != 0) {
      // Values are not in order, so this direction scans the whole table.
      for (u32 p = 0; p < t.count && !out.Full(); ++p) {
        if (HWX_TableU16(t.values, p) == code) out.AddNew(HWX_TableU16(t.keys, p), cands[i]);
      }
    } else {
      out.Add(cands[i]);
    }
  }
  // The result can be longer than n, so cands needs room for HW_MAX_CONVERTED entries.
  for (i32 i = 0; i < out.n; ++i) cands[i] = out.entries[i];
  return out.n;
}
