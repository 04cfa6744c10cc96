/*
 * Classifies codes by inclusive ranges, so U+30FB passes as katakana.
 */
#include "core/kana_class.h"

i32 IsHiraganaCode(u16 code) { return code >= 0x3041 && code <= 0x309E; }

i32 IsKatakanaCode(u16 code) { return (code >= 0x30A1 && code <= 0x30FE) || code == 0x309B || code == 0x309C; }
