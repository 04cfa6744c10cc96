// The re-cut of low-confidence Latin boxes over every horizontal line: the
// in-line cuts and merges, a dictionary and noise check, then the splitter
// for each box still low.
#include <algorithm>
#include <cstring>

#include "classify/char_recog.h"
#include "classify/word_dict.h"
#include "linerec/cell_array.h"
#include "linerec/colon_split.h"
#include "linerec/keyword_line_type.h"
#include "linerec/label_cells.h"
#include "linerec/linerec.h"
#include "linerec/recut.h"
#include "records/box_bounds.h"
#include "segment/split_context.h"

namespace {

// The patch handed to the splitter lies in the second half of the recogniser's image buffer.
// GetDataSeg writes it there and SplitFlagged passes the same address on.
constexpr i32 kPatchOffset = kCharImageBytes / 2;
constexpr i32 kStopCode = 780;
// Size of the flag array of one word; characters past the 40th are not flagged and so are not
// split.
constexpr i32 kMaxFlags = 40;
// Once a word has grown past 30 cells its remaining flagged boxes are stepped over uncut.
constexpr i32 kMaxCutWord = 30;
constexpr u16 kDictConf = 75;
constexpr u16 kNumberConf = 80;

// Runs before any cut. Narrow cells of a number line are lifted to 80 so that weak digits are less
// open to the low-confidence steps that follow. Narrow means under three quarters of the height: a
// cell 20 high is lifted up to width 14, but not at 15.
void ProtectNumberLine(LayoutContext* ctx, const LayoutNode* line, i32 k, i32 start, i32 end) {
  // A number tag is enough by itself. Without one the line must be at most 47 high, not be an
  // address and pass IsNumLine.
  const bool numeric = NumberTag(line->tag) || (ctx->lineHeight[k] <= 47 && line->tag != FIELD_ADDRESS &&
                                                IsNumLine(ctx->cells, start, end) != 0);
  if (!numeric) return;
  for (i32 i = start; i < end && i < ctx->cellCount; i++) {
    CharCell& c = ctx->cells[i];
    if (c.conf < kNumberConf && CellWidth(c) < CellHeight(c) * 3 / 4) c.conf = kNumberConf;
  }
}

// RecutLine compares the count of these with 0 only, so a line made up of nothing but thin
// strokes, dots, brackets and low cells is blanked as noise.
bool Normal(const CharCell& c) {
  if (HasLowConf(&c) || In(c.code[0], u"I1il,.()")) return false;
  return !(c.conf > 75 && In(c.code[0], u"WmMw"));
}

// Raises dictionary words and counts the line's normal characters.
i32 DictionaryAndNoise(EnginePara* para, LayoutNode* line, i32 start, i32* end) {
  LayoutContext* ctx = &para->layout;
  CharCell* cells = ctx->cells;
  i32 normal = 0;
  i32 f = start;
  for (i32 w = 0; w < line->count && w < 40; w++) {
    LayoutNode* word = line->child[w];
    // During this pass the word's tag holds the index of its first cell, not a field type.
    word->tag = f;
    const i32 n = word->count;
    // At most 19 letters fit, which leaves the last byte of the buffer as the terminating zero.
    if (n >= 4 && n <= 19 && f + n <= ctx->cellCount) {
      char letters[20] = {};
      bool whole = true;
      for (i32 i = 0; i < n && whole; i++) {
        const CharCell& c = cells[f + i];
        // One unread cell, or a doubtful one more than twice as wide as high, keeps the word from
        // the dictionary, since its letters cannot be relied on.
        whole = c.conf != 0 && !(c.conf <= 24 && CellWidth(c) > 2 * CellHeight(c));
        letters[i] = static_cast<char>(c.code[0] & 0xFF);
      }
      if (whole && ctx->templateCard != nullptr && EngWordInDict(ctx->templateCard, n, letters)) {
        // The maximum makes sure that a cell read with more than 75 is not lowered.
        for (i32 i = f; i < f + n; i++) cells[i].conf = std::max(cells[i].conf, kDictConf);
      }
    }
    // Counted after the dictionary step, so letters it has just raised are judged by their new
    // confidence.
    for (i32 i = f; i < f + n && i < ctx->cellCount; i++) {
      if (Normal(cells[i])) normal++;
    }
    f += n;
  }
  *end = f;
  return normal;
}

// Flags the word's low characters; a "www." start is kept as it reads.
bool FlagWord(LayoutContext* ctx, const LayoutNode* line, i32 w, i32 f, bool* flags) {
  const LayoutNode* word = line->child[w];
  const bool lastWord = w == line->count - 1;
  bool any = false;
  for (i32 p = 0; p < word->count && f + p < ctx->cellCount; p++) {
    const i32 i = f + p;
    if (!lastWord && In(CodeAt(ctx, i), u"wW") && In(CodeAt(ctx, i + 1), u"wW") && In(CodeAt(ctx, i + 2), u"wW") &&
        In(CodeAt(ctx, i + 3), u",.")) {
      for (i32 q = i; q < i + 3; q++) ctx->cells[q].conf = kDictConf;
      // With the loop's own step this passes all three letters. In a word with fewer than two
      // cells left, p moves by one.
      if (word->count - p - 1 >= 2) p += 2;
      continue;
    }
    if (p < kMaxFlags && HasLowConf(&ctx->cells[i])) {
      flags[p] = true;
      any = true;
    }
  }
  return any;
}

// Hands each flagged box to the splitter; the new count of the word.
i32 SplitFlagged(EnginePara* para, const LayoutNode* word, i32 f, const bool* flags) {
  LayoutContext* ctx = &para->layout;
  CharCell items[kSplitItemCapacity];
  // l walks the live cells while i walks the flags, which belong to the word as it was before any
  // split. When box 1 of a five-cell word at f becomes three pieces, n goes from 5 to 7 and flag 2
  // is matched with cell f + 4.
  i32 l = f;
  i32 n = word->count;
  for (i32 i = 0; i < word->count && i < kMaxFlags; i++) {
    if (n > kMaxCutWord || !flags[i] || l >= ctx->cellCount) {
      l++;
      continue;
    }
    std::memset(items, 0, sizeof(items));
    items[0] = ctx->cells[l];
    // Without a patch there is nothing to cut, so the box stays whole and counts as one cell.
    if (GetDataSeg(para, &items[0]) != 1) {
      l++;
      continue;
    }
    // The width, right - left - 1, must equal the row length GetDataSeg used for the patch, or the
    // rows would be read askew.
    SplitContext split{items, items[0].box.right - items[0].box.left - 1, items[0].box.left, items[0].box.top,
                       1,     para->recog.image + kPatchOffset,           &para->recog,      &para->recog.record};
    // Copied before the split, which works on the item array itself; MendCuts still needs the
    // uncut box.
    const CharCell whole = items[0];
    SegmentEngChar(&split, 0);
    MendCuts(&split, whole);
    // The pieces are bounded in the block the box was copied from.
    GetDataChar(ctx, &ctx->cells[l]);
    // PutPieces gives 1 when it left the box alone, so n then stays the same and l moves to the
    // next cell.
    const i32 p = PutPieces(ctx, l, items, split.count);
    n += p - 1;
    l += p;
  }
  return n;
}

// The line's cuts and checks; false when the card reached the cell limit.
bool RecutLine(EnginePara* para, LayoutNode* line, i32 k, i32 start) {
  LayoutContext* ctx = &para->layout;
  // The line's end is still the one set when it was placed; the two calls below may change the
  // number of cells.
  ProtectNumberLine(ctx, line, k, start, ctx->lineStart[k + 1]);
  SegCharInLine(para, line, start);
  CombineCharacter(para, line, start);
  i32 end = start;
  const i32 normal = DictionaryAndNoise(para, line, start, &end);
  // The end is taken again from the word counts, because the cuts and merges may have changed
  // them.
  ctx->lineStart[k + 1] = end;
  // The cells are emptied but not removed, so word counts and the starts of later lines still
  // hold.
  if (normal == 0) {
    for (i32 i = start; i < end && i < ctx->cellCount; i++) {
      ctx->cells[i].code[0] = 0;
      ctx->cells[i].conf = 0;
    }
    return true;
  }
  i32 f = start;
  for (i32 w = 0; w < line->count && w < 40; w++) {
    LayoutNode* word = line->child[w];
    // Set a second time, since a split in an earlier word moves the first cell of each word after
    // it.
    word->tag = f;
    bool flags[kMaxFlags] = {};
    if (FlagWord(ctx, line, w, f, flags)) {
      const i32 n = SplitFlagged(para, word, f, flags);
      if (ctx->cellCount > kCellLimit - 1) return false;
      word->count = n;
    }
    f += word->count;
  }
  // Covers the cells the splits have added; SegLowConfChar takes the next line's first cell from
  // here.
  ctx->lineStart[k + 1] = f;
  return true;
}

// v held to [lo, hi]; lo when the range is empty.
i16 Within(i16 v, i16 lo, i16 hi) { return std::max(lo, std::min(v, hi)); }

// A box exactly as high as it is wide still counts as horizontal.
bool Horizontal(const LayoutNode* line) { return line->box.bottom - line->box.top <= line->box.right - line->box.left; }

}  // namespace

// Puts the pieces in the place of cell at and gives the number of cells that now stand there. The
// result is 1, with the cell unchanged, for fewer than two pieces, no items, an index out of range
// or a failed insertion.
i32 PutPieces(LayoutContext* ctx, i32 at, const CharCell* items, i32 count) {
  const i32 p = std::min(count, kSplitItemCapacity);
  if (p < 2 || items == nullptr || at < 0 || at >= ctx->cellCount) return 1;
  // Some cuts give a piece more room than the box had; the box's own
  // pixels are all the splitter saw, so no piece may reach past them.
  const BoundBox whole = ctx->cells[at].box;
  // One slot fewer than the pieces is opened, as the first piece overwrites the old cell. Nothing
  // has been written yet if this fails.
  if (!InsertCells(ctx, at + 1, p - 1)) return 1;
  for (i32 q = 0; q < p; q++) {
    CharCell& cell = ctx->cells[at + q];
    cell = items[q];
    BoundBox& b = cell.box;
    b.left = Within(b.left, whole.left, whole.right);
    // Held to the new left edge, not the old one, so the box cannot turn inside out. In a box from
    // 10 to 30, a piece from 33 to 36 becomes 30 to 30 and is not bounded below.
    b.right = Within(b.right, b.left, whole.right);
    b.top = Within(b.top, whole.top, whole.bottom);
    b.bottom = Within(b.bottom, b.top, whole.bottom);
    // Box edges lie just outside the pixels, so edges only 1 apart hold none.
    if (b.right - b.left > 1 && b.bottom - b.top > 1) BoundCharBoxChar(ctx, &cell);
  }
  return p;
}

// Copies the pixels inside the cell's box into the patch, row after row with no padding, and gives
// 1 when the patch is filled. The cell is only read.
i32 GetDataSeg(EnginePara* para, const CharCell* cell) {
  if (para == nullptr || cell == nullptr || para->recog.image == nullptr) return 0;
  // The edges themselves are left out: top 10 and bottom 31 give the 20 rows 11 to 30.
  const i32 h = cell->box.bottom - cell->box.top - 1;
  const i32 w = cell->box.right - cell->box.left - 1;
  if (h <= 0 || w <= 0 || h > 192 || w >= 256) return 0;
  LayoutContext* ctx = &para->layout;
  // Must come before blockX, blockY and blockPixels are used, as those describe the block this
  // cell is read from.
  if (GetDataChar(ctx, cell) != 1 || ctx->blockPixels == nullptr) return 0;
  u8* out = para->recog.image + kPatchOffset;
  for (i32 y = 0; y < h; y++) {
    const i32 by = cell->box.top + 1 + y - ctx->blockY;
    for (i32 x = 0; x < w; x++) {
      const i32 bx = cell->box.left + 1 + x - ctx->blockX;
      // A box may reach past its block; those pixels become 255, so every byte of the patch is
      // written.
      const bool inside = by >= 0 && by < ctx->blockHeight && bx >= 0 && bx < ctx->blockWidth;
      out[y * w + x] = inside ? ctx->blockPixels[by * ctx->blockWidth + bx] : 255;
    }
  }
  return 1;
}

// Walks all lines of all blocks with two running positions: lineIndex numbers the lines over the
// whole card, and f is the first cell of the next line. Both must also move for lines that are not
// cut, or later lines would be matched with the wrong cells.
i32 SegLowConfChar(EnginePara* pPara) {
  if (pPara == nullptr) return 0;
  LayoutContext* ctx = &pPara->layout;
  ctx->lineIndex = 0;
  i32 f = 0;
  for (i32 b = 0; b < ctx->textBlockCount && b < kMaxBlocks; b++) {
    TextBlock* block = ctx->textBlocks[b];
    if (block == nullptr) continue;
    for (i32 j = 0; j < block->lineCount && j < 30; j++) {
      const i32 k = ctx->lineIndex;
      // Entry k + 1 of the line starts is written for each line, so one more entry than the line
      // itself must exist.
      if (k + 1 >= kMaxLines) return 0;
      LayoutNode* line = block->line[j];
      const i32 start = f;
      f = PlaceLine(ctx, line, k, f);
      if (line->count > 0 && ctx->isChineseLine[k] == 0 && Horizontal(line)) {
        if (!RecutLine(pPara, line, k, start)) return kStopCode;
        // Read back because the cuts may have moved the line's end.
        f = ctx->lineStart[k + 1];
        const i32 parts = SeparateLineByColon(pPara);
        if (parts >= 2) {
          // Steps over the parts the colon split made, so they are not cut again. With three
          // parts, j and lineIndex each move by 2 here and by 1 at the end of the round.
          j += parts - 1;
          ctx->lineIndex += parts - 1;
        } else if (line->tag == FIELD_OTHER && IsUsAddressLine(line, ctx->cells, start)) {
          line->tag = FIELD_ADDRESS;
        }
      }
      ctx->lineIndex++;
    }
  }
  return 0;
}

// Case matters. The entries after "WY" are forms with a look-alike character, such as "0H" with a
// zero or "Hl" with a small l.
i32 IsUSStateAcronym(u16 first, u16 second) {
  static const char* const kPairs[] = {
      "AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA", "ID", "IL", "IN", "KS", "KY",
      "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH",
      "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY", "0H", "0K", "0R",
      "C0", "M0", "Hi", "Hl", "Mi", "Ml", "Ri", "Rl", "Wi", "Wl", "iA", "iD", "iL", "iN", "lA", "lD", "lL", "lN"};
  for (const char* pair : kPairs) {
    if (first == static_cast<u8>(pair[0]) && second == static_cast<u8>(pair[1])) return 1;
  }
  return 0;
}

// Looks for a two-letter state word with mostly letters before it and mostly digits behind. In
// "San Jose CA 95131" from cell 0, "CA" stands at 7, all 7 cells before it are letters, and the
// tail has 5 digits out of 5, so the result is 1.
i32 IsUsAddressLine(const LayoutNode* line, const CharCell* cells, i32 firstCell) {
  if (line == nullptr || cells == nullptr || firstCell < 0) return 0;
  const i32 words = std::min(line->count, 40);
  i32 pos = firstCell;
  // pos is moved in the loop header, so it stays on the word's first cell whichever test skips the
  // word.
  for (i32 i = 0; i < words; pos += line->child[i]->count, i++) {
    if (i < 2 || i == words - 1 || pos <= firstCell + 4 || line->child[i]->count != 2) continue;
    if (pos + 1 >= kMaxCells || !IsUSStateAcronym(cells[pos].code[0], cells[pos + 1].code[0])) continue;
    const i32 from = std::max(firstCell, pos - 10);
    i32 letters = 0;
    for (i32 c = from; c < pos; c++) letters += IsLatinLetter(cells[c].code[0]) ? 1 : 0;
    if (letters <= (pos - from) / 2) continue;
    i32 tail = 0;
    // Takes up to three words, stopping once more than four cells are gathered, so a postcode read
    // in pieces is still judged whole.
    for (i32 t = i + 1; t < words && t <= i + 3 && tail <= 4; t++) tail += line->child[t]->count;
    if (tail <= 4 || pos + 2 + tail > kMaxCells) continue;
    i32 digits = 0;
    for (i32 c = pos + 2; c < pos + 2 + tail; c++) digits += IsDigit(cells[c].code[0]) ? 1 : 0;
    if (digits > tail / 2) return 1;
  }
  return 0;
}
