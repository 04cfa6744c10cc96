// Composition of base and tone candidates into one ranked list.
#include "core/int_math.h"
#include "disambig/viet_table.h"
#include "disambig/viet_tone.h"

namespace {

// Keeps one entry per letter, at its smallest distance. Sorting after each change leaves the worst
// entry last, which is why a full list need only compare and replace that one.
void Insert(RCRESULT* out, u16 c, i32 dist) {
  for (i32 j = 0; j < out->nCand; ++j) {
    if (out->cand[j].code == c) {
      if (dist < out->cand[j].distance) out->cand[j].distance = to_u16(dist);
      zelSortCandidate(out->cand, out->nCand);
      return;
    }
  }
  if (out->nCand < kMaxCands) {
    out->cand[out->nCand++] = CandEntry{c, to_u16(dist), 0, InkRect{0, 0, 0, 0}};
  } else if (dist < out->cand[kMaxCands - 1].distance) {
    out->cand[kMaxCands - 1] = CandEntry{c, to_u16(dist), 0, InkRect{0, 0, 0, 0}};
  }
  zelSortCandidate(out->cand, out->nCand);
}

}  // namespace

// Does not clear out, so calls for several mark strokes compete in one list.
void ComposeVietTone(const RCRESULT& bases, const RCRESULT& tones, RCRESULT* out) {
  for (i32 i = 0; i < bases.nCand && i < kMaxCands; ++i) {
    const CandEntry& b = bases.cand[i];
    for (i32 j = 0; j < tones.nCand && j < kMaxCands; ++j) {
      const CandEntry& t = tones.cand[j];
      const i32 dist = b.distance + t.distance;
      if (dist > kNoMatchDist) continue;
      // An 'i' that still has its dot takes no mark above; those letters come from the base 'l'
      // instead.
      if (b.code == 'i' && t.code != kToneDotBelow) continue;
      const u16 c = GetVietCompCode(b.code, t.code);
      if (c != 0) Insert(out, c, dist);
    }
  }
}
