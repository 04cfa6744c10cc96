// Which pair rules a model's flag bits switch on. Every written variant is
// judged by the rules of its code; a class's models get a rule's bit when,
// over the class's variants, the rule puts right far more than it undoes and
// seldom undoes what matching got right.
#pragma once
#include "core/ink.h"
#include "core/ink_rect.h"
#include "core/types.h"
#include "hangul/prep.h"

namespace jamo {

// ㄹ/ㅌ, ㅁ/ㅂ in their two forms, the direction check of a two-stroke ㅅ
// and ㅓ read as a one-stroke ㅣ.
enum PairRule { kRuleRiulTiut, kRuleMiumBiup1, kRuleMiumBiup2, kRuleSiot, kRuleEoI, kPairRuleCount };

// Per rule bit: the rule was tried on the variant as its own code (own) or
// as a look-alike's code (rival), and whether it undid (harmed) or put right
// (rescued) the reading.
struct PairVerdicts {
  u8 own = 0, harmed = 0, rival = 0, rescued = 0;
};

// Judges one variant of code written alone. ink has just been prepared
// (normalised in place, _udPrepData filled); written is its box as written.
PairVerdicts JudgePairRules(u16 code, InkC* ink, const InkRect& written);
// Judges the ㅁ/ㅂ rules, which run only inside a syllable, on a consonant of
// a syllable as the syllable recogniser reads it: its sample t within the
// prepared ink of the whole character.
PairVerdicts JudgeSyllablePairRules(u16 code, const InkC* ink, const JASOSAMPLE& t);

struct PairTally {
  int own[kPairRuleCount] = {}, harmed[kPairRuleCount] = {}, rival[kPairRuleCount] = {}, rescued[kPairRuleCount] = {};
  void Add(const PairVerdicts& v);
};

// The pair-rule bits of the models of code in a class with this tally.
u16 PairRuleBits(u16 code, const PairTally& t);

}  // namespace jamo
