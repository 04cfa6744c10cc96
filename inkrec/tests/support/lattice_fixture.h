// Hand-filled word lattices for the path search and baseline tests.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/path_search.h"
#include "core/word_lattice.h"

// The reading of blocks r..c: {code, distance} best first.
struct CellReading {
  i32 r;
  i32 c;
  std::vector<std::pair<u16, u16>> cands;
};

// Block k of the word is boxes[k]; unlisted segments are impossible. The
// matrix has had its dynamic-programming pass.
MATRIXLST MakeWord(const std::vector<InkRect>& boxes, const std::vector<CellReading>& cells);
// n blocks of 10 x 20 side by side from x, 2 apart.
std::vector<InkRect> RowOfBoxes(i32 n, i16 x);

// Runs the whole lattice into results and frees it.
i32 RunSentence(const RCCONTEXT& ctx, std::vector<MATRIXLST> words, RCRESULT* results, i32 maxPositions);

// Codes of candidate 0 of each position.
std::u16string TopCodes(const RCRESULT* results, i32 n);
