// Number lines: where the label ends, extension words, bracketed parts,
// digits for doubtful characters and Chinese mobile numbers.
#include <algorithm>

#include "classify/char_recog.h"
#include "linerec/case_fixes.h"
#include "linerec/cell_array.h"
#include "linerec/chs_label.h"
#include "linerec/keyword_line_type.h"
#include "linerec/label_cells.h"
#include "linerec/number_lines.h"

namespace {

constexpr u16 kTen = 0x5341;
constexpr char16_t kOr[] = u"\u6216\u8F49\u8F6C";  // or, transfer (both forms)
constexpr char16_t kTransfer[] = u"\u8F49\u8F6C";
constexpr char16_t kMachine[] = u"\u673A\u6A5F";  // extension, with "fen"
constexpr u16 kFen = 0x5206;
constexpr char16_t kHome[] = u"\u5B85\u5BB6\u4F4F\u5BD3";
constexpr char16_t kChsNumerals[] = u"\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D";
constexpr u16 kHomeClasses[] = {44, 787, 970, 995};

// Cell access for one line. Set, Erase and Sure ignore an index outside the card's cells; At does
// not check, so its callers must know that the cell exists.
struct NumLine {
  EnginePara* para;
  LayoutContext* ctx;
  LayoutNode* line;

  u16 C(i32 i) const { return CodeAt(ctx, i); }
  CharCell& At(i32 i) const { return ctx->cells[i]; }
  bool Has(i32 i) const { return i >= 0 && i < ctx->cellCount; }
  void Set(i32 i, u16 code, u16 conf) const {
    if (!Has(i)) return;
    ctx->cells[i].code[0] = code;
    ctx->cells[i].conf = conf;
  }
  // Clears the code alone. The cell and its confidence stay, so word counts and cell positions
  // remain valid.
  void Erase(i32 i) const {
    if (Has(i)) ctx->cells[i].code[0] = 0;
  }
  void Sure(i32 i) const {
    if (Has(i)) ctx->cells[i].conf = 100;
  }
  i32 Digits(i32 from, i32 to) const {
    i32 n = 0;
    for (i32 i = from; i < to; i++) n += IsDigit(C(i)) ? 1 : 0;
    return n;
  }
};

// A test that may also write: the cross-shaped Chinese numeral ten becomes "+" with its confidence
// kept. A number may start with "+", "(" or a digit.
bool FrontStop(NumLine& l, i32 i) {
  if (l.C(i) == kTen) l.Set(i, '+', l.At(i).conf);
  return In(l.C(i), u"+(") || IsDigit(l.C(i));
}

// The first cell after a label in front of the number.
i32 FrontLabelEnd(NumLine& l, i32 start, i32 lineHeight) {
  if (FrontStop(l, start)) return start;
  i32 i = start;
  for (i32 w = 0; w < l.line->count && w < 40; w++) {
    const i32 n = l.line->child[w]->count;
    // A word that is at least half digits starts the number even when its first cell is a letter,
    // as in "l408".
    if (n > 1 && 2 * l.Digits(i, i + n) >= n) return i;
    i += n;
    if (w + 1 == l.line->count) return i;
    if (!l.Has(i)) return i;
    // A wide gap ends the label too: at a line height of 40, a gap of 31 stops here and one of 30
    // does not.
    if (FrontStop(l, i) || l.At(i).box.left - l.At(i - 1).box.right > 3 * lineHeight / 4) return i;
  }
  return i;
}

// Half digits is enough. Otherwise the first cell must be read with more than 50 and one digit
// from 2 to 9 must occur; 0 and 1 do not count for this.
bool NumericWord(const NumLine& l, i32 from, i32 n) {
  if (n <= 0) return false;
  if (2 * l.Digits(from, from + n) >= n) return true;
  if (!l.Has(from) || l.At(from).conf <= 50) return false;
  for (i32 i = from; i < from + n; i++) {
    if (l.C(i) >= '2' && l.C(i) <= '9') return true;
  }
  return false;
}

// The end of the last numeric word, or start when there is none.
i32 NumberEnd(const NumLine& l, i32 start) {
  i32 wordEnd = start;
  // Words do not store where they end, so the counts are summed first and the second loop walks
  // back from that end.
  for (i32 w = 0; w < l.line->count && w < 40; w++) wordEnd += l.line->child[w]->count;
  for (i32 w = std::min(l.line->count, 40) - 1; w >= 0; w--) {
    const i32 n = l.line->child[w]->count;
    if (NumericWord(l, wordEnd - n, n)) return wordEnd;
    wordEnd -= n;
  }
  return start;
}

// Finds where the label ends when no colon with a number after it did.
i32 LabelSep(NumLine& l, const KeywordTable* table, i32 start, i32* end) {
  // The result is the last cell of the label, so the number starts one cell later; start - 1 means
  // that no label was split off. Where a Chinese label behind the number is found, the caller's
  // end is also pulled back to the number's end.
  if (l.line->count <= 0) return start - 1;
  const i32 L = FrontLabelEnd(l, start, l.ctx->lineHeight[std::clamp(l.ctx->lineIndex, 0, kMaxLines - 1)]);
  // At least four cells must be left for the number.
  if (L > start && L < *end - 3) {
    // Two label cells are needed before both can be looked at. A code above 0xFF in either sends
    // the label to the Chinese keywords, otherwise to the table.
    if (L > start + 1 && (l.C(L - 1) > 0xFF || l.C(L - 2) > 0xFF)) {
      FindChsKeyword(l.para, l.line, L);
    } else {
      GetLineTypeBasedOnKeyWord(l.ctx, table, l.line, start, *end, L);
      // Done after the keyword lookup, because the colon overwrites the label's last character.
      l.Set(L - 1, ':', l.At(L - 1).conf);
    }
    return L - 1;
  }
  // With no label in front, the number may come first. It then needs at least six cells, with two
  // or more behind it.
  const i32 N = NumberEnd(l, start);
  if (!(start + 5 < N && N < *end - 1)) return start - 1;
  const i32 t = l.C(N) == '(' ? N + 1 : N;
  if (l.C(t) != 0 && In(l.C(t), kTransfer)) {
    // A transfer sign behind the number introduces an extension, so it is marked and the line is
    // taken as a telephone number with no label.
    l.Set(t, 'p', 100);
    l.line->tag = FIELD_TELEPHONE;
    return start - 1;
  }
  if (l.C(t) <= 0xFF && l.C(t + 1) <= 0xFF) {
    GetLineTypeBasedOnKeyWord(l.ctx, table, l.line, N, *end, *end);
    // The label has typed the line and is no longer needed. Its emptied cells hold no digit, which
    // helps ProcessNumLine see that the number lies before sep.
    for (i32 i = N; i < *end; i++) l.Erase(i);
    return N;
  }
  FindChsKeyword(l.para, l.line, N + 2);
  *end = N;
  return start;
}

// One "0" from a "(" and a ")" read apart.
void BrokenZero(NumLine& l, i32 open, i32 close) {
  // The first cell takes the zero and the width of both. The second is emptied and given a box of
  // no width at its right edge, so the number of cells does not change.
  l.Set(open, '0', l.At(open).conf);
  l.At(open).box.right = l.At(close).box.right;
  l.Set(close, 0, 0);
  l.At(close).box.left = l.At(close).box.right;
}

// The walk position after the bracket opened at i.
i32 Bracket(NumLine& l, i32 sep, i32 i, i32 to) {
  // The search runs on past a "()" found inside the bracket, which is repaired as a zero, until
  // the bracket's own end turns up. With no end, the walk just steps over the "(".
  for (i32 j = i + 1; j < to; j++) {
    if (l.C(j) != ')') continue;
    if (j == i + 1) {
      BrokenZero(l, i, j);
      return j + 1;
    }
    if (l.C(j - 1) == '(') {
      BrokenZero(l, j - 1, j);
      continue;
    }
    ProcessBracket(l.para, l.line, sep, i, j);
    return j + 1;
  }
  return i + 1;
}

void DigitRule(NumLine& l, i32 i, i32 first) {
  // A reference, so the digit test at the end sees what ChangeToNumeric left in the cell.
  CharCell& c = l.At(i);
  if (c.code[0] == '+') {
    // A "+" is kept at the start of the range, or after a gap of more than half its height. One
    // closer to the cell before it is treated as a misread digit.
    if (i != first && c.box.left - l.At(i - 1).box.right <= CellHeight(c) / 2) {
      ChangeToNumeric(l.para, l.ctx->cells, i);
    }
  } else if (c.code[0] != 0 && !IsDigit(c.code[0])) {
    ChangeToNumeric(l.para, l.ctx->cells, i);
  }
  if (IsDigit(c.code[0]) && c.conf < 50) c.conf = 50;
}

void RepairRange(NumLine& l, i32 sep, i32 from, i32 to) {
  // The header has no step, because Bracket returns the position to go on from.
  for (i32 i = from; i < to && l.Has(i);) {
    // A "t" with a confident ")" within the next five cells is taken for the opening bracket, as
    // in "t408)". The test below then handles it at once as a bracket.
    if (l.C(i) == 't') {
      for (i32 j = i + 1; j <= i + 5 && j < to; j++) {
        if (l.C(j) == ')' && l.At(j).conf > 50) {
          l.Set(i, '(', l.At(i).conf);
          break;
        }
      }
    }
    if (l.C(i) == '(') {
      i = Bracket(l, sep, i, to);
      continue;
    }
    CharCell& c = l.At(i);
    // Below 88 any non-digit is a candidate for a digit, apart from x and p, which mark an
    // extension. From 88 up only the look-alike letters are.
    if (c.conf < 88) {
      if (In(c.code[0], u"xXPp")) {
        c.code[0] = 'p';
      } else {
        DigitRule(l, i, from);
      }
    } else if (In(c.code[0], u"lgoOBDI")) {
      DigitRule(l, i, from);
    }
    i++;
  }
}

}  // namespace

// Works in a fixed order: find the end of the label, mark the extension words, repair the digits
// on the number's side, then test for a mobile number. A null pointer or a range outside the cells
// leaves the line untouched.
void ProcessNumLine(EnginePara* para, const KeywordTable* table, LayoutNode* line, i32 start, i32 end) {
  if (para == nullptr || line == nullptr || start < 0 || end > para->layout.cellCount || start >= end) return;
  NumLine l{para, &para->layout, line};
  i32 sep = start - 1;
  if (start + 1 < end) {
    for (i32 i = start + 1; i < end; i++) {
      if (l.C(i) != ':') continue;
      sep = i;
      // More than four digits between the second cell and the colon mean that the colon is inside
      // the number, so it is emptied and a label is looked for in another way. Only the first
      // colon is considered.
      if (l.Digits(start + 1, i) > 4) {
        l.Erase(i);
        sep = start - 1;
      }
      break;
    }
  }
  // The colon is the last cell, so no number follows it here.
  if (sep == end - 1) return;
  // A colon is accepted when at least five cells follow it.
  if (!(sep != start - 1 && sep < end - 5)) {
    sep = LabelSep(l, table, start, &end);
  } else if (line->tag == FIELD_OTHER && sep > start + 1 && l.C(sep - 1) <= 0xFF && l.C(sep - 2) <= 0xFF) {
    // A colon that touches its label was not taken for the split when
    // the line's label was read; the label before it types the line.
    GetLineTypeBasedOnKeyWord(l.ctx, table, line, start, end, sep);
  }
  // Must run before the repair: an extension word becomes "p" at 100, which RepairRange leaves
  // alone, whereas its letters could be turned into digits.
  GetWordInNumLine(para, line, start, sep);
  const i32 q = (end - start) / 4;
  // Tells a number before its label from one after it. With start 0, end 13 and sep 10, q is 3 and
  // 10 >= 13 - 3, so the cells before sep are repaired.
  const bool before = sep >= end - q || (start + q < sep && sep > (end + start) / 2 && !IsDigit(l.C(sep + 1)));
  if (before) {
    RepairRange(l, sep, start, sep);
  } else {
    RepairRange(l, sep, sep + 1, end);
  }
  // Eleven cells after sep starting with 13 or 15 make a mobile number. With ten starting with 3
  // or 5, the leading 1 was taken for the separator and is put back: sep 3 and end 14 leave cells
  // 4 to 13.
  const bool mobile12 = end - sep == 12 && l.C(sep + 1) == '1' && In(l.C(sep + 1 + 1), u"53");
  const bool mobile11 = end - sep == 11 && sep >= start && l.C(sep + 1) != 0 && In(l.C(sep + 1), u"53");
  if (!mobile12 && !mobile11) return;
  if (mobile11) l.Set(sep, '1', 100);
  for (i32 i = start; i < sep; i++) l.Set(i, 0, 0);
  line->tag = FIELD_MOBILE;
}

void GetWordInNumLine(EnginePara* para, LayoutNode* line, i32 start, i32 sep) {
  if (para == nullptr || line == nullptr || start < 0) return;
  NumLine l{para, &para->layout, line};
  i32 b = start;
  for (i32 w = 0; w < line->count && w < 40; b += line->child[w]->count, w++) {
    const i32 n = line->child[w]->count;
    // Words starting at or before the label's end are passed over, and so is a word whose last
    // cell does not exist.
    if (b <= sep || !l.Has(b + n - 1)) continue;
    if (n == 1) {
      if (w == 0) continue;
      if (In(l.C(b), kOr)) l.Set(b, 'p', 100);
      // A lone comma or dot counts as an extension mark only when it reaches down to the middle of
      // the cell before it.
      if (In(l.C(b), u",.") && l.Has(b - 1) &&
          l.At(b).box.bottom >= (l.At(b - 1).box.top + l.At(b - 1).box.bottom) / 2) {
        l.Set(b, 'p', 100);
      }
    } else if (n == 2) {
      if (l.C(b) == kFen) {
        l.Set(b, 'p', 100);
        // The second cell is blanked, not removed, so the word keeps its count and later words
        // their positions.
        l.Set(b + 1, 0, 100);
      } else if (In(l.C(b + 1), kMachine)) {
        // The pair is kept as read, and full confidence holds off later changes to doubtful cells.
        l.Sure(b);
        l.Sure(b + 1);
      } else if (In(l.C(b), u"0Oo") && In(l.C(b + 1), u"Rr")) {
        l.Set(b, 'O', 100);
        l.Set(b + 1, 'r', 100);
      }
    } else if (In(l.C(b), u"Ee") && In(l.C(b + 1), u"Xx") && In(l.C(b + 2), u"Tt")) {
      l.Set(b, 'p', 100);
      l.Set(b + 1, 0, 100);
      l.Set(b + 2, 0, 100);
      if (n > 3 && In(l.C(b + 3), u".,")) l.Erase(b + 3);
    } else {
      // Stops one short of the word's end, as each step also looks at the next cell.
      for (i32 i = b; i < b + n - 1; i++) {
        if (l.C(i) == kFen) {
          l.Set(i, 'p', 100);
          l.Set(i + 1, 0, 100);
        } else if (In(l.C(i), kOr)) {
          l.Set(i, 'p', 100);
        } else if (In(l.C(i + 1), kMachine)) {
          l.Sure(i);
          l.Sure(i + 1);
        }
      }
    }
  }
}

void ProcessBracket(EnginePara* para, LayoutNode* line, i32 sep, i32 open, i32 close) {
  if (para == nullptr || line == nullptr || open < 0 || close <= open || close >= para->layout.cellCount) return;
  NumLine l{para, &para->layout, line};
  // The tag on entry; comparing it later shows whether this bracket changed the line's type.
  const i32 T = line->tag;
  bool chinese = false;
  for (i32 i = open + 1; i < close; i++) {
    const u16 c = l.C(i);
    if ((T == FIELD_FAX || T == FIELD_TELEPHONE || line->tag == FIELD_OTHER) && In(c, u"hH")) {
      line->tag = FIELD_HOME_TELEPHONE;
      break;
    }
    if (c <= 0xFF) continue;
    chinese = true;
    if (line->tag != FIELD_OTHER && line->tag != FIELD_TELEPHONE) continue;
    if (l.At(i).conf < 26) {
      // A very doubtful character is read again against a short list of classes, and the answer is
      // taken from the recogniser's record.
      ChsListRecog(para, &l.At(i), kHomeClasses, 4);
      if (para->recog.record.conf > 30) {
        line->tag = FIELD_HOME_TELEPHONE;
        break;
      }
    } else if (In(c, kHome)) {
      line->tag = FIELD_HOME_TELEPHONE;
      break;
    }
  }
  // The bracket's meaning has moved into the tag, so its text is dropped from the number.
  if (line->tag == FIELD_HOME_TELEPHONE && T != FIELD_HOME_TELEPHONE) {
    for (i32 i = open; i <= close; i++) l.Erase(i);
  }
  // Any other Chinese remark stays as it reads.
  if (chinese) return;
  if (close == open + 2) {
    const u16 c = l.C(open + 1);
    if (In(c, u"O0Do") && c != 0) {
      // A bracketed zero close to the label belongs to the number: in "Tel:+44(0)20" sep is 3 and
      // open is 7, within the limit of 9. Further on it is erased.
      if (open <= sep + 6) {
        l.Set(open + 1, '0', l.At(open + 1).conf);
        return;
      }
      for (i32 i = open; i <= close; i++) l.Erase(i);
      if (line->tag == FIELD_OTHER) line->tag = FIELD_TELEPHONE;
    } else if (In(c, u"hH") && c != 0) {
      for (i32 i = open; i <= close; i++) l.Erase(i);
      if (line->tag == FIELD_OTHER) line->tag = FIELD_HOME_TELEPHONE;
    }
    return;
  }
  i32 digits = 0;
  bool letters = false;
  for (i32 i = open + 1; i < close; i++) {
    const u16 c = l.C(i);
    if (IsDigit(c) || (c != 0 && In(c, u"DOpPBo"))) digits++;
    // Set by a confident letter that does not look like a digit; it makes the conversion below
    // more careful.
    if (l.At(i).conf > 49 && IsLatinLetter(c) && !In(c, u"SsgoDBIlO")) letters = true;
  }
  if (digits == 0) {
    for (i32 i = open; i <= close; i++) l.Erase(i);
    return;
  }
  for (i32 i = open + 1; i < close; i++) {
    const CharCell& c = l.At(i);
    if (IsDigit(c.code[0])) continue;
    // With real letters in the bracket only cells below 26 are changed. Without them, look-alikes
    // are changed at any confidence, so an "O" read at 95 in "(4O8)" is still sent on.
    const bool doubtful = letters ? c.conf < 26 : (c.conf < 88 || In(c.code[0], u"IgOoDl"));
    if (doubtful) ChangeToNumeric(para, l.ctx->cells, i);
  }
}

// Judges readable cells only. Of eight cells at least six must be read with more than 25, and with
// six readable at least four must be numerals from one to nine, brackets or signs.
i32 IsChsNumLine(const CharCell* cells, i32 start, i32 end) {
  if (cells == nullptr || start < 0 || end > kMaxCells || start >= end) return 0;
  i32 a = 0;
  i32 n = 0;
  for (i32 i = start; i < end; i++) {
    if (cells[i].conf <= 25) continue;
    a++;
    const u16 c = cells[i].code[0];
    if (c != 0 && (In(c, u"()+-_") || In(c, kChsNumerals))) n++;
  }
  return a >= 3 * (end - start) / 4 && n > a / 2 ? 1 : 0;
}
