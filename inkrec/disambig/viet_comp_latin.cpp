// After the pairwise stage: a composed letter, its hat or breve base, the
// horned o and u, and the two-stroke letters that look like ì, ĩ and ỉ.
#include <initializer_list>

#include "core/geometry.h"
#include "core/int_math.h"
#include "core/shape_measures.h"
#include "disambig/accent.h"
#include "disambig/accent_rivals.h"
#include "disambig/viet_mark.h"
#include "disambig/viet_table.h"
#include "disambig/viet_tone.h"

namespace {

// The accent-table rows of the letters that carry a hat or breve.
u16 PlainOfRow(i32 row) {
  switch (row) {
    case 0: return 'A';
    case 1: return 'a';
    case 4: return 'E';
    case 5: return 'e';
    case 14: return 'O';
    case 15: return 'o';
    default: return 0;
  }
}

// Inverts PlainOfRow by trying the six rows it knows, so the two cannot drift apart. A letter
// without a hat row, such as 'u', gives kNoBaseRow.
i32 RowOfPlain(u16 code) {
  for (i32 row : {0, 1, 4, 5, 14, 15}) {
    if (PlainOfRow(row) == code) return row;
  }
  return kNoBaseRow;
}

// 0 means that the letter has no circumflex form. Letters that already carry a hat also give 0,
// and PairVietComp_Latin then keeps the old code.
u16 HatOf(u16 plain) {
  switch (plain) {
    case 'A': return 0xC2;
    case 'E': return 0xCA;
    case 'O': return 0xD4;
    case 'a': return 0xE2;
    case 'e': return 0xEA;
    case 'o': return 0xF4;
    default: return 0;
  }
}

u16 BreveOf(u16 plain) {
  if (plain == 'A') return 0x102;
  if (plain == 'a') return 0x103;
  return 0;
}

// Letters whose mark may really be a horn: grave, acute and hook above for o, acute and hook above
// for u. Horn leaves other codes alone.
bool InOGroup(u16 c) { return c == 0xD2 || c == 0xD3 || c == 0xF2 || c == 0xF3 || c == 0x1ECE || c == 0x1ECF; }
bool InUGroup(u16 c) { return c == 0xDA || c == 0xFA || c == 0x1EE6 || c == 0x1EE7; }

// Weighs the shape of top stroke s against the reading t. A result of 0 means that no such letter
// exists, and the caller falls back to t.
u16 DecideByTop(const FetStroke* f, const CvtData* d, i32 s, u16 t, u16 tone) {
  if (t == 'i') {
    const i32 size = d->strokes[s].box.size;
    // A dot too large for its letter is taken as a tone over the bar, which the table keeps under
    // 'l'. In a letter of size 70 a dot of 10 passes (7 * 10 >= 70) and with an acute gives 0xED;
    // a dot of 9 stays 'i'.
    return (size > 6 && 7 * size >= d->box.size) ? GetVietCompCode('l', tone) : t;
  }
  if (IsVietHatBase(t)) {
    const i32 k = GetVietMarkShape(&f[s]);
    if (k == kAccentCircumflex || k == kAccentCaron) return t;
    // The top stroke is neither hat nor breve, so it must be the tone itself: 0xE2 with an acute
    // becomes 0xE1 when its row is that of 'a'.
    return GetVietCompCode(PlainOfRow(GetBaseCode(t)), tone);
  }
  // A dot below is left out because the top stroke is then not the tone mark, and its shape says
  // nothing about the tone.
  if (IsVietCompCode(t) && tone != kToneDotBelow) {
    const i32 k = GetVietMarkShape(&f[s]);
    // The supposed tone is really a breve: 0xE3 has base 'a' and becomes 0x103. A base with no
    // breve, such as 'o', yields 0 and so keeps t.
    if (k == kAccentCaron) return BreveOf(GetVietBaseCode(t));
    if (k == kAccentCircumflex) return HatOf(GetVietBaseCode(t));
    return t;
  }
  return t;
}

// A mark up and to the right of the body is a horn, not a tone.
u16 Horn(const FetStroke* f, i32 n, i32 s, u16 c) {
  const bool o = InOGroup(c);
  // With a single stroke there would be no body left to measure the mark against.
  if (n < 2 || (!o && !InUGroup(c))) return c;
  // The body box is the union of the strokes other than s. It reads their stored extremes, so
  // GetMinMaxValue must have run on f before.
  i32 minX = 255, minY = 255, maxX = 0, maxY = 0;
  for (i32 k = 0; k < n; ++k) {
    if (k == s) continue;
    if (f[k].minX < minX) minX = f[k].minX;
    if (f[k].minY < minY) minY = f[k].minY;
    if (f[k].maxX > maxX) maxX = f[k].maxX;
    if (f[k].maxY > maxY) maxY = f[k].maxY;
  }
  const BytePoint body{to_u8((minX + maxX) / 2), to_u8((minY + maxY) / 2)};
  const BytePoint mark{to_u8((f[s].minX + f[s].maxX) / 2), to_u8((f[s].minY + f[s].maxY) / 2)};
  if (newGetTwoPtAngleB(body, mark) > 64) return c;
  // The result is the bare lower-case horned letter: the tone goes, since its stroke was the horn,
  // and capitals end here too.
  return o ? 0x1A1 : 0x1B0;
}

// Needs exactly two strokes, as the other one is found as f[1 - s].
u16 TwoStrokeLookAlike(const FetStroke* f, i32 s, u16 t2) {
  const FetStroke& m = f[s];
  const FetStroke& o = f[1 - s];
  // A mark that reaches 16 or more below the top of the other stroke is an arm of a 'y'. With the
  // other top at 20, a mark ending at 30 keeps the ì and one ending at 40 makes a 'y'.
  if (t2 == 0xEC || t2 == 0xCC) return (m.maxY - o.minY < 16) ? 0xEC : 'y';
  if (t2 == 0x129) {
    u16 theta = 0;
    u16 side = 0;
    u8 depth = 0;
    if (GetAccentShapeInfo(&m, &theta, &side, &depth, nullptr) == 0) return t2;
    const i32 w = m.maxX + 1 - m.minX;
    const i32 gap = o.minY - m.maxY;
    // A flat, wide stroke is the bar of a 'T'. At depth 5 a width up to 40 is a tilde, 45 is one
    // only with a gap of at least 7 (8 * 6 = 48), and 51 is a bar whatever the gap.
    const bool tilde = w <= 10 * depth && (w < 7 * depth || w <= 40 || w <= 8 * (gap - 1));
    return tilde ? t2 : 'T';
  }
  if (t2 == 0x1EC9) {
    return (o.minY - m.xy[0].y < 14 && m.maxY - o.minY > 15) ? 'p' : t2;
  }
  return t2;
}

}  // namespace

void PairVietComp_Latin(RCCONTEXT* ctx, FetStroke* f, CvtData* d, RCRESULT* list, u16 base, u16 tone) {
  if (ctx == nullptr || f == nullptr || d == nullptr || list == nullptr) return;
  if (base == 0 || tone == 0 || list->nCand <= 0) return;
  u16 t = list->cand[0].code;
  if (t == 0 || t == kEmptyCode) return;
  const i32 n = d->nStrokes > kMaxCvtStrokes ? kMaxCvtStrokes : d->nStrokes;
  if (n < 1) return;

  // A hat read on a letter whose plain base the tone pass found: the tone
  // pass knew better.
  if (IsVietHatBase(t) && !IsVietHatBase(base)) {
    const i32 rb = GetBaseCode(t);
    // A hat over the same plain letter as base is no contradiction and stays; only a different
    // letter is replaced.
    if (rb != kNoBaseRow && rb != RowOfPlain(base)) {
      const u16 c = GetVietCompCode(base, tone);
      if (c != 0) MakeFirstCand(list, c, ctx->nCand);
    }
    t = list->cand[0].code;
  }

  // Horn and TwoStrokeLookAlike read the stored extremes, so these are refreshed before either
  // runs.
  GetMinMaxValue(f, n);
  const i32 s = GetTopStrokeIdx2(f, n);
  u16 c = DecideByTop(f, d, s, t, tone);
  if (c == 0) c = t;
  c = Horn(f, n, s, c);
  if (c != t && c != kEmptyCode) MakeFirstCand(list, c, ctx->nCand);

  if (n != 2) return;
  // Read again from the list, because the step above may have put another letter first.
  const u16 t2 = list->cand[0].code;
  const u16 c2 = TwoStrokeLookAlike(f, s, t2);
  if (c2 != t2 && c2 != kEmptyCode) MakeFirstCand(list, c2, ctx->nCand);
}
