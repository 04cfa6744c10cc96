// A word that no segmentation covers, read again as pieces: a character too
// large to read whole leaves its word without a path, though smaller runs of
// its strokes read.
#pragma once
#include <cstdlib>

#include "core/ink.h"
#include "core/word_lattice.h"

// True when some run of readings covers blocks 0..n-1.
bool WORD_HasPath(MCELL* cells, i32 n);
// True when no run of readings covers the word's blocks and, at a block the
// readings reach, a run of several strokes starts that is too large to read
// whole.
bool WORD_NeedsPieces(MCELL* cells, const ZelInk* ink, const CFORM* form);
// The word's blocks with every block of more than maxPoints points cut into
// its strokes; null when nothing is cut or memory runs out.
CFORM* WORD_PieceForm(const ZelInk* ink, const CFORM* form, i32 maxPoints);
// pieces[s * n + e] marks a run that only the pieces rule reads. Keeps the
// marked readings of the runs that start where the other readings stop short
// of the word's end, the latest such start first, until the word is covered;
// their marks are cleared, and the marks left name the readings to drop.
void WORD_ChoosePieces(MCELL* cells, u8* pieces, i32 n);

// Reads a word no run of readings covers again as pieces: read(form, marks)
// fills the matrix of the word's blocks with those too large for a character
// cut into strokes, marking and choosing its pieces. The word takes the new
// matrix and blocks; it stays as it was when memory runs out.
template <class Read>
void WORD_ReadAsPieces(const ZelInk* ink, MATRIXLST* word, Read read) {
  CFORM* split = WORD_PieceForm(ink, word->cform, kMaxCharPoints);
  const CFORM* form = split != nullptr ? split : word->cform;
  auto* pieces = static_cast<u8*>(std::calloc(static_cast<size_t>(form->nBlock) * form->nBlock, 1));
  MCELL* cells = pieces != nullptr ? read(form, pieces) : nullptr;
  std::free(pieces);
  if (cells == nullptr) {
    WORD_FreeCFORM(split);
    return;
  }
  WORD_FreeMatrix(word->cell, word->nBlock);
  word->cell = cells;
  if (split != nullptr) {
    WORD_FreeCFORM(word->cform);
    word->cform = split;
    word->nBlock = split->nBlock;
  }
}
