// The touching-character splitter as line recognition calls it.
#pragma once
#include "records/boxes.h"
#include "records/char_recog_records.h"

inline constexpr i32 kSplitItemCapacity = 24;

// One splitter run over one low-confidence box. The caller owns every
// buffer; the splitter changes only items and count.
struct SplitContext {
  CharCell* items;                 // kSplitItemCapacity slots; item 0 is the box
  i32 stride;                      // row length of image: right - left - 1
  i32 originX;                     // left of the box
  i32 originY;                     // top of the box
  i32 count;                       // items in use, 1 on entry
  u8* image;                       // the box's interior, 0 ink, 255 paper
  CharRecogContext* recogContext;  // re-reads each piece
  CharRecogRecord* recogRecord;    // what the last re-reading left
};

// Cuts the item at index (the last in use); the answer is a trace code that
// callers do not act on: they read count.
i32 SegmentEngChar(SplitContext* ctx, i32 index);

// Cuts a weak item at its thinnest joint when the pieces read as sure
// letters; the number of items it now fills.
i32 CutByConfidence(SplitContext* ctx, i32 index);
// After the rules cut whole (the box as it came): weak pieces are cut at
// their joints, and whole's own joint cut replaces the rules' pieces when
// its weakest piece reads surer than theirs.
void MendCuts(SplitContext* ctx, const CharCell& whole);
