// The mark of an l: a caron beside the stem (ľ) against an acute above it
// (ĺ), and the size of the stem under an accent (ĺ against í).
#include "core/engine_state.h"
#include "disambig/accent.h"
#include "disambig/accent_rivals.h"
#include "disambig/euro_lang.h"
#include "disambig/latin1_rules.h"
#include "disambig/mark_points.h"
#include "disambig/pair_probe.h"
#include "disambig/top_access.h"

namespace {

// LatinExAPairWiseRecognition takes a two-stroke letter and lets CaronOrAcute weigh the shape of
// the mark first and its place next to the stem second. pair_ed_from_13a_1 stands apart and
// compares only box sizes and the writing area. The stem is taken as stroke 1 - s, so the index of
// the mark must be 0 or 1.
constexpr u16 kAcuteCapL = 0x139;
constexpr u16 kAcuteSmallL = 0x13A;
constexpr u16 kCaronCapL = 0x13D;
constexpr u16 kCaronSmallL = 0x13E;
constexpr u16 kAcuteSmallI = 0xED;

i32 CaronOrAcute(FetStroke* f, i32 s, u16 t, u16 caron, u16 acute) {
  // Only a caron settles the matter by shape; any other answer leaves it to the position of the
  // mark.
  if (PAIR_ASK(pair_caron_from_acute, f, s) == kAccentCaron) return caron;
  switch (PAIR_ASK(GetAccentSideOfStem, f, s)) {
    case 1: return caron;
    case 2: return acute;
    default: return t;
  }
}

}  // namespace

i32 GetAccentSideOfStem(FetStroke* f, i32 s) {
  // The answer 3 means undecided, and CaronOrAcute then keeps t.
  if (s != 0 && s != 1) return 3;
  const FetStroke& o = f[1 - s];
  const BytePoint* p = o.xy;
  const i32 a = StartHook(&o, 1, 85);
  const i32 b = Far(p, a, 6, 0, 0, 1).idx;
  const i32 c = Far(p, b, kFetPoints - 1, 2, 120, 0).idx;
  const i32 theta = Dir(p, b, c);
  // Besides demanding a roughly upright stem, this keeps theta - 90 at 146 or more, so the cast to
  // u32 below never sees a negative angle.
  if (theta < 236 || theta > 300) return 3;
  GetMinMaxValue4OneStroke(f, s);
  const BytePoint q = f[s].xy[f[s].botIdx];
  const i32 d1 = GetPtLineDist(static_cast<u32>(theta), &p[b], &q);
  const i32 d2 = GetPtLineDist(static_cast<u32>(theta - 90), &p[b], &q);
  if (d1 <= 0) return 2;
  // The mark must stand off by more than 1.3 times d2: for d2 of 10, a d1 of 14 gives 1, while 13
  // gives 2.
  return 10 * d1 > 13 * d2 ? 1 : 2;
}

i32 pair_013a_from_013e(FetStroke* f, i32 s, u16 t) { return CaronOrAcute(f, s, t, kCaronSmallL, kAcuteSmallL); }

i32 pair_0139_from_013d(FetStroke* f, i32 s, u16 t) { return CaronOrAcute(f, s, t, kCaronCapL, kAcuteCapL); }

i32 LatinExAPairWiseRecognition(const RCCONTEXT* ctx, const CvtData* d, FetStroke* f) {
  if (d == nullptr || f == nullptr || ctx == nullptr || d->nStrokes != 2) return 1;
  const u16 t = Top();
  const i32 s = GetTopStrokeIdx(f);
  i32 r = 0;
  if (t == kAcuteCapL || t == kCaronCapL) r = PAIR_ASK(pair_0139_from_013d, f, s, t);
  if (t == kAcuteSmallL || t == kCaronSmallL) r = PAIR_ASK(pair_013a_from_013e, f, s, t);
  // For any other top letter r is still 0, and nothing is replaced.
  if (r > 0 && zelIsValidEuroAlpha(ctx, to_u16(r), _bAlnumWordRec)) SetTop(r);
  return 1;
}

i32 pair_ed_from_13a_1(const CvtData* d, FetStroke* f) {
  const i32 t = GetTopStrokeIdx(f);
  if (t != 0 && t != 1) return kAcuteSmallI;
  const CvtBox& top = d->strokes[t].box;
  const CvtBox& body = d->strokes[1 - t].box;
  const i32 gap = body.minY - top.maxY;
  const i32 h = body.h;
  // A mark floating higher than half the body leaves an í: for h of 40, a gap of 21 does so.
  // Overlapping boxes give a negative gap and go on.
  if (2 * gap > h) return kAcuteSmallI;
  // A small writing area cannot tell the heights apart.
  const i32 area = _rtWritingArea.bottom + 1 - _rtWritingArea.top;
  // In an area 120 high, a body of 40 or more is an ĺ and one of 39 an í.
  return area < 16 || 3 * h >= area ? kAcuteSmallL : kAcuteSmallI;
}
