/*
 * Supplies memory, string, formatting and sorting routines that work on plain bytes and 16-bit
 * units. QLIB_snprintf only wraps QLIB_vsnprintf, which cuts the format into pieces and hands each
 * to put_piece; the first piece that does not fit ends the output. QLIB_qsort sorts in place and
 * knows its elements only by width and the caller's comparison.
 */
#include "core/qlib.h"

void* QLIB_memset(void* dst, i32 value, u32 n) {
  u8* d = static_cast<u8*>(dst);
  for (u32 i = 0; i < n; ++i) d[i] = static_cast<u8>(value);
  return dst;
}

// Copies upwards byte by byte, so overlapping blocks come out right only when dst lies below src.
void QLIB_memcpy(void* dst, const void* src, u32 n) {
  u8* d = static_cast<u8*>(dst);
  const u8* s = static_cast<const u8*>(src);
  for (u32 i = 0; i < n; ++i) d[i] = s[i];
}

i32 QLIB_strlen(const u8* s) {
  i32 n = 0;
  while (s[n] != 0) ++n;
  return n;
}

i32 QLIB_wcslen(const u16* s) {
  i32 n = 0;
  while (s[n] != 0) ++n;
  return n;
}

// Returns the difference of the first unequal bytes as unsigned values. Both buffers must be
// readable for n bytes or up to that difference.
i32 QLIB_strncmp(const u8* a, const u8* b, i32 n) {
  i32 i = 0;
  for (;;) {
    i32 d = static_cast<i32>(a[i]) - static_cast<i32>(b[i]);
    ++i;
    if (d != 0 || i >= n) return d;
  }
}

u32 QLIB_snprintf(u8* buf, u32 size, const u8* format, ...) {
  va_list args;
  va_start(args, format);
  u32 n = QLIB_vsnprintf(buf, size, format, args);
  va_end(args);
  return n;
}

namespace {

// Appends one piece only when it fits whole, leaving room for the terminator.
bool put_piece(u8* buf, u32 size, u32& count, const u8* piece, u32 len) {
  // Needs size of at least 1, which QLIB_vsnprintf checks first. With size 8 and 5 characters
  // written, 2 more fit and 3 do not.
  if (count + len > size - 1) return false;
  QLIB_memcpy(buf + count, piece, len);
  count += len;
  return true;
}

// Digits come out lowest first and are then reversed; the loop runs at least once, so 0 gives "0".
// No terminator is written, and 10 digits are the most a decimal value needs.
u32 to_digits(u32 value, u32 base, const char* digits, u8* out) {
  u8 rev[16];
  u32 n = 0;
  do {
    rev[n++] = static_cast<u8>(digits[value % base]);
    value /= base;
  } while (value != 0);
  for (u32 i = 0; i < n; ++i) out[i] = rev[n - 1 - i];
  return n;
}

}  // namespace

u32 QLIB_vsnprintf(u8* buf, u32 size, const u8* format, va_list args) {
  if (buf == nullptr || format == nullptr || size == 0) return 0;
  u32 count = 0;
  const u8* f = format;
  bool fits = true;
  while (fits && *f != 0) {
    if (*f != '%') {
      const u8* run = f;
      while (*f != 0 && *f != '%') ++f;
      fits = put_piece(buf, size, count, run, static_cast<u32>(f - run));
      continue;
    }
    ++f;
    while ((*f >= '0' && *f <= '9') || *f == ' ') ++f;
    // Only digits and spaces were skipped, so "%08x" prints like "%x", while "%-5d" prints "-5d"
    // and takes no argument. A lone % at the end is dropped.
    const u8 conv = *f;
    if (conv == 0) break;
    ++f;
    u8 num[16];
    switch (conv) {
      case 'd':
      case 'i': {
        const i32 v = va_arg(args, i32);
        u32 magnitude = static_cast<u32>(v);
        if (v < 0) {
          static const u8 minus = '-';
          fits = put_piece(buf, size, count, &minus, 1);
          // Negating as unsigned also works for the lowest i32, whose magnitude 2147483648 has no
          // signed form.
          magnitude = 0u - magnitude;
        }
        if (fits) fits = put_piece(buf, size, count, num, to_digits(magnitude, 10, "0123456789", num));
        break;
      }
      case 'x':
      case 'X': {
        const u32 v = va_arg(args, u32);
        const char* digits = conv == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
        fits = put_piece(buf, size, count, num, to_digits(v, 16, digits, num));
        break;
      }
      case 's': {
        const u8* s = va_arg(args, const u8*);
        if (s == nullptr) s = reinterpret_cast<const u8*>("(null)");
        fits = put_piece(buf, size, count, s, static_cast<u32>(QLIB_strlen(s)));
        break;
      }
      default:
        // Any other conversion prints its own character, so "%%" gives "%".
        fits = put_piece(buf, size, count, &conv, 1);
        break;
    }
  }
  // With nothing written there is no terminator either, so the caller must check for 0 before
  // reading buf.
  if (count > 0) buf[count] = 0;
  return count;
}

namespace {

void swap_elements(u8* a, u8* b, u32 width) {
  if (a == b) return;
  for (u32 i = 0; i < width; ++i) {
    const u8 t = a[i];
    a[i] = b[i];
    b[i] = t;
  }
}

}  // namespace

// Moves the middle element to the front as pivot, gathers the smaller ones behind it, then swaps
// it into place. For 5 2 8 1 9 the pivot 8 leads to 1 2 5 8 9. The left part is sorted by
// recursion and the right part by the loop.
void QLIB_qsort(void* base, u32 count, u32 width, QLIB_Compare cmp) {
  u8* b = static_cast<u8*>(base);
  while (count >= 2) {
    swap_elements(b, b + static_cast<u64>((count - 1) / 2) * width, width);
    u32 last = 0;
    for (u32 i = 1; i < count; ++i) {
      if (cmp(b, b + static_cast<u64>(i) * width) > 0) {
        ++last;
        swap_elements(b + static_cast<u64>(last) * width, b + static_cast<u64>(i) * width, width);
      }
    }
    swap_elements(b, b + static_cast<u64>(last) * width, width);
    QLIB_qsort(b, last, width, cmp);
    b += static_cast<u64>(last + 1) * width;
    count -= last + 1;
  }
}
