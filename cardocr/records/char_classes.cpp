// Character classes by where a glyph sits against the x-height and the
// baseline.
#include <cstring>

#include "records/char_classes.h"

namespace {

// strchr also finds the terminating 0, so code 0 would match every set without its own test. Codes
// from 128 up are refused before the narrowing: 0x4E41 would otherwise become 'A'.
bool In(u16 code, const char* set) {
  return code != 0 && code < 128 && std::strchr(set, static_cast<char>(code)) != nullptr;
}

}  // namespace

int IsUpperLowerCombinedCase(u16 code) { return In(code, "0COPSUVWXZcopsuvwxz"); }
int IsUpperCaseOnly(u16 code) { return code >= 'A' && code <= 'Z' && !IsUpperLowerCombinedCase(code); }
int IsLowerCaseOnly(u16 code) { return code >= 'a' && code <= 'z' && !IsUpperLowerCombinedCase(code); }
int IsMidRange(u16 code) { return In(code, "+:acemnorsuvwxz"); }
int IsMidRangeOnly(u16 code) { return In(code, "+:aemnr"); }
int IsFullRange(u16 code) { return In(code, "()@j"); }
int IsMidLower(u16 code) { return In(code, "gjpqy"); }
int IsMidLowerOnly(u16 code) { return In(code, "gjqy"); }
int IsPunc(u16 code) { return In(code, ",-.:_"); }

// '0' needs its own line: adding 32 to it would give 'P', not 'o'.
u16 ToLowerCase(u16 code) {
  if (code == '0') return 'o';
  if (In(code, "CPSUVWXZ")) return static_cast<u16>(code + 32);
  return code;
}
