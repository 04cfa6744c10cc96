// Rules applied to the finished candidate list of one character: reorders
// that the template search needs for few-stroke and odd-sized ink, the
// writing-area size rules, and the final case and width folding.
#pragma once
#include <initializer_list>

#include "core/types.h"
#include "template/hw_engine.h"

// Punctuation and marks the rules move about.
enum HWMarkCode : u16 {
  HW_APOSTROPHE = 0x0027,
  HW_GRAVE = 0x0060,
  HW_MIDDLE_DOT = 0x00B7,
  HW_RIGHT_QUOTE = 0x2019,
  HW_IDEOGRAPHIC_COMMA = 0x3001,
  HW_IDEOGRAPHIC_STOP = 0x3002,
  HW_HANDAKUTEN = 0x309C,
  HW_KATAKANA_DOT = 0x30FB,
  HW_ITERATION_KANA = 0x30FD,
  HW_FULL_RIGHT_PAREN = 0xFF09,
  HW_FULL_COMMA = 0xFF0C,
  HW_FULL_SEMICOLON = 0xFF1B,
};

inline bool HWCodeIn(u16 code, std::initializer_list<u16> codes) {
  for (const u16 c : codes) {
    if (c == code) return true;
  }
  return false;
}

// Stroke count (at most 8) and the union box of the strokes.
struct HWInkInfo {
  i16 strokes;
  i16 left, right, top, bottom;
};
constexpr i32 HW_INFO_MAX_STROKES = 8;

// Entries are {u16 code, u16 distance}. Moves code to the front: from its
// place when it stands before limit, else with force = 1 in place of the
// last entry. 1 when the list changed.
i32 HWX_MoveToFront(HWXCandidate* entries, u16 code, i32 limit, i32 n, i32 force);
// Boxes of at most 8 strokes go to scratch.
void HWX_InkInfo(const u16* ink, HWInkInfo* info, u8* scratch);
i32 HWX_ChangeHebrew(HWXCandidate* entries, i32 n, i32 strokes, i32 width, i32 height);

void HWX_ToUpperAscii(u32* entries, i32 n);
void HWX_ToLowerAscii(u32* entries, i32 n);
void HWX_ToFullWidth(u32* entries, i32 n);
i32 HWX_DedupCodes(u32* entries, i32 n);

// Copies ink into out (at most maxPoints points, end point included; limit
// < 0 means maxPoints) and fits it into the N x N frame. Answers the points
// written.
i32 HWX_CopyInkToFrame(u16* out, const u16* ink, i32 limit, i32 maxPoints, i32 n);
