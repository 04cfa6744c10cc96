/*
 * Builds a card layout by hand, without a picture. The vectors own the cells, words, lines and
 * blocks, and the layout context holds raw pointers into them, so they are sized once and then
 * filled by counters. The constructor makes these links and opens the first block; AddLine then
 * appends to the last block and ends with Walk, which refreshes lineStart. Codes and Words turn
 * the layout back into text.
 */
#include "support/text_lines.h"

TextLines::TextLines() {
  LayoutContext* ctx = Ctx();
  ctx->cells = cells.data();
  ctx->wordNodes = wordNodes.data();
  ctx->lists.lineNodes = lineNodes.data();
  ctx->lists.nextWord = wordNodes.data();
  ctx->textBlockCount = 0;
  NewBlock();
}

void TextLines::NewBlock() {
  LayoutContext* ctx = Ctx();
  ctx->textBlocks[ctx->textBlockCount] = &blocks[ctx->textBlockCount];
  ctx->textBlockCount++;
}

i32 TextLines::AddLine(std::u16string_view text, i32 tag, i32 top, i32 left) {
  LayoutContext* ctx = Ctx();
  if (top < 0) top = usedLines * 40;
  LayoutNode* line = &lineNodes[usedLines];
  *line = LayoutNode{};
  line->tag = tag;
  i32 x = left;
  LayoutNode* word = nullptr;
  for (const char16_t ch : text) {
    if (ch == u' ') {
      x += 12;
      // The next character opens a new word. Several spaces in a row only widen the gap and leave
      // no empty word behind.
      word = nullptr;
      continue;
    }
    if (word == nullptr) {
      word = &wordNodes[usedWords++];
      *word = LayoutNode{};
      // The tag is the index of the word's first cell. Together with count it gives the range that
      // Words reads.
      word->tag = ctx->cellCount;
      word->box = BoundBox{static_cast<i16>(x), static_cast<i16>(x), static_cast<i16>(top), static_cast<i16>(top + 20)};
      line->child[line->count++] = word;
    }
    CharCell& cell = cells[ctx->cellCount++];
    cell = CharCell{};
    cell.code[0] = static_cast<u16>(ch);
    cell.conf = 90;
    cell.nCand = 1;
    cell.box =
        BoundBox{static_cast<i16>(x), static_cast<i16>(x + 8), static_cast<i16>(top), static_cast<i16>(top + 20)};
    // Rows run upside down: the baseline is at the top of the box.
    if (ch == u'.' || ch == u',') cell.box.bottom = static_cast<i16>(top + 5);
    word->count++;
    word->box.right = static_cast<i16>(x + 8);
    x += 10;
  }
  // The right edge is the pen position, not the last ink: "AB C" from 0 has words at 0 to 18 and
  // 32 to 40, and a line ending at 42.
  line->box = BoundBox{static_cast<i16>(left), static_cast<i16>(x), static_cast<i16>(top), static_cast<i16>(top + 20)};
  TextBlock* block = ctx->textBlocks[ctx->textBlockCount - 1];
  block->line[block->lineCount++] = line;
  const i32 k = ctx->lineCount++;
  ctx->lineHeight[k] = 20;
  usedLines++;
  Walk();
  return k;
}

// Counts through the blocks on each call, so k follows their present lineCount; a number past the
// last line gives null.
LayoutNode* TextLines::Line(i32 k) {
  LayoutContext* ctx = Ctx();
  i32 n = 0;
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    for (i32 j = 0; j < ctx->textBlocks[b]->lineCount; j++, n++) {
      if (n == k) return ctx->textBlocks[b]->line[j];
    }
  }
  return nullptr;
}

std::u16string TextLines::Codes(i32 from, i32 to) const {
  std::u16string text;
  for (i32 i = from; i < to; i++) text += cells[i].code[0] == 0 ? u'#' : static_cast<char16_t>(cells[i].code[0]);
  return text;
}

std::u16string TextLines::Words(i32 k) {
  const LayoutNode* line = Line(k);
  std::u16string text;
  for (i32 w = 0; line != nullptr && w < line->count; w++) {
    if (w > 0) text += u'|';
    text += Codes(line->child[w]->tag, line->child[w]->tag + line->child[w]->count);
  }
  return text;
}

// Sums word counts in block order; spaces have no cell. Lines "AB C" and "D" give starts 0 and 3,
// and a closing entry of 4, so the last line's end can be read like the others.
void TextLines::Walk() {
  LayoutContext* ctx = Ctx();
  i32 f = 0;
  i32 k = 0;
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    for (i32 j = 0; j < ctx->textBlocks[b]->lineCount; j++, k++) {
      ctx->lineStart[k] = f;
      const LayoutNode* line = ctx->textBlocks[b]->line[j];
      for (i32 w = 0; w < line->count; w++) f += line->child[w]->count;
    }
  }
  ctx->lineStart[k] = f;
}

std::string Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }
