// Two neighbouring lines that are the halves of one line of widely spaced
// Chinese characters are read again as whole characters.
#include <algorithm>
#include <climits>

#include "classify/char_recog.h"
#include "linerec/cell_array.h"
#include "linerec/chs_seg_check.h"

namespace {

// Joins line A, which supplies the lower parts, with line B, whose two or three cells supply the
// upper parts. The spacing and position of the cells are checked first, then each cell of B is
// matched with a run from A under it, and the enlarged boxes are read again as copies. Nothing is
// written to the shared cells until every reading has passed, so a return of 0 leaves both lines
// unchanged.
constexpr i32 kMaxJoined = 3;

struct Run {
  i32 first = -1;
  i32 last = -1;
};

// The first run of line A's cells whose edges lie within m +- aw.
Run FindRun(const CharCell* cells, i32 a, i32 b, i32 m, i32 aw) {
  Run run;
  for (i32 i = a; i < b; i++) {
    // Erased cells neither end a run nor extend it.
    if (cells[i].code[0] == 0) continue;
    const bool inside = cells[i].box.left >= m - aw && cells[i].box.left <= m + aw && cells[i].box.right >= m - aw &&
                        cells[i].box.right <= m + aw;
    if (inside) {
      if (run.first < 0) run.first = i;
      run.last = i;
    } else if (run.first >= 0) {
      break;
    }
  }
  return run;
}

}  // namespace

i32 Combine2ChnLines(EnginePara* para, i32 firstLineA, i32 firstLineB, i32 endLineB) {
  if (para == nullptr) return 0;
  LayoutContext* ctx = &para->layout;
  const i32 a = firstLineA;
  const i32 b = firstLineB;
  const i32 e = endLineB;
  if (a < 0 || a >= b || b >= e || e > ctx->cellCount) return 0;
  CharCell* cells = ctx->cells;
  i32 c = 0;
  i32 sumW = 0;
  i32 sumH = 0;
  i32 maxBottom = INT32_MIN;
  i32 gapSum = 0;
  i32 prev = -1;
  i32 members[kMaxJoined] = {};
  for (i32 i = b; i < e; i++) {
    if (cells[i].code[0] == 0) continue;
    if (c < kMaxJoined) members[c] = i;
    c++;
    sumW += CellWidth(cells[i]);
    sumH += CellHeight(cells[i]);
    maxBottom = std::max<i32>(maxBottom, cells[i].box.bottom);
    if (prev >= 0) gapSum += cells[i].box.left - cells[prev].box.right;
    prev = i;
  }
  if (c < 2 || c > kMaxJoined) return 0;
  const i32 aw = (sumW + 1) / c;
  const i32 ah = (sumH + 1) / c;
  const i32 gaps = c - 1;
  // The mean gap must be at least the mean width: two characters 20 wide need 20 between them.
  if (aw > (gapSum + gaps / 2) / gaps) return 0;
  i32 cA = 0;
  i32 minTop = INT32_MAX;
  for (i32 i = a; i < b; i++) {
    if (cells[i].code[0] == 0) continue;
    cA++;
    minTop = std::min<i32>(minTop, cells[i].box.top);
  }
  // Line A may supply between one and two pieces for each character on average.
  if (cA < c || cA > 2 * c) return 0;
  // A's top may lie below B's bottom by less than a third of the height: at 30, a distance of 9
  // passes and 10 does not.
  if (minTop > maxBottom && minTop - maxBottom >= ah / 3) return 0;
  CharCell joined[kMaxJoined];
  i32 floor[kMaxJoined] = {};
  i32 covered = 0;
  for (i32 u = 0; u < c; u++) {
    const CharCell& cell = cells[members[u]];
    const Run run = FindRun(cells, a, b, (cell.box.left + cell.box.right) / 2, aw);
    if (run.first < 0) return 0;
    CharCell copy = cell;
    i32 minConf = cell.conf;
    for (i32 i = run.first; i <= run.last; i++) {
      if (cells[i].code[0] == 0) continue;
      covered++;
      copy.box.left = std::min(copy.box.left, cells[i].box.left);
      copy.box.right = std::max(copy.box.right, cells[i].box.right);
      copy.box.bottom = std::max(copy.box.bottom, cells[i].box.bottom);
      minConf = std::min<i32>(minConf, cells[i].conf);
    }
    joined[u] = copy;
    // The whole character must read at least as surely as its weakest part, and never below 25.
    floor[u] = std::max(25, minConf);
  }
  // A mismatch means that some cell of A was not used exactly once, so the lines do not pair up.
  if (covered != cA) return 0;
  for (i32 u = 0; u < c; u++) {
    ChsCharRecog(para, &joined[u], 0);
    if (joined[u].conf < floor[u]) return 0;
  }
  // The result lives in B's cells; A's are erased in place, so no line start has to move.
  for (i32 i = a; i < b; i++) cells[i].code[0] = 0;
  for (i32 u = 0; u < c; u++) cells[members[u]] = joined[u];
  return 1;
}
