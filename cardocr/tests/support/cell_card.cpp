/*
 * Builds the layout records of a card straight from text or boxes, so line code can be tested
 * without an image. Each added line goes through the same path: StartLine links it to its block,
 * StartWord opens words, AddCell appends cells and grows the boxes, and Record closes the line's
 * cell range. All of them share the running counts in the card and its context, so lines must be
 * added one after another.
 */
#include "support/cell_card.h"
#include "linerec/keyword_words.h"

#include <algorithm>

CellCard::CellCard()
    : paraBlock(std::make_unique<EnginePara>()),
      cells(kMaxCells),
      blocks(kMaxBlocks),
      lineNodes(kLineNodeCount),
      wordNodes(kWordNodeCount),
      boxes(kBoxListSize) {
  LayoutContext& c = ctx();
  c.cells = cells.data();
  c.lists.lineNodes = lineNodes.data();
  c.templateCard = &paraBlock->templateCard;
  SetKeyWord(&paraBlock->keywords);
}

namespace {

LayoutNode* StartLine(CellCard& card, i32 block) {
  LayoutContext& c = card.ctx();
  // Opens every block up to the wanted one, so asking for block 2 first also creates empty blocks
  // 0 and 1.
  while (c.textBlockCount <= block) {
    c.textBlocks[c.textBlockCount] = &card.blocks[c.textBlockCount];
    c.textBlockCount++;
  }
  LayoutNode* line = &card.lineNodes[card.linesUsed++];
  *line = LayoutNode{};
  line->tag = 13;
  TextBlock* b = c.textBlocks[block];
  b->line[b->lineCount++] = line;
  return line;
}

LayoutNode* StartWord(CellCard& card, LayoutNode* line) {
  LayoutNode* word = &card.wordNodes[card.wordsUsed++];
  *word = LayoutNode{};
  // The tag is the index of the word's first cell, so the word must be opened before that cell is
  // added.
  word->tag = card.ctx().cellCount;
  // An inside-out box: the first Grow replaces all four edges with those of the first cell.
  word->box = CellBox(32767, -32768, 32767, -32768);
  line->child[line->count++] = word;
  return word;
}

void Grow(BoundBox& into, const BoundBox& b) {
  into.left = std::min(into.left, b.left);
  into.right = std::max(into.right, b.right);
  into.top = std::min(into.top, b.top);
  into.bottom = std::max(into.bottom, b.bottom);
}

void AddCell(CellCard& card, LayoutNode* line, LayoutNode* word, const BoundBox& box, u16 code, u16 conf) {
  LayoutContext& c = card.ctx();
  CharCell& cell = card.cells[c.cellCount++];
  cell = CharCell{};
  cell.code[0] = code;
  cell.conf = conf;
  // Code 0 stands for an unread cell, with no candidates; Text shows it as "#".
  cell.nCand = code != 0 ? 1 : 0;
  cell.box = box;
  BoundBox& stored = card.boxes[card.boxesUsed++];
  stored = box;
  // A word's child slots hold pointers to boxes here, not nodes, hence the cast. They point into a
  // vector sized once, so they stay valid.
  word->child[word->count++] = reinterpret_cast<LayoutNode*>(&stored);
  Grow(word->box, box);
  Grow(line->box, box);
}

void Record(CellCard& card, i32 start) {
  LayoutContext& c = card.ctx();
  const i32 index = c.lineCount++;
  c.lineStart[index] = start;
  // Also writes the end of this line, which is the start of the next; LineText relies on that
  // entry for the last line.
  c.lineStart[index + 1] = c.cellCount;
  c.lineIndex = index;
}

}  // namespace

LayoutNode* CellCard::AddLine(i32 block, std::u16string_view text, const Look& look) {
  LayoutNode* line = StartLine(*this, block);
  line->box = CellBox(32767, -32768, 32767, -32768);
  const i32 start = ctx().cellCount;
  // Read before Record raises lineCount, so the sizes land on the line being built.
  const i32 index = ctx().lineCount;
  ctx().lineHeight[index] = look.height - 1;
  ctx().lineCharWidth[index] = look.width - 1;
  i32 x = look.left;
  LayoutNode* word = nullptr;
  for (const char16_t ch : text) {
    if (ch == u' ' || ch == u'\t') {
      // The previous letter has already moved x by a full pitch, so that is taken back and the gap
      // is measured from the letter's left edge.
      x += (ch == u' ' ? look.space : kWideGap) - look.pitch;
      word = nullptr;
      continue;
    }
    if (word == nullptr) word = StartWord(*this, line);
    AddCell(*this, line, word, CellBox(x, x + look.width, look.top, look.top + look.height), static_cast<u16>(ch),
            look.conf);
    x += look.pitch;
  }
  Record(*this, start);
  return line;
}

LayoutNode* CellCard::AddBoxes(i32 block, const std::vector<BoundBox>& list, u16 code, u16 conf) {
  LayoutNode* line = StartLine(*this, block);
  line->box = CellBox(32767, -32768, 32767, -32768);
  const i32 start = ctx().cellCount;
  LayoutNode* word = nullptr;
  for (const BoundBox& b : list) {
    // A box with left and right both -1 is no cell but a word break; several in a row open no
    // empty words.
    if (b.left == -1 && b.right == -1) {
      word = nullptr;
      continue;
    }
    if (word == nullptr) word = StartWord(*this, line);
    AddCell(*this, line, word, b, code, conf);
  }
  Record(*this, start);
  return line;
}

std::u16string CellCard::Text(i32 from, i32 to) const {
  std::u16string text;
  for (i32 i = from; i < to; i++) text += cells[i].code[0] == 0 ? u'#' : static_cast<char16_t>(cells[i].code[0]);
  return text;
}

std::u16string CellCard::LineText(i32 line) const {
  return Text(paraBlock->layout.lineStart[line], paraBlock->layout.lineStart[line + 1]);
}
