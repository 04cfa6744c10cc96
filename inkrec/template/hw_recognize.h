// The template character engine's one entry, and the records it shares with
// its wrapper. The engine keeps no state: all its memory is the caller's.
#pragma once
#include "core/types.h"

constexpr u32 HW_KIND_ONE_CHAR = 1;
constexpr u32 HW_KIND_ROW = 2;
constexpr u32 HW_MAX_CANDS = 30;
constexpr u32 HW_MAX_ROW_CHARS = 20;

// The request block, filled by the wrapper before every call.
struct attrib {
  u32 nCand;          // 1..30
  u32 kind;           // HW_KIND_ONE_CHAR or HW_KIND_ROW
  u32 mode;           // the HWRecogMode word
  void* ram;          // work memory, HW_RAM_SIZE bytes
  const void* model;  // _HWModel
};

// Result record, zero-filled by the caller, read as u16 units:
// one character {1, count, codes best first...};
// a row {2, b characters, c candidates each, 0, codes...} with candidate k of
// character j at unit 4 + j * c + k.
constexpr u32 HW_RESULT_ONE_CHAR_BYTES = 4100;
constexpr u32 HW_RESULT_ROW_BYTES = 4104;
constexpr u32 HW_ROW_HEADER_UNITS = 4;

// The built-in template and HMM model.
extern const u8 _HWModel[];

// A row holds more than its copy takes: HW_SEG_POINTS entries (points, a
// repeat of the point before dropped, and stroke ends) or HW_SEG_STROKES
// strokes.
constexpr i32 HW_ROW_TOO_LONG = -4;

// ink: u16 pairs {x, y}; {0xFFFF, 0} ends a stroke, {0xFFFF, 0xFFFF} the ink.
// -1 for a null ink, request, result or work memory, nCand < 1 or an unknown
// kind. One character: 0 or a negative failure. A row: -2 when no character
// is found, -3 when one fails, HW_ROW_TOO_LONG, else 0; the result stays as
// it was on a failure.
i32 HWRecognize(const u16* ink, attrib* request, void* result);
