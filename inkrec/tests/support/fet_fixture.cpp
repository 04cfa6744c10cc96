/*
 * Builds feature strokes directly from byte points, without any ink, and sets up the global top-20
 * arrays and request contexts.
 */
#include "fet_fixture.h"

#include "core/int_math.h"
#include "core/top20.h"

FetStroke MakeFet(const FetPoints& pts) {
  FetStroke f{};
  // Counts coordinates, not points: twelve points make 24.
  f.nCoord = 2 * kFetPoints;
  for (int i = 0; i < kFetPoints; ++i) f.xy[i] = pts[i];
  return f;
}

FetPoints Pts(std::initializer_list<BytePoint> p) {
  FetPoints out{};
  int i = 0;
  for (BytePoint b : p) {
    if (i == kFetPoints) break;
    out[i++] = b;
  }
  return out;
}

FetPoints FetLine(int x0, int y0, int x1, int y1) {
  FetPoints p{};
  for (int i = 0; i < kFetPoints; ++i) {
    // Division truncates, but the last point is exact: 0 to 100 runs 0, 9, 18 and ends on 100.
    p[i] = {to_u8(x0 + (x1 - x0) * i / (kFetPoints - 1)), to_u8(y0 + (y1 - y0) * i / (kFetPoints - 1))};
  }
  return p;
}

void SetTop20(std::initializer_list<u16> codes) {
  // Resetting all twenty first removes codes left by an earlier call.
  for (int j = 0; j < 20; ++j) {
    _ucMinModels[j] = 5;
    _unMinDist[j] = 5000;
    _cModelInfo[j] = 0;
  }
  int i = 0;
  for (u16 c : codes) {
    _ucMinModels[i] = c;
    _unMinDist[i] = to_u16(100 + 10 * i);
    ++i;
  }
}

RCCONTEXT LangContext(u32 lang1, u32 lang2) {
  RCCONTEXT c{};
  c.nRecMode = RM_UPPER | RM_LOWER;
  c.nEuroLang1 = lang1;
  c.nEuroLang2 = lang2;
  return c;
}
