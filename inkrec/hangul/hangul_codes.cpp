/*
 * Converts Hangul between the recogniser's KSA code and Unicode, KS X 1001 and johab, mostly
 * through lookup tables built at compile time from three lists of jamo in Unicode order.
 * CODE_KsaCodeChange starts from a KSA code and CODE_UnicodeCodeChange from a Unicode one; both
 * choose the output set by the mode bits, and the second goes through CODE_Unicode2Ksa unless
 * Unicode is wanted. Only KS X 1001 syllables need a search, over uKSC_KSA between bounds taken
 * from uKscIndex. No state is kept, so calls may come in any order.
 */
#include "hangul/hangul_codes.h"

#include <cstddef>

namespace {

constexpr u32 kModeKssm = 0x4;
constexpr u32 kModeUnicode = 0x8;
constexpr u32 kModeHangulAll = 0x10;

// Jamo in Unicode order as field values: a consonant's value is its
// compatibility jamo minus U+3130, a vowel's its johab medial code minus one.
constexpr std::array<u16, 19> kInitials = {1, 2, 4, 7, 8, 9, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
constexpr std::array<u16, 21> kMedials = {2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28};
constexpr std::array<u16, 27> kFinals = {1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14, 15,
                                         16, 17, 18, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30};

// Numbers are stored from 1 so that 0 can mean no jamo. Value 3 (ㄳ) is a final only: the initial
// row holds 0 for it, the final row 3.
constexpr std::array<i32, 96> MakeSeq() {
  std::array<i32, 96> s{};
  for (std::size_t i = 0; i < kInitials.size(); ++i) s[kInitials[i]] = static_cast<i32>(i + 1);
  for (std::size_t i = 0; i < kMedials.size(); ++i) s[32 + kMedials[i]] = static_cast<i32>(i + 1);
  for (std::size_t i = 0; i < kFinals.size(); ++i) s[64 + kFinals[i]] = static_cast<i32>(i + 1);
  return s;
}

// Entry first + i holds order[i] shifted into its field.
template <std::size_t N, std::size_t M>
constexpr std::array<u16, N> FieldBits(const std::array<u16, M>& order, i32 shift, std::size_t first) {
  std::array<u16, N> bits{};
  for (std::size_t i = 0; i < M; ++i) bits[first + i] = static_cast<u16>(order[i] << shift);
  return bits;
}

constexpr std::array<u16, 32> VowelCodes(u16 base) {
  std::array<u16, 32> t{};
  t.fill(static_cast<u16>(kKscNone));
  for (std::size_t i = 0; i < kMedials.size(); ++i) t[kMedials[i]] = static_cast<u16>(base + i);
  return t;
}

// Value 1 gives 0xA4A1 and value 30 gives 0xA4BE; the vowels carry on from 0xA4BF.
constexpr std::array<u16, 32> ConsonantKsc() {
  std::array<u16, 32> t{};
  t.fill(static_cast<u16>(kKscNone));
  for (u16 v = 1; v <= 30; ++v) t[v] = static_cast<u16>(0xA4A0 + v);
  return t;
}

// Johab numbers initials as Unicode does and medials as their value, one up
// for the fill; its finals skip 18, between ㅁ and ㅂ.
constexpr std::array<std::array<u16, 3>, 32> KssmFields() {
  std::array<std::array<u16, 3>, 32> t{};
  // An absent initial, medial or final must become johab's fill value, not zero. Medial value 1 is
  // no vowel either, so it gets the same fill as 0.
  t[0] = {1, 2, 1};
  t[1][1] = 2;
  for (std::size_t i = 0; i < kInitials.size(); ++i) t[kInitials[i]][0] = static_cast<u16>(i + 2);
  for (u16 v : kMedials) t[v][1] = static_cast<u16>(v + 1);
  for (std::size_t i = 0; i < kFinals.size(); ++i) t[kFinals[i]][2] = static_cast<u16>(i < 16 ? i + 2 : i + 3);
  return t;
}

u32 Initial(u32 code) { return (code >> 10) & 0x1F; }
u32 Medial(u32 code) { return (code >> 5) & 0x1F; }
u32 Final(u32 code) { return code & 0x1F; }

}  // namespace

constexpr std::array<i32, 96> _nKSA2Seq = MakeSeq();
constexpr std::array<u16, 19> _unKsaChoBits = FieldBits<19>(kInitials, 10, 0);
constexpr std::array<u16, 21> _unKsaJungBits = FieldBits<21>(kMedials, 5, 0);
// Filling starts at entry 1 and leaves entry 0 zero, so s % 28 is the index as it stands and a
// syllable without a final adds no bits.
constexpr std::array<u16, 28> _unKsaJongBits = FieldBits<28>(kFinals, 0, 1);
constexpr std::array<u16, 32> _unKsaJung2Unicode = VowelCodes(0x314F);
constexpr std::array<u16, 32> _unKsaJung2Ksc = VowelCodes(0xA4BF);
constexpr std::array<u16, 32> _unKsaCho2Ksc = ConsonantKsc();
constexpr std::array<std::array<u16, 3>, 32> _unKsa2KssmField = KssmFields();
constexpr std::array<u16, 32> uKscIndex = {0,    0,    171,  291,  291,  432,  432,  432,  560,  646,  773,
                                           773,  773,  773,  773,  773,  773,  773,  902,  1031, 1104, 1104,
                                           1267, 1353, 1561, 1696, 1778, 1890, 1997, 2103, 2208, 2349};

u32 CODE_Ksa2Ksc(u32 code, u32 mode) {
  if (mode & kModeHangulAll) return code;
  const u32 initial = Initial(code);
  if (initial == 0) return _unKsaJung2Ksc[Medial(code)];
  if (Medial(code) == 0) return _unKsaCho2Ksc[initial];
  i32 lo = uKscIndex[initial];
  // The bound is the next initial's first index, one entry beyond the range, which the comparison
  // of whole codes rules out. The clamp keeps initial 31 inside the table.
  i32 hi = uKscIndex[initial + 1 < 32 ? initial + 1 : 31];
  const u32 key = code & 0xFFFF;
  while (lo <= hi) {
    const i32 mid = (lo + hi) / 2;
    if (key < uKSC_KSA[mid]) {
      hi = mid - 1;
    } else if (key > uKSC_KSA[mid]) {
      lo = mid + 1;
    } else {
      // Syllables fill rows of 94 from 0xB0A1: index 94 gives 0xB1A1 and the last, 2349, gives
      // 0xC8FE.
      return ((0xB0u + static_cast<u32>(mid) / 94) << 8) + 0xA1 + static_cast<u32>(mid) % 94;
    }
  }
  return kKscNone;
}

// 가 is 0x8440 in KSA, fields 1, 2 and 0; they map to 2, 3 and 1, which makes 0x8861.
u32 CODE_Ksa2Kssm(u32 code) {
  return kKsaMarker | static_cast<u32>(_unKsa2KssmField[Initial(code)][0]) << 10 |
         static_cast<u32>(_unKsa2KssmField[Medial(code)][1]) << 5 | _unKsa2KssmField[Final(code)][2];
}

u32 CODE_Ksa2Unicode(u32 code) {
  const u32 initial = Initial(code), medial = Medial(code), final = Final(code);
  if (initial != 0 && medial >= 2) {
    // The initial and medial must have a number in _nKSA2Seq, since 1 is taken off each. 각
    // (0x8441) gives 0xAC00 + 0 + 0 + 1.
    const i32 u = 0xAC00 + (_nKSA2Seq[initial] - 1) * 588 + (_nKSA2Seq[32 + medial] - 1) * 28 + _nKSA2Seq[64 + final];
    return static_cast<u16>(u);
  }
  if (initial != 0) return 0x3130 + initial;
  if (medial >= 2) return _unKsaJung2Unicode[medial];
  if (final != 0) return 0x3130 + final;
  return 0;  // no jamo at all: not a code the recogniser makes
}

u32 CODE_Unicode2Ksa(u32 u) {
  if (u >= 0x3131 && u <= 0x314E) {
    const u32 v = u - 0x3130;
    // A consonant that can start a syllable goes to the initial field; one that cannot, such as ㄳ,
    // goes to the final field as 0x8003.
    return _nKSA2Seq[v] != 0 ? kKsaMarker | v << 10 : kKsaMarker | v;
  }
  if (u >= 0x314F && u <= 0x3163) return kKsaMarker | _unKsaJungBits[u - 0x314F];
  if (u >= 0xAC00 && u <= 0xD7A3) {
    const u32 s = u - 0xAC00;
    return kKsaMarker | _unKsaChoBits[s / 588] | _unKsaJungBits[(s % 588) / 28] | _unKsaJongBits[s % 28];
  }
  return kKsaMarker;
}

u32 CODE_KsaCodeChange(u32 code, u32 mode) {
  // Unicode wins when both bits are set, and KS X 1001 is the default when neither is.
  if (mode & kModeUnicode) return CODE_Ksa2Unicode(code);
  if (mode & kModeKssm) return CODE_Ksa2Kssm(code);
  return CODE_Ksa2Ksc(code, mode);
}

u32 CODE_UnicodeCodeChange(u32 code, u32 mode) {
  if (mode & kModeUnicode) return code;
  const u32 k = CODE_Unicode2Ksa(code);
  // The bare marker means the code was not Hangul.
  if (k == kKsaMarker) return code;
  if (mode & kModeKssm) return CODE_Ksa2Kssm(k);
  return CODE_Ksa2Ksc(k, mode);
}

u32 ConvertKSA_Consonant_ForKSSM(u32 code) {
  // Drops the marker and the other fields, so the result carries no bit 15: ㄱ, 0x0400, comes back
  // as 1.
  const u32 c = code & 0x7C00;
  if (c == 0) return 0;
  if (c == 0x2000 || c == 0x4C00 || c == 0x6400) return c;
  return c >> 10;
}
