/*
 * Measures, edits and searches the text of one result line held in a fixed row of units. The
 * deletions work in place: RemoveAt closes the gap, so their loops stay at the same index after a
 * removal and step on past a kept unit. The searches look through a half-open span and answer -1
 * for a null text, an empty needle or a needle longer than the span. A null text otherwise counts
 * as empty and is left alone.
 */
#include "fields/line_text.h"

#include "fields/result_lines.h"

namespace {

// Removes unit k: the rest moves left by one; a text that filled its row
// gets its 0 at the end.
void RemoveAt(u16* text, i32 k) {
  i32 m = k;
  for (; m < kMaxLineChars && text[m] != 0; m++) text[m] = text[m + 1];
  if (m == kMaxLineChars) text[kMaxLineChars] = 0;
}

bool IsPhoneChar(u16 c) { return IsDigit(c) || c == '+' || c == '/' || c == 'p'; }

u16 Folded(u16 c) { return (c >= 'A' && c <= 'Z') ? static_cast<u16>(c - 'A' + 'a') : c; }

}  // namespace

i32 GetCharNumInTextLine(const u16* text) {
  if (text == nullptr) return 0;
  i32 n = 0;
  while (n < kLineUnits && text[n] != 0) n++;
  return n;
}

i32 GetNumericNum(const u16* text) {
  const i32 n = GetCharNumInTextLine(text);
  i32 digits = 0;
  for (i32 k = 0; k < n; k++) digits += IsDigit(text[k]);
  return digits;
}

void DeleteSpaceInAddress(u16* text) {
  if (text == nullptr) return;
  for (i32 k = 1; k < kLineUnits && text[k] != 0;) {
    if (text[k] == ' ' && text[k - 1] == ' ') {
      RemoveAt(text, k);
    } else {
      k++;
    }
  }
}

void DeleteSpaceInMSN(u16* text) {
  if (text == nullptr) return;
  for (i32 k = 0; k < kLineUnits && text[k] != 0;) {
    if (text[k] == ' ') {
      RemoveAt(text, k);
    } else {
      k++;
    }
  }
}

void DeleteSpaceInBracket(u16* text) {
  if (text == nullptr) return;
  i32 open = -1;
  for (i32 k = 0; k < kLineUnits && text[k] != 0; k++) {
    if (open < 0) {
      if (text[k] == '(') open = k;
      continue;
    }
    if (text[k] != ')') continue;
    // Blanks are removed only once the closing bracket is found, so an unclosed bracket keeps
    // them. Each removal moves that bracket left by one, and k follows it: "( 02 )" becomes
    // "(02)".
    for (i32 m = open + 1; m < k;) {
      if (text[m] == ' ') {
        RemoveAt(text, m);
        k--;
      } else {
        m++;
      }
    }
    open = -1;
  }
}

void DeleteIllegalCharInPhoneNumber(u16* text) {
  const i32 n = GetCharNumInTextLine(text);
  i32 kept = 0;
  for (i32 k = 0; k < n; k++) kept += IsPhoneChar(text[k]);
  if (kept == 0) return;
  i32 w = 0;
  for (i32 k = 0; k < n; k++) {
    if (IsPhoneChar(text[k])) text[w++] = text[k];
  }
  // When all units of a full row are kept there is no place for a 0, and the row's end closes the
  // text.
  if (w < kLineUnits) text[w] = 0;
}

i32 SearchStringInText_C(const u16* text, i32 start, i32 end, const char* needle) {
  if (text == nullptr || needle == nullptr || start < 0 || end < 0) return -1;
  i32 n = 0;
  while (needle[n] != 0) n++;
  if (n == 0 || n > end - start) return -1;
  for (i32 p = start; p <= end - n; p++) {
    i32 k = 0;
    // Units above 255 fail before folding, so a Chinese unit cannot match a needle letter.
    while (k < n && text[p + k] <= 255 &&
           Folded(text[p + k]) == Folded(static_cast<u16>(static_cast<unsigned char>(needle[k]))))
      k++;
    if (k == n) return p;
  }
  return -1;
}

i32 SearchStringInText_S(const u16* text, i32 start, i32 end, const u16* needle) {
  if (text == nullptr || needle == nullptr || start < 0 || end < 0) return -1;
  i32 n = 0;
  while (needle[n] != 0) n++;
  if (n == 0 || n > end - start) return -1;
  for (i32 p = start; p <= end - n; p++) {
    // A match must begin on a real unit, so the answer is the position of the needle's first
    // character and not of a blank before it.
    if (text[p] == 0 || text[p] == ' ') continue;
    i32 q = p;
    i32 k = 0;
    while (k < n) {
      while (q < end && (text[q] == 0 || text[q] == ' ')) q++;
      // The text ran out with part of the needle unmatched. A later start would have even fewer
      // units left, so the whole search can end here.
      if (q >= end) return -1;
      if (text[q] != needle[k]) break;
      q++;
      k++;
    }
    if (k == n) return p;
  }
  return -1;
}

i32 SearchStringInText_S(const u16* text, i32 start, i32 end, const char16_t* needle) {
  if (needle == nullptr) return -1;
  // The 16 zeroed units leave a closing 0 behind at most 15 copied ones, so a longer needle is cut
  // to its first 15.
  u16 units[16] = {};
  for (i32 k = 0; k < 15 && needle[k] != 0; k++) units[k] = static_cast<u16>(needle[k]);
  return SearchStringInText_S(text, start, end, units);
}

// 1 means the text is not an email, and 0 means it passes.
i32 IsInvalidEmail(const u16* text) {
  const i32 n = GetCharNumInTextLine(text);
  i32 at = 0;
  i32 dots = 0;
  i32 firstAt = -1;
  for (i32 k = 0; k < n; k++) {
    if (IsChineseCode(text[k])) return 1;
    if (text[k] == '@') {
      if (firstAt < 0) firstAt = k;
      at++;
    }
    dots += text[k] == '.';
  }
  if (at == 0 || n <= 5) return 1;
  // Texts of 6 to 9 units must have exactly one @ and a point. Longer ones are not held to that,
  // so a misread point does not refuse them.
  if (n <= 9 && (at != 1 || dots == 0)) return 1;
  if (firstAt == 0) return 1;
  i32 after = 0;
  for (i32 k = firstAt + 1; k < n; k++) after += text[k] != '@';
  return after <= 3 ? 1 : 0;
}
