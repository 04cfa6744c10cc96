// Counting and cutting helpers shared by the text-finder passes.
#pragma once

#include "halcyon/int_math.h"
#include "records/card_records.h"

namespace tf {

constexpr i32 kMaxBoxes = 160;
constexpr i32 kMaxStrips = 100;
constexpr i32 kPassLimit = 79;
constexpr u8 kEdge = 0;
constexpr u8 kOutside = 128;
constexpr u8 kBack = 255;
// The work buffer's scratch ends where the grey picture starts.
constexpr i32 kScratchBytes = 512000;

// The way a line runs: a row across the map or a column down it.
enum class Axis { kRow, kCol };

// Every reader below answers "nothing there" outside the map, so a box that
// strays past the map's edge cannot read beyond it.
inline bool InMap(const LayoutContext* c, i32 x, i32 y) {
  return x >= 0 && y >= 0 && x < c->mapWidth && y < c->mapHeight;
}
inline bool IsEdge(const LayoutContext* c, i32 x, i32 y) {
  return InMap(c, x, y) && c->edgeImage[y * c->mapWidth + x] == kEdge;
}
inline u8 Pixel(const LayoutContext* c, i32 x, i32 y) {
  return InMap(c, x, y) ? c->edgeImage[y * c->mapWidth + x] : kOutside;
}

// Edge pixels of row y in columns a + 1 .. b; the stored sums are 8-bit, so
// a span across a wrap gives a negative count.
inline i32 RowCount(const LayoutContext* c, i32 y, i32 a, i32 b) {
  if (!InMap(c, a, y) || !InMap(c, b, y)) return 0;
  const u8* r = c->rowEdgeSum + y * c->mapWidth;
  return static_cast<i32>(r[b]) - static_cast<i32>(r[a]);
}
// Edge pixels of column x in rows a + 1 .. b.
inline i32 ColCount(const LayoutContext* c, i32 x, i32 a, i32 b) {
  if (!InMap(c, x, a) || !InMap(c, x, b)) return 0;
  return static_cast<i32>(c->colEdgeSum[b * c->mapWidth + x]) - static_cast<i32>(c->colEdgeSum[a * c->mapWidth + x]);
}
inline bool RowExactlyBlank(const LayoutContext* c, i32 y, i32 a, i32 b) { return RowCount(c, y, a, b) == 0; }
inline bool ColExactlyBlank(const LayoutContext* c, i32 x, i32 a, i32 b) { return ColCount(c, x, a, b) == 0; }

// True when strokes cross row y between columns a and b (exclusive).
bool RowCrossed(const LayoutContext* c, i32 y, i32 a, i32 b);
// True when strokes cross column x between rows a and b (exclusive).
bool ColCrossed(const LayoutContext* c, i32 x, i32 a, i32 b);

// Moves a row strip's top and bottom off edge pixels onto a blank row.
void RefineRowStrip(const LayoutContext* c, i32 left, i32 right, i32* top, i32* bottom);

// Strips narrower than this are dropped: 7 columns, or 6 in a box taller
// than wide, whose strips are sideways lines as thin as the 6 rows that a
// line of upright text needs.
inline i32 MinStripWidth(const LayoutContext* c) { return c->curBottom - c->curTop > c->curRight - c->curLeft ? 6 : 7; }
// The span of the text area.
inline i32 AreaW(const LayoutContext* c) { return c->areaRight - c->areaLeft; }
inline i32 AreaH(const LayoutContext* c) { return c->areaBottom - c->areaTop; }
inline void SetCur(LayoutContext* c, const BoundBox& b) {
  c->curLeft = b.left;
  c->curRight = b.right;
  c->curTop = b.top;
  c->curBottom = b.bottom;
}
// The text area must be 70 columns wide and 60 rows high; a card lying
// sideways stands its text the other way, 60 wide and 70 high.
inline bool TooNarrowArea(const LayoutContext* c, i32 width) {
  return width < 70 && (width < 60 || c->areaBottom - c->areaTop < 70);
}

// Appends a box behind the entries written so far; false when that was the
// 160th entry, which ends the pass.
bool AppendBox(LayoutContext* c, i32* next, const BoundBox& b);
// Moves the live entries to the front; -6 when the pass has the 79-entry
// limit and wrote more.
i32 FinishPass(LayoutContext* c, i32 written, bool limit79);

// Strip bookkeeping: remove strip i from the four arrays.
void RemoveColStrip(LayoutContext* c, i32 i);
void RemoveRowStrip(LayoutContext* c, i32 i);
void ClearStrips(LayoutContext* c);

// Tightens a box onto its content, as the block breaker's output does.
BoundBox Tighten(const LayoutContext* c, BoundBox b);

// First and last content rows of a column range (exclusive bounds): top is
// the last blank row from t + 1 down, bottom the first content row from
// b - 1 up, plus 1.
void RowExtent(const LayoutContext* c, i32 l, i32 r, i32 t, i32 b, i32* top, i32* bottom);
void ColExtent(const LayoutContext* c, i32 l, i32 r, i32 t, i32 b, i32* left, i32* right);

// Each of a and b is at least 3/4 of the other.
inline bool Near34(i32 a, i32 b) { return 3 * a / 4 <= b && 3 * b / 4 <= a; }

}  // namespace tf

namespace tf {

// Points the running counts and the box list at the scratch behind the
// edge map, and the block records at the end of the work buffer. -6 when
// either would not fit in its part of the work buffer.
i32 PlaceFinderScratch(LayoutContext* c, LayoutContext* out);

}  // namespace tf
