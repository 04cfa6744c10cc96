/*
 * Holds the lattice of a run-on word: one row per end stroke, each with the cheapest paths that
 * end there. RUNON_PathMergingDP joins the candidates of the current segment, in _udSegCand, to
 * the paths of the row just before the segment. RUNON_GetAccumDist prices each pair and
 * RUNON_SelectBestCand keeps it if it beats the worst path of the row. Everything is global, so
 * only one word can be worked on at a time. RUNON_AllocResult has to wire the rows and
 * RUNON_InitResult empty them before any merging.
 */
#include "word/runon_lattice.h"

#include "core/cand_list.h"
#include "core/int_math.h"
#include "disambig/accent.h"

// Null until RUNON_AllocResult has run.
RUNONPATH*** _pppRes = nullptr;
// Shared with the rule functions, which change codes and distances in place. The box in entry 0
// stands for the whole segment.
RUNONPATH _udSegCand[kRunonPathLen];
i32 _bRunonLatticeLive = 0;
// The end stroke that the newest row belongs to; RUNON_RowOfEnd counts back from it.
i32 _nRunonCurEnd = 0;

namespace {

RUNONPATH _enres[kRunonRows][kRunonPathLen];
// Sorting a row and scrolling the rows move these pointers, while the records stay where they are.
RUNONPATH* _pRes[kRunonRows * kRunonPathLen];
RUNONPATH** _ppRes[kRunonRows];

constexpr u16 X = kImpossibleContext;

// Six shape classes as sub-strings of one table, in this order.
constexpr u16 kCharTypeSet[] = {
    'k', 'K', 'c', 'p', 'u', 'v', 'w', 'x', 'y', 'C', 'P', 'U', 'V', 'W', 'X', 'Y',  // 16: case alike
    'l', 'o', 'z', 'I', 'O', 'Z', '0', '1', '2', 's', 'S', '5',                      // 12: letter or digit
    'a', 'b', 'd', 'e', 'f', 'h', 'i', 'j', 'm', 'r', 't',                           // 11: lower only
    'A', 'B', 'D', 'E', 'F', 'G', 'H', 'J', 'L', 'M', 'N', 'Q', 'R', 'T',            // 14: upper only
    '3', '4', '6', '8',                                                              // 4: digit only
    'g', 'n', 'q', '7', '9',                                                         // 5: lower or digit
};
// {offset, length} of each set in the table, in the order of RunonSet.
constexpr i32 kSetSpan[6][2] = {{0, 16}, {16, 12}, {28, 11}, {39, 14}, {53, 4}, {57, 5}};

// Next context state by state (0..25) and class (50..55).
constexpr u16 kContext[26][6] = {
    {1, 2, 3, 4, 5, 6},     {1, X, 7, 1, 1, 1},      {8, 9, 10, 11, 12, 13},  // 0 1 2
    {14, 15, 3, 16, 3, 3},  {1, 9, 7, 17, 18, 19},   {1, 15, 3, 20, 5, 21},   // 3 4 5
    {1, 9, 3, 17, 22, 23},  {X, X, 7, X, 7, 7},      {8, X, X, 8, 8, 8},      // 6 7 8
    {X, 9, 10, 9, 10, 9},   {X, X, 10, X, 10, 10},   {8, 9, 10, 11, 12, 13},  // 9 10 11
    {8, X, 10, 8, 12, 12},  {8, 9, 10, 11, 12, 13},  {14, X, X, 14, 14, 14},  // 12 13 14
    {X, 15, X, 15, X, 15},  {14, 15, X, 16, 14, 16}, {1, 9, 7, 17, 18, 19},   // 15 16 17
    {1, X, 7, 1, 18, 18},   {1, 9, 7, 17, 18, 19},   {1, 15, 7, 20, 1, 21},   // 18 19 20
    {1, 15, 3, 20, 24, 21}, {1, 15, 3, 1, 22, 22},   {1, 9, 3, 25, 22, 23},   // 21 22 23
    {1, 15, 3, 1, 24, 21},  {1, 9, 3, 25, 22, 25},                            // 24 25
};

void EmptyPath(RUNONPATH* p) {
  *p = RUNONPATH{};
  // With this code in place RUNON_PathLength returns 1, so the distance, not the length, tells an
  // empty path.
  p->codes[0] = 5;
  p->code = 5;
  p->distance = kRunonEmptyPath;
}

// End strokes map straight to rows until the rows run out; from then on the newest end is always
// in the last row.
i32 RowIndex() { return _nRunonCurEnd < kRunonRows - 1 ? _nRunonCurEnd : kRunonRows - 1; }

bool IsAccented(u16 c) {
  return IsGraveChar(c) || IsAcuteChar(c) || IsCircumflexChar(c) || IsTildeChar(c) || IsRingChar(c);
}

}  // namespace

i32 RUNON_AllocResult() {
  for (i32 r = 0; r < kRunonRows; ++r) {
    // Restores the original pointer order but leaves the records as they are.
    for (i32 j = 0; j < kRunonPathLen; ++j) _pRes[r * kRunonPathLen + j] = &_enres[r][j];
    _ppRes[r] = &_pRes[r * kRunonPathLen];
  }
  _pppRes = _ppRes;
  return 1;
}

// The storage is static, so there is nothing to release.
void RUNON_FreeResult() {}

void RUNON_InitResult(i32 from, i32 to) {
  if (_pppRes == nullptr) return;
  for (i32 r = from < 0 ? 0 : from; r < to && r < kRunonRows; ++r) {
    for (i32 j = 0; j < kRunonPathLen; ++j) EmptyPath(_pppRes[r][j]);
  }
}

void RUNON_ResetResultBuffer(i32 e) {
  if (e < kRunonRows || _pppRes == nullptr) return;
  // The oldest row is moved to the bottom and emptied for the new end stroke, so paths ending
  // there can no longer be reached.
  RUNONPATH** first = _pppRes[0];
  for (i32 r = 0; r + 1 < kRunonRows; ++r) _pppRes[r] = _pppRes[r + 1];
  _pppRes[kRunonRows - 1] = first;
  RUNON_InitResult(kRunonRows - 1, kRunonRows);
}

RUNONPATH** RUNON_RowOfEnd(i32 end) {
  if (_pppRes == nullptr || end < 0 || end > _nRunonCurEnd) return nullptr;
  // Two strokes before the current end lies two rows up; a row that has scrolled out gives null.
  const i32 r = RowIndex() - (_nRunonCurEnd - end);
  return r < 0 ? nullptr : _pppRes[r];
}

void RUNON_SetCurrentBound(const InkRect* box, CvtData* cvt) {
  if (box == nullptr || cvt == nullptr) return;
  CvtBox& b = cvt->box;
  b.minX = to_u16(box->left);
  b.minY = to_u16(box->top);
  b.maxX = to_u16(box->right);
  b.maxY = to_u16(box->bottom);
  b.cx = to_u16((box->left + box->right) / 2);
  b.cy = to_u16((box->top + box->bottom) / 2);
  const i32 w = box->right - box->left;
  const i32 h = box->bottom - box->top;
  // At least 1, so a single point still has a width, a height and a size.
  b.w = to_u16(w < 1 ? 1 : w);
  b.h = to_u16(h < 1 ? 1 : h);
  b.size = b.w > b.h ? b.w : b.h;
}

void RUNON_SetResult(RUNONPATH* rec, i32 distance, u16 context, u16 contextStart, u16 left, u16 cx, u16 right, u16 top,
                     u16 cy, u16 bottom) {
  rec->distance = distance;
  rec->context = context;
  rec->contextStart = contextStart;
  rec->left = left;
  rec->cx = cx;
  rec->right = right;
  rec->top = top;
  rec->cy = cy;
  rec->bottom = bottom;
}

i32 RUNON_GetMaxHeight(const ZelInk* ink) {
  if (ink == nullptr || ink->nStrokes == 0) return 0;
  i32 lo = 65535;
  i32 hi = -1;
  // Looks at no more than the first 99 strokes.
  const i32 end = ink->strokeStart[ink->nStrokes < 99 ? ink->nStrokes : 99];
  for (i32 i = ink->strokeStart[0]; i < end && i < kZelMaxPoints; ++i) {
    const i32 y = ink->points[i].y;
    if (y < lo) lo = y;
    if (y > hi) hi = y;
  }
  return hi < lo ? 0 : hi - lo + 1;
}

i32 RUNON_InSet(const u16* set, u16 code, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    if (set[i] == code) return 1;
  }
  return 0;
}

i32 RUNON_InCharSet(RunonSet set, u16 code) {
  const auto* span = kSetSpan[static_cast<i32>(set)];
  return RUNON_InSet(kCharTypeSet + span[0], code, span[1]);
}

i32 RUNON_GetCharType(u16 code) {
  if (code == 'g' || code == 'l' || code == 'q') return 50;
  if (code == 'I') return 51;
  if (RUNON_InCharSet(RunonSet::kLowerOnly, code)) return 50;
  if (RUNON_InCharSet(RunonSet::kUpperOnly, code)) return 51;
  if (RUNON_InCharSet(RunonSet::kDigitOnly, code)) return 52;
  if (RUNON_InCharSet(RunonSet::kCaseAlike, code)) return 53;
  if (RUNON_InCharSet(RunonSet::kLowerOrDigit, code)) return 54;
  return 55;
}

u16 RUNON_CheckContext(u16 state, u16 code, i32 position) {
  if (code == kImpossibleContext) return kImpossibleContext;
  // A dot or an empty code says nothing about case or digits and leaves the state alone.
  if (code == '.' || code == 5) return state;
  i32 type = RUNON_GetCharType(code);
  // RUNON_GetAccumDist passes 1 for a segment that starts the word and at least 2 for later ones,
  // so these ambiguous codes get a firmer class only after the first character.
  if ((type == 54 || type == 55) && position >= 2) {
    if (code == '5' || code == '0' || code == '7') type = 52;
    if (code == 'Z' || code == 'z') type = 53;
    if (code == 'n') type = 50;
  }
  if (state > 25) return kImpossibleContext;
  // Ab3 is refused: A takes state 0 to 2, b takes 2 to 8, and state 8 has no successor for a
  // digit-only code.
  return kContext[state][type - 50];
}

i32 RUNON_PathLength(const RUNONPATH* path) {
  i32 n = 0;
  while (n < kRunonMaxChars && path->codes[n] != 0) ++n;
  return n;
}

i32 RUNON_GetAccumDist(const RCCONTEXT* rc, u16* context, u16* contextStart, i32 e, i32 k, i32 c, i32 p, i32 r) {
  const RUNONPATH& cand = _udSegCand[c];
  if (cand.distance > 24999) return kRunonNoExtension;
  // The segment starts at stroke 0, so there is no earlier path to add.
  if (e == k) {
    *context = RUNON_CheckContext(0, cand.code, 1);
    return cand.distance;
  }
  // The segment has k + 1 strokes, so its predecessor ends k + 1 rows up; that row must still be
  // held.
  const RUNONPATH& prev = *_pppRes[r - k - 1][p];
  *context = RUNON_CheckContext(prev.context, cand.code, e + 1 - k);
  // Records the character index at which the new context begins.
  if (*context != prev.context) *contextStart = to_u16(RUNON_PathLength(&prev));
  const i32 distance = *context == kImpossibleContext ? kRunonNoExtension : cand.distance;
  i32 penalty = 0;
  if (!(rc->nEuroLang2 & kEuroLang2Cyrillic) && !(rc->nRecMode & RM_ANY_SYMBOL)) {
    const i32 len = RUNON_PathLength(&prev);
    const u16 last = len > 0 ? prev.codes[len - 1] : 0;
    const RUNONPATH& cur = _udSegCand[0];
    // A character lying almost wholly above its predecessor is more likely
    // its mark than a letter of its own.
    if (IsAccented(last)) {
      // After an accented letter the limit is its middle, otherwise its top fifth. For a
      // predecessor from 100 to 200, a character ending above 150 or 120 respectively is
      // penalised.
      if (prev.top + prev.bottom > 2 * cur.bottom) penalty = 750;
    } else if (5 * cur.bottom < 4 * prev.top + prev.bottom) {
      penalty = 750;
    }
  }
  return distance + penalty + prev.distance;
}

void RUNON_SelectBestCand(const RCCONTEXT* rc, i32 d, u16 context, u16 contextStart, i32 e, i32 k, i32 c, i32 p,
                          i32 r) {
  const i32 n = rc->nCand;
  if (n < 1) return;
  RUNONPATH** row = _pppRes[r];
  RUNONPATH* w = row[n - 1];
  // The last used slot holds the worst path. On a tie the path already there stays.
  if (!(d < w->distance)) return;
  const RUNONPATH& seg = _udSegCand[0];
  w->distance = d;
  w->cx = seg.cx;
  w->right = seg.right;
  w->left = seg.left;
  w->top = seg.top;
  w->bottom = seg.bottom;
  w->cy = seg.cy;
  w->context = context;
  w->contextStart = contextStart;
  const u16 code = _udSegCand[c].code;
  if (e == k) {
    w->codes[0] = code;
    w->codes[1] = 0;
    w->strokes[0] = to_u8(k + 1);
  } else {
    // prev lies in an earlier row, so writing to w cannot damage the path being copied.
    const RUNONPATH& prev = *_pppRes[r - k - 1][p];
    for (i32 i = 0; i < kRunonPathLen; ++i) {
      w->codes[i] = prev.codes[i];
      w->strokes[i] = prev.strokes[i];
    }
    const i32 len = RUNON_PathLength(&prev);
    // A path already at kRunonMaxChars has no room for another code and keeps those it has.
    if (len < kRunonMaxChars) {
      w->codes[len] = code;
      w->codes[len + 1] = 0;
      w->strokes[len] = to_u8(k + 1);
    }
    w->codes[kRunonMaxChars] = 0;
  }
  // Moves the new path up to its place, which keeps the row sorted and its worst path last.
  for (i32 i = n - 1; i > 0 && row[i]->distance < row[i - 1]->distance; --i) {
    RUNONPATH* t = row[i];
    row[i] = row[i - 1];
    row[i - 1] = t;
  }
}

void RUNON_PathMergingDP(const RCCONTEXT* rc, i32 e, i32 k, i32 r) {
  u16 contextStart = 1;
  // _udSegCand and the rows have kRunonPathLen slots, so rc->nCand must not exceed that.
  for (i32 c = 0; c < rc->nCand; ++c) {
    if (_udSegCand[c].distance >= kNoMatchDist) continue;
    for (i32 p = 0; p < rc->nCand; ++p) {
      u16 context = 0;
      const i32 d = RUNON_GetAccumDist(rc, &context, &contextStart, e, k, c, p, r);
      if (d != kRunonNoExtension) RUNON_SelectBestCand(rc, d, context, contextStart, e, k, c, p, r);
      // Without a predecessor each p would give the same path, and one candidate would fill the
      // row with copies.
      if (e == k) break;
    }
  }
}
