// N-best path search over a word's segmentation matrix, and the copying of
// the winning paths into the sentence result.
#pragma once
#include "core/cand_list.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "core/word_lattice.h"

constexpr i32 kMaxPaths = 10;

// One character of a path; the nodes of a path form a circle.
struct BSEGMENT {
  i16 first;  // blocks first..last
  i16 last;
  i16 cand;          // selected candidate, read by the baseline pass
  RCRESULT* result;  // the matrix cell's list; not owned
  BSEGMENT* next;
};

// A partial path of the search list; path is its last node.
struct CANDSTR {
  i16 nextBlock;
  i16 score;
  i16 count;
  BSEGMENT* path;
  CANDSTR* next;
};

// A complete path of the current word; head is its first character.
struct WORDPATH {
  BSEGMENT* head;
  i16 count;
  i16 mean;
};

extern WORDPATH _udPaths[kMaxPaths];
extern i16 _nError;
extern i32 _nBestJasoEmoScore;

i16 WORD_MATRIX2RCRESULT(const RCCONTEXT* ctx, MATRIXLST* mlist, i32 nWords, RCRESULT* results, i32 maxPositions);
// A buffer of nPaths + 1 path heads, best first; null without a matrix.
BSEGMENT** WORD_FindNthPath(const RCCONTEXT* ctx, MCELL* cells, const CFORM* cform, i32 n, i32 nPaths);
CANDSTR* WORD_NextExpansion(CANDSTR* list, MCELL* cells, i32 start, i32 score, i32 count, BSEGMENT* path, i32 n);
CANDSTR* WORD_InsertionSort(CANDSTR* list, CANDSTR* node);
i16 WORD_GetNCLinCANDSTR(CANDSTR* node);
i32 WORD_FreeCANDSTR(CANDSTR* list);

BSEGMENT* WORD_InsertBSEGMENT(BSEGMENT* prev, i32 first, i32 last, RCRESULT* result);
BSEGMENT* WORD_CopyBSEGMENT(const BSEGMENT* node);
BSEGMENT* WORD_MakeBSEGMENTlist(MCELL* cells, BSEGMENT* list, i32 end, i32 y, i32 n);
i32 WORD_FreeBSEGMENT(BSEGMENT* node);
i32 WORD_FreeBSEGMENTlst(BSEGMENT** buffer, i32 nPaths);
// Frees the sentence lattice once its result is written: the block list
// _pudBasicBlock, the forms and matrices of the _nWordCount words and their
// path buffers.
void WORD_FreeSentenceLattice();
// Copies the best path's lists into results from *pos; 1 when the whole
// path went in. A missing path or a character without a reading sets *pos
// to 0: the line is not read.
i32 WORD_BSEGMENT2RCRESULT(BSEGMENT** buffer, i32 nPaths, RCRESULT* results, i32* pos, i32 maxPositions);

// Word revision.
i32 CalcJasoEmoPath(const RCCONTEXT* ctx, const CANDSTR* partial, i32 mean, i32 k);
i32 WORD_CheckWordRevision(const RCCONTEXT* ctx, WORDPATH* paths, i32 k);
void WORDREV_GetNextMixCase(u8* digits, const u8* max, i32 n);
