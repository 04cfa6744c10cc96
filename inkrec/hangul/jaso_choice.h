// The choice, for one run of blocks of a Hangul line, between its reading
// as a lone jamo and its reading as a syllable.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/types.h"
#include "core/word_lattice.h"

// Fills out with a copy of the syllable list syl or of the jamo list jaso,
// or with syl emptied when neither reading holds. The matrix (of the word's
// nBlock blocks) is read only; bound are the word's block bounds, rangeInk
// the run's own strokes in ink coordinates and size the word's reference
// size.
void FindBestCand(RCRESULT* out, InkRect box, const MCELL* matrix, const ZelInk* ink, const u16* bound,
                  const InkC* rangeInk, const RCRESULT* syl, const RCRESULT* jaso, i16 nBlock, i16 first, i16 last,
                  i16 size);
