// Joining small blocks to a neighbour, and three blocks that form one
// character (one part over two, or two over one).
#include "template/hw_row.h"

namespace {

constexpr i32 kTinySize = 16;
constexpr i32 kSmallSize = 20;
constexpr i32 kFarGap = 29;
constexpr i32 kSmallGap = 20;
// Parts up to this size may bridge kSmallGap; larger ones may bridge twice their own size, though
// no more than kFarGap.
constexpr i32 kSmallPart = 9;
constexpr i32 kTripleSpan = 149;

SegBlock UnionOf(const SegBlock& a, const SegBlock& b) {
  SegBlock c{};
  MergeBlockABToC(a, b, &c);
  return c;
}

// Rounds to the nearest whole: sizes 10 and 11 give (21 + 1) / 2 = 11. Needs at least one block,
// as n is the divisor.
i32 SegGetMeanSize(const SegWorkspace* ws) {
  const i32 n = ws->blockCount;
  i32 sum = 0;
  for (i32 k = 0; k < n; ++k) sum += ws->blocks[k].size;
  return (sum + n / 2) / n;
}

bool isSmallBlock(const SegWorkspace* ws, i32 i, i32 mean) {
  const SegBlock& b = ws->blocks[i];
  const i32 s = b.size;
  if (s < kTinySize) return true;
  // Blocks of 16 to 20 are small only if thin: at size 20 one side may span at most 11.
  if (s <= kSmallSize && (b.maxX - b.minX <= s / 2 + 1 || b.maxY - b.minY <= s / 2 + 1)) return true;
  if (ws->maxBlockSize >= 4 * s) return true;
  if (i > 0 && ws->blocks[i - 1].size > 3 * s) return true;
  if (i + 1 < ws->blockCount && ws->blocks[i + 1].size > 3 * s) return true;
  // Only a single stroke is judged against the mean; a block already joined from several strokes
  // is not small on that ground.
  if (b.firstStroke != b.lastStroke) return false;
  return s <= mean / 2;
}

// Size of the union when the two blocks are near enough to join, else 0.
i32 GetSmallBlockMergeSize(const SegBlock& a, const SegBlock& b) {
  const i32 dx = GetBlockABDistance(a, b, 0);
  const i32 dy = GetBlockABDistance(a, b, 1);
  // The larger of the two axis gaps decides, so a block close in x but far off in y does not join.
  // A smaller size of 12 allows 24.
  const i32 d = dx > dy ? dx : dy;
  const i32 smaller = a.size < b.size ? a.size : b.size;
  const i32 limit = smaller <= kSmallPart ? kSmallGap : 2 * smaller;
  if (d > kFarGap || d > limit) return 0;
  return UnionOf(a, b).size;
}

// 1: the previous block takes block i; 2: block i takes the next; 0: none.
i32 MergeSmallBlockProc(const SegWorkspace* ws, i32 i) {
  const SegBlock* b = ws->blocks;
  const i32 m = ws->maxBlockSize;
  const i32 p = i > 0 ? GetSmallBlockMergeSize(b[i - 1], b[i]) : 0;
  const i32 q = i + 1 < ws->blockCount ? GetSmallBlockMergeSize(b[i], b[i + 1]) : 0;
  // The union must stay below one and a half times the largest block, or a small part would bind
  // two characters together.
  const bool prev = p > 0 && 3 * m > 2 * p;
  const bool next = q > 0 && 3 * m > 2 * q;
  // Both neighbours fit, so the more compact union wins, and a tie goes to the previous block.
  if (prev && next) return p <= q ? 1 : 2;
  if (prev) return 1;
  if (next) return 2;
  return 0;
}

// Measures the extra width between two blocks, less when they overlap in x. Only the width of the
// union is used, so the stroke order of a and b is free.
i32 SegGetXMergeDist(const SegBlock& a, const SegBlock& b) {
  return SegWidth(UnionOf(a, b)) - SegWidth(a) - SegWidth(b) + 1;
}

// Same answers as MergeSmallBlockProc, but only neighbours above or below count. p and q are 1
// when the neighbour lies below block i and 2 when it lies above.
i32 MergeWithAboveBelow(const SegWorkspace* ws, i32 i) {
  const SegBlock* b = ws->blocks;
  const i32 p = i > 0 ? SegSmallGetDirAboveOrBelow(b[i - 1], b[i]) : 0;
  const i32 q = i + 1 < ws->blockCount ? SegSmallGetDirAboveOrBelow(b[i + 1], b[i]) : 0;
  if (p == 0) return q != 0 ? 2 : 0;
  // With the previous block above and the next one below, the block goes to the next; in the other
  // cases here it goes to the previous.
  if (q == 0 || p != q) return p == 2 && q == 1 ? 2 : 1;
  // Both neighbours lie on the same side, so the one nearer in x takes the block.
  return SegGetXMergeDist(b[i], b[i - 1]) <= SegGetXMergeDist(b[i], b[i + 1]) ? 1 : 2;
}

// One pass joining small blocks by the given choice; answers the joins.
i32 SmallPass(SegWorkspace* ws, i32 (*choose)(const SegWorkspace*, i32)) {
  i32 joins = 0;
  i32 mean = SegGetMeanSize(ws);
  i32 i = 0;
  while (i < ws->blockCount) {
    const i32 how = isSmallBlock(ws, i, mean) ? choose(ws, i) : 0;
    SegBlock* b = ws->blocks;
    if (how == 1) {
      SegFollowSize(ws, MergeBlockABToC(b[i - 1], b[i], &b[i - 1]));
      // i stays put, since the following block has just moved into its place.
      SegRemoveBlock(ws, i);
    } else if (how == 2) {
      SegFollowSize(ws, MergeBlockABToC(b[i], b[i + 1], &b[i]));
      SegRemoveBlock(ws, i + 1);
      // Steps past the new union, so it is not examined again in this pass.
      ++i;
    } else {
      ++i;
      continue;
    }
    ++joins;
    // The join changed the sizes and the count, so later blocks are judged by a fresh mean.
    mean = SegGetMeanSize(ws);
  }
  return joins;
}

i32 MergeSmall(SegWorkspace* ws, i32 (*choose)(const SegWorkspace*, i32)) {
  while (ws->blockCount > 1) {
    if (SmallPass(ws, choose) == 0) break;
    if (MergeOverlapBlock(ws) < 2) break;
  }
  return ws->blockCount;
}

// Whether the union of three blocks stands clear of the other blocks: those
// already written before `written` and those not yet read after the three.
bool TripleStandsAlone(const SegWorkspace* ws, const SegBlock& t, i32 written, i32 from, i32 total) {
  for (i32 k = 0; k < total; ++k) {
    // Positions from `written` up to the triple hold leftovers of the compaction, and the next
    // three are the triple itself; neither may be compared.
    if (k >= written && k < from + 3) continue;
    const SegBlock& o = ws->blocks[k];
    if (isOverlapBlock(o, t) != 0 || 5 * t.size >= 9 * o.size) return false;
  }
  return true;
}

bool isProperTripleBlock(const SegWorkspace* ws, i32 i, i32 written, i32 total) {
  const SegBlock& a = ws->blocks[i];
  const SegBlock& b = ws->blocks[i + 1];
  const SegBlock& c = ws->blocks[i + 2];
  const u8 r1 = ws->rel1[i];
  const u8 r2 = ws->rel2[i];
  const u8 r3 = ws->rel1[i + 1];
  const bool belowPair = r2 == SEG_LOWER_RIGHT || r2 == SEG_BELOW;
  // One block over two: the second lies below or lower left of the first, the third below or lower
  // right, and the third is right of the second.
  if ((r1 == SEG_LOWER_LEFT || r1 == SEG_BELOW) && belowPair && r3 == SEG_RIGHT) {
    const SegBlock ac = UnionOf(a, c);
    const i32 s = GetScoreProperUpDown(ws, a, c, ac, ac);
    if (3 * s < 2 * GetBlockABDistance(a, c, 1) || 3 * a.size < 4 * GetBlockABDistance(b, c, 0)) return false;
  } else if (r1 == SEG_RIGHT && belowPair && (r3 == SEG_LOWER_LEFT || r3 == SEG_BELOW)) {
    const SegBlock bc = UnionOf(b, c);
    const SegBlock ac = UnionOf(a, c);
    if (GetBlockABDistance(b, c, 1) > 2 * GetScoreProperUpDown(ws, b, c, bc, bc) &&
        GetBlockABDistance(a, c, 1) > 2 * GetScoreProperUpDown(ws, a, c, ac, ac)) {
      return false;
    }
    if (c.size < 2 * GetBlockABDistance(a, b, 0)) return false;
  } else {
    return false;
  }
  const SegBlock t = UnionOf(UnionOf(a, b), c);
  const i32 m = ws->maxBlockSize;
  const i32 n = ws->blockCount;
  if (t.size > kTripleSpan || 4 * t.size > 9 * m) return false;
  // The shorter the row, the more the neighbours matter: three blocks pass at once, four or five
  // must also stand alone, and more need only the size limit.
  if (n < 4) return true;
  if (5 * t.size >= 9 * m) return false;
  if (n > 5) return true;
  return TripleStandsAlone(ws, t, written, i, total);
}

}  // namespace

i32 MergeSmallBlock(SegWorkspace* ws) { return MergeSmall(ws, MergeSmallBlockProc); }

i32 SegMergeSmallBlock2(SegWorkspace* ws) { return MergeSmall(ws, MergeWithAboveBelow); }

i32 MergeTripleBlock(SegWorkspace* ws) {
  const i32 total = ws->blockCount;
  // Relations are computed once for the whole pass. They stay valid because r counts in original
  // positions and w does not run ahead of it.
  SegComputeRelations(ws);
  SegBlock* b = ws->blocks;
  i32 r = 0;
  i32 w = 0;
  while (r < total - 2) {
    if (isProperTripleBlock(ws, r, w, total)) {
      SegBlock t = b[r];
      MergeSeriesBlock(&t, ws, r + 1, r + 2);
      SegFollowSize(ws, t.size);
      // The count falls at once, so that the limits in isProperTripleBlock see the current row
      // length; total keeps the original one for indexing.
      ws->blockCount = static_cast<u16>(ws->blockCount - 2);
      b[w] = t;
      r += 3;
    } else {
      b[w] = b[r];
      ++r;
    }
    ++w;
  }
  while (r < total) b[w++] = b[r++];
  ws->blockCount = static_cast<u16>(w);
  return w;
}
