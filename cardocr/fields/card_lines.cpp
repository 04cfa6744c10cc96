/*
 * Turns a card-wide line number into its block and node, and copies a line's span of cardText into
 * the next free result slot. The numbering here is a running sum of lineCount over the blocks,
 * added up afresh on each call. These walks follow the block pointers without testing them, so
 * CardLinesAreSane must have accepted the layout first, as TextCategorize sees to. RecordLine
 * joins the parts: span from lineStart, node from the numbering, and lineNum raised last.
 */
#include "fields/card_lines.h"

#include "classify/word_dict.h"
#include "fields/result_lines.h"

bool CardLinesAreSane(const LayoutContext* ctx) {
  if (ctx->textBlockCount < 1 || ctx->textBlockCount > kMaxBlocks) return false;
  i32 lines = 0;
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    if (block == nullptr || block->lineCount < 0 || block->lineCount > 30) return false;
    for (i32 l = 0; l < block->lineCount; l++) {
      const LayoutNode* line = block->line[l];
      if (line == nullptr || line->count < 0 || line->count > 40) return false;
      for (i32 w = 0; w < line->count; w++) {
        if (line->child[w] == nullptr) return false;
      }
    }
    lines += block->lineCount;
  }
  // lineStart needs one entry past the last line.
  if (lines >= kMaxLines) return false;
  // The loop includes entry number lines itself, because LineEnd of the last line reads it. Equal
  // neighbours pass, so a span may be empty.
  for (i32 i = 0; i <= lines; i++) {
    if (ctx->lineStart[i] < 0 || ctx->lineStart[i] >= kCardTextUnits) return false;
    if (i > 0 && ctx->lineStart[i] < ctx->lineStart[i - 1]) return false;
  }
  return true;
}

i32 CardLineCount(const LayoutContext* ctx) {
  i32 lines = 0;
  for (i32 b = 0; b < ctx->textBlockCount; b++) lines += ctx->textBlocks[b]->lineCount;
  return lines;
}

i32 BlockFirstLine(const LayoutContext* ctx, i32 block) {
  i32 first = 0;
  for (i32 b = 0; b < block && b < ctx->textBlockCount; b++) first += ctx->textBlocks[b]->lineCount;
  return first;
}

i32 BlockOfCardLine(const LayoutContext* ctx, i32 line) {
  if (line < 0) return -1;
  i32 first = 0;
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    const i32 count = ctx->textBlocks[b]->lineCount;
    if (line < first + count) return b;
    first += count;
  }
  return -1;
}

LayoutNode* CardLine(const LayoutContext* ctx, i32 line) {
  const i32 b = BlockOfCardLine(ctx, line);
  if (b < 0) return nullptr;
  return ctx->textBlocks[b]->line[line - BlockFirstLine(ctx, b)];
}

i32 LineTag(const LayoutContext* ctx, i32 line) {
  const LayoutNode* node = CardLine(ctx, line);
  return node != nullptr ? node->tag : -1;
}

i32 CountLongWords(const LayoutContext* ctx, i32 start, i32 end) {
  i32 words = 0;
  for (i32 j = start, w0 = start; j < end; j++) {
    if (TextAt(ctx, j) != ' ') continue;
    words += j - w0 >= 2;
    w0 = j + 1;
  }
  return words;
}

void LowerWordBytes(const LayoutContext* ctx, i32 pos, i32 n, char* out) {
  for (i32 k = 0; k < n; k++) out[k] = static_cast<char>(TextAt(ctx, pos + k) & 0xFF);
  out[n] = 0;
  GetLowerCaseString(out, n);
}

i32 CopyLineText(const LayoutContext* ctx, i32 start, i32 end, bool chinese, u16* out) {
  i32 n = 0;
  // Stopping at end - 1 leaves out the closing line feed. On a line that is not Chinese the blank
  // after the last word stays and counts in the returned length.
  for (i32 j = start; j < end - 1 && n < kMaxLineChars; j++) {
    const u16 c = TextAt(ctx, j);
    if (c == 0) continue;
    if (chinese) {
      if (c <= 32) continue;
    } else if (c == ' ') {
      const u16 next = TextAt(ctx, j + 1);
      if (next == ')' || next == ',' || next == '.' || next == ':') continue;
      if (j > 0 && TextAt(ctx, j - 1) == '(') continue;
    }
    out[n++] = c;
  }
  out[n] = 0;
  return n;
}

void FillResultLine(ResultText* r, i32 slot, i32 type, const LayoutNode* line, std::initializer_list<i32> alts) {
  r->itemType[slot] = type;
  r->itemPos[slot][0] = line->box.left;
  r->itemPos[slot][1] = line->box.top;
  r->itemPos[slot][2] = SpanW(line->box);
  r->itemPos[slot][3] = SpanH(line->box);
  SetAltTypes(r, slot, alts);
}

// L must be a line of the card: its lineStart entries and its node are used without a test.
bool RecordLine(LayoutContext* ctx, i32 L, i32 type, std::initializer_list<i32> alts) {
  ResultText* r = ctx->resultText;
  if (r->lineNum < 0 || r->lineNum > kLastFinderSlot) return false;
  const i32 slot = r->lineNum;
  CopyLineText(ctx, LineBegin(ctx, L), LineEnd(ctx, L), IsChineseCardLine(ctx, L), r->itemText[slot]);
  FillResultLine(r, slot, type, CardLine(ctx, L), alts);
  r->lineNum++;
  return true;
}
