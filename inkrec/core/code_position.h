// Where a code sits on the writing line (its position class), the expected
// baseline and height of a code in a box, and the groups of codes written
// alike that differ only in size or placement (c and C, 9 and q, comma and
// apostrophe, a kana and its small form).
#pragma once
#include "core/cand_list.h"
#include "core/ink_rect.h"
#include "core/rc_context.h"
#include "core/types.h"

struct OffsetRow {
  u16 code;
  i32 cls;
};

struct BASEPOS {
  i32 cls;
  i16 center;
  i16 base;
  i16 height;
};

// alt is written like code and may replace it when shift rule `rule`
// accepts the placement; method 0: alt may become the character, 1: alt's
// position class is acceptable.
struct SAMESHAPE {
  u16 code;
  u16 alt;
  i32 rule;
  i32 method;
};

struct SHAPEITER {
  const SAMESHAPE* table;
  i16 row;  // -1 when finished
  i16 count;
};

extern const OffsetRow kOffsetAscii[35];
extern const OffsetRow kOffsetLatin1[32];
extern const OffsetRow kOffsetLatinExA[59];
extern const OffsetRow kOffsetCyrillic[47];
extern const OffsetRow kOffsetKana[32];
extern const SAMESHAPE kShapeLatin[112];
extern const SAMESHAPE kShapeCyrillic[94];
extern const SAMESHAPE kShapeKana[44];

extern SHAPEITER _udShapeIter;

constexpr i32 kShiftRefused = 2;

i32 AOFFSET_GetOffsetOfCode(u16 code);
i32 AOFFSET_GetBasePosition(u16 code, const InkRect* box, BASEPOS* out);
i32 AOFFSET_SensitiveCode(u16 code);
i32 AOFFSET_IsInCand(const RCCONTEXT* ctx, const RCRESULT* list, u16 code);
i32 AOFFSET_IsCodeInMode(const RCCONTEXT* ctx, u16 code, i32 wordFlag);

// One iteration at a time: every FindFirst restarts the global iterator.
i32 AOFFSET_FindFirstSameShape(const RCCONTEXT* ctx, u16 code, u16 alt, SAMESHAPE* out, const RCRESULT* list);
i32 AOFFSET_FindNextSameShape(const RCCONTEXT* ctx, u16 code, u16 alt, SAMESHAPE* out, const RCRESULT* list);
u16 AOFFSET_GetFirstSameShapeCode(const RCCONTEXT* ctx, u16 code, const RCRESULT* list);
u16 AOFFSET_GetNextSameShapeCode(const RCCONTEXT* ctx, u16 code, const RCRESULT* list);
u8 AOFFSET_GetNumSameShapeCode(const RCCONTEXT* ctx, u16 code, const RCRESULT* list);
// 0 or 1 (the row's method) when alt may replace code in box on a line of
// character height h with its baseline at base; 2 when not.
i32 AOFFSET_GetShiftMethod(const RCCONTEXT* ctx, const RCRESULT* list, u16 code, u16 alt, i32 h, i32 base,
                           const InkRect* box);
