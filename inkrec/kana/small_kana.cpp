// Offering the small form of a kana beside its plain form.
#include "core/kana_tables.h"
#include "kana/kana_recog.h"

void zelInsertSmallKanaToCand(RCRESULT* list, u32 smallFirst) {
  if (list == nullptr) return;
  i32 n = list->nCand < 0 ? 0 : (list->nCand > kMaxCands ? kMaxCands : list->nCand);
  // From the back, so that an inserted copy is never visited again.
  for (i32 i = n - 1; i >= 0; --i) {
    const u16 small = GetSmallKana(list->cand[i].code);
    if (small == list->cand[i].code) continue;
    if (n < kMaxCands) ++n;  // a full list loses its last entry
    for (i32 j = n - 1; j > i; --j) list->cand[j] = list->cand[j - 1];
    const i32 at = smallFirst != 0 ? i : i + 1;
    if (at < kMaxCands) list->cand[at].code = small;
  }
  list->nCand = static_cast<i16>(n);
}

// Heights are compared in 32 bits: scaling both down by 100 to stay within
// 16 bits, as the original did for tall areas, made a 190-high character in
// a 400-high area count as small.
void zelInsertSmallKanaBySize(RCRESULT* list, InkRect* inkBox, InkRect* area, u32 sizeRate) {
  if (list == nullptr || inkBox == nullptr || area == nullptr) return;
  if (list->nCand < 1 || list->cand[0].code == kEmptyCode || sizeRate > 100) return;
  const i32 inkH = static_cast<i16>(inkBox->bottom - inkBox->top);
  const i32 areaH = static_cast<i16>(area->bottom - area->top);
  if (inkH < 0 || areaH < 0) return;
  zelInsertSmallKanaToCand(list, inkH * 100 < static_cast<i32>(sizeRate) * areaH ? 1 : 0);
}
