// The stroke-model engine's recognition context and its mode bits.
#pragma once
#include "core/cand_list.h"
#include "core/types.h"

constexpr u32 RM_JASO_CONSONANT = 0x00000001;
constexpr u32 RM_UNICODE = 0x00000008;
constexpr u32 RM_HANGUL_ALL = 0x00000010;
constexpr u32 RM_HANGUL_KSC = 0x00000020;
constexpr u32 RM_UPPER = 0x00000040;
constexpr u32 RM_LOWER = 0x00000080;
constexpr u32 RM_DIGIT = 0x00000100;
constexpr u32 RM_SYMBOL = 0x00000200;
constexpr u32 RM_GESTURE = 0x00000400;
constexpr u32 RM_WORDSPACE = 0x00400000;
constexpr u32 RM_LINESPACE = 0x00800000;
constexpr u32 RM_EXTSYMBOL = 0x02000000;
constexpr u32 RM_HIRAGANA = 0x04000000;
constexpr u32 RM_JASO_VOWEL = 0x10000000;
constexpr u32 RM_KATAKANA = 0x80000000;

constexpr u32 RM_LETTERS = RM_UPPER | RM_LOWER;
constexpr u32 RM_ANY_SYMBOL = RM_SYMBOL | RM_EXTSYMBOL;

// First-mask bit of the Vietnamese language (language id 30).
constexpr u32 kEuroLang1Vietnamese = 0x20000000;
// Second-mask languages written in Cyrillic letters.
constexpr u32 kEuroLang2Cyrillic = 0x3FB;

struct RCCONTEXT {
  u16 nCand;
  u32 nRecMode;
  u32 nMixMode;
  u32 reserved1;
  u32 reserved2;
  u32 nEuroLang1;
  u32 nEuroLang2;
};

// Brings the requested candidate count into 0..20. The count is read as a
// signed value: a request of -2 stored in the u16 field becomes 1, not 20.
void ClampCandCount(RCCONTEXT* ctx);

// While it lives, the context asks for the most candidates a list holds,
// whatever count it asked: the recognisers weigh as many as they would for
// 20, and the caller hands over the first ones asked, so the first answer
// does not change with the count.
class WeighEveryCandidate {
 public:
  explicit WeighEveryCandidate(RCCONTEXT* ctx) : ctx_(ctx), asked_(ctx->nCand) { ctx->nCand = kMaxCands; }
  ~WeighEveryCandidate() { ctx_->nCand = asked_; }
  WeighEveryCandidate(const WeighEveryCandidate&) = delete;
  WeighEveryCandidate& operator=(const WeighEveryCandidate&) = delete;

 private:
  RCCONTEXT* ctx_;
  u16 asked_;
};
