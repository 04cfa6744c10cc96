// Point, rectangle and ink records shared by the stroke-model engine.
#pragma once
#include "core/ink_rect.h"
#include "core/types.h"
#include "inkrec/qhwr_api.h"

// InkPoint, a point of the API ink and of InkC: screen orientation, y grows
// downward.
static_assert(sizeof(InkPoint) == 4, "ink slots are two 16-bit words");

// A point of a feature stroke on the 0..100 grid.
struct BytePoint {
  u8 x;
  u8 y;
};

// A point of ZelInk and of the engine stroke buffer.
struct ZelPoint {
  u16 x;
  u16 y;
};

constexpr int kZelMaxStrokeStarts = 100;
constexpr int kZelMaxPoints = 2500;

// The engine's ink, rebuilt from the API ink before each recognition.
struct ZelInk {
  u16 nStrokes;
  u16 nPoints;
  u16 strokeStart[kZelMaxStrokeStarts];
  ZelPoint points[kZelMaxPoints];
};

constexpr int kInkCMaxStrokes = 21;
constexpr int kInkCMaxPoints = 500;
// The most points of one character that the engine stroke buffer reads. A
// dot, taken by its size alone, holds no more, so that no letter, digit or
// symbol is read from a stroke past it.
constexpr int kMaxCharPoints = 498;

// The compact ink of one character.
struct InkC {
  u16 nStrokes;
  u16 nPoints;
  u16 strokeStart[kInkCMaxStrokes + 1];
  InkPoint points[kInkCMaxPoints];
};
