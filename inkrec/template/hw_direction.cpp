// Direction quantisation and integer geometry of the template engine.
#include "template/hw_base.h"

namespace {

// Turns a vector into one of 8, 16, 32 or 256 directions and supplies the integer angle, length,
// root and clamping helpers that go with it, without floating point. Direction 0 points along
// positive x and the numbers grow towards positive y. Each resolution is a pair of tables, marks
// with the multiples of an eighth turn and thresholds with the borders inside one eighth, and
// Drctn_GetMultiRsltnDrctn works on such a pair.
const u16 kMarks8[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
const u16 kMarks16[9] = {0, 2, 4, 6, 8, 10, 12, 14, 16};
const u16 kMarks32[9] = {0, 4, 8, 12, 16, 20, 24, 28, 32};
const u16 kMarks256[9] = {0, 32, 64, 96, 128, 160, 192, 224, 256};
const u8 kThresh8[] = {106, 255};
const u8 kThresh16[] = {51, 171, 255};
const u8 kThresh32[] = {25, 78, 137, 213, 255};
const u8 kThresh256[] = {3,   9,   16,  22,  28,  35,  42,  48,  53,  62,  68,  74,  81,  88,  95,  102, 110,
                         117, 125, 133, 141, 150, 158, 167, 176, 185, 195, 205, 215, 226, 238, 250, 255};

// 128 times the length of (1, i / 16), rounded.
const u32 kDeuceLength[17] = {128, 128, 128, 130, 131, 134, 136, 139, 143, 146, 150, 155, 160, 164, 170, 175, 175};

}  // namespace

i32 Drctn_GetMultiRsltnDrctn(const u8* thresholds, const u16* marks, i32 dx, i32 dy) {
  if (dx == 0) {
    if (dy > 0) return marks[2];
    if (dy < 0) return marks[6];
    return 0;
  }
  if (dy == 0) return dx > 0 ? 0 : marks[4];
  const i32 ax = HW_abs_l(dx);
  const i32 ay = HW_abs_l(dy);
  if (ax == ay) {
    if (dx > 0) return dy > 0 ? marks[1] : marks[7];
    return dy > 0 ? marks[3] : marks[5];
  }
  const i32 shorter = ax < ay ? ax : ay;
  const i32 longer = ax < ay ? ay : ax;
  // The truncated ratio is at most 255, because equal sides have returned already; k then counts
  // the steps away from the nearer axis.
  const i64 ratio = (static_cast<i64>(shorter) * 256) / longer;
  i32 k = 0;
  while (thresholds[k] < ratio) ++k;  // the table ends with 255 > any ratio
  if (ax < ay) k = marks[2] - k;
  if (dx >= 0 && dy > 0) return k;
  if (dx < 0 && dy > 0) return marks[4] - k;
  if (dx < 0) return k + marks[4];
  // Here k can be 0, which must answer 0 and not the full turn. For 16 directions (3, -1) has
  // ratio 85, so k is 1 and the answer 15.
  return k != 0 ? marks[8] - k : 0;
}

i32 Drctn_GetDirection8(i32 dx, i32 dy) { return Drctn_GetMultiRsltnDrctn(kThresh8, kMarks8, dx, dy); }
i32 Drctn_GetDirection16(i32 dx, i32 dy) { return Drctn_GetMultiRsltnDrctn(kThresh16, kMarks16, dx, dy); }
i32 Drctn_GetDirection32(i32 dx, i32 dy) { return Drctn_GetMultiRsltnDrctn(kThresh32, kMarks32, dx, dy); }
i32 Drctn_GetDirection256(i32 dx, i32 dy) { return Drctn_GetMultiRsltnDrctn(kThresh256, kMarks256, dx, dy); }

i32 Drctn_GetDirection(i32 dx, i32 dy, i32 n) {
  if (n == 32) return Drctn_GetDirection32(dx, dy);
  if (n == 256) return Drctn_GetDirection256(dx, dy);
  if (n == 16) return Drctn_GetDirection16(dx, dy);
  return Drctn_GetDirection8(dx, dy);
}

i32 Drctn_DiffAngle(i32 a, i32 b, i32 n) {
  // For directions in 0 to n - 1 one correction brings the difference back into that range: from
  // 14 to 2 of 16 gives 4.
  const i32 d = b - a;
  if (d < 0) return d + n;
  if (d > n) return d - n;
  return d;
}

i32 Drctn_DiffAngleAbs(i32 a, i32 b, i32 n) {
  const i32 d = HW_abs_l(b - a);
  // The shorter way round: 1 and 15 of 16 are 14 apart, answered as 2.
  return d > (n >> 1) ? n - d : d;
}

i32 HW_GetDeuceDistance(i32 dx, i32 dy) {
  const i32 a = HW_abs_l(dx);
  const i32 b = HW_abs_l(dy);
  const i32 longer = a > b ? a : b;
  const i32 shorter = a > b ? b : a;
  if (longer < 3) return longer;
  // The table is indexed by sixteenths of the side ratio. For (30, 40) that is 12, and 160 * 40 /
  // 128 gives 50.
  const i64 index = a == b ? 15 : (static_cast<i64>(shorter) * 256 / longer) / 16;
  return static_cast<i32>((static_cast<i64>(kDeuceLength[index]) * longer) >> 7);
}

u32 HW_sqrt(u32 x) {
  u32 root = 0;
  // Fifteen rounds produce fifteen root bits, so the result is rounded down for x below 2^30 and
  // stays at 32767 from there on.
  u32 bit = 1u << 28;
  for (int round = 0; round < 15; ++round) {
    const u32 trial = root + bit;
    if (x >= trial) {
      x -= trial;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

// The most negative value stays as it is rather than overflowing.
i32 HW_abs_l(i32 x) { return x < 0 ? static_cast<i32>(0u - static_cast<u32>(x)) : x; }

// Note the order of the bounds: high comes before low.
i32 GL_BoundValue(i32 x, i32 high, i32 low) {
  if (x > high) return high;
  return x > low ? x : low;
}

u32 BO_LeftShift(u32 x, u32 n) {
  // Only the low byte of n counts. From 32 to 255 the answer is 0, since C++ leaves such a shift
  // undefined; 256 leaves x unchanged.
  const u32 shift = n & 0xFF;
  return shift < 32 ? x << shift : 0;
}
