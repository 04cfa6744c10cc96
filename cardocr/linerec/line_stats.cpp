// Line statistics: the height of a line and the mean width of its
// full-size characters, which tell the recognisers what a Chinese box
// looks like on this line.
#include "linerec/line_stats.h"

#include <algorithm>

#include "classify/word_dict.h"
#include "linerec/line_cells.h"

namespace {

// Every code from 0x4E00 up passes as Chinese, which takes in full-width punctuation as well.
constexpr u16 kChineseAbove = 0x4DFF;

// Running total, count and largest width; the mean rounds down and is 0 when nothing was added.
struct WidthSum {
  i32 total = 0;
  i32 count = 0;
  i32 maxD = 0;
  void Add(i32 d) {
    total += d;
    count++;
    maxD = std::max(maxD, d);
  }
  i32 Mean() const { return count > 0 ? total / count : 0; }
};

// The narrowing band of the second look: a tolerance around the mean.
void Band(i32 h, i32 mean, i32 maxD, i32* lo, i32* hi) {
  // For h 40, mean 30 and maxD 50, q is 10 and maxD / 4 is 12, below 15, so the tolerance is 12
  // and the band 20 to 42. With maxD 70 the quarter is 17, too large, and the tolerance stays 10.
  const i32 q = h / 4;
  const i32 a = (q < maxD / 4 && maxD / 4 < 3 * q / 2) ? maxD / 4 : q;
  *lo = std::max(mean - a, h / 2);
  *hi = std::min(mean + a, maxD);
}

// Limits how far a box may fall short of the given top and bottom; reaching past them passes. At h
// 40 it may fall short by up to 9 at either edge.
bool Aligned(const BoundBox& b, i32 top, i32 bottom, i32 h) { return bottom - b.bottom < h / 4 && b.top - top < h / 4; }

// The slot comes from ctx->lineIndex, so the caller must set that to the measured line first; an
// index out of range stores nothing.
void Store(LayoutContext* ctx, i32 h, i32 width) {
  const i32 s = LineSlot(ctx);
  if (s < 0) return;
  ctx->lineHeight[s] = h;
  ctx->lineCharWidth[s] = width;
}

bool IsChinese(const CharCell& c) { return c.code[0] > kChineseAbove; }

// The mean width of the full-size characters: a first look with a wide
// test, and where widths spread, a second within a band around the mean.
// each(f) calls f(box, conf, chinese) for every character; none is the
// width when nothing passes the second look.
template <typename Each, typename First, typename Second>
i32 CharWidth(i32 h, Each each, First first, Second second, bool noneIsMax) {
  WidthSum full;
  each([&](const BoundBox& b, i32 conf, bool chinese) {
    if (first(InnerW(b), conf, chinese, b)) full.Add(InnerW(b));
  });
  // With no full-size character to measure, half the height stands in for the width.
  if (full.count == 0) return h / 2;
  const i32 mean = full.Mean();
  // Widths that agree need no second look: 36, 38 and 40 at h 40 have mean 38 and a largest only 2
  // above it.
  if (full.maxD - mean <= h / 4) return mean;
  i32 lo = 0;
  i32 hi = 0;
  Band(h, mean, full.maxD, &lo, &hi);
  WidthSum narrow;
  // Walks all the characters again, not just those the first look accepted.
  each([&](const BoundBox& b, i32 conf, bool chinese) {
    if (second(InnerW(b), conf, lo, hi, b)) narrow.Add(InnerW(b));
  });
  if (narrow.count == 0) return noneIsMax ? full.maxD : 0;
  return narrow.Mean();
}

}  // namespace

// Works from the word boxes alone, so it passes confidence 0 and no Chinese flag, which its two
// tests ignore. A line at least as tall as it is wide counts as vertical, and its height is then
// taken across the characters.
void GetLineInfo(LayoutContext* ctx, LayoutNode* line) {
  if (ctx == nullptr || line == nullptr) return;
  const BoundBox& lb = line->box;
  const bool vertical = lb.bottom - lb.top >= lb.right - lb.left;
  const i32 words = std::clamp(line->count, 0, 40);
  auto each = [&](auto&& f) {
    for (i32 w = 0; w < words; w++) {
      const LayoutNode* word = line->child[w];
      for (i32 k = 0; k < std::clamp(word->count, 0, 40); k++) f(*CharOf(word, k), 0, false);
    }
  };
  i32 h = 0;
  each([&](const BoundBox& b, i32, bool) { h = std::max(h, vertical ? b.right - b.left - 1 : b.bottom - b.top - 1); });
  const i32 width = CharWidth(
      h, each,
      [&](i32 d, i32, bool, const BoundBox& b) { return h / 2 < d && d < 2 * h && Aligned(b, lb.top, lb.bottom, h); },
      [&](i32 d, i32, i32 lo, i32 hi, const BoundBox& b) {
        return lo < d && d <= hi && Aligned(b, lb.top, lb.bottom, h);
      },
      false);
  Store(ctx, h, width);
}

// The counterpart of GetLineInfo for cells that already hold codes and confidences; end is
// exclusive.
void GetLineInfoPos(LayoutContext* ctx, i32 start, i32 end) {
  if (ctx == nullptr || ctx->cells == nullptr) return;
  start = std::max(start, 0);
  end = std::min(end, kMaxCells);
  const CharCell* cells = ctx->cells;
  auto each = [&](auto&& f) {
    for (i32 i = start; i < end; i++) f(cells[i].box, cells[i].conf, IsChinese(cells[i]));
  };

  i32 h = 0;
  i32 top = 1600;
  i32 bottom = 0;
  for (i32 i = start; i < end; i++) {
    const u16 c = cells[i].code[0];
    // Brackets, slashes and "@" often reach beyond the characters beside them and would inflate
    // the height and the edges used for alignment.
    if (c == '(' || c == ')' || c == '/' || c == '\\' || c == '@') continue;
    const BoundBox& b = cells[i].box;
    h = std::max(h, b.bottom - b.top - 1);
    top = std::min<i32>(top, b.top);
    bottom = std::max<i32>(bottom, b.bottom);
  }
  const i32 width = CharWidth(
      h, each,
      [&](i32 d, i32 conf, bool chinese, const BoundBox& b) {
        // A confident reading needs only an upper limit on its width. At h 40, confidence 50
        // allows any width below 80, while confidence 20 needs 14 to 59.
        const bool sized = conf > 37 ? d < 2 * h : (h / 3 < d && d < 3 * h / 2);
        return chinese && sized && Aligned(b, top, bottom, h);
      },
      [&](i32 d, i32 conf, i32 lo, i32 hi, const BoundBox& b) {
        const bool sized = conf > 37 ? d < 2 * h : (lo <= d && d <= hi);
        return sized && Aligned(b, top, bottom, h);
      },
      true);
  Store(ctx, h, width);
}

// Judges by layout and not by the characters read: either one word of two or three characters, or
// two or three words of a single character each.
i32 IsPossibleName(const LayoutNode* line, i32 height) {
  if (line == nullptr || height <= 72) return 0;
  const i32 words = line->count;
  if (words == 1) {
    const i32 n = line->child[0]->count;
    return n == 2 || n == 3 ? 1 : 0;
  }
  if (words != 2 && words != 3) return 0;
  for (i32 w = 0; w < words; w++) {
    if (line->child[w]->count != 1) return 0;
  }
  return 1;
}

// Returns 0 for a plausible Chinese line and 1 otherwise, by confidence or by dictionary pairs. An
// empty range gives 0, a missing cell array 1.
i32 NotLegalChineseLine(EnginePara* para, i32 start, i32 end, i32* chinese) {
  i32 chs = 0;
  i32 sure = 0;
  i32 pairs = 0;
  i32 known = 0;
  bool allChinese = true;
  const CharCell* cells = para != nullptr ? para->layout.cells : nullptr;
  start = std::max(start, 0);
  end = std::min(end, kMaxCells);
  if (cells != nullptr) {
    for (i32 i = start; i < end - 1; i++) {
      if (!IsChinese(cells[i])) {
        allChinese = false;
        continue;
      }
      chs++;
      if (cells[i].conf > 30) sure++;
      if (IsChinese(cells[i + 1])) {
        pairs++;
        if (ChsWordInDict(&para->templateCard, cells[i].code[0], cells[i + 1].code[0])) known++;
      }
    }
    // The loop stops one cell early because it reads the next one. The last cell is counted here,
    // but its confidence does not enter sure.
    if (end > start) {
      if (IsChinese(cells[end - 1]))
        chs++;
      else
        allChinese = false;
    }
  }
  if (chinese != nullptr) *chinese = chs;
  if (cells == nullptr) return 1;
  if (allChinese && sure >= chs / 2) return 0;
  // Nine Chinese characters in a row make 8 pairs, of which 2 must be known. Below four pairs the
  // quarter rounds to 0, so known > 0 still demands one.
  return known > 0 && known >= pairs / 4 ? 0 : 1;
}

// The tests run from strongest to weakest: low confidence, a colon within the next four cells, the
// height of a following non-Chinese cell, and last the fit in the line box.
i32 ShouldChangeToEng(EnginePara* para, const LayoutNode* line, i32 index) {
  if (para == nullptr || line == nullptr) return 0;
  const LayoutContext* ctx = &para->layout;
  const i32 n = std::min(ctx->cellCount, kMaxCells);
  if (ctx->cells == nullptr || index < 0 || index >= n) return 0;
  const CharCell* cells = ctx->cells;
  const CharCell& c = cells[index];
  if (!IsChinese(c)) return 0;
  if (c.conf <= 49) return 1;
  for (i32 j = index + 1; j <= index + 4 && j < n; j++) {
    if (cells[j].code[0] == ':') return 1;
  }
  // This comparison settles the answer alone. Beside a cell 50 high the limit is 55, so a height
  // of 54 gives 1 and 55 gives 0.
  if (index + 5 < n && !IsChinese(cells[index + 1])) {
    return SpanH(c.box) < SpanH(cells[index + 1].box) * 110 / 100 ? 1 : 0;
  }
  const BoundBox& lb = line->box;
  const i32 H = lb.bottom - lb.top;
  if (c.box.bottom < lb.bottom - H / 5 || c.box.top > lb.top + H / 5 || SpanH(c.box) < H * 65 / 100) return 1;
  return 0;
}
