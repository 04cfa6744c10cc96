// Repairs of e-mail and web addresses: labels, scheme prefixes, misread
// colons and endings, and digits inside digit runs.
#include "fields/cleanup.h"
#include "fields/line_text.h"
#include "fields/result_lines.h"
#include "records/char_classes.h"

namespace {

constexpr i32 kWork = 2 * kLineUnits;

// A count beyond the text is cut to its length, which leaves an empty line. Copying runs forward
// because the source lies ahead of the target.
void DropFront(u16* text, i32 count) {
  const i32 n = GetCharNumInTextLine(text);
  if (count <= 0) return;
  if (count > n) count = n;
  for (i32 k = count; k < n; k++) text[k - count] = text[k];
  text[n - count] = 0;
}

// Inserts units at pos of a work array of w units (its 0 included).
void InsertAt(u16* work, i32* w, i32 pos, const char* units) {
  i32 n = 0;
  while (units[n] != 0) n++;
  // Without room for the units and the 0 nothing is inserted, and the caller is not told.
  if (*w + n > kWork) return;
  // Moves from the back, starting with the 0, so that no unit is overwritten before it has been
  // copied.
  for (i32 k = *w - 1; k >= pos; k--) work[k + n] = work[k];
  for (i32 k = 0; k < n; k++) work[pos + k] = static_cast<u16>(units[k]);
  *w += n;
}

// The 0 moves down with the rest, so the array stays terminated and w keeps counting it.
void RemoveAt(u16* work, i32* w, i32 pos) {
  for (i32 k = pos; k + 1 < *w; k++) work[k] = work[k + 1];
  (*w)--;
}

bool HasScheme(const u16* work, i32 w, i32 from, i32 to) {
  if (from < 0) from = 0;
  if (to > w - 1) to = w - 1;
  return SearchStringInText_C(work, from, to, "http://") >= 0;
}

// Rewrites the units after the last dot of a short ending.
bool FixEnding(u16* work, i32* w, i32 dot) {
  // t counts the point, the units after it and the 0: "." alone gives 2, ".cn" 4 and ".com" 5,
  // which is left as it is.
  const i32 t = *w - dot;
  if (t == 2) {
    RemoveAt(work, w, dot);
    return true;
  }
  // A single letter after the point is replaced by "cn", so ".m" and ".h" become ".cn".
  if (t == 3 && (IsEitherCase(work[dot + 1], 'm') || work[dot + 1] == 'h')) {
    RemoveAt(work, w, dot + 1);
    InsertAt(work, w, dot + 1, "cn");
    return true;
  }
  if (t != 4) return false;
  if (IsEitherCase(work[dot + 1], 'c') && work[dot + 2] == 'h') {
    work[dot + 2] = 'n';
    work[dot + 1] = 'c';
    return true;
  }
  // Other endings of two units that start with c, such as "cn" or "cc", stand.
  if (IsEitherCase(work[dot + 1], 'c')) return false;
  // Both units are replaced: ".om" becomes ".com".
  if (IsEitherCase(work[dot + 2], 'm')) {
    RemoveAt(work, w, dot + 1);
    RemoveAt(work, w, dot + 1);
    InsertAt(work, w, dot + 1, "com");
    return true;
  }
  if (IsEitherCase(work[dot + 2], 'n')) {
    RemoveAt(work, w, dot + 1);
    RemoveAt(work, w, dot + 1);
    InsertAt(work, w, dot + 1, "cn");
    return true;
  }
  return false;
}

void WriteBack(u16* text, const u16* work, i32 w, i32 a) {
  // w - a includes the 0. When the result would not fit in a line, text keeps its old contents.
  if (w - a > kLineUnits) return;
  i32 m = 0;
  for (i32 k = a; k < w - 1; k++) text[m++] = work[k];
  text[m] = 0;
}

}  // namespace

// Works on a copy without blanks and touches text only through WriteBack. The steps depend on
// their order: letter case and the "www" prefix are settled first, then colons and the ending, and
// last a missing point before "com" or "cn".
void VerifyWebsiteEmail(u16* text) {
  if (text == nullptr) return;
  const i32 n = GetCharNumInTextLine(text);
  u16 work[kWork + 8] = {};
  i32 w = 0;
  bool changed = false;
  for (i32 k = 0; k < n; k++) {
    if (text[k] == ' ') {
      changed = true;
      continue;
    }
    work[w++] = text[k];
  }
  work[w++] = 0;
  // A longer line is left untouched, blanks included.
  if (w > 120) return;
  // Positions are -1 when the character is absent, and at holds the last "@". Scan again after an
  // insertion or removal, or the positions point at the wrong units.
  auto scan = [&](i32* firstDot, i32* lastDot, i32* at, i32* upper, i32* lower) {
    *firstDot = *lastDot = *at = -1;
    *upper = *lower = 0;
    for (i32 k = 0; k < w - 1; k++) {
      const u16 c = work[k];
      if (c == '.') {
        if (*firstDot < 0) *firstDot = k;
        *lastDot = k;
      }
      if (c == '@') *at = k;
      *upper += IsUpper(c);
      *lower += IsLower(c);
    }
  };
  i32 firstDot, lastDot, at, upper, lower;
  scan(&firstDot, &lastDot, &at, &upper, &lower);
  // Addresses ignore case; a capital after a small letter, or after a
  // point and before one, in a mostly lower-case address is a letter
  // misread by its size, such as "l" as "L".
  if (upper > 0 && lower > upper) {
    // Starts at the second unit, so a capital at the very front stays. Since each change is seen
    // by the next step, a run is lowered in turn: "aBC" becomes "abC", then "abc".
    for (i32 k = 1; k < w - 1; k++) {
      if (!IsUpper(work[k])) continue;
      if (!IsLower(work[k - 1]) && !(work[k - 1] == '.' && IsLower(work[k + 1]))) continue;
      work[k] = static_cast<u16>(work[k] - 'A' + 'a');
      changed = true;
    }
    scan(&firstDot, &lastDot, &at, &upper, &lower);
  }
  // A host name holds letters, digits, hyphens and points: a plus between
  // two letters after the "@" is a "t" read by its cross.
  for (i32 k = at + 2; at >= 0 && k < w - 2; k++) {
    if (work[k] != '+' || !IsLower(work[k - 1]) || !(IsLower(work[k + 1]) || work[k + 1] == '.')) continue;
    work[k] = 't';
    changed = true;
  }
  // Handles a misread "www" before the first of at least two points: "wvvw.abc.com" has firstDot
  // 4, two w's and four look-alikes, so its first four units become "www".
  if (at < 0 && firstDot >= 3 && firstDot <= 6 && firstDot < lastDot) {
    i32 ws = 0;
    i32 look = 0;
    for (i32 k = 0; k < firstDot; k++) {
      ws += IsEitherCase(work[k], 'w');
      look += IsEitherCase(work[k], 'w') || IsEitherCase(work[k], 'v') || work[k] == '\\';
    }
    if (ws >= 1 && look >= 3) {
      for (i32 k = 0; k < firstDot; k++) RemoveAt(work, &w, 0);
      // The prefix follows the case that prevails in the whole address.
      InsertAt(work, &w, 0, upper >= lower ? "WWW" : "www");
      changed = true;
      scan(&firstDot, &lastDot, &at, &upper, &lower);
    }
  }
  // The dot after a leading "www" lost or read as "_" or ",".
  if (at < 0 && lastDot > 3 && IsEitherCase(work[0], 'w') && IsEitherCase(work[1], 'w') && IsEitherCase(work[2], 'w')) {
    const u16 c = work[3];
    if (c == '_' || c == ',') {
      work[3] = '.';
      changed = true;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      InsertAt(work, &w, 3, ".");
      changed = true;
    }
    scan(&firstDot, &lastDot, &at, &upper, &lower);
  }
  // a counts leading units to leave out. They stay in work, so the indexes remain valid, and
  // WriteBack starts after them.
  i32 a = 0;
  for (i32 k = 0; k < w - 1; k++) {
    const u16 c = work[k];
    if (k == a && (c == ':' || (k == 0 && c == '.' && k != lastDot))) {
      a++;
      changed = true;
      continue;
    }
    if (c == ':') {
      const bool keep = at < 0 && (IsDigit(work[k + 1]) || HasScheme(work, w, k - 4, k + 4));
      if (!keep) {
        work[k] = 'i';
        changed = true;
      }
    } else if (c == '.' && k == lastDot) {
      if (FixEnding(work, &w, k)) changed = true;
    }
  }
  // The missing point is restored only in addresses of ten units or more, as w includes the 0.
  if (w >= 11) {
    const i32 e = w - 1;
    const bool com =
        e >= 4 && IsEitherCase(work[e - 3], 'c') && IsEitherCase(work[e - 2], 'o') && IsEitherCase(work[e - 1], 'm');
    const bool cn = e >= 3 && IsEitherCase(work[e - 2], 'c') && IsEitherCase(work[e - 1], 'n');
    if (com && work[e - 4] == '-') {
      work[e - 4] = '.';  // a period read as a hyphen: a name ends in none
      WriteBack(text, work, w, a);
      return;
    }
    // "abcdefgcom" becomes "abcdefg.com".
    if (com && work[e - 4] != '.') {
      InsertAt(work, &w, e - 3, ".");
      WriteBack(text, work, w, a);
      return;
    }
    // This also completes a double ending: "abcd.comcn" becomes "abcd.com.cn".
    if (!com && cn && work[e - 3] != '.') {
      InsertAt(work, &w, e - 2, ".");
      WriteBack(text, work, w, a);
      return;
    }
  }
  if (changed) WriteBack(text, work, w, a);
}

// Turns letters that resemble digits into digits inside runs that start with a digit and hold more
// than three units: "13B0l5@" becomes "138015@".
void ChangeCharToNumericBetweenNumForEmail(u16* text) {
  if (text == nullptr) return;
  const i32 n = GetCharNumInTextLine(text);
  auto lookAlike = [](u16 c) { return c == 'B' || c == 'I' || c == 'O' || c == 'i' || c == 'l' || c == 'o'; };
  for (i32 k = 0; k < n;) {
    if (!IsDigit(text[k])) {
      k++;
      continue;
    }
    i32 e = k + 1;
    while (e < n && (IsDigit(text[e]) || lookAlike(text[e]))) e++;
    // A run that reaches the end of the text has nothing after it to close it, and is left as
    // read.
    if (e >= n) return;
    if (e - k > 3) {
      for (i32 j = k + 1; j < e; j++) {
        if (text[j] == 'B') text[j] = '8';
        if (text[j] == 'I' || text[j] == 'i' || text[j] == 'l') text[j] = '1';
        if (text[j] == 'O' || text[j] == 'o') text[j] = '0';
      }
    }
    k = e + 1;
  }
}

void CleanEmailLine(u16* text) {
  const i32 n = GetCharNumInTextLine(text);
  const i32 label = SearchStringInText_C(text, 0, n, "E-mail");
  // The label may start up to two units late, which allows for stray marks before it.
  if (label >= 0 && label <= 2) {
    DropFront(text, label + 6);
  } else {
    const i32 other = SearchStringInText_C(text, 0, n, "Email");
    if (other >= 0 && other <= 2) {
      DropFront(text, other + 5);
    } else if (other > 2) {
      DropFront(text, other);
    }
  }
  VerifyWebsiteEmail(text);
  ChangeCharToNumericBetweenNumForEmail(text);
}

// Returns 1 when the cleaned line should count as an e-mail address after all, and 0 when it is a
// web address.
i32 CleanWebLine(u16* text) {
  const i32 n = GetCharNumInTextLine(text);
  const i32 p = SearchStringInText_C(text, 0, n, "www");
  if (p > 0) {
    bool rebuild = p > 6 && SearchStringInText_C(text, 0, p, "http://") >= 0;
    if (!rebuild) {
      i32 schemeLike = 0;
      for (i32 k = 0; k < p; k++) {
        const u16 c = text[k];
        schemeLike +=
            IsEitherCase(c, 'h') || IsEitherCase(c, 't') || IsEitherCase(c, 'p') || c == ':' || c == '/' || c == '.';
      }
      rebuild = schemeLike > 3;
      if (!rebuild) DropFront(text, p);
    }
    // The scheme and the tail must leave room for the 0.
    if (rebuild && n - p > kMaxLineChars - 7) {
      DropFront(text, p);
    } else if (rebuild) {
      // The tail is saved first, because with p under 7 the scheme would overwrite its beginning.
      u16 tail[kLineUnits];
      i32 m = 0;
      for (i32 k = p; k < n; k++) tail[m++] = text[k];
      const char* scheme = "http://";
      for (i32 k = 0; k < 7; k++) text[k] = static_cast<u16>(scheme[k]);
      for (i32 k = 0; k < m; k++) text[7 + k] = tail[k];
      text[7 + m] = 0;
    }
  }
  VerifyWebsiteEmail(text);
  // An address that opens with "www" or the scheme is a web address; an
  // "@" in it is a misread letter, not a mailbox.
  const i32 m = GetCharNumInTextLine(text);
  if (SearchStringInText_C(text, 0, m, "www") == 0 || SearchStringInText_C(text, 0, m, "http://") == 0) return 0;
  return IsInvalidEmail(text) == 0 ? 1 : 0;
}
