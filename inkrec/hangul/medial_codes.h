// The vowels as the jaso models and candidate lists hold them: the value in
// the medial field, marker bit clear.
#pragma once
#include "core/types.h"

constexpr u16 kVowA = 0x0040;
constexpr u16 kVowAe = 0x0060;
constexpr u16 kVowEo = 0x00C0;
constexpr u16 kVowE = 0x00E0;
constexpr u16 kVowYeo = 0x0140;
constexpr u16 kVowO = 0x0180;
constexpr u16 kVowU = 0x0260;
constexpr u16 kVowWi = 0x02C0;
constexpr u16 kVowYu = 0x02E0;
constexpr u16 kVowEu = 0x0340;
constexpr u16 kVowUi = 0x0360;
constexpr u16 kVowI = 0x0380;
