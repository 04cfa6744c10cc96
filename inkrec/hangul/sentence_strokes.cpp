// The sentence ink reduced to the points where each stroke turns, with at
// most one middle point of a curve before each kept turn.
#include "core/area_unit.h"
#include "core/int_math.h"
#include "hangul/prep.h"
#include "hangul/sentence.h"

ZelInk _udZelWdata;

namespace {

constexpr i32 kMaxTurns = 500;
constexpr u8 kTurnStart = 0;
constexpr u8 kTurnX = 1;
constexpr u8 kTurnY = 2;
constexpr i32 kSentenceMinLength = 4;  // in a writing area 100 high

// The turn list of the stroke being segmented: point indices and kinds.
i32 s_turn[kMaxTurns];
u8 s_turnKind[kMaxTurns];
i32 s_turnCount = 0;

i32 X(const ZelPoint& p) { return to_i16(p.x); }
i32 Y(const ZelPoint& p) { return to_i16(p.y); }

bool Near(const ZelPoint& a, const ZelPoint& b) {
  return abs_i32(X(a) - X(b)) <= _cMinWLength && abs_i32(Y(a) - Y(b)) <= _cMinHLength;
}

void Append(i32 point, u8 kind, i32 limit) {
  if (s_turnCount >= limit) return;
  s_turn[s_turnCount] = point;
  s_turnKind[s_turnCount] = kind;
  ++s_turnCount;
}

// One axis of the turn test at point i; rising is the axis's direction.
void AxisTurn(const ZelPoint* p, i32 i, bool isX, bool* rising) {
  const i32 a = isX ? X(p[i]) : Y(p[i]);
  const i32 b = isX ? X(p[i + 1]) : Y(p[i + 1]);
  if (!((*rising && a > b) || (!*rising && a < b))) return;
  const u8 kind = isX ? kTurnX : kTurnY;
  const u8 other = isX ? kTurnY : kTurnX;
  const ZelPoint& last = p[s_turn[s_turnCount - 1]];
  const i32 ref = isX ? X(last) : Y(last);
  const i32 minLength = isX ? _cMinWLength : _cMinHLength;
  if (s_turnKind[s_turnCount - 1] != other && abs_i32(ref - a) <= minLength) {
    // A small back-and-forth cancels.
    if (s_turnKind[s_turnCount - 1] == kind) --s_turnCount;
  } else {
    Append(i, kind, kMaxTurns - 1);
  }
  *rising = !*rising;
}

bool Emit(ZelPoint* out, i32* j, const ZelPoint& p) {
  if (*j >= kZelMaxPoints) return false;
  out[(*j)++] = p;
  return true;
}

}  // namespace

i32 WORD_CheckXYTurn(const ZelPoint* p, i32 first, i32 last) {
  s_turnCount = 0;
  Append(first, kTurnStart, kMaxTurns);
  if (first + 1 >= last) {
    Append(last, kTurnStart, kMaxTurns);
    return s_turnCount;
  }
  bool xRising = X(p[first]) < X(p[first + 1]);
  bool yRising = Y(p[first]) < Y(p[first + 1]);
  for (i32 i = first + 1; i < last; ++i) {
    if (p[i].x == p[i + 1].x && p[i].y == p[i + 1].y) continue;
    AxisTurn(p, i, true, &xRising);
    AxisTurn(p, i, false, &yRising);
  }
  if (s_turnCount > 1 && Near(p[s_turn[s_turnCount - 1]], p[last])) --s_turnCount;
  Append(last, kTurnStart, kMaxTurns);
  return s_turnCount;
}

void WORD_GetSegmentationResult(const ZelPoint* p, i32 s, ZelPoint* out, u16* outStart) {
  const i32 start = outStart[s];
  i32 j = start;
  bool room = s_turnCount > 0 && Emit(out, &j, p[s_turn[0]]);
  for (i32 i = 1; room && i < s_turnCount; ++i) {
    const i32 from = s_turn[i - 1];
    const i32 t = s_turn[i];
    if (Near(p[t], out[j - 1])) continue;
    if (t - from > 2 && (p[t].x != p[from].x || p[t].y != p[from].y)) {
      // The middle-point search reads the piece relative to its start.
      const i16 m = PREP_GetMiddlePoint(reinterpret_cast<const i16(*)[2]>(&p[from]), 0, to_i16(t - from));
      if (m != 0 && !Near(p[from + m], p[from])) room = Emit(out, &j, p[from + m]);
    }
    room = room && Emit(out, &j, p[t]);
  }
  if (s_turnCount > 0) {
    const ZelPoint& last = p[s_turn[s_turnCount - 1]];
    if (j - start > 1) {
      out[j - 1] = last;
    } else if (j - start == 1) {
      Emit(out, &j, last);
    }
  }
  outStart[s + 1] = to_u16(j);
}

void WORD_Preprocessing(const ZelInk* ink, ZelInk* out) {
  // In proportion to the area: a copy k times larger keeps the same turns.
  const i32 minLength = AreaLength(kSentenceMinLength);
  _cMinWLength = to_u8(minLength < 255 ? minLength : 255);
  _cMinHLength = _cMinWLength;
  const i32 n = ink->nStrokes < kZelMaxStrokeStarts ? ink->nStrokes : kZelMaxStrokeStarts - 1;
  out->nStrokes = to_u16(n);
  out->strokeStart[0] = 0;
  for (i32 s = 0; s < n; ++s) {
    const i32 first = ink->strokeStart[s];
    const i32 last = ink->strokeStart[s + 1] - 1;
    // An empty stroke keeps no point.
    if (last < first || last >= kZelMaxPoints) {
      out->strokeStart[s + 1] = out->strokeStart[s];
      continue;
    }
    WORD_CheckXYTurn(ink->points, first, last);
    WORD_GetSegmentationResult(ink->points, s, out->points, out->strokeStart);
  }
  out->nPoints = out->strokeStart[n];
}
