// String routines and string hashes of the template engine.
#include <cstdint>

#include "template/hw_base.h"

namespace {

// Handles zero-terminated strings of 8-bit and 16-bit characters: length, copy, append, search,
// comparison, conversion between the two widths, and a hash. Shared templates do the scanning and
// copying, while the public functions deal with null pointers first. The copying functions, apart
// from the bounded ones, trust the destination to be large enough, and appending needs it to be
// terminated already.
template <typename T>
i32 Length(const T* s) {
  i32 n = 0;
  while (s[n] != 0) ++n;
  return n;
}

// Tests after copying, so the terminator is copied too.
template <typename T>
void Copy(T* destination, const T* source) {
  i32 i = 0;
  do {
    destination[i] = source[i];
  } while (source[i++] != 0);
}

// U sets the sign used for the order. With i8, characters from 0x80 up are negative and sort
// before ASCII.
template <typename T, typename U>
i32 Order(T a, T b) {
  if (static_cast<U>(a) == static_cast<U>(b)) return 0;
  return static_cast<U>(a) < static_cast<U>(b) ? -1 : 1;
}

// Null strings order before any other.
template <typename T, typename U>
i32 CompareUpTo(const T* a, const T* b, i32 n) {
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
  for (i32 i = 0; i < n; ++i) {
    const i32 o = Order<T, U>(a[i], b[i]);
    // Equal characters that are zero mean both strings end here, so nothing past the terminator is
    // read.
    if (o != 0 || a[i] == 0) return o;
  }
  return 0;
}

constexpr i32 kUnbounded = 0x7FFFFFFF;

}  // namespace

i32 HW_wcslen(const u16* s) { return s == nullptr ? 0 : Length(s); }

void HW_strcpy(char* destination, const char* source) {
  if (destination != nullptr && source != nullptr) Copy(destination, source);
}

u16* HW_wcscpy(u16* destination, const u16* source) {
  if (destination == nullptr || source == nullptr) return nullptr;
  Copy(destination, source);
  return destination;
}

void HW_strcat(char* destination, const char* source) {
  if (destination != nullptr && source != nullptr) Copy(destination + Length(destination), source);
}

u16* HW_wcscat(u16* destination, const u16* source) {
  if (destination == nullptr || source == nullptr) return nullptr;
  Copy(destination + Length(destination), source);
  return destination;
}

void HW_strncpy(char* destination, const char* source, i32 n) {
  if (destination == nullptr || source == nullptr) return;
  i32 i = 0;
  for (; i < n && source[i] != 0; ++i) destination[i] = source[i];
  // Fills the rest up to n with zeros. A source of n or more characters leaves the destination
  // without a terminator.
  for (; i < n; ++i) destination[i] = 0;
}

const char* HW_strchr(const char* s, i32 c) {
  if (s == nullptr) return nullptr;
  for (; *s != 0; ++s) {
    // The loop stops at the terminator before comparing it, so searching for 0 gives null.
    if (*s == static_cast<char>(c)) return s;
  }
  return nullptr;
}

i32 HW_wcspos(const u16* s, u16 c) {
  if (s == nullptr) return -1;
  i32 i = 0;
  for (; s[i] != 0; ++i) {
    if (s[i] == c) return i;
  }
  // Unlike HW_strchr, a search for 0 finds the terminator and returns the length.
  return c == 0 ? i : -1;
}

i32 HW_strcmp(const char* a, const char* b) { return CompareUpTo<char, i8>(a, b, kUnbounded); }
i32 HW_wcscmp(const u16* a, const u16* b) { return CompareUpTo<u16, u16>(a, b, kUnbounded); }
i32 HW_wcsncmp(const u16* a, const u16* b, i32 n) { return CompareUpTo<u16, u16>(a, b, n); }

i32 HW_strcmpLen(const char* a, const char* b, i32 n) {
  if (a == nullptr || b == nullptr) return HW_strcmp(a, b);
  const auto aligned = [](const char* p) { return (reinterpret_cast<std::uintptr_t>(p) & 3u) == 0; };
  if (!aligned(a) || !aligned(b)) return HW_strcmp(a, b);
  const u8* x = reinterpret_cast<const u8*>(a);
  const u8* y = reinterpret_cast<const u8*>(b);
  i32 i = 0;
  for (; i + 4 <= n; i += 4) {
    const u32 wa = x[i] | (x[i + 1] << 8) | (x[i + 2] << 16) | (static_cast<u32>(x[i + 3]) << 24);
    const u32 wb = y[i] | (y[i + 1] << 8) | (y[i + 2] << 16) | (static_cast<u32>(y[i + 3]) << 24);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  for (; i < n; ++i) {
    const i32 o = Order<char, i8>(a[i], b[i]);
    if (o != 0) return o;
  }
  return 0;
}

i32 HW_mbstowcs(u16* destination, const char* source, i32 n) {
  if (destination == nullptr) return n;
  if (source == nullptr || n <= 0) return 0;
  i32 i = 0;
  // Widening through u8 keeps the value positive: 0xE9 becomes 0x00E9, not 0xFFE9.
  for (; i < n && source[i] != 0; ++i) destination[i] = static_cast<u8>(source[i]);
  // i can reach n here, so the destination needs n + 1 cells. The returned count leaves out the
  // terminator.
  destination[i] = 0;
  return i;
}

i32 HW_wcstombs(char* destination, const u16* source, i32 n) {
  if (destination == nullptr) return n;
  if (source == nullptr || n <= 0) return 0;
  i32 i = 0;
  // Only the low byte survives: 0x3042 becomes 0x42. The destination needs n + 1 bytes here too.
  for (; i < n && source[i] != 0; ++i) destination[i] = static_cast<char>(source[i] & 0xFF);
  destination[i] = 0;
  return i;
}

// Feeds the bytes as unsigned values, so the hash does not depend on whether char is signed.
u32 GL_CompStringHash(const char* s) {
  if (s == nullptr) return 0;
  u32 h = 0;
  for (; *s != 0; ++s) h = GL_ComputeStringTailHash(h, static_cast<u8>(*s));
  return h;
}

// Equals 7 * h + c modulo 2^32: "ab" gives 97, then 679 + 98 = 777.
u32 GL_ComputeStringTailHash(u32 h, u8 c) { return 8 * h + c - h; }
