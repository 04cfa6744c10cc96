// The alphanumeric run-on recogniser: one block per stroke, blocks grouped
// into words by gaps, every run of up to six strokes of a word read as one
// character into the word's segmentation matrix, and the matrix rules that
// prefer a joined letter over two parts that only look like letters.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "core/word_lattice.h"
#include "word/word_recog.h"

constexpr i32 kArunonMaxSegStrokes = 6;
constexpr u16 kRejectPenalty = 5000;

// Number of positions written (0 when the ink gives no block).
i32 ARUNON_WordRecognition(RCCONTEXT* rc, RCCONTEXT* rcOut, ZelInk* ink, RCRESULT* results, i16 maxPos,
                           AlnumReader read);
BLOCK* ARUNON_BlockSegment(const RCCONTEXT* rc, const ZelInk* ink, i16* count);
// The filled matrix of one word; null when memory runs out.
MCELL* ARUNON_CharacterSegmentation(const RCCONTEXT* rc, const ZelInk* ink, const CFORM* cform, i32 size,
                                    AlnumReader read);
// Two-part Cyrillic letters whose parts read as something else pay 1000.
void ARUNON_CheckComposites(const CFORM* cform, MCELL* matrix);
// One-stroke letters that sit as a cedilla, an ogonek or an accent of their
// neighbour pay 600.
void ARUNON_PenaliseMarkStrokes(const RCCONTEXT* rc, const CFORM* cform, MCELL* matrix);
// 1 when code is among the first n entries of a 0-terminated list.
i32 ARUNON_IsCodeInList(const u16* list, i32 n, u16 code);
i32 WORD_GetRectWidth(const InkRect* box);

// Regulation of the reading of blocks s..e before it enters the matrix.
void ARUNON_DistRegulation(const RCCONTEXT* rc, const InkC* inkc, const CFORM* cform, i32 size, i32 s, i32 e,
                           RCRESULT* result, MCELL* matrix);
void ARUNON_NumSymDistRegulation(const InkC* inkc, const CFORM* cform, i32 size, i32 s, i32 e, RCRESULT* result);
i32 ARUNON_CodeAnalysis(const InkC* inkc, const CFORM* cform, i32 s, i32 e, RCRESULT* result, MCELL* matrix);
i32 ARUNON_Cyrillic_CodeAnalysis(const InkC* inkc, const CFORM* cform, i32 s, i32 e, RCRESULT* result, MCELL* matrix);
// A and B the readings of the previous and the current segment, m the
// reading of both joined.
i32 ARUNON_Apply3Code_Latin_Rule(u16 a, u16 b, RCRESULT* m, const InkRect* cur, const InkRect* prev, RCRESULT* result);
i32 ARUNON_Apply3Code_Cyrillic_Rule(u16 a, u16 b, RCRESULT* m, const InkRect* cur, const InkRect* prev,
                                    RCRESULT* result);

struct BLOCKRELATION {
  i32 relation;
  i32 ovX;  // horizontal overlap; negative: minus the empty columns between
  i32 ovY;
  i32 dCx;
  i32 dCy;
};
BLOCKRELATION WORD_BlockRelation(const InkRect* a, const InkRect* b);
// The penalty 5000 rejects the top candidate; others are added to all.
void ARUNON_ApplyPenalty(RCRESULT* result, i32 penalty);
i32 WORD_AttachBlk(const InkRect* cur, const InkRect* prev, RCRESULT* result, i32 t, i32 penalty);
i32 WORD_WidthOverlapPenalty(const InkRect* cur, const InkRect* prev, RCRESULT* result, i32 percent, i32 penalty);
