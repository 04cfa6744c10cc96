/*
 * Recognises an editing gesture from ink of exactly one stroke. zelRecognizeGesture converts the
 * ink into the shared _pcvtData, derives the features in _pFet from it, matches them against the
 * model records and hands the winner to GestureConfirm, which either keeps the code or turns it
 * into 0. That order matters because the confirmation reads both buffers. newTestGesture leaves
 * its two best matches in shared arrays, so each call overwrites the result of the one before.
 */
#include "core/gesture.h"

#include <cstring>
#include <initializer_list>

#include "core/char_class.h"
#include "core/geometry.h"
#include "core/int_math.h"
#include "core/le_read.h"
#include "core/model_table.h"
#include "core/shape_measures.h"
#include "core/template_match.h"
#include "core/top20.h"
#include "core/user_sets.h"

namespace {

constexpr u16 kSkippedGesture = 11;
constexpr u16 kMaxGestureDist = 1370;
constexpr u16 kListedDist = 750;
constexpr u16 kSureDist = 500;
constexpr u16 kUserGesture = 4;

bool In(u16 c, std::initializer_list<u16> set) {
  for (u16 s : set) {
    if (c == s) return true;
  }
  return false;
}

// Reads the points on both sides, so i must stay within 1 and kFetPoints - 2.
i32 InnerAngle(const FetStroke* f, i32 i) {
  return 180 - abs_i32(newGetThreePtAngleB(f->xy[i - 1], f->xy[i], f->xy[i + 1]));
}

}  // namespace

u16 newEvalMatchingG(const FetStroke* f, i32 n, const u8* coords, u16 nBytes) {
  return newEvalMatching(f, n, coords, nBytes);
}

u16 newTestGesture(const RCCONTEXT* ctx, FetStroke* f, i32 n, const u8* records, u16 count, RCRESULT* out, i16 wide) {
  for (i32 i = 0; i < 2; ++i) {
    _unMinDist[i] = kNoMatchDist;
    _ucMinModels[i] = 0;
    _cModelInfo[i] = 0;
  }
  if (n < 1 || n > kMaxCvtStrokes || records == nullptr) count = 0;
  u16 pre[kMaxCvtStrokes] = {};
  for (i32 k = 0; k < n && k < kMaxCvtStrokes; ++k) pre[k] = f[k].preclass;
  const u32 header = wide ? 6u : 4u;
  const u32 recSize = ModelRecordSize(wide != 0, static_cast<u32>(n));
  for (u32 r = 0; r < count; ++r) {
    const u8* rec = records + r * recSize;
    // A narrow record has code and flags in bytes 2 and 3, a wide one in 16-bit words at 2 and 4.
    // The block after the header starts with its byte count, and its coordinates begin 4 bytes in.
    const u16 code = wide ? ReadU16LE(rec + 2) : rec[2];
    const u16 flags = wide ? ReadU16LE(rec + 4) : rec[3];
    const u8* blocks = rec + header;
    if (code == kSkippedGesture || !IsSameMode(ctx, code) || !TestPreClass(pre, blocks, n)) continue;
    const u16 d = newEvalMatchingG(f, n, blocks + 4, ReadU16LE(blocks));
    if (d >= _unMinDist[1] || d >= kMaxGestureDist) continue;
    if (d < _unMinDist[0]) {
      // The two slots hold different codes. With 8 at 300 and 12 at 400, a 13 at 250 moves 8 to
      // second place and drops 12, while an 8 at 250 only improves the first slot.
      if (_ucMinModels[0] != code) {
        _ucMinModels[1] = _ucMinModels[0];
        _unMinDist[1] = _unMinDist[0];
        _cModelInfo[1] = _cModelInfo[0];
      }
      _ucMinModels[0] = code;
      _unMinDist[0] = d;
      _cModelInfo[0] = flags;
    } else if (_ucMinModels[0] != code) {
      _ucMinModels[1] = code;
      _unMinDist[1] = d;
      _cModelInfo[1] = flags;
    }
  }
  if (ctx->nCand >= 1) {
    out->nCand = 0;
    if (_unMinDist[0] != 0 && _unMinDist[0] < kListedDist) {
      for (i32 i = 0; i < 2 && i < ctx->nCand && _unMinDist[i] < kListedDist; ++i) {
        out->cand[i].code = _ucMinModels[i];
        out->cand[i].distance = _unMinDist[i];
        out->cand[i].flags = _cModelInfo[i];
        out->nCand = static_cast<i16>(i + 1);
      }
    }
  }
  const u16 d0 = _unMinDist[0];
  const u16 top = _ucMinModels[0];
  // Below 500 the match stands, though code 4 must also pass isGestureUser1. Farther out,
  // IsUserCharSet can accept a code up to 750, and beyond that only the delete code survives, if
  // the stroke reverses often enough.
  if (d0 < kSureDist) {
    if (top != kUserGesture) return top;
    return isGestureUser1(f) ? top : 0;
  }
  if (d0 <= kListedDist && _nUserCharSet != 0 && IsUserCharSet(top)) return top;
  return (top == kGestureDelete && isGestureDelete(f)) ? top : 0;
}

u16 zelRecognizeGesture(RCCONTEXT* ctx, InkC* ink) {
  if (ctx == nullptr || ink == nullptr || _pcvtData == nullptr || ink->nStrokes != 1) return 0;
  if (!Ink2engData(ctx, ink, _pcvtData)) return 0;
  GetFeature(_pcvtData, _pFet);
  if (!(ctx->nRecMode & RM_GESTURE)) return 0;
  const ModelTable* t = ValidGestureModelTable();
  if (t == nullptr) return 0;
  RCRESULT local;
  // Zeroed so that the flags read 0 below when newTestGesture lists no candidate.
  std::memset(&local, 0, sizeof local);
  const u8* records = t->data + 2u * (t->bases[0] + 1u);
  const u16 code = newTestGesture(ctx, _pFet, 1, records, t->counts[0], &local, 0);
  return GestureConfirm(code, local.cand[0].flags, _pFet);
}

// Counts sign changes between neighbouring steps, x and y apart, so one corner can count twice and
// a zero step never does. The x steps +10, -12, +9, -11, +10 alone give the four reversals needed.
i32 isGestureDelete(const FetStroke* f) {
  i32 turns = 0;
  for (i32 j = 2; j <= 9; ++j) {
    const i32 dx = f->xy[j + 1].x - f->xy[j].x;
    const i32 dxPrev = f->xy[j].x - f->xy[j - 1].x;
    const i32 dy = f->xy[j + 1].y - f->xy[j].y;
    const i32 dyPrev = f->xy[j].y - f->xy[j - 1].y;
    if (dx * dxPrev < 0) ++turns;
    if (dy * dyPrev < 0) ++turns;
  }
  return turns > 3 ? 1 : 0;
}

i32 isGestureUser1(FetStroke* f) {
  GetMinMaxValue(f, 1);
  const i32 t = f->topIdx;
  if (t <= 0) return 1;
  // The walk stops at the last point pair of the stroke.
  i32 leftward = 0;
  // Up to topIdx, one step to the left is tolerated and a second one refuses the gesture.
  for (i32 k = 2; k <= t + 1 && k + 1 < kFetPoints; ++k) {
    if (f->xy[k].x > f->xy[k + 1].x) ++leftward;
  }
  return leftward <= 1 ? 1 : 0;
}

// One sharp corner often counts twice, hence the limit of two: inner angles 175, 90, 178 score at
// the 90 and again at the 178, which differs from it by 88.
i32 IsRightAng(const FetStroke* f) {
  i32 count = 0;
  for (i32 i = 3; i <= 9; ++i) {
    const i32 inner = InnerAngle(f, i);
    if (abs_i32(inner - InnerAngle(f, i - 1)) > 45 || (inner >= 71 && inner <= 135)) ++count;
  }
  return (count == 1 || count == 2) ? 1 : 0;
}

// Splits the stroke at its deepest curve point c and wants two nearly straight legs there. Depths
// 6 on a leg of 50 and 8 on one of 40 give r1 = 12 and r2 = 20, which pass at 100 degrees but not
// at 110, where r2 must be below 11.
i32 IsVerticalEnter(const FetStroke* f) {
  u16 c = 0;
  u16 depth = 0;
  if (!zelGetMaxCurvePointB(f->xy, 0, kFetPoints - 1, 1, &c, &depth)) return 0;
  u16 index = 0;
  u16 d1 = 0;
  u16 d2 = 0;
  if (!zelGetMaxCurvePointB(f->xy, 0, c, 1, &index, &d1)) d1 = 0;
  if (!zelGetMaxCurvePointB(f->xy, c, kFetPoints - 1, 1, &index, &d2)) d2 = 0;
  const i32 L1 = newGetPointDistB(f->xy[c], f->xy[0]);
  const i32 L2 = newGetPointDistB(f->xy[c], f->xy[kFetPoints - 1]);
  // Both lengths are divisors below.
  if (L1 == 0 || L2 == 0) return 0;
  const i32 r1 = (d1 * 100) / L1;
  const i32 r2 = (d2 * 100) / L2;
  if (r2 > 20 || r1 > 15) return 0;
  const i32 a = abs_i32(newGetThreePtAngleB(f->xy[0], f->xy[c], f->xy[kFetPoints - 1]));
  if (a < 70 || a > 115) return 0;
  if (a <= 104) return 1;
  return r2 < 11 ? 1 : 0;
}

i32 pair_halfcircle_from_circle(FetStroke* f, i32 mode) {
  GetMinMaxValue(f, 1);
  const FetStroke& s = *f;
  if (mode == 1 || mode == 3) {
    // With a height of 70 the stroke ends must be more than 50 apart vertically.
    return abs_i32(s.xy[0].y - s.xy[11].y) > (s.maxY - s.minY) * 5 / 7 ? 5 : 0;
  }
  if (mode == 0 || mode == 2) {
    return abs_i32(s.xy[0].x - s.xy[11].x) > (s.maxX - s.minX) * 5 / 7 ? 5 : 0;
  }
  return mode > 0 ? 5 : 0;
}

u16 GestureConfirm(u16 code, u16 flags, FetStroke* f) {
  const auto half = [f](i32 m) { return pair_halfcircle_from_circle(f, m) == 5; };
  if (code == 0) return 0;
  // Codes without a branch below, the delete code among them, pass unchanged.
  bool ok = true;
  if (code == kGestureBackspace || code == kGestureSpace) {
    const bool flat = _pcvtData != nullptr && _pcvtData->box.h <= 6;
    ok = (IsStraightLineX(f, 7) || flat) && IsStraightLineY(f, 0);
  } else if (code == kGestureEnter) {
    // Bit 0 of the model's flags asks for the stricter corner test as well.
    ok = IsRightAng(f) && (!(flags & 1) || IsVerticalEnter(f));
  } else if (In(code, {0x2006, 0x2009, 0x200E})) {
    ok = !IsStraightLineY(f, 2);
  } else if (In(code, {0x2007, 0x2008, 0x200B, 0x200C, 0x200D})) {
    ok = !IsStraightLineX(f, 2);
  } else if (code == 0x2190 || code == 0x2192) {
    ok = IsStraightLineX(f, 5);
  } else if (code == 0x2191 || code == 0x2193) {
    ok = IsStraightLineY(f, 5);
  } else if (code == 0x207D || code == 0x208D) {
    ok = !IsStraightLineY(f, 2) && half(3);
  } else if (code == 0x207E || code == 0x208E) {
    ok = !IsStraightLineY(f, 2) && half(1);
  } else if (code == 0x25DA || code == 0x25E0) {
    ok = !IsStraightLineX(f, 2) && half(0);
  } else if (code == 0x25DB || code == 0x25E1) {
    ok = !IsStraightLineX(f, 2) && half(2);
  }
  return ok ? code : 0;
}
