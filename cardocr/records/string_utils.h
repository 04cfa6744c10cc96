// Lengths and copies of 0-terminated strings.
#pragma once
#include "records/krd_types.h"

i32 strlenShort(const u16* s);
i32 strlenSigned(const char* s);
// 1, or -1 (nothing copied) when either pointer is null.
i32 CopyString(char* dst, const char* src);
// dst, or null (nothing copied) when either pointer is null.
u16* strcpyShort(u16* dst, const u16* src);
