// The pair rules of a jamo written alone: which rule runs for the top
// candidate, and the one promotion that may follow.
#include "core/cand_list.h"
#include "hangul/jaso_models.h"
#include "hangul/pair_measure.h"
#include "hangul/pair_rules.h"

// Tests the shape of a jamo written alone and may bring a listed alternative to the top. The
// consonant, vowel and consonant-against-vowel entry points share one path: check the arguments
// with Usable, put the shared sample back to the scale of the given box, choose a test by the top
// code, and hand the answer to Promote. Many tests take their points from the global _udSampling,
// so the restoring has to come before them. The vowel and mixed entry points also restore
// _udPrepData and the caller's ink. PAIR_IsInCands keeps Promote from bringing in a code the list
// does not hold.
i16 PAIR_IsInCands(const RCRESULT* list, u16 code) {
  if (list == nullptr) return 0;
  for (i32 k = 0; k < list->nCand && k < kMaxCands; ++k)
    if (list->cand[k].code == code) return 1;
  return 0;
}

namespace {

// At least one candidate is required because the rules read cand[0] without checking again; the
// upper limits keep the later loops inside fixed-size arrays.
bool Usable(const RCCONTEXT* rc, const RCRESULT* list, const InkC* ink, const InkRect* box) {
  return rc != nullptr && list != nullptr && ink != nullptr && box != nullptr && list->nCand >= 1 &&
         list->nCand <= kMaxCands && ink->nStrokes <= kInkCMaxStrokes && ink->nPoints <= kInkCMaxPoints;
}

// Moves r to the top when it names another candidate of the list.
void Promote(const RCCONTEXT* rc, RCRESULT* list, u16 r) {
  // Zero means no verdict, and a test that returns the top code changes nothing, so tests can
  // return their input when they cannot measure.
  if (r != 0 && r != list->cand[0].code && PAIR_IsInCands(list, r)) MakeFirstCand(list, r, rc->nCand);
}

void RestoreSampling(const InkRect* box) {
  // A sample with too many points is left unscaled; Sampled() rejects the same count, so rules
  // that go through it do not read the points.
  if (_udSampling.nPoints <= kPrepMaxPoints) RestoreOrgXYScaleB(_udSampling.xy, _udSampling.nPoints, box);
}
void RestorePrep(const InkRect* box) {
  if (_udPrepData.nPoints <= kPrepMaxPoints) RestoreOrgXYScaleB(_udPrepData.xy, _udPrepData.nPoints, box);
}
void RestoreInk(InkC* ink, const InkRect* box) {
  // The cast treats the points as pairs of 16-bit values, so InkPoint must stay exactly two such
  // fields, x then y.
  RestoreOrgXYScale(reinterpret_cast<i16(*)[2]>(ink->points), static_cast<i16>(ink->nPoints), box);
}

InkRect SampleBox() {
  const i32 n = _udSampling.nPoints <= kPrepMaxPoints ? _udSampling.nPoints : 0;
  return BoxOf(PrepPoints(&_udSampling), 0, n);
}

}  // namespace

void PAIR_JasoConsonantRules(const RCCONTEXT* rc, RCRESULT* list, InkC* ink, const InkRect* box) {
  if (!Usable(rc, list, ink, box)) return;
  RestoreSampling(box);
  // Taken after the restoring, so that the box height and the points are in the same scale when
  // ㄹ/ㅌ compares them.
  const InkRect r = SampleBox();
  const u16 t = list->cand[0].code;
  const bool bit0 = (list->cand[0].flags & kAuxPairRule) != 0;
  const i32 s = ink->nStrokes;
  u16 result = 0;
  if ((t == kConRiul || t == kConDigut) && s == 1) {
    result = PAIR_DistinctDigut_Riul2(t);
  } else if ((t == kConRiul || t == kConTiut) && s >= 2 && bit0) {
    result = PAIR_DistinctRiul_Tiut(t, &r);
  } else if (t == kConSiot && s == 2 && bit0) {
    // This check promotes nothing: it may raise the distance of ㅅ in the list itself, and result
    // stays 0.
    Confirm_2stk_SIOT(list);
  }
  Promote(rc, list, result);
}

void PAIR_JasoVowelRules(const RCCONTEXT* rc, RCRESULT* list, InkC* ink, const InkRect* box) {
  if (!Usable(rc, list, ink, box)) return;
  RestoreSampling(box);
  RestorePrep(box);
  RestoreInk(ink, box);
  const InkRect r = SampleBox();
  const SampleView S = Sampled();
  // When the sample does not fit its record, the point rules get a null pointer and a count of 0.
  const BytePoint* P = S.ok ? S.p : nullptr;
  const i32 n = S.ok ? S.n : 0;
  const u16 t = list->cand[0].code;
  const i32 s = ink->nStrokes;
  u16 result = 0;
  switch (t) {
    case kJungA:
    case kJungO: result = PAIR_DistinctAA_OO(P, n, t); break;
    case kJungEo:
    case kJungU:
      // ㅓ and ㅢ are matched in frames of their own, so ㅓ may come first
      // over a ㅢ: the ㅓ/ㅢ rule then has its say as when ㅢ leads.
      if (t == kJungEo && PAIR_IsInCands(list, kJungUi) && PAIR_DistinctEO_EUI() == kJungUi) {
        result = kJungUi;
        break;
      }
      result = PAIR_DistinctEO_UU(P, n, t);
      break;
    case kJungE:
      if (s >= 2) result = PAIR_DistinctUI_EOI();
      break;
    case kJungYeo:
      if (s >= 2) result = PAIR_DistinctUI_YEO();
      break;
    case kJungYu:
      if (s >= 2) result = PAIR_DistinctUI_YU();
      break;
    case kJungUi: result = PAIR_DistinctEO_EUI(); break;
    case kJungI:
      if (s != 1) break;
      // Without the flag only the ㅡ test runs. With it, an answer of ㅓ is refined by the ㅓ/ㅜ rule,
      // and an answer other than ㅣ or 0 ends the case before the ㅡ test can overwrite it.
      if ((list->cand[0].flags & kAuxPairRule) != 0) {
        result = PAIR_DistinctEO_II(P, n, &r);
        if (result == kJungEo) result = PAIR_DistinctEO_UU(P, n, kJungEo);
        if (result != kJungI && result != 0) break;
      }
      result = PAIR_DistinctEU_II(ink, 0) == 1 ? kJungEu : 0;
      break;
    default: break;
  }
  Promote(rc, list, result);
}

namespace {

// The consonant-vowel rule for the merged top t; the code to promote or 0.
u16 ConsonantOrVowel(u16 t, u16 con, u16 vow, i32 conDist, i32 s, i32 sampleStrokes, i32 m) {
  // The tests answer in two styles, a yes/no number or a code; these helpers turn both into the
  // code to promote or 0.
  const auto when1 = [](i16 r, u16 code) -> u16 { return r == 1 ? code : 0; };
  const auto onlyIf = [](u16 r, u16 code) -> u16 { return r == code ? code : 0; };
  // The listed partner is promoted whatever other code the test names: with ㄱ on top and vow ㅜ, an
  // answer of ㅓ still gives ㅜ.
  const auto otherThan = [](u16 r, u16 self, u16 code) -> u16 { return r != self ? code : 0; };
  // Chosen by the strokes of the sample, not of the ink. For other counts, including the 0 of an
  // unusable sample, c comes back and both callers turn it into 0.
  const auto siotOrO = [&](u16 c) -> u16 {
    if (sampleStrokes == 1) return PAIR_DistinctSIOT_OO_1Stk(c, m);
    if (sampleStrokes == 2) return PAIR_DistinctSIOT_OO_2Stk(c);
    return c;
  };
  switch (t) {
    case kJungA:
      if (con == kConSiot) return when1(PAIR_DistinctSIOT_AA(), kConSiot);
      if (con == kConJiut) return when1(PAIR_DistinctJIUT_AA(), kConJiut);
      if (con == kConKiuk) return when1(PAIR_DistinctKIUK_AA(), kConKiuk);
      if (con == kConTiut) return when1(PAIR_DistinctTIUT_AA(), kConTiut);
      if (con == kConNiun) return onlyIf(PAIR_DistinctAA_OO_NIUN(kJungA), kConNiun);
      return 0;
    case kJungAe:
      // A ㅁ read as ㅐ: its last stroke runs on to the right like a ㄴ.
      return con == kConMium ? when1(PAIR_DistinctMIUM_AI(), kConNiun) : 0;
    case kJungEo:
    case kJungU: return con == kConGiyuk ? onlyIf(PAIR_DistinctEO_UU_GIYUK(t, m), kConGiyuk) : 0;
    case kJungYeo: return s >= 3 && con == kConTiut ? when1(PAIR_DistinctTIUT_YEO(), kConTiut) : 0;
    case kJungO:
      // At a distance of 100 or more ㅅ is not tested; the code falls through to the ㄴ line, which
      // gives 0 for it.
      if (conDist < 100 && con == kConSiot) return onlyIf(siotOrO(kJungO), kConSiot);
      return con == kConNiun ? onlyIf(PAIR_DistinctAA_OO_NIUN(kJungO), kConNiun) : 0;
    case kJungWi: return s >= 3 && con == kConChiut ? onlyIf(PAIR_DistinctCHIUT_UI(), kConChiut) : 0;
    case kJungYu: {
      u16 r = kJungYu;
      if (con == kConJiut && s >= 2)
        r = PAIR_DistinctJIUT_YU(kJungYu);
      else if (con == kConPiup && s == 3)
        r = PAIR_DistinctPIUP_YU(kJungYu);
      // Unlike most cases, this one passes on the code the test returned, not con; Promote still
      // requires it to be listed.
      return r != kJungYu ? r : 0;
    }
    case kJungEu:
      if (con == kConGiyuk) return onlyIf(PAIR_DistinctGiyuk_EU(kJungEu), kConGiyuk);
      if (con == kConNiun) return onlyIf(PAIR_DistinctNiun_EU(kJungEu, m), kConNiun);
      return 0;
    // The test only says yes or no for ㄷ and ㄹ together, so the one that came in as con is
    // promoted.
    case kJungUi: return con == kConDigut || con == kConRiul ? when1(PAIR_DistinctDigut_Riul2_II(), con) : 0;
    case kConGiyuk:
      if (sampleStrokes == 1 && (vow == kJungEo || vow == kJungU))
        return otherThan(PAIR_DistinctEO_UU_GIYUK(kConGiyuk, m), kConGiyuk, vow);
      return 0;
    case kConNiun:
      if (vow == kJungA || vow == kJungO) return otherThan(PAIR_DistinctAA_OO_NIUN(kConNiun), kConNiun, vow);
      return 0;
    case kConDigut:
    case kConRiul: return vow == kJungEu ? onlyIf(PAIR_DistinctEU_DIGUT_RIUL(), kJungEu) : 0;
    case kConSiot: return vow == kJungO ? otherThan(siotOrO(kConSiot), kConSiot, kJungO) : 0;
    default: return 0;
  }
}

}  // namespace

void PAIR_JasoConsonantVowelRules(const RCCONTEXT* rc, RCRESULT* list, u16 conTop, u16 vowTop, i16 conDist, InkC* ink,
                                  const InkRect* box) {
  if (!Usable(rc, list, ink, box)) return;
  RestorePrep(box);
  RestoreSampling(box);
  RestoreInk(ink, box);
  // The piece types are set again on the restored sample, before the rules that follow can use it.
  PREP_SetSegmentType(&_udSampling, _udSampling.pointType);
  const InkRect r = SampleBox();
  const SampleView S = Sampled();
  const u16 t = list->cand[0].code;
  Promote(rc, list, ConsonantOrVowel(t, conTop, vowTop, conDist, ink->nStrokes, S.ok ? S.strokes : 0, LargerSide(r)));
}
