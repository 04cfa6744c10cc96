// The capitals 'A' to 'H' against their look-alikes: the corner of an 'L',
// the crossbar of an 'A', the arms of an 'E', the spur of a 'G'.
#include "disambig/stroke_points.h"
#include "disambig/upper_letters.h"

// Two straight legs through a corner, each kept inside a corridor, make an
// 'L'; a stroke that bulges out of them is a 'c'.
i32 pair_L_from_C_1(FetStroke* f, i32 code) {
  GetMinMaxValue4OneStroke(f, 0);
  const BytePoint* p = f[0].xy;
  u8 hook = 0;
  FindStartHookByAng(f, 3, &hook, 85);
  const i32 h = hook;
  if (p[h].x - f[0].minX < 15) return 'L';
  const BytePoint centre{50, 50};
  i32 C = h + 1;
  for (i32 k = h + 2; k <= 9; ++k) {
    if (zelGetXDist(100, centre, p[k]) <= zelGetXDist(100, centre, p[C])) C = k;
  }
  if (p[h].y == p[C].y) return 'c';
  const i32 s = (p[h].x - p[C].x) * 100 / (p[h].y - p[C].y);
  if (abs_i32(s) > 150) return 'c';
  for (i32 j = h + 1; j < C; ++j) {
    const i32 off = zelGetXDist(s, p[h], p[j]);
    if (off < -1250) return 'c';
    if (off > 1100) return 'L';
  }
  u8 tail = 11;
  FindEndHookByAng(f, 10, &tail, 65);
  const i32 e = tail;
  if (p[C].x == p[e].x) return 'c';
  const i32 t = (p[C].y - p[e].y) * 100 / (p[C].x - p[e].x);
  if (abs_i32(t) > 200) return 'c';
  if (e <= C + 1) return 'L';
  for (i32 j = C + 1; j < e; ++j) {
    const i32 off = zelGetYDist(t, p[C], p[j]);
    if (off < -1200) return 'c';
    if (off > 750) return 'L';
  }
  return 'L';
}

// An 'N' ends on its last upstroke with nothing left beyond the line from
// its top; an 'A' comes back across for its bar.
i32 pair_N_from_A_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 s = -1;
  for (i32 k = 7; k <= 9; ++k) {
    if (p[k - 1].y < p[k].y) {
      s = k;
      break;
    }
  }
  i32 T = 0;
  i32 e = 10;
  if (s >= 0) {
    T = LastHighest(p, 1, s - 1);
    for (i32 k = s + 1; k <= 9; ++k) {
      if (p[k - 1].y > p[k].y) {
        e = k;
        break;
      }
    }
  } else {
    T = LastHighest(p, 1, 9);
  }
  if (T < 2) return KeepTop();
  i32 count = 0;
  for (i32 k = e; k <= 11; ++k) {
    if ((p[e - 1].x - p[T].x) * (p[k].y - p[T].y) > (p[e - 1].y - p[T].y) * (p[k].x - p[T].x)) ++count;
  }
  return count == 0 ? 'N' : 'A';
}

// A 'c' turns back right once; an 'E' keeps turning on its arms.
i32 pairU_C_from_E_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 k1 = 0;
  for (i32 k = 2; k <= 9; ++k) {
    if (p[k + 1].x >= p[k].x) {
      k1 = k;
      break;
    }
  }
  i32 k2 = 0;
  for (i32 k = 10; k >= 3; --k) {
    if (p[k].x < p[k - 1].x) {
      k2 = k;
      break;
    }
  }
  if (k2 - k1 >= -1 && k2 - k1 <= 1) return 'c';
  return pairU_s_from_E_1(f);
}

// The bottom arm of an 'E' ends running right.
i32 pairU_s_from_E_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  return p[9].x <= p[10].x && p[10].x <= p[11].x ? 'E' : 's';
}

i32 pairU_q_from_E_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i = FirstLeftmost(p, 0, 5);
  const i32 M = FirstRightmost(p, i, 8);
  const i32 a = p[M].y - p[0].y;
  if (a < 6) return 'q';
  const i32 R = FirstLowest(p, 3, 10);
  const i32 dx = p[R + 1].x - p[R].x;
  if (dx < 5) return 'q';
  if (a <= 9 && dx <= 9) return 'q';
  return 'E';
}

// On the second stroke, what follows the last tall step: an 'E' draws its
// bottom arm there, an 'F' ends on its stem.
i32 pair_E_from_F_1(FetStroke* f) {
  const BytePoint* p = f[1].xy;
  i32 k = 0;
  for (i32 j = 11; j >= 1; --j) {
    if (abs_i32(p[j].y - p[j - 1].y) > abs_i32(p[j].x - p[j - 1].x)) {
      k = j;
      break;
    }
  }
  if (k >= 10) return 'F';
  return p[11].x - p[k].x > p[k].x - p[0].x ? 'E' : 'F';
}

// The spur of a 'G' runs level into the bowl; an 'a' ends going down.
i32 pair_a_from_G_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const Found K = Peak(p, 6, 11, 6, 80, 0);
  if (!K.ok) return 'a';
  i32 a = Dir(p, K.idx, 11);
  if (K.idx <= 9) {
    i32 E = K.idx + 1;
    i32 best = -1;
    for (i32 j = K.idx + 1; j <= 10; ++j) {
      const i32 d = abs_i32(GetPtLineDist(static_cast<u32>(a), &p[K.idx], &p[j]));
      if (d >= best) {
        best = d;
        E = j;
      }
    }
    if (best <= 10) E = 11;
    a = Dir5(p, K.idx, E);
  }
  return a >= 41 && a <= 334 ? 'a' : 'G';
}

// The two legs of an 'A' start together and spread; those of an 'H' stand apart.
i32 pair_A_from_H_1(FetStroke* f) {
  const i32 d = f[1].xy[0].x - f[0].xy[0].x;
  if (abs_i32(d) <= 7) return 'A';
  const i32 e = f[1].xy[11].x - f[0].xy[11].x;
  return e <= 0 || e <= 2 * abs_i32(d) ? 'H' : 'A';
}

i32 PAIR_confirm_3stk_H(FetStroke* f) { return zelIsStraightLine(&f[0], 20) ? 0 : 1500; }
