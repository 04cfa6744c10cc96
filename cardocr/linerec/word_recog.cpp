// Reading the boxes of a word. Boxes that look Chinese are read by both
// classifiers; a weak Chinese reading with a blank column near its middle
// is tried as two or three Latin characters.
#include "linerec/word_recog.h"

#include "classify/char_recog.h"
#include "layout/layout_steps.h"
#include "linerec/line_cells.h"

namespace {

constexpr u16 kYou = 0x6709;   // the "have" of "limited company"
constexpr u16 kXian = 0x9650;  // its "limit"
// Either form of this character may replace a "g" in RecognizeCharacter.
constexpr u16 kZhen = 0x771F;
constexpr u16 kZhenOld = 0x771E;
// In a vertical line this may be one part of a kSix whose other part was stored as the cell
// before.
constexpr u16 kEight = 0x516B;
constexpr u16 kSix = 0x516D;
constexpr u16 kTwo = 0x4E8C;

// A cell with only its box set. Stored without a reading, it keeps code 0 and confidence 0.
CharCell Working(const BoundBox& box) {
  CharCell c{};
  c.box = box;
  return c;
}

// Keeps the card's count of Chinese readings; a box that is cut into Latin pieces afterwards is
// taken off again with -1.
void CountChinese(EnginePara* para, i32 delta) { para->layout.chsCharNum += delta; }

// Appends a cell; the count stops at the array's end.
void Store(LayoutContext* ctx, const CharCell& cell) {
  if (ctx->cellCount < 0 || ctx->cellCount >= kMaxCells) return;
  ctx->cells[ctx->cellCount] = cell;
  ctx->cellCount++;
}

// Writes past the stored cells without counting them: the pieces belong to the card once the
// caller raises cellCount.
void Put(LayoutContext* ctx, i32 index, const CharCell& cell) {
  if (index >= 0 && index < kMaxCells) ctx->cells[index] = cell;
}

// The last stored cell, or nullptr.
const CharCell* LastStored(const LayoutContext* ctx) {
  return ctx->cellCount > 0 && ctx->cellCount <= kMaxCells ? &ctx->cells[ctx->cellCount - 1] : nullptr;
}

bool HasCandidate(const CharCell& c, u16 code) {
  for (u16 k : c.code) {
    if (k == code) return true;
  }
  return false;
}

bool DigitLike(u16 c) { return c == 'B' || c == 'D' || IsDigit(c); }

// Lifts a doubtful digit, "B" or "D" so that it can pass Accepted: 50 becomes 75. The highest
// result is 99, so the test for exactly 100 there still means a reading that the classifier gave
// itself.
void Boost(CharCell& c) {
  if (DigitLike(c.code[0]) && c.conf <= 74) c.conf = static_cast<u16>(c.conf + 25);
}

void MakeOne(CharCell& c, u16 conf) {
  c.code[0] = kOne;
  c.conf = conf;
  c.nCand = 1;
}

bool ConfidentChineseBefore(const LayoutContext* ctx) {
  const CharCell* p = LastStored(ctx);
  return p != nullptr && p->code[0] > 255 && p->conf > 25;
}

// The pieces of a cut: left ends at x, right starts at x; both read as Latin.
void CutAt(EnginePara* para, const CharCell& cell, i32 x, CharCell* left, CharCell* right) {
  *left = Working(cell.box);
  // Both pieces share column x as their edge.
  left->box.right = static_cast<i16>(x);
  *right = Working(cell.box);
  right->box.left = static_cast<i16>(x);
  EngCharRecog(para, left, 0);
  EngCharRecog(para, right, 0);
}

// Confidences 60 and 60 pass, as do 80 and 30 or 30 and 80. A left piece below 25 passes only
// beside a right piece of 100, and then only if the right one is shorter or the Chinese reading is
// itself weak.
bool Accepted(i32 a, i32 b, const CharCell& L, const CharCell& R, i32 chineseConf) {
  if (a >= 50 && b >= 50) return true;
  if (a >= 75 && b >= 25) return true;
  if (a >= 25 && a <= 74 && b >= 75) return true;
  return b == 100 && (SpanH(R.box) < SpanH(L.box) || chineseConf <= 25);
}

}  // namespace

// Judges the Latin reading that the last EngCharRecog left in the shared record, so it must be
// called straight after that, before another read replaces it.
i32 IsPossibleChinese(EnginePara* para, i32 w, i32 h) {
  if (para == nullptr) return 0;
  const LayoutContext* ctx = &para->layout;
  const u16 E = para->recog.record.code[0];
  const i32 Ec = para->recog.record.conf;
  if (w >= 5 * h / 2 || h >= 5 * w / 2) return 0;
  // A single stroke is Chinese only when the box is too wide for it: at height 40, a width above
  // 30 is enough, and 21 to 30 needs a confidence of 74 or less.
  if (E == '1' || E == 'l' || E == 'I' || E == 'i') return w > 3 * h / 4 || (w > h / 2 && Ec <= 74) ? 1 : 0;
  const bool low = HasLowConf1(static_cast<u32>(Ec), E) != 0;
  if (low && ConfidentChineseBefore(ctx)) return 1;
  // A reading that is not weak stands, except "0" or a tall ":" behind a sure Chinese character.
  if (!low && !((E == '0' || (E == ':' && h > 23)) && ConfidentChineseBefore(ctx))) return 0;
  if (ctx->textDirection < 0) return 1;
  const i32 lh = CurLineHeight(ctx);
  const i32 lw = CurLineCharWidth(ctx);
  if (w >= 2 * h && !(w < lw + lh / 4)) return 0;
  if (w > h / 2) return 1;
  // A box no wider than half its height must still come within a quarter of the line height of the
  // line's character width.
  return w >= lw - lh / 4 ? 1 : 0;
}

i32 IsBoxSeparable(LayoutContext* ctx, const CharCell* cell, i32* x) {
  if (ctx == nullptr || cell == nullptr || ctx->blockPixels == nullptr) return 0;
  const i32 left = cell->box.left - ctx->blockX;
  const i32 right = cell->box.right - ctx->blockX;
  const i32 top = cell->box.top - ctx->blockY;
  const i32 bottom = cell->box.bottom - ctx->blockY;
  const i32 span = right - left;
  // A very weak reading widens the search: a span of 40 is tried 13 columns out from the middle
  // instead of 10.
  const i32 tries = cell->conf <= 11 ? span / 3 : (span + 1) / 4;
  if (tries <= 0) return 0;
  const i32 mid = (left + right) / 2;
  auto found = [&](i32 col) {
    if (x != nullptr) *x = ctx->blockX + col;
    return 1;
  };
  // With no row between the edges there is no ink to count, so the middle is taken.
  if (top >= bottom - 1) return found(mid);
  auto ink = [&](i32 col) {
    i32 n = 0;
    if (col < 0 || col >= ctx->blockWidth) return 0;
    for (i32 r = top + 1; r <= bottom - 1; r++) {
      if (r < 0 || r >= ctx->blockHeight) continue;
      if (ctx->blockPixels[static_cast<size_t>(r) * ctx->blockWidth + col] == 0) n++;
    }
    return n;
  };
  // Works outwards from the middle, right side first, so the cut found is the nearest one. One ink
  // pixel in a column is still let through as a speck.
  for (i32 k = 0; k < tries; k++) {
    if (ink(mid + k) <= 1) return found(mid + k);
    if (k > 0 && ink(mid - k) <= 1) return found(mid - k);
  }
  return 0;
}

// Reads as Latin first and asks for Chinese only when the shape allows it. The last piece stays in
// *cell for the caller to store; pieces before it are placed at the next free cells and counted
// here, so the caller's Store lands behind them.
void RecognizeCharacter(EnginePara* para, LayoutNode* word, const BoundBox* box, CharCell* cell) {
  if (para == nullptr || word == nullptr || box == nullptr || cell == nullptr) return;
  LayoutContext* ctx = &para->layout;
  const i32 n = ctx->cellCount;
  const i32 w = InnerW(*box);
  const i32 h = InnerH(*box);
  const CharRecogRecord& rec = para->recog.record;

  EngCharRecog(para, cell, 0);
  if (IsPossibleChinese(para, w, h) == 0) {
    // A "g" with this stroke pattern is tried as one Chinese character, which wins only if it is
    // at least as confident.
    if (cell->code[0] == 'g' && cell->conf > 25 && rec.downCount == 1 && rec.leftCount == 2 && rec.rightCount == 2) {
      CharCell copy = *cell;
      ChsCharRecog(para, &copy, 0);
      if ((copy.code[0] == kZhen || copy.code[0] == kZhenOld) && copy.conf >= cell->conf) {
        *cell = copy;
        CountChinese(para, 1);
      }
    }
    return;
  }

  ChsCharRecog(para, cell, 0);
  CountChinese(para, 1);
  if (cell->conf > 74) return;
  // After kYou, kXian among the candidates is enough: the pair outweighs the order of the
  // candidates, and the box is not cut.
  if (n > 0 && n <= kMaxCells && ctx->cells[n - 1].code[0] == kYou && HasCandidate(*cell, kXian)) {
    cell->code[0] = kXian;
    cell->conf = 100;
    return;
  }

  i32 x = 0;
  if (IsBoxSeparable(ctx, cell, &x) == 0) return;
  CharCell L{};
  CharCell R{};
  CutAt(para, *cell, x, &L, &R);

  // A piece this tall cannot be a colon. With confidence 0 it may be cut once more below.
  if (L.code[0] == ':' && SpanH(L.box) > 35) L.conf = 0;
  i32 x2 = 0;
  // A weak, wide left piece beside a usable right one is cut again, giving three characters. This
  // is tested on the raw confidence, before Boost raises digits.
  if (L.conf <= 24 && L.code[0] != '0' && x - L.box.left > 23 && R.conf > 25 && IsBoxSeparable(ctx, &L, &x2) != 0) {
    CharCell LL{};
    CharCell LR{};
    CutAt(para, L, x2, &LL, &LR);
    Put(ctx, n, LL);
    Put(ctx, n + 1, LR);
    *cell = R;
    if (word->count <= 38 && ctx->cellCount <= kMaxCells - 2) {
      GrowWord(word, 2);
      ctx->cellCount += 2;
    }
    CountChinese(para, -1);
    return;
  }
  Boost(L);

  // A right-hand colon is also refused when it starts more than a quarter of the left piece's
  // height past that piece's top.
  if (R.code[0] == ':' && (SpanH(R.box) > 35 || R.box.top > L.box.top + SpanH(L.box) / 4)) R.conf = 0;
  Boost(R);

  // Returning here keeps the Chinese reading in *cell and its count.
  if (!Accepted(L.conf, R.conf, L, R, cell->conf)) return;
  Put(ctx, n, L);
  *cell = R;
  if (word->count <= 39 && ctx->cellCount < kMaxCells) {
    ctx->cellCount++;
    GrowWord(word, 1);
  }
  CountChinese(para, -1);
}

void RecogWordOfMultiCha(EnginePara* para, LayoutNode* word) {
  if (para == nullptr || word == nullptr) return;
  LayoutContext* ctx = &para->layout;
  // The number of boxes is fixed before the loop, because RecognizeCharacter raises word->count
  // when it cuts a box.
  const i32 boxes = word->count < 40 ? word->count : 40;
  for (i32 k = 0; k < boxes; k++) {
    const BoundBox box = *CharOf(word, k);
    CharCell cell = Working(box);
    // A box more than three times as wide as high is stored unread, which keeps one cell per box.
    if (InnerW(box) <= 3 * InnerH(box)) RecognizeCharacter(para, word, &box, &cell);
    Store(ctx, cell);
  }
}

void RecogChaInVerticalLine(EnginePara* para, LayoutNode* word, i32 wordIndex) {
  if (para == nullptr || word == nullptr || word->count < 1) return;
  LayoutContext* ctx = &para->layout;
  const BoundBox box = *CharOf(word, 0);
  CharCell cell = Working(box);
  const i32 w = InnerW(box);
  i32 h = InnerH(box);
  const i32 lh = CurLineHeight(ctx);

  // In the second to fourth words after the first, a box narrower than 3/8 of the line height is
  // taken for punctuation without a classifier: taller than wide is a colon, otherwise a point.
  if (wordIndex >= 2 && wordIndex <= 4 && w < 3 * lh / 8) {
    cell.code[0] = w < h ? ':' : '.';
    cell.conf = 100;
    cell.nCand = 1;
    return Store(ctx, cell);
  }
  if (w < h) {
    EngCharRecog(para, &cell, 0);
    // A "0" of confidence 100 is kept; other readings go through the full Latin and Chinese
    // choice.
    if (!(cell.code[0] == '0' && cell.conf == 100)) RecognizeCharacter(para, word, &box, &cell);
    return Store(ctx, cell);
  }
  EngCharRecog(para, &cell, 90);
  if (cell.code[0] == ':' && h > 24) cell.conf = 0;
  const u16 e = cell.code[0];
  if (cell.conf > 25 && (IsDigit(e) || e == ':' || e == '(' || e == ')' || e == '+' || e == 'X' || e == 'x')) {
    return Store(ctx, cell);
  }
  if (w >= 5 * h / 2) {
    MakeOne(cell, 100);
  } else {
    cell = Working(box);
    ChsCharRecog(para, &cell, 0);
    CharCell* p = const_cast<CharCell*>(LastStored(ctx));
    if (wordIndex > 0 && p != nullptr && HasCandidate(cell, kEight)) {
      // The previous cell has the higher rows, so the gap runs from this box's bottom to that
      // box's top. The two are joined only if it is under 3/8 of both heights.
      const i32 gap = p->box.top - cell.box.bottom;
      if (gap < 3 * SpanH(p->box) / 8 && gap < 3 * h / 8) {
        CharCell both = cell;
        both.box.bottom = p->box.bottom;
        ChsCharRecog(para, &both, 0);
        if (both.code[0] == kSix) {
          // The previous cell was already counted in its word, so it is emptied and its box closed
          // rather than removed; CleanWord drops such cells later.
          p->code[0] = 0;
          p->conf = 0;
          p->box.bottom = p->box.top;
          cell = both;
          h = InnerH(cell.box);
        }
      }
    }
    // A box over twice as wide as high that is neither kTwo nor kEight is more likely a turned
    // digit or bracket, so a second Latin candidate of that kind is preferred.
    if (w > 2 * h && cell.code[0] != kTwo && cell.code[0] != kEight) {
      EngCharRecog(para, &cell, 90);
      const u16 second = cell.code[1];
      if (cell.nCand > 1 && (IsDigit(second) || second == '(' || second == ')')) cell.code[0] = second;
    }
  }
  CountChinese(para, 1);
  Store(ctx, cell);
}

void RecogWordOfSingleCha(EnginePara* para, LayoutNode* line, LayoutNode* word, i32 wordIndex) {
  if (para == nullptr || line == nullptr || word == nullptr || word->count < 1) return;
  LayoutContext* ctx = &para->layout;
  // Clears what the previous box left, so that the test after symbolRecog does not pass on an old
  // confidence.
  para->recog.record.conf = 0;
  para->recog.record.nCand = 0;
  if (SpanH(line->box) > SpanW(line->box)) return RecogChaInVerticalLine(para, word, wordIndex);

  const BoundBox box = *CharOf(word, 0);
  CharCell cell = Working(box);
  const i32 g = InnerH(box);
  const i32 lh = CurLineHeight(ctx);
  const CharCell none{};
  const CharCell& p = wordIndex > 0 && LastStored(ctx) != nullptr ? *LastStored(ctx) : none;
  const i32 pH = wordIndex > 0 ? SpanH(p.box) : 0;
  const bool last = wordIndex + 1 >= line->count;
  const BoundBox* next = last ? nullptr : &line->child[wordIndex + 1]->box;
  const i32 nH = next != nullptr ? SpanH(*next) : g;

  bool read = false;
  // Separates characters from small marks. At line height 60 a box of height 22 or less is a mark.
  // Above that, it is read if it opens the line, is over 24 high, follows Chinese, or is of
  // similar size to a neighbour and reaches past that neighbour's middle row.
  if (!(g <= 27 && g <= 3 * lh / 8)) {
    read = wordIndex == 0 || g > 24 || p.code[0] > kFirstChinese ||
           (pH < 2 * g && box.bottom >= (p.box.top + p.box.bottom) / 2) ||
           (next != nullptr && nH <= 2 * g && pH < 2 * nH && box.bottom >= (next->top + next->bottom) / 2);
  }
  if (read) {
    if (SpanW(box) <= 2 * g) {
      RecognizeCharacter(para, word, &box, &cell);
    } else if (g < lh / 2) {
      MakeOne(cell, 25);
      CountChinese(para, 1);
    }
    return Store(ctx, cell);
  }
  // A mark is read against the character before it, so without one the word is dropped.
  if (wordIndex == 0 || line->child[wordIndex - 1]->count == 0) {
    word->count = 0;
    return;
  }
  symbolRecog(para, &cell, p.box.top, pH / 5 - 1);
  if (para->recog.record.conf != 0)
    Store(ctx, cell);
  else
    word->count = 0;
}
