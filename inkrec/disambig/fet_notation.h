// The measures the digit and symbol rules take on the 12 points of one
// feature stroke, under the short names the rules are written in. Every index
// a rule passes lies in 0..11; the rules see to that themselves.
#pragma once
#include "core/features.h"
#include "core/geometry.h"
#include "core/int_math.h"
#include "core/shape_measures.h"
#include "core/types.h"

namespace fetn {

inline InkPoint Wide(BytePoint b) { return {static_cast<i16>(b.x), static_cast<i16>(b.y)}; }

// An index with its value, as the run searches answer them.
struct Found {
  i32 index;
  i32 value;
};

class Pts {
 public:
  explicit Pts(const FetStroke& f) : p_(f.xy) {}

  BytePoint operator[](i32 k) const { return p_[k]; }
  const BytePoint* data() const { return p_; }
  i32 x(i32 k) const { return p_[k].x; }
  i32 y(i32 k) const { return p_[k].y; }

  // Direction of p[i] to p[j] in 5-degree steps, 0 right, 90 up.
  i32 dir5(i32 i, i32 j) const { return newGetTwoPtAngleB(p_[i], p_[j]); }
  // Turn at p[j], positive counter-clockwise on the screen.
  i32 turn(i32 i, i32 j, i32 k) const { return newGetThreePtAngleB(p_[i], p_[j], p_[k]); }
  i32 turn(i32 k) const { return turn(k - 1, k, k + 1); }
  i32 inner(i32 k) const { return 180 - abs_i32(turn(k)); }
  // Positive for a clockwise turn on the screen.
  i32 cw(i32 i, i32 j, i32 k) const { return zelRecClockwiseB(p_[i], p_[j], p_[k]); }
  i32 cw16(i32 i, i32 j, i32 k) const { return zelRecClockwise(Wide(p_[i]), Wide(p_[j]), Wide(p_[k])); }
  i32 len(i32 i, i32 j) const { return newGetPointDistB(p_[i], p_[j]); }

  // The sharpest point among a..b-1 and its inner angle.
  Found minang(i32 a, i32 b) const {
    u16 index = 11;
    i16 value = 360;
    GetMinAngle4ManyPtsB(p_, a, b, &index, &value);
    return {index, value};
  }

  // First extreme points among a..b (both ends included).
  i32 leftmost(i32 a, i32 b) const { return Search(GetMinX4ManyPtsB, a, b).index; }
  i32 rightmost(i32 a, i32 b) const { return Search(GetMaxX4ManyPts, a, b).index; }
  i32 highest(i32 a, i32 b) const { return Search(GetMinY4ManyPts, a, b).index; }
  i32 lowest(i32 a, i32 b) const { return Search(GetMaxY4ManyPts, a, b).index; }

  // Whether the steps a -> a+1 and b -> b+1 meet, and where.
  bool steps_cross(i32 a, i32 b, BytePoint* at) const {
    return zelGetIntersectPt(p_[a], p_[a + 1], p_[b], p_[b + 1], at) != 0;
  }

  // Whether points a..b wind like a circle; clockwise starts at 0.
  bool circ(i32 a, i32 b, u8 mode, u16* clockwise = nullptr) const {
    u16 c = 0;
    const bool round = IsCircularTrackB(p_, a, b, &c, mode) != 0;
    if (clockwise != nullptr) *clockwise = c;
    return round;
  }

 private:
  using RunSearch = i32 (*)(const BytePoint*, i32, i32, u16*, i16*);
  Found Search(RunSearch s, i32 a, i32 b) const {
    u16 index = 0;
    i16 value = 0;
    s(p_, a, b + 1, &index, &value);
    return {index, value};
  }

  const BytePoint* p_;
};

// slope(A, B): the horizontal run per 100 of vertical, 0 for a level pair.
inline i32 slope(BytePoint a, BytePoint b) { return zelGetXDistSlope(Wide(a), Wide(b)); }

}  // namespace fetn
