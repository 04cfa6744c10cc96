// Neighbours that touch or overlap share one block after the merge ladder,
// which reads boxes only. A block much wider than the row is high is cut at
// stroke boundaries where the strokes before and after part in x, into the
// pieces that read as characters best on average; the width of the block
// tells how many characters to expect.
#include <cstring>

#include "template/hw_ink.h"
#include "template/hw_row.h"

namespace {

constexpr i32 kMaxCuts = 48;
constexpr i32 kUnreachable = 0x7FFFFFFF;
constexpr i32 kMaxPieces = 12;
constexpr i32 kCountCost = 4000;

i32 StrokeStart(const SegWorkspace* ws, i32 s) { return s == 0 ? 0 : ws->strokes[s - 1].endIndex + 1; }

SegBlock StrokeBlock(const SegWorkspace* ws, i32 s) {
  const SegStroke& t = ws->strokes[s];
  return SegBlock{t.minX, t.minY, t.maxX, t.maxY, static_cast<u16>(s), static_cast<u16>(s), 0};
}

// Blocks of strokes first..last, with their size.
SegBlock RangeBlock(const SegWorkspace* ws, i32 first, i32 last) {
  SegBlock b = StrokeBlock(ws, first);
  for (i32 s = first + 1; s <= last; ++s) MergeBlockABToC(b, StrokeBlock(ws, s), &b);
  MergeBlockABToC(b, b, &b);
  return b;
}

// The strokes first..last as an ink of their own.
void RangeInk(const SegWorkspace* ws, i32 first, i32 last, u16* out) {
  const i32 from = StrokeStart(ws, first);
  const i32 to = ws->strokes[last].endIndex;
  std::memcpy(out, ws->points[from], static_cast<size_t>(to + 1 - from) * 2 * sizeof(u16));
  for (i32 s = first; s < last; ++s) {
    const i32 at = ws->strokes[s].endIndex - from;
    out[2 * at] = HW_PEN_UP;
    out[2 * at + 1] = 0;
  }
  out[2 * (to - from)] = out[2 * (to - from) + 1] = HW_PEN_UP;
}

i32 RangeDistance(const HWXContext* context, const SegWorkspace* ws, i32 first, i32 last) {
  u16 ink[HW_SEG_POINTS * 2];
  RangeInk(ws, first, last, ink);
  HWXContext c = *context;
  c.work = context->work + HW_SEG_WORKSPACE_BYTES;
  c.workSize = HW_ROW_BLOCK_WORK;
  return HWX_TemplateDistance(ink, &c);
}

void InsertBlock(SegWorkspace* ws, i32 at, const SegBlock& b) {
  for (i32 k = ws->blockCount; k > at; --k) ws->blocks[k] = ws->blocks[k - 1];
  ws->blocks[at] = b;
  ++ws->blockCount;
}

// Stroke boundaries of block k where the strokes before part in x from the
// strokes after; cuts[0] and cuts[count - 1] are the block's own ends.
i32 CandidateCuts(const SegWorkspace* ws, const SegBlock& b, i32 rowHeight, i16* cuts) {
  const i32 first = b.firstStroke;
  const i32 last = b.lastStroke;
  i16 suffixMinX[HW_SEG_STROKES];
  suffixMinX[last] = ws->strokes[last].minX;
  for (i32 s = last - 1; s > first; --s) {
    suffixMinX[s] = ws->strokes[s].minX < suffixMinX[s + 1] ? ws->strokes[s].minX : suffixMinX[s + 1];
  }
  i32 count = 0;
  cuts[count++] = static_cast<i16>(first - 1);
  i32 leftMaxX = ws->strokes[first].maxX;
  for (i32 j = first; j < last && count < kMaxCuts - 1; ++j) {
    if (ws->strokes[j].maxX > leftMaxX) leftMaxX = ws->strokes[j].maxX;
    if (8 * (leftMaxX - suffixMinX[j + 1]) <= rowHeight) cuts[count++] = static_cast<i16>(j);
  }
  cuts[count++] = static_cast<i16>(last);
  return count;
}

// Cuts block k into the pieces that read best on average, each piece no
// wider than a character and no smaller than a third of one, with a charge
// for a piece count that the block's width does not suggest; answers the
// pieces written over the block, 1 when it stays whole.
i32 SplitBlock(const HWXContext* context, SegWorkspace* ws, i32 k, i32 rowHeight) {
  const SegBlock b = ws->blocks[k];
  i16 cuts[kMaxCuts];
  const i32 count = CandidateCuts(ws, b, rowHeight, cuts);
  if (count <= 2) return 1;
  // best[e][p]: the least distance sum of p + 1 pieces ending at cut e.
  i32 best[kMaxCuts][kMaxPieces];
  i16 from[kMaxCuts][kMaxPieces];
  for (i32 e = 0; e < count; ++e) {
    for (i32 p = 0; p < kMaxPieces; ++p) best[e][p] = kUnreachable;
  }
  for (i32 e = 1; e < count; ++e) {
    for (i32 a = e - 1; a >= 0; --a) {
      const SegBlock piece = RangeBlock(ws, cuts[a] + 1, cuts[e]);
      if (4 * SegWidth(piece) > 5 * rowHeight) break;
      if (3 * piece.size < rowHeight) continue;
      i32 d = -1;
      for (i32 p = 0; p < kMaxPieces; ++p) {
        const i32 before = a == 0 ? (p == 0 ? 0 : kUnreachable) : (p == 0 ? kUnreachable : best[a][p - 1]);
        if (before == kUnreachable) continue;
        if (d < 0) d = RangeDistance(context, ws, cuts[a] + 1, cuts[e]);
        if (before + d < best[e][p]) {
          best[e][p] = before + d;
          from[e][p] = static_cast<i16>(a);
        }
      }
    }
  }
  const i32 width = SegWidth(b);
  auto charge = [&](i32 pieces, i32 sum) {
    const i32 off = pieces * rowHeight > width ? pieces * rowHeight - width : width - pieces * rowHeight;
    return sum / pieces + static_cast<i32>(static_cast<i64>(kCountCost) * off / rowHeight);
  };
  i32 chosen = 0;
  i32 least = charge(1, RangeDistance(context, ws, b.firstStroke, b.lastStroke));
  for (i32 p = 1; p < kMaxPieces; ++p) {
    if (best[count - 1][p] == kUnreachable) continue;
    const i32 c = charge(p + 1, best[count - 1][p]);
    if (c < least) {
      least = c;
      chosen = p;
    }
  }
  if (chosen == 0) return 1;
  i16 ends[kMaxPieces];
  i32 pieces = 0;
  for (i32 e = count - 1, p = chosen; p >= 0; e = from[e][p], --p) ends[pieces++] = cuts[e];
  SegRemoveBlock(ws, k);
  i32 start = b.firstStroke;
  for (i32 p = pieces - 1; p >= 0; --p) {
    InsertBlock(ws, k + pieces - 1 - p, RangeBlock(ws, start, ends[p]));
    start = ends[p] + 1;
  }
  return pieces;
}

}  // namespace

i32 SegSplitWideBlocks(const HWXContext* context, SegWorkspace* ws) {
  if (ws->blockCount < 1) return ws->blockCount;
  i32 top = ws->blocks[0].minY;
  i32 bottom = ws->blocks[0].maxY;
  for (i32 k = 1; k < ws->blockCount; ++k) {
    if (ws->blocks[k].minY < top) top = ws->blocks[k].minY;
    if (ws->blocks[k].maxY > bottom) bottom = ws->blocks[k].maxY;
  }
  const i32 rowHeight = bottom + 1 - top;
  i32 k = 0;
  while (k < ws->blockCount && ws->blockCount < static_cast<i32>(HW_SEG_STROKES)) {
    k += 4 * SegWidth(ws->blocks[k]) > 5 * rowHeight ? SplitBlock(context, ws, k, rowHeight) : 1;
  }
  FillEndSign(ws);
  return ws->blockCount;
}
