// Chinese label lines ("电话", "传真", ... before a number) and the clean-up
// of every Chinese line of a card.
#include "linerec/chs_line.h"

#include <algorithm>

#include "classify/char_recog.h"
#include "linerec/chs_box.h"
#include "linerec/chs_label.h"
#include "linerec/line_cells.h"
#include "linerec/line_edit.h"

namespace {

// Handles Chinese lines in two separate passes over the shared cell array. GetChsLine locates a
// label, lets FindChsKeyword repair and type it, and for the number types turns the cells behind
// it into digits and marks. ProcessChineseLine takes a line by its index, types labels inside it,
// merges or cuts boxes, and then re-reads doubtful cells. Both can change the number of cells: the
// first reports this through *end, the second by shifting the later entries of lineStart. The
// first also keeps ctx->chsCharNum falling as it converts characters, and its own decisions depend
// on that count.
constexpr u16 kKou = u'口';  // a bracket or a zero read as a box-shaped character

bool Is(u16 c, const char16_t* set) {
  for (; *set != 0; set++) {
    if (c == static_cast<u16>(*set)) return true;
  }
  return false;
}

bool IsCjk(u16 c) { return c >= kFirstChinese; }

// 1 to 9 for the Chinese numerals, else 0.
i32 Numeral(u16 c) {
  static constexpr char16_t kNumerals[] = u"一二三四五六七八九";
  for (i32 d = 0; d < 9; d++) {
    if (c == static_cast<u16>(kNumerals[d])) return d + 1;
  }
  return 0;
}
// A box with equal sides is neither vertical nor horizontal.
bool IsVertical(const LayoutNode* line) { return SpanW(line->box) < SpanH(line->box); }
bool IsHorizontal(const LayoutNode* line) { return SpanW(line->box) > SpanH(line->box); }

// Where a Chinese label line's label starts (first) and ends (end: start - 1
// for none); found is false when the line holds no label candidate.
struct LabelSpan {
  bool found;
  i32 first;
  i32 end;
};

// Tries each cell above 254 as the start of a label and returns at the first that fits. The end it
// gives is the cell where the colon is or would be, which is the index FindChsKeyword expects. For
// 电话 followed directly by 8, that is the cell of the 8.
LabelSpan FindLabel(const CellRange& r, const LayoutNode* line, i32 start, i32 e, i32 chs, i32 half, bool colon,
                    i32 digits) {
  for (i32 i = start; i < e - 2; i++) {
    if (r.C(i) <= 254) continue;
    const u16 c1 = r.C(i + 1);
    const u16 c2 = r.C(i + 2);
    const bool beforeNumber = c2 == ':' || ((IsDigit(c2) || Is(c2, u"口+(/")) && Is(c1, u"話话机機编編真"));
    bool twoChars = true;
    // With a colon in the line, few digits, or a Chinese character close behind, the two-character
    // reading must be backed by a colon or number after it. Otherwise a matching first character
    // is enough.
    if (colon || digits < half || (c2 > 254 && c2 != kKou && r[i + 2].box.left - r[i + 1].box.right < 25)) {
      twoChars = beforeNumber;
    }
    if (twoChars && Is(r.C(i), u"電电传手邮郵傳")) return {true, i, i + 2};
    // Otherwise the label ends at a colon.
    if (r.C(i + 3) == ':' && Is(c2, u"编編")) return {true, i, i + 3};
    if (c2 == ':' && Is(c1, u"编編")) return {true, i, i + 2};
    if (c1 == ':' && Is(r.C(i), u"编編")) return {true, i, i + 1};
    // Follows a longer label up to eight cells on, to the first colon behind a Chinese character.
    // For 电子邮件 and a colon starting at cell 0, k stops at 3 and the end is 4.
    for (i32 k = i + 1; k < e - 2 && k <= i + 8 && (IsCjk(r.C(k)) || r.C(k) == '-'); k++) {
      if (IsCjk(r.C(k)) && r.C(k + 1) == ':') return {true, i, k + 1};
    }
    // Without a colon, a line is still accepted if it is vertical or more than half Chinese. Its
    // end of start - 1 makes the caller skip label repair and convert from the first cell.
    if (!IsVertical(line) && chs <= half) continue;
    return {true, i, start - 1};
  }
  return {false, start, start - 1};
}

// The end pointer is the caller's own variable, so a cell inserted by CutAcross lengthens the loop
// in ConvertNumber and changes Half() at once.
struct ChsLine {
  EnginePara* para;
  LayoutContext* ctx;
  CellRange r;
  LayoutNode* line;
  i32 start;
  i32* end;

  i32 Half() const { return (*end - start) / 2; }

  // The cell pair k, k + 1 become an extension mark and a blank, or two
  // blanks; true when the pair was such a label.
  bool Pair(i32 k) {
    if (k + 1 >= *end || !IsCjk(r.C(k)) || !IsCjk(r.C(k + 1))) return false;
    CharCell& a = r.cells[k];
    CharCell& b = r.cells[k + 1];
    // Either half is enough: 分 with a misread second cell, or 机 with a misread first one, still
    // becomes the mark.
    if (a.code[0] == u'分' || Is(b.code[0], u"机機")) {
      a.code[0] = 'p';
      EraseCell(b);
      ctx->chsCharNum -= 2;
      return true;
    }
    if (a.code[0] == u'直' || b.code[0] == u'拨') {
      for (CharCell* c : {&a, &b}) {
        c->code[0] = 0;
        c->conf = 100;
        // The box shrinks to its right edge, so the blanked cell takes up no width.
        c->box.left = c->box.right;
      }
      return true;
    }
    return false;
  }

  // A tall cell of a vertical line holding two digits one above the other;
  // true when it became two cells.
  bool CutAcross(i32 k) {
    CharCell& c = r.cells[k];
    const i16 row = FindHoriBreakPoint(ctx, &c);
    // The halves are read as copies, so the cell itself is untouched until both prove to be number
    // characters.
    CharCell top = c;
    top.box.bottom = row;
    CharCell bottom = c;
    bottom.box.top = row;
    EngCharRecog(para, &top, 90);
    EngCharRecog(para, &bottom, 90);
    auto numberish = [](u16 x) { return IsDigit(x) || x == '(' || x == '-' || x == ')'; };
    // The insertion stands last in the condition, so no cell is added unless both readings passed.
    // The count in r is then refreshed to take in the new cell.
    if (numberish(top.code[0]) && numberish(bottom.code[0]) && InsertLineCells(ctx, line, k + 1, 1, end)) {
      r.count = std::min(ctx->cellCount, kMaxCells);
      ctx->cells[k] = bottom;
      ctx->cells[k + 1] = top;
      return true;
    }
    c.code[0] = 0;
    c.conf = 0;
    return false;
  }

  void ConvertNumber(i32 m) {
    const i32 lineWidth = SpanW(line->box);
    const bool vertical = IsVertical(line);
    i32 flat = 0;
    // *end is read again on every turn because CutAcross can raise it.
    for (i32 k = m + 1; k < *end; k++) {
      CharCell& c = r.cells[k];
      if (vertical) {
        // In a vertical line, once three cells no taller than wide have been met, any cell
        // narrower than half the line becomes a dash.
        if (SpanH(c.box) <= SpanW(c.box)) flat++;
        if (flat >= 3 && SpanW(c.box) < lineWidth / 2) {
          c.code[0] = '-';
          c.conf = 100;
          continue;
        }
      }
      const u16 code = c.code[0];
      // While more than half the line counts as Chinese, a dash is stored as 1. The count falls
      // during this loop: with 12 cells and 7 Chinese characters, a dash before the first
      // converted numeral becomes 1, and one after it stays a dash.
      if (ctx->chsCharNum > Half() && code == '-') {
        c.code[0] = '1';
        continue;
      }
      if (Is(code, u"轉转Xx")) {
        c.code[0] = 'p';
        c.conf = 100;
        ctx->chsCharNum--;
        continue;
      }
      if (Pair(k)) {
        k++;
        continue;
      }
      if (!IsCjk(code)) continue;
      ctx->chsCharNum--;
      const i32 numeral = Numeral(code);
      if (numeral > 0) {
        c.code[0] = static_cast<u16>('0' + numeral);
        c.conf = 100;
      } else if (vertical && SpanW(c.box) > 3 * lineWidth / 4 && SpanH(c.box) > 5 * SpanW(c.box) / 8) {
        // The extra step passes over the second half, which has already been read.
        if (CutAcross(k)) k++;
      } else {
        EngCharRecog(para, &c, 0);
        if (line->tag == 7 && c.code[0] == '@' && c.conf < 25) c.conf = 25;
      }
    }
  }
};

}  // namespace

// Expects 1 to 39 Chinese characters and at least three cells, and otherwise leaves the line as it
// is.
void GetChsLine(EnginePara* para, LayoutNode* line, i32 start, i32* end) {
  if (para == nullptr || line == nullptr || end == nullptr) return;
  LayoutContext* ctx = &para->layout;
  if (ctx->chsCharNum < 1 || ctx->chsCharNum > 39) return;
  ChsLine L{para, ctx, CellRange(ctx), line, start, end};
  CellRange& r = L.r;
  if (start < 0 || *end > r.count || *end - start <= 2) return;
  const i32 e = *end;
  i32 digits = 0;
  bool colon = false;
  for (i32 i = start; i < e; i++) {
    if (IsDigit(r.C(i))) digits++;
    // The look two cells ahead means that a 口 in the first two cells, where a label would stand,
    // is not counted as a digit.
    if (r.C(i + 2) == kKou && i + 2 < e) digits++;
    if (r.C(i) == ':') colon = true;
  }
  const i32 half = L.Half();
  const LabelSpan label = FindLabel(r, line, start, e, ctx->chsCharNum, half, colon, digits);
  if (!label.found) return;
  i32 m = label.end;

  if (m > start) {
    const i32 i = label.first;
    const bool plain = m == start + 2 && IsCjk(r.C(start)) && IsCjk(r.C(start + 1));
    // Two Chinese characters right at the start need no search. For other labels the walk below
    // finds the separator again from the label's first cell, within eight cells, and turns a slash
    // into a colon.
    if (!plain && !IsDigit(r.C(i))) {
      const i32 stop = std::min(i + 8, e - 3);
      i32 k = i;
      for (;; k++) {
        // 26 is enough for FindChsKeyWordType, which ignores cells at 24 or below.
        if (r.cells[k].conf < 26) r.cells[k].conf = 26;
        const u16 next = r.C(k + 1);
        if (next == '/') r.cells[k + 1].code[0] = ':';
        if (next == '/' || next == ':' || next == '+' || IsDigit(next) || k + 1 >= stop) break;
      }
      m = k + 1;
    }
    FindChsKeyword(para, line, m);
    const i32 len = e - start;
    if (line->tag == 12 && e - m - 1 > 9) line->tag = 13;
    // Too much Chinese for a number line: with 20 cells, 11 Chinese characters send it back to
    // type 13.
    if ((line->tag == 3 || line->tag == 4 || line->tag == 5) &&
        ((len < 24 && ctx->chsCharNum > 12) || ctx->chsCharNum > half)) {
      line->tag = 13;
    }
    // When there is no colon at m, the label's second character is overwritten with one instead of
    // inserting a cell. This has to follow FindChsKeyword, which needs that character.
    if (line->tag != 13 && r.C(m) != ':' && r.Has(m - 1)) r.cells[m - 1].code[0] = ':';
  }

  // Gives a long line of type 11 or 13 back to the numbers when its tail looks like one. With 10
  // cells behind m, at least 7 must be number-like and at most 3 may be confident other Chinese
  // characters.
  if ((IsVertical(line) || ctx->chsCharNum > half) && e - m - 1 > 6 && (line->tag == 11 || line->tag == 13)) {
    i32 numberLike = 0;
    i32 others = 0;
    for (i32 k = m + 1; k < e; k++) {
      const u16 c = r.C(k);
      if (IsDigit(c) || Is(c, u"()Xx-+一二三四五六七八九"))
        numberLike++;
      else if (c > kFirstChinese && r[k].conf > 25)
        others++;
    }
    if (numberLike >= 7 && numberLike >= 3 * (e - m - 1) / 4 && others <= 3) line->tag = 3;
  }

  // Read after the test above, so a line just changed to 3 is converted as well.
  const i32 t = line->tag;
  if ((t >= 3 && t <= 8) || t == 12) L.ConvertNumber(m);

  // Extends trust to characters touching the label from the left, up to four cells, as long as
  // each gap is no wider than the character to its right. In 移动电话 this covers 动 and then 移.
  if (line->tag != 13 && m - 3 >= start && r.C(m - 3) > 254 &&
      r[m - 2].box.left - r[m - 3].box.right <= SpanW(r[m - 2].box)) {
    for (i32 k = m - 3; k >= start && k >= m - 6 && r.C(k) > 254; k--) {
      if (r[k + 1].box.left - r[k].box.right > SpanW(r[k + 1].box)) break;
      r.cells[k].conf = 80;
    }
  }
}

namespace {

bool HasAddressWord(const CellRange& r, i32 s, i32 e) {
  for (i32 i = s; i < e; i++) {
    const u16 c = r.C(i);
    if (Is(c, u"区區号室市座弄栋楼樓號街路国")) return true;
    if (i + 1 < e && ((c == u'大' && r.C(i + 1) == u'厦') || (c == u'广' && r.C(i + 1) == u'场'))) return true;
  }
  return false;
}

bool IsDash(u16 c) { return c == '_' || c == '-'; }

// In a vertical line the inner dashes are replaced. Elsewhere an inner dash must stand between two
// codes above 255, so 12-34 keeps its dash, while one at either end of the line is replaced
// regardless.
void Dashes(CellRange& r, const LayoutNode* line, i32 s, i32 e) {
  if (IsVertical(line)) {
    for (i32 i = e - 2; i >= s + 1; i--) {
      if (IsDash(r.C(i))) r.cells[i].code[0] = kOne;
    }
    return;
  }
  if (IsDash(r.C(s))) r.cells[s].code[0] = kOne;
  if (IsDash(r.C(e - 1))) r.cells[e - 1].code[0] = kOne;
  for (i32 i = e - 2; i >= s + 1; i--) {
    if (IsDash(r.C(i)) && r.C(i - 1) > 255 && r.C(i + 1) > 255) r.cells[i].code[0] = kOne;
  }
}

// Works from right to left, so a cell turned Chinese here no longer counts as a Latin neighbour
// for the cell before it.
void RereadLatin(EnginePara* para, CellRange& r, i32 s, i32 e) {
  for (i32 i = e - 1; i >= s; i--) {
    CharCell& c = r.cells[i];
    const u16 code = c.code[0];
    if (IsCjk(code)) continue;
    if (code == 'I' && Is(r.C(i + 1), u"业机程") && i + 1 < e) {
      c.code[0] = u'工';
      continue;
    }
    const bool leftLatin = i > s && !IsCjk(r.C(i - 1)) && r[i - 1].conf > 25;
    const bool rightLatin = i + 1 < e && !IsCjk(r.C(i + 1)) && r[i + 1].conf > 25;
    // The round shapes are held to a lower limit: between Chinese characters an n at 50 is read
    // again, an o at 50 is not.
    const i32 limit = Is(code, u"D0oO") ? 37 : 74;
    const bool reread = c.conf <= 25 || ((c.conf <= limit || code == '+') && !leftLatin && !rightLatin);
    if (!reread) continue;
    CharCell copy = c;
    ChsCharRecog(para, &copy, 0);
    // The new reading must beat 25 and three quarters of the old confidence: against 60 it needs
    // 46. A plus sign is replaced whatever the result.
    if (code == '+' || (copy.conf > 25 && copy.conf > 3 * c.conf / 4)) c = copy;
  }
}

// One place word and one building word make an address: 中山路5号 scores 路 as place and 号 as building,
// the latter because a confident digit precedes it.
void AddressTest(const CellRange& r, LayoutNode* line, i32 s, i32 e) {
  i32 place = 0;
  i32 building = 0;
  for (i32 i = e - 1; i >= s + 1; i--) {
    const u16 c = r.C(i);
    const u16 p = r.C(i - 1);
    if (Is(c, u"区區国市街路")) place++;
    if (Is(c, u"号號室层座弄栋楼樓") && (IsUpper(p) || IsDigit(p)) && r[i - 1].conf > 25) building++;
  }
  if (place >= 3 || (place >= 1 && building >= 1) || building >= 2) line->tag = 11;
}

}  // namespace

void ProcessChineseLine(EnginePara* para, LayoutNode* line, i32 lineIndex) {
  if (para == nullptr || line == nullptr || lineIndex < 0 || lineIndex + 1 >= kMaxLines) return;
  LayoutContext* ctx = &para->layout;
  CellRange r(ctx);
  const i32 s = ctx->lineStart[lineIndex];
  i32 e = ctx->lineStart[lineIndex + 1];
  if (s < 0 || e > r.count || s >= e) return;

  i32 labels = 0;
  if (line->tag == 13 && e - s > 3) {
    for (i32 i = e - 3; i >= s + 1; i--) {
      // A gap on both sides is required, so a colon set tight against its neighbours starts no
      // label search.
      if (r.C(i) == ':' && r[i].box.left - r[i - 1].box.right > 1 && r[i + 1].box.left - r[i].box.right > 1) {
        FindChsKeyword(para, line, i);
        labels++;
      }
    }
    // Labels without an address word mean a line of contact data: it loses its Chinese flag and
    // skips the clean-up below.
    if (labels > 0 && !HasAddressWord(r, s, e)) {
      ctx->isChineseLine[lineIndex] = 0;
      return;
    }
  }
  Dashes(r, line, s, e);
  // With a label found, this point is reached only if an address word was present, so a single
  // label makes the line an address and replaces the tag the label gave.
  if (labels == 1) line->tag = 11;

  if (IsHorizontal(line)) {
    const i32 before = e;
    CombineChsChar(para, line, s, &e);
    BreakAdheredChsChar(para, line, s, &e);
    // The net change moves every later start, including this line's end. Two merges and one cut
    // give -1; without the shift the following lines would begin at the wrong cell.
    const i32 moved = e - before;
    if (moved != 0) {
      for (i32 k = lineIndex + 1; k <= ctx->lineCount && k < kMaxLines; k++) ctx->lineStart[k] += moved;
    }
    r = CellRange(ctx);
  }
  RereadLatin(para, r, s, e);
  for (i32 i = e - 1; i >= s; i--) {
    const CharCell& c = r[i];
    if (IsLower(c.code[0]) || (IsUpper(c.code[0]) && c.conf < 50)) ChangeCharacterToNumeric(para, i);
  }
  for (i32 i = e - 1; i >= s + 1; i--) {
    const CharCell& p = r[i - 1];
    if (r.C(i) > 255 && r[i].conf <= 25 && (IsUpper(p.code[0]) || IsDigit(p.code[0])) && p.conf > 25) {
      RecogChsBehindNum(para, i);
    }
  }
  AddressTest(r, line, s, e);
  CorrectFrequentCharacter(para, s, e);
}
