// The first run of exactly six digits in a text; a "9" never starts one.
#include "classify/postcode_search.h"

i32 SearchPostCodeInText(const u16* text, i32* start, i32* end) {
  if (text == nullptr || start == nullptr || end == nullptr) return 0;
  const i32 s = *start;
  const i32 e = *end;
  if (s < 0 || e <= 0 || s >= e || e - s <= 5 || e - s > 240) return 0;
  i32 run = -1;
  for (i32 i = s; i < e; i++) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (digit) {
      if (run < 0 && text[i] != '9') run = i;
      continue;
    }
    if (run >= 0 && i - run == 6) {
      *start = run;
      *end = i;
      return 1;
    }
    run = -1;
  }
  if (run >= 0 && e - run == 6) {
    *start = run;
    *end = e;
    return 1;
  }
  return 0;
}
