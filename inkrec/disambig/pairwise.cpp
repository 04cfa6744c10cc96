#include "disambig/pairwise.h"

#include "core/top20.h"
#include "disambig/cyrillic_pair.h"
#include "disambig/euro_lang.h"
#include "disambig/latin1_rules.h"
#include "disambig/pair_probe.h"
#include "disambig/shape_penalty.h"

namespace {

// Carries the decided distance D into the list whose top had D0: a raise
// lifts the whole list (the gaps stay), a fall only helps the top.
void Relevel(RCRESULT* list, u16 d0, u16 d) {
  if (d > d0) {
    const i32 raise = d - d0;
    for (i32 i = 0; i < list->nCand; ++i) {
      const i32 v = list->cand[i].distance + raise;
      list->cand[i].distance = static_cast<u16>(v > kNoMatchDist ? kNoMatchDist : v);
    }
  } else if (d < d0) {
    list->cand[0].distance = d;
  }
}

}  // namespace

i32 PairWiseRecognizer(RCRESULT* list, InkC* ink, FetStroke* features, RCCONTEXT* ctx) {
  if (list == nullptr || ctx == nullptr || list->nCand < 1 || list->nCand > kMaxCands) return 0;
  const u16 t0 = list->cand[0].code;
  const u16 d0 = list->cand[0].distance;
  if (t0 == 0 || t0 == kEmptyCode) return 0;

  if ((ctx->nEuroLang1 & kLatin1Lang1) || (ctx->nEuroLang2 & kLatinLang2)) {
    PAIR_ASK(Eng_Latin1_EX_PairWiseRecognition, _pcvtData, features, ctx);
  }
  // The Cyrillic choice looks at the template's own first code.
  if ((ctx->nEuroLang2 & kEuroLang2Cyrillic) && (ctx->nRecMode & RM_LETTERS) &&
      FindEuroCodeRange(t0) == kEuroCyrillic) {
    PAIR_ASK(CyrillicPairWiseRecognition, ctx, ink, features);
  } else if (ctx->nRecMode & kAlnumClasses) {
    PAIR_ASK(AlnumPairWiseRecognition, ctx, ink, features);
  }

  // A rule that rejected every candidate leaves the order alone.
  const u16 t = _ucMinModels[0];
  if (t != t0 && t != kEmptyCode) MakeFirstCand(list, t, ctx->nCand);
  Relevel(list, d0, _unMinDist[0]);

  if (ctx->nMixMode & kMixShapePenalty) {
    MIXPAIR_AddShapePenalty(ctx, ink, _pcvtData, features, list);
    PairAsk("MIXPAIR_AddShapePenalty", 0);
  }
  return 1;
}
