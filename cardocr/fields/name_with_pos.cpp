// The name taken next to the job title: in the title's own block, or in the
// block before or after it.
#include "fields/card_lines.h"
#include "fields/field_finders.h"

namespace {

bool TallerThanWide(const BoundBox& b) { return SpanW(b) < SpanH(b); }
bool WiderThanTall(const BoundBox& b) { return SpanH(b) < SpanW(b); }

// The default block of -1 means that no title was found. The line counts through the whole card,
// not within the block.
struct Title {
  i32 block = -1;
  i32 line = -1;  // card line index
  i32 height = 0;
};

// Searches from the end of the card for a title line that has no title or company line right above
// it in its block. With the tags other, title, title, the third line is passed over and the second
// is returned, so the top of a run of titles is what later steps measure from.
Title FindTitleLine(const LayoutContext* ctx) {
  for (i32 b = ctx->textBlockCount - 1; b >= 0; b--) {
    const TextBlock* block = ctx->textBlocks[b];
    for (i32 l = block->lineCount - 1; l >= 0; l--) {
      if (block->line[l]->tag != FIELD_TITLE) continue;
      const i32 before = l > 0 ? block->line[l - 1]->tag : -1;
      if (l == 0 || (before != FIELD_TITLE && before != FIELD_COMPANY)) {
        const i32 line = BlockFirstLine(ctx, b) + l;
        return {b, line, HeightOfLine(ctx, line)};
      }
    }
  }
  return {};
}

// The block's tallest line (the first of equals) as a card line index.
i32 TallestLine(const LayoutContext* ctx, i32 block) {
  const i32 first = BlockFirstLine(ctx, block);
  i32 best = -1;
  for (i32 l = 0; l < ctx->textBlocks[block]->lineCount; l++) {
    if (best < 0 || HeightOfLine(ctx, first + l) > HeightOfLine(ctx, best)) best = first + l;
  }
  return best;
}

bool Untyped(const LayoutContext* ctx, i32 line) { return LineTag(ctx, line) == FIELD_OTHER; }

// Walks back from the title block to a block that has an untyped line and fits in shape, place and
// distance; -1 if there is none. t is also an output: it may move to a title in an earlier block,
// while mx and my stay the centre of the first title block.
i32 FindBeforeBlock(LayoutContext* ctx, Title& t, i32 mx, i32 my) {
  for (i32 j = t.block - 1; j >= 0; j--) {
    const BoundBox& tb = ctx->textBlocks[t.block]->box;
    // Blocks lying wholly to one side of both the title block and their own predecessor are passed
    // over. The loop stops at 0, so block 0 is still tested.
    while (j > 0) {
      const BoundBox& g = ctx->textBlocks[j]->box;
      const BoundBox& p = ctx->textBlocks[j - 1]->box;
      const bool right = tb.right < g.left && p.right < g.left;
      const bool left = g.right < tb.left && g.right < p.left;
      if (!right && !left) break;
      j--;
    }
    const TextBlock* gb = ctx->textBlocks[j];
    const BoundBox& g = gb->box;
    const i32 first = BlockFirstLine(ctx, j);
    bool untyped = false;
    for (i32 l = gb->lineCount - 1; l >= 0 && !untyped; l--) untyped = Untyped(ctx, first + l);
    const BoundBox& tl = CardLine(ctx, t.line)->box;
    const bool shape = !WiderThanTall(tl) || WiderThanTall(g);
    const bool place = (g.left < mx && (mx < g.right || tb.left < (g.left + g.right) / 2)) ||
                       (g.top < my && my < g.bottom && g.bottom <= tb.bottom + 2 * t.height);
    // Overlapping boxes give negative gaps and pass. For a block 20 high a vertical gap of 30
    // still passes and 31 does not; sideways the limit is the block's own width.
    const bool near = SpanH(g) * 3 / 2 >= g.top - tb.bottom && SpanW(g) >= tb.left - g.right;
    if (untyped && shape && place && near) return j;
    // A rejected block that holds a title becomes the new reference, and the next pass measures
    // from its box and line height.
    for (i32 l = gb->lineCount - 1; l >= 0; l--) {
      if (gb->line[l]->tag != FIELD_TITLE) continue;
      t = {j, first + l, HeightOfLine(ctx, first + l)};
      break;
    }
  }
  return -1;
}

// A missing candidate of -1 counts as not short, which lets Choose ask without checking first.
bool IsShort(LayoutContext* ctx, i32 line) {
  if (line < 0) return false;
  const i32 n = NumChsInLine(ctx, line);
  return n == 2 || n == 3;
}

i32 TitleBlockCandidate(LayoutContext* ctx, const Title& t, bool* standsApart) {
  const TextBlock* tb = ctx->textBlocks[t.block];
  const i32 first = BlockFirstLine(ctx, t.block);
  *standsApart = false;
  if (tb->lineCount <= 1) return -1;
  // The line read first has the larger y values, so the gap is its top minus the bottom of the
  // next line.
  const i32 gap0 = tb->line[0]->box.top - tb->line[1]->box.bottom;
  if (tb->lineCount >= 3) {
    *standsApart = true;
    for (i32 k = 1; k + 1 < tb->lineCount; k++) {
      // The first gap must be at least one and a half times each later one. Against a later gap of
      // 8, a first gap of 12 stands apart and 11 does not. Two-line blocks have no gap to compare
      // with and stay false.
      if (gap0 < (tb->line[k]->box.top - tb->line[k + 1]->box.bottom) * 3 / 2) *standsApart = false;
    }
  }
  const bool line0Name = Untyped(ctx, first) && IsPossibleNameLine(ctx, first) != 0;
  // A large or detached first line settles the matter alone: if it cannot be a name, the tallest
  // line is not tried.
  if (Untyped(ctx, first) && (HeightOfLine(ctx, first) > t.height * 5 / 4 || gap0 > t.height / 2)) {
    return line0Name ? first : -1;
  }
  const i32 m = TallestLine(ctx, t.block);
  bool dropped = !Untyped(ctx, m) || IsPossibleNameLine(ctx, m) == 0;
  const BoundBox& tl = CardLine(ctx, t.line)->box;
  // On a card that is not Chinese, a line below the title must be more than 5/4 of the title's
  // height to count as the name.
  if (ctx->chineseCard == 0 && tl.top >= CardLine(ctx, m)->box.bottom && HeightOfLine(ctx, m) <= t.height * 5 / 4) {
    dropped = true;
  }
  if (!dropped) return m;
  return line0Name ? first : -1;
}

// m, b and a are the candidate lines from the title's block, the block before and the block after,
// with -1 for none. Position and height can settle it for m first; after that, lines of two or
// three Chinese characters go before others, and height decides the rest.
i32 Choose(LayoutContext* ctx, const Title& t, i32 m, i32 b, i32 a, bool standsApart) {
  const i32 hm = HeightOfLine(ctx, m);
  const i32 hb = HeightOfLine(ctx, b);
  const i32 ha = HeightOfLine(ctx, a);
  const bool sm = IsShort(ctx, m), sb = IsShort(ctx, b), sa = IsShort(ctx, a);
  if (m < 0 && b < 0 && a < 0) return -1;
  if (m < 0 && b < 0) return a;
  if (m < 0) {
    if (a < 0) return b;
    // If one of the two is short it wins, otherwise the taller does. Ties differ: two short lines
    // of equal height give b, two long ones give a.
    if (!sb) return !sa && ha < hb ? b : a;
    return !sa || hb >= ha ? b : a;
  }
  const i32 titleFirst = BlockFirstLine(ctx, t.block);
  const bool noneTaller = (b < 0 || hb <= hm) && (a < 0 || ha <= hm);
  // m can win against a taller neighbour. With a title height of 16, the title block's first line
  // needs 18, and the card's first line on a card that is not Chinese needs 15.
  if (noneTaller || (!IsChineseCardLine(ctx, m) && standsApart) || (m == titleFirst && hm >= t.height * 9 / 8) ||
      (m == 0 && ctx->chineseCard == 0 && hm > t.height * 7 / 8)) {
    return m;
  }
  if (sm) {
    if (sb && hm < hb) return b;
    return sa && ha > hm ? a : m;
  }
  if (sb) return sa && ha > hb ? a : b;
  // A neighbour is taller than m at this point, so b and a cannot both be missing.
  if (!sa) return b >= 0 && (a < 0 || hb >= ha) ? b : a;
  return a;
}

}  // namespace

i32 GetNameWithPos(LayoutContext* ctx, KeywordTable* table) {
  Title t = FindTitleLine(ctx);
  if (t.block < 0) return 0;
  // FindBeforeBlock may move t to an earlier block, but the block after is still looked for behind
  // the first title.
  const i32 firstTitleBlock = t.block;
  const BoundBox tl = CardLine(ctx, t.line)->box;
  i32 before = -1;
  i32 after = -1;
  if (TallerThanWide(tl)) {
    if (t.block > 0 && TallerThanWide(ctx->textBlocks[t.block - 1]->box)) before = t.block - 1;
    if (t.block + 1 < ctx->textBlockCount && TallerThanWide(ctx->textBlocks[t.block + 1]->box)) after = t.block + 1;
  } else {
    const TextBlock* tb = ctx->textBlocks[t.block];
    const i32 inBlock = t.line - BlockFirstLine(ctx, t.block);
    const LayoutNode* next = inBlock + 1 < tb->lineCount ? tb->line[inBlock + 1] : nullptr;
    // An untyped line to the right of the title, in the same block, is taken as the likely name,
    // so the neighbouring blocks are not searched.
    const bool sideBySide =
        next != nullptr && next->tag == FIELD_OTHER && next->box.left > tl.right && tl.top < next->box.bottom;
    if (!sideBySide) {
      const BoundBox first = tb->box;
      const i32 mx = (first.left + first.right) / 2;
      const i32 my = (first.top + first.bottom) / 2;
      before = FindBeforeBlock(ctx, t, mx, my);
      if (firstTitleBlock + 1 < ctx->textBlockCount) {
        const BoundBox& g = ctx->textBlocks[firstTitleBlock + 1]->box;
        const bool shape = !WiderThanTall(tl) || WiderThanTall(g);
        const bool place = (g.left < mx && mx < g.right) || (g.top < my && my < g.bottom);
        const bool near = SpanH(g) >= first.top - g.bottom || SpanH(first) / 2 >= first.top - g.bottom;
        if (shape && place && near && SpanW(g) >= g.left - first.right) after = firstTitleBlock + 1;
      }
    }
  }
  bool standsApart = false;
  const i32 m = TitleBlockCandidate(ctx, t, &standsApart);
  i32 b = -1;
  if (before >= 0) {
    const i32 line = TallestLine(ctx, before);
    // The block before gets more leeway than the block after: with a title height of 16, a line of
    // 15 is enough here but needs 16 there.
    if (line >= 0 && Untyped(ctx, line) && HeightOfLine(ctx, line) > t.height * 7 / 8 &&
        IsPossibleNameLine(ctx, line) != 0) {
      b = line;
    }
  }
  i32 a = -1;
  if (after >= 0) {
    const i32 line = TallestLine(ctx, after);
    if (line >= 0 && Untyped(ctx, line) && HeightOfLine(ctx, line) >= t.height && IsPossibleNameLine(ctx, line) != 0) {
      a = line;
    }
  }
  const i32 chosen = Choose(ctx, t, m, b, a, standsApart);
  if (chosen < 0) return 0;
  // RecordName takes its line from lineIndex, so this must be set before the call.
  ctx->lineIndex = chosen;
  RecordName(ctx);
  TextBlock* tb = ctx->textBlocks[t.block];
  const i32 first = BlockFirstLine(ctx, t.block);
  // The remaining untyped lines of the title's block become company or title lines. This has to
  // follow RecordName, whose FIELD_NAME tag keeps a name from this block out of the loop.
  for (i32 l = 0; l < tb->lineCount; l++) {
    if (tb->line[l]->tag != FIELD_OTHER) continue;
    if (IsPossibleCompanyLine(ctx, table, first + l) != 0) {
      RecordCom(ctx, table, tb, ctx->resultText, first);
    } else {
      RecordPos(ctx, tb->line[l], first + l, 1);
    }
  }
  return 1;
}
