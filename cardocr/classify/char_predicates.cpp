/*
 * Answers questions about single character codes with fixed cases and code arithmetic, keeping no
 * state between calls.
 */
#include "classify/char_predicates.h"

bool IsSlimChar(u16 code) {
  switch (code) {
    case '(':
    case ')':
    case '1':
    case 'I':
    case 'i':
    case 'l':
    case '/':
    case '\\': return true;
    default: return false;
  }
}

// The order of arguments matters: "o" stands for "0", but "0" does not stand for "o".
bool IsSameSymbol(u16 a, u16 b) {
  if (a == b) return true;
  if ((a == 'O' || a == 'o') && b == '0') return true;
  switch (a) {
    case 'c':
    case 'p':
    case 's':
    case 'u':
    case 'v':
    case 'w':
    case 'x':
    // ASCII capitals lie 32 below their small letters: 99 matches 67.
    case 'z': return b == a - 32;
    default: return false;
  }
}

u16 GetLowerCase(u16 code) {
  if ((code >= 'A' && code <= 'Z') || (code >= 0x00C0 && code <= 0x00DD)) return static_cast<u16>(code + 32);
  switch (code) {
    case 0x0130:
    case 0x011E:
    case 0x0152:
    case 0x015E:
    case 0x0160:
    case 0x017D: return static_cast<u16>(code + 1);
    default: return code;
  }
}
