// The card may lie turned by a quarter or half turn. Characters of the
// largest lines are read in all four orientations; those whose shape tells
// its orientation vote, and a line decides when its votes clearly agree.
#include "layout/text_orientation.h"

#include <algorithm>
#include <iterator>

#include "classify/char_recog.h"
#include "layout/layout.h"
#include "layout/layout_box.h"
#include "layout/layout_steps.h"

namespace {

constexpr i32 kLinesRead = 5;
constexpr i32 kMaxTextSize = 83;
constexpr i32 kNoDirection = -90;

// 0 against 180, 90 against 270.
i32 Opposite(i32 k) { return k ^ 1; }

bool Decides(i32 v, i32 n) { return (v > n && n > 3) || (v > (3 * n) / 2 && n > 2) || v > 2 * n; }

// Chinese readings at orientations a and b of every kept cell that may be
// Chinese; true when a strong count decided at once.
bool ChinesePass(EnginePara* p, i32 a, i32 b, i32 votes[4], i32 strong[4]) {
  LayoutContext& ctx = p->layout;
  for (i32 i = 0; i < ctx.cellCount; i++) {
    const CharCell& kept = ctx.cells[i];
    if (!IsPossibleChineseChar(&kept, InnerW(kept.box), InnerH(kept.box))) continue;
    CharCell first = kept;
    ChsCharRecog(p, &first, kOrientAngles[a]);
    CharCell second = kept;
    ChsCharRecog(p, &second, kOrientAngles[b]);
    if (first.conf >= 30 && second.conf >= 30) continue;
    for (const auto& [k, c] : {std::pair<i32, const CharCell*>{a, &first}, {b, &second}}) {
      if (!IsFixedOrientChsChar(c->code[0])) continue;
      IncChsNum(c->conf, votes, strong, k);
      if (strong[k] > 2) {
        ctx.textDirection = kOrientAngles[k];
        return true;
      }
    }
  }
  return false;
}

// The English pass over the line's tall boxes. Returns 1 when it decided,
// else 0 with n the boxes examined; the cells worth a Chinese reading stay.
i32 EnglishPass(EnginePara* p, const LayoutNode* line, i32 votes[4], i32 strong[4], i32* n) {
  LayoutContext& ctx = p->layout;
  const i32 q = std::min(SpanW(line->box), SpanH(line->box)) / 4;
  // A character's size is measured across the line, as the line's text
  // size is: along a sideways line most letters are narrower than 19.
  const bool vertical = SpanH(line->box) > SpanW(line->box);
  for (i32 w = 0; w < std::min(line->count, 40); w++) {
    const LayoutNode* word = line->child[w];
    for (i32 j = 0; j < std::min(word->count, 40); j++) {
      const BoundBox& box = *CharOf(word, j);
      const i32 across = vertical ? InnerW(box) : InnerH(box);
      if (across <= q || across < 19) continue;
      (*n)++;
      CharCell best{};
      i32 k = 0, c2 = 0;
      for (i32 a = 0; a < 4; a++) {
        CharCell cell{};
        cell.box = box;
        EngCharRecog(p, &cell, kOrientAngles[a]);
        if (a == 0 || cell.conf > best.conf) {
          if (a > 0) c2 = best.conf;
          best = cell;
          k = a;
        } else if (cell.conf > c2) {
          c2 = cell.conf;
        }
      }
      // Scratch cells: the last slot is reused once the array is full.
      const i32 slot = std::min(ctx.cellCount, kMaxCells - 1);
      ctx.cells[slot] = best;
      const u16 code = best.code[0];
      i32 conf = best.conf;
      bool keep = false;
      if (IsFixedOrientEngChar(code)) {
        // A winner that others nearly matched is worth less.
        if (code == 'a' && c2 > 25)
          conf -= 25;
        else if (c2 >= 38)
          conf -= 12;
        IncEngNum(conf, votes, strong, k);
        if (strong[k] > 2) {
          if (strong[Opposite(k)] < 2) {
            ctx.textDirection = kOrientAngles[k];
            return 1;
          }
          if (ctx.textDirection >= 0) return 1;
        }
        keep = true;
      } else if (code == ':') {
        keep = true;
      } else {
        if (conf > c2 + 75)
          votes[k] += 3;
        else if (conf > c2 + 50)
          votes[k] += 2;
        else if (conf > c2 + 25)
          votes[k] += 1;
        keep = HasLowConf1(static_cast<u32>(conf), code) != 0;
      }
      if (keep && ctx.cellCount < kMaxCells) ctx.cellCount++;
    }
  }
  return 0;
}

// The best of orientations from..to (index order), strictly more to replace.
i32 Best(const i32 votes[4], i32 k, i32 from, i32 to) {
  for (i32 i = from; i <= to; i++)
    if (votes[i] > votes[k]) k = i;
  return k;
}

// Decides the line, leaving its votes in votes (zeroed by the caller).
i32 DecideLine(EnginePara* p, const LayoutNode* line, i32 votes[4]) {
  LayoutContext& ctx = p->layout;
  i32 strong[4] = {};
  i32 n = 0;
  if (EnglishPass(p, line, votes, strong, &n)) return 1;
  i32 k = Best(votes, 0, 1, 3);
  if ((votes[k] > n && n > 3) || votes[k] > 2 * n) {
    ctx.textDirection = kOrientAngles[k];
    return 1;
  }
  if (ChinesePass(p, 0, 1, votes, strong)) return 1;
  k = Best(votes, 0, 1, 1);
  if (Decides(votes[k], n)) {
    ctx.textDirection = kOrientAngles[k];
    return 1;
  }
  if (ChinesePass(p, 2, 3, votes, strong)) return 1;
  k = Best(votes, k, 2, 3);
  if (Decides(votes[k], n)) {
    ctx.textDirection = kOrientAngles[k];
    return 1;
  }
  return 0;
}

struct Candidate {
  LayoutNode* line;
  i32 size;
};

// A line worth reading: elongated, with more than one character, and its
// text not too large. Its size is the largest word height across the line.
bool LineSize(const LayoutNode* line, i32* size) {
  if (line->count < 1 || line->count > 40 || (line->count == 1 && line->child[0]->count <= 1)) return false;
  const i32 W = SpanW(line->box);
  const i32 H = SpanH(line->box);
  if (W < 2 * H && H < 2 * W) return false;
  *size = 0;
  for (i32 i = 0; i < line->count; i++) {
    const BoundBox& b = line->child[i]->box;
    *size = std::max(*size, W > H ? SpanH(b) : SpanW(b));
  }
  return *size <= kMaxTextSize;
}

}  // namespace

void IncEngNum(i32 conf, i32 votes[4], i32 strong[4], i32 k) {
  if (conf <= 25) return;
  if (conf <= 50) {
    votes[k] += 2;
  } else if (conf <= 75) {
    votes[k] += 4;
    strong[k] += 1;
  } else {
    votes[k] += 6;
    strong[k] += 2;
  }
}

void IncChsNum(i32 conf, i32 votes[4], i32 strong[4], i32 k) {
  struct Step {
    i32 from;
    i32 votes;
    i32 strong;
  };
  static constexpr Step kSteps[] = {{87, 8, 3}, {75, 7, 3}, {62, 5, 2}, {50, 4, 2}, {37, 3, 0}, {30, 2, 0}, {25, 1, 0}};
  for (const Step& s : kSteps) {
    if (conf >= s.from) {
      votes[k] += s.votes;
      strong[k] += s.strong;
      return;
    }
  }
}

bool IsFixedOrientEngChar(u16 code) {
  switch (code) {
    case '3':
    case '4':
    case 'A':
    case 'C':
    case 'F':
    case 'G':
    case 'J':
    case 'K':
    case 'R':
    case 'T':
    case 'Y':
    case 'a':
    case 'c':
    case 'e':
    case 'f':
    case 'k':
    case 'r':
    case 't':
    case 'y': return true;
    default: return false;
  }
}

bool IsFixedOrientChsChar(u16 code) {
  // Characters that look alike when turned.
  static constexpr u16 kSymmetric[] = {0x4E00, 0x4E09, 0x4E2D, 0x4E30, 0x4E8C, 0x5341, 0x5343, 0x535C, 0x53E3,
                                       0x5415, 0x5442, 0x56DE, 0x58EB, 0x5C71, 0x5DDD, 0x5DE5, 0x5DFE, 0x5E72,
                                       0x5F50, 0x65E5, 0x66F0, 0x738B, 0x7530, 0x76EE, 0x7C73};
  if (code < 0x4E00 || code > 0x9FA0) return false;
  return std::find(std::begin(kSymmetric), std::end(kSymmetric), code) == std::end(kSymmetric);
}

int IsPossibleChineseChar(const CharCell* cell, int w, int h) {
  if (w >= (5 * h) / 2 || h >= (5 * w) / 2) return 0;
  const u16 code = cell->code[0];
  if (w > h / 2 && (code == '1' || code == 'l' || code == 'I' || code == 'i') && cell->conf <= 74) return 1;
  if (HasLowConf1(cell->conf, code)) return 1;
  if ((code == ':' || code == '0') && w < 2 * h && w > h / 2 && w > 17) return 1;
  return 0;
}

void RecogTextInLine(EnginePara* pPara, LayoutNode* line, int* decided) {
  LayoutContext& ctx = pPara->layout;
  i32 votes[4] = {};
  ctx.cellCount = 0;
  *decided = ctx.cells != nullptr ? DecideLine(pPara, line, votes) : 0;
  ctx.cellCount = 0;
}

void GetCardTextDir(EnginePara* pPara) {
  LayoutContext& ctx = pPara->layout;
  ctx.textDirection = kNoDirection;
  ctx.lineIndex = 0;
  Candidate kept[kLinesRead];
  i32 keptCount = 0;
  for (i32 b = 0; b < std::min(ctx.textBlockCount, kMaxBlocks); b++) {
    const TextBlock* block = ctx.textBlocks[b];
    if (block == nullptr) continue;
    for (i32 l = 0; l < std::min(block->lineCount, 30); l++, ctx.lineIndex++) {
      LayoutNode* line = block->line[l];
      i32 size = 0;
      if (line == nullptr || !LineSize(line, &size)) continue;
      // Largest first; an equal size goes after the earlier line.
      i32 at = keptCount;
      while (at > 0 && kept[at - 1].size < size) at--;
      if (at >= kLinesRead) continue;
      for (i32 i = std::min(keptCount, kLinesRead - 1); i > at; i--) kept[i] = kept[i - 1];
      kept[at] = {line, size};
      keptCount = std::min(keptCount + 1, kLinesRead);
    }
  }
  ctx.textDirection = kNoDirection;
  ctx.lineIndex = 0;
  // Each deciding line overwrites the direction; the counts only end the
  // reading early.
  i32 count[4] = {};  // decided lines for 0, 90, 180, 270
  for (i32 i = 0; i < keptCount; i++) {
    i32 decided = 0;
    RecogTextInLine(pPara, kept[i].line, &decided);
    if (!decided || ctx.textDirection < 0) continue;
    const i32 d = ctx.textDirection / 90;
    if (i == 0 || i == 4)
      count[d]++;
    else if (d == 0)
      count[0]++;
    if (i >= 1 && i <= 3 && count[0] >= 2) break;
  }
}
