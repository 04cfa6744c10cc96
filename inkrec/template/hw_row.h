// Row segmentation: a row of handwriting cut into character blocks by the
// boxes of its strokes, and the road that reads every block as a character.
#pragma once
#include "core/types.h"
#include "template/hw_engine.h"

// The copy of the row takes the API's whole ink buffer, its end included,
// and as many strokes as those slots can hold (a point and its end each):
// a row is read whole or, past them, refused.
constexpr u32 HW_SEG_POINTS = 2600;
constexpr u32 HW_SEG_STROKES = HW_SEG_POINTS / 2;
constexpr u32 HW_SEG_WORKSPACE_BYTES = 45056;
constexpr u32 HW_ROW_BLOCK_WORK = 36864;
static_assert(HW_SEG_WORKSPACE_BYTES + HW_ROW_BLOCK_WORK == HW_WORK_ROW);
constexpr u32 HW_ROW_CANDS = 30;

// Inclusive box of a contiguous stroke range.
struct SegBlock {
  i16 minX, minY, maxX, maxY;
  u16 firstStroke, lastStroke;
  i16 size;  // max(maxX - minX, maxY - minY) + 1
};

struct SegStroke {
  i16 minX, minY, maxX, maxY;
  u16 endIndex;  // the marker that ends the stroke in the point copy
};

struct SegWorkspace {
  u16 points[HW_SEG_POINTS][2];
  SegStroke strokes[HW_SEG_STROKES];
  SegBlock blocks[HW_SEG_STROKES];
  u8 rel1[HW_SEG_STROKES];  // where block i + 1 lies from block i
  u8 rel2[HW_SEG_STROKES];  // where block i + 2 lies from block i
  u16 blockCount;
  u16 maxBlockSize;  // only grows
};
static_assert(sizeof(SegWorkspace) <= HW_SEG_WORKSPACE_BYTES);

// Relations of block B as seen from block A.
enum SegRelation : u8 {
  SEG_OVERLAP = 0,
  SEG_RIGHT = 1,
  SEG_UPPER_RIGHT = 2,
  SEG_ABOVE = 4,
  SEG_UPPER_LEFT = 8,
  SEG_LEFT = 16,
  SEG_LOWER_LEFT = 32,
  SEG_BELOW = 64,
  SEG_LOWER_RIGHT = 128,
};

// The stroke blocks of the ink: their count, -1 for ink without a point,
// HW_ROW_TOO_LONG when the ink holds more than the copy takes.
i32 GetRootInfo(const u16* ink, SegWorkspace* ws);
u8 GetRelation(const SegBlock& a, const SegBlock& b);
i32 isOverlapBlock(const SegBlock& a, const SegBlock& b);
i32 GetBlockABDistance(const SegBlock& a, const SegBlock& b, i32 vertical);
i32 MergeBlockABToC(const SegBlock& a, const SegBlock& b, SegBlock* c);
i32 MergeSeriesBlock(SegBlock* c, const SegWorkspace* ws, i32 from, i32 to);
i32 HW_Between(i32 v, i32 lo, i32 hi);
inline i32 SegWidth(const SegBlock& b) { return b.maxX + 1 - b.minX; }
inline i32 SegHeight(const SegBlock& b) { return b.maxY + 1 - b.minY; }
// Removes block i, moving the later blocks up.
void SegRemoveBlock(SegWorkspace* ws, i32 i);
void SegFollowSize(SegWorkspace* ws, i32 size);

// Merge stages; each answers the new block count.
i32 MergeOverlapBlock(SegWorkspace* ws);
i32 MergeCoupleBlock(SegWorkspace* ws);
i32 MergeSmallBlock(SegWorkspace* ws);
i32 MergeTripleBlock(SegWorkspace* ws);
i32 SegMergeSmallBlock2(SegWorkspace* ws);
void FillEndSign(SegWorkspace* ws);

// Scores of the pair merge.
i32 GetScoreBySizePlace(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c, u8 rel);
i32 GetScoreProperLeftRight(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c);
i32 GetScoreProperUpDown(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c,
                         const SegBlock& c2);
i32 GetScoreByDistance(i32 d, i32 s);
i32 GetScoreByMergeBlock(const SegBlock& c, u8 rel, i32 n);
i32 GetScoreMergeWeight(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c,
                        const SegBlock& c2, u8 rel);
i32 isProperLeftRight(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c);
i32 isProperUpDown(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c);
void SegComputeRelations(SegWorkspace* ws);

// Small-block tests shared by the merge stages and the special letters.
i32 SegSmallGetDirAboveOrBelow(const SegBlock& a, const SegBlock& b);
i32 SegSmallGetDirLeftOrRight(const SegBlock& a, const SegBlock& b, i32 tol);

// The row: blocks in the workspace, each ending with an end marker; -1 for
// ink without a point, HW_ROW_TOO_LONG for ink the copy cannot hold.
i32 HWSegment(const u16* ink, SegWorkspace* ws);
i32 HWR_SegRecognize(const u16* ink, HWXContext* context, void* result);
// The kind-2 request: the row context over the request's work memory.
i32 HWRecognizeRow(const u16* ink, const attrib* request, void* result);
i32 SegRecogDoWithSpecialLetter(const HWXContext* context, SegWorkspace* ws, u16* result);
i32 SegIsUpDownStructureCode(u16 code);
i32 SegMaybeEllipsis(const SegBlock& a, const SegBlock& b, const SegBlock& c);
