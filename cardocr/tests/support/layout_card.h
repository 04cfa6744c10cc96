// A hand-drawn card for the layout tests: binary blocks in the text area's
// frame, the layout lists and the text-block slots, all owned here.
#pragma once
#include <memory>
#include <vector>

#include "records/card_records.h"

struct LayoutCard {
  LayoutCard();

  // Adds a block with the given box (text-area frame), all paper.
  int AddBlock(BoundBox box);
  // Fills w x h ink pixels at local (x, y) of a block.
  void Ink(int block, int x, int y, int w, int h);
  // Draws a row of filled glyphs of the given size, left edges at xs.
  void Glyphs(int block, std::vector<int> xs, int y, int w, int h);
  bool IsInk(int block, int x, int y) const;
  // Makes block b current, as the driver's lookup would.
  void Use(int block);
  // The region of one text line, as entry 0 of the box list.
  void OneLineRegion(BoundBox region);

  std::unique_ptr<LayoutContext> ctx;
  LayoutList list{};
  std::vector<BlockRect> blocks;
  std::vector<std::vector<u8>> pixels;
  std::vector<TextBlock> textBlocks;
  std::vector<BoundBox> boxList, charList, scratch;
  std::vector<i32> flags;
  std::vector<LayoutNode> lineNodes, wordNodes;
};

inline BoundBox Box(int left, int right, int top, int bottom) {
  return BoundBox{static_cast<i16>(left), static_cast<i16>(right), static_cast<i16>(top), static_cast<i16>(bottom)};
}
