// The records every stage of the card engine shares, and the layout of the
// caller's 120,000-byte EnginePara.
#pragma once
#include <cstddef>

#include "halcyon/int_math.h"
#include "krd/krd_api.h"
#include "records/binarize_state.h"
#include "records/boxes.h"
#include "records/char_recog_records.h"
#include "records/keyword_table.h"
#include "records/krd_types.h"
#include "records/scan_state.h"
#include "records/template_card.h"

inline constexpr i32 kMaxCells = 800;
inline constexpr i32 kCellLimit = 600;  // a card that reaches this fails
inline constexpr i32 kMaxBlocks = 50;
inline constexpr i32 kMaxLines = 100;
inline constexpr i32 kCardTextUnits = 1000;

// The result's lines in use, whatever its lineNum says.
inline i32 ResultLineCount(const ResultText* r) { return Min(Max(r->lineNum, 0), KRD_RESULT_LINES); }

// A text line (children are its words) or a word (children point at its
// character boxes; its cells start at tag).
struct LayoutNode {
  LayoutNode* child[40];
  i32 count;
  BoundBox box;
  i32 tag;  // line: FieldType; word: index of its first cell
};

// A word's children are its character boxes in charList, kept in the
// node's pointer slots.
inline BoundBox* CharOf(const LayoutNode* word, i32 k) { return reinterpret_cast<BoundBox*>(word->child[k]); }
inline void SetCharOf(LayoutNode* word, i32 k, BoundBox* box) { word->child[k] = reinterpret_cast<LayoutNode*>(box); }

struct TextBlock {
  LayoutNode* line[30];
  i32 lineCount;
  BoundBox box;
};

// An image block cut out of the picture; pixels hold its own copy, rows of
// right - left - 1 bytes.
struct BlockRect {
  u8* pixels;
  BoundBox box;
  i32 angle;  // half-degrees
};

struct ImageSizeInfo {
  i32 srcWidth;
  i32 srcHeight;
  i32 width;
  i32 height;
  i32 rotWidth;
  i32 rotHeight;
  i32 factor;
  i32 downWidth;
  i32 downHeight;
  i32 edgeWidth;
  i32 edgeHeight;
};

// The layout stage's work lists, carved per card from the work buffer.
struct LayoutList {
  BoundBox* boxList;      // 1000
  BoundBox* charList;     // 1000
  BoundBox* lineScratch;  // 80
  LayoutNode* lineNodes;  // 100
  LayoutNode* nextWord;   // next free node of the 200-node area
  i32 charStart[100];
  i32* boxFlags;  // 1000
  i32 lineTotal;
  i32 boxTotal;
  i32 wordTotal;
  i32 lineFirst;
  i32 splitMid;
  i32 splitLast;
};

inline constexpr i32 kBoxListSize = 1000;
inline constexpr i32 kCharListSize = 1000;
inline constexpr i32 kLineScratchSize = 80;
inline constexpr i32 kLineNodeCount = 100;
inline constexpr i32 kWordNodeCount = 200;
inline constexpr i32 kCandidateBoxes = 160;

// The per-card state, cleared at the start of every recognition.
struct LayoutContext {
  // Text finder. The strip arrays double as the vertical-line reader's
  // left, right, top and bottom arrays.
  i32 stripLeft[100];
  i32 stripRight[100];
  i32 stripTop[100];
  i32 stripBottom[100];
  i32 boxValid[kCandidateBoxes];
  u8* rowEdgeSum;
  u8* colEdgeSum;
  u8* edgeImage;
  BoundBox* boxes;
  i32 areaLeft;
  i32 areaRight;
  i32 areaTop;
  i32 areaBottom;
  i32 topGapStart;
  i32 bottomGapStart;
  i32 topGapLength;
  i32 bottomGapLength;
  i32 rowStripCount;
  i32 colStripCount;
  i32 mapWidth;
  i32 mapHeight;
  i32 curLeft;
  i32 curRight;
  i32 curTop;
  i32 curBottom;
  i32 boxCount;

  LayoutList lists;
  LayoutNode* wordNodes;  // start of the word-node area

  // Line recognition, per line in reading order.
  i32 lineHeight[kMaxLines];
  i32 lineCharWidth[kMaxLines];
  i32 chsCharNum;
  i32 chineseCard;

  ScanState scan;  // row and column scans of layout analysis
  BinarizeState binarize;
  BlockRect* blocks[kMaxBlocks];
  TextBlock* textBlocks[kMaxBlocks];
  ResultText* resultText;
  BoundBox textArea;
  CharCell* cells;
  u8* workBuffer;
  u8* blockPixels;
  u8* blockBuffer;
  TemplateCard* templateCard;
  i32 lineStart[kMaxLines];
  i32 isChineseLine[kMaxLines];
  u16 cardText[kCardTextUnits];
  i32 workBufferSize;
  i32 textBlockCount;
  i32 blockCount;
  i32 blockX;
  i32 blockY;
  i32 blockWidth;
  i32 blockHeight;
  i32 cellCount;
  i32 cardTextLength;
  i32 lineIndex;
  i32 lineCount;
  i32 skew;
  i32 textDirection;
};

// The 50 BlockRect slots and after them the 50 TextBlock slots close the
// work buffer, the last TextBlock ending at its last byte.
inline BlockRect* BlockRectSlots(const LayoutContext* ctx) {
  const size_t tail = kMaxBlocks * (sizeof(BlockRect) + sizeof(TextBlock));
  return reinterpret_cast<BlockRect*>(ctx->workBuffer + ctx->workBufferSize - tail);
}

inline TextBlock* TextBlockSlots(const LayoutContext* ctx) {
  return reinterpret_cast<TextBlock*>(BlockRectSlots(ctx) + kMaxBlocks);
}

inline constexpr i32 kBigramCandidates = 1000;
inline constexpr i32 kSegmentScratch = 2400;

// Laid over the caller's 120,000 bytes.
struct EnginePara {
  CharRecogContext recog;
  LayoutContext layout;
  KeywordTable keywords;
  TemplateCard templateCard;
  u16 bigramCands[kBigramCandidates];  // class list of the bigram search
  i16 segScratchA[kSegmentScratch];    // in-line segmentation only
  i16 segScratchB[kSegmentScratch];
  // Set once the classifier file was accepted; the host's block arrives
  // uncleared, so a plain flag could be left over by chance. 32 bits: the
  // host's block need only be 4-aligned.
  u32 preparedMark;
};

inline constexpr u32 kPreparedMark = 0x4B524452u;

// The records hold 8-byte pointers here, so they are larger than on the
// 32-bit device; all of them must still fit the host's block.
static_assert(sizeof(EnginePara) <= KRD_ENGINE_PARA_SIZE, "EnginePara outgrows the host's 120,000 bytes");
static_assert((KRD_IMAGE_WIDTH * KRD_IMAGE_HEIGHT + KRD_WORK_GRAY_OFFSET -
               kMaxBlocks * (sizeof(BlockRect) + sizeof(TextBlock))) %
                      alignof(TextBlock) ==
                  0,
              "the block slots at the end of the work buffer stay aligned");
static_assert(offsetof(EnginePara, recog) == 0, "the recognition context opens the workspace");
static_assert(offsetof(EnginePara, layout) > offsetof(EnginePara, recog));
static_assert(offsetof(EnginePara, keywords) > offsetof(EnginePara, layout));
static_assert(offsetof(EnginePara, templateCard) > offsetof(EnginePara, keywords));
