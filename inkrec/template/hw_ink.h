// The template engine's ink: u16 pairs {x, y}. {0xFFFF, 0} ends a stroke,
// {0xFFFF, 0xFFFF} ends the ink; coordinates are compared as signed 16-bit.
#pragma once
#include "core/types.h"

constexpr u16 HW_PEN_UP = 0xFFFF;
constexpr i32 HW_FRAME_SIZE = 512;
constexpr i32 HW_MAX_STROKES = 64;

inline u16 HWInkX(const u16* ink, i32 i) { return ink[2 * i]; }
inline u16 HWInkY(const u16* ink, i32 i) { return ink[2 * i + 1]; }
inline bool HWInkIsEnd(const u16* ink, i32 i) { return ink[2 * i] == HW_PEN_UP && ink[2 * i + 1] == HW_PEN_UP; }

// Running extremes of points: a smaller value replaces the minimum,
// otherwise a larger one the maximum.
struct HWExtremes {
  i32 minX, minY, maxX, maxY;
  void Take(i32 x, i32 y) {
    if (x < minX) {
      minX = x;
    } else if (x > maxX) {
      maxX = x;
    }
    if (y < minY) {
      minY = y;
    } else if (y > maxY) {
      maxY = y;
    }
  }
};

// Box {minX, minY, maxX, maxY} of the real points among the first n entries
// (n < 0: 4096), up to the end marker; answers the pen-up markers met after
// the first real point. Null ink or n = 0 leaves box alone.
i32 HWX_GetInkBox(const u16* ink, i32 n, i16* box);

// Where v lands in a frame when the ink's larger extent fills span units
// around centre; lo + hi are the ink's extremes on v's axis. Exact at whole
// multiples of the ink's size.
inline i32 HWFrameCoord(i32 v, i32 loPlusHi, i32 extent, i32 centre, i32 span) {
  return extent > 0 ? centre + span * (2 * v - loPlusHi) / (2 * extent) : centre;
}

// Centres ink of n entries (end marker included) in a square frame of the
// given side, its larger side scaled to the frame's side less 2.
void HWX_FitInkToFrame(u16* ink, i32 n, i32 size);

// Copies in to out without repeated points and empty strokes, at most 64
// strokes and limit entries (out holds limit + 2), fitted to the 512 frame.
// Answers the strokes kept; 0 when the ink has no usable point.
i32 HWX_NormalizeInk(const u16* in, u16* out, i32 limit);
