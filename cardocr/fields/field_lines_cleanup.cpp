// Clean-up rules of the title, address and "other" lines.
#include <algorithm>

#include "fields/cleanup.h"
#include "fields/field_finders.h"
#include "fields/line_text.h"
#include "fields/result_lines.h"

namespace {

bool IsBuildingWord(u16 c) {
  for (const char16_t w : u"區区室楼樓栋座") {
    // The loop over the literal also visits its closing 0. Without the test for it, a missing
    // neighbour, passed as 0, would count as a building word.
    if (w != 0 && c == static_cast<u16>(w)) return true;
  }
  return false;
}

u16 LookAlikeDigit(u16 c) {
  switch (c) {
    case 'O':
    case 'o': return '0';
    case 'l':
    case 'i': return '1';
    case 'q':
    case 'g': return '9';
    case 'b': return '6';
    case 'Z':
    case 'z': return '2';
    default: return c;
  }
}

bool AnyLineFrom3(const ResultText* r, i32 type) {
  // Slots 0 to 2 hold the name and its parts, so the other fields are looked for from slot 3.
  for (i32 i = 3; i < r->lineNum && i < kResultSlots; i++) {
    if (r->itemType[i] == type) return true;
  }
  return false;
}

// A point standing alone after a whole word of four letters or more with a
// vowel and before a capital is the comma between street and town ("Road .
// Toronto"); the words before a point are otherwise abbreviations (St., Rd.,
// Blvd.), and a point before com is a web address's.
void PointBetweenWordsIsComma(u16* text, i32 n) {
  for (i32 k = 1; k + 1 < n; k++) {
    if (text[k] != '.') continue;
    i32 a = k - 1;
    while (a >= 0 && text[a] == ' ') a--;
    i32 letters = 0;
    bool vowel = false;
    for (; a - letters >= 0 && IsLatinLetter(text[a - letters]); letters++) {
      // Setting bit 0x20 folds capitals to small letters. "Road" has four letters and a vowel, so
      // its point becomes a comma. "Blvd" has four letters but no vowel and keeps its point.
      const u16 c = static_cast<u16>(text[a - letters] | 0x20);
      vowel = vowel || c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
    }
    i32 b = k + 1;
    while (b < n && text[b] == ' ') b++;
    if (letters < 4 || !vowel || b >= n || text[b] < 'A' || text[b] > 'Z') continue;
    if (SearchStringInText_C(text, b, std::min(n, b + 3), "com") == b) continue;
    text[k] = ',';
  }
}

}  // namespace

void CleanTitleLine(ResultText* r, i32 line) {
  u16* text = r->itemText[line];
  const i32 n = GetCharNumInTextLine(text);
  u16 out[kLineUnits];
  i32 m = 0;
  for (i32 k = 0; k < n && m < kMaxLineChars; k++) {
    const u16 c = text[k];
    if (c == ' ') {
      // A blank goes when it would lead the line, when another blank stands next to it, or when it
      // parts two Chinese characters. "总 经 理" becomes "总经理", while "Sales  Manager" keeps one
      // blank.
      const bool drop = m == 0 || k == 0 || k == kMaxLineChars || out[m - 1] == ' ' ||
                        (k + 1 < n && text[k + 1] == ' ') ||
                        (IsChineseCode(out[m - 1]) && k + 1 < n && IsChineseCode(text[k + 1]));
      if (drop) continue;
    }
    out[m++] = c;
  }
  out[m] = 0;
  for (i32 k = 0; k <= m; k++) text[k] = out[k];
  if (m <= 7) return;
  i32 titles = 0;
  for (i32 i = 3; i < r->lineNum; i++) titles += r->itemType[i] == FIELD_TITLE;
  // A title line of more than seven units that holds 有限公司 becomes the company, but only if another
  // title line remains or no company line was found. Otherwise the card would lose its sole title
  // to a second company.
  if ((titles > 1 || !AnyLineFrom3(r, FIELD_COMPANY)) && IsChnCoLtd(text, 0, m) == 1) r->itemType[line] = FIELD_COMPANY;
}

void CleanAddressLine(LayoutContext* ctx, u16* text) {
  i32 n = GetCharNumInTextLine(text);
  PointBetweenWordsIsComma(text, n);
  bool hasCjk = false;
  for (i32 k = 0; k < n; k++) hasCjk |= IsChineseCode(text[k]);
  for (i32 k = 0; k < n; k++) {
    // Units are corrected in place from left to right, so before is already corrected while next
    // is still raw. In "1OO" the first O turns to 0 beside the 1, the second beside that new 0,
    // and the result is "100".
    const u16 before = k > 0 ? text[k - 1] : 0;
    const u16 next = k + 1 < n ? text[k + 1] : 0;
    // A dash in front of a building word is a misread 一, as in 一楼.
    if (text[k] == '-' && IsBuildingWord(next)) text[k] = u'一';
    if (IsDigit(before) || IsDigit(next) || next == u'号' || next == u'號') text[k] = LookAlikeDigit(text[k]);
    // In an address with Chinese text, a small letter beside a digit, a dash or a building word is
    // a block or room letter and is made capital. The look-alike step has run before it, so the b
    // of "b2" is already a 6 by now.
    if (hasCjk && text[k] >= 'a' && text[k] <= 'z' &&
        (IsBuildingWord(next) || next == '-' || IsDigit(next) || (k > 0 && (IsDigit(before) || before == '-')))) {
      text[k] = static_cast<u16>(text[k] - 'a' + 'A');
    }
    // Each repair lengthens the text by one and moves its closing 0 to n + 1. The limit of 237
    // keeps that inside the 240 units of the row.
    if (text[k] != u'號' || n > 237) continue;
    // 號 can be a misread "00". It is taken so between a digit and another 号 or 號, so "1號号" becomes
    // "100号". It is also taken so as the one traditional character of a line with more than four
    // simplified ones.
    bool zeros = IsDigit(before) && (next == u'號' || next == u'号');
    if (!zeros) {
      i32 simplified = 0;
      i32 traditional = 0;
      GetSimpAndTradChnNumInLine(ctx, text, 0, n, &simplified, &traditional);
      zeros = traditional == 1 && simplified > 4;
    }
    if (!zeros) continue;
    for (i32 j = n; j > k; j--) text[j + 1] = text[j];
    text[k] = '0';
    text[k + 1] = '0';
    n++;
    // Together with the loop's step this passes both new zeros.
    k++;
  }
  const bool label = text[0] == u'住' || text[0] == u'地' || text[0] == u'厂' || text[0] == u'廠';
  if (n >= 2 && text[1] == u'址' && label) {
    // The two-unit label, such as 地址, is dropped by moving the rest and its closing 0 to the
    // front.
    for (i32 k = 2; k <= n; k++) text[k - 2] = text[k];
  }
}

void CleanOtherLine(ResultText* r, i32 line) {
  u16* text = r->itemText[line];
  const i32 n = GetCharNumInTextLine(text);
  if (r->lineNum <= kScratchSlot && n > 0) {
    i32 s = -1;
    // The content starts after the first colon, or without a colon at the first unit that is not
    // Chinese. In this way a label such as 邮箱 is left out of the copy.
    for (i32 k = 0; k < n && s < 0; k++) {
      if (text[k] == ':') s = k + 1;
    }
    for (i32 k = 0; k < n && s < 0; k++) {
      if (!IsChineseCode(text[k])) s = k;
    }
    if (s >= 0) {
      u16 copy[kLineUnits];
      i32 m = 0;
      for (i32 k = s; k < n && m < kMaxLineChars; k++) {
        if (text[k] == ' ') continue;
        copy[m++] = text[k] >= 'A' && text[k] <= 'Z' ? static_cast<u16>(text[k] - 'A' + 'a') : text[k];
      }
      copy[m] = 0;
      // The copy has no blanks and no capitals. If it passes as an email it replaces the whole
      // line, label included.
      if (m >= 9 && m <= 119 && IsInvalidEmail(copy) == 0) {
        for (i32 k = 0; k <= m; k++) text[k] = copy[k];
        r->itemType[line] = FIELD_EMAIL;
        return;
      }
      if (s >= 5 && s <= 7) {
        i32 schemeLike = 0;
        for (i32 k = 0; k <= s + 1 && k < n; k++) {
          const u16 c = text[k];
          schemeLike += c == 'h' || c == 'H' || c == 't' || c == 'T' || c == 'p' || c == 'P' || c == '/' || c == '.';
        }
        if (schemeLike >= 4) {
          const char* scheme = "http:";
          i32 w = 0;
          for (i32 k = 0; k < 5; k++) text[w++] = static_cast<u16>(scheme[k]);
          for (i32 k = 0; k < m && w < kMaxLineChars; k++) text[w++] = copy[k];
          text[w] = 0;
          r->itemType[line] = FIELD_WEB;
          return;
        }
      }
    }
  }
  // The rest only looks for a company when no other line has given one.
  if (AnyLineFrom3(r, FIELD_COMPANY) || n <= 3) return;
  if (IsChnCoLtd(text, 0, n) != 0) {
    r->itemType[line] = FIELD_COMPANY;
    return;
  }
  // 部 and 中心 must stand at unit 2 or later, so that something names the department or centre. 中心
  // also needs an address line on the card, since it may itself be part of an address.
  const bool company = SearchStringInText_S(text, 0, n, kMakerCompanyName) >= 0 ||
                       SearchStringInText_S(text, 0, n, u"电子") >= 0 ||
                       SearchStringInText_S(text, 0, n, u"電子") >= 0 || SearchStringInText_S(text, 0, n, u"部") > 1 ||
                       (AnyLineFrom3(r, FIELD_ADDRESS) && SearchStringInText_S(text, 0, n, u"中心") > 1);
  if (company) r->itemType[line] = FIELD_COMPANY;
}
