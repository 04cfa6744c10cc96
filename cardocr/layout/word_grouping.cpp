// Turning one line's candidate boxes into characters and words: broken
// characters are merged, the word gap is read off a histogram of the gaps
// between regular characters.
#include <cstring>

#include "layout/layout_box.h"
#include "layout/layout_steps.h"

namespace {

// Enough because ArrangeWords caps L at 60: the highest bin it fills, L / 2, is then 30.
constexpr i32 kGapBins = 32;
constexpr i32 kMaxWordChars = 40;
constexpr i32 kMaxLineWords = 40;

// Slides the tail down over the removed boxes, so the left-to-right order the gap arithmetic
// relies on is kept.
void RemoveAt(BoundBox* boxes, i32* n, i32 at, i32 count) {
  std::memmove(boxes + at, boxes + at + count, sizeof(BoundBox) * static_cast<size_t>(*n - at - count));
  *n -= count;
}

// Typical character width of a wide line, from the boxes that look like
// whole characters.
i32 TypicalWidth(const BoundBox* b, i32 n, i32 H, i32 lowBottom, i32 highTop) {
  i32 sum = 0;
  i32 count = 0;
  i32 narrow = 0;
  for (i32 i = 0; i < n; i++) {
    const i32 w = InnerW(b[i]);
    const i32 h = InnerH(b[i]);
    if (2 * w <= h) narrow++;
    if (2 * w < H || w > 2 * H) continue;
    const bool fullHeight = b[i].top <= highTop + H / 4 && b[i].bottom >= lowBottom - H / 4;
    const bool shaped = 4 * h >= 3 * H && 2 * w > h && w < 2 * h;
    if (fullHeight || shaped) {
      sum += w;
      count++;
    }
  }
  // Too many slender boxes make the average useless: with n = 8, six of them still allow it, seven
  // lead to H / 2.
  if (count >= 1 && narrow <= 3 * n / 4) return sum / count;
  return H / 2;
}

// Two small marks down on the line, like the point and comma of "Co.,":
// two characters, where a broken letter leaves at least one piece as tall
// as the small letters. Rows count up from the printed foot of the line, so
// a low mark ends well below the line's highest row.
bool TwoLowMarks(const BoundBox& a, const BoundBox& b, i32 H, i32 lowBottom) {
  const auto mark = [&](const BoundBox& m) {
    // With H = 40 and lowBottom = 100 a mark is at most 16 high and 13 wide, and its bottom is at
    // most 80.
    return 5 * InnerH(m) <= 2 * H && 3 * InnerW(m) <= H && m.bottom <= lowBottom - H / 2;
  };
  return mark(a) && mark(b);
}

// First pass: pieces of one character, split by a hairline gap.
void MergePieces(BoundBox* b, i32* pn, i32 H, i32 Wc, i32 Lim, i32 lowBottom) {
  i32& n = *pn;
  i32 gapBefore = 0;
  // One more than the edge difference, so boxes with coinciding edges have gap 1.
  auto gap1 = [&](i32 j) { return b[j + 1].left + 1 - b[j].right; };
  i32 i = 0;
  while (i < n - 1) {
    const i32 g = gap1(i);
    if (g < 0 || g > 2 * SpanW(b[i]) || g > 2 * SpanW(b[i + 1]) || TwoLowMarks(b[i], b[i + 1], H, lowBottom)) {
      gapBefore = g;
      i++;
      continue;
    }
    const i32 span2 = b[i + 1].right - b[i].left;
    bool pairTest = true;
    // Three pieces are tried before two. gapBefore starts at 0, so for the line's first box only
    // small can admit a triple.
    if (i + 2 < n) {
      const i32 after1 = gap1(i + 1);
      const bool last3 = i + 2 == n - 1;
      const i32 after2 = last3 ? 0 : gap1(i + 2);
      const bool small = span2 < Wc && b[i + 2].right - b[i + 1].left < Wc;
      const bool isolated =
          4 * g < gapBefore && 4 * after1 < gapBefore && (last3 || (after2 > 4 * g && after2 > 4 * after1));
      if (small || isolated) {
        const BoundBox u3 = UnionBox(UnionBox(b[i], b[i + 1]), b[i + 2]);
        const i32 span3 = SpanW(u3);
        const i32 u = InnerH(u3);
        if (span3 < Lim) {
          pairTest = false;
          if (4 * u >= 3 * H || 2 * (span3 - 1) <= 3 * u) {
            // i stays put, so the merged box is tried again with its new neighbour.
            b[i] = u3;
            RemoveAt(b, &n, i + 1, 2);
            continue;
          }
        }
      }
    }
    if (pairTest) {
      // A missing neighbour counts as a gap of H, so the ends of the line do not block a merge.
      const i32 before = i == 0 ? H : b[i].left + 1 - b[i - 1].right;
      const i32 after = i + 1 == n - 1 ? H : gap1(i + 1);
      const BoundBox u2 = UnionBox(b[i], b[i + 1]);
      const i32 u = InnerH(u2);
      const bool close = b[i + 1].bottom > b[i].top + 2 * InnerH(b[i]) || span2 <= after;
      // With H = 40 and Wc = 30 the pair may span 40 across a gap of 5; a union 30 high must span
      // at least 21.
      if (span2 <= Lim && close && g <= before && g <= H / 8 && after >= g &&
          !(4 * u < 3 * H && 3 * u < 2 * (span2 - 1)) && 3 * (span2 - 1) >= 2 * u) {
        b[i] = u2;
        RemoveAt(b, &n, i + 1, 1);
        continue;
      }
    }
    gapBefore = g;
    i++;
  }
}

// Second pass: halves of a character that overlap strongly in rows.
void MergeHalves(BoundBox* b, i32* pn, i32 H, i32 Wc, i32 Lim, i32 lowBottom) {
  i32& n = *pn;
  i32 i = 0;
  while (i < n - 1) {
    const i32 g = b[i + 1].left - b[i].right;
    if (g < 0 || TwoLowMarks(b[i], b[i + 1], H, lowBottom)) {
      i++;
      continue;
    }
    const i32 before = i == 0 ? H : b[i].left - b[i - 1].right;
    const i32 after = i + 1 == n - 1 ? H : b[i + 2].left - b[i + 1].right;
    const i32 span = b[i + 1].right - b[i].left;
    bool ok = true;
    // Past Lim the gap must be under a quarter of the gaps on both sides, or of the inner one at
    // an end of the line.
    if (span > Lim) {
      const bool first = i == 0 && g < after / 4;
      const bool last = i + 1 == n - 1 && g < before / 4;
      ok = first || last || (g < before / 4 && g < after / 4);
    }
    ok = ok && b[i].bottom > (b[i + 1].top + b[i + 1].bottom) / 2 && b[i + 1].bottom >= b[i].top + 3 * InnerH(b[i]) / 4;
    ok = ok && g <= before && g <= H / 8 && g <= after;
    // The union may exceed the previous box's width by a quarter at most, unless that box is
    // itself narrow against Wc.
    ok = ok && (i == 0 || 4 * span <= 5 * InnerW(b[i - 1]) || 4 * InnerW(b[i - 1]) <= 3 * Wc);
    const BoundBox u2 = UnionBox(b[i], b[i + 1]);
    const i32 u = InnerH(u2);
    const i32 w = span - 1;
    ok = ok && 2 * u <= 3 * w;
    if (ok && (w > Lim || 4 * u < 3 * H)) ok = 2 * w <= 3 * u;
    if (ok) {
      b[i] = u2;
      RemoveAt(b, &n, i + 1, 1);
      continue;
    }
    i++;
  }
}

// A bar may be 12 times as wide as high, or 16 times when at most 3 high: 40 by 3 passes, 49 by 4
// does not.
bool IsCharShape(const BoundBox& b) {
  const i32 w = InnerW(b);
  const i32 h = InnerH(b);
  if ((w > 12 * h && h > 3) || w > 16 * h || w < h / 16 || h > 191 || w > 399) return false;
  return w * h <= 65535;
}

// Regular characters are tall enough and sit on the line with a neighbour.
bool FitsBeside(const BoundBox& c, const BoundBox& o) {
  return 2 * SpanH(c) >= SpanH(o) && c.bottom >= (o.top + o.bottom) / 2;
}

// Returns the gap T at which a new word starts; smaller gaps join. bin[k] counts gaps of k, bin[L
// / 2] the wider ones, N their total. Wide gaps are examined from the top first, then narrow ones
// from the bottom.
i32 WordGapThreshold(const u8* bin, i32 N, i32 L) {
  i32 T = -1;
  if (N <= 1) {
    // One gap or none says nothing about spacing: L = 24 gives T = 24, L = 40 gives 10.
    T = L <= 24 ? L : L / 4;
  } else {
    if (L / 8 < L / 2 && bin[L / 2] <= N / 4) {
      i32 S = 0;
      // Walks down until more than a quarter of the gaps is passed; a lower run of three empty
      // bins replaces an earlier find. With L = 40, N = 10, two gaps of 15 and eight from 2 to 4,
      // some of them 4, T falls from 12 at k = 14 to 5 at k = 7.
      for (i32 k = L / 2; k >= L / 8; k--) {
        S += bin[k];
        if (S > N / 4) break;
        if (S > 0 && S >= N / 8 && k >= 2 && bin[k] == 0 && bin[k - 1] == 0 && bin[k - 2] == 0) T = k - 2;
      }
    }
    if (T < 0) {
      if (L / 2 <= 0) {
        T = L / 4;
      } else if (bin[0] == N) {
        T = 1;
      } else {
        i32 S = 0;
        for (i32 k = 0;; k++) {
          S += bin[k];
          // One empty bin ends the letter gaps once three quarters of the gaps are passed; after
          // just over half, two empty bins are needed.
          if ((4 * S >= 3 * N && bin[k] == 0 && k > L / 16) ||
              (2 * S > N && bin[k] == 0 && bin[k + 1] == 0 && k > L / 8)) {
            T = k;
            break;
          }
          if (S >= N) {
            T = k + 1;
            if (N > 13 && T >= L / 4) T = L / 4;
            break;
          }
          if (k + 1 >= L / 2) {
            T = L / 4;
            break;
          }
        }
      }
    }
  }
  // With few gaps a small cluster just above T is taken into the words. For L = 40, N = 8, T = 3
  // and one gap each of 5 and 6, the cluster starts below 3 + 5 and ends before 10, so T becomes
  // 7.
  if (N <= 13 && T < L / 4) {
    i32 r = T + 1;
    while (r <= L / 4 && bin[r] == 0) r++;
    if (r <= L / 4 && r < T + L / 8) {
      i32 e = r;
      while (e < kGapBins && bin[e] != 0) e++;
      if (e <= L / 4) T = e;
    }
  } else if (T > 24) {
    T = L / 4;
  }
  return T;
}

}  // namespace

i32 SegmentOrCombineCharacter(BoundBox* b, i32* pn) {
  const i32 n = *pn;
  i32 H = -1;
  i32 lowBottom = 0;
  i32 highTop = 0;
  for (i32 i = 0; i < n; i++) {
    const i32 h = InnerH(b[i]);
    // Slender boxes do not set the line height; a line of nothing else, or an empty one, leaves H
    // at -1 and is refused.
    if (h > 2 * InnerW(b[i])) continue;
    if (H < 0) {
      lowBottom = b[i].bottom;
      highTop = b[i].top;
    }
    H = std::max(H, h);
    lowBottom = std::max<i32>(lowBottom, b[i].bottom);
    highTop = std::min<i32>(highTop, b[i].top);
  }
  if (H < 0) return -1;
  const i32 Wc = TypicalWidth(b, n, H, lowBottom, highTop);
  const i32 Lim = Wc + H / 4;
  MergePieces(b, pn, H, Wc, Lim, lowBottom);
  MergeHalves(b, pn, H, Wc, Lim, lowBottom);
  if (*pn == 1) return InnerW(b[0]) <= 2 * InnerH(b[0]) ? 1 : -1;
  return 1;
}

// Fills the node at lineTotal from lineScratch, whose boxes must run left to right. Returns 1, or
// -1 when the line does not qualify or space runs out. lineTotal is not advanced here, and
// nextWord moves only on success.
i32 ArrangeWords(LayoutList* list, i32 n) {
  if (n < 1 || n > kLineScratchSize) return -1;
  if (list->lineTotal < 0 || list->lineTotal + 1 >= kLineNodeCount) return -1;
  BoundBox* s = list->lineScratch;
  LayoutNode* line = &list->lineNodes[list->lineTotal];
  BoundBox lb = s[0];
  lb.right = s[n - 1].right;
  for (i32 i = 0; i < n; i++) {
    lb.top = std::min(lb.top, s[i].top);
    lb.bottom = std::max(lb.bottom, s[i].bottom);
  }
  line->box = lb;
  line->count = 0;
  line->tag = 13;  // not typed yet
  if (InnerH(lb) < InnerW(lb) && SegmentOrCombineCharacter(s, &n) < 0) return -1;

  const i32 first = list->charStart[list->lineTotal];
  if (first < 0 || first > kCharListSize) return -1;
  BoundBox* chars = list->charList + first;
  i32 m = 0;
  for (i32 i = 0; i < n; i++) {
    if (!IsCharShape(s[i])) continue;
    if (first + m >= kCharListSize) return -1;
    chars[m++] = s[i];
  }
  if (m < 2) return -1;
  list->charStart[list->lineTotal + 1] = first + m;

  const i32 L = std::min(InnerH(lb), 60);
  bool regular[kLineScratchSize];
  // A character that is not regular ends up in a word of its own, since the grouping below joins
  // neighbours only when both are regular.
  for (i32 i = 0; i < m; i++) {
    const BoundBox& c = chars[i];
    regular[i] =
        SpanH(c) >= 13 && ((i > 0 && FitsBeside(c, chars[i - 1])) || (i + 1 < m && FitsBeside(c, chars[i + 1])));
  }
  u8 bin[kGapBins] = {};
  i32 N = 0;
  for (i32 i = 1; i < m; i++) {
    const BoundBox& c = chars[i];
    const BoundBox& p = chars[i - 1];
    if (!regular[i] || !regular[i - 1] || c.left < p.right || !RowsOverlap(c, p)) continue;
    const i32 g = c.left - p.right;
    // With L = 40 a gap of 7 goes to bin 7, one of 25 to bin 20, and one of 30 is not counted,
    // even in N.
    if (g < L / 2) {
      bin[g]++;
    } else if (4 * g < 3 * L) {
      bin[L / 2]++;
    } else {
      continue;
    }
    N++;
  }
  const i32 T = WordGapThreshold(bin, N, L);

  i32 words = 0;
  auto newWord = [&]() -> LayoutNode* {
    if (words >= kMaxLineWords || list->wordTotal >= kMaxWordNodes) return nullptr;
    LayoutNode* w = list->nextWord + words;
    list->wordTotal++;
    line->child[words++] = w;
    w->count = 0;
    w->tag = 0;
    return w;
  };
  auto add = [](LayoutNode* w, BoundBox* c) {
    w->box = w->count == 0 ? *c : UnionBox(w->box, *c);
    SetCharOf(w, w->count++, c);
  };
  auto valid = [](const LayoutNode* w) { return w->box.right > w->box.left; };

  i32 start = 0;
  while (start < m) {
    i32 end = start + 1;
    while (end < m && regular[end] && regular[end - 1] && RowsOverlap(chars[end], chars[end - 1]) &&
           chars[end].left - chars[end - 1].right < T)
      end++;
    if (end - start > kMaxWordChars) return -1;
    i32 top = chars[start].top;
    i32 bottom = chars[start].bottom;
    for (i32 i = start; i < end; i++) {
      top = std::min<i32>(top, chars[i].top);
      bottom = std::max<i32>(bottom, chars[i].bottom);
    }
    const i32 height = bottom - top;
    LayoutNode* word = nullptr;
    for (i32 i = start; i < end; i++) {
      // In a run 40 high a box spanning 19 is split off and one of 20 stays; the character after a
      // split opens a further word.
      if (end - start > 1 && 2 * SpanH(chars[i]) < height) {
        // A low mark inside a word (a dash, a dot) stands alone.
        if (word != nullptr && !valid(word)) return -1;
        LayoutNode* alone = newWord();
        if (alone == nullptr) return -1;
        add(alone, &chars[i]);
        if (!valid(alone)) return -1;
        word = nullptr;
        continue;
      }
      if (word == nullptr && (word = newWord()) == nullptr) return -1;
      add(word, &chars[i]);
    }
    if (word != nullptr && !valid(word)) return -1;
    start = end;
  }
  line->count = words;
  list->nextWord += words;
  return 1;
}

// Works on a copy in lineScratch, so the merging done by ArrangeWords leaves boxList as it was.
i32 GetWordInLine(LayoutList* list, i32 first, i32 end) {
  const i32 n = end - first;
  if (first < 0 || n < 1 || n > kMaxLineBoxes || end > kBoxListSize) return -1;
  std::memcpy(list->lineScratch, list->boxList + first, sizeof(BoundBox) * static_cast<size_t>(n));
  const i32 rc = ArrangeWords(list, n);
  return rc >= 0 ? 1 : rc;
}

// Returns 1 for a doubtful reading. Codes from 256 up give 0 whatever their conf, as that test
// comes first; an empty code gives 1. The listed wide shapes need a conf of 55, other codes 26.
i32 HasLowConf1(u32 conf, u32 code) {
  if (code >= 256) return 0;
  if (code == 0 || conf <= 25) return 1;
  switch (code) {
    case '#':
    case 'M':
    case 'N':
    case 'W':
    case 'm':
    case 'w': return conf < 55 ? 1 : 0;
    default: return 0;
  }
}
