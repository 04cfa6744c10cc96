#include "records/int_sqrt.h"

u16 FastSqrt(u32 a) {
  if (a == 0) return 0;
  if (a < 4) return 1;
  u32 k = 0;
  u32 q = a >> 2;
  while (q > 3) {
    k++;
    q >>= 2;
  }
  // Start from the power of two nearest the root, then Newton steps.
  u64 p;
  u64 x;
  if (static_cast<u64>(a) < (u64{1} << (2 * k + 3)) + (u64{1} << (2 * k))) {
    p = u64{1} << (k + 1);
    x = (p + (a >> (k + 1))) >> 1;
  } else {
    p = u64{1} << (k + 2);
    x = (p + (a >> (k + 2))) >> 1;
  }
  while (x + 1 < p || x - 1 > p) {
    p = x;
    x = (x + a / x) >> 1;
  }
  return static_cast<u16>(x);
}
