// What the classifiers read and write for one character image.
#pragma once
#include "records/krd_types.h"

struct TemplateCard;

struct CharRecogRecord {
  u16 code[4];
  u16 conf;
  u16 nCand;
  i16 lastInkCol[256];
  i16 firstInkCol[256];
  i16 firstInkRow[256];
  i16 lastInkRow[256];
  i16 downPos[8];
  i16 upPos[8];
  i16 leftPos[8];
  i16 rightPos[8];
  u8 downCount;
  u8 upCount;
  u8 leftCount;
  u8 rightCount;
};

struct CharRecogContext {
  TemplateCard* card;
  u8* image;  // 128 KB character-image area of the work buffer
  i32 width;
  i32 height;
  CharRecogRecord record;
  // Where the image's first column and row lay in the image as it was
  // handed in, once a classifier has cut it to its ink.
  i32 inkLeft = 0;
  i32 inkTop = 0;
};

inline constexpr i32 kCharImageBytes = 131072;
