/*
 * Corrects the distances of Latin and Cyrillic readings of the segment that ends at stroke e and
 * spans k + 1 strokes. The readings are in the shared _udSegCand, and the earlier rows of the
 * lattice tell what the neighbouring strokes were read as. A lone stroke that seems to belong to a
 * neighbour is made dearer, and a Cyrillic letter whose strokes fit together is made cheaper. The
 * umlaut step works on the lattice itself: it flags strokes that are marks of a letter and removes
 * paths that read them alone.
 */
#include "core/char_class.h"
#include "core/geometry.h"
#include "core/top20.h"
#include "disambig/euro_lang.h"
#include "word/mark_pairs.h"
#include "word/runon_lattice.h"
#include "word/runon_rules.h"

namespace {

i32 TopDist() { return _udSegCand[0].distance; }

bool IsThinLatin(u16 c) { return c == 'l' || c == 'I' || c == 'L' || c == 0x131 || c == 0x13C || c == 0x12E; }

// A short stroke under the letter before it, close to it, where that letter
// takes a cedilla or an ogonek in a selected language.
bool IsLatinCedilla(const RCCONTEXT* rc, i32 e, const ZelInk* ink) {
  u16 code = 0;
  i32 strokes = 0;
  if (!RUNON_GetPrevRecogedInfo(e, 0, &code, &strokes)) return false;
  const u16 marked = MarkedLetter(code);
  if (marked == 0 || !zelIsValidEuroAlpha(rc, marked, _bAlnumWordRec)) return false;
  // B is the box of the letter before, b that of stroke e alone.
  const InkRect B = RUNON_StrokeBox(ink, e - strokes, e);
  const InkRect b = RUNON_StrokeBox(ink, e, e + 1);
  // The gap is horizontal and negative when the boxes overlap: B ending at 30 and b starting at 35
  // give 4.
  const i32 gap = (B.left > b.left ? B.left : b.left) - (B.right < b.right ? B.right : b.right) - 1;
  // b must start in the lowest third of B, below 60 for a B from 0 to 90, and the gap must stay
  // under a fifth of B's height.
  return 3 * b.top > B.top + 2 * B.bottom && 5 * gap < B.bottom + 1 - B.top;
}

bool IsUmlautCyrillic(u16 c) {
  switch (c) {
    case 0x401:
    case 0x407:
    case 0x40C:
    case 0x40E:
    case 0x419:
    case 0x439:
    case 0x451:
    case 0x457:
    case 0x45C:
    case 0x45E: return true;
    default: return false;
  }
}

bool IsEsCyr(u16 c) { return c == 0x421 || c == 0x441; }
bool IsICyr(u16 c) { return c == 0x418 || c == 0x438; }

// Ш and ш read from two strokes must be с and и (or и and с) written close.
bool RUNON_CyrillicIsCompositable(u16 prev, u16 cur, u16 top, u16 flags) {
  // Other letters pass, and so do these two when neither flag bit is set.
  if (top != 0x428 && top != 0x448) return true;
  if (flags & 0x100) return IsEsCyr(prev) && IsICyr(cur);
  if (flags & 0x200) return IsICyr(prev) && IsEsCyr(cur);
  return true;
}

struct CyrilDecision {
  u16 code;
  u8 strokes;  // 0 matches any
  u8 active;
  // Both limits are compared with the shorter stroke's height over the taller one's, in tenths.
  u16 firstLimit;
  u16 secondLimit;
};

constexpr CyrilDecision CyrilDecisionInfo[] = {
    {0x402, 2, 1, 2, 3}, {0x404, 2, 1, 2, 3}, {0x40B, 2, 1, 2, 3}, {0x42D, 2, 1, 2, 3}, {0x44D, 2, 1, 2, 3},
    {0x452, 2, 1, 2, 3}, {0x454, 2, 1, 2, 3}, {0x45B, 2, 1, 2, 3}, {0x411, 2, 1, 4, 5},
};

i32 RUNON_CyillicGetDistTh(u16 c, i32 n) {
  if (c == 0x416 || c == 0x425 || c == 0x430 || c == 0x436 || c == 0x445) return 450;
  if (c == 0x41C || c == 0x43C) return 500;
  // Three strokes give 710. A reading whose distance is above the limit gets no bonus.
  return 80 * n + 470;
}

i32 RUNON_CyillicGetInternalGapTh(u16 c, i32 maxHeight) {
  if (c == 0x410 || c == 0x416 || c == 0x430 || c == 0x436) return maxHeight / 10;
  // With a limit of 0 the strokes must practically touch; a maxHeight of 50 allows most other
  // letters 10.
  if (c == 0x428 || c == 0x448) return 0;
  return maxHeight / 5;
}

void AddAll(const RCCONTEXT* rc, i32 delta) { RUNON_AddPanaltyScore(rc, delta); }

void DivideAll(const RCCONTEXT* rc) {
  // Code 5 marks an empty slot, where the filled candidates end.
  for (i32 i = 0; i < rc->nCand && i < kRunonPathLen && _udSegCand[i].code != 5; ++i) _udSegCand[i].distance /= 3;
}

i32 StrokeHeight(const ZelInk* ink, i32 s) {
  const InkRect r = RUNON_StrokeBox(ink, s, s + 1);
  return r.bottom + 1 - r.top;
}

// Every stroke of the segment lies within the gap threshold of another.
bool AllStrokesClose(const ZelInk* ink, i32 first, i32 n, i32 th) {
  // Grows one group from the first stroke. A chain is enough, so the outer strokes of three may
  // lie far apart, but two separate pairs fail. The array limits n to 6.
  bool taken[6] = {true, false, false, false, false, false};
  i32 count = 1;
  // Another pass is needed after each gain, since a stroke may be close only to one that joined
  // later.
  for (bool grew = true; grew && count < n;) {
    grew = false;
    for (i32 j = 1; j < n; ++j) {
      if (taken[j]) continue;
      for (i32 i = 0; i < n; ++i) {
        if (taken[i] && RUNON_GetStrokeGap(ink, first + i, first + j) - 1 <= th) {
          taken[j] = true;
          ++count;
          grew = true;
          break;
        }
      }
    }
  }
  return count == n;
}

bool HasTopSideUmlaut(u16 c) {
  switch (c) {
    case 0x406:
    case 0x415:
    case 0x418:
    case 0x41A:
    case 0x423:
    case 0x435:
    case 0x438:
    case 0x43A:
    case 0x443:
    case 0x456: return true;
    default: return false;
  }
}

bool IsTopSideUmlaut(const InkRect& b, const InkRect& s) {
  const InkPoint from{static_cast<i16>((b.left + b.right) / 2), static_cast<i16>((b.top + b.bottom) / 2)};
  const InkPoint to{static_cast<i16>((s.left + s.right) / 2), static_cast<i16>((s.top + s.bottom) / 2)};
  const i32 a = newGetTwoPtAngle(from, to);
  // The line from centre to centre may lean up to 30 from 90.
  return a >= 60 && a <= 120;
}

// Removes from the row of end stroke s every path whose last character is
// that stroke alone.
void RUNON_CancelUmlautResult(const RCCONTEXT* rc, i32 s) {
  RUNONPATH** row = RUNON_RowOfEnd(s);
  if (row == nullptr) return;
  const i32 n = rc->nCand < kRunonPathLen ? rc->nCand : kRunonPathLen;
  i32 kept = 0;
  for (i32 i = 0; i < n; ++i) {
    const RUNONPATH& p = *row[i];
    const i32 len = RUNON_PathLength(&p);
    const bool alone = p.distance < kRunonEmptyPath && len > 0 && p.strokes[len - 1] == 1;
    if (alone) continue;
    // Copies records, not pointers. kept never passes i, so only slots already examined are
    // overwritten, and the survivors stay in order of distance.
    if (kept != i) *row[kept] = p;
    ++kept;
  }
  // The freed tail must look like untouched slots, or stale paths would be extended again.
  for (i32 i = kept; i < n; ++i) {
    *row[i] = RUNONPATH{};
    row[i]->codes[0] = 5;
    row[i]->code = 5;
    row[i]->distance = kRunonEmptyPath;
  }
}

}  // namespace

void RUNON_LatinDistRegulation(i32 e, i32 k, const RCCONTEXT* rc, const ZelInk* ink, i32 maxHeight, u16 lastCode) {
  if (TopDist() > 4999) return;
  const u16 c = _udSegCand[0].code;
  // A lone stroke gets at most one of the three penalties, the first that applies.
  if (k == 0) {
    const i32 size = _pcvtData != nullptr ? _pcvtData->box.size : 0;
    // A letter no larger than an eighth of the ink's height is suspect: at maxHeight 80 that means
    // a size of 10 or less.
    if (maxHeight >= 8 * size && (IsUpperAlpha(c) || IsLowerAlpha(c) || IsEuropeanAlphabet(c))) {
      AddAll(rc, 600);
    } else if (IsLatinCedilla(rc, e, ink)) {
      AddAll(rc, 600);
    } else if (IsThinLatin(c) && RUNON_HasExternalConnection(e, 0, ink, maxHeight / 20)) {
      AddAll(rc, 300);
    }
    return;
  }
  u16 prev = 0;
  i32 strokes = 0;
  // An l or I whose last stroke starts this k is the k's own stem.
  if (c == 'k' && RUNON_GetPrevRecogedInfo(e, k - 1, &prev, &strokes) && (prev == 'I' || prev == 'l') &&
      lastCode != 'c' && lastCode != 'C') {
    AddAll(rc, 300);
  }
}

void RUNON_CyrillicDistRegulation(i32 e, i32 k, const RCCONTEXT* rc, const ZelInk* ink, i32 maxHeight) {
  const u16 c = _udSegCand[0].code;
  if (c < 0x401 || c > 0x4E9) return;
  const i32 n = k + 1;
  if (k == 0) {
    if ((c == 0x421 || c == 0x406 || c == 0x441 || c == 0x456) &&
        RUNON_HasExternalConnection(e, k, ink, maxHeight / 20)) {
      AddAll(rc, 400);
    }
    return;
  }
  // These letters carry a mark of their own, so the closeness rules below do not judge them.
  if (IsUmlautCyrillic(c)) return;
  RUNONPATH** prevRow = RUNON_RowOfEnd(e - 1);
  RUNONPATH** curRow = RUNON_RowOfEnd(e);
  auto lastOf = [](RUNONPATH** row) -> u16 {
    // An empty row still holds a code, so the distance is tested first.
    if (row == nullptr || row[0]->distance >= kRunonEmptyPath) return 0;
    const i32 len = RUNON_PathLength(row[0]);
    return len > 0 ? row[0]->codes[len - 1] : 0;
  };
  if (!RUNON_CyrillicIsCompositable(lastOf(prevRow), lastOf(curRow), c, _cModelInfo[0])) {
    // Lifts the top distance to 1500: one of 300 gets 1200 more, one already there is left alone.
    if (1500 - TopDist() > 0) AddAll(rc, 1500 - TopDist());
    return;
  }
  // A segment joined to strokes outside it earns no bonus.
  if (RUNON_HasExternalConnection(e, k, ink, maxHeight / 20)) return;
  for (const CyrilDecision& d : CyrilDecisionInfo) {
    if (d.code != c || (d.strokes != 0 && d.strokes != n)) continue;
    if (!d.active || n != 2) return;
    const i32 h0 = StrokeHeight(ink, e - 1);
    const i32 h1 = StrokeHeight(ink, e);
    const i32 big = h0 > h1 ? h0 : h1;
    const i32 small = h0 > h1 ? h1 : h0;
    if (big == 0) return;
    // Heights 12 and 50 give 2, which is within the first limit of every table entry.
    const i32 r = 10 * small / big;
    if (r <= d.firstLimit) {
      DivideAll(rc);
    } else if (r <= d.secondLimit && (TopDist() - 198) / 2 >= 0) {
      // Halves the excess over 198: a top distance of 400 loses 101 and becomes 299.
      AddAll(rc, -((TopDist() - 198) / 2));
    }
    return;
  }
  if (TopDist() > RUNON_CyillicGetDistTh(c, n)) return;
  if (AllStrokesClose(ink, e - k, n, RUNON_CyillicGetInternalGapTh(c, maxHeight)) && TopDist() > 70 * n) {
    // Brings the top distance down to 70 per stroke: three strokes at 400 lose 190 and end at 210.
    AddAll(rc, -(TopDist() - 70 * n));
  }
}

void RUNON_ConfirmUmlautChar(const ZelInk* ink, const RCCONTEXT* rc, i32 e, i32 k, i16* flags) {
  // When the segment covers all the ink, no stroke is left to be a mark.
  if (k + 1 >= ink->nStrokes) return;
  const u16 c = _udSegCand[0].code;
  if (!HasTopSideUmlaut(c)) return;
  const InkRect box = RUNON_StrokeBox(ink, e - k, e + 1);
  // The letters named here may have two marks, the others one.
  const i32 m = (c == 0x415 || c == 0x435 || c == 0x406 || c == 0x456) ? 2 : 1;
  for (i32 j = 1; j <= m && e - k - j >= 0; ++j) {
    const i32 s = e - k - j;
    // A flagged stroke has been dealt with already, so its row is not cleaned twice.
    if (flags[s] || !IsTopSideUmlaut(box, RUNON_StrokeBox(ink, s, s + 1))) continue;
    RUNON_CancelUmlautResult(rc, s);
    flags[s] = 1;
  }
  // Strokes after e are only flagged; their rows are not touched here.
  for (i32 j = 1; j <= m && e + j < ink->nStrokes; ++j) {
    const i32 s = e + j;
    if (!flags[s] && IsTopSideUmlaut(box, RUNON_StrokeBox(ink, s, s + 1))) flags[s] = 1;
  }
}
