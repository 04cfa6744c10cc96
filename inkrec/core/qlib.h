// QLIB: the byte and UTF-16 routines, the bounded formatter and the quicksort
// that the whole handwriting library uses instead of the C library.
#pragma once
#include <cstdarg>
#include "core/types.h"

void* QLIB_memset(void* dst, i32 value, u32 n);
void QLIB_memcpy(void* dst, const void* src, u32 n);
i32 QLIB_strlen(const u8* s);
i32 QLIB_wcslen(const u16* s);
// Compares at least one byte and does not stop at a terminator.
i32 QLIB_strncmp(const u8* a, const u8* b, i32 n);

// Knows only %d %i %x %X %s; width and fill digits are skipped. Writes whole
// pieces only and keeps the terminator inside size, so the text is at most
// size - 1 characters. Returns the characters written; buf is left alone
// when nothing fits.
u32 QLIB_snprintf(u8* buf, u32 size, const u8* format, ...);
u32 QLIB_vsnprintf(u8* buf, u32 size, const u8* format, va_list args);

using QLIB_Compare = i32 (*)(const void* a, const void* b);
// cmp(a, b) > 0 when a belongs after b. Not stable.
void QLIB_qsort(void* base, u32 count, u32 width, QLIB_Compare cmp);
