/*
 * Builds word lattices by hand from block rectangles and listed readings, and runs the sentence
 * search over them. A temporary block chain is turned into the cform array and freed. The cells
 * are then filled as unknown, given results where a reading is listed, and finally passed through
 * the distance accumulation, which has to see the finished cells.
 */
#include "lattice_fixture.h"

#include <cstdlib>
#include <string>

MATRIXLST MakeWord(const std::vector<InkRect>& boxes, const std::vector<CellReading>& cells) {
  const i32 n = static_cast<i32>(boxes.size());
  BLOCK head{};
  BLOCK* prev = &head;
  // The zeroed head on the stack only anchors the chain, so the first real block is head.next and
  // that is also where freeing starts.
  for (i32 k = 0; k < n; ++k) prev = WORD_InsertBlock(prev, &boxes[k], 0, static_cast<u16>(k), static_cast<u16>(k + 1));
  MATRIXLST word{static_cast<u16>(n), WORD_Blklist2cForm(head.next, n), nullptr};
  WORD_FreeBlock(head.next);
  word.cell = static_cast<MCELL*>(std::calloc(static_cast<size_t>(n * (n + 1)), sizeof(MCELL)));
  for (i32 r = 0; r < n; ++r) WORD_FillUnknown(word.cell, r, n);
  for (const CellReading& reading : cells) {
    MCELL* cell = WORD_Cell(word.cell, reading.r, reading.c, n);
    auto* list = static_cast<RCRESULT*>(std::calloc(1, sizeof(RCRESULT)));
    InkRect box;
    GetBoundRect(&box, word.cform, reading.r, reading.c);
    list->nCand = static_cast<i16>(reading.cands.size());
    for (size_t i = 0; i < reading.cands.size(); ++i) {
      list->cand[i] = {reading.cands[i].first, reading.cands[i].second, 0, box};
    }
    cell->result = list;
    // The best candidate's distance becomes the cell's own cost; a reading without candidates
    // costs 0.
    cell->distance = static_cast<i16>(reading.cands.empty() ? 0 : reading.cands[0].second);
  }
  WORD_CalcCharAccDist(word.cell, n);
  return word;
}

std::vector<InkRect> RowOfBoxes(i32 n, i16 x) {
  std::vector<InkRect> boxes;
  for (i32 k = 0; k < n; ++k) {
    const i16 left = static_cast<i16>(x + 12 * k);
    boxes.push_back({0, left, static_cast<i16>(left + 10), 20});
  }
  return boxes;
}

i32 RunSentence(const RCCONTEXT& ctx, std::vector<MATRIXLST> words, RCRESULT* results, i32 maxPositions) {
  const i32 n = static_cast<i32>(words.size());
  const i32 pos = WORD_MATRIX2RCRESULT(&ctx, words.data(), n, results, maxPositions);
  // The search leaves its segment lists in a global array, so each used slot is freed and nulled
  // before another run.
  for (i32 w = 0; w < n && w < kMaxWords; ++w) {
    WORD_FreeBSEGMENTlst(_pudBSegment[w], _udRecParam.nPaths);
    _pudBSegment[w] = nullptr;
  }
  WORD_FreeMATRIXLST(words.data(), n);
  return pos;
}

std::u16string TopCodes(const RCRESULT* results, i32 n) {
  std::u16string s;
  for (i32 i = 0; i < n; ++i) s += static_cast<char16_t>(results[i].cand[0].code);
  return s;
}
