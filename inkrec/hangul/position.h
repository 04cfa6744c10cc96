// Penalties for where the initial and final consonants sit against the vowel
// of a hypothesis; they add to scores and never reorder a list.
#pragma once
#include <initializer_list>

#include "hangul/consonant_codes.h"
#include "hangul/jung_cand.h"
#include "hangul/prep.h"

// Boxes are {top, left, right, bottom}.
void PAIR_CheckCJOverlap(const PREPDATA* q, JUNGCAND* jc, i16 n, const u16 C[4], const u16 V[4], i16 lig);
void PAIR_ConfirmCJCrossingUU(JUNGCAND* jc, i16 n);
void PAIR_CheckJJOverlap(const PREPDATA* q, JUNGCAND* jc, i16 n, const u16 J[4], const u16 V[4]);
i16 PAIR_GetJJOverlapPenaltyEU(const JUNGCAND* jc, const u16 J[4]);

// Shared by both sides.
namespace position {
enum : u16 {
  kG = kConGiyuk,
  kGG = kConSsangGiyuk,
  kN = kConNiun,
  kD = kConDigut,
  kR = kConRiul,
  kRG = kConRiulGiyuk,
  kB = kConBiup,
  kBB = kConSsangBiup,
  kS = kConSiot,
  kSS = kConSsangSiot,
  kNg = kConIeung,
  kJ = kConJiut,
  kJJ = kConSsangJiut,
  kC = kConChiut,
  kK = kConKiuk,
  kT = kConTiut,
  kH = kConHieut,
};
// Bit 0: fits beside a vowel; bit 1: fits above a horizontal bar.
u8 ShapeFlags(u16 code);
// Number of filled entries of a two-entry list.
i16 Filled(const HANGULCAND list[2]);
// Box of points first..end-1 of r as {top, left, right, bottom}; all zero
// when the range lies outside the record.
void Box(const PREPDATA& r, i32 first, i32 end, u16 out[4]);
bool IsOneOf(u16 v, std::initializer_list<u16> set);
}  // namespace position
