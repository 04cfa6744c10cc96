/*
 * Looks a base letter up by linear search in a table of one row per letter, matched by exact code:
 * 'C' gives 0xC7, 'c' gives 0xE7.
 */
#include "word/mark_pairs.h"

namespace {

// {base letter, the letter with its cedilla or ogonek}.
constexpr u16 kMarkPairs[][2] = {
    {'C', 0xC7},  {'c', 0xE7},  {'A', 0x104}, {'a', 0x105}, {'E', 0x118}, {'e', 0x119}, {'G', 0x122}, {'I', 0x12E},
    {'i', 0x12F}, {'K', 0x136}, {'k', 0x137}, {'L', 0x13B}, {'l', 0x13C}, {'N', 0x145}, {'n', 0x146}, {'R', 0x156},
    {'r', 0x157}, {'S', 0x15E}, {'s', 0x15F}, {'T', 0x162}, {'t', 0x163}, {'U', 0x172}, {'u', 0x173},
};

}  // namespace

u16 MarkedLetter(u16 base) {
  for (const auto& p : kMarkPairs) {
    if (p[0] == base) return p[1];
  }
  return 0;
}
