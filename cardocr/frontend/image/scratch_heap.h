// Last-in-first-out scratch heap of the border check. The owner mallocs the
// block into gtlpHeapHead, zeroes gtlHeapStr, and frees the block after use.
#pragma once

#include "frontend/image/img_types.h"

constexpr i32 kScratchHeapSize = 320 * 240 * 3;

extern u8* gtlpHeapHead;
extern i32 gtlHeapStr;  // bytes in use, an offset from gtlpHeapHead

// Hands out n bytes, or nullptr (heap unchanged) when the block would
// go past 230,399 bytes in use.
u8* HeapTake(i32 n);
// Gives back the last n bytes taken.
void HeapGive(i32 n);
