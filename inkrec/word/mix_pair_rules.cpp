// Shape rules between lone jamo and the symbols that look like them, read
// on the first stroke resampled to 24 points.
#include "core/geometry.h"
#include "core/resample.h"
#include "core/shape_measures.h"
#include "word/mix_pair.h"

u16 MIXPAIR_DecideLookalike(const RCCONTEXT*, const InkC*, CvtData*, const RCRESULT*, const u16*, void*) {
  return 0;
}
