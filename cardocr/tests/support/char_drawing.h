// Character images drawn as text in the tests: '#' ink, anything else paper;
// the first string is row 0.
#pragma once
#include <string>
#include <vector>

#include "records/krd_types.h"

struct Drawing {
  i32 width = 0;
  i32 height = 0;
  std::vector<u8> pixels;
};

Drawing Draw(const std::vector<std::string>& rows);
// The image back as text, for readable failures.
std::vector<std::string> Text(const u8* pixels, i32 width, i32 height);
