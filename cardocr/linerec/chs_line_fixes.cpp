// Character-level fixes of Chinese lines: address characters preferred,
// letters that stand for digits, and the character behind a number.
#include "classify/char_recog.h"
#include "linerec/chs_line.h"
#include "linerec/line_cells.h"
#include "records/box_bounds.h"

namespace {

// Settles single characters of a Chinese line from what the cell already holds or from a narrow
// re-read. Two functions look through the stored candidates for an address character or a digit,
// one re-reads a cell among a few classes, and one looks for the row where a box can be cut. They
// work in place on the shared cells and do not depend on each other.
bool IsAddressChar(u16 c) {
  for (const char16_t* p = u"区區号室市座弄栋楼樓號街路"; *p != 0; p++) {
    if (c == static_cast<u16>(*p)) return true;
  }
  return false;
}

}  // namespace

i16 FindHoriBreakPoint(LayoutContext* ctx, const CharCell* cell) {
  if (ctx == nullptr || cell == nullptr) return 0;
  const BoundBox& b = cell->box;
  const i32 mid = (b.top + b.bottom) / 2;
  if (GetDataChar(ctx, cell) == 0 || ctx->blockPixels == nullptr) return static_cast<i16>(mid);
  // A row is blank if none of its pixels inside the block is 0; what lies outside the block counts
  // as blank.
  auto blank = [&](i32 row) {
    const i32 y = row - ctx->blockY;
    if (y < 0 || y >= ctx->blockHeight) return true;
    for (i32 x = b.left; x < b.right; x++) {
      const i32 col = x - ctx->blockX;
      if (col < 0 || col >= ctx->blockWidth) continue;
      if (ctx->blockPixels[static_cast<size_t>(y) * ctx->blockWidth + col] == 0) return false;
    }
    return true;
  };
  // Searches outward from the middle over a quarter of the height each way. For a box from 0 to 40
  // the rows are 20, 21, 19, 22 and so on, down to 11. If none is blank, the middle is used.
  for (i32 i = 0; i < (b.bottom - b.top) / 4; i++) {
    if (blank(mid + i)) return static_cast<i16>(mid + i);
    if (i > 0 && blank(mid - i)) return static_cast<i16>(mid - i);
  }
  return static_cast<i16>(mid);
}

void CorrectFrequentCharacter(EnginePara* para, i32 first, i32 end) {
  if (para == nullptr) return;
  CellRange r(&para->layout);
  if (end > r.count) end = r.count;
  for (i32 i = end - 1; i > first && i >= 0; i--) {
    CharCell& c = r.cells[i];
    // Only an unsure Chinese code with alternatives is replaced, and one that is already an
    // address character stays. The cell at first is not visited.
    if (c.code[0] < 256 || c.conf > 49 || IsAddressChar(c.code[0]) || c.nCand < 2) continue;
    for (i32 j = 1; j <= 3 && j < c.nCand; j++) {
      if (IsAddressChar(c.code[j])) {
        c.code[0] = c.code[j];
        break;
      }
    }
  }
}

void ChangeCharacterToNumeric(EnginePara* para, i32 index) {
  if (para == nullptr) return;
  CellRange r(&para->layout);
  if (!r.Has(index)) return;
  CharCell& c = r.cells[index];
  // A digit or bracket among the next three candidates goes before the fixed table, so an S with 5
  // as a candidate becomes 5, while without it the S stays.
  for (i32 j = 1; j < c.nCand && j < 4; j++) {
    const u16 k = c.code[j];
    if (IsDigit(k) || k == '(' || k == ')') {
      c.code[0] = k;
      return;
    }
  }
  switch (c.code[0]) {
    case 'l':
    case 'I':
    case '\\': c.code[0] = '1'; break;
    case 'C':
    case 'o':
    case 'D':
    case 'c': c.code[0] = '0'; break;
    case 'z':
    case 'Z': c.code[0] = '2'; break;
    case 'T': c.code[0] = '7'; break;
    case 'B': c.code[0] = '8'; break;
    default: break;
  }
}

u16 RecogChsBehindNum(EnginePara* para, i32 index) {
  static constexpr u16 kClasses[] = {4, 45, 62, 341, 377, 318, 321, 5040, 140, 5053};
  if (para == nullptr) return 0;
  CellRange r(&para->layout);
  if (!r.Has(index)) return 0;
  CharCell& c = r.cells[index];
  const u16 code = ChsListRecog(para, &c, kClasses, static_cast<i32>(sizeof kClasses / sizeof *kClasses));
  // A failed reading keeps the old code instead of erasing the cell.
  if (code != 0) c.code[0] = code;
  return code;
}
