// Which Latin-1 and Latin Extended-A rules run for the top letter: plain
// letters against their hooked relatives first, then the rules of accented,
// hooked and size-sensitive letters.
#include "core/char_class.h"
#include "disambig/accent_rivals.h"
#include "disambig/euro_lang.h"
#include "disambig/latin1_letter_rules.h"
#include "disambig/latin1_rules.h"
#include "disambig/lower_an.h"
#include "disambig/pair_probe.h"
#include "disambig/top_access.h"

namespace {

// Eng_Latin1_EX_PairWiseRecognition runs Latin_Eng_Pairwise first, then chooses the Latin-1 and
// Latin Extended-A passes by the code range of the letter now on top. Since a pass may replace
// that letter, Top() is read again between passes instead of being kept. Bits of _cModelInfo[0]
// say which rules to ask, and an answer is stored only if zelIsValidEuroAlpha accepts it.
constexpr u16 kThorn = 0xDE;
constexpr u16 kSmallThorn = 0xFE;
constexpr u16 kAe = 0xE6;
constexpr u16 kAcuteSmallL = 0x13A;
constexpr u16 kAcuteSmallI = 0xED;
constexpr u16 kStrokeCapL = 0x141;
constexpr u16 kStrokeL = 0x142;

bool IsBasicLetter(i32 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A buffer claiming more strokes than it holds counts as none.
i32 StrokeCount(const CvtData* d) { return d == nullptr || d->nStrokes > kMaxCvtStrokes ? 0 : d->nStrokes; }

}  // namespace

void ReplaceLatinTop(const RCCONTEXT* ctx, i32 r, bool keepBasicFlags) {
  const u16 t = Top();
  // The range test comes before to_u16, so a code too large for 16 bits is dropped rather than
  // narrowed.
  if (r == t || r <= 0 || r > 0xFFFF) return;
  if (!zelIsValidEuroAlpha(ctx, to_u16(r), _bAlnumWordRec)) return;
  SetTop(r);
  // Flags of the old letter must not steer rules of a new plain one, so the low seven bits go.
  // With keepBasicFlags set, a to u keeps them, while 0x13C to l still clears them.
  if (IsBasicLetter(r) && !(keepBasicFlags && IsBasicLetter(t))) _cModelInfo[0] &= ~0x7F;
}

void ExtractLetterBody(const FetStroke* f, i32 n, FetStroke* body, i32 first, i32 last) {
  // The body needs room for kMaxCvtStrokes entries; resetting them all keeps slots that are not
  // filled from holding stack leftovers.
  for (i32 k = 0; k < kMaxCvtStrokes; ++k) body[k] = FetStroke{};
  ExtractBodyFet(f, n, body, first, last);
}

i32 Thorn_Pairwise(u16 t, i32 n, u16 flags, FetStroke* f) {
  if (n == 2) {
    // In two strokes bits 1 and 4 share one rule, and either of them keeps the circle test of bit
    // 2 from running.
    if (flags & 5) return PAIR_ASK(pair_D_P_from_thorn_2, f, t);
    if ((flags & 2) && !PAIR_ASK(confirm_thorn_circle_2, f)) return Cand(1);
    return t;
  }
  if (n != 1) return t;
  i32 r = t;
  // The three rules form a chain: each is handed the answer so far, and the last one asked has the
  // final word.
  if (flags & 1) r = PAIR_ASK(pair_D_from_thorn_1, f, r);
  if (flags & 2) r = PAIR_ASK(pair_b_from_thorn_1, f, r);
  if (flags & 4) r = PAIR_ASK(pair_p_from_thorn_1, f, r);
  return r;
}

void Latin_Eng_Pairwise(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx) {
  if (d == nullptr || f == nullptr || ctx == nullptr) return;
  const u16 t = Top();
  const i32 n = StrokeCount(d);
  const u16 F = _cModelInfo[0];
  i32 r = t;
  if (t == kThorn || t == kSmallThorn) {
    r = PAIR_ASK(Thorn_Pairwise, t, n, F, f);
  } else if (t == 'a' && n == 1 && (F & 4)) {
    r = PAIR_ASK(pair_a_from_105_1, f);
  } else if ((t == 'f' || t == kStrokeL) && n == 2 && (F & (t == 'f' ? 4 : 1))) {
    // One rule serves both letters, but its flag is bit 4 for f and bit 1 for kStrokeL.
    r = PAIR_ASK(pair_f_from_142_2, f);
  } else if (t == 'l' && n == 1 && (F & 2)) {
    r = PAIR_ASK(pair_l_from_13c_1, f);
  } else if (t == 't' && n == 2 && (F & 4)) {
    r = PAIR_ASK(pair_t_from_163_2, d, f);
  } else if (t == 'u' && n == 1 && (F & 4)) {
    r = PAIR_ASK(pair_u_from_173_1, f);
  } else if (t == kAe && n == 1 && (F & 1)) {
    r = PAIR_ASK(pair_u_from_e6_1, f);
    // An æ that turned out to be a u is checked once more against n.
    if (r == 'u') r = PAIR_ASK(pair_u_from_n_1, ctx, f, 'u');
  } else if (t == kAcuteSmallL && n == 2) {
    r = PAIR_ASK(pair_i_from_13a_2, d, f);
  } else if (t == kStrokeCapL && n == 2 && (F & 1)) {
    r = PAIR_ASK(pair_t_from_141_2, f);
  }
  ReplaceLatinTop(ctx, r, true);
}

void Latin1_LatinEx_PairWiseRecognition(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx) {
  if (d == nullptr || f == nullptr || ctx == nullptr) return;
  if (IsEuroAccentChars(Top())) {
    Latin1_LatinEx_BasePairWise(d, f, ctx, _cModelInfo[0]);
    Latin1_LatinEx_AccentPairWise(d, f, ctx);
  }
  // The accent rules above may have changed the top letter, so it is read afresh.
  if (HasLatinCedilla(Top())) LatinCedillaPair(d, f, ctx);
  LatinSizeSensitivePair(d, f, ctx);
}

// Every path returns 1, so the result does not tell whether the letter changed.
i32 Eng_Latin1_EX_PairWiseRecognition(CvtData* d, FetStroke* f, RCCONTEXT* ctx) {
  if (d == nullptr || f == nullptr || ctx == nullptr) return 1;
  if (d->nStrokes < 1 || d->nStrokes > kMaxCvtStrokes) return 1;
  Latin_Eng_Pairwise(d, f, ctx);
  const i32 range = FindEuroCodeRange(Top());
  if (range == kEuroLatin1 || range == kEuroLatinExA) Latin1_LatinEx_PairWiseRecognition(d, f, ctx);
  // The earlier range may be out of date by now and is not reused.
  if (FindEuroCodeRange(Top()) == kEuroLatinExA) LatinExAPairWiseRecognition(ctx, d, f);
  return 1;
}

void LatinSizeSensitivePair(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx) {
  const u16 t = Top();
  if ((t != kAcuteSmallI && t != kAcuteSmallL) || StrokeCount(d) != 2 || f == nullptr) return;
  const i32 r = PAIR_ASK(pair_ed_from_13a_1, d, f);
  // The rule answers only 0xED or 0x13A, neither a basic letter, so no flags need clearing.
  if (r != 0 && r != t && zelIsValidEuroAlpha(ctx, to_u16(r), _bAlnumWordRec)) SetTop(r);
}
