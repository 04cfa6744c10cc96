// Dividing a grouped line where a card prints several things side by side:
// a title beside a name, fields apart by a wide space, a size change.
#include <cstdlib>

#include "layout/layout_box.h"
#include "layout/layout_steps.h"

namespace {

// Works on the line node at lineTotal, which is not yet counted, and leaves lineTotal just past
// the last node made from it. DivideAdhereLine first tries a title and name division; failing
// that, it drops stray marks, measures gaps and character heights, and hands the line to the
// small-character, wide-gap or size-change rule. These rules share a Divider whose current node
// moves on with each division, so word indexes then count from the new node. Words are moved
// between nodes or removed, and a rule that needs another node when none is free returns -6.
i32 CharHeight(const LayoutNode* w) {
  i32 best = -1;
  for (i32 k = 0; k < w->count; k++) {
    const BoundBox& c = *CharOf(w, k);
    // A character at least twice as high as wide is not counted; if that rules out all of them,
    // the word's own box height is used.
    if (SpanH(c) < 2 * SpanW(c)) best = std::max(best, SpanH(c));
  }
  return best < 0 ? SpanH(w->box) : best;
}

i32 CharSize(const LayoutNode* w, bool horizontal) {
  if (horizontal) return CharHeight(w);
  i32 best = 0;
  for (i32 k = 0; k < w->count; k++) best = std::max({best, SpanW(*CharOf(w, k)), SpanH(*CharOf(w, k))});
  return best;
}

i32 Middle(const LayoutNode* w, bool horizontal) {
  return horizontal ? (w->box.top + w->box.bottom) / 2 : (w->box.left + w->box.right) / 2;
}

BoundBox WordsBox(const LayoutNode& line) {
  BoundBox b = line.child[0]->box;
  for (i32 i = 1; i < line.count; i++) b = UnionBox(b, line.child[i]->box);
  return b;
}

// The line being divided: node t of the list, and the words it still holds.
struct Divider {
  LayoutList* list;
  i32 t;
  bool horizontal;

  LayoutNode& node() const { return list->lineNodes[t]; }
  i32 count() const { return node().count; }
  LayoutNode* word(i32 k) const { return node().child[k]; }
  // This is the gap before word j, so j must be at least 1; overlapping boxes make it negative.
  // Vertical lines run from the bottom up, hence the earlier word's top minus the later word's
  // bottom.
  i32 gap(i32 j) const {
    return horizontal ? word(j)->box.left - word(j - 1)->box.right : word(j - 1)->box.top - word(j)->box.bottom;
  }
  i32 charsBefore(i32 j) const {
    i32 n = 0;
    for (i32 k = 0; k < j; k++) n += word(k)->count;
    return n;
  }
  // Closes the hole in the child array but leaves the node's box as it was, so measurements taken
  // from that box still cover the removed word.
  void remove(i32 k) {
    LayoutNode& L = node();
    for (i32 i = k; i + 1 < L.count; i++) L.child[i] = L.child[i + 1];
    L.count--;
  }
  // Words j onward move to the next node, which the work continues on.
  bool divide(i32 j) {
    // Each node must keep at least one word and the next node must exist; otherwise nothing
    // changes. Callers check the node limit beforehand because they ignore this result.
    if (t + 1 >= kMaxLineNode || j <= 0 || j >= count()) return false;
    LayoutNode& L = node();
    LayoutNode& N = list->lineNodes[t + 1];
    N.count = 0;
    for (i32 k = j; k < L.count; k++) N.child[N.count++] = L.child[k];
    N.box = L.box;
    N.tag = L.tag;
    if (horizontal) {
      N.box.left = L.child[j]->box.left;
      L.box.right = L.child[j - 1]->box.right;
    } else {
      N.box.bottom = L.child[j]->box.bottom;
      L.box.top = L.child[j - 1]->box.top;
    }
    L.count = j;
    // The new node starts with an empty span in charStart. t + 2 can equal kMaxLineNode, so the
    // array needs an entry beyond the last node.
    list->charStart[t + 2] = list->charStart[t + 1];
    t++;
    return true;
  }
};

// Small characters: divisions only at the one or two big gaps.
i32 DivideSmallLine(Divider& d, i32 lineH, i32 lineW, i32 big1, i32 big2, i32 totalChars) {
  if (big2 == big1 + 1 && d.word(big1)->count == 1) {
    d.remove(big1);
    big2 = -1;
  }
  const i32 D = lineW >= 800 ? 5 * lineH / 8 : std::max(3 * lineH / 4, 24);
  const i32 firstBig = big1 > 0 ? d.gap(big1) : 0;
  i32 done = 0;  // words moved out of view
  i32 seen = 0;  // characters before the current node
  for (i32 j = 1; j < d.count(); j++) {
    // big2 is an index into the undivided line, so at adds back the words that went to earlier
    // nodes.
    const i32 at = j + done;
    const i32 gap = d.gap(j);
    const i32 before = d.charsBefore(j);
    if (gap <= D || !(before > 8 || (before > 3 && 2 * gap > 3 * lineH))) continue;
    if (at == big2 && !(2 * gap > firstBig && totalChars - seen - before > 8)) continue;
    seen += before;
    if (d.t + 1 >= kMaxLineNode) return -6;
    d.divide(j);
    done = at;
    j = 0;
  }
  return 1;
}

// Returns true when the caller should stop: the line was divided, or nodes ran out and rc holds
// -6. On false the line is unchanged and the size rule can try it.
bool WideGapSplits(Divider& d, i32 G, i32* rc) {
  i32 divisions = 0;
  i32 H0 = CharHeight(d.word(0));
  i32 c = d.word(0)->count;
  for (i32 j = 1; j < d.count(); j++) {
    const i32 gap = d.gap(j);
    const i32 Hj = CharHeight(d.word(j));
    const i32 span = d.word(j - 1)->box.right - d.word(0)->box.left;
    // The gap must reach 5/4 of the mean gap G and exceed the next word's character height, and
    // the part before it must be longer than 7/4 of its own height. With G at 20 and characters 30
    // high on both sides, a gap of 31 after a span of 53 passes.
    bool cut = c >= 2 && 4 * gap >= 5 * G && Hj >= 25 && Hj < gap && 4 * span > 7 * H0;
    // After seven characters or fewer, a gap under twice the mean also needs a height change:
    // before a word 32 high, 37 or 23 qualifies, 36 or 24 does not.
    if (cut && c <= 7 && gap < 2 * G) cut = 8 * H0 > 9 * Hj || 4 * H0 < 3 * Hj;
    if (cut && d.word(j)->count == 8 && 5 * gap < 11 * G) cut = false;
    if (cut) {
      if (d.t + 1 >= kMaxLineNode) {
        *rc = -6;
        return true;
      }
      d.divide(j);
      divisions++;
      j = 0;
      H0 = Hj;
      c = d.word(0)->count;
      continue;
    }
    H0 = std::max(H0, Hj);
    c += d.word(j)->count;
  }
  return divisions > 0;
}

i32 SizeChangeSplits(Divider& d) {
  const bool hor = d.horizontal;
  i32 Hmax = CharSize(d.word(0), hor);
  i32 ref = Middle(d.word(0), hor);
  i32 j = 1;
  while (j < d.count()) {
    const LayoutNode* w = d.word(j);
    const i32 size = CharSize(w, hor);
    const i32 off = std::abs(Middle(w, hor) - ref);
    // A word under 24 is stepped over together with the word after it, and neither changes Hmax or
    // ref.
    if (size < 24) {
      j += 2;
      continue;
    }
    if (d.gap(j) <= size / 8 || (j == d.count() - 1 && w->count == 1)) {
      Hmax = std::max(Hmax, size);
      j++;
      continue;
    }
    // With Hmax at 48, a size of 41 counts as smaller only if its middle is more than 5 off, while
    // a size of 29 counts wherever its middle lies.
    const bool smaller = (8 * size < 7 * Hmax && (8 * off > size || off > 5)) || (size != 24 && 8 * size < 5 * Hmax);
    if (smaller) {
      // If a later word gets back to 13/16 of Hmax, the drop is treated as a dip within the line
      // and nothing is divided. The search ends here in both cases.
      bool largeAgain = false;
      for (i32 k = j + 1; k < d.count() && !largeAgain; k++) {
        const i32 sk = CharSize(d.word(k), hor);
        largeAgain = sk > 23 && 16 * sk >= 13 * Hmax;
      }
      if (!largeAgain) {
        if (j == 1 && d.word(0)->count == 1) {
          d.remove(0);
        } else {
          if (d.t + 1 >= kMaxLineNode) return -6;
          d.divide(j);
        }
      }
      return 1;
    }
    const bool larger =
        4 * size >= 5 * Hmax && d.charsBefore(j) > 1 && d.count() > 2 && (8 * off > Hmax || off > 5 || !hor);
    if (larger) {
      i32 k = j + 1;
      while (k < d.count()) {
        const i32 sk = CharSize(d.word(k), hor);
        const i32 step = std::abs(Middle(d.word(k), hor) - Middle(d.word(k - 1), hor));
        if (!((4 * sk >= 5 * Hmax && 8 * step <= sk) || sk <= 23)) break;
        k++;
      }
      if (k == d.count() || k - j > 1) {
        // Read before dividing, because the indexes change then. The word that ended the larger
        // run sets the new size and middle, or the last word if the run reached the end.
        const i32 lastLooked = k < d.count() ? k : k - 1;
        const i32 newSize = CharSize(d.word(lastLooked), hor);
        const i32 newRef = Middle(d.word(lastLooked), hor);
        if (d.t + 1 >= kMaxLineNode) return -6;
        d.divide(j);
        Hmax = newSize;
        ref = newRef;
        // Word k of the old node is word k - j of the new one.
        j = k - j;
        continue;
      }
    }
    Hmax = std::max(Hmax, size);
    ref = Middle(w, hor);
    j++;
  }
  return 1;
}

i32 TotalChars(const LayoutNode& line, i32 from, i32 to) {
  i32 n = 0;
  for (i32 i = from; i < to; i++) n += line.child[i]->count;
  return n;
}

i32 RoundedMean(i32 sum, i32 n) { return n > 0 ? (sum + n / 2) / n : 0; }

bool SizeDiffers(i32 a, i32 b) {
  const i32 m = std::min(a, b);
  return std::abs(a - b) > 15 || (m >= 48 && 3 * std::abs(a - b) > m);
}

// A part's characters, laid side by side, must be wider than its height.
bool WideEnough(const LayoutNode& line, i32 from, i32 to) {
  i32 width = 0;
  i32 tallest = 0;
  for (i32 i = from; i < to; i++) {
    const LayoutNode* w = line.child[i];
    tallest = std::max(tallest, SpanH(w->box));
    for (i32 k = 0; k < w->count; k++) width += SpanW(*CharOf(w, k));
  }
  // The bound is about four fifths of the tallest word: at a height of 50 it is 40, so a width of
  // 41 passes.
  return width > (4 * tallest + 3) / 5;
}

// Looks for a run of similar heights at each end. For 40, 42, 64, 66 both runs meet at word 2,
// with means 41 and 65, and 2 is returned if the last two words hold 2 to 5 characters. Without
// two runs the result is 0, and runs that do not qualify give -1; the caller tries the gaps after
// either.
i32 TitleBySize(const LayoutNode& L, const i32* h, i32 nw) {
  auto partFrom = [&](bool fromStart) {
    i32 sum = fromStart ? h[0] : h[nw - 1];
    i32 cnt = 1;
    for (i32 k = 1; k < nw; k++) {
      const i32 j = fromStart ? k : nw - 1 - k;
      const i32 mean = RoundedMean(sum, cnt);
      if (4 * std::abs(h[j] - mean) >= mean) return fromStart ? j : j + 1;
      sum += h[j];
      cnt++;
    }
    return fromStart ? nw : 0;
  };
  const i32 s = partFrom(true);
  const i32 e = partFrom(false);
  if (s <= 0 || s >= nw || e <= 0 || e >= nw) return 0;
  i32 firstSum = 0;
  for (i32 i = 0; i < s; i++) firstSum += h[i];
  i32 lastSum = 0;
  for (i32 i = e; i < nw; i++) lastSum += h[i];
  const i32 firstMean = RoundedMean(firstSum, s);
  const i32 lastMean = RoundedMean(lastSum, nw - e);
  auto beyond = [](i32 d, i32 base) { return base >= 48 ? 3 * d > base : d > 15; };
  const i32 lastChars = TotalChars(L, e, nw);
  const i32 firstChars = TotalChars(L, 0, s);
  // The larger part must be the one with 2 to 5 characters. The cut is at s, so words between the
  // two runs go with the second part.
  if (beyond(lastMean - firstMean, firstMean) && lastChars >= 2 && lastChars <= 5) return s;
  if (beyond(firstMean - lastMean, lastMean) && firstChars >= 2 && firstChars <= 5) {
    const LayoutNode* a = L.child[nw - 2];
    const LayoutNode* b = L.child[nw - 1];
    auto flat = [](const BoundBox& x) { return 2 * SpanH(x) < SpanW(x); };
    auto square = [](const BoundBox& x) { return 4 * std::abs(SpanW(x) - SpanH(x)) <= std::max(SpanW(x), SpanH(x)); };
    const bool flatPair =
        a->count == 1 && b->count == 1 && ((flat(a->box) && square(b->box)) || (square(a->box) && flat(b->box)));
    if (!flatPair) return s;
  }
  return -1;
}

i32 SumOf(const i32* v, i32 from, i32 to) {
  i32 sum = 0;
  for (i32 i = from; i < to; i++) sum += v[i];
  return sum;
}

i32 MeanOf(const i32* v, i32 from, i32 to) { return RoundedMean(SumOf(v, from, to), to - from); }

// The parts [0, s) and [s, nw) of a division found from the gaps; the
// division moves by one word when that word's height is nearer the other
// part's mean height.
i32 MoveByHeights(const i32* h, i32 nw, i32 s) {
  // Each comparison leaves the word out of its own part's mean, and the bounds on s keep the rest
  // of that part from being empty.
  if (s >= 2 && std::abs(h[s - 1] - MeanOf(h, s, nw)) < std::abs(h[s - 1] - MeanOf(h, 0, s - 1))) return s - 1;
  if (s + 1 < nw && std::abs(h[s] - MeanOf(h, 0, s)) < std::abs(h[s] - MeanOf(h, s + 1, nw))) return s + 1;
  return s;
}

// g[j] is the gap before word j. For gaps 6, 7, 30, 32 the last is over twice the first, so the
// walk back from the end stops at 7 and the second part starts at word 3, with a mean gap of 31.
// Word heights may then move that start by one.
i32 TitleByGaps(const LayoutNode& L, const i32* g, const i32* heights, i32 nw, i32 h) {
  const i32 g1 = g[1];
  const i32 gL = g[nw - 1];
  if ((2 * g1 < gL && gL > 19) || (2 * gL > 3 * g1 && g1 > 24)) {
    i32 sum = gL;
    i32 cnt = 1;
    i32 start = 1;
    for (i32 j = nw - 2; j >= 1; j--) {
      const i32 mean = RoundedMean(sum, cnt);
      if (4 * std::abs(g[j] - mean) > mean) {
        start = j + 1;
        break;
      }
      sum += g[j];
      cnt++;
    }
    if (start > 1) start = MoveByHeights(heights, nw, start);
    const i32 avg = SumOf(g, start, nw) / (nw - start);
    const i32 chars = TotalChars(L, start, nw);
    if (start > 1 && avg > 19 && avg > 2 * g1 && chars >= 2 && chars <= 5) return start;
  } else if ((g1 > 2 * gL && g1 >= 20) || (2 * g1 > 3 * gL && gL >= 25)) {
    i32 sum = g1;
    i32 cnt = 1;
    i32 end = nw;
    for (i32 j = 2; j < nw; j++) {
      const i32 mean = RoundedMean(sum, cnt);
      if (4 * std::abs(g[j] - mean) > mean) {
        end = j;
        break;
      }
      sum += g[j];
      cnt++;
    }
    // The first part keeps at least one gap of its own.
    if (end < nw) end = std::max(MoveByHeights(heights, nw, end), 2);
    const i32 avg = SumOf(g, 1, end) / (end - 1);
    const i32 chars = TotalChars(L, 0, end);
    if (end < nw && avg >= 20 && avg > gL && chars >= 2 && chars <= 5) return end;
  }
  i32 widest = 1;
  for (i32 j = 2; j < nw; j++)
    if (g[j] > g[widest]) widest = j;
  // Needs at least three words: with a single gap, second would keep this value and the
  // subtraction below would overflow.
  i32 second = INT32_MIN;
  for (i32 j = 1; j < nw; j++)
    if (j != widest) second = std::max(second, g[j]);
  if (g[widest] > std::min(h, 48) && 2 * (g[widest] - second) > second) return widest;
  return 0;
}

}  // namespace

i32 BreakTextLineOfTITLEandNAME(LayoutList* list) {
  const LayoutNode L = list->lineNodes[list->lineTotal];
  const i32 h = SpanH(L.box);
  const i32 nw = L.count;
  if (h <= 40 || h > 119 || SpanW(L.box) < 2 * h || nw < 2 || nw > 40) return 0;
  i32 result = 0;
  if (nw == 2) {
    const LayoutNode* a = L.child[0];
    const LayoutNode* b = L.child[1];
    if (a->count < 2 || a->count > 3 || b->count < 2 || b->count > 3) return 0;
    const i32 wordGap = b->box.left - a->box.right;
    if (2 * wordGap <= h) return 0;
    i32 gapsA = 0;
    for (i32 k = 1; k < a->count; k++) gapsA += CharOf(a, k)->left - CharOf(a, k - 1)->right;
    i32 gapsB = 0;
    for (i32 k = 1; k < b->count; k++) gapsB += CharOf(b, k)->left - CharOf(b, k - 1)->right;
    if (3 * (gapsA / (a->count - 1) + std::max(gapsB, 0)) > wordGap) return 0;
    result = 1;
  } else {
    const i32 chars = TotalChars(L, 0, nw);
    // The limit of seven words also bounds the two arrays below.
    if (nw > 7 || chars < 4 || chars > 12) return 0;
    i32 heights[7];
    i32 gaps[7] = {};
    for (i32 i = 0; i < nw; i++) {
      heights[i] = SpanH(L.child[i]->box);
      if (i > 0) gaps[i] = L.child[i]->box.left - L.child[i - 1]->box.right;
    }
    if (SizeDiffers(heights[0], heights[nw - 1])) result = TitleBySize(L, heights, nw);
    if (result <= 0) result = TitleByGaps(L, gaps, heights, nw, h);
  }
  if (result <= 0 || result >= nw) return 0;
  return WideEnough(L, 0, result) && WideEnough(L, result, nw) ? result : 0;
}

i32 DivideAdhereLine(LayoutList* list, BoundBox textArea) {
  const LayoutNode& L0 = list->lineNodes[list->lineTotal];
  Divider d{list, list->lineTotal, SpanH(L0.box) < SpanW(L0.box)};
  // Each return goes through here, so lineTotal counts the nodes already made even when the result
  // is -6.
  auto finish = [&](i32 rc) {
    list->lineTotal = d.t + 1;
    return rc;
  };
  LayoutNode& L = d.node();
  const i32 nw = L.count;
  if (nw < 1) return finish(1);
  const i32 A = textArea.right - textArea.left;
  const i32 B = textArea.bottom - textArea.top;
  // Lines confined to the outer margins are not tried: in an area 400 by 200, the left edge may be
  // at most 300, the right at least 100, the top at most 180 and the bottom at least 50. The node
  // limit is tested here because the result of divide is not.
  if (4 * L.box.left <= 3 * A && 4 * L.box.right >= A && 10 * L.box.top <= 9 * B && 4 * L.box.bottom >= B &&
      d.t + 1 < kMaxLineNode) {
    const i32 k = BreakTextLineOfTITLEandNAME(list);
    if (k > 0 && k < nw) {
      d.divide(k);
      LayoutNode& first = list->lineNodes[d.t - 1];
      // divide sets each inner edge from a single word, so the boxes are widened to cover all
      // their words.
      first.box = UnionBox(first.box, WordsBox(first));
      d.node().box = UnionBox(d.node().box, WordsBox(d.node()));
      return finish(1);
    }
  }

  // Stray tall characters between wide words.
  for (i32 i = 2; i <= d.count() - 2; i++) {
    const LayoutNode* w = d.word(i);
    if (w->count != 1) continue;
    const BoundBox& c = *CharOf(w, 0);
    if (SpanH(c) <= 2 * SpanW(c)) continue;
    const BoundBox& a = d.word(i - 1)->box;
    const BoundBox& b = d.word(i + 1)->box;
    const i32 q = SpanH(c) / 4;
    if (SpanW(a) > 2 * SpanW(c) && SpanW(b) > 2 * SpanW(c) && (c.bottom > a.bottom + q || c.bottom > b.bottom + q)) {
      d.remove(i);
      // The next word has moved into slot i and must be examined too.
      i--;
    }
  }

  const i32 n = d.count();
  const i32 lineH = SpanH(L.box);
  const i32 lineW = SpanW(L.box);
  i32 tallSum = 0;
  i32 tallCount = 0;
  i32 bigs = 0;
  i32 big1 = -1;
  i32 big2 = -1;
  for (i32 j = 1; j < n; j++) {
    const i32 g = d.gap(j);
    if (SpanH(d.word(j)->box) > 17) {
      tallSum += g;
      tallCount++;
    }
    if (8 * g > 5 * lineH) {
      if (bigs == 0) big1 = j;
      if (bigs == 1) big2 = j;
      bigs++;
    }
  }
  const i32 G = tallCount >= 2 ? tallSum / tallCount : std::min(lineH / 2, tallSum);
  i32 M = CharHeight(d.word(0));
  bool steady = true;
  i32 running = 0;
  i32 chars = 0;
  for (i32 j = 0; j < n; j++) {
    M = std::max(M, CharHeight(d.word(j)));
    for (i32 k = 0; k < d.word(j)->count; k++) {
      const i32 ch = SpanH(*CharOf(d.word(j), k));
      // A character under three quarters of the tallest before it breaks steadiness: 29 after 40
      // does, 30 does not.
      if (4 * ch < 3 * running) steady = false;
      running = std::max(running, ch);
      chars++;
    }
  }
  if (n < 1) return finish(1);
  if (M <= 48) {
    if ((bigs == 1 || bigs == 2) && chars > 16) return finish(DivideSmallLine(d, lineH, lineW, big1, big2, chars));
    return finish(1);
  }
  if (d.horizontal && (chars == 3 || chars == 4) && steady && n >= 2) {
    const LayoutNode* w0 = d.word(0);
    const LayoutNode* w1 = d.word(1);
    const i32 h1 = SpanH(w1->box);
    // A lone first character lower than 7/8 of the next word, and set apart by a gap wider than
    // that word is high, is dropped instead of being given a node.
    if (w0->count == 1 && 8 * SpanH(w0->box) < 7 * h1 && 4 * d.gap(1) > 5 * G && d.gap(1) > h1 &&
        4 * (L.box.right - w1->box.left) > 7 * h1) {
      d.remove(0);
      return finish(1);
    }
  }
  if (n == 1 || chars < 4) return finish(1);
  if (d.horizontal) {
    i32 rc = 1;
    if (WideGapSplits(d, G, &rc)) return finish(rc);
  }
  return finish(SizeChangeSplits(d));
}

void SeparateAdhereLine(LayoutList* list, BoundBox textArea) { DivideAdhereLine(list, textArea); }
