#include "pair_bits.h"

#include "core/geometry.h"
#include "hangul/jaso_models.h"
#include "hangul/pair_angle.h"
#include "hangul/pair_rules.h"

namespace jamo {
namespace {

// The model bit each rule reads.
constexpr u16 kRuleBit[kPairRuleCount] = {kAuxPairRule, kAuxPairRule, kAuxPairRule2, kAuxPairRule, kAuxPairRule};

struct Pair {
  u16 a, b;
  u16 Other(u16 c) const { return c == a ? b : a; }
  bool Holds(u16 c) const { return c == a || c == b; }
};
constexpr Pair kRiulTiut{kConRiul, kConTiut};
constexpr Pair kMiumBiup{kConMium, kConBiup};

void Mark(PairVerdicts* v, PairRule r, bool asOwn, bool outcome) {
  const u8 bit = static_cast<u8>(1u << r);
  if (asOwn) {
    v->own |= bit;
    if (outcome) v->harmed |= bit;
  } else {
    v->rival |= bit;
    if (outcome) v->rescued |= bit;
  }
}

using SyllableRule = u16 (*)(const InkC*, const JASOSAMPLE*, u16);

// A syllable consonant rule, asked once with the code itself on top and
// once with its look-alike on top.
void JudgeSyllableRule(PairVerdicts* v, PairRule r, SyllableRule rule, Pair pair, u16 code, const InkC* ink,
                       const JASOSAMPLE* t) {
  const u16 other = pair.Other(code);
  Mark(v, r, true, (rule(ink, t, code) & kPairCodeMask) == other);
  Mark(v, r, false, (rule(ink, t, other) & kPairCodeMask) == code);
}

}  // namespace

PairVerdicts JudgeSyllablePairRules(u16 code, const InkC* ink, const JASOSAMPLE& t) {
  PairVerdicts v;
  if (kMiumBiup.Holds(code)) {
    JudgeSyllableRule(&v, kRuleMiumBiup1, PAIR_PairMIUM_BIUP_1, kMiumBiup, code, ink, &t);
    JudgeSyllableRule(&v, kRuleMiumBiup2, PAIR_PairMIUM_BIUP_2, kMiumBiup, code, ink, &t);
  }
  return v;
}

PairVerdicts JudgePairRules(u16 code, InkC* ink, const InkRect& written) {
  PairVerdicts v;
  const i32 strokes = ink->nStrokes;
  _pudNormal = ink;
  JASOSAMPLE t{};
  if (kRiulTiut.Holds(code) && strokes >= 2 &&
      PREP_SameIntervalJasoSampling(ink, &_udPrepData, 0, static_cast<i16>(strokes), &t))
    JudgeSyllableRule(&v, kRuleRiulTiut, PAIR_PairRIUL_TIUT, kRiulTiut, code, ink, &t);
  const bool consonant = (code & 0x7C00) != 0;
  const bool siotLike = consonant && strokes == 2;
  const bool eoLike = (code == kJungI || code == kJungEo) && strokes == 1;
  if ((siotLike || eoLike) && PREP_SameIntervalSampling(ink, &_udPrepData, &_udSampling)) {
    // The lone-jamo rules read the sample in the proportions it was written in.
    RestoreOrgXYScaleB(_udSampling.xy, _udSampling.nPoints, &written);
    if (siotLike) {
      RCRESULT list{};
      list.nCand = 1;
      list.cand[0] = {kConSiot, 40, 1, {}};
      Confirm_2stk_SIOT(&list);
      Mark(&v, kRuleSiot, code == kConSiot, list.cand[0].distance != 40);
    } else {
      InkRect r{};
      PREP_GetBoundingRectangleB(reinterpret_cast<const BytePoint*>(_udSampling.xy), 0, _udSampling.nPoints, &r);
      const BytePoint* p = reinterpret_cast<const BytePoint*>(_udSampling.xy);
      u16 read = PAIR_DistinctEO_II(p, _udSampling.nPoints, &r);
      if (read == kJungEo) read = PAIR_DistinctEO_UU(p, _udSampling.nPoints, kJungEo);
      Mark(&v, kRuleEoI, code == kJungI, read == kJungEo);
    }
  }
  _pudNormal = nullptr;
  return v;
}

void PairTally::Add(const PairVerdicts& v) {
  for (int r = 0; r < kPairRuleCount; ++r) {
    const u8 bit = static_cast<u8>(1u << r);
    own[r] += (v.own & bit) != 0;
    harmed[r] += (v.harmed & bit) != 0;
    rival[r] += (v.rival & bit) != 0;
    rescued[r] += (v.rescued & bit) != 0;
  }
}

u16 PairRuleBits(u16 code, const PairTally& t) {
  // Right far more often than wrong, and wrong on few of the code's own: one
  // in twenty, or one in ten for the first ㅁ/ㅂ rule, since on ink between
  // the two the match alone is no better than a guess.
  const auto holds = [&](int r) {
    const int share = r == kRuleMiumBiup1 ? 10 : 20;
    return t.rescued[r] > 0 && t.rescued[r] >= 4 * t.harmed[r] && share * t.harmed[r] <= t.own[r];
  };
  u16 bits = 0;
  if (kRiulTiut.Holds(code) && holds(kRuleRiulTiut)) bits |= kRuleBit[kRuleRiulTiut];
  if (kMiumBiup.Holds(code) && holds(kRuleMiumBiup1)) bits |= kRuleBit[kRuleMiumBiup1];
  if (kMiumBiup.Holds(code) && holds(kRuleMiumBiup2)) bits |= kRuleBit[kRuleMiumBiup2];
  if (code == kConSiot && holds(kRuleSiot)) bits |= kRuleBit[kRuleSiot];
  if (code == kJungI && holds(kRuleEoI)) bits |= kRuleBit[kRuleEoI];
  return bits;
}

}  // namespace jamo
