// The layout driver: blocks become regions, regions become scanned lines,
// lines are straightened, separated, grouped into words and divided.
#include <cstring>

#include "layout/layout.h"
#include "layout/layout_box.h"
#include "layout/layout_steps.h"
#include "records/box_bounds.h"

namespace {

// Turns the card's blocks into text lines. LayoutAnalysis cleans the blocks, has the regions cut,
// and for each region counts the lines, scans each one into boxes and filters them, then groups
// them into words. The box list works as a stack: regions lie at the bottom, each scan adds its
// boxes on top, and a rejected line is undone by setting boxTotal back to its start s. Thick lines
// may be split into up to three runs, which GroupSplitLine turns into separate or merged line
// nodes. Line nodes are filled at lineTotal, which therefore counts only the lines kept.
bool IsStroke(const BoundBox& b) {
  const i32 w = SpanW(b);
  const i32 h = SpanH(b);
  return (w > 12 * h && h > 3) || w > 16 * h;
}

bool SquareishLetter(const BoundBox& b) {
  const i32 w = SpanW(b);
  const i32 h = SpanH(b);
  return w >= 41 && w <= 79 && h >= 41 && h <= 79 && 5 * w > 3 * h && 3 * w < 5 * h;
}

// Specks far from the line and marks above or below it are dropped; a line
// of many tiny boxes is a texture, not text. false drops the line. A box's
// size is taken across the line, so that a sideways line of small letters
// is not a texture.
bool FilterLine(LayoutContext* ctx, LayoutList* list, i32 s, bool vertical) {
  const i32 e = list->boxTotal;
  BoundBox* b = list->boxList;
  i32 small = 0;
  for (i32 i = s; i < e; i++) {
    if (IsStroke(b[i])) {
      list->boxFlags[i] = 0;
    } else if ((vertical ? SpanW(b[i]) : SpanH(b[i])) <= 12) {
      small++;
    }
  }
  BoundBox scan[kBoxListSize];
  // Neighbours are compared as they were scanned, so they are read from this copy; b is compacted
  // in place and its earlier entries may already hold other boxes.
  std::memcpy(scan + s, b + s, sizeof(BoundBox) * static_cast<size_t>(e - s));
  i32 k = s;
  for (i32 i = s; i < e; i++) {
    if (list->boxFlags[i] == 0) continue;
    BoundBox c = scan[i];
    BoundCharBox(ctx, &c);
    if (c.top == c.bottom) continue;
    const i32 w = SpanW(c);
    const i32 h = SpanH(c);
    if (i > s) {
      const BoundBox& prev = scan[i - 1];
      const i32 gap = c.left - prev.right;
      // A flat mark 8 to 11 pixels high that ends the line beside a squarish letter is kept,
      // although its height and gap would otherwise make it a speck.
      const bool lastLetter = i == e - 1 && w >= 41 && w <= 79 && h > 7 &&
                              std::abs((c.top + c.bottom) / 2 - (prev.top + prev.bottom) / 2) <= h &&
                              SquareishLetter(prev);
      if (h < 12 && gap > 24 && !lastLetter) continue;
      if (i < e - 1) {
        const BoundBox& next = scan[i + 1];
        const bool apart = gap > 24 || next.left - c.right > 24;
        const bool offLine = (c.top < prev.top - h / 4 && c.top < next.top - h / 4) ||
                             (c.bottom > prev.bottom + h / 4 && c.bottom > next.bottom + h / 4);
        if (h > 2 * w && 4 * gap > 5 * w && apart && offLine) continue;
      }
    }
    b[k] = c;
    list->boxFlags[k++] = 1;
  }
  list->boxTotal = k;
  const i32 kept = k - s;
  // Lines of up to 10 kept boxes are not judged by texture. With 12 kept, 4 small boxes pass (12 >
  // 12 is false) and 5 do not. An emptied line also returns true, and the driver's count check
  // drops it.
  return !(kept > 10 && 3 * small > kept);
}

i32 WordsOf(const LayoutList* list, i32 line) { return list->lineNodes[line].count; }

// Line b's words follow line a's; a takes b's top and widens over it, and
// a's characters run on to b's end.
void MergeLineInto(LayoutList* list, i32 a, i32 b) {
  LayoutNode& A = list->lineNodes[a];
  const LayoutNode& B = list->lineNodes[b];
  for (i32 i = 0; i < B.count; i++) A.child[A.count++] = B.child[i];
  A.box.top = B.box.top;
  A.box.left = std::min(A.box.left, B.box.left);
  A.box.right = std::max(A.box.right, B.box.right);
  // Line b was grouped at lineTotal and the callers do not advance past it, so its node is free
  // for the next group once its words and character end have moved to a.
  list->charStart[a + 1] = list->charStart[b + 1];
}

// Groups [first, end) as line lineTotal; false when grouping fails.
bool Group(LayoutList* list, i32 first, i32 end) { return end > first && GetWordInLine(list, first, end) >= 0; }

// The three runs of a split line; -6 on running out of line nodes, 0 when
// the line was dropped, else 1.
i32 GroupSplitLine(LayoutList* list, i32 s) {
  const i32 mid = list->splitMid;
  const i32 last = list->splitLast;
  const i32 end = list->boxTotal;
  const BoundBox* b = list->boxList;
  if (list->lineTotal >= kMaxLineNode) return -6;
  if (!Group(list, s, mid)) {
    list->boxTotal = s;
    return 0;
  }
  const i32 a = list->lineTotal++;
  i32 before = a;
  const bool hasB = last > mid;
  bool mergedB = false;
  if (hasB) {
    if (list->lineTotal >= kMaxLineNode) return -6;
    if (!Group(list, mid, last)) {
      list->boxTotal = s;
      return 1;
    }
    const bool above = b[mid].bottom <= b[s].top;
    // The third run counts as near when its first box starts less than its own height beyond the
    // first run's last box: left 100 and height 30 give 70, which is near a right edge of 80.
    const bool cNear = end > last && b[last].left - SpanH(b[last]) < b[mid - 1].right;
    if (above && WordsOf(list, a) + WordsOf(list, list->lineTotal) < 40 && cNear) {
      MergeLineInto(list, a, list->lineTotal);
      mergedB = true;
    } else {
      before = list->lineTotal++;
    }
  }
  if (list->lineTotal >= kMaxLineNode) return -6;
  if (!Group(list, last, end)) {
    list->boxTotal = s;
    return 1;
  }
  const i32 prevLine = mergedB ? a : before;
  const bool bAbove = hasB && b[last - 1].bottom <= b[mid - 1].top;
  const bool cNear = hasB && b[last].left - SpanH(b[last]) < b[last - 1].right;
  if (bAbove && cNear && WordsOf(list, prevLine) + WordsOf(list, list->lineTotal) < 40) {
    MergeLineInto(list, prevLine, list->lineTotal);
  } else {
    list->lineTotal++;
  }
  return 1;
}

}  // namespace

i32 LayoutAnalysis(LayoutContext* ctx, LayoutList* list) {
  const i32 blocks = std::min(ctx->blockCount, kMaxBlocks);
  for (i32 i = 0; i < blocks; i++) {
    BlockRect* block = ctx->blocks[i];
    if (block == nullptr || block->pixels == nullptr) continue;
    const i32 w = InnerW(block->box);
    const i32 h = InnerH(block->box);
    BoundBox all = MakeBox(0, w - 1, 0, h - 1);
    DeleteNoisePoint(block->pixels, w, h, &all);
  }
  list->charStart[0] = 0;
  list->lineTotal = 0;
  if (BoundCardROI(ctx, list) == 0) return -6;
  // The region count is fixed here because the scans below push their boxes onto the same list and
  // raise boxTotal.
  const i32 R = list->boxTotal;
  i32 good = 0;

  for (i32 r = 0; r < R; r++) {
    if (GetData(ctx, &list->boxList[r]) == 0) continue;
    // Region boxes are in card coordinates, while the block's pixels are addressed from blockX and
    // blockY, so the steps on pixels get a shifted copy. The trimmed box is shifted back into the
    // list afterwards.
    BoundBox local = Shifted(list->boxList[r], -ctx->blockX, -ctx->blockY);
    const i32 w = SpanW(local);
    const i32 h = SpanH(local);
    if (2 * h < w && w < 384 && h < 192 && AnalyzeLineItalic(ctx, &local) < 0) continue;
    list->boxList[r] = Shifted(local, ctx->blockX, ctx->blockY);
    if (GetBlockLineNum(ctx, &local) < 0) continue;
    const i32 w1 = InnerW(list->boxList[r]);
    const i32 h1 = InnerH(list->boxList[r]);
    const bool vertical = w1 < h1;
    const i32 n = vertical ? ctx->scan.colCount : ctx->scan.rowCount;
    list->boxFlags[r] = 0;
    const bool thick = h1 > 60 && 2 * h1 < w1;

    for (i32 i = 0; i < n; i++) {
      const i32 s = list->boxTotal;
      const i32 rc = vertical ? HoriScan(ctx, list, i) : VertScan(ctx, list, n == 1 ? r : i);
      const i32 last = list->boxTotal - 1;
      const BoundBox* b = list->boxList;
      const bool tooShort = last >= s && (vertical ? b[s].bottom - b[last].top < 25 : b[last].right - b[s].left <= 24);
      // The order matters: the length test reads b[s] only once a box is known to exist, and
      // FilterLine, which rewrites the list, runs last.
      if (rc < 0 || last < s || tooShort || !FilterLine(ctx, list, s, vertical)) {
        list->boxTotal = s;
        continue;
      }
      list->lineFirst = list->splitMid = list->splitLast = s;
      bool split = false;
      if (thick) {
        if (n == 1 && list->boxTotal - s >= 3 && MaybeChnNameLine(list) == 0 && SeparateDoubleLine(ctx, list, r) == 1)
          split = true;
        if (list->boxTotal - s > 3) {
          const i32 before = list->boxTotal;
          BreakAdhereLine(list);
          if (list->boxTotal > before) split = true;
        }
      }
      const i32 count = list->boxTotal - s;
      if (count < 1 || count > kMaxLineBoxes) {
        list->boxTotal = s;
        continue;
      }
      if (split) {
        const i32 grouped = GroupSplitLine(list, s);
        if (grouped < 0) return -6;
        if (grouped > 0) good++;
        continue;
      }
      if (list->lineTotal >= kMaxLineNode) return -6;
      if (GetWordInLine(list, s, list->boxTotal) < 0) {
        list->boxTotal = s;
        continue;
      }
      if (DivideAdhereLine(list, ctx->textArea) < 0) return -6;
      good++;
    }
  }
  // Lines are weighed against regions: 5 regions need at least 3 good lines, and a single region
  // still needs 2. A split line counts once.
  return good >= 2 && good > R / 2 ? 1 : -6;
}
