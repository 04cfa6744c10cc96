// Postcode lines checked, and postcodes hidden in address and "other" lines
// given lines of their own.
#include "classify/postcode_search.h"
#include "fields/field_finders.h"
#include "fields/line_text.h"
#include "fields/number_fields.h"
#include "fields/result_lines.h"

namespace {

// Searches the last 12, then the first 12 units of a long text, else the
// whole text; [*start, *end) is the postcode found.
bool FindPostcode(const u16* text, i32 n, i32* start, i32* end) {
  if (n > 20) {
    *start = n - 12;
    *end = n;
    if (SearchPostCodeInText(text, start, end) != 0) return true;
    *start = 0;
    *end = 12;
    if (SearchPostCodeInText(text, start, end) != 0) return true;
  }
  *start = 0;
  *end = n;
  return SearchPostCodeInText(text, start, end) != 0;
}

// The line with blanks left out and look-alike letters read as digits;
// where[k] is the line index of copy[k], where[n] the line's length.
i32 DigitFriendlyCopy(const u16* text, i32 len, u16* copy, i32* where) {
  i32 n = 0;
  for (i32 k = 0; k < len; k++) {
    u16 c = text[k];
    if (c == ' ') continue;
    if (c == 'I' || c == 'i') {
      const bool ing = IsEitherCase(text[k + 1], 'n') && IsEitherCase(text[k + 2], 'g') && len - (k + 3) >= 4;
      if (!ing) c = '1';
    } else if (c == 'l') {
      c = '1';
    } else if (c == 'O' || c == 'o') {
      c = '0';
    } else if (c == 'Z' || c == 'z') {
      c = '2';
    } else if (c == 'b') {
      c = '6';
    } else if (c == 'g') {
      const bool afterIn = k > 4 && IsEitherCase(text[k - 2], 'i') && IsEitherCase(text[k - 1], 'n');
      if (!afterIn) c = '9';
    } else if (c == 'q') {
      c = '9';
    }
    where[n] = k;
    copy[n++] = c;
  }
  copy[n] = 0;
  where[n] = len;
  return n;
}

// Puts the converted postcode into the line in place of what it was read
// from.
void RewriteLine(u16* text, i32 len, const u16* copy, const i32* where, i32 ps, i32 pe) {
  u16 out[kLineUnits];
  i32 m = 0;
  const i32 from = where[ps];
  const i32 last = where[pe - 1];
  for (i32 k = 0; k < from && m < kMaxLineChars; k++) out[m++] = text[k];
  for (i32 k = ps; k < pe && m < kMaxLineChars; k++) out[m++] = copy[k];
  if (last - from + 1 > pe - ps && m < kMaxLineChars) out[m++] = ' ';
  for (i32 k = last + 1; k < len && m < kMaxLineChars; k++) out[m++] = text[k];
  out[m] = 0;
  for (i32 k = 0; k <= m; k++) text[k] = out[k];
}

}  // namespace

void CheckPostcode(ResultText* r) {
  if (r == nullptr || r->lineNum < 4 || r->lineNum > kLastFinderSlot) return;
  i32 remembered[2];
  i32 nr = 0;
  bool address = false;
  for (i32 i = 0; i < r->lineNum; i++) {
    if (r->itemType[i] == FIELD_ADDRESS) address = true;
    if (r->itemType[i] != FIELD_POSTCODE) continue;
    const i32 n = GetCharNumInTextLine(r->itemText[i]);
    if (n < 6 || n > 9) {
      r->itemType[i] = FIELD_OTHER;
      continue;
    }
    i32 s = 0;
    i32 e = n;
    if (SearchPostCodeInText(r->itemText[i], &s, &e) != 0) continue;
    if (nr == 2) break;
    r->itemType[i] = FIELD_OTHER;
    remembered[nr++] = i;
  }
  const i32 existing = r->lineNum;
  bool added = false;
  for (i32 i = 0; i < existing; i++) {
    if (r->itemType[i] != FIELD_OTHER && r->itemType[i] != FIELD_ADDRESS) continue;
    u16* text = r->itemText[i];
    const i32 len = GetCharNumInTextLine(text);
    if (len < 6 || len > 234) continue;
    const i32 in9 = SearchStringInText_C(text, 1, len, "in9");
    if (in9 > 0) text[in9 + 2] = 'g';
    u16 copy[kLineUnits + 4] = {};
    i32 where[kLineUnits + 1];
    const i32 n = DigitFriendlyCopy(text, len, copy, where);
    i32 ps = 0;
    i32 pe = 0;
    bool fromCopy = true;
    if (!FindPostcode(copy, n, &ps, &pe)) {
      fromCopy = false;
      if (!FindPostcode(text, len, &ps, &pe)) continue;
    }
    const u16* source = fromCopy ? copy : text;
    if (ps < 0 || pe <= ps || pe > (fromCopy ? n : len)) continue;
    // A new line for the postcode; the scratch is our own, so every slot
    // up to 30 may take it.
    const i32 slot = r->lineNum;
    r->itemType[slot] = FIELD_POSTCODE;
    for (i32 k = 0; k < 4; k++) r->itemPos[slot][k] = r->itemPos[i][k];
    SetAltTypes(r, slot, {FIELD_POSTCODE});
    i32 m = 0;
    for (i32 k = ps; k < pe && m < kMaxLineChars; k++) r->itemText[slot][m++] = source[k];
    r->itemText[slot][m] = 0;
    r->lineNum++;
    added = true;
    if (r->itemType[i] == FIELD_OTHER) {
      if (!address || GetAddressKeyWordNum(text, 0, len) > 1) {
        r->itemType[i] = FIELD_ADDRESS;
        r->itemAltTypes[i][1] = FIELD_ADDRESS;
        address = true;
      }
    }
    if (fromCopy) RewriteLine(text, len, copy, where, ps, pe);
    if (r->lineNum > kLastFinderSlot) break;
  }
  if (added) return;
  for (i32 k = 0; k < nr; k++) r->itemType[remembered[k]] = FIELD_POSTCODE;
}
