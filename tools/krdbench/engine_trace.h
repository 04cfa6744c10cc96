// Where each drawn line went inside the engine, read from its records after
// a recognition: whether the blocks of the text area held it, which lines
// line finding made of it, and what line recognition read there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/card_records.h"
#include "synthetic_card.h"

// The boxes of the card's lines as line finding left them, before line
// recognition joins, cuts or drops any: kept through the engine's layout
// watcher, while Watch() is in force.
struct LayoutLines {
  std::vector<BoundBox> boxes;
  void Watch();
};

struct LineTrace {
  double inBlocks = 0;      // share of the line's middle row that lies in a block
  int32_t lines = 0;        // lines of line finding it overlaps
  double widest = 0;        // share of its width the widest of them covers
  int32_t mergedWith = -1;  // another drawn line one of them also holds
  std::u32string read;      // what recognition read where it lies, lines apart by " | "
};

// `drawn`: the drawn lines' ink boxes in picture pixels, top row first; the
// picture went in bottom row first. Call after a recognition that returned 1.
std::vector<LineTrace> TraceLines(const EnginePara& para, const LayoutLines& found,
                                  const std::vector<LineTruth>& drawn);
