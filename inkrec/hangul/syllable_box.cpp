// Vowel type and aspect restore of boxes, shared by the syllable stages.
#include "core/int_math.h"
#include "hangul/jaso_stages.h"

JUNGCAND _udJungCand[kJungCandMax];
i8 _cJungCand = 0;
HANGULCAND _udConCand[4];

i16 MAIN_WhatTypeVowel(u16 jung) {
  switch (jung) {
    case 0x180:
    case 0x240:
    case 0x260:
    case 0x2E0:
    case 0x340:  // ㅗ ㅛ ㅜ ㅠ ㅡ
      return 1;
    case 0x1A0:
    case 0x1C0:
    case 0x1E0:
    case 0x280:
    case 0x2A0:
    case 0x2C0:
    case 0x360:  // ㅘ ㅙ ㅚ ㅝ ㅞ ㅟ ㅢ
      return 2;
    default: return 0;
  }
}

void MAIN_RestoreAspectRect(i16 rect[4], i32 aspect) {
  if (!rect || aspect <= 0) return;
  if (aspect > 100) {
    rect[1] = to_i16(rect[1] * 100 / aspect);
    rect[2] = to_i16(rect[2] * 100 / aspect);
  } else {
    rect[0] = to_i16(rect[0] * aspect / 100);
    rect[3] = to_i16(rect[3] * aspect / 100);
  }
}
