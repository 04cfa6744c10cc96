// What the shape penalty rows read of the top and its ink, and the measures
// they take on one feature stroke, in the short names the rows use: E the extreme of a run against a direction, D
// the bow of a run off its chord, and the plain point operations.
#pragma once
#include "core/geometry.h"
#include "core/kana_tables.h"
#include "core/rc_context.h"
#include "core/shape_measures.h"
#include "disambig/stroke_points.h"

namespace shape {

// E(f, l, angle, side) on the stroke: runs reaching past point 11 stop there.
inline i32 E(const BytePoint* s, i32 f, i32 l, i32 angle, i32 side) {
  return Ext(s, f, l > kFetPoints - 1 ? kFetPoints - 1 : l, angle, side);
}
inline Found D(const BytePoint* s, i32 i, i32 j, i32 side) { return Bow(s, i, j, side); }
inline i32 D0(const BytePoint* s, i32 i, i32 j, i32 side) { return Depth(Bow(s, i, j, side)); }
// D(i, j, side) <= limit, a missing point included.
inline bool Flat(const BytePoint* s, i32 i, i32 j, i32 side, i32 limit) {
  const Found f = Bow(s, i, j, side);
  return !f.ok || f.dist <= limit;
}
inline i32 A2(BytePoint p, BytePoint q) { return newGetTwoPtAngleB(p, q); }
inline i32 A3(BytePoint p, BytePoint q, BytePoint r) { return newGetThreePtAngleB(p, q, r); }
inline i32 T(BytePoint p, BytePoint q, BytePoint r) { return zelRecClockwiseB(p, q, r); }
inline i32 L(BytePoint p, BytePoint q) { return newGetPointDistB(p, q); }

constexpr u32 kMixLetters = 0x18;
constexpr u32 kMixDigits = 0x20;
constexpr u32 kMixSymbols = 0x80;
constexpr u32 kMixHiragana = 0x100;
constexpr u32 kMixKatakana = 0x200;
constexpr u32 kRecHangul = 0x10000031;
constexpr u32 kRecSyllables = 0x30;
constexpr u32 kRecSyllablesOrVowels = 0x10000030;

// What a row reads: the strokes, the classes mixed in and the top's flags.
struct Top {
  const RCCONTEXT* rc;
  const CvtData* work;
  const FetStroke* fet;
  i32 strokes;
  u16 flags;
  bool mix(u32 bits) const { return (rc->nMixMode & bits) != 0; }
  bool rec(u32 bits) const { return (rc->nRecMode & bits) != 0; }
  const BytePoint* s(i32 k) const { return fet[k].xy; }
  // The stroke reaching lowest in the ink boxes and the bottom stroke of the
  // features; -1 when it does not name one of two strokes.
  i32 low() const {
    const u32 y = KANAPAIR_GetMaxYStroke(work);
    return y <= 1 ? static_cast<i32>(y) : -1;
  }
  i32 bottom() const {
    const i32 b = GetBotStrokeIdx(fet);
    return b == 0 || b == 1 ? b : -1;
  }
  i32 w() const { return work->box.w; }
  i32 h() const { return work->box.h; }
};

// The bend of a stroke turning from down to right, as of レ and 'L':
// whether it turns by more than 95 degrees at b.
inline bool Bent(const BytePoint* s, i32* a, i32* b, i32* c) {
  *a = E(s, 0, 2, 0, 1);
  *b = E(s, 2, 9, 135, 0);
  *c = E(s, 9, 11, 90, 1);
  return abs_i32(A3(s[*a], s[*b], s[*c])) > 95;
}

// The kana rows; -1 for a code without one.
i32 KanaRow(const Top& t, u16 code);

}  // namespace shape
