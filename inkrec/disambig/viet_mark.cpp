/*
 * Judges a mark by how deep it bows, to which side, and where its chord crosses it.
 * GetVietMarkShape tells hat, breve and wave apart, with GetCrossPosOnChord separating a wave from
 * a plain bow, while VietTonePairwiseRecognition settles grave, hook and tilde at the head of a
 * tone list. Both rest on GetAccentShapeInfo: when it returns 0, the first answers none and the
 * second leaves the list unchanged.
 */
#include "disambig/viet_mark.h"

#include "core/geometry.h"
#include "core/int_math.h"
#include "core/shape_measures.h"
#include "disambig/accent.h"
#include "disambig/accent_rivals.h"
#include "disambig/viet_table.h"

namespace {

constexpr i32 kLast = kFetPoints - 1;

bool Within(i32 v, i32 lo, i32 hi) { return v >= lo && v <= hi; }

}  // namespace

i32 GetCrossPosOnChord(const FetStroke* f, i32 theta) {
  const BytePoint* p = f->xy;
  u16 dist = 0;
  u8 a = 0;
  u8 b = 0;
  // Takes the extreme on either side of the chord. A failure returns 0, which lies outside the 20
  // to 80 of a wave, so the caller reads a plain bow.
  if (GetMaxDistSlope(p, 0, kLast, &p[0], to_u16(theta), 0, &dist, &a) == 0) return 0;
  if (GetMaxDistSlope(p, 0, kLast, &p[0], to_u16(theta), 1, &dist, &b) == 0) return 0;
  BytePoint at{0, 0};
  if (zelGetIntersectPt(p[0], p[kLast], p[b], p[a], &at) == 0) return 0;
  const i32 chord = newGetPointDistB(p[0], p[kLast]);
  if (chord == 0) return 0;
  return newGetPointDistB(p[0], at) * 100 / chord;
}

i32 GetVietMarkShape(const FetStroke* f) {
  FetStroke r = *f;
  GetMinMaxValue4OneStroke(&r, 0);
  u16 theta = 0;
  u16 side = 0;
  u8 depth = 0;
  if (GetAccentShapeInfo(&r, &theta, &side, &depth, nullptr) == 0) return kAccentNone;
  const i32 w = r.maxX + 1 - r.minX;
  const i32 h = r.maxY + 1 - r.minY;
  const i32 extent = w > h ? w : h;
  // The bow must be at least a sixth of the longer side: an extent of 30 needs a depth of 5.
  if (6 * depth < extent) return kAccentNone;
  // A bow opening downward is a hat, one opening upward a breve; either
  // crossed by its own chord near the middle is a wave.
  if (side == 1) {
    if (theta >= 36 && theta <= 339) return kAccentNone;
    return Within(GetCrossPosOnChord(&r, theta), 20, 80) ? kAccentTilde : kAccentCircumflex;
  }
  if (theta >= 45 && theta <= 330) return kAccentNone;
  return Within(GetCrossPosOnChord(&r, theta), 20, 80) ? kAccentTilde : kAccentCaron;
}

void VietTonePairwiseRecognition(const FetStroke* f, const CvtData*, RCRESULT* tones, u16 flags) {
  if (tones->nCand <= 0) return;
  const u16 top = tones->cand[0].code;
  if (top == 0 || top == kEmptyCode) return;
  u16 decision = top;
  u16 theta = 0;
  u16 side = 0;
  u8 depth = 0;
  if ((flags & 1) != 0 && (top == kToneTilde || top == kToneHook || top == kToneGrave) &&
      GetAccentShapeInfo(f, &theta, &side, &depth, nullptr) != 0) {
    if (top == kToneTilde) {
      // A tilde turns into a grave only when it is both shallow, at most 19, and slanted between
      // 271 and 349.
      decision = (depth > 19 || theta < 271 || theta > 349) ? kToneTilde : kToneGrave;
    } else {
      decision = (depth >= 26 && side == 1) ? kToneHook : kToneGrave;
    }
  }
  if (decision != top) MakeFirstCand(tones, decision, tones->nCand);
}
