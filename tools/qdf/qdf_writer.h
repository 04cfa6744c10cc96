// Writes QDF word dictionary blocks: words bucketed by length, each bucket
// in the order the library's binary searches expect.
#pragma once
#include <string>
#include <vector>
#include "core/types.h"

// Accent-folded order, then raw code units: the order inside a bucket.
bool QdfLess(const std::u16string& a, const std::u16string& b);

// Lays out words already in dictionary order; each entry gets `extra`
// trailing bytes of value `fill`. Words longer than maxLen are left out.
std::vector<u8> QdfLayout(const std::vector<std::u16string>& words, u8 charBytes, u8 maxLen, u8 extra = 0, u8 fill = 0);

struct QdfBuild {
  std::vector<u8> block;
  size_t written = 0;
  size_t skipped = 0;  // duplicates, too long, empty, or not codable in charBytes
};

// Sorts, removes duplicates and lays out a block of maximum length 10.
QdfBuild QdfWrite(std::vector<std::u16string> words, u8 charBytes);
