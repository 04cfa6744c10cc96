// The vowels as the vowel search and the syllable stages hold them: the
// value in the medial field (value << 5), marker bit clear.
#pragma once
#include "core/types.h"

constexpr u16 kJungA = 0x040;    // ㅏ
constexpr u16 kJungAe = 0x060;   // ㅐ
constexpr u16 kJungYa = 0x080;   // ㅑ
constexpr u16 kJungYae = 0x0A0;  // ㅒ
constexpr u16 kJungEo = 0x0C0;   // ㅓ
constexpr u16 kJungE = 0x0E0;    // ㅔ
constexpr u16 kJungYeo = 0x140;  // ㅕ
constexpr u16 kJungYe = 0x160;   // ㅖ
constexpr u16 kJungO = 0x180;    // ㅗ
constexpr u16 kJungWa = 0x1A0;   // ㅘ
constexpr u16 kJungWae = 0x1C0;  // ㅙ
constexpr u16 kJungOe = 0x1E0;   // ㅚ
constexpr u16 kJungYo = 0x240;   // ㅛ
constexpr u16 kJungU = 0x260;    // ㅜ
constexpr u16 kJungWo = 0x280;   // ㅝ
constexpr u16 kJungWe = 0x2A0;   // ㅞ
constexpr u16 kJungWi = 0x2C0;   // ㅟ
constexpr u16 kJungYu = 0x2E0;   // ㅠ
constexpr u16 kJungEu = 0x340;   // ㅡ
constexpr u16 kJungUi = 0x360;   // ㅢ
constexpr u16 kJungI = 0x380;    // ㅣ
