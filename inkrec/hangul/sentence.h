// A written line of Hangul: the strokes reduced to their turn points, cut
// into blocks (normally one syllable or one jamo each), the blocks grouped
// into words, and every run of blocks of a word read as one character.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "core/word_lattice.h"

// Block kinds besides WORD_DecideHV's 0, 1 (wide) and 2 (tall).
constexpr i16 kBlockThreeMerged = 12;
constexpr i32 kMaxBlockStrokes = 16;

// The turn and segmentation points of the current sentence.
extern ZelInk _udZelWdata;

// Strokes and their turn points.
void WORD_Preprocessing(const ZelInk* ink, ZelInk* out);
// Fills the sentence turn list of points first..last (inclusive); its length.
i32 WORD_CheckXYTurn(const ZelPoint* points, i32 first, i32 last);
// Writes stroke s's segmentation points from outStrokeStart[s] on, from the
// turn list left by WORD_CheckXYTurn; sets outStrokeStart[s + 1].
void WORD_GetSegmentationResult(const ZelPoint* points, i32 s, ZelPoint* outPoints, u16* outStrokeStart);

// Blocks of strokes, from the stroke boxes in _udRectBound.
BLOCK* WORD_BlockSegment(RCCONTEXT* rc, ZelInk* ink, i32 gapLimit, i32 size, u16* count);
i16 WORD_DecideHV(InkRect box);
i32 WORD_Contain(const RCCONTEXT* rc, InkRect a, InkRect b);
// Merges small, stacked or trailing blocks of one word; the number merged.
i32 WORD_MergeBasicBlock(const RCCONTEXT* rc, BLOCK* first, i32 nBlock, i16 avgH, i16 avgW, i16 ref);
i32 WORD_ThreeBlockMerge(const RCCONTEXT* rc, BLOCK* a, i16 avgH, i16 ref);
i32 WORD_ThreeBlockCheck(const RCCONTEXT* rc, const BLOCK* a, const BLOCK* b, const BLOCK* c, i16 avgH, i16 ref);
i32 WORD_TwoBlockMerge(const RCCONTEXT* rc, BLOCK* a, bool edgeStep, bool firstStep, i16 avgH, i16 avgW, i16 ref);
i32 WORD_TwoBlockCheck(const RCCONTEXT* rc, const BLOCK* a, const BLOCK* b, bool edgeStep, bool firstStep, i16 avgH,
                       i16 avgW);

// The cell matrix of one word; null when memory runs out. Read as pieces
// (loneJamo, n x n marks, not null), a run that nothing else reads also
// takes its lone jamo reading where it has one and the word needs it to be
// covered. syllables (n x n, may be null) flags the runs a syllable reads,
// whatever the cell took.
MCELL* WORD_CharacterSegmentation(RCCONTEXT* rc, ZelInk* ink, const CFORM* word, i16 ref, u8* loneJamo, u8* syllables);
// Hangul mixed with emoticon marks is not segmented: no matrix.
MCELL* WORD_MixHanEmoticonSegmentation();
