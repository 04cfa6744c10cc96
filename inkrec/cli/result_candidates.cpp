#include "cli/result_candidates.h"
#include <algorithm>
#include "engine/rel/source/wrapper/qhwr_main.h"

std::vector<std::u16string> ResultCandidates(const u16* buf, i32 type, i32 wanted, i32 count) {
  std::vector<std::u16string> out;
  const size_t units = static_cast<size_t>(wanted) * (type == 0 ? 2 : MAX_RESULT_CHARS + 1);
  size_t p = 0;
  for (i32 k = 0; k < count && p < units; ++k) {
    // A character's slot is two units whatever it holds, so that an empty
    // one leaves the next where it lies; strings follow each other.
    const size_t end = type == 0 ? std::min(units, 2 * static_cast<size_t>(k + 1)) : units;
    std::u16string s;
    while (p < end && buf[p] != 0) s += static_cast<char16_t>(buf[p++]);
    p = type == 0 ? end : p + 1;
    out.push_back(std::move(s));
  }
  return out;
}
