// Yes/no tests on the last stroke of the resampled stroke buffer: a hooked
// tail (Қ, Ң), a zigzag (Ә) and a bowl passed moving right (Ү).
#include "disambig/cyrillic_pair.h"

namespace {

struct LastStroke {
  const ZelPoint* z;
  i32 n;
};

LastStroke Last(const CvtData* d) {
  if (d == nullptr || d->nStrokes < 1) return {nullptr, 0};
  const CvtStroke& s = d->strokes[d->nStrokes - 1];
  i32 n = s.nPts & 0xFF;
  if (n > kCvtStrokePoints) n = kCvtStrokePoints;
  return {s.points, n};
}

}  // namespace

i32 IsTwist(const CvtData* d) {
  const LastStroke s = Last(d);
  const i32 n = s.n;
  if (n - 2 <= n / 3) return 0;
  for (i32 j = n - 2; j >= n / 3 + 1; --j) {
    if (s.z[j].x < s.z[j - 1].x && s.z[j].y < s.z[j - 1].y) return 1;
  }
  return 0;
}

i32 IsZigzag(const CvtData* d) {
  const LastStroke s = Last(d);
  if (s.n - 2 < 1) return 0;
  i32 k = 0;
  for (i32 j = 1; j <= s.n - 3; ++j) {
    if (s.z[j].y > s.z[k].y) k = j;
  }
  if (k == 0) return 0;
  i32 count = 0;
  bool rightward = false;
  for (i32 j = 0; j < k; ++j) {
    const bool right = s.z[j + 1].x >= s.z[j].x;
    if (right != rightward) {
      ++count;
      rightward = right;
    }
  }
  return count > 3 ? 1 : 0;
}

i32 confirm_04ae(const CvtData* d) {
  const LastStroke s = Last(d);
  if (s.n <= 2) return 0;
  i32 k = -1;
  for (i32 j = 2; j < s.n; ++j) {
    if (s.z[j].y > 0 && (k < 0 || s.z[j].y > s.z[k].y)) k = j;
  }
  if (k < 0 || k == s.n - 1) return 0;
  return s.z[k - 1].x <= s.z[k + 1].x ? 1 : 0;
}
