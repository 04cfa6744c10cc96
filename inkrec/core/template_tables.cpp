// Built-in template tables. Until the generated tables land, every table is
// well formed and empty: six sections with a count of 0.
#include "core/template_tables.h"

const u16 _unAlnumModels[6] = {0, 0, 0, 0, 0, 0};
// Offsets count u16 words, not bytes. An empty section is just its count word, hence 0 to 5. Two
// narrow one-stroke records of 32 bytes in section 1 would fill 1 + 32 words and move the second
// base to 33.
const u16 _unAlnumModelbase[6] = {0, 1, 2, 3, 4, 5};
const u8 _ucAlnumModel[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Size in bytes, taken here because the header declares the array without a length.
const u32 _ucAlnumModelSize = sizeof _ucAlnumModel;

const u16 _unLatinExAModels[6] = {0, 0, 0, 0, 0, 0};
const u16 _unLatinExAModelbase[6] = {0, 1, 2, 3, 4, 5};
// In a wide table a one-stroke record takes 6 + 28 bytes, or 17 words, when bases are worked out.
const u8 _ucLatinExAModel[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const u32 _ucLatinExAModelSize = sizeof _ucLatinExAModel;

const u16 _unCyrillicModels[6] = {0, 0, 0, 0, 0, 0};
const u16 _unCyrillicModelbase[6] = {0, 1, 2, 3, 4, 5};
const u8 _ucCyrillicModel[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const u32 _ucCyrillicModelSize = sizeof _ucCyrillicModel;

const u16 _unVietToneModels[6] = {0, 0, 0, 0, 0, 0};
const u16 _unVietToneModelbase[6] = {0, 1, 2, 3, 4, 5};
const u8 _ucVietToneModel[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const u32 _ucVietToneModelSize = sizeof _ucVietToneModel;

const u16 _unKanaModels[6] = {0, 0, 0, 0, 0, 0};
const u16 _unKanaModelbase[6] = {0, 1, 2, 3, 4, 5};
const u8 _ucKanaModel[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const u32 _ucKanaModelSize = sizeof _ucKanaModel;

const u16 _unKanaDakModels[6] = {0, 0, 0, 0, 0, 0};
const u16 _unKanaDakModelbase[6] = {0, 1, 2, 3, 4, 5};
const u8 _ucKanaDakModel[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const u32 _ucKanaDakModelSize = sizeof _ucKanaDakModel;

const u16 _unGestureModels[6] = {0, 0, 0, 0, 0, 0};
const u16 _unGestureModelbase[6] = {0, 1, 2, 3, 4, 5};
// The sections for two to six strokes still need their count words.
const u8 _ucGestureModel[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const u32 _ucGestureModelSize = sizeof _ucGestureModel;
