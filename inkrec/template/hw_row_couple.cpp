// Joining neighbouring blocks in pairs: each pair gets a weight from its
// sizes, its gap against the gap its shapes allow, and the shape of the
// union; the best pair of weight 7 or more joins, one pair at a time.
#include "template/hw_row.h"

namespace {

constexpr i32 kJoinWeight = 7;
constexpr i32 kMaxWeight = 127;
// Up to this many blocks, the horizontal rules are stricter about gaps and shapes.
constexpr i32 kFewBlocks = 5;
constexpr i32 kTripleSpan = 149;

// Diagonal and overlapping relations are neither horizontal nor vertical, and such pairs get
// weight 0.
bool Horizontal(u8 rel) { return rel == SEG_RIGHT || rel == SEG_LEFT; }
bool Vertical(u8 rel) { return rel == SEG_ABOVE || rel == SEG_BELOW; }

SegBlock UnionOf(const SegBlock& a, const SegBlock& b) {
  SegBlock c{};
  MergeBlockABToC(a, b, &c);
  return c;
}

// The largest horizontal gap one block's shape allows. Sides reach 65536 on
// ink across the 16-bit range, so the scaled products are taken in 64 bits.
i32 LeftRightAllowance(const SegBlock& b) {
  // The taller the block, the larger the share of its height allowed as a gap, from 0 up to 7/8.
  // Each test relies on the ones before it, so their order matters. Width 10 and height 30 fall
  // under h < 4 * w and give 15.
  const i64 w = SegWidth(b);
  const i64 h = SegHeight(b);
  if (2 * w > 3 * h) return 0;
  if (h < w) return static_cast<i32>(h >> 3);
  if (3 * h < 4 * w) return static_cast<i32>(h >> 2);
  if (h < 2 * w) return static_cast<i32>((3 * h) >> 3);
  if (h < 4 * w) return static_cast<i32>(h >> 1);
  if (h < 8 * w) return static_cast<i32>((h * 40960) >> 16);
  return static_cast<i32>((h * 57344) >> 16);
}

// The largest vertical gap one block's shape allows, by the factor f.
i32 UpDownAllowance(const SegBlock& b, i32 f) {
  // The shifts stand for fractions of w * f: 5/128, 1/16, 5/64 and 3/32 as the block gets flatter.
  // Width 40, height 30 and f = 8 give 320 / 16 = 20.
  const i64 w = SegWidth(b);
  const i64 h = SegHeight(b);
  if (w <= h) return static_cast<i32>((5 * w * f * 512) >> 16);
  if (w <= 2 * h) return static_cast<i32>((w * f * 4096) >> 16);
  if (w <= 4 * h) return static_cast<i32>((5 * w * f * 1024) >> 16);
  return static_cast<i32>((3 * w * f * 2048) >> 16);
}

// Weighs joining block i with the next one. The pair of i and i + 2 is weighed as well, and the
// better result counts for i, since a part written in between can hide a good match.
i32 GetMergeWeight(const SegWorkspace* ws, i32 i) {
  const SegBlock* b = ws->blocks;
  const i32 n = ws->blockCount;
  const SegBlock c = UnionOf(b[i], b[i + 1]);
  const i32 w1 = GetScoreMergeWeight(ws, b[i], b[i + 1], c, c, ws->rel1[i]);
  if (i == n - 2) return w1;
  const SegBlock c2 = UnionOf(b[i], b[i + 2]);
  // The outer pair is left out when its union exceeds kTripleSpan or one and a half times the
  // largest block.
  if (c2.size > kTripleSpan || 3 * ws->maxBlockSize < 2 * c2.size) return w1;
  const SegBlock c3 = UnionOf(c, b[i + 2]);
  const i32 w2 = GetScoreMergeWeight(ws, b[i], b[i + 2], c3, c2, ws->rel2[i]);
  return w1 > w2 ? w1 : w2;
}

// Two blocks left: they join only when they read as one character.
i32 JoinLastTwo(SegWorkspace* ws) {
  SegBlock* b = ws->blocks;
  const SegBlock c = UnionOf(b[0], b[1]);
  const u8 rel = ws->rel1[0];
  const bool join = (Horizontal(rel) && isProperLeftRight(ws, b[0], b[1], c) != 0) ||
                    (Vertical(rel) && isProperUpDown(ws, b[0], b[1], c) != 0);
  if (!join) return 2;
  b[0] = c;
  ws->blockCount = 1;
  ws->maxBlockSize = static_cast<u16>(c.size);
  return 1;
}

}  // namespace

// The results belong to the present block positions, so any join or removal makes them stale.
void SegComputeRelations(SegWorkspace* ws) {
  const i32 n = ws->blockCount;
  for (i32 i = 0; i + 1 < n; ++i) ws->rel1[i] = GetRelation(ws->blocks[i], ws->blocks[i + 1]);
  for (i32 i = 0; i + 2 < n; ++i) ws->rel2[i] = GetRelation(ws->blocks[i], ws->blocks[i + 2]);
}

// Scores the size of the union against the largest block and the sizes of the two parts against
// each other. -1 forbids the join, while 0 is merely a poor score.
i32 GetScoreBySizePlace(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c, u8 rel) {
  const i32 size = c.size;
  const i32 m = ws->maxBlockSize;
  i32 place = -1;
  if (Horizontal(rel)) {
    if (5 * size > 9 * m) return -1;
    if (m > size) {
      const i32 t = 5 * size;
      if (t > 4 * m) {
        place = 4;
      } else if (t >= 3 * m) {
        place = 5;
      } else if (t > 2 * m) {
        place = 6;
      } else if (t > m) {
        place = 7;
      } else {
        place = 8;
      }
    } else if (2 * size > 3 * m) {
      place = 1;
    } else if (4 * size > 5 * m) {
      place = 2;
    } else {
      place = 3;
    }
  } else if (Vertical(rel)) {
    if (5 * m <= 2 * size) return -1;
    place = size <= 2 * m ? 8 - (10 * size) / (3 * m) : 1;
  } else {
    return -1;
  }
  // Unlike sizes cost points: nothing below a ratio of 2, then 2, 4 and finally 6.
  const i32 big = a.size > b.size ? a.size : b.size;
  const i32 small = a.size > b.size ? b.size : a.size;
  i32 likeness = 6;
  if (big < 2 * small) {
    likeness = 0;
  } else if (big < 3 * small) {
    likeness = 2;
  } else if (big < 4 * small) {
    likeness = 4;
  }
  // With m = 60, parts of 40 and 30 and a horizontal union of 66, place is 3 and the score is (3 +
  // 8 - 2) >> 1 = 4.
  const i32 score = static_cast<i8>(((place + 8 - (16 * small) / (3 * m)) >> 1) - likeness);
  return score < 0 ? 0 : score;
}

// Answers the gap allowed between the two blocks, not a score; -1 when the union exceeds 1.8 times
// the largest block.
i32 GetScoreProperLeftRight(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c) {
  if (5 * c.size > 9 * ws->maxBlockSize) return -1;
  const i32 va = LeftRightAllowance(a);
  const i32 vb = LeftRightAllowance(b);
  const i32 v = va > vb ? va : vb;
  if (ws->blockCount > kFewBlocks) return v;
  const i64 wc = SegWidth(c);
  const i64 hc = SegHeight(c);
  // In a short row the allowance shrinks with a stretched union: 15 for a union 40 wide and 20
  // high becomes 15 * 20 / 40 = 7.
  return static_cast<i32>(wc <= hc ? v * wc / hc : v * hc / wc);
}

// Answers the vertical gap allowed. c bounds the overall size, while c2, the union of just the two
// blocks, gives the shape; the two differ when a middle block is included.
i32 GetScoreProperUpDown(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c,
                         const SegBlock& c2) {
  const i32 w2 = SegWidth(c2);
  const i32 h2 = SegHeight(c2);
  if (5 * ws->maxBlockSize < 2 * c.size || 2 * h2 > 5 * w2) return -1;
  i32 f = 4;
  if (4 * w2 > 3 * h2) {
    f = 8;
  } else if (h2 < 2 * w2) {
    f = 5;
  } else if (h2 >= 4 * w2) {
    f = 3;
  }
  // A union this flat has f = 8, so the allowance is its full width.
  if (2 * h2 <= w2) return (w2 * f) >> 3;
  const i32 va = UpDownAllowance(a, f);
  const i32 vb = UpDownAllowance(b, f);
  const i32 v = va > vb ? va : vb;
  return v < 6 ? 6 : v;
}

// Rates gap d against allowance s, from 2 when barely within it to 8 when s is at least 6 * d. For
// d = 10, s = 11 gives 2, 14 gives 4 and 25 gives 6.
i32 GetScoreByDistance(i32 d, i32 s) {
  if (d > s) return -1;
  if (s < 2 * d) {
    if (3 * s >= 4 * d) return 5 * s < 8 * d ? 4 : 5;
    return 7 * s < 8 * d ? 2 : 3;
  }
  if (s < 3 * d) return 6;
  if (s < 6 * d) return 7;
  return 8;
}

// Favours unions that are nearly square. 40 wide and 30 high gives 240 / 40 + 1 = 7; the tests for
// tall unions run from the most extreme shape down.
i32 GetScoreByMergeBlock(const SegBlock& c, u8 rel, i32 n) {
  const i32 w = SegWidth(c);
  const i32 h = SegHeight(c);
  if (n < 6 && Horizontal(rel) && 3 * h < 2 * w) return -1;
  if (w > h) return (8 * h) / w + 1;
  if (h > 3 * w) return 1;
  if (2 * h > 5 * w) return 2;
  if (h > 2 * w) return 3;
  if (4 * h > 7 * w) return 4;
  if (2 * h > 3 * w) return 6;
  if (4 * h > 5 * w) return 7;
  return 8;
}

// Adds the size, distance and shape scores. Any one of them can veto the join, which then weighs 0
// and stays below kJoinWeight.
i32 GetScoreMergeWeight(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c,
                        const SegBlock& c2, u8 rel) {
  const i32 n = ws->blockCount;
  const i32 place = GetScoreBySizePlace(ws, a, b, c, rel);
  if (place < 0) return 0;
  i32 distance = 0;
  if (Horizontal(rel)) {
    const i32 s = GetScoreProperLeftRight(ws, a, b, c);
    if (s < 0) return 0;
    const i32 d = GetBlockABDistance(a, b, 0);
    distance = GetScoreByDistance(d, s);
    if (distance < 0) return 0;
    // In a short row at least one part must be three times as large as the gap: for a gap of 10,
    // sizes 25 and 28 fail, 30 and 12 pass.
    if (n <= kFewBlocks && (3 * s < 2 * d || (a.size < 3 * d && b.size < 3 * d))) return 0;
  } else {
    const i32 s = GetScoreProperUpDown(ws, a, b, c, c2);
    if (s < 0) return 0;
    distance = GetScoreByDistance(GetBlockABDistance(a, b, 1), s);
    if (distance < 0) return 0;
  }
  const i32 shape = GetScoreByMergeBlock(c, rel, n);
  if (shape < 0) return 0;
  const i32 weight = place + distance + shape;
  return weight < kMaxWeight ? weight : kMaxWeight;
}

i32 isProperLeftRight(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c) {
  // For parts of similar size in a short row, a very flat part or a wide union speaks for two
  // characters.
  if (ws->blockCount <= kFewBlocks && a.size < 2 * b.size && b.size < 2 * a.size) {
    if (7 * SegHeight(a) < 2 * SegWidth(a) || 7 * SegHeight(b) < 2 * SegWidth(b) ||
        5 * SegWidth(c) > 8 * SegHeight(c)) {
      return 0;
    }
  }
  const i32 s = GetScoreProperLeftRight(ws, a, b, c);
  if (s < 0) return 0;
  const i32 d = GetBlockABDistance(a, b, 0);
  if (s < d) return 0;
  if (ws->blockCount > kFewBlocks) return 1;
  return 3 * d <= (a.size > b.size ? a.size : b.size) ? 1 : 0;
}

i32 isProperUpDown(const SegWorkspace* ws, const SegBlock& a, const SegBlock& b, const SegBlock& c) {
  const i32 s = GetScoreProperUpDown(ws, a, b, c, c);
  if (s < 0) return 0;
  return s >= GetBlockABDistance(a, b, 1) ? 1 : 0;
}

// Each round joins one pair and then starts over, as the join changes the relations, the sizes and
// the count. On equal weights the earliest pair wins.
i32 MergeCoupleBlock(SegWorkspace* ws) {
  for (;;) {
    const i32 n = ws->blockCount;
    if (n < 2) return n;
    SegComputeRelations(ws);
    if (n == 2) return JoinLastTwo(ws);
    i32 best = -1;
    i32 at = 0;
    for (i32 i = 0; i + 1 < n; ++i) {
      const i32 w = GetMergeWeight(ws, i);
      if (w > best) {
        best = w;
        at = i;
      }
    }
    if (best < kJoinWeight) return n;
    SegBlock* b = ws->blocks;
    SegFollowSize(ws, MergeBlockABToC(b[at], b[at + 1], &b[at]));
    SegRemoveBlock(ws, at + 1);
    // The new union may touch its neighbours, so overlaps are cleared before relations are
    // computed again.
    if (MergeOverlapBlock(ws) < 2) return ws->blockCount;
  }
}
