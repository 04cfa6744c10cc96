// The consonants as the jaso models and candidate lists hold them: the
// value in the initial field, marker bit clear.
#pragma once
#include "core/types.h"

constexpr u16 kConGiyuk = 0x0400;
constexpr u16 kConSsangGiyuk = 0x0800;
constexpr u16 kConNiun = 0x1000;
constexpr u16 kConDigut = 0x1C00;
constexpr u16 kConRiul = 0x2400;
constexpr u16 kConRiulGiyuk = 0x2800;
constexpr u16 kConMium = 0x4400;
constexpr u16 kConBiup = 0x4800;
constexpr u16 kConSsangBiup = 0x4C00;
constexpr u16 kConSiot = 0x5400;
constexpr u16 kConSsangSiot = 0x5800;
constexpr u16 kConIeung = 0x5C00;
constexpr u16 kConJiut = 0x6000;
constexpr u16 kConSsangJiut = 0x6400;
constexpr u16 kConChiut = 0x6800;
constexpr u16 kConKiuk = 0x6C00;
constexpr u16 kConTiut = 0x7000;
constexpr u16 kConPiup = 0x7400;
constexpr u16 kConHieut = 0x7800;
