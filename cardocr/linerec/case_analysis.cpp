// Case of size-only letters from the height classes of lines and words.
// Pictures are upside down: a box's top is its lower edge on the card.
#include "linerec/case_analysis.h"

#include <algorithm>

namespace {

// Heights outside 16 to 143 are not counted, and the upper bound also sizes Histogram's array.
constexpr i32 kMinHeight = 16;
constexpr i32 kMaxHeight = 143;

// Whether a word's cells all lie in the array's used part.
bool CellsValid(const LayoutContext* ctx, i32 first, i32 count) {
  const i32 used = std::min(ctx->cellCount, kMaxCells);
  return ctx->cells != nullptr && first >= 0 && count >= 0 && count <= 40 && first + count <= used;
}

bool WordValid(const LayoutContext* ctx, const LayoutNode* word) {
  return word != nullptr && CellsValid(ctx, word->tag, word->count);
}

struct Histogram {
  i32 count[kMaxHeight + 3] = {};  // two spare zeros past the last height
  i32 min = 0;
  i32 max = 0;
  bool any = false;

  // Counts only cells that can show a letter or digit height: the first code must lie in '0' to
  // 'z', which leaves out round brackets and Chinese characters. min and max mean nothing until
  // any is set, so the first counted height sets both.
  void Add(LayoutContext* ctx, i32 cell) {
    const CharCell& c = ctx->cells[cell];
    const i32 h = InnerH(c.box);
    if (h < kMinHeight || h > kMaxHeight || c.code[0] < '0' || c.code[0] > 'z') return;
    if (!IsCharacterOfRationalHeight(ctx, cell)) return;
    count[h]++;
    min = any ? std::min(min, h) : h;
    max = any ? std::max(max, h) : h;
    any = true;
  }

  // The fullest height after start up to last; two empty heights in a row
  // end the search when stopAtGap. *stop is where the walk ended.
  i32 Peak(i32 start, i32 last, bool stopAtGap, i32* best, i32* stop) const {
    i32 at = start;
    *best = count[start];
    i32 h = start + 1;
    for (; h <= last; h++) {
      if (stopAtGap && count[h] == 0 && count[h + 1] == 0) break;
      if (count[h] > *best) {
        *best = count[h];
        at = h;
      }
    }
    *stop = h;
    return at;
  }

  // Up to three classes; tol is the class spacing.
  i32 Classes(i32 size[3], i32* tol) const {
    // With nothing counted, size and tol keep the caller's zeros. Otherwise the spacing grows with
    // the tallest cell: max 40 gives 40 / 5 - 1 = 7, while max 20 gives 3.
    if (!any) return 0;
    *tol = std::max(max / 5 - 1, 3);
    i32 best = 0, stop = 0;
    // This window may run past max: min 143 with spacing 27 ends at 169. The two spare zeros stop
    // the walk at 144, before it leaves the array.
    size[0] = Peak(min, min + *tol - 1, true, &best, &stop);
    size[1] = size[2] = max;
    if (max - size[0] < *tol) return 1;
    size[1] = Peak(size[0] + *tol, std::min(size[0] + 2 * *tol, max), true, &best, &stop);
    // Nothing stands at the expected spacing, so the fullest height from the stop up to max is
    // taken. With five cells of 20 and three of 40, the walk from 27 stops at 28 and this search
    // finds 40.
    if (best == 0) {
      i32 far = 0;
      for (i32 h = std::min(stop, max); h <= max; h++) {
        if (count[h] > far) {
          far = count[h];
          size[1] = h;
        }
      }
    }
    if (max - size[1] < *tol) return 2;
    size[2] = Peak(size[1] + *tol, std::min(size[1] + 2 * *tol, max), false, &best, &stop);
    return 3;
  }
};

bool Skipped(const CharCell& c) {
  const u16 code = c.code[0];
  return IsPunc(code) || code == 't' || code == '+' || c.conf == 0;
}

bool BracketOrAt(u16 code) { return code == '(' || code == ')' || code == '@'; }

// Moves the first of candidates 1 to nCand - 1 that fits to the front.
template <typename Fits>
bool Promote(LayoutContext* ctx, i32 cell, Fits fits) {
  const CharCell& c = ctx->cells[cell];
  const i32 n = std::min<i32>(c.nCand, 4);
  for (i32 j = 1; j < n; j++) {
    if (fits(c.code[j])) {
      ChangeCharOrder(ctx, cell, j);
      return true;
    }
  }
  return false;
}

bool NotMidOnly(u16 code) { return !IsMidRangeOnly(code) && !IsMidLowerOnly(code); }
bool SmallShape(u16 code) { return IsMidRange(code) || code == 'i' || IsUpperLowerCombinedCase(code); }

// Measures of one cell against its word and line.
struct Sizes {
  // Heights are doubled to compare with the sum of two classes, which is twice their midpoint.
  // Classes 24 and 36 sum to 60: height 28 gives 56 and is small, 32 gives 64 and is tall, and 30
  // is neither.
  i32 h2;  // twice the height
  i32 m;   // word classes 1 + 2
  i32 l;   // line classes 1 + 2
};

Sizes SizesOf(const CharCell& c, const SizeClasses* sc) {
  return {2 * InnerH(c.box), sc->wordSize[0] + sc->wordSize[1], sc->lineSize[0] + sc->lineSize[1]};
}

bool Weak(const CharCell& c, const Sizes& s) { return c.conf < 50 || (c.conf < 100 && s.h2 < s.l); }

// Its upper edge on the card close to the word's.
bool NearWordTop(const CharCell& c, const LayoutNode* word, const SizeClasses* sc) {
  // As bottom is the upper edge on the card, this refuses a tall cell that starts well below the
  // word's top. With tolerance 7, a drop of 6 passes and one of 7 does not.
  return word->box.bottom - c.box.bottom < sc->tolerance;
}

// Descenders: a letter reaching below a neighbour should be one that can,
// and one that can but does not is likely misread.
void DescenderRules(LayoutContext* ctx, const LayoutNode* word, i32 k, const SizeClasses* sc) {
  const i32 cell = word->tag + k;
  CharCell& c = ctx->cells[cell];
  auto below = [&](i32 nb) {
    if (nb < 0 || nb >= word->count) return false;
    // A smaller top is lower on the card. With tolerance 7 and the neighbour's top at 50, the cell
    // reaches below it at 43 or less.
    return c.box.top <= ctx->cells[word->tag + nb].box.top - sc->tolerance;
  };
  const bool reaches = below(k - 1) || below(k + 1);
  if (!IsMidLower(c.code[0]) && reaches) {
    if (c.nCand >= 2 && c.conf < 75) Promote(ctx, cell, [](u16 x) { return IsMidLower(ToLowerCase(x)) != 0; });
    // Runs whether or not a candidate was promoted, so a capital that reaches down goes small too.
    c.code[0] = ToLowerCase(c.code[0]);
  } else if (IsMidLower(c.code[0]) && !reaches) {
    if (c.nCand >= 2 && c.conf < 75) Promote(ctx, cell, [](u16 x) { return !IsMidLowerOnly(x); });
  }
}

}  // namespace

u16 ChangeCharOrder(LayoutContext* ctx, int cell, int j) {
  CharCell& c = ctx->cells[cell];
  const u16 old = c.code[0];
  if (j < 1 || j > 3) return old;
  // Rotates rather than swaps, so the passed-over candidates keep their order: A B C D with j = 2
  // becomes C A B D. The cell's conf is left as it was.
  const u16 moved = c.code[j];
  for (i32 i = j; i > 0; i--) c.code[i] = c.code[i - 1];
  c.code[0] = moved;
  return old;
}

// Letters that resemble digits count as digits, so a word like 1O0 keeps its O because
// BaseLineAnalysis skips it. Indexes are not checked here; the caller runs WordValid first.
int AllNumeric(LayoutContext* ctx, LayoutNode* word) {
  for (i32 i = 0; i < word->count; i++) {
    const u16 code = ctx->cells[word->tag + i].code[0];
    const bool digit = code >= '0' && code <= '9';
    if (!digit && code != 'O' && code != 'o' && code != 'I' && code != 'i' && code != 'l' && code != '\\') return 0;
  }
  return 1;
}

int IsCharacterOfRationalHeight(LayoutContext* ctx, int cell) {
  const CharCell& c = ctx->cells[cell];
  return !IsPunc(c.code[0]) && c.code[0] != 't' && c.code[0] != '@' && c.conf != 0;
}

void GetNumSizeInWord(LayoutContext* ctx, LayoutNode* word, SizeClasses* sc) {
  // Only the word's fields are reset, so the line's classes in sc stay valid from word to word. A
  // class count of 0 makes BaseLineAnalysis leave the word alone.
  sc->wordClassCount = 0;
  sc->wordSize[0] = sc->wordSize[1] = sc->wordSize[2] = 0;
  sc->tolerance = 0;
  if (!WordValid(ctx, word) || word->count < 2) return;
  Histogram hist;
  for (i32 i = 0; i < word->count; i++) hist.Add(ctx, word->tag + i);
  sc->wordClassCount = hist.Classes(sc->wordSize, &sc->tolerance);
}

void GetNumSizeInLine(LayoutContext* ctx, LayoutNode* line, SizeClasses* sc) {
  sc->lineClassCount = 0;
  sc->lineSize[0] = sc->lineSize[1] = sc->lineSize[2] = 0;
  if (line->count < 1 || line->count > 40) return;
  Histogram hist;
  i32 s = line->child[0]->tag;
  for (i32 i = 0; i < line->count && s < ctx->cellCount; i++) {
    const LayoutNode* word = line->child[i];
    if (word->tag != s || !WordValid(ctx, word)) return;
    for (i32 k = 0; k < word->count; k++) hist.Add(ctx, s + k);
    s += word->count;
  }
  i32 tol = 0;
  sc->lineClassCount = hist.Classes(sc->lineSize, &tol);
}

// Needs the word classes from GetNumSizeInWord. A result of 1 keeps ProcessTwoSize from
// lower-casing the small cells and from applying DescenderRules to the tall ones.
int MidSizeSmallerInWord(LayoutContext* ctx, int first, int count, SizeClasses* sc) {
  if (!CellsValid(ctx, first, count)) return 0;
  i32 maxH = 0;
  for (i32 i = 0; i < count; i++) maxH = std::max(maxH, InnerH(ctx->cells[first + i].box));
  const i32 m = sc->wordSize[0] + sc->wordSize[1];
  i32 tall = 0, misfit = 0, small = 0;
  bool flag = false;
  for (i32 i = 0; i < count; i++) {
    const CharCell& c = ctx->cells[first + i];
    const u16 code = c.code[0];
    const i32 h2 = 2 * InnerH(c.box);
    if (h2 > m) tall++;
    if (InnerH(c.box) == maxH && BracketOrAt(code)) flag = true;
    // Weak cells and cells of at most half the greatest height give no evidence: with maxH 40, a
    // height of 20 gives 40 and is passed over.
    if (c.conf <= 74 || h2 <= maxH) continue;
    if (h2 < m) {
      if (IsMidRangeOnly(code))
        misfit++;
      else if (!IsMidRange(code) && !IsUpperLowerCombinedCase(code))
        small++;
    } else if (h2 > m && !IsMidRange(code) && !BracketOrAt(code)) {
      misfit++;
    }
  }
  return tall < 3 && misfit == 0 && (small > 0 || flag) ? 1 : 0;
}

void ProcessOneSize(LayoutContext* ctx, LayoutNode* word, SizeClasses* sc) {
  if (!WordValid(ctx, word)) return;
  // A word of one height can only be judged against its line. Line classes 24 and 36 sum to 60: a
  // word of 34 gives 68 and is tall, one of 25 gives 50 and is small. A line with a single class
  // offers no smaller size, so its words count as tall.
  const bool tallWord = sc->lineClassCount == 1 || sc->lineSize[0] + sc->lineSize[1] <= 2 * sc->wordSize[0];
  for (i32 i = 0; i < word->count; i++) {
    const i32 cell = word->tag + i;
    CharCell& c = ctx->cells[cell];
    if (Skipped(c)) continue;
    const u16 code = c.code[0];
    if (tallWord) {
      // When no candidate suits a tall word either, the reading stays at half its confidence, such
      // as 60 becoming 30.
      if (c.conf < 75 && !NotMidOnly(code) && !Promote(ctx, cell, NotMidOnly)) c.conf = c.conf / 2;
    } else if (IsUpperLowerCombinedCase(code)) {
      c.code[0] = ToLowerCase(code);
    } else if (c.conf < 50 && c.nCand >= 2 && !IsMidRange(code) && code != 'i') {
      Promote(ctx, cell, SmallShape);
    }
  }
}

void ProcessTwoSize(LayoutContext* ctx, LayoutNode* word, SizeClasses* sc) {
  if (!WordValid(ctx, word)) return;
  const i32 S = MidSizeSmallerInWord(ctx, word->tag, word->count, sc);
  for (i32 i = 0; i < word->count; i++) {
    const i32 cell = word->tag + i;
    CharCell& c = ctx->cells[cell];
    if (Skipped(c)) continue;
    const Sizes s = SizesOf(c, sc);
    if (s.h2 < s.m) {
      const u16 code = c.code[0];
      if (S == 0) {
        if (IsUpperLowerCombinedCase(code)) {
          // A small 0 is an o only when it is small for the line too.
          if (code != '0' || s.h2 < s.l) c.code[0] = ToLowerCase(code);
        } else if (Weak(c, s) && c.nCand >= 2 && !IsMidRange(code) && code != 'i') {
          Promote(ctx, cell, SmallShape);
        }
      } else if (Weak(c, s) && c.nCand >= 2 && !NotMidOnly(code)) {
        Promote(ctx, cell, NotMidOnly);
      }
    } else if (s.h2 > s.m && NearWordTop(c, word, sc)) {
      if (S == 1 && !IsFullRange(c.code[0]) && c.nCand >= 2 && c.conf < 50)
        Promote(ctx, cell, [](u16 x) { return IsFullRange(x) != 0; });
      if ((c.conf < 75 || (c.conf < 100 && s.h2 > s.l)) && c.nCand >= 2 && IsMidRangeOnly(c.code[0]))
        Promote(ctx, cell, [](u16 x) { return !IsMidRangeOnly(x); });
      // The code is read again because either promotion above may have replaced it.
      if (S == 0 && !BracketOrAt(c.code[0])) DescenderRules(ctx, word, i, sc);
    }
  }
}

void ProcessThreeSize(LayoutContext* ctx, LayoutNode* word, SizeClasses* sc) {
  if (!WordValid(ctx, word)) return;
  for (i32 i = 0; i < word->count; i++) {
    const i32 cell = word->tag + i;
    CharCell& c = ctx->cells[cell];
    if (Skipped(c)) continue;
    const Sizes s = SizesOf(c, sc);
    const u16 code = c.code[0];
    // The split lies between classes 1 and 2, so classes 2 and 3 share the tall branch: sizes 20,
    // 30 and 40 give m = 50 against doubled heights of 60 and 80.
    if (s.h2 < s.m) {
      if (IsUpperLowerCombinedCase(code))
        c.code[0] = ToLowerCase(code);
      else if (!IsMidRange(code) && code != 'i' && c.nCand >= 2 && Weak(c, s))
        Promote(ctx, cell, SmallShape);
    } else if (s.h2 > s.m && NearWordTop(c, word, sc)) {
      if (IsMidRangeOnly(code) && c.nCand >= 2 && c.conf < 50)
        Promote(ctx, cell, [](u16 x) { return !IsMidRangeOnly(x); });
      if (!BracketOrAt(c.code[0])) DescenderRules(ctx, word, i, sc);
    }
  }
}

void BaseLineAnalysis(LayoutContext* ctx) {
  ctx->lineIndex = 0;
  if (ctx->cells == nullptr) return;
  i32 s = 0;
  const i32 blocks = std::min(ctx->textBlockCount, kMaxBlocks);
  for (i32 b = 0; b < blocks; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    if (block == nullptr) continue;
    const i32 lines = std::min(block->lineCount, 30);
    // lineIndex moves on over null and skipped lines too, which keeps it in step with
    // isChineseLine.
    for (i32 l = 0; l < lines; l++, ctx->lineIndex++) {
      LayoutNode* line = block->line[l];
      if (line == nullptr) continue;
      const i32 words = std::min(line->count, 40);
      const i32 type = line->tag;
      const bool chinese = ctx->lineIndex < kMaxLines && ctx->isChineseLine[ctx->lineIndex] != 0;
      SizeClasses sc{};
      // The comma expression fills sc only when none of the tests before it holds; a line that
      // yields no classes is then skipped like the others.
      if (type == 3 || type == 4 || type == 5 || type == 6 || type == 12 || chinese || words < 1 ||
          (GetNumSizeInLine(ctx, line, &sc), sc.lineClassCount == 0)) {
        // s runs over the cells of the whole card, so a skipped line must still move it past its
        // words. Otherwise the tag test in the next line would fail and end the analysis.
        for (i32 w = 0; w < words; w++) s += line->child[w]->count;
        continue;
      }
      for (i32 w = 0; w < words && s < ctx->cellCount; w++) {
        LayoutNode* word = line->child[w];
        // Cells out of step with the words: nothing after is trusted.
        if (word->tag != s || !WordValid(ctx, word)) return;
        s += word->count;
        if (word->count < 2 || AllNumeric(ctx, word)) continue;
        GetNumSizeInWord(ctx, word, &sc);
        if (sc.wordClassCount == 1)
          ProcessOneSize(ctx, word, &sc);
        else if (sc.wordClassCount == 2)
          ProcessTwoSize(ctx, word, &sc);
        else if (sc.wordClassCount == 3)
          ProcessThreeSize(ctx, word, &sc);
      }
    }
  }
}
