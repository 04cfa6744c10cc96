// A word of five or six digit-like characters is a postcode: its cells are
// forced to digits, and a wide weak cell is cut into the digits it holds.
#include <cstdlib>

#include "classify/char_recog.h"
#include "linerec/case_fixes.h"
#include "linerec/colon_split.h"
#include "linerec/line_cells.h"
#include "linerec/line_edit.h"

namespace {

// GetPostCode checks a word's length and content, then works through its cells from left to right.
// The word's tag must already hold its first cell index, as RepairWord sets it. A cell is changed
// in place by ChangeToNumeric or, when weak and wide beside a neighbour, cut by CutIntoDigits; a
// cut inserts cells into the shared array, so the word's count and the loop's bounds grow with it.
constexpr i32 kWordCells = 40;

bool DigitLike(const CharCell& c) {
  const u16 k = c.code[0];
  if (IsDigit(k) || k == 'l') return true;
  return (k == 'B' || k == 'D' || k == 'I' || k == 'g' || k == 'i') && c.conf <= 74;
}

// The cell cut into parts equal pieces, each read as a digit; true when all
// read well enough to replace it.
bool CutIntoDigits(EnginePara* para, const CharCell& cell, i32 parts, CharCell* out) {
  const i32 left = cell.box.left;
  const i32 w = SpanW(cell.box);
  for (i32 p = 0; p < parts; p++) {
    out[p] = CharCell{};
    out[p].box = cell.box;
    // Two halves share the middle column: a box from 10 to 31 is cut at 20 for both.
    out[p].box.left =
        static_cast<i16>(parts == 2 && p == 1 ? (cell.box.left + cell.box.right) / 2 : left + w * p / parts);
    out[p].box.right =
        static_cast<i16>(parts == 2 && p == 0 ? (cell.box.left + cell.box.right) / 2 : left + w * (p + 1) / parts);
    NumCharRecog(para, &out[p], 0);
    if (out[p].conf <= 24) return false;
  }
  if (parts == 3) return true;
  const i32 q = SpanH(out[0].box) / 4;
  return std::abs(out[0].box.top - out[1].box.top) < q && std::abs(out[0].box.bottom - out[1].box.bottom) < q;
}

}  // namespace

void GetPostCode(EnginePara* para, LayoutNode* word) {
  if (para == nullptr || word == nullptr) return;
  LayoutContext* ctx = &para->layout;
  CellRange r(ctx);
  const i32 first = word->tag;
  const i32 n = word->count;
  i32 from = first;
  i32 to = first + n;
  if (n == 7 || n == 8) {
    if (r.C(first) != '(' || r.C(first + n - 1) != ')') return;
    from++;
    to--;
  } else if (n != 5 && n != 6) {
    return;
  }
  if (from < 0 || to > r.count) return;
  i32 like = 0;
  for (i32 i = from; i < to; i++) like += DigitLike(r[i]) ? 1 : 0;
  // Five cells must all look like digits, while six may hold one that does not.
  if (to - from <= 4 || like <= 4 || (to - from) - like > 1) return;

  for (i32 i = from; i < to; i++) {
    CharCell& c = ctx->cells[i];
    const i32 w = SpanW(c.box);
    const i32 hgt = SpanH(c.box);
    if (w > 5 * hgt / 2) continue;
    if (c.conf <= 24 && !IsDigit(c.code[0]) && w > 3 * hgt / 4) {
      const bool hasPrev = i > from;
      const bool hasNext = i + 1 < to;
      const i32 prevW = hasPrev ? SpanW(ctx->cells[i - 1].box) : 0;
      const i32 nextW = hasNext ? SpanW(ctx->cells[i + 1].box) : 0;
      if ((hasPrev && w > 3 * prevW / 2) || (hasNext && w > 3 * nextW / 2)) {
        // With a height of 20 and a neighbour 10 wide, a weak cell 24 wide is cut in two and one
        // 30 wide in three.
        const bool three = w > hgt / 2 && ((hasPrev && w > 5 * prevW / 2) || (hasNext && w > 5 * nextW / 2));
        const i32 parts = three ? 3 : 2;
        CharCell pieces[3];
        // The insertion comes last, so a failed reading leaves the array and the word untouched.
        if (word->count + parts - 1 <= kWordCells && CutIntoDigits(para, c, parts, pieces) &&
            InsertCellsAt(ctx, i + 1, parts - 1)) {
          for (i32 p = 0; p < parts; p++) ctx->cells[i + p] = pieces[p];
          GrowWord(word, parts - 1);
          // Skips the new pieces: three parts move both to and i by 2.
          to += parts - 1;
          i += parts - 1;
        }
        continue;
      }
    }
    ChangeToNumeric(para, ctx->cells, i);
    c.conf = 80;
  }
}
