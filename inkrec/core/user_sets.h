// Character sets the application restricts recognition to, kept by the
// stroke-model wrapper and read by the recognisers.
#pragma once
#include "core/types.h"

constexpr i32 MAX_USER_CHARSET = 50;

// 1..50 codes, count 0 when none; symbols of _latin1Symbol are kept as their
// internal codes 0x80 + index.
extern u16* _pwUserCharSet;
extern i32 _nUserCharSet;
// The Hangul vowel subset.
extern u16* _pwUserVowelCharSet;
extern i32 _nUserVowelCharSet;
