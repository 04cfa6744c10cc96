// The built-in template tables of the stroke-model engine. Each table holds
// six sections, for stroke counts 1 to 6: a u16 count, then that many
// records. Section n's count word is u16 number base[n-1] of the table.
// A record: u16 serial, code and flags (u8 each in a narrow table, u16
// little-endian in a wide one), then per stroke a 28-byte block {u16 nBytes,
// u16 preMask, 12 points {u8 x, u8 y}}.
#pragma once
#include "core/types.h"

// Narrow.
extern const u16 _unAlnumModels[6];
extern const u16 _unAlnumModelbase[6];
extern const u8 _ucAlnumModel[];
extern const u32 _ucAlnumModelSize;

// Wide.
extern const u16 _unLatinExAModels[6];
extern const u16 _unLatinExAModelbase[6];
extern const u8 _ucLatinExAModel[];
extern const u32 _ucLatinExAModelSize;

extern const u16 _unCyrillicModels[6];
extern const u16 _unCyrillicModelbase[6];
extern const u8 _ucCyrillicModel[];
extern const u32 _ucCyrillicModelSize;

extern const u16 _unVietToneModels[6];
extern const u16 _unVietToneModelbase[6];
extern const u8 _ucVietToneModel[];
extern const u32 _ucVietToneModelSize;

extern const u16 _unKanaModels[6];
extern const u16 _unKanaModelbase[6];
extern const u8 _ucKanaModel[];
extern const u32 _ucKanaModelSize;

extern const u16 _unKanaDakModels[6];
extern const u16 _unKanaDakModelbase[6];
extern const u8 _ucKanaDakModel[];
extern const u32 _ucKanaDakModelSize;

// Gestures: narrow, one-stroke templates only, reached directly.
extern const u16 _unGestureModels[6];
extern const u16 _unGestureModelbase[6];
extern const u8 _ucGestureModel[];
extern const u32 _ucGestureModelSize;
