// Re-check of lines that hold Chinese characters: postcode lines, Latin
// readings of Chinese characters, and lines cut through their characters.
#include "linerec/chs_seg_check.h"

#include <algorithm>
#include <cstdlib>

#include "classify/char_recog.h"
#include "classify/postcode_search.h"
#include "layout/layout_steps.h"
#include "linerec/cell_array.h"
#include "linerec/keyword_line_type.h"
#include "linerec/linerec.h"

namespace {

// Walks the text blocks twice. The first pass places each line in the cell array, tags short
// postcode lines, and measures a typical Chinese character of the line so that Latin readings of
// the same size can be read again as Chinese. The second pass offers neighbouring lines of a block
// to Combine2ChnLines and needs the line starts the first one stored. Cells are changed in place,
// so a character converted early can support the one after it.
constexpr i32 kMaxRange = 240;
constexpr i32 kMaxClusters = 30;
constexpr u16 kMen = 0x95E8;    // gate, read as "n"
constexpr u16 kZhong = 0x4E2D;  // middle, read as "M" before "guo"

// Holds sums, not averages. Average divides by count, so a cluster needs at least one cell before
// it is passed there.
struct Cluster {
  i32 count, w, h, top, bottom;
};

i32 Rounded(i32 sum, i32 n) { return (sum + n / 2) / n; }

bool Square(const CharCell& c) {
  const i32 w = CellWidth(c);
  const i32 h = CellHeight(c);
  return 2 * w >= h && 2 * h >= w;
}

bool RangeOk(const CharCell* cells, i32 from, i32 to, const void* out, i32 minCells) {
  return out != nullptr && cells != nullptr && to > 0 && from >= 0 && from < to && to - from >= minCells &&
         to - from <= kMaxRange && to <= kMaxCells;
}

CharGeometry Average(const Cluster& c) {
  return CharGeometry{Rounded(c.w, c.count), Rounded(c.h, c.count), Rounded(c.top, c.count),
                      Rounded(c.bottom, c.count)};
}

void Add(Cluster* c, const CharCell& cell) {
  c->count++;
  c->w += CellWidth(cell);
  c->h += CellHeight(cell);
  c->top += cell.box.top;
  c->bottom += cell.box.bottom;
}

bool ChineseNeighbour(const CharCell& c) { return IsChineseCode(c.code[0]) && c.conf > 25; }

struct Turner {
  EnginePara* para;
  CharCell* cells;
  i32 from;
  i32 to;
  CharGeometry sure;

  bool Similar(i32 i) const { return SimiliarCharInGeometry(cells[i], sure) != 0; }
  CharCell Reading(i32 i) const {
    CharCell copy = cells[i];
    ChsCharRecog(para, &copy, 0);
    return copy;
  }
  // The gap must stay under a quarter of the typical width: at 40, 9 is near and 10 is not.
  bool Near(i32 a, i32 b) const { return cells[b].box.left - cells[a].box.right < sure.width / 4; }

  bool HasChineseNeighbour(i32 i) const {
    if (i + 1 < to && ChineseNeighbour(cells[i + 1]) && Near(i, i + 1)) return true;
    if (i > from && ChineseNeighbour(cells[i - 1]) && Near(i - 1, i)) return true;
    // The first and last cell may also lean on a character two places away, provided the gap
    // between those other two cells is small.
    if (i == from && i + 2 < to && ChineseNeighbour(cells[i + 2]) && Near(i + 1, i + 2)) return true;
    return i == to - 1 && i >= from + 2 && ChineseNeighbour(cells[i - 2]) && Near(i - 2, i - 1);
  }

  void General(i32 i) const {
    if (cells[i].conf > 60 || !HasChineseNeighbour(i) || !Similar(i)) return;
    const CharCell r = Reading(i);
    // A confident Latin reading does not raise the bar above 40: against 55 a Chinese reading of
    // 40 is enough, against 30 it needs 30.
    if (IsChineseCode(r.code[0]) && r.conf >= std::min<i32>(cells[i].conf, 40)) cells[i] = r;
  }
};

}  // namespace

// A range that is refused leaves *out untouched, so callers should pass it initialised.
void GetCharDistribution(const CharCell* cells, i32 from, i32 to, CharDistribution* out) {
  if (!RangeOk(cells, from, to, out, 1)) return;
  *out = CharDistribution{};
  for (i32 i = from; i < to; i++) {
    const u16 c = cells[i].code[0];
    if (IsChineseCode(c)) {
      out->chinese++;
    } else if (IsLatinLetter(c)) {
      out->letters++;
    } else if (IsDigit(c)) {
      out->digits++;
    } else {
      out->others++;
    }
  }
}

// Groups confident, squarish Chinese characters by size and position and returns the average of
// the largest group. It needs at least four cells in the range.
i32 GetSureCharInfobyClustering(const CharCell* cells, i32 from, i32 to, CharGeometry* out, u8 kind) {
  if (kind != 1 || !RangeOk(cells, from, to, out, 4)) return 0;
  Cluster clusters[kMaxClusters] = {};
  i32 n = 0;
  i32 candidates = 0;
  for (i32 i = from; i < to; i++) {
    const CharCell& c = cells[i];
    if (c.conf < 25 || !IsChineseCode(c.code[0]) || !Square(c)) continue;
    candidates++;
    bool placed = false;
    // A cell joins the first group it agrees with, and the average it is compared with shifts as
    // the group grows, so the order of the cells can affect the groups.
    for (i32 k = 0; k < n && !placed; k++) {
      const CharGeometry g = Average(clusters[k]);
      if (Is2ConsistentChar(CellWidth(c), CellHeight(c), c.box.top, c.box.bottom, g.width, g.height, g.top, g.bottom)) {
        Add(&clusters[k], c);
        placed = true;
      }
    }
    // Beyond the limit a cell founds no group, yet it still counts as a candidate in the share
    // tested below.
    if (!placed && n < kMaxClusters) Add(&clusters[n++], c);
  }
  // Two or three candidates must agree completely; with four or more, several groups are allowed.
  if (candidates <= 1 || (n >= 2 && candidates <= 3)) return 0;
  std::stable_sort(clusters, clusters + n, [](const Cluster& a, const Cluster& b) { return a.count > b.count; });
  // The largest group needs two members and a third of the candidates, rounded down: with 10
  // candidates, 3 are enough.
  if (clusters[0].count <= 1 || clusters[0].count < candidates / 3) return 0;
  *out = Average(clusters[0]);
  return 1;
}

// Unlike the clustering, this averages confident square cells of any script and does not test
// whether they agree.
i32 GetHighConfCharInfo(const CharCell* cells, i32 from, i32 to, CharGeometry* out, u8 kind, i32 minConf) {
  if (kind != 1 || !RangeOk(cells, from, to, out, 3)) return 0;
  Cluster sum{};
  for (i32 i = from; i < to; i++) {
    if (cells[i].conf >= minConf && Square(cells[i])) Add(&sum, cells[i]);
  }
  if (sum.count == 0) return 0;
  *out = Average(sum);
  return 1;
}

// Width may differ by a quarter, while height, top and bottom may differ by a sixth of the height.
// For 40 by 42 that is 10 and 7, so a small letter on the same baseline fails.
i32 SimiliarCharInGeometry(CharCell cell, CharGeometry sure) {
  const i32 w = CellWidth(cell);
  const i32 h = CellHeight(cell);
  return std::abs(w - sure.width) <= sure.width / 4 && std::abs(h - sure.height) <= sure.height / 6 &&
                 std::abs(cell.box.top - sure.top) <= sure.height / 6 &&
                 std::abs(cell.box.bottom - sure.bottom) <= sure.height / 6
             ? 1
             : 0;
}

// The letters n, M, m and the @ sign have looser rules of their own, which do not ask for a
// Chinese neighbour. When these do not replace the cell, it can still pass the general test,
// unless its size already ruled it out.
void TurnNonChnChar2ChnChar(EnginePara* para, i32 from, i32 to, CharGeometry sure, CharDistribution dist) {
  if (para == nullptr || from < 0 || to > para->layout.cellCount) return;
  const i32 n = to - from;
  if (n < 3 || n > kMaxRange) return;
  const Turner t{para, para->layout.cells, from, to, sure};
  CharCell* cells = t.cells;
  for (i32 i = from; i < to; i++) {
    const u16 code = cells[i].code[0];
    if (IsChineseCode(code)) continue;
    if (code == 'n') {
      if (!t.Similar(i)) continue;
      const CharCell r = t.Reading(i);
      if (r.code[0] == kMen && r.conf > 24) {
        cells[i] = r;
        continue;
      }
    } else if (code == 'M' || code == 'm') {
      if (!t.Similar(i)) continue;
      CharCell r = t.Reading(i);
      const i32 conf = cells[i].conf;
      // A weak M yields to any reading at least as sure; from 31 upward, a reading of 30 is
      // enough.
      if ((conf < 31 && r.conf >= conf) || (conf >= 31 && r.conf >= 30)) {
        cells[i] = r;
        continue;
      }
      // A reading too weak for that still becomes 中 when 国 or 國 follows, or an @ of the typical
      // size that may be hiding one.
      if (r.conf > 19 && i < to - 1) {
        const u16 next = cells[i + 1].code[0];
        if (next == 0x56FD || next == 0x570B || (next == '@' && t.Similar(i + 1))) {
          r.code[0] = kZhong;
          cells[i] = r;
          continue;
        }
      }
    } else if (code == '@') {
      if (!t.Similar(i)) continue;
      const CharCell r = t.Reading(i);
      // In a line of six or more cells that is four fifths Chinese, the reading is taken whatever
      // its confidence: with 10 cells, 8 must be Chinese.
      if (r.conf >= std::min<i32>(cells[i].conf, 30) || (n >= 6 && dist.chinese >= 4 * n / 5)) {
        cells[i] = r;
        continue;
      }
    }
    t.General(i);
  }
}

void CheckChnCharSegResults(EnginePara* pPara) {
  if (pPara == nullptr || pPara->layout.cells == nullptr) return;
  LayoutContext* ctx = &pPara->layout;
  ctx->lineIndex = 0;
  i32 f = 0;
  for (i32 b = 0; b < ctx->textBlockCount && b < kMaxBlocks; b++) {
    TextBlock* block = ctx->textBlocks[b];
    for (i32 j = 0; block != nullptr && j < block->lineCount && j < 30; j++) {
      const i32 k = ctx->lineIndex;
      if (k + 1 >= kMaxLines) return;
      LayoutNode* line = block->line[j];
      const i32 start = f;
      // PlaceLine returns the first cell of the next line, so f carries the position from line to
      // line and across blocks.
      f = PlaceLine(ctx, line, k, f);
      const i32 end = std::min(f, ctx->cellCount);
      const bool wide = line->box.bottom - line->box.top <= line->box.right - line->box.left;
      if (line->count > 0 && wide && start < end) {
        // At most ten cells are copied, which leaves the eleventh entry as the terminating zero.
        if (ctx->isChineseLine[k] == 0 && end - start <= 10) {
          u16 text[11] = {};
          for (i32 i = start; i < end; i++) text[i - start] = ctx->cells[i].code[0];
          i32 s = 0;
          i32 e = end - start;
          if (SearchPostCodeInText(text, &s, &e)) line->tag = FIELD_POSTCODE;
        }
        // Tested after the postcode search, since that may just have changed the tag.
        if (!NumberOrAddressTag(line->tag)) {
          CharDistribution dist{};
          GetCharDistribution(ctx->cells, start, end, &dist);
          CharGeometry sure{};
          // Lines under six cells may be too short to cluster, so there the average of cells at 50
          // or better serves as the measure.
          if (GetSureCharInfobyClustering(ctx->cells, start, end, &sure, 1) ||
              (end - start < 6 && GetHighConfCharInfo(ctx->cells, start, end, &sure, 1, 50))) {
            TurnNonChnChar2ChnChar(pPara, start, end, sure, dist);
          }
        }
      }
      ctx->lineIndex++;
    }
  }
  i32 k0 = 0;
  for (i32 b = 0; b < ctx->textBlockCount && b < kMaxBlocks; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    if (block == nullptr) continue;
    // Pairs stay inside one block, and the limit on k0 + j + 2 keeps the third line start within
    // the array.
    for (i32 j = 0; j + 1 < block->lineCount && k0 + j + 2 < kMaxLines; j++) {
      const i32 k = k0 + j;
      if (Combine2ChnLines(pPara, ctx->lineStart[k], ctx->lineStart[k + 1], ctx->lineStart[k + 2])) {
        // The joined characters are stored in the second line of the pair, so that is the one
        // marked as Chinese.
        ctx->isChineseLine[k + 1] = 1;
      }
    }
    k0 += block->lineCount;
  }
}
