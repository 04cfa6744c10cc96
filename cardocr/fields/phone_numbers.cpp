// Telephone and mobile numbers: country codes, extensions and lines that
// hold several numbers.
#include "fields/line_text.h"
#include "fields/number_fields.h"
#include "fields/result_lines.h"

namespace {

// Whether the text's digits begin with the given ones, deciding at the first
// digit that differs.
i32 DigitsStartWith(const u16* text, const i32* digits, i32 n) {
  const i32 len = GetCharNumInTextLine(text);
  i32 d = 0;
  for (i32 k = 0; k < len && d < n; k++) {
    if (!IsDigit(text[k])) continue;
    if (text[k] - '0' != digits[d]) return 0;
    d++;
  }
  return 1;
}

// Index of the n-th digit (from 0), or -1.
i32 DigitIndex(const u16* text, i32 n) {
  const i32 len = GetCharNumInTextLine(text);
  for (i32 k = 0; k < len; k++) {
    if (IsDigit(text[k]) && n-- == 0) return k;
  }
  return -1;
}

bool PlusBeforeFirstDigit(const u16* text) {
  const i32 first = DigitIndex(text, 0);
  const i32 end = first < 0 ? GetCharNumInTextLine(text) : first;
  for (i32 k = 0; k < end; k++) {
    if (text[k] == '+') return true;
  }
  return false;
}

// Whether the unit right after the n-th digit is something else.
bool NonDigitAfter(const u16* text, i32 n) {
  const i32 k = DigitIndex(text, n);
  return k >= 0 && k + 1 < kLineUnits && !IsDigit(text[k + 1]);
}

// How one kind of number is cut off the end of a line.
struct SplitRule {
  i32 digits;         // digits of one number
  i32 lowest;         // positions at or below it are never examined
  bool dropShort;     // short extension groups leave the budget
  bool dashBoundary;  // a hyphen may separate two numbers
  i32 minRest;        // digits the rest must keep for a split
  bool resumeAtCut;   // the scan goes on at the cut itself
  i32 shortest;       // a text of at most this many units stays whole
};

void SplitNumbers(LayoutContext* ctx, i32 line, const SplitRule& rule) {
  ResultText* r = ctx->resultText;
  if (r == nullptr || line < 0 || line >= r->lineNum || line >= kResultSlots) return;
  u16* text = r->itemText[line];
  const i32 n = GetCharNumInTextLine(text);
  if (n <= rule.shortest) return;
  i32 budget = GetNumericNum(text);
  i32 run = 0;
  i32 br = 0;
  bool inBracket = false;
  i32 end = n;
  auto decide = [&](i32 length, i32 cut) {
    const i32 rest = budget - length - br;
    if (rest > rule.minRest && r->lineNum < kResultSlots) {
      const i32 slot = r->lineNum;
      r->itemType[slot] = r->itemType[line];
      for (i32 k = 0; k < 4; k++) r->itemPos[slot][k] = r->itemPos[line][k];
      for (i32 k = 0; k < KRD_RESULT_ALT_TYPES; k++) r->itemAltTypes[slot][k] = r->itemAltTypes[line][k];
      i32 m = 0;
      for (i32 k = cut + 1; k < end; k++) r->itemText[slot][m++] = text[k];
      r->itemText[slot][m] = 0;
      r->lineNum++;
      text[cut] = 0;
    }
    budget = rest;
    end = cut;
    run = 0;
    br = 0;
  };
  for (i32 k = n - 1; k > rule.lowest;) {
    const u16 c = text[k];
    // A closing bracket after a whole number opens the area code; the
    // bracket itself then falls through the rules below.
    if (run == rule.digits && c == ')') {
      inBracket = true;
    } else if (inBracket) {
      if (c == '(') {
        inBracket = false;
        if (text[k - 1] == ' ') {
          decide(run, k - 1);
          k = rule.resumeAtCut ? k - 1 : k - 2;
          continue;
        }
        k--;
        continue;
      }
      if (IsDigit(c)) {
        br++;
        k--;
        continue;
      }
    }
    if (rule.dropShort && (c == '-' || c == 'p' || c == '/') && run <= 5) {
      budget -= run;
      run = 0;
      k--;
      continue;
    }
    if (!inBracket && IsDigit(c)) {
      run++;
      k--;
      continue;
    }
    const bool separator = c == '/' || c == ' ' || (rule.dashBoundary && c == '-');
    if (!separator || run != rule.digits) {
      k--;
      continue;
    }
    // A boundary at k: the number may take an area code or prefix along.
    i32 length = rule.digits;
    i32 cut = k;
    bool stop = false;
    if (rule.dashBoundary || !(k - 1 == rule.lowest || IsDigit(text[k - 1]))) {
      i32 m = rule.dashBoundary ? k : k - 1;
      bool dash = false;
      while (m > rule.lowest && !IsDigit(text[m])) {
        dash |= text[m] == '-';
        m--;
      }
      if (dash && IsDigit(text[m])) {
        i32 g = 0;
        i32 x = m;
        while (x > rule.lowest) {
          if (IsDigit(text[x])) {
            g++;
          } else if (text[x] == ' ' && (rule.dashBoundary || g >= 2)) {
            break;
          }
          x--;
        }
        if (rule.dashBoundary) {
          if (g == 2 && x > rule.lowest) {
            length = rule.digits + 2;
            cut = x;
          } else if (g == 2) {
            stop = true;
          }
        } else if (g == 3 || g == 4) {
          length = rule.digits + g;
          cut = x;
        }
      }
    }
    if (stop) return;
    decide(length, cut);
    k = rule.resumeAtCut ? cut : cut - 1;
  }
}

}  // namespace

i32 IsCountryCode8X(const u16* text, i32 d) {
  const i32 digits[2] = {8, d};
  return DigitsStartWith(text, digits, 2);
}

i32 IsCountryCode0086(const u16* text) {
  const i32 digits[4] = {0, 0, 8, 6};
  return DigitsStartWith(text, digits, 4);
}

i32 IsCountryCode8XY(const u16* text, i32 x, i32 y) {
  const i32 digits[3] = {8, x, y};
  return DigitsStartWith(text, digits, 3);
}

void AddPlusOnPhoneNumber(u16* text) {
  if (text == nullptr) return;
  const i32 n = GetCharNumInTextLine(text);
  const i32 first = DigitIndex(text, 0);
  const i32 at = first < 0 ? 0 : first;
  if (n > 238) return;
  for (i32 k = n; k >= at; k--) text[k + 1] = text[k];
  text[at] = '+';
}

void CheckCountryCodeForMobilePhoneNumber(u16* text) {
  if (text == nullptr || PlusBeforeFirstDigit(text)) return;
  const i32 d = GetNumericNum(text);
  if ((IsCountryCode8X(text, 6) != 0 && d > 12) || (IsCountryCode0086(text) != 0 && d > 14)) {
    AddPlusOnPhoneNumber(text);
  } else if (IsCountryCode8X(text, 2) != 0 && d >= 12 && NonDigitAfter(text, 1)) {
    AddPlusOnPhoneNumber(text);
  }
}

void CheckCountryCodeForPhoneNumber(u16* text) {
  if (text == nullptr || PlusBeforeFirstDigit(text)) return;
  const i32 d = GetNumericNum(text);
  if ((IsCountryCode8X(text, 6) != 0 && d > 11) || (IsCountryCode0086(text) != 0 && d > 13) ||
      (IsCountryCode8XY(text, 8, 6) != 0 && d > 11)) {
    AddPlusOnPhoneNumber(text);
  } else if (IsCountryCode8X(text, 2) != 0) {
    if (d > 9 && NonDigitAfter(text, 1)) AddPlusOnPhoneNumber(text);
  } else if (IsCountryCode8XY(text, 5, 2) != 0 && d > 10 && NonDigitAfter(text, 2)) {
    AddPlusOnPhoneNumber(text);
  }
}

void ChangeHyphenToP(u16* text) {
  if (text == nullptr) return;
  const i32 n = GetCharNumInTextLine(text);
  const i32 total = GetNumericNum(text);
  const bool starts86 = IsCountryCode8X(text, 6) != 0 && total >= 2;
  const bool p86 = starts86 || (IsCountryCode8X(text, 2) != 0 && total >= 2);
  i32 seen = 0;
  i32 run = 0;
  i32 passed = 0;
  bool dash4 = false;
  for (i32 k = 0; k < n; k++) {
    const u16 c = text[k];
    if (c == ' ') continue;
    if (IsDigit(c)) {
      seen++;
      run++;
      passed++;
      continue;
    }
    if (c == '-' && total > passed && (run == 8 || run == 11 || run == 12 || (seen >= 12 && seen <= 14 && starts86))) {
      if (dash4 && run == 8 && p86) {
        if (seen > 11) text[k] = 'p';
      } else if (p86 || seen <= 12) {
        text[k] = 'p';
      }
      return;
    }
    if (run == 4 && c == '-') {
      dash4 = true;
      continue;
    }
    if ((run == 14 || run == 8) && c == '/') {
      for (i32 j = k + 1; j < n; j++) {
        if (IsDigit(text[j])) passed++;
        if (text[j] == '-' && total > passed) {
          text[j] = 'p';
          return;
        }
      }
    }
    run = 0;
  }
}

void SegmentMultiLinePhoneNumber(LayoutContext* ctx, i32 line) {
  SplitNumbers(ctx, line, {8, 7, true, false, 7, false, 7});
}

void SegmentMultiLineMobilePhoneNumber(LayoutContext* ctx, i32 line) {
  SplitNumbers(ctx, line, {11, 10, false, true, 10, true, 11});
}
