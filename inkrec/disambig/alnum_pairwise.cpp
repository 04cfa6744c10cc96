// The alphanumeric rules of the pairwise stage: a few special cases first,
// then the six dispatch tables in a fixed order, the letter tables guarded by
// the language filter.
#include <string_view>

#include "core/char_class.h"
#include "core/shape_measures.h"
#include "core/top20.h"
#include "core/user_sets.h"
#include "disambig/accent.h"
#include "disambig/dispatch_tables.h"
#include "disambig/euro_lang.h"
#include "disambig/lower_oz.h"
#include "disambig/pair_probe.h"
#include "disambig/pairwise.h"
#include "disambig/symbols.h"
#include "disambig/top_access.h"

namespace {

constexpr u16 kIGrave = 0xEC;  // 'ì'
constexpr u16 kIAcute = 0xED;  // 'í'

bool Valid(const RCCONTEXT* ctx, u16 code) { return zelIsValidEuroAlpha(ctx, code, _bAlnumWordRec) != 0; }

// A rule's answer replaces the top only when the languages write it.
void TakeIfValid(const RCCONTEXT* ctx, i32 answer) {
  if (answer != Top() && Valid(ctx, to_u16(answer))) SetTop(answer);
}

// Accented letters of the languages that judge the accent by its shape; true
// when the rule took the character.
bool AccentRule(const RCCONTEXT* ctx, FetStroke* f, i32 n) {
  if (!IsEuroAccentChars(Top())) return false;
  if (!(ctx->nEuroLang1 & kAccentShapeLang1) || (ctx->nEuroLang1 & kAccentPlainLang1)) return false;
  if (!ConfirmLower_i()) CheckAccentShape(f, n - 1);
  return true;
}

// An 'i' whose dot is a grave or acute accent; the dot is the last stroke.
bool AccentedI(const RCCONTEXT* ctx, FetStroke* f, i32 n) {
  if (Top() != 'i' || (ctx->nEuroLang1 == 0 && ctx->nEuroLang2 == 0)) return false;
  if (!(ctx->nRecMode & RM_LETTERS) || ConfirmEuropeanLower_i(f)) return false;
  if (IsGraveShape(f, n - 1) && MatchingEuroLang(ctx, kIGrave)) {
    SwapResultByValue(kIGrave);
    return true;
  }
  if (IsAcuteShape(f, n - 1) && MatchingEuroLang(ctx, kIAcute)) {
    SwapResultByValue(kIAcute);
    return true;
  }
  return false;
}

// Letters that are never a single straight stroke.
bool IsArchedLetter(u16 code) { return std::u16string_view(u"Wwnvro^").find(code) != std::u16string_view::npos; }

// One stroke; false when a straight stroke emptied the arrays.
bool OneStroke(const RCCONTEXT* ctx, FetStroke* f) {
  if (Top() == 'k' || Top() == 'h') TakeIfValid(ctx, PAIR_ASK(pair_k_from_h, f));
  if (Top() == 'b') {
    if (Bit(_cModelInfo[0], 0)) TakeIfValid(ctx, PAIR_ASK(pair_o_from_b_1, f));
    return true;
  }
  if (IsArchedLetter(Top()) && IsStraightLineX(&f[0], 3)) {
    for (i32 i = 0; i < kMaxCands; ++i) {
      _ucMinModels[i] = kEmptyCode;
      _unMinDist[i] = kNoMatchDist;
    }
    return false;
  }
  return true;
}

void TwoStrokes(const RCCONTEXT* ctx, FetStroke* f) {
  if (Top() == 'V' || Top() == 'v') TakeIfValid(ctx, PAIR_ASK(confirmVX, f));
  if ((ctx->nRecMode & (RM_LOWER | RM_DIGIT)) == (RM_LOWER | RM_DIGIT) && Top() == 't') {
    // The language filter knows letters only; the digit is asked for here.
    const i32 r = PAIR_ASK(pair_5_from_t, f);
    if (r == '5') {
      SetTop(r);
    } else {
      TakeIfValid(ctx, r);
    }
  }
}

void GeneralDispatch(RCCONTEXT* ctx, InkC* ink, FetStroke* f, i32 n) {
  const u8 s = static_cast<u8>(_cModelInfo[0] & 0x7F);
  const bool guard = (ctx->nEuroLang2 & kLatinLang2) != 0;
  const u32 cases = ctx->nRecMode & RM_LETTERS;
  // Undoes a letter change that the selected languages do not write.
  const auto guarded = [&](auto run) {
    const u16 before = Top();
    run();
    if (guard && Top() != before && !Valid(ctx, Top())) SetTop(before);
  };

  guarded([&] {
    if ((cases == RM_LETTERS && _nUserCharSet == 0) || Top() == 'u' || Top() == 'U') {
      PAIR_ASK(PairRec4GeneralEngLowUpper, ctx, ink, f, n, s);
    }
  });
  if (_cModelInfo[0] == 0 || _cModelInfo[0] == 0x80) return;
  if (ctx->nRecMode & RM_DIGIT) PAIR_ASK(PairRec4GeneralNum, ink, f, n, s);
  guarded([&] {
    if (cases == RM_LETTERS) {
      if (IsUpperMode(Top())) {
        PAIR_ASK(PairRec4GeneralEngUpper, ctx, ink, f, n, s);
      } else if (IsLowerMode(Top())) {
        PAIR_ASK(PairRec4GeneralEngLower, ctx, ink, f, n, s);
      }
    } else if (cases == RM_UPPER) {
      PAIR_ASK(PairRec4GeneralEngUpper, ctx, ink, f, n, s);
    } else if (cases == RM_LOWER) {
      PAIR_ASK(PairRec4GeneralEngLower, ctx, ink, f, n, s);
    }
  });
  if (ctx->nRecMode & RM_ANY_SYMBOL) PAIR_ASK(PairRec4GeneralSpec, ctx, ink, f, n, s);
  if ((ctx->nRecMode & (RM_DIGIT | RM_SYMBOL)) == (RM_DIGIT | RM_SYMBOL)) {
    PAIR_ASK(PairRec4GeneralNumSym, ctx, ink, f, n, s);
  }
}

}  // namespace

i32 AlnumPairWiseRecognition(RCCONTEXT* ctx, InkC* ink, FetStroke* features) {
  const i32 n = _pcvtData != nullptr ? _pcvtData->nStrokes : 0;
  // Without strokes there is nothing the shape rules could look at.
  if (ctx == nullptr || features == nullptr || n < 1 || n > kMaxCvtStrokes) return 1;

  if (AccentRule(ctx, features, n)) return 1;
  if (AccentedI(ctx, features, n)) return 1;
  if (n == 1 && !OneStroke(ctx, features)) return 0;
  if (n == 2) TwoStrokes(ctx, features);
  if (ctx->nRecMode & RM_LETTERS) {
    if (Top() == '<') PAIR_ASK(pair_c_C_smallLB, features);
    if (Top() == '[') PAIR_ASK(pair_SquareLB_from_c, features);
  }
  GeneralDispatch(ctx, ink, features, n);
  return 1;
}
