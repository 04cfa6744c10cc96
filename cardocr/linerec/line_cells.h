// Shared reads of the first pass's records: the card's cells and the
// current line's statistics.
#pragma once
#include "records/card_records.h"
#include "records/char_classes.h"

inline constexpr u16 kFirstChinese = 0x4E00;
inline constexpr u16 kOne = 0x4E00;  // the Chinese numeral one, a flat stroke

// The current line's slot of the per-line arrays, or -1 when out of range.
inline i32 LineSlot(const LayoutContext* ctx) {
  return ctx->lineIndex >= 0 && ctx->lineIndex < kMaxLines ? ctx->lineIndex : -1;
}
inline i32 CurLineHeight(const LayoutContext* ctx) {
  const i32 s = LineSlot(ctx);
  return s < 0 ? 0 : ctx->lineHeight[s];
}
inline i32 CurLineCharWidth(const LayoutContext* ctx) {
  const i32 s = LineSlot(ctx);
  return s < 0 ? 0 : ctx->lineCharWidth[s];
}

// Cell count of a line: the sum of its words' counts.
inline i32 LineCellCount(const LayoutNode* line) {
  i32 n = 0;
  for (i32 w = 0; w < line->count && w < 40; w++) n += line->child[w]->count;
  return n;
}

// An erased cell keeps its place with no width.
inline void EraseCell(CharCell& c) {
  c.code[0] = 0;
  c.conf = 0;
  c.box.left = c.box.right;
}

// Bounded access to the cells in use: an index outside them reads as an
// empty cell and takes no writes.
struct CellRange {
  CharCell* cells;
  i32 count;

  explicit CellRange(LayoutContext* ctx)
      : cells(ctx != nullptr ? ctx->cells : nullptr),
        count(ctx == nullptr || ctx->cells == nullptr ? 0 : (ctx->cellCount < kMaxCells ? ctx->cellCount : kMaxCells)) {
  }
  bool Has(i32 i) const { return i >= 0 && i < count; }
  const CharCell& operator[](i32 i) const {
    static const CharCell kEmpty{};
    return Has(i) ? cells[i] : kEmpty;
  }
  // The cell to write, or a scratch cell whose writes go nowhere.
  CharCell& At(i32 i) {
    scratch = CharCell{};
    return Has(i) ? cells[i] : scratch;
  }
  u16 C(i32 i) const { return (*this)[i].code[0]; }

 private:
  CharCell scratch{};
};

// A word's cell count grows past its boxes when a box is cut into several
// cells; the new child slots repeat the last box so that every slot below
// the count points at a box.
inline void GrowWord(LayoutNode* word, i32 n) {
  const i32 from = word->count;
  word->count += n;
  for (i32 k = from < 1 ? 1 : from; k < word->count && k < 40; k++) word->child[k] = word->child[k - 1];
}
