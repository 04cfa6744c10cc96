// Searches over the twelve points of one feature stroke whose indices come
// from earlier searches: an index that falls outside the stroke makes the
// search fail instead of reading past the points.
#pragma once
#include "disambig/stroke_points.h"

inline bool OnStroke(i32 k) { return k >= 0 && k < kFetPoints; }

inline Found FarOn(const BytePoint* p, i32 a, i32 b, i32 r, i32 angle, i32 s) {
  if (!OnStroke(a) || !OnStroke(b) || !OnStroke(r)) return {false, 0, 0};
  return Far(p, a, b, r, angle, s);
}

inline Found PeakOn(const BytePoint* p, i32 a, i32 b, i32 r, i32 angle, i32 s) {
  if (!OnStroke(a) || !OnStroke(b) || !OnStroke(r)) return {false, 0, 0};
  return Peak(p, a, b, r, angle, s);
}

// The turn at an inner point; 0 at the ends.
inline i32 TurnOn(const BytePoint* p, i32 k) { return k >= 1 && k < kFetPoints - 1 ? Turn(p, k) : 0; }

// Signed offset of p[j] from the line through p[i] at angle.
inline i32 Off(const BytePoint* p, i32 angle, i32 i, i32 j) {
  return GetPtLineDist(static_cast<u32>(angle), &p[i], &p[j]);
}

inline i32 Len(const BytePoint* p, i32 i, i32 j) { return newGetPointDistB(p[i], p[j]); }

// The first index from 1 to m turning by theta or more, else 0.
inline i32 StartHook(const FetStroke* f, i32 m, i32 theta) {
  u8 k = 0;
  FindStartHookByAng(f, m, &k, theta);
  return k;
}

// The first index from 10 down to m turning by theta or more, else 11.
inline i32 EndHook(const FetStroke* f, i32 m, i32 theta) {
  u8 k = kFetPoints - 1;
  FindEndHookByAng(f, m, &k, theta);
  return k;
}

// A stretch measured against its chord.
struct Chord {
  bool ok;
  i32 depth;
  i32 index;
  i32 side;
};

Chord ChordOf(const BytePoint* p, i32 a, i32 b);
