// Cutting Chinese boxes that hold more than one character: too wide in a
// horizontal line, too tall in a vertical one, or a bracket glued in front.
#include <algorithm>

#include "linerec/chs_box.h"
#include "linerec/chs_box_reading.h"
#include "linerec/line_edit.h"

namespace {

struct Breaker : ChsBoxLine {
  // Cell a becomes the given pieces; false (nothing changed) when the
  // cells or the word have no room.
  bool Replace(i32 a, const CharCell* pieces, i32 n) {
    if (n > 1 && !InsertLineCells(ctx, line, a + 1, n - 1, end)) return false;
    for (i32 k = 0; k < n; k++) Cell(a + k) = pieces[k];
    return true;
  }

  // n equal parts across the width (or the height), each read as Chinese.
  i32 Parts(i32 a, i32 n, bool across, CharCell* out) {
    const CharCell c = Cell(a);
    const BoundBox b = c.box;
    for (i32 k = 0; k < n; k++) {
      BoundBox part = b;
      if (across) {
        part.top = static_cast<i16>(b.top + (b.bottom - b.top) * k / n);
        part.bottom = static_cast<i16>(b.top + (b.bottom - b.top) * (k + 1) / n);
      } else {
        part.left = static_cast<i16>(b.left + (b.right - b.left) * k / n);
        part.right = static_cast<i16>(b.left + (b.right - b.left) * (k + 1) / n);
      }
      out[k] = ReadChinese(para, c, part);
    }
    return n;
  }

  // The box from cell from's left to cell to's right, cut at its middle.
  void Halves(i32 from, i32 to, CharCell* out) {
    const BoundBox whole = Spanning(Cell(from).box, Cell(to).box);
    const i16 mid = static_cast<i16>((whole.left + whole.right) / 2);
    BoundBox l = whole;
    l.right = mid;
    BoundBox r = whole;
    r.left = mid;
    out[0] = ReadChinese(para, Cell(from), l);
    out[1] = ReadChinese(para, Cell(to), r);
  }

  // A bracket glued before the character; true when cut off.
  bool LeadingBracket(i32 a) {
    const CharCell c = Cell(a);
    CharCell bracket = c;
    bracket.box.right = static_cast<i16>(c.box.left + (c.box.right - c.box.left) / 4);
    EngCharRecog(para, &bracket, 0);
    if (!IsBracket(bracket.code[0])) return false;
    BoundBox rest = c.box;
    rest.left = static_cast<i16>(c.box.left + (c.box.right - c.box.left) / 4);
    const CharCell pieces[2] = {bracket, ReadChinese(para, c, rest)};
    return Replace(a, pieces, 2);
  }

  // A weak neighbour and the cell re-cut at the middle of their span.
  bool WithWeakNeighbour(i32 a, i32 first, i32 last) {
    const i32 h = InnerH(Cell(a).box);
    for (i32 side = 0; side < 2; side++) {
      const i32 from = side == 0 ? a - 1 : a;
      const i32 to = side == 0 ? a : a + 1;
      if (from < first || to >= last) continue;
      const i32 other = side == 0 ? from : to;
      const i32 span = Cell(to).box.right - Cell(from).box.left;
      if (Cell(other).conf > 36 || span >= 2 * size.H || span >= 2 * h) continue;
      CharCell halves[2];
      Halves(from, to, halves);
      if (halves[0].conf <= 37) continue;
      Cell(from) = halves[0];
      Cell(to) = halves[1];
      return true;
    }
    return false;
  }

  // A character with a narrow piece of its neighbour.
  bool WithNarrowNeighbour(i32 a, i32 first, i32 last) {
    const i32 h = InnerH(Cell(a).box);
    auto narrow = [&](i32 i) {
      if (i < first || i >= last) return false;
      const i32 from = std::min(i, a);
      const i32 to = std::max(i, a);
      const i32 span = Cell(to).box.right - Cell(from).box.left;
      return InnerW(Cell(i).box) < size.W / 2 && !IsBracket(Cell(i).code[0]) && span > size.H && span < 2 * h;
    };
    CharCell halves[2];
    if (narrow(a - 1) && narrow(a + 1)) {
      Halves(a - 1, a + 1, halves);
      if (halves[0].conf > 25 && halves[1].conf > 25) {
        EraseCell(Cell(a - 1));
        Cell(a) = halves[0];
        Cell(a + 1) = halves[1];
        return true;
      }
    }
    for (i32 i : {a - 1, a + 1}) {
      if (!narrow(i)) continue;
      const i32 from = std::min(i, a);
      const i32 to = std::max(i, a);
      Halves(from, to, halves);
      if (halves[0].conf > 25 && halves[1].conf > 25) {
        Cell(from) = halves[0];
        Cell(to) = halves[1];
        return true;
      }
    }
    return false;
  }

  // Cuts cell a when it holds several characters; the cells it now takes.
  i32 Cut(i32 a, i32 first, i32 last, bool horizontal, bool tall) {
    const CharCell c = Cell(a);
    const i32 w = InnerW(c.box);
    const i32 h = InnerH(c.box);
    CharCell parts[4];
    if (horizontal && w > size.H) {
      if (2 * w > 5 * h && w > 2 * size.H) {
        const i32 n = Parts(a, w > 3 * size.H ? 4 : 3, false, parts);
        return Replace(a, parts, n) ? n : 1;
      }
      if (WithWeakNeighbour(a, first, last)) return 1;
      BoundBox box = c.box;
      CharCell halves[2];
      const i16 mid = static_cast<i16>((box.left + box.right) / 2);
      box.right = mid;
      halves[0] = ReadChinese(para, c, box);
      box = c.box;
      box.left = mid;
      halves[1] = ReadChinese(para, c, box);
      if (halves[0].conf > c.conf && c.conf < halves[1].conf && Replace(a, halves, 2)) return 2;
      return 1;
    }
    if (horizontal && w > size.W) {
      WithNarrowNeighbour(a, first, last);
      return 1;
    }
    if (tall && h >= 2 * w && w > 24) {
      const i32 n = Parts(a, 2 * h > 5 * w ? 3 : 2, true, parts);
      return Replace(a, parts, n) ? n : 1;
    }
    return 1;
  }

  // The cells cell a now takes (1 unless it was cut).
  i32 Examine(i32 a, i32 first, i32 last, bool horizontal, bool tall) {
    const CharCell& c = Cell(a);
    const i32 K = c.conf;
    const i32 w = InnerW(c.box);
    const i32 h = InnerH(c.box);
    if (K >= 63 || c.code[0] == kOne || (w <= size.H && K >= 38)) return 1;
    if (K >= 26) {
      if (h >= w) return 1;
      if (w > size.W && w < 3 * h / 2) return LeadingBracket(a) ? 2 : 1;
      if (w <= size.W || w < 3 * h / 2) return 1;
    }
    return Cut(a, first, last, horizontal, tall);
  }
};

}  // namespace

void BreakAdheredChsChar(EnginePara* para, LayoutNode* line, i32 start, i32* end) {
  if (para == nullptr || line == nullptr || end == nullptr || para->layout.cells == nullptr) return;
  LayoutContext* ctx = &para->layout;
  if (start < 0 || *end > std::min(ctx->cellCount, kMaxCells) || start >= *end) return;
  const bool horizontal = 2 * SpanH(line->box) < SpanW(line->box);
  const bool tall = 2 * SpanW(line->box) < SpanH(line->box);
  Breaker b{{para, ctx, line, end, LineSizes(ctx)}};
  for (i32 w = 0; w < std::min(line->count, 40); w++) {
    LayoutNode* word = line->child[w];
    for (i32 a = word->tag; a < word->tag + word->count && a < *end;) {
      a += b.Examine(a, word->tag, word->tag + word->count, horizontal, tall);
    }
  }
}
