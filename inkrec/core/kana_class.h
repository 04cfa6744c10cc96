// Kana code ranges.
#pragma once
#include "core/types.h"

i32 IsHiraganaCode(u16 code);
// U+309B and U+309C count as katakana too.
i32 IsKatakanaCode(u16 code);
