// Whether a line reads as a job title, and the recording of a title line.
#include <cstring>

#include "classify/word_correction.h"
#include "classify/word_dict.h"
#include "fields/card_lines.h"
#include "fields/field_finders.h"
#include "fields/result_lines.h"
#include "records/char_classes.h"

namespace {

// Reads w[n - 2], so the word must have at least two letters. It accepts on the last letter ('a'
// or 'r') or on the one before it ('o' or 'e'), so "manager" and "director" each pass on either
// test.
bool EndsTitleLike(const char* w, i32 n) {
  return w[n - 1] == 'a' || w[n - 1] == 'r' || w[n - 2] == 'o' || w[n - 2] == 'e';
}

// The checks some title words need beyond their spelling.
bool PassesWordRule(i32 index, const char* w, i32 n, u16 nextFirst, u16 nextSecond, i32 lineSpan) {
  // index is the entry's place in engTitle, so these rules depend on the order of that table:
  // moving or inserting an entry there means renumbering the cases here.
  switch (index) {
    case 6: return n > 8 && (w[n - 1] == 'r' || w[n - 2] == 'o');
    case 13:
    case 14: return w[n - 1] == 't';
    // "consulting", a few letters from "consultant", names companies.
    case 12: return n > 8 && w[n - 1] != 'g';
    case 15: return n > 7;
    case 40: return n > 9;
    case 3: return w[n - 1] == 'g' || w[n - 1] == 'r' || w[n - 2] == 'e';
    case 0:
    case 1:
    case 4:
    case 7:
    case 9:
    case 10:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 35:
    case 36:
    case 41:
    case 42: return EndsTitleLike(w, n);
    // This entry counts only when the units TextAt gives at j + 1 and j + 2 are "Ma" and the line
    // spans at most 16 units.
    case 47: return nextFirst == 'M' && nextSecond == 'a' && lineSpan <= 16;
    default: return true;
  }
}

// Picks the table entry nearest to the word by edit distance, then decides whether it is near
// enough. bestIndex may be set even when the answer is false, so use it only after true. On a tie
// the earlier entry stays.
bool AcceptsTitleWord(const KeywordTable* table, const char* w, i32 n, i32 lineHeight, i32* bestIndex) {
  i32 best = n;
  i32 bestLength = 0;
  *bestIndex = -1;
  const i32 count = table->engTitleNum < 0 ? 0 : (table->engTitleNum > 200 ? 200 : table->engTitleNum);
  for (i32 e = 0; e < count; e++) {
    const char* entry = table->engTitle[e];
    const i32 tl = static_cast<i32>(strnlen(entry, sizeof table->engTitle[e]));
    if (tl < 2) continue;
    // A cheap filter before the edit distance. It tolerates a lost or misread first letter:
    // "irector" still reaches "director", because the entry's second letter equals the word's
    // first.
    if (entry[0] != w[0] && entry[1] != w[0] && entry[1] != w[1] && entry[1] != w[2]) continue;
    // Lengths must agree within about half: a word of 8 letters is compared with entries of 6 to
    // 12.
    if (tl > 3 * n / 2 || 3 * tl / 2 < n) continue;
    i32 d = n;
    GetEditDis(w, n, entry, tl, &d);
    if (d < best) {
      best = d;
      bestLength = tl;
      *bestIndex = e;
    }
  }
  if (*bestIndex < 0) return false;
  // About one error in four letters: for a word and an entry of 8, (8 + 3) / 4 is 2, so a distance
  // of 0 or 1 passes.
  if (best < (n + 3) / 4 && best < (bestLength + 3) / 4) return true;
  // Lines at most 36 high get a looser limit, under half of both lengths: for 8 and 8 a distance
  // of 3 still passes.
  return lineHeight <= 36 && best < n / 2 && best < bestLength / 2;
}

}  // namespace

i32 FoundEngTitleKeyWord(LayoutContext* ctx, KeywordTable* table, i32 line) {
  const i32 start = LineBegin(ctx, line);
  const i32 end = LineEnd(ctx, line);
  i32 found = 0;
  ForEachKeywordWord(ctx, start, end, [&](const char* w, i32 n, i32 j) {
    i32 index = -1;
    if (!AcceptsTitleWord(table, w, n, HeightOfLine(ctx, line), &index)) return false;
    if (PassesWordRule(index, w, n, TextAt(ctx, j + 1), TextAt(ctx, j + 2), end - start)) found = 1;
    return false;
  });
  return found;
}

// Compares the last three Chinese characters of the span with the title table. c1 is the last one,
// c2 and c3 stand before it, and a missing one stays 0, which the tests below must exclude.
i32 FoundChsTitleKeyWord(LayoutContext* ctx, KeywordTable* table, i32 start, i32 end) {
  u16 c[3] = {0, 0, 0};  // c1, c2, c3
  i32 pos[3] = {-1, -1, -1};
  // Text ends at end - 3; units below 0x4E00, such as blanks and Latin letters, are skipped, so
  // the three characters need not be adjacent.
  for (i32 k = end - 3, found = 0; k >= start && found < 3; k--) {
    if (TextAt(ctx, k) < 0x4E00) continue;
    c[found] = TextAt(ctx, k);
    pos[found++] = k;
  }
  if (c[0] == u'理' && pos[0] == end - 3) return 1;
  for (u16& unit : c) {
    if (unit > 0x4E00) unit = SimplifiedChs(ctx->templateCard, unit);
  }
  const u16 c1 = c[0], c2 = c[1], c3 = c[2];
  if (c1 == 0) return 0;
  const bool officer = c1 == u'员' || c1 == u'官' || c1 == u'师' || c1 == u'长';
  const i32 count = table->chsTitleNum < 0 ? 0 : (table->chsTitleNum > 100 ? 100 : table->chsTitleNum);
  for (i32 e = 0; e < count; e++) {
    const u16* t = table->chsTitle[e];
    // One matching character in its own place is enough for head. For an entry 工程师, a line ending
    // in 工程师 has c3 = 工 and c2 = 程, so either may be misread.
    const bool head = (c3 != 0 && t[0] == c3) || (c2 != 0 && t[1] == c2);
    if (head && officer) return 1;
    // Two-character titles need both characters: for an entry 总监, c2 is 总 and c1 is 监.
    if (c2 != 0 && t[0] == c2 && t[1] == c1) return 1;
    if (head && t[2] == c1) return 1;
  }
  // A short department line.
  if (c1 == u'部' && c3 != 0 && (pos[2] - start) / 2 <= 2) return 1;
  return 0;
}

// Besides answering, this can correct the card's text: the company scan rewrites misread letters
// through SetTextAt, and those changes stay whichever way the test ends.
i32 IsPossibleTitleLine(LayoutContext* ctx, KeywordTable* table, i32 line) {
  const i32 start = LineBegin(ctx, line);
  const i32 end = LineEnd(ctx, line);
  if (end <= start + 2) return 0;
  if (IsChineseCardLine(ctx, line)) return FoundChsTitleKeyWord(ctx, table, start, end);
  if (IsEitherCase(TextAt(ctx, start), 'p') && IsEitherCase(TextAt(ctx, start + 1), 'h')) {
    // Skips points, blanks and other units below '0', so "Ph.D" and "Ph D" both reach the 'd'
    // test.
    i32 k = start + 2;
    while (k <= end - 3 && TextAt(ctx, k) < '0') k++;
    if (k <= end - 3 && IsEitherCase(TextAt(ctx, k), 'd')) return 1;
  }
  if (FoundEngTitleKeyWord(ctx, table, line) == 0) return 0;
  // A title word followed by a company mark is left to the company finders.
  bool company = false;
  for (i32 k = start + (end - start) / 4; k <= end - 3; k++) {
    const u16 a = TextAt(ctx, k);
    if (IsEitherCase(a, 'l') && IsEitherCase(TextAt(ctx, k + 1), 't')) {
      if (IsEitherCase(TextAt(ctx, k + 2), 'd')) company = true;
      // "LtO" is a misread "LtD"; the capital O is corrected in the card text before the line is
      // refused as a title.
      if (TextAt(ctx, k + 2) == 'O') {
        SetTextAt(ctx, k + 2, 'D');
        company = true;
      }
    }
    if ((a == 'i' || a == 'I' || a == 'l') && TextAt(ctx, k - 1) == ' ' && IsEitherCase(TextAt(ctx, k + 1), 'n') &&
        IsEitherCase(TextAt(ctx, k + 2), 'c')) {
      SetTextAt(ctx, k, 'I');
      company = true;
    }
  }
  return company ? 0 : 1;
}

// Takes only a line still tagged FIELD_OTHER, and fills the slot at lineNum before raising the
// count, so a line given up halfway leaves no entry behind.
void RecordPos(LayoutContext* ctx, LayoutNode* line, i32 index, i32 addressTest) {
  ResultText* r = ctx->resultText;
  if (line == nullptr || line->tag != FIELD_OTHER || r->lineNum < 0 || r->lineNum > kLastFinderSlot) return;
  const i32 n = r->lineNum;
  const i32 start = LineBegin(ctx, index);
  const i32 end = LineEnd(ctx, index);
  u16* out = r->itemText[n];
  const i32 stored = CopyLineText(ctx, start, end, IsChineseCardLine(ctx, index), out);
  i32 digits = 0;
  i32 cjk = 0;
  for (i32 k = 0; k < stored; k++) {
    digits += out[k] >= '2' && out[k] <= '9';
    cjk += out[k] >= 0x4E00;
  }
  line->tag = FIELD_TITLE;
  // Two digits from 2 to 9 make an address; a single one does so only in a long line, for instance
  // with 21 stored units or 5 Chinese characters. 0 and 1 are not counted.
  if (addressTest != 0 && (digits > 1 || (digits == 1 && (stored > 20 || cjk > 4)))) {
    // The line keeps its address tag, but lineNum is not raised, so the next recorded line reuses
    // this slot.
    line->tag = FIELD_ADDRESS;
    out[0] = 0;
    return;
  }
  FillResultLine(r, n, FIELD_TITLE, line, {FIELD_TITLE, FIELD_ADDRESS, FIELD_COMPANY, FIELD_NAME, FIELD_OTHER});
  r->lineNum++;
}
