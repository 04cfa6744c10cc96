// Character classes, case conversion, the user character set and the
// recognition-mode test that combines the mode word with the user set.
#pragma once
#include "core/rc_context.h"
#include "core/types.h"
#include "core/user_sets.h"

// Output codes of the internal symbol codes 0x80..0x9F.
extern const u16 _latin1Symbol[32];
// {digit, superscript digit}.
extern const u16 _SquareNumTbl[10][2];

i32 IsUpperAlpha(u16 code);
i32 IsLowerAlpha(u16 code);
i32 IsNumericMode(u16 code);
i32 IsUpperEuropean(u16 code);
i32 IsLowerEuropean(u16 code);
i32 IsEuropeanAlphabet(u16 code);
i32 IsUpperMode(u16 code);
i32 IsLowerMode(u16 code);
i32 IsEuroAccentChars(u16 code);
i32 IsGestureMode(u16 code);
i32 IsMixSymbolMode(const RCCONTEXT* ctx, u16 code);
i32 IsSymbolMode(const RCCONTEXT* ctx, u16 code);

u16 ToLower(u16 code);
u16 ToUpper(u16 code);

i32 IsUserCharSet(u16 code);
u32 GetUserSetMode(u32 bits, const RCCONTEXT* ctx);
i32 IsUserSetMode(u32 bits, u16 code, const RCCONTEXT* ctx);

i32 GetIndexOfSquareNum(u16 code);
i32 GetIndexOfNumber(u16 code);

i32 IsSameModeChar(const RCCONTEXT* ctx, u16 code);
i32 IsSameMode(const RCCONTEXT* ctx, u16 code);
