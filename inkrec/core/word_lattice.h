// The word lattice every sentence recogniser builds: blocks of strokes, the
// blocks of one word, and per word a segmentation matrix with one
// single-character reading for every run of consecutive blocks.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

struct BSEGMENT;

constexpr i16 kImpossibleDist = 30000;
constexpr i32 kMaxWords = 20;
constexpr i32 kMaxStrokeBoxes = 99;
constexpr i32 kNoWordBreak = 32767;

// Strokes [first, last) of the sentence ink.
struct BLOCK {
  u16 first;
  u16 last;
  InkRect box;
  i16 hv;  // 1 wide, 2 tall, 0 neither; kept for the segmenter, never read here
  BLOCK* next;
};

// Block k of a word is strokes [bound[k], bound[k + 1]).
struct CFORM {
  u16 nBlock;
  u16* bound;
  InkRect* box;
};

// Upper cells (r <= c) hold the reading of blocks r..c; lower cells hold in
// count the choice lists of the dynamic-programming pass.
struct MCELL {
  RCRESULT* result;
  i16 distance;
  i16 count;
};

struct MATRIXLST {
  u16 nBlock;
  CFORM* cform;
  MCELL* cell;  // (nBlock + 1) x nBlock cells, row by row
  // Read as the pieces of a syllable too large to read whole: its lone jamo
  // are those pieces, and the path search weighs them as a list of
  // syllables alone does.
  bool pieces = false;
};

struct RECPARAM {
  i16 nPaths;  // best paths kept per word
};

// The sentence lattice of the running sentence recogniser.
extern InkRect _udRectBound[kMaxStrokeBoxes];
extern BLOCK* _pudBasicBlock;
extern i16 _nWordCount;
extern MATRIXLST _udMList[kMaxWords];
extern BSEGMENT** _pudBSegment[kMaxWords];
extern const RECPARAM _udRecParam;

inline MCELL* WORD_Cell(MCELL* cells, i32 r, i32 c, i32 n) { return &cells[r * n + c]; }

// Lists and records; allocation failures answer null and leak nothing.
BLOCK* WORD_InsertBlock(BLOCK* prev, const InkRect* box, i16 hv, u16 first, u16 last);
i32 WORD_FreeBlock(BLOCK* list);
// A form of n zeroed blocks; null when memory runs out.
CFORM* WORD_NewCFORM(i32 n);
CFORM* WORD_Blklist2cForm(const BLOCK* block, i32 n);
i32 WORD_FreeCFORM(CFORM* cform);
i32 WORD_FreeMATRIXLST(MATRIXLST* list, i32 n);
// Frees the readings of a matrix of n blocks and the matrix.
void WORD_FreeMatrix(MCELL* cells, i32 n);

// Segmentation matrix.
i32 WORD_FillUnknown(MCELL* cells, i32 r, i32 n);
void WORD_GetCLinMCELL(MCELL* cells, i32 r, i32 c, i32 n, i32 raw, i32* out);
i16 WORD_GetRowNthgrade(MCELL* cells, i32 x, i32 y, i32 n);
i16 WORD_GetNblk(MCELL* cells, i32 x, i32 y, i32 n);
void WORD_CalcCharAccDist(MCELL* cells, i32 n);

// Ink and sizes.
i16 WORD_CopyInkToRecdata(const ZelInk* ink, InkC* inkC, i32 first, i32 last);
void WORD_CharSizeEstimation(InkRect* rects, const ZelInk* ink, i16* maxWidth, i16* maxHeight);
i16 WORD_AverageWidth(const BLOCK* list, i32 minWidth);
i16 WORD_AverageHeight(const BLOCK* list, i32 ref);
void GetBoundRect(InkRect* out, const CFORM* cform, i32 first, i32 last);
void WORD_DivideDistance(RCRESULT* list, i32 d);

// Grouping of blocks into words.
i32 WORD_MakeRect(const RCCONTEXT* ctx, InkRect* rect, const InkRect* box, i32 h, i32 force);
BLOCK* WORD_GetNextBlockSegment(const RCCONTEXT* ctx, BLOCK* block, i16* count, i32 gapLimit, i32 size);
i16 WORD_AverageHorizontalGap(const BLOCK* list, i32 size);
i32 WORD_K_Means(i16* centres, const i16* values, i32 n);
i32 WORD_IsDifferent(const i16* a, const i16* b);
i32 zel_compare(const void* a, const void* b);
i32 WORD_IsConnectedBlk(const CFORM* cform, i32 first, i32 last, i32 gapLimit, i32 side, i32 maxSpan);
