// The first recognition pass: every character box of every line is read
// once, label lines glued to their values, lines split at label colons,
// per-line statistics recorded, Chinese lines and the Chinese card decided,
// and doubtful Chinese readings of English lines read again as English.
#include <algorithm>

#include "classify/char_recog.h"
#include "linerec/chs_label.h"
#include "linerec/chs_line.h"
#include "linerec/colon_split.h"
#include "linerec/keyword_line_type.h"
#include "linerec/line_cells.h"
#include "linerec/line_edit.h"
#include "linerec/line_stats.h"
#include "linerec/linerec.h"
#include "linerec/word_recog.h"

namespace {

// ReadLines fails the card when the current index is already past this value, so a line with index
// 95 is still read and one with 96 is not.
constexpr i32 kLastLineIndex = 95;
// Tested after a word has been read: 599 cells pass, 600 fail the whole card.
constexpr i32 kCellStop = 599;
// Limit on the joined word count of two lines. It stays below the 40 words that ReadWords and
// PlaceWords walk, so a joined line is not cut short there.
constexpr i32 kMergedWords = 39;
constexpr i32 kTallLine = 192;
constexpr u16 kLastSureChinese = 0x9FA0;

// Open at the upper end, so codes beyond the ideographs, such as full-width forms, count too.
// EnglishPass uses a range closed at kLastSureChinese for its stricter count.
bool FromChineseUp(u16 c) { return c > 0x4DFF; }

bool IsAddressChar(u16 c) {
  for (const char16_t* p = u"区市區路街号號室楼樓栋座弄"; *p != 0; p++) {
    if (c == static_cast<u16>(*p)) return true;
  }
  return false;
}

// Gates DigitRepair, which turns a letter into a digit found among its candidates, so a tag whose
// lines may hold real letters must not be added here.
bool IsNumberType(i32 tag) { return (tag >= 3 && tag <= 6) || tag == 12; }

// A Chinese cell read again as English in a number line: a digit among its
// candidates wins, and a narrow "#" is the extension mark.
void DigitRepair(CharCell& c, u16 hashConf) {
  if (!IsDigit(c.code[0])) {
    // Candidates 1 to 3 are tried in order. A "#" is taken but does not end the search, so a digit
    // after it still wins: candidates "#", "7" end as "7".
    for (i32 j = 1; j < c.nCand && j < 4; j++) {
      if (c.code[j] == '#') c.code[0] = '#';
      if (IsDigit(c.code[j])) {
        c.code[0] = c.code[j];
        break;
      }
    }
  }
  const i32 w = SpanW(c.box);
  const i32 h = SpanH(c.box);
  // Lifts a weak digit just over the limit of 25 used by the sure tests, provided the box has a
  // digit's narrow shape: at height 20 the width may be at most 15.
  if (IsDigit(c.code[0]) && c.conf <= 25 && w <= 3 * h / 4) c.conf = 26;
  // A "#" wider than its height stays "#". The caller picks the confidence of the "p": 80 in
  // EnglishPass, 26 in ChinesePass.
  if (c.code[0] == '#' && w <= h) {
    c.code[0] = 'p';
    c.conf = hashConf;
  }
}

// State of one card's pass. chineseLines and chineseTotal are filled by ChineseCard and used again
// by ChinesePass, which may lower the total and withdraw the card's Chinese mark.
struct FirstPass {
  EnginePara* para;
  LayoutContext* ctx;
  const KeywordTable* table;
  ProgressFn progress;
  i32 total = 0;
  i32 chineseTotal = 0;
  i32 chineseLines = 0;

  CharCell& Cell(i32 i) { return ctx->cells[i]; }
  i32 Cur() const { return ctx->lineIndex; }
  i32 Height() const { return CurLineHeight(ctx); }

  // Must run before ReadLines, which joins, drops and empties lines. The sum is the divisor of
  // Progress, and the caps of kMaxBlocks blocks and 30 lines match those of the reading loops.
  void CountBoxes() {
    for (i32 b = 0; b < std::min(ctx->textBlockCount, kMaxBlocks); b++) {
      const TextBlock* block = ctx->textBlocks[b];
      for (i32 s = 0; s < std::min(block->lineCount, 30); s++) total += LineCellCount(block->line[s]);
    }
  }

  // The colon of a one-box word next to a taller character: a point low
  // down, or nothing when it hangs outside that character.
  void SingleBoxRepairs(LayoutNode* word, i32 w, bool nameLine) {
    // The word just read owns the last cell in the array. Without a box or a cell there is nothing
    // to repair.
    if (word->count < 1 || ctx->cellCount < 1) return;
    CharCell& c = Cell(ctx->cellCount - 1);
    // With w above 0 the cell before belongs to the same line, so its box can serve as the
    // measure. A character no higher than 12 rows is too small for that.
    if (w > 0 && ctx->cellCount >= 2 && c.code[0] == ':') {
      const CharCell& p = Cell(ctx->cellCount - 2);
      if (SpanH(p.box) > 12) {
        if (p.box.top >= MidRow(c.box)) {
          c.code[0] = '.';
          c.box.top = p.box.top;
          word->box.top = c.box.top;
        }
        // This runs after the top may have been moved above, so it judges the new box. The blanked
        // cell gets zero width but stays in the array, which keeps cell indexes and word counts in
        // step.
        if (MidRow(c.box) >= p.box.bottom || MidRow(p.box) <= c.box.top) {
          c.code[0] = 0;
          c.box.left = c.box.right;
        }
      }
    }
    // On a name line a lone box at most 23 rows high is taken for a speck and blanked. kOne is
    // spared whatever its height.
    if (nameLine && c.code[0] != kOne && SpanH(c.box) <= 23) c.code[0] = 0;
  }

  // The middle rows may differ by a quarter of the current line's height, so by 10 rows when the
  // height is 40.
  bool SameRow(const LayoutNode* a, const LayoutNode* b) const {
    return std::abs(MidRow(a->box) - MidRow(b->box)) <= Height() / 4;
  }

  // The next line of the block joins this label line.
  void TakeNextLine(TextBlock* block, i32 slot, LayoutNode* line) {
    // Large lines, from 60 rows up, are not joined. The gap to the value may be wide, just under
    // five heights: less than 200 columns at height 40.
    if (Height() >= 60 || slot + 1 >= block->lineCount) return;
    const LayoutNode* next = block->line[slot + 1];
    if (next->box.left <= line->box.right || line->count + next->count > kMergedWords || !SameRow(line, next) ||
        next->box.left - line->box.right >= 5 * Height()) {
      return;
    }
    // The next line leaves the block only once its words were appended; otherwise they would be
    // lost. ReadWords tests line->count afresh on each turn and so goes on into the appended
    // words.
    if (AppendWords(line, next)) RemoveLineFromBlock(block, slot + 1);
  }

  // A one-word label line joins the line before it; true when it did.
  bool JoinPrevious(TextBlock* block, i32 slot, LayoutNode* line, i32 start) {
    // The line's word has been read already, so its cells follow directly on those of the previous
    // line and need no moving. The gap allowed here is smaller than in TakeNextLine: under 60
    // columns at height 40.
    if (line->count != 1 || slot == 0) return false;
    if (FirstWordIsKeyWord(ctx, table, start, line->child[0]->count) == 0) return false;
    LayoutNode* prev = block->line[slot - 1];
    if (Height() >= 60 || line->box.left <= prev->box.right || line->count + prev->count > kMergedWords ||
        !SameRow(line, prev) || line->box.left - prev->box.right >= 3 * Height() / 2) {
      return false;
    }
    if (!AppendWords(prev, line)) return false;
    RemoveLineFromBlock(block, slot);
    // The current index was not advanced for this line, so its start is also the end of the
    // previous line. Moving it to cellCount hands the joined word's cells to that line.
    if (Cur() < kMaxLines) ctx->lineStart[Cur()] = ctx->cellCount;
    return true;
  }

  // The Chinese flag of a recorded piece [start, end).
  i32 ChineseFlag(i32 start, i32 end, i32 chs, i32 sure, bool nameLine) {
    const i32 len = end - start;
    // For len 1 the half is 0, so the first test passes even without a Chinese cell; the sure test
    // below then clears the flag, except on a name line.
    i32 flag = chs >= len / 2 || (len <= 6 && chs > 1) || (chs > 3 * len / 8 && chs > 6) ? 1 : 0;
    if (sure == 0 && !nameLine) flag = 0;
    if (len >= 3 && Cell(start).code[0] == u'地' && Cell(start + 1).code[0] == u'址' &&
        Cell(start + 2).code[0] == ':' && sure >= len / 4 && sure > 3) {
      flag = 1;
    }
    // Takes the flag back where few Chinese readings are sure. With len 16 and chs 7 the flag is
    // first set since 7 > 6; sure 3 clears it (3 <= 7/2 and 7 <= 8), while sure 4 keeps it. The
    // address label above can lose its flag here too.
    if (flag == 1 && !nameLine &&
        ((sure <= 3 * chs / 8 && chs <= 3 * len / 4) || (sure <= chs / 2 && chs <= (len + 1) / 2) ||
         (sure <= chs / 4 && chs < len))) {
      flag = 0;
    }
    return flag;
  }

  // The e-mail line's at-sign is trusted.
  void TrustAtSign(i32 start, i32 end) {
    i32 best = -1;
    // An at-sign counts with at least four cells before it and five after it. The most confident
    // one is taken, the earliest on a tie, and a confidence of 0 is left at 0.
    for (i32 i = start + 4; i <= end - 6; i++) {
      if (Cell(i).code[0] == '@' && (best < 0 || Cell(i).conf > Cell(best).conf)) best = i;
    }
    if (best >= 0 && Cell(best).conf != 0 && Cell(best).conf < 80) Cell(best).conf = 80;
  }

  // Records the n pieces the line now occupies from slot on.
  void RecordPieces(TextBlock* block, i32 slot, i32 n, i32 start, bool nameLine) {
    // Pieces follow each other in the block and in the cell array, so the end of one is the start
    // of the next. Each takes an index of its own in the per-line arrays.
    for (i32 p = 0; p < n && slot + p < block->lineCount; p++) {
      LayoutNode* piece = block->line[slot + p];
      const i32 cur = Cur();
      // Both cur and cur + 1 are written below, so the last array slot is kept for the closing
      // boundary.
      if (cur + 1 >= kMaxLines) return;
      // 13 is the neutral tag: ProcessByColon runs only while GetChsLine has left it standing.
      piece->tag = 13;
      ctx->lineStart[cur] = start;
      i32 end = std::min(start + LineCellCount(piece), std::min(ctx->cellCount, kMaxCells));
      ctx->lineStart[cur + 1] = end;
      GetLineInfoPos(ctx, start, end);
      i32 chs = 0;
      i32 sure = 0;
      for (i32 i = start; i < end; i++) {
        if (!FromChineseUp(Cell(i).code[0])) continue;
        chs++;
        if (Cell(i).conf > 25) sure++;
      }
      ctx->chsCharNum = chs;
      if (end - start > 2 && !nameLine) {
        // end is passed by address and may come back changed, so lineStart[cur + 1] is written
        // again below and the next piece starts from the new value. chs and sure still hold the
        // counts from before this call.
        GetChsLine(para, piece, start, &end);
        if (piece->tag == 13) ProcessByColon(ctx, table, piece, cur, 1);
        if (piece->tag == 7) TrustAtSign(start, end);
      }
      ctx->isChineseLine[cur] = ChineseFlag(start, end, chs, sure, nameLine);
      ctx->lineIndex = cur + 1;
      ctx->lineStart[cur + 1] = end;
      start = end;
    }
  }

  // The word loop of one line; false when the card must fail.
  bool ReadWords(TextBlock* block, i32* slot, LayoutNode** linePtr, i32* start, bool nameLine, i32* boxes) {
    LayoutNode* line = *linePtr;
    for (i32 w = 0; w < line->count && w < 40; w++) {
      LayoutNode* word = line->child[w];
      // The tag of a word holds the index of its first cell. PlaceWords sets it anew when merges
      // move cells.
      word->tag = static_cast<i16>(ctx->cellCount);
      if (word->count == 1) {
        RecogWordOfSingleCha(para, line, word, w);
        SingleBoxRepairs(word, w, nameLine);
      } else {
        RecogWordOfMultiCha(para, word);
      }
      if (ctx->cellCount > kCellStop) return false;

      // A line that opens with a colon is the tail of a label on the line before. The previous
      // line is already recorded, so the join must step back slot, lineIndex and start together;
      // it is then split and recorded again as one line.
      if (w == 0 && *slot > 0 && ctx->cellCount > *start && Cell(*start).code[0] == ':') {
        LayoutNode* prev = block->line[*slot - 1];
        const i32 lh = Height();
        if (prev->box.right < line->box.left && prev->count + line->count <= kMergedWords &&
            prev->box.top < MidRow(line->box) && line->box.left - prev->box.right < 2 * lh) {
          // Taken before AppendWords raises the count: this is the position the colon word gets in
          // the joined line.
          const i32 before = prev->count;
          *start -= LineCellCount(prev);
          AppendWords(prev, line);
          RemoveLineFromBlock(block, *slot);
          (*slot)--;
          ctx->lineIndex--;
          line = prev;
          *linePtr = prev;
          // The colon word is already read. If prev had 3 words, w becomes 3 and the loop goes on
          // with word 4, the first unread one.
          w = before;
          continue;
        }
      }
      // Tested against the present count, so a joined line that again ends in a colon can take in
      // one more line.
      if (w == line->count - 1 && ctx->cellCount > 0) {
        const bool colon = Cell(ctx->cellCount - 1).code[0] == ':';
        if (colon || (line->count == 1 && FirstWordIsKeyWord(ctx, table, *start, word->count) != 0)) {
          TakeNextLine(block, *slot, line);
        }
      }
      if (word->count >= 5 && word->count <= 8) GetPostCode(para, word);
      *boxes += word->count;
    }
    return true;
  }

  // Reports the rounded share of this one line in 28 steps, not a running sum: 10 of 200 boxes
  // give (280 + 100) / 200 = 1. A card without boxes reports nothing here.
  void Progress(i32 boxes) {
    if (total > 0) ReportProgress(progress, (28 * boxes + total / 2) / total);
  }

  // -1 when the card fails.
  i32 ReadLines() {
    for (i32 b = 0; b < ctx->textBlockCount && b < kMaxBlocks;) {
      TextBlock* block = ctx->textBlocks[b];
      bool removed = false;
      for (i32 slot = 0; slot < block->lineCount && slot < 30;) {
        // Dropping the cells leaves no half-read card behind when there are too many lines.
        if (Cur() > kLastLineIndex) {
          ctx->cellCount = 0;
          return -1;
        }
        LayoutNode* line = block->line[slot];
        const i32 cur = Cur();
        GetLineInfo(ctx, line);
        // Too tall to be text. It is still recorded, with no words and an empty cell range, so
        // that the line indexes keep matching the block order EachLine walks.
        if (ctx->lineHeight[cur] >= kTallLine) {
          ctx->isChineseLine[cur] = 0;
          line->count = 0;
          line->tag = 13;
          ctx->lineStart[cur] = ctx->cellCount;
          ctx->lineStart[cur + 1] = ctx->cellCount;
          ctx->lineCount = cur + 1;
          ctx->lineIndex = cur + 1;
          slot++;
          continue;
        }
        ctx->chsCharNum = 0;
        i32 start = ctx->cellCount;
        const bool nameLine = IsPossibleName(line, ctx->lineHeight[cur]) != 0;
        line->tag = 13;
        i32 boxes = 0;
        if (!ReadWords(block, &slot, &line, &start, nameLine, &boxes)) return -1;
        // The line has left the block, so slot already points at its successor and must not be
        // advanced.
        if (JoinPrevious(block, slot, line, start)) continue;

        // Cur() is asked again because ReadWords may have lowered the index by joining this line
        // to the one before.
        ctx->lineStart[Cur()] = start;
        ctx->lineStart[Cur() + 1] = ctx->cellCount;
        ctx->lineCount = Cur() + 1;
        const i32 n = SeparateLineByColon(para);
        // A negative result drops the line. Its cells are given back by resetting cellCount, and
        // neither slot nor index moves, so the next line takes its place.
        if (n < 0) {
          RemoveLineFromBlock(block, slot);
          ctx->cellCount = start;
          if (block->lineCount == 0) {
            RemoveTextBlock(ctx, b);
            removed = true;
            break;
          }
          continue;
        }
        RecordPieces(block, slot, n, start, nameLine);
        Progress(boxes);
        slot += n;
      }
      // After a removal the same b is tried again, now standing for the block that followed.
      if (!removed) b++;
    }
    // Joins may have left lineCount too high; the index after the last recorded line is the true
    // count.
    ctx->lineCount = Cur();
    return 1;
  }

  // Calls f(line, index) for every recorded line in block order.
  template <typename F>
  void EachLine(F&& f) {
    // Counts across blocks in the order RecordPieces filled the arrays, so line and index name the
    // same record. A return inside f ends that one line, not the walk.
    i32 index = 0;
    for (i32 b = 0; b < std::min(ctx->textBlockCount, kMaxBlocks); b++) {
      TextBlock* block = ctx->textBlocks[b];
      for (i32 s = 0; s < std::min(block->lineCount, 30); s++) {
        if (index >= ctx->lineCount || index + 1 >= kMaxLines) return;
        ctx->lineIndex = index;
        f(block->line[s], index);
        index++;
      }
    }
  }

  // Decides the Chinese card; true when it is one.
  bool ChineseCard() {
    i32 legal = 0;
    for (i32 i = 0; i < ctx->lineCount && i + 1 < kMaxLines; i++) {
      if (ctx->isChineseLine[i] != 1) continue;
      chineseLines++;
      i32 k = 0;
      // k is added whether or not the line is legal; legal lines decide only if the flags survive
      // at all.
      if (NotLegalChineseLine(para, ctx->lineStart[i], ctx->lineStart[i + 1], &k) == 0) legal++;
      chineseTotal += k;
    }
    ctx->chineseCard = 0;
    // Without one legal line the flags are taken for misreadings and cleared, which makes
    // EnglishPass look at these lines as English.
    if (legal == 0) {
      for (i32 i = 0; i < ctx->lineCount && i < kMaxLines; i++) ctx->isChineseLine[i] = 0;
      return false;
    }
    // Both limits must be passed: with 320 cells a sixteenth is 20, so 21 Chinese characters are
    // needed. If this fails while a legal line exists, the flags stay and EnglishPass judges each
    // flagged line itself.
    if (chineseLines >= 1 && chineseTotal > 10 && chineseTotal > ctx->cellCount / 16) ctx->chineseCard = 1;
    return ctx->chineseCard == 1;
  }

  void EnglishPass() {
    EachLine([&](LayoutNode* line, i32 i) {
      const i32 s = ctx->lineStart[i];
      const i32 e = std::min(ctx->lineStart[i + 1], std::min(ctx->cellCount, kMaxCells));
      if (ctx->isChineseLine[i] == 1) {
        i32 k = 0;
        const bool name = IsPossibleName(line, ctx->lineHeight[i]) != 0;
        if (name || NotLegalChineseLine(para, s, e, &k) == 0) {
          i32 sure = 0;
          for (i32 j = s; j < e; j++) {
            const u16 c = Cell(j).code[0];
            if (c >= kFirstChinese && c <= kLastSureChinese && Cell(j).conf > 25) sure++;
          }
          // Keeps the line as Chinese when it is very short or more than half of it is sure: of 10
          // cells, 6 suffice and 5 do not. Otherwise the flag falls and its cells go through the
          // English reading.
          if (e - s <= 4 || 2 * sure > e - s) return;
        }
        ctx->isChineseLine[i] = 0;
      }
      for (i32 j = std::max(s, 0); j < e; j++) {
        if (ShouldChangeToEng(para, line, j) == 0) continue;
        EngCharRecog(para, &Cell(j), 0);
        if (IsNumberType(line->tag)) DigitRepair(Cell(j), 80);
      }
    });
  }

  bool HasAddress(i32 s, i32 e) {
    for (i32 j = s; j < e; j++) {
      const CharCell& c = Cell(j);
      if (c.conf > 24 && IsAddressChar(c.code[0])) return true;
      // Two neighbouring Chinese characters can prove an address without regard to confidence,
      // since the pair supports itself: 大厦 passes by either half.
      if (j + 1 < e && c.code[0] > kFirstChinese && Cell(j + 1).code[0] > kFirstChinese &&
          (c.code[0] == u'广' || c.code[0] == u'大' || Cell(j + 1).code[0] == u'厦' || Cell(j + 1).code[0] == u'场')) {
        return true;
      }
    }
    return false;
  }

  void ChinesePass() {
    i32 W = 0;
    EachLine([&](LayoutNode* line, i32 i) {
      // W is the first cell of this line after the merges of the lines before it. The old
      // lineStart values no longer fit, so both bounds are rebuilt from the word counts.
      i32 end = std::min(W + LineCellCount(line), std::min(ctx->cellCount, kMaxCells));
      ctx->lineStart[i] = W;
      ctx->lineStart[i + 1] = end;
      // An earlier line's merges moved its cells; the words must follow
      // before this line's own merges address them.
      PlaceWords(line, W);
      if (line->tag == 13 && ctx->isChineseLine[i] == 0 && HasAddress(W, end)) ctx->isChineseLine[i] = 1;
      if (line->count > 0 && ctx->lineHeight[i] != 0) {
        if (ctx->isChineseLine[i] == 1) {
          ProcessChineseLine(para, line, i);
          // ProcessChineseLine may have shortened the line; the old end would reach into the next
          // line's cells.
          end = std::min(ctx->lineStart[i + 1], std::min(ctx->cellCount, kMaxCells));
          i32 k = 0;
          // On a card with at most three Chinese lines one bad line weighs much, so its characters
          // are taken off the total and the card's mark is tested again. With the flag at 0 the
          // line then falls into the English reading below.
          if (IsPossibleName(line, ctx->lineHeight[i]) == 0 && chineseLines <= 3 &&
              NotLegalChineseLine(para, W, end, &k) == 1) {
            chineseTotal -= k;
            if (chineseTotal <= 10 || chineseTotal <= ctx->cellCount / 16) ctx->chineseCard = 0;
            ctx->isChineseLine[i] = 0;
            line->tag = 13;
          }
        }
        if (ctx->isChineseLine[i] == 0) {
          for (i32 j = W; j < end; j++) {
            CharCell& c = Cell(j);
            if (c.code[0] <= 255 || c.conf > 49) continue;
            // A reading of confidence 25 to 49 survives when it is a character of the Chinese key
            // words; at 24 or less it is read again regardless.
            if (c.conf > 24 && NotChsKeyWordChar(c.code[0]) == 0) continue;
            EngCharRecog(para, &c, 0);
            if (IsNumberType(line->tag)) DigitRepair(c, 26);
          }
        }
        // Comes after the readings above on purpose: a number or address-like tag clears the
        // recorded flag but does not send the Chinese reading through English again.
        if ((line->tag >= 3 && line->tag <= 8) || line->tag == 12) ctx->isChineseLine[i] = 0;
      }
      // The line's own merges changed its word counts, so the first cells are set a second time.
      PlaceWords(line, W);
      W = end;
    });
  }

  // Rebuilds the first-cell tags by summing counts: first 12 with words of 2 and 3 cells gives the
  // tags 12 and 14.
  static void PlaceWords(LayoutNode* line, i32 first) {
    for (i32 w = 0; w < std::min(line->count, 40); w++) {
      line->child[w]->tag = first;
      first += line->child[w]->count;
    }
  }
};

}  // namespace

i32 FirstRoundRecog(EnginePara* pPara, ProgressFn progress) {
  if (pPara == nullptr || pPara->layout.cells == nullptr) return -1;
  LayoutContext* ctx = &pPara->layout;
  FirstPass pass{pPara, ctx, &pPara->keywords, progress};
  // The count has to come first, as reading changes the lines it sums.
  pass.CountBoxes();
  ctx->cellCount = 0;
  ctx->lineIndex = 0;
  ctx->lineCount = 0;
  ctx->lineStart[0] = 0;
  if (pass.ReadLines() < 0) return -1;

  // The decision needs the flags of the whole card, so it waits until ReadLines has recorded the
  // last line.
  if (pass.ChineseCard())
    pass.ChinesePass();
  else
    pass.EnglishPass();
  ctx->lineIndex = 0;
  ReportProgress(progress, 1);
  return 1;
}
