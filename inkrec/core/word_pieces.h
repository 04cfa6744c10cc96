// A word whose readings stop at a run too large to read as one character,
// read again as pieces: such a run leaves its word without a path, though
// smaller runs of its strokes read.
#pragma once
#include <cstdlib>

#include "core/ink.h"
#include "core/word_lattice.h"
#include "core/work_memory.h"

// True when some run of readings covers blocks 0..n-1.
bool WORD_HasPath(MCELL* cells, i32 n);
// True when no run of readings covers the word's blocks and a gap that stops
// them (from a block the readings reach but none starts at, to the next block
// a reading starts at), alone or with the reading that reached it, is a run
// of several strokes too large to read as one character.
bool WORD_NeedsPieces(MCELL* cells, const ZelInk* ink, const CFORM* form);
// The same test of the readings reads[s * n + e] (non-zero where a reading
// covers blocks s..e): a kind of reading alone, which the cells may mix with
// others.
bool WORD_NeedsPiecesOf(const u8* reads, const ZelInk* ink, const CFORM* form);
// The word's blocks with every block of more than maxPoints points cut into
// its strokes; null when nothing is cut or memory runs out.
CFORM* WORD_PieceForm(const ZelInk* ink, const CFORM* form, i32 maxPoints);
// marks[s * n + e] flags a reading only the pieces rule gives. Keeps the
// flagged readings that lie on the cheapest cover of the word (the least sum
// of first distances over all readings) and empties the cells of the others,
// so that no flagged reading stays where it leads nowhere.
void WORD_ChoosePieces(MCELL* cells, const u8* marks, i32 n);

// Reads a word again as pieces: read(form, marks)
// fills the matrix of the word's blocks with those too large for a character
// cut into strokes, flagging in marks the readings only the pieces rule gives
// and choosing among them (WORD_ChoosePieces).
// The word takes the new matrix and blocks; it stays as it was when memory
// runs out.
template <class Read>
void WORD_ReadAsPieces(const ZelInk* ink, MATRIXLST* word, Read read) {
  CFORM* split = WORD_PieceForm(ink, word->cform, kMaxCharPoints);
  const CFORM* form = split != nullptr ? split : word->cform;
  auto* marks = static_cast<u8*>(ZEL_Calloc(static_cast<size_t>(form->nBlock) * form->nBlock, 1));
  MCELL* cells = marks != nullptr ? read(form, marks) : nullptr;
  std::free(marks);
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
