// Penalties for where the initial and final consonants sit against the vowel
// of a hypothesis; they add to scores and never reorder a list.
#pragma once
#include <initializer_list>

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
  kG = 0x0400, kGG = 0x0800, kN = 0x1000, kD = 0x1C00, kR = 0x2400, kRG = 0x2800, kB = 0x4800, kBB = 0x4C00,
  kS = 0x5400, kSS = 0x5800, kNg = 0x5C00, kJ = 0x6000, kJJ = 0x6400, kC = 0x6800, kK = 0x6C00, kT = 0x7000,
  kH = 0x7800,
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
