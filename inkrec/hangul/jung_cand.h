// One vowel hypothesis of the current character: which points belong to the
// initial consonant, the vowel and the final consonant, and what the jaso
// recognition found for each.
#pragma once
#include "core/types.h"
#include "hangul/hangul_cand.h"

// Low bits of jung that mark a hypothesis where the vowel search re-read
// part of the consonant.
constexpr u16 kJungRereadBits = 0xF;

struct JUNGCAND {
  u8 firstStroke;
  u8 lastStroke;
  u8 firstPoint;
  u8 lastPoint;
  u8 choEnd;
  u8 jongStart;
  u8 recFirstStroke;
  u8 recEndStroke;
  u8 choWidth, choHeight;
  u8 jungWidth, jungHeight;
  u8 jongWidth, jongHeight;
  u16 choRect[4];
  u16 jongRect[4];
  u16 jungRect2[4];
  u16 jungRect1[4];
  u16 jung;
  u16 jungAux;
  i16 score;
  i16 nSeg;
  u16 segFirst[5];
  u16 segLast[5];
  HANGULCAND cho[2];
  HANGULCAND jong[2];
};
