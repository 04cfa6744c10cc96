// Merging the boxes of one Chinese character that layout cut apart at a
// blank column: a merge is kept when the merged box reads better.
#include <algorithm>

#include "linerec/chs_box.h"
#include "linerec/chs_box_reading.h"
#include "linerec/line_edit.h"

namespace {

struct Merger : ChsBoxLine {
  // The reading replaces cell into, and cell gone (after into) leaves the
  // array; false, with nothing changed, when gone cannot be removed.
  bool Take(i32 into, const CharCell& reading, i32 gone) {
    if (!RemoveLineCell(ctx, line, gone, end)) return false;
    Cell(into) = reading;
    return true;
  }

  // The backward merge of cells a - 1 and a; true when merged.
  bool Backward(i32 a) {
    const CharCell& p = Cell(a - 1);
    const CharCell& c = Cell(a);
    if (SpanOf(a - 1, a) > size.H || !(c.conf < 38 || p.conf <= 37)) return false;
    CharCell reading = ReadChinese(para, p, Spanning(p.box, c.box));
    if (p.conf >= 25 && c.conf >= 25 && reading.conf < p.conf && reading.conf < c.conf) return false;
    if (IsLeftRightSeparateChs(reading.code[0]) != 0) {
      reading.conf = std::max<u16>(reading.conf, 26);
    } else if (reading.conf <= 25) {
      if (!(p.conf < reading.conf && c.conf < reading.conf)) return false;
      reading.conf = 26;
    }
    return Take(a - 1, reading, a);
  }

  // The forward merge of cell a with the cells after it in its word, up
  // to last (the word's end, or the line's when that comes first).
  bool Forward(i32 a, i32 last) {
    const CharCell& c = Cell(a);
    const CharCell& n = Cell(a + 1);
    const i32 pairWidth = SpanOf(a, a + 1) - 1;
    if (pairWidth > size.H && !(pairWidth <= 5 * size.H / 4 && c.conf <= 24 && n.conf <= 24)) return false;
    if (a + 2 < last && SpanOf(a, a + 2) <= size.H) {
      const CharCell reading = ReadChinese(para, c, Spanning(Spanning(c.box, n.box), Cell(a + 2).box));
      if (reading.conf > 50 && Take(a, reading, a + 2)) return RemoveLineCell(ctx, line, a + 1, end);
    }
    if (!(c.conf < 38 || n.conf < 38)) return false;
    const CharCell reading = ReadChinese(para, c, Spanning(c.box, n.box));
    if (c.conf > 24 && n.conf > 24 && reading.conf < c.conf && reading.conf < n.conf) return false;
    if (IsLeftRightSeparateChs(reading.code[0]) != 0 || reading.conf > 25 ||
        (c.conf < reading.conf && n.conf < reading.conf && SpanOf(a, a + 1) <= size.H)) {
      return Take(a, reading, a + 1);
    }
    return false;
  }

  void InWord(LayoutNode* word) {
    i32 a = word->tag;
    while (word->count > 1 && a < word->tag + word->count && a < *end) {
      const i32 first = word->tag;
      const i32 wordEnd = std::min(word->tag + word->count, *end);
      const CharCell& c = Cell(a);
      if (c.conf > 25) {
        if (IsBracket(c.code[0])) {
          const bool pair = a + 1 < wordEnd && IsBracket(Cell(a + 1).code[0]) && Cell(a + 1).conf > 25;
          a += pair ? 2 : 1;
          continue;
        }
        const bool near = (a + 1 < wordEnd && SpanOf(a, a + 1) <= size.H) || (a > first && SpanOf(a - 1, a) <= size.H);
        if (!near) {
          a++;
          continue;
        }
      }
      if (a + 1 < wordEnd && Forward(a, wordEnd)) continue;
      if (a > first && Backward(a)) {
        a--;
        continue;
      }
      a++;
    }
  }

  // A lone one-cell word and the first cell of the next word.
  void BetweenWords() {
    for (i32 w = 0; w + 1 < line->count; w++) {
      const LayoutNode* word = line->child[w];
      const LayoutNode* next = line->child[w + 1];
      if (word->count != 1 || next->count < 1) continue;
      const i32 j = word->tag;
      if (j + 1 >= *end) continue;
      const CharCell& c = Cell(j);
      const CharCell& d = Cell(j + 1);
      if (c.conf > 24 && d.conf > 24 && c.code[0] >= kFirstChinese && d.code[0] >= kFirstChinese) continue;
      const i32 gap = d.box.left - c.box.right;
      if (gap >= SpanW(c.box) || gap >= SpanW(d.box) || SpanOf(j, j + 1) >= size.H) continue;
      if (j + 2 < *end && gap >= 5 * (Cell(j + 2).box.left - d.box.right) / 4) continue;
      CharCell reading = ReadChinese(para, c, Spanning(c.box, d.box));
      if (c.conf >= 25 && d.conf >= 25 && reading.conf < c.conf && reading.conf < d.conf) continue;
      if (IsLeftRightSeparateChs(reading.code[0]) != 0) {
        reading.conf = std::max<u16>(reading.conf, 26);
      } else if (reading.conf <= 25) {
        if (!(c.conf < reading.conf && d.conf < reading.conf)) continue;
        reading.conf = 26;
      }
      (void)Take(j, reading, j + 1);
    }
  }

  // A point hard against its left neighbour is part of it.
  void Points(i32 start) {
    for (i32 p = start + 1; p < *end; p++) {
      const CharCell& pt = Cell(p);
      if (pt.code[0] != '.' && pt.code[0] != ',') continue;
      CharCell& left = Cell(p - 1);
      if (pt.box.left - left.box.right > 2) continue;
      BoundBox box = left.box;
      box.right = pt.box.right;
      const CharCell reading = ReadChinese(para, left, box);
      if (reading.conf < 30) continue;
      left = reading;
      EraseCell(Cell(p));
    }
  }
};

}  // namespace

i32 IsLeftRightSeparateChs(u16 code) { return code == u'北' || code == u'外' ? 1 : 0; }

void CombineChsChar(EnginePara* para, LayoutNode* line, i32 start, i32* end) {
  if (para == nullptr || line == nullptr || end == nullptr || para->layout.cells == nullptr) return;
  LayoutContext* ctx = &para->layout;
  if (SpanW(line->box) < 3 * SpanH(line->box) / 2) return;
  if (start < 0 || *end > std::min(ctx->cellCount, kMaxCells) || start >= *end) return;
  Merger m{{para, ctx, line, end, LineSizes(ctx)}};
  for (i32 w = 0; w < std::min(line->count, 40); w++) {
    if (line->child[w]->count > 1) m.InWord(line->child[w]);
  }
  m.BetweenWords();
  m.Points(start);
}
