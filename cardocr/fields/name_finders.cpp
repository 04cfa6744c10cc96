// Finding the name line: a line already typed as a name, a large stand-alone
// line, or the fallback search over Chinese heights, degrees and Dr lines.
#include <algorithm>

#include "fields/card_lines.h"
#include "fields/field_finders.h"
#include "fields/line_text.h"
#include "fields/result_lines.h"

namespace {

bool IsSeparator(u16 c) { return c == '.' || c == ' ' || c == ',' || c == '-' || c == ':' || c == '_'; }

// Units of a line other than blanks and its line feed, and whether all of
// them are Chinese.
i32 NonSpaceUnits(const LayoutContext* ctx, i32 line, bool* allChs) {
  i32 n = 0;
  *allChs = true;
  for (i32 k = LineBegin(ctx, line); k < LineEnd(ctx, line); k++) {
    const u16 c = TextAt(ctx, k);
    if (c <= 32) continue;
    n++;
    if (!IsChineseCode(c)) *allChs = false;
  }
  return n;
}

bool IsShortChsLine(const LayoutContext* ctx, i32 line) {
  bool allChs = false;
  const i32 n = NonSpaceUnits(ctx, line, &allChs);
  return allChs && (n == 2 || n == 3);
}

// A degree word at pos of a line ending at end.
bool DegreeAt(const LayoutContext* ctx, i32 p, i32 e) {
  auto u = [&](i32 k) { return TextAt(ctx, p + k); };
  auto dot = [](u16 c) { return c == ',' || c == '.'; };
  if (u(0) == 'P' && u(1) == 'h') {
    if (u(2) == 'D') return true;
    // Commas pass for points, which are easily misread. The accepted spellings are "PhD", "Ph.D.",
    // the same with blanks around the points, and "Ph D". The limits on p keep the longer ones
    // from reading past the line's end.
    if (p < e - 4 && dot(u(2)) && u(3) == 'D' && dot(u(4))) return true;
    if (p < e - 6 && u(2) == ' ' && dot(u(3)) && u(4) == ' ' && u(5) == 'D' && u(6) == ' ') return true;
    if (p < e - 3 && u(2) == ' ' && u(3) == 'D') return true;
  }
  // "MSc" and "BSc" also count, with the last two letters in either case.
  return (u(0) == 'M' || u(0) == 'B') && (u(1) == 's' || u(1) == 'S') && (u(2) == 'c' || u(2) == 'C');
}

void TakeName(LayoutContext* ctx, i32 line) {
  // RecordName works on the line in ctx->lineIndex, so the index must be set before the call.
  ctx->lineIndex = line;
  RecordName(ctx);
}

// Pass of FindPossibleChsName over the untyped Chinese lines; false when a
// ninth candidate turned up.
bool ChsCandidates(const LayoutContext* ctx, i32 num, i32 den, bool byChs, i32* lines, i32* count, i32* tallest) {
  const i32 total = CardLineCount(ctx);
  i32 tallestHeight = -1;
  for (i32 i = 0; i < total; i++) {
    if (LineTag(ctx, i) != FIELD_OTHER || !IsChineseCardLine(ctx, i)) continue;
    const i32 h = HeightOfLine(ctx, i);
    // A line stands out when it is taller than num/den of the line before or after it. With 5/4
    // and a neighbour of 40 it must be over 50. The first line has no line before it and the last
    // none after it, so one comparison falls away there.
    bool byHeight = i > 0 && h > HeightOfLine(ctx, i - 1) * num / den;
    if (!byHeight && i < total - 1) byHeight = h > HeightOfLine(ctx, i + 1) * num / den;
    const bool candidate = byHeight || (byChs && IsShortChsLine(ctx, i));
    if (!candidate) continue;
    // Only lines that stand out by height compete for tallest, and of equal heights the first is
    // kept. It is left as it was when no line does.
    if (byHeight && h > tallestHeight) {
      tallestHeight = h;
      *tallest = i;
    }
    // The caller's array holds eight lines. A ninth means that the test tells nothing on this
    // card, and the caller then drops them all.
    if (*count == 8) return false;
    lines[(*count)++] = i;
  }
  return true;
}

}  // namespace

i32 IsPhDPos(LayoutContext* ctx, i32 pos) {
  // The end of the line comes from ctx->lineIndex and not from pos, so callers set lineIndex to
  // the line of pos first.
  if (CardLine(ctx, ctx->lineIndex) == nullptr) return 0;
  return DegreeAt(ctx, pos, LineEnd(ctx, ctx->lineIndex)) ? 1 : 0;
}

i32 NumChsInLine(LayoutContext* ctx, i32 line) {
  if (CardLine(ctx, line) == nullptr) return 0;
  i32 n = 0;
  for (i32 k = LineBegin(ctx, line); k < LineEnd(ctx, line); k++) {
    n += TextAt(ctx, k) >= 0x4E00 && TextAt(ctx, k) <= 0x9F9F;
  }
  return n;
}

i32 IsPossibleNameSpan(LayoutContext* ctx, i32 start, i32 end) {
  i32 runs = 0;
  i32 letters = 0;
  i32 chs = 0;
  bool inRun = false;
  for (i32 k = start; k < end; k++) {
    const u16 c = TextAt(ctx, k);
    // An ampersand with a blank beside it joins two words, as in a firm's name, so the span is
    // refused.
    if (c == '&' && k > start && k < end - 1 && (TextAt(ctx, k + 1) == ' ' || TextAt(ctx, k - 1) == ' ')) return 0;
    if (IsSeparator(c)) {
      // A run of separators counts once. "John A. Smith" has two, the blank and the point with its
      // blank.
      if (!inRun) runs++;
      inRun = true;
      continue;
    }
    inRun = false;
    letters += IsLatinLetter(c);
    chs += c > 0x4DFF;
  }
  if (runs > 5) return 0;
  // Latin text needs more than three letters and at least two runs, Chinese text two to nine
  // characters.
  return (letters > 3 && runs > 1) || (chs >= 2 && chs <= 9) ? 1 : 0;
}

i32 IsPossibleNameLine(LayoutContext* ctx, i32 line) {
  if (CardLine(ctx, line) == nullptr) return 0;
  return IsPossibleNameSpan(ctx, LineBegin(ctx, line), LineEnd(ctx, line));
}

// Takes the first line already typed as a name. If there is none, a card that is not Chinese is
// searched for a large line standing apart from the blocks around it. 1 means that a name was
// recorded, 0 that SearchName's fallback is still open.
i32 GetName(LayoutContext* ctx, KeywordTable* table) {
  const i32 total = CardLineCount(ctx);
  for (i32 i = 0; i < total; i++) {
    if (LineTag(ctx, i) != FIELD_NAME) continue;
    TakeName(ctx, i);
    return 1;
  }
  if (ctx->chineseCard != 0 || ctx->textBlockCount < 3) return 0;
  // The tests need a block on either side, so the first and last blocks are never tried.
  for (i32 b = 1; b + 1 < ctx->textBlockCount; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    const TextBlock* prev = ctx->textBlocks[b - 1];
    const TextBlock* next = ctx->textBlocks[b + 1];
    // Set here for RecordName at the end of the loop body. It stays changed even when the block is
    // refused.
    ctx->lineIndex = BlockFirstLine(ctx, b);
    if (block->lineCount < 1 || next->lineCount < 1) continue;
    const LayoutNode* l0 = block->line[0];
    const i32 h = SpanH(l0->box);
    if (l0->count <= 1) continue;
    if (block->lineCount > 2) continue;
    // A second line is allowed only when the first is more than 5/4 of its height, so the name
    // still stands out from what follows it.
    if (block->lineCount == 2 && h <= SpanH(block->line[1]->box) * 5 / 4) continue;
    if (h <= 48) continue;
    // The space to the next block must be over three quarters of the line height: more than 45 for
    // a height of 60.
    if (block->box.top - next->box.bottom <= 3 * h / 4) continue;
    // The block must also start further right than one of its neighbours by more than one and a
    // half line heights, which is 90 for a height of 60. It is refused only when it fails against
    // both.
    if (block->box.left - next->box.left <= 3 * h / 2 && block->box.left - prev->box.left <= 3 * h / 2) continue;
    if (block->box.bottom >= prev->box.bottom - 3 * h / 4) continue;
    if (h <= SpanH(next->line[0]->box) * 5 / 4) continue;
    if (IsPossibleTitleLine(ctx, table, ctx->lineIndex) != 0) continue;
    // The company test comes after the layout tests, and it can rewrite the card text when it
    // answers yes.
    if (IsPossibleCompanyLine(ctx, table, ctx->lineIndex) != 0) continue;
    RecordName(ctx);
    return 1;
  }
  return 0;
}

void FindNameByDrPos(LayoutContext* ctx, i32 block) {
  if (block < 0 || block >= ctx->textBlockCount) return;
  const TextBlock* b = ctx->textBlocks[block];
  if (b->lineCount < 1) return;
  const i32 f = BlockFirstLine(ctx, block);
  const i32 words = b->line[0]->count;
  // The block's first line begins with "Dr". With fewer than four words and more lines below, the
  // name is taken from the second line. One or two words alone in their block point to the first
  // line of the next block, and nothing is recorded if there is none. In the other cases the name
  // is on the Dr line itself.
  if (words < 4 && b->lineCount > 1) {
    TakeName(ctx, f + 1);
  } else if ((words == 1 || words == 2) && b->lineCount == 1) {
    if (block + 1 >= ctx->textBlockCount || ctx->textBlocks[block + 1]->lineCount < 1) return;
    TakeName(ctx, BlockFirstLine(ctx, block + 1));
  } else {
    TakeName(ctx, f);
  }
}

void FindPossibleChsName(LayoutContext* ctx, i32* lines, i32* count) {
  *count = 0;
  i32 tallest = -1;
  // The first pass takes lines over 5/4 of a neighbour's height and lines of two or three Chinese
  // characters. Only if it finds nothing does the second pass ask for 9/8 by height alone. On
  // return count is 0 or 1, and the one answer is in lines[0].
  if (!ChsCandidates(ctx, 5, 4, true, lines, count, &tallest)) {
    *count = 0;
    return;
  }
  if (*count == 0 && !ChsCandidates(ctx, 9, 8, false, lines, count, &tallest)) {
    *count = 0;
    return;
  }
  i32 left[8];
  i32 n = 0;
  for (i32 k = 0; k < *count; k++) {
    bool allChs = false;
    // With several candidates, a line of eight units or more is too long for a name. A sole
    // candidate is kept whatever its length.
    if (*count >= 2 && NonSpaceUnits(ctx, lines[k], &allChs) >= 8) continue;
    left[n++] = lines[k];
  }
  if (*count >= 2) {
    i32 selected[4];
    i32 s = 0;
    for (i32 k = 0; k < n && s < 4; k++) {
      // Lines of two or three Chinese characters go before the rest, and the first four of them
      // compete.
      if (IsShortChsLine(ctx, left[k])) selected[s++] = left[k];
    }
    if (s > 0) {
      i32 answer = selected[0];
      const i32 h0 = HeightOfLine(ctx, selected[0]);
      for (i32 k = 1; k < s; k++) {
        const i32 h = HeightOfLine(ctx, selected[k]);
        // h0 stays the height of the first one, so a later line must be over 5/4 of that, above 50
        // for 40, and below 144. Of several such lines the last wins.
        if (h < 144 && h > h0 * 5 / 4) answer = selected[k];
      }
      lines[0] = answer;
      *count = 1;
      return;
    }
  }
  *count = 0;
  if (n == 1) {
    lines[0] = left[0];
    *count = 1;
  } else if (n == 0) {
    if (tallest > 0) {
      lines[0] = tallest;
      *count = 1;
    }
  } else {
    i32 answer = -1;
    i32 h0 = 0;
    for (i32 k = 0; k < n; k++) {
      bool allChs = false;
      // No short line was found among two or more candidates. Those of six units or more are
      // passed over, the first of the others is taken, and a later one replaces it when it is over
      // 5/4 of that first one's height.
      if (NonSpaceUnits(ctx, left[k], &allChs) >= 6) continue;
      if (answer < 0) {
        answer = left[k];
        h0 = HeightOfLine(ctx, answer);
      } else if (HeightOfLine(ctx, left[k]) > h0 * 5 / 4) {
        answer = left[k];
      }
    }
    if (answer >= 0) {
      lines[0] = answer;
      *count = 1;
    }
  }
}

void SearchName(LayoutContext* ctx) {
  ResultText* r = ctx->resultText;
  if (ctx->chineseCard != 0) {
    i32 lines[8];
    i32 count = 0;
    FindPossibleChsName(ctx, lines, &count);
    // An unclear result on a Chinese card does not end the search. It goes on below over the lines
    // that are not Chinese.
    if (count == 1) {
      TakeName(ctx, lines[0]);
      // The three name slots get their alternatives: the whole name, the family name and the given
      // name. The last two also offer each other, since the order of the parts may have been read
      // wrongly.
      SetAltTypes(r, 0, {FIELD_NAME, FIELD_OTHER});
      SetAltTypes(r, 1, {FIELD_FAMILY_NAME, FIELD_GIVEN_NAME, FIELD_OTHER});
      SetAltTypes(r, 2, {FIELD_GIVEN_NAME, FIELD_FAMILY_NAME, FIELD_OTHER});
      return;
    }
  }
  i32 candidates[kMaxBlocks];
  i32 nc = 0;
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    if (block->lineCount < 1) continue;
    const i32 f = BlockFirstLine(ctx, b);
    // Only the first line of a block can be a candidate, and only while it is untyped and not
    // Chinese.
    if (LineTag(ctx, f) != FIELD_OTHER || IsChineseCardLine(ctx, f)) continue;
    const i32 start = LineBegin(ctx, f);
    const i32 end = LineEnd(ctx, f);
    const u16 third = TextAt(ctx, start + 2);
    if (end - start > 2 && TextAt(ctx, start) == 'D' && TextAt(ctx, start + 1) == 'r' &&
        (third == ',' || third == '.' || third == ' ')) {
      // A line that begins with "Dr" settles the search, whatever candidates came before it.
      FindNameByDrPos(ctx, b);
      return;
    }
    i32 letters = 0;
    for (i32 k = start; k < end; k++) letters += IsLatinLetter(TextAt(ctx, k)) || TextAt(ctx, k) > 0xFF;
    // Fewer than 4 letters or more than 30 do not fit a name. Units above 0xFF count as letters
    // here.
    if (letters > 30 || letters < 4) continue;
    ctx->lineIndex = f;
    i32 degree = -1;
    for (i32 p = start; p < end - 2 && degree < 0; p++) {
      if (IsPhDPos(ctx, p) != 0) degree = p;
    }
    bool nextDegree = false;
    if (degree < 0 && block->lineCount > 1) {
      // IsPhDPos takes the line's end from lineIndex, so it must point at the second line before
      // that line's start is tested.
      ctx->lineIndex = f + 1;
      nextDegree = IsPhDPos(ctx, LineBegin(ctx, f + 1)) != 0;
    }
    // A degree in about the second half of the line follows the name, so only the part before it
    // is tested. In a line of 30 units this holds from offset 12 on. An earlier degree leaves the
    // whole line under test.
    const bool late = degree >= 0 && degree - start >= (end - start) / 2 - 3;
    if (IsPossibleNameSpan(ctx, start, late ? degree : end) == 0) continue;
    // A degree on the line or at the start of the next one is strong enough to take the line
    // without comparing heights.
    if (degree >= 0 || nextDegree) {
      TakeName(ctx, f);
      return;
    }
    candidates[nc++] = b;
  }
  // One past the last line number, so lineIndex names no line unless TakeName sets it below.
  ctx->lineIndex = CardLineCount(ctx);
  if (nc == 0) return;
  const auto first = [&](i32 b) { return BlockFirstLine(ctx, b); };
  const auto height = [&](i32 b) { return HeightOfLine(ctx, first(b)); };
  // This is the next line in the card's numbering. For a block of one line it belongs to a
  // following block.
  const auto nextHeight = [&](i32 b) { return HeightOfLine(ctx, first(b) + 1); };
  const i32 lastBlock = ctx->textBlockCount - 1;
  if (nc == 1 && nextHeight(candidates[0]) <= height(candidates[0])) {
    TakeName(ctx, first(candidates[0]));
    return;
  }
  i32 preferred[kMaxBlocks];
  i32 np = 0;
  for (i32 k = 0; k < nc; k++) {
    const i32 b = candidates[k];
    const TextBlock* block = ctx->textBlocks[b];
    if (block->lineCount == 1) {
      // A single line is preferred when it is at least 9/8 of the next line's height: 45 or more
      // against 40.
      if (b != lastBlock && nextHeight(b) * 9 / 8 <= height(b)) preferred[np++] = b;
      continue;
    }
    bool tallerLine = false;
    for (i32 l = 1; l < block->lineCount; l++) tallerLine |= HeightOfLine(ctx, first(b) + l) > height(b);
    // A block of several lines is preferred when none of its later lines is taller than its first.
    if (!tallerLine) preferred[np++] = b;
  }
  if (np > 0) {
    i32 pick = preferred[0];
    if (np >= 2) {
      const i32 a = preferred[0];
      const i32 s = preferred[1];
      const TextBlock* ba = ctx->textBlocks[a];
      const TextBlock* bs = ctx->textBlocks[s];
      const BoundBox& la = ba->line[0]->box;
      const BoundBox& ls = bs->line[0]->box;
      // Whichever block lies above, one of the two differences is the distance between them. It is
      // negative when they overlap in height.
      const i32 gap = std::max(ba->box.top - bs->box.bottom, bs->box.top - ba->box.bottom);
      // Only the first two preferred blocks are compared, and the second wins only if both
      // conditions hold. The first is weak when it is less than one and a half times as tall as
      // the second, as with 60 against 50. The second must also lie to the left of the first or be
      // at least 9/8 of its height.
      const bool weakFirst = la.top > ls.bottom || height(a) < height(s) * 3 / 2 ||
                             (ba->lineCount == 1 && bs->lineCount > 1 && height(a) < gap);
      const bool leftSecond = (bs->box.right < ba->box.left && first(a) == 0) ||
                              (ls.left + ls.right) / 2 < ba->box.left || height(a) * 9 / 8 <= height(s);
      if (weakFirst && leftSecond) pick = s;
    }
    TakeName(ctx, first(pick));
    return;
  }
  i32 pick = -1;
  for (i32 k = 0; k < nc; k++) {
    const i32 b = candidates[k];
    const TextBlock* block = ctx->textBlocks[b];
    if (block->lineCount != 1 || b == lastBlock || nextHeight(b) > height(b)) continue;
    // No block was preferred, so a single line close to the block after it is taken, with a gap
    // under two thirds of its height. The loop does not stop at a hit, so the last one wins.
    if (block->box.top - ctx->textBlocks[b + 1]->box.bottom < 2 * height(b) / 3) pick = b;
  }
  if (pick < 0) {
    for (i32 k = 0; k < nc; k++) {
      const i32 b = candidates[k];
      // The last fallback drops the gap test but asks for a next line that is strictly lower. If
      // this finds nothing either, no name is recorded.
      if (ctx->textBlocks[b]->lineCount == 1 && b != lastBlock && nextHeight(b) < height(b)) pick = b;
    }
  }
  if (pick >= 0) TakeName(ctx, first(pick));
}
