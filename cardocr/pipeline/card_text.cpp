// The recognition passes over the laid-out lines, and the card's text built
// from them.
#include <algorithm>
#include <cstring>

#include "classify/word_correction.h"
#include "linerec/case_analysis.h"
#include "linerec/linerec.h"
#include "pipeline/proc_rate.h"
#include "pipeline/stage_drivers.h"
#include "records/char_classes.h"

namespace {

constexpr i32 kMinCells = 11;
constexpr i32 kLongWord = 40;
constexpr i32 kTextLimit = 989;

bool IsNumberLine(i32 type) {
  return type == FIELD_TELEPHONE || type == FIELD_HOME_TELEPHONE || type == FIELD_FAX || type == FIELD_MOBILE ||
         type == FIELD_POSTCODE;
}

bool KeepsCase(i32 type) { return type == FIELD_EMAIL || type == FIELD_WEB || type == FIELD_MSN; }

// A capital first letter; the rest all capitals when three quarters of it
// already are, else all small.
void SettleCase(u16* word, i32 n) {
  if (IsLower(word[0])) word[0] = static_cast<u16>(word[0] - 'a' + 'A');
  i32 capitals = 0;
  for (i32 i = 1; i < n; i++) capitals += IsUpper(word[i]);
  const bool upper = capitals >= 3 * n / 4;
  for (i32 i = 1; i < n; i++) {
    if (upper && IsLower(word[i])) word[i] = static_cast<u16>(word[i] - 'a' + 'A');
    if (!upper && IsUpper(word[i])) word[i] = static_cast<u16>(word[i] - 'A' + 'a');
  }
}

// Each run of a word text between blanks (a mended word may be two words).
void SettleWordsCase(u16* text, i32 n) {
  for (i32 from = 0; from < n;) {
    i32 to = from;
    while (to < n && text[to] != ' ') to++;
    if (to - from >= 2) SettleCase(text + from, to - from);
    from = to + 1;
  }
}

i32 ReadCodes(const CharCell* cells, i32 first, i32 count, u16* out) {
  i32 n = 0;
  for (i32 i = 0; i < count; i++) {
    if (cells[first + i].code[0] != 0) out[n++] = cells[first + i].code[0];
  }
  out[n] = 0;
  return n;
}

// A five- to seven-character word of four or more digits is a number; the
// dictionary would only spoil it.
bool LooksNumeric(const CharCell* cells, i32 first, i32 count) {
  if (count < 5 || count > 7) return false;
  i32 digits = 0;
  for (i32 i = 0; i < count; i++) digits += IsDigit(cells[first + i].code[0]);
  return digits >= 4;
}

// The cells of a line; a word without a sane count makes the line too long
// for any card, so the assembly stops rather than read outside the cells.
i32 LineCells(const LayoutNode* line) {
  i32 total = 0;
  for (i32 w = 0; w < std::min(line->count, 40); w++) {
    const i32 count = line->child[w]->count;
    if (count < 0 || count > kMaxCells) return kMaxCells + 1;
    total += count;
  }
  return total;
}

bool ShouldAssemble(const LayoutContext* ctx, const LayoutNode* line, i32 first) {
  i32 confident = 0;
  i32 c = first;
  for (i32 w = 0; w < std::min(line->count, 40); w++) {
    const i32 count = line->child[w]->count;
    if (count >= kLongWord) return false;
    for (i32 i = 0; i < count; i++) confident += IsConfidentCell(ctx->cells[c + i]);
    c += count;
  }
  return confident >= 2;
}

// Blanks the punctuation runs on both sides of every colon.
void ClearAroundColons(u16* text, i32 length) {
  auto blankable = [](u16 c) { return IsPunc(c) || c == ':'; };
  for (i32 i = 0; i < length; i++) {
    if (text[i] != ':') continue;
    for (i32 j = i - 1; j >= 0 && blankable(text[j]); j--) text[j] = ' ';
    for (i32 j = i + 1; j < length && blankable(text[j]); j++) text[j] = ' ';
  }
}

}  // namespace

i32 BuildCardText(LayoutContext* ctx) {
  std::memset(ctx->cardText, 0, sizeof ctx->cardText);
  ctx->lineIndex = 0;
  i32 c = 0;
  i32 p = 0;
  for (i32 b = 0; b < std::min(ctx->textBlockCount, kMaxBlocks); b++) {
    const TextBlock* block = ctx->textBlocks[b];
    for (i32 l = 0; l < std::min(block->lineCount, 30); l++) {
      LayoutNode* line = block->line[l];
      // lineStart needs one entry past the last line.
      if (ctx->lineIndex >= kMaxLines - 1) return -1;
      ctx->lineStart[ctx->lineIndex++] = p;
      const i32 cells = LineCells(line);
      if (c + cells > std::min(ctx->cellCount, kMaxCells)) return -1;
      if (!ShouldAssemble(ctx, line, c)) {
        line->tag = FIELD_OTHER;
        c += cells;
        continue;
      }
      for (i32 w = 0; w < std::min(line->count, 40); w++) {
        LayoutNode* word = line->child[w];
        const i32 count = word->count;
        if (word->tag != c) word->tag = c;
        u16 text[kLongWord + 2] = {};
        i32 n;
        if (IsNumberLine(line->tag) || LooksNumeric(ctx->cells, c, count)) {
          n = ReadCodes(ctx->cells, c, count, text);
        } else {
          CharCell read[kLongWord];
          std::copy(ctx->cells + c, ctx->cells + c + count, read);
          const i32 found = DictSearch(ctx->templateCard, c, count, text, ctx->cells);
          if (found < 0 && !KeepsCase(line->tag)) MendWord(ctx->templateCard, read, count, text, kLongWord + 2);
          n = 0;
          while (n < kLongWord && text[n] != 0) n++;
        }
        if (!KeepsCase(line->tag)) SettleWordsCase(text, n);
        // Room for the word, its blank, the line feed and the
        // terminator.
        if (p > kTextLimit || p + n + 3 > kCardTextUnits) return -1;
        std::memcpy(ctx->cardText + p, text, sizeof(u16) * n);
        p += n;
        ctx->cardText[p++] = ' ';
        word->count = n;
        c += count;
      }
      ctx->cardText[p++] = '\n';
    }
  }
  ctx->lineStart[ctx->lineIndex] = p;
  ClearAroundColons(ctx->cardText, p);
  ctx->cardText[p] = 0;
  ctx->cardTextLength = p;
  return 1;
}

i32 GetTextByOCR(EnginePara* pPara) {
  LayoutContext* ctx = &pPara->layout;
  if (ctx->textBlockCount < 1) return -1;
  const i32 first = FirstRoundRecog(pPara, AdvanceProcRate);
  if (first < 0) return first;
  CombineCloseLine(pPara);
  if (ctx->cellCount < kMinCells || ctx->textBlockCount < 1) return -1;
  SegLowConfChar(pPara);
  if (ctx->cellCount >= kCellLimit) return -1;
  AdvanceProcRate(6);
  CheckChnCharSegResults(pPara);
  if (ctx->cellCount >= kCellLimit) return -1;
  ReArrangeWords(ctx);
  BaseLineAnalysis(ctx);
  CardPostRecog(pPara);
  if (ctx->cellCount < kMinCells || ctx->textBlockCount < 1 || ctx->lineCount < 2) return -1;
  const i32 rc = BuildCardText(ctx);
  if (rc < 0) return rc;
  AdvanceProcRate(2);
  return 1;
}
