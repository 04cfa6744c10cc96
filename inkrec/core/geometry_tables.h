// Small read-only tables of the integer geometry.
#pragma once
#include "core/types.h"

// Bin limits (tangent x 100) of the 5-degree direction quantiser.
extern const i16 _nTan[18];
// Cosine x 100 of 0, 5, ..., 85 degrees.
extern const u8 _cCos[18];
// floor(tan(k deg) x 100) for k = 0..44, and 100 for 45.
extern const u8 _ucTanDeg[46];
// floor(cos(k deg) x 100) for k = 0..45.
extern const u8 _ucCosDeg[46];
extern const i16 _nFilterWeight[5];
