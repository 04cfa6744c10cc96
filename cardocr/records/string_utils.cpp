/*
 * Measures and copies 0-terminated strings of 8-bit or 16-bit units; the copies test both pointers
 * for null, the length functions expect valid ones.
 */
#include "records/string_utils.h"

i32 strlenShort(const u16* s) {
  i32 n = 0;
  while (s[n] != 0) n++;
  return n;
}

i32 strlenSigned(const char* s) {
  i32 n = 0;
  while (s[n] != 0) n++;
  return n;
}

i32 CopyString(char* dst, const char* src) {
  if (dst == nullptr || src == nullptr) return -1;
  i32 i = 0;
  do {
    dst[i] = src[i];
  } while (src[i++] != 0);
  return 1;
}

u16* strcpyShort(u16* dst, const u16* src) {
  if (dst == nullptr || src == nullptr) return nullptr;
  i32 i = 0;
  do {
    dst[i] = src[i];
  } while (src[i++] != 0);
  return dst;
}
