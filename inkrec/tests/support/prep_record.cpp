/*
 * Lays the strokes' points end to end, closing each stroke by storing the running point count as
 * the next one's start; a full record ends the copy early.
 */
#include "prep_record.h"

PREPDATA MakePrep(std::initializer_list<std::initializer_list<PrepPoint>> strokes) {
  PREPDATA r{};
  for (const auto& stroke : strokes) {
    for (const PrepPoint& p : stroke) {
      if (r.nPoints >= kPrepMaxPoints) return r;
      r.xy[r.nPoints][0] = p.x;
      r.xy[r.nPoints][1] = p.y;
      r.pointType[r.nPoints] = p.type;
      r.sourceIndex[r.nPoints] = p.source;
      ++r.nPoints;
    }
    if (r.nStrokes >= kPrepMaxStrokes) return r;
    r.strokeStart[++r.nStrokes] = r.nPoints;
  }
  return r;
}
