// Doubtful Chinese characters re-read among the partners of a sure
// neighbour, and the test of a Chinese name line.
#include "classify/char_recog.h"
#include "classify/chs_surnames.h"
#include "classify/word_dict.h"
#include "linerec/cell_array.h"
#include "linerec/vertical_chinese.h"

namespace {

constexpr u16 kLastNonChinese = 0x4DFF;

bool Chinese(const CharCell& c) { return c.code[0] > kLastNonChinese; }

// Re-reads cell i among the listed classes; true when it took the reading.
bool ReadAmong(EnginePara* para, i32 i, i32 count) {
  if (count <= 0) return false;
  CharCell copy = para->layout.cells[i];
  // The trial runs on a copy, so a reading at 30 or less leaves the cell as it was. A better one
  // replaces only the first code and conf; the other candidates stay.
  const u16 code = ChsListRecog(para, &copy, para->bigramCands, count);
  if (para->recog.record.conf <= 30) return false;
  para->layout.cells[i].code[0] = code;
  para->layout.cells[i].conf = para->recog.record.conf;
  return true;
}

}  // namespace

void ChsCorrect(EnginePara* para, i32 start, i32 end) {
  if (para == nullptr || para->layout.templateCard == nullptr || start < 0) return;
  LayoutContext* ctx = &para->layout;
  CharCell* cells = ctx->cells;
  if (end > ctx->cellCount) end = ctx->cellCount;
  for (i32 i = start; i < end; i++) {
    if (!Chinese(cells[i]) || cells[i].conf > 49) continue;
    bool done = false;
    i32 count = 0;
    if (i + 1 < end && Chinese(cells[i + 1]) && cells[i + 1].conf > 24 &&
        SearchNextCha(ctx->templateCard, i, cells, para->bigramCands, &count) == 1) {
      // Set before the reading is tried, so a list found through the next cell rules out the
      // previous one even when the reading fails. In that case a next cell at 30 is lifted to 37.
      done = true;
      if (!ReadAmong(para, i, count) && cells[i + 1].conf <= 36) cells[i + 1].conf = 37;
    }
    if (!done && i > start && Chinese(cells[i - 1]) && cells[i - 1].conf > 24 &&
        SearchPrevCha(ctx->templateCard, i, cells, para->bigramCands, &count) == 1) {
      ReadAmong(para, i, count);
    }
  }
}

i32 PossibleChineseName(EnginePara* para, i32 lineIndex, i32* weak) {
  if (para == nullptr || weak == nullptr || lineIndex < 0 || lineIndex + 1 >= kMaxLines) return 0;
  LayoutContext* ctx = &para->layout;
  const i32 s = ctx->lineStart[lineIndex];
  i32 e = ctx->lineStart[lineIndex + 1];
  if (s < 0 || e > ctx->cellCount || s >= e) return 0;
  CharCell* cells = ctx->cells;
  // A bracketed tail is left out of the name: of five cells with '(' third, e becomes s + 2 and n
  // is 2. The search starts at s + 1, so at least one cell remains.
  if (cells[e - 1].code[0] == ')') {
    for (i32 i = s + 1; i < e; i++) {
      if (cells[i].code[0] == '(') {
        e = i;
        break;
      }
    }
  }
  const i32 n = e - s;
  if (n < 2 || n > 4 || CellHeight(cells[s]) < 30) return 0;
  for (i32 i = s; i < e; i++) {
    if (!Chinese(cells[i])) return 0;
    if (i + 1 < e && cells[i].box.right == cells[i + 1].box.left) return 0;
  }
  TemplateCard* card = ctx->templateCard;
  const u16 first = card != nullptr ? SimplifiedChs(card, cells[s].code[0]) : cells[s].code[0];
  const u16 second = card != nullptr ? SimplifiedChs(card, cells[s + 1].code[0]) : cells[s + 1].code[0];
  if (n <= 3 && IsFrequentChsNameChar(first, weak)) return 1;
  if (n == 2) return 0;
  if (IsFrequentChsName(first, second)) {
    *weak = 0;
    return 1;
  }
  if (!ctx->chineseCard) return 0;
  const i32 gap = cells[s + 1].box.left - cells[s].box.right;
  if (gap <= ctx->lineHeight[lineIndex] / 2) return 0;
  // n is 3 or 4 here, so cells[s + 2] exists. For a first cell over three quarters of its
  // neighbour's height, gaps of 30 then 20 return 0, while 31 then 20 go on.
  const i32 gapAfter = cells[s + 2].box.left - cells[s + 1].box.right;
  if (CellHeight(cells[s]) > 3 * CellHeight(cells[s + 1]) / 4 && gapAfter * 3 / 2 >= gap) return 0;
  const i32 surname = IsFrequentChsNameChar(second, weak);
  *weak = 1;
  if (!surname || (first == 0x5DE5 && second == 0x7A0B)) return 0;
  // The first cell is blanked and made zero wide instead of being removed, so lineStart and the
  // word tags still hold.
  cells[s].code[0] = 0;
  cells[s].box.left = cells[s].box.right;
  cells[s].conf = cells[s + 1].conf;
  return 1;
}
