/*
 * Packs ink into the engine's fixed-size record and runs its conversion and feature steps, giving
 * one feature record per converted stroke.
 */
#include "engine_ink.h"

namespace strokes {

bool ToInkC(const Ink& ink, InkC* out) {
  if (ink.empty() || ink.size() > kInkCMaxStrokes) return false;
  u16 n = 0;
  out->nStrokes = static_cast<u16>(ink.size());
  for (size_t s = 0; s < ink.size(); ++s) {
    out->strokeStart[s] = n;
    for (const InkPoint& p : ink[s]) {
      if (n >= kInkCMaxPoints) return false;
      out->points[n++] = {p.x, p.y};
    }
  }
  // One entry past the last stroke closes it: stroke s runs from strokeStart[s] up to
  // strokeStart[s + 1].
  out->strokeStart[ink.size()] = n;
  out->nPoints = n;
  return true;
}

bool InkFeatures(const Ink& ink, std::vector<FetStroke>* out) {
  // Shared by all calls, so two must not run at once.
  static InkC inkc;
  static CvtData cvt;
  if (ink.size() > kMaxCvtStrokes || !ToInkC(ink, &inkc)) return false;
  // Symbols on: a lone dot is a valid stroke here.
  RCCONTEXT ctx{};
  ctx.nRecMode = RM_LETTERS | RM_DIGIT | RM_SYMBOL;
  if (!Ink2engData(&ctx, &inkc, &cvt)) return false;
  FetStroke f[kMaxCvtStrokes];
  GetFeature(&cvt, f);
  out->assign(f, f + cvt.nStrokes);
  return true;
}

}  // namespace strokes
