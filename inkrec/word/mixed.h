// The mixed-script sentence recogniser: Hangul, Latin letters, digits,
// symbols and kana on one line. Every run of blocks of a word is read as
// one character by every recogniser the mode asks for, and a best-first
// search over each word's matrix, revised against the dictionary, composes
// the sentence.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/path_search.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "core/word_lattice.h"
#include "word/word_recog.h"

constexpr i32 kMixPathSlots = 20;
constexpr i32 kMixMaxChars = 20;
constexpr u32 kMixAnyClass = 0x3F8;

// One kept segmentation of a word; head is its first character.
struct MIXPATHSLOT {
  BSEGMENT* head;
  i16 count;
  i16 mean;     // 10 x (sum of the distances + penalty) / count
  i16 penalty;  // layout penalty
  i16 spare;
};

// One reading of a word, as the sentence composition takes it.
struct MIXWORDCAND {
  u16 code[kMixMaxChars + 1];
  u16 length;
  i16 distance;
  InkRect box[kMixMaxChars];
};

struct MIXRUNONCTX {
  InkRect strokeBox[kMaxStrokeBoxes];
  BLOCK* blocks;
  MATRIXLST words[kMaxWords];
  MIXPATHSLOT* paths[kMaxWords];  // kMixPathSlots per word, one allocation
  MIXWORDCAND* cands[kMaxWords];  // nCand per word, one allocation
};

// The number of positions written.
i32 MIXRUNON_Recognize(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* results, i32 maxPos, AlnumReader read);
void MIXRUNON_FreeContext(MIXRUNONCTX* ctx);

// One run of blocks s..e of a word as one character.
i32 MIXMAIN_RecognizeOneChar(RCCONTEXT* rc, ZelInk* ink, const CFORM* cform, i32 s, i32 e, InkC* inkc, CvtData* cvt,
                             RCRESULT* result, i32 size, AlnumReader read);
i32 MIXMAIN_RecognizeAlnum(RCCONTEXT* rc, InkC* inkc, RCRESULT* result, const InkRect* box, i32 size, AlnumReader read);
void MIXMAIN_AddLookalikeSymbol(const RCCONTEXT* rc, RCRESULT* list, u16 symbol, const u16* lookalikes);
void AddNumberPenaltyByCase(const RCCONTEXT* rc, const InkC* inkc, RCRESULT* list);
void MIXMAIN_InitResult(RCRESULT* result);

// Path search and the sentence composition; 0 positions when a word has no
// path, as a character nothing reads leaves it.
i32 MIXPATH_Matrix2Res(MIXRUNONCTX* mctx, RCCONTEXT* rc, i32 nWords, RCRESULT* results, i32 maxPos);
i32 MIXPATH_ResizePathSeg(MIXPATHSLOT* slot, i32 count);
i32 MIXPATH_GetCodeClass(u16 code);
void MIXPATH_SortPaths(MIXPATHSLOT* slots, i32 n);
void MIXPATH_FreeSlots(MIXPATHSLOT* slots, i32 n);
// Latin letters read apart that together form a syllable read further down
// lift that syllable just ahead of them.
void MIXPATH_SplitSyllables(MIXPATHSLOT* slots, i32 used);

// Dictionary revision of one word's paths; 1 when a reading was kept.
i32 MIXREV_PostWordComposition(const RCCONTEXT* rc, MIXPATHSLOT* slots, i32* count);
i32 MIXREV_CompDiffInfo(const void* a, const void* b);
struct QTSTTREE;
// A look-up through the found and not-found caches for words below 7.
i32 MIXREV_CheckWordCached(const RCCONTEXT* rc, QTSTTREE* found, QTSTTREE* missing, const u16* word, i32 useCache,
                           i32 length);
