// Hand-made cards for the line-recognition rules: lines of recognised cells
// laid out in text blocks, with the per-line arrays filled, in an engine
// workspace of their own. No block image is present, so any re-reading of
// a cell reads nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "records/card_records.h"

inline constexpr i32 kWideGap = 50;

struct CellCard {
  CellCard();

  // How the cells of a line are drawn: each cell w wide at a pitch, a
  // space in the text is a wider gap and starts a new word, a tab a gap
  // of kWideGap.
  struct Look {
    i32 left = 0;
    i32 top = 0;
    i32 height = 20;
    i32 width = 8;
    i32 pitch = 10;
    i32 space = 12;
    u16 conf = 90;
  };

  // Appends a line to block b (made when missing) and records it as the
  // next line; the line node.
  LayoutNode* AddLine(i32 block, std::u16string_view text, const Look& look);
  // Adds a line of the given boxes, one word per box group (groups split
  // where the box list holds a box with left == right == -1).
  LayoutNode* AddBoxes(i32 block, const std::vector<BoundBox>& boxes, u16 code, u16 conf);

  // The codes of cells [from, to); an erased cell shows as "#".
  std::u16string Text(i32 from, i32 to) const;
  std::u16string LineText(i32 line) const;

  EnginePara* para() { return paraBlock.get(); }
  LayoutContext& ctx() { return paraBlock->layout; }
  CharCell& cell(i32 i) { return cells[i]; }

  std::unique_ptr<EnginePara> paraBlock;
  std::vector<CharCell> cells;
  std::vector<TextBlock> blocks;
  std::vector<LayoutNode> lineNodes;
  std::vector<LayoutNode> wordNodes;
  std::vector<BoundBox> boxes;
  i32 wordsUsed = 0;
  i32 boxesUsed = 0;
  i32 linesUsed = 0;
};

inline BoundBox CellBox(i32 left, i32 right, i32 top, i32 bottom) {
  return BoundBox{static_cast<i16>(left), static_cast<i16>(right), static_cast<i16>(top), static_cast<i16>(bottom)};
}
