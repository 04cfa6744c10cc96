// A card of hand-made text lines: every character one cell, read with
// confidence 90, 8 wide at a pitch of 10 and 20 tall; a space ends a word
// and widens the gap; "." and "," sit on the baseline, which is the box's
// top as rows run upside down. No block images, so nothing can be read again.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/card_records.h"

struct TextLines {
  std::unique_ptr<EnginePara> para = std::make_unique<EnginePara>();
  std::vector<CharCell> cells = std::vector<CharCell>(kMaxCells);
  std::vector<LayoutNode> lineNodes = std::vector<LayoutNode>(kLineNodeCount);
  std::vector<LayoutNode> wordNodes = std::vector<LayoutNode>(kWordNodeCount);
  std::vector<TextBlock> blocks = std::vector<TextBlock>(kMaxBlocks);
  i32 usedLines = 0;
  i32 usedWords = 0;

  TextLines();
  LayoutContext* Ctx() { return &para->layout; }
  // Opens a new block; later lines go into it.
  void NewBlock();
  // Appends a line of the given type at row top to the last block; the
  // line's number across the blocks.
  i32 AddLine(std::u16string_view text, i32 tag = FIELD_OTHER, i32 top = -1, i32 left = 0);
  LayoutNode* Line(i32 k);
  // The codes of cells [from, to); a cleared cell shows as "#".
  std::u16string Codes(i32 from, i32 to) const;
  // The words of line k joined by "|", read from their tags and counts.
  std::u16string Words(i32 k);
  // Fills lineStart from the word counts.
  void Walk();
};

std::string Ascii(std::u16string_view text);
