/*
 * Counts the single-character insertions, deletions and substitutions that turn one short string
 * into the other, keeping one row of the table at a time. Lengths out of range or too far apart
 * leave the longer length as the result.
 */
#include <algorithm>

#include "classify/word_correction.h"

namespace {

// Longer strings are refused so that the table stays small and on the stack.
constexpr i32 kMaxEditLength = 15;

}  // namespace

void GetEditDis(const char* a, i32 lengthA, const char* b, i32 lengthB, i32* result) {
  if (result == nullptr) return;
  *result = std::max(lengthA, lengthB);
  if (lengthA < 0 || lengthB < 0 || lengthA > kMaxEditLength || lengthB > kMaxEditLength) return;
  // Lengths 4 and 6 stop here with 6; 4 and 5 go on.
  if (lengthA >= 3 * lengthB / 2 || 3 * lengthA / 2 <= lengthB) return;
  if (a == nullptr || b == nullptr) return;
  i32 row[kMaxEditLength + 1];
  for (i32 j = 0; j <= lengthB; j++) row[j] = j;
  for (i32 i = 1; i <= lengthA; i++) {
    i32 diagonal = row[0];
    row[0] = i;
    for (i32 j = 1; j <= lengthB; j++) {
      const i32 above = row[j];
      const i32 substitute = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
      diagonal = above;
    }
  }
  *result = row[lengthB];
}
