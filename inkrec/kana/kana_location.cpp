// A kana-like mark written small high or low in the writing area is often
// punctuation: an apostrophe above the middle line, a comma below it.
#include "core/char_class.h"
#include "kana/kana_recog.h"

namespace {

bool SmallStrokeKana(u16 c) {
  switch (c) {
    case 0x3057:
    case 0x3063:
    case 0x3064:
    case 0x309D:
    case 0x30CE:
    case 0x30FD: return true;
    default: return false;
  }
}

// The code is put first only if IsSameMode accepts it; otherwise the kana keeps its place.
void Promote(RCCONTEXT* rc, RCRESULT* list, u16 code) {
  if (IsSameMode(rc, code)) MakeFirstCand(list, code, rc->nCand);
}

void PushDown(RCRESULT* list) {
  // Distances 100 and 120 become 123 and 120, so the second reading leads after the sort; a lone
  // candidate has nothing to yield to and only gets worse by 6.
  list->cand[0].distance = static_cast<u16>(list->nCand > 1 ? list->cand[1].distance + 3 : list->cand[0].distance + 6);
  zelSortCandidate(list->cand, list->nCand);
}

}  // namespace

void zelPostKanaByLocation(RCCONTEXT* rc, RCRESULT* list, InkRect* inkBox, InkRect* area) {
  if (rc == nullptr || list == nullptr || inkBox == nullptr || area == nullptr) return;
  if (list->nCand < 1 || list->nCand > kMaxCands) return;
  const i32 inkH = inkBox->bottom + 1 - inkBox->top;
  const i32 areaH = area->bottom + 1 - area->top;
  // Twice the middle line, compared with doubled ink edges, so no half is rounded away.
  const i32 mid2 = area->top + area->bottom;
  const u16 c = list->cand[0].code;
  if (SmallStrokeKana(c) && areaH > 4 * inkH) {
    if (mid2 > 2 * inkBox->bottom)
      Promote(rc, list, 0x27);
    else if (mid2 < 2 * inkBox->top)
      Promote(rc, list, ',');
  } else if (c == 0x30FC) {
    // For an area from 0 to 90 the top must lie below 60, in the lowest third.
    if (3 * inkBox->top > area->top + 2 * area->bottom) Promote(rc, list, '_');
  } else if (c == ',') {
    if (areaH < 4 * inkH || mid2 > 2 * inkBox->top) PushDown(list);
  } else if (c == 0x27) {
    if (areaH < 4 * inkH || mid2 < 2 * inkBox->bottom) PushDown(list);
  }
}
