// The template engine's own runtime: direction quantisation, integer
// geometry, searching and memory routines. Plain functions on caller data;
// a null pointer or a length of zero or less does nothing and answers 0.
#pragma once
#include "core/types.h"

// Direction of (dx, dy) in 0..N-1 from +x towards +y, sectors centred on the
// axes, through a resolution's octant marks and ratio thresholds.
i32 Drctn_GetMultiRsltnDrctn(const u8* thresholds, const u16* marks, i32 dx, i32 dy);
i32 Drctn_GetDirection8(i32 dx, i32 dy);
i32 Drctn_GetDirection16(i32 dx, i32 dy);
i32 Drctn_GetDirection32(i32 dx, i32 dy);
i32 Drctn_GetDirection256(i32 dx, i32 dy);
// N = 32, 256 or 16; any other N is taken as 8.
i32 Drctn_GetDirection(i32 dx, i32 dy, i32 n);
i32 Drctn_DiffAngle(i32 a, i32 b, i32 n);
i32 Drctn_DiffAngleAbs(i32 a, i32 b, i32 n);

// Integer approximation of the length of (dx, dy).
i32 HW_GetDeuceDistance(i32 dx, i32 dy);
// Floor of the square root, exact below 2^30.
u32 HW_sqrt(u32 x);
i32 HW_abs_l(i32 x);
i32 GL_BoundValue(i32 x, i32 high, i32 low);
u32 BO_LeftShift(u32 x, u32 n);

using HWCompare = i32 (*)(const void* a, const void* b);
i32 HW_CompareUnsigned2BYTE(const void* a, const void* b);
// Index of the first element equal to key in an ascending array, or -1.
i32 HW_BiSearch(const void* key, const void* base, i32 n, i32 size, HWCompare compare);
i32 HW_SearchInList(const void* key, const void* base, i32 n, i32 size, HWCompare compare);

// Overlap-safe copies; both answer n, or 0 for a null pointer or n <= 0.
i32 HW_memcpy(void* destination, const void* source, i32 n);
i32 HW_memmove(void* destination, const void* source, i32 n);
i32 HW_memset(void* destination, i32 byte, i32 n);
i32 HW_memcmp(const void* a, const void* b, i32 n);
// First byte equal to c among n, stopping at a zero byte; null when absent.
const void* HW_memchr(const void* s, i32 c, i32 n);
i32 HW_strlen(const char* s);

// Comparators over little-endian elements.
i32 HW_CompareSigned2BYTE(const void* a, const void* b);
i32 HW_CompareSigned4BYTE(const void* a, const void* b);
i32 HW_CompareUnsigned4BYTE(const void* a, const void* b);
// Iterative quicksort; ranges of fewer than 9 elements go to ZB_ShortSort.
void HW_qsort(void* base, i32 n, i32 size, HWCompare compare);
void ZB_ShortSort(u8* lo, u8* hi, i32 size, HWCompare compare);
void ZB_SwapIdx(void* a, void* b, i32 size);

// Strings, 8-bit and 16-bit; a null argument does nothing.
i32 HW_wcslen(const u16* s);
void HW_strcpy(char* destination, const char* source);
u16* HW_wcscpy(u16* destination, const u16* source);
void HW_strcat(char* destination, const char* source);
u16* HW_wcscat(u16* destination, const u16* source);
void HW_strncpy(char* destination, const char* source, i32 n);
const char* HW_strchr(const char* s, i32 c);
// Index of the first c; the length when c is 0; else -1.
i32 HW_wcspos(const u16* s, u16 c);
// -1, 0 or 1; a null string orders before any other.
i32 HW_strcmp(const char* a, const char* b);
i32 HW_wcscmp(const u16* a, const u16* b);
i32 HW_wcsncmp(const u16* a, const u16* b, i32 n);
// n bytes, whole words first when both are 4-byte aligned.
i32 HW_strcmpLen(const char* a, const char* b, i32 n);
i32 HW_mbstowcs(u16* destination, const char* source, i32 n);
i32 HW_wcstombs(char* destination, const u16* source, i32 n);

u32 GL_CompStringHash(const char* s);
u32 GL_ComputeStringTailHash(u32 h, u8 c);

// A two-ended arena: blocks from the bottom grow upward, blocks from the
// top downward; each block keeps its length in a word.
struct GL_GlobalMem {
  u8* lowTop;
  u8* highTop;
  u8* base;
  u8* end;
};
// 6 when base is not 4-byte aligned, else 0.
i32 GL_InitGlobalMem(GL_GlobalMem* arena, void* base, i32 size);
void* GL_AllocateBuffer(GL_GlobalMem* arena, i32 n, i32 fromTop);
void GL_DeallocateBuffer(GL_GlobalMem* arena, i32 fromTop);
void* GL_ExtendBuffer(GL_GlobalMem* arena, i32 n, i32 fromTop);
