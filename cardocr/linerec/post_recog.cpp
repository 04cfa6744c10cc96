// The last pass over every line before the field stages: line merges,
// noise lines, Chinese lines, number lines, word repair and addresses.
#include "linerec/post_recog.h"

#include "linerec/address_lines.h"
#include "linerec/case_analysis.h"
#include "linerec/case_fixes.h"
#include "linerec/cell_array.h"
#include "linerec/keyword_line_type.h"
#include "linerec/label_cells.h"
#include "linerec/linerec.h"
#include "linerec/number_lines.h"
#include "linerec/post_lines.h"
#include "linerec/vertical_chinese.h"

namespace {

// CardPostRecog moves a cursor through the blocks while ProcessLine settles one line at a time,
// and the returned After value decides whether block, line and cell positions move on. Lines share
// one cell array, so a line is a range that begins where the one before ended; merges, drops and
// address recording change that range, and lineStart has to follow. Once merged and typed, a line
// goes to ChineseLine, NumberLine or WordPass. PostPass carries what earlier lines found, so lines
// must be taken in order.
constexpr char16_t kChsDigits[] = u"\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D";

// What became of the line: done, dropped (the next line took its place),
// appended to the line before, or dropped with its whole block.
enum class After { kNext, kDropped, kAppended, kBlockGone };

// chsNameFound lasts for the whole card, numLineSeen is cleared at the start of a block, and st is
// refilled as WordPass runs.
struct PostPass {
  EnginePara* para;
  LayoutContext* ctx;
  const KeywordTable* table;
  i32 chsNameFound = 0;
  i32 numLineSeen = 0;
  PostLineState st;

  u16 C(i32 i) const { return CodeAt(ctx, i); }
  CharCell& At(i32 i) const { return ctx->cells[i]; }
};

// The line currently walked: block b, its line j, line number k, cells
// [start, end).
struct Cursor {
  i32 b;
  i32 j;
  i32 k;
  i32 start;
  i32 end;
  i32 width;
  i32 height;
  TextBlock* block;
  LayoutNode* line;
};

i32 WordCells(const LayoutNode* line) {
  i32 n = 0;
  for (i32 w = 0; w < line->count && w < 40; w++) n += line->child[w]->count;
  return n;
}

void ChineseLine(PostPass& p, Cursor& c) {
  LayoutContext* ctx = p.ctx;
  if (IsChsNumLine(ctx->cells, c.start, c.end)) {
    for (i32 i = c.start; i < c.end; i++) {
      CharCell& cell = p.At(i);
      const char16_t* at = kChsDigits;
      while (*at != 0 && *at != cell.code[0]) at++;
      if (*at != 0) {
        // The table runs from one to nine, so the third character, at index 2, becomes '3'.
        cell.code[0] = static_cast<u16>('1' + (at - kChsDigits));
      } else if (CellWidth(cell) < CellHeight(cell) / 2) {
        // A slim cell that is no digit is taken for a dash: 14 wide and 30 high passes, 15 wide
        // does not.
        cell.code[0] = '-';
      }
    }
    c.line->tag = FIELD_TELEPHONE;
  }
  ChsCorrect(p.para, c.start, c.end);
  if (p.chsNameFound) return;
  i32 second = 0;
  if (PossibleChineseName(p.para, c.k, &second)) {
    // U+8463 is a surname, but followed by U+4E8B it begins the title of a director, so such a
    // line must not take the card's one name.
    const bool board = p.C(c.start) == 0x8463 && p.C(c.start + 1) == 0x4E8B;
    if (!board && second == 0) {
      c.line->tag = FIELD_NAME;
      p.chsNameFound = 1;
    }
    return;
  }
  // What follows looks for a name of two or three cells behind a short first word: at line height
  // 40 the gap must exceed 20 and the first word be under 80 wide.
  if (!ctx->chineseCard || c.line->count < 2 || c.line->child[0]->count < 2) return;
  const i32 lh = ctx->lineHeight[c.k];
  const LayoutNode* first = c.line->child[0];
  const i32 w = first->count;
  const i32 rest = c.end - c.start - w;
  if (lh > 48 || c.line->child[1]->box.left - first->box.right <= lh / 2 ||
      first->box.right - first->box.left >= 2 * lh || (rest != 2 && rest != 3)) {
    return;
  }
  // PossibleChineseName gets only the line number, so lineStart is moved past the first word for
  // the test and put back before any return.
  ctx->lineStart[c.k] = c.start + w;
  const i32 named = PossibleChineseName(p.para, c.k, &second);
  ctx->lineStart[c.k] = c.start;
  if (!named) return;
  // The first word's codes are overwritten with '0' while its first cell takes the confidence of
  // the name's first cell; tag and chsNameFound stay unchanged.
  for (i32 i = c.start; i < c.start + w; i++) p.At(i).code[0] = '0';
  p.At(c.start).conf = p.At(c.start + w).conf;
}

// The "com" or "cn" ending of an address read as a number.
bool AddressEnding(PostPass& p, const Cursor& c) {
  if (c.line->tag != FIELD_OTHER || c.end - c.start <= 8) return false;
  const i32 e = c.end - 1;
  if (In(p.C(e), u"Mm") && In(p.C(e - 1), u"Oo0") && In(p.C(e - 2), u"Cc")) {
    p.At(e - 2).code[0] = 'c';
    p.At(e - 1).code[0] = 'o';
    p.At(e).code[0] = 'm';
    return true;
  }
  return In(p.C(e), u"Nn") && In(p.C(e - 1), u"Cc");
}

void WordPass(PostPass& p, Cursor& c);

// False when the line was appended to the previous one.
bool NumberLine(PostPass& p, Cursor& c) {
  if (AddressEnding(p, c)) {
    WordPass(p, c);
    return true;
  }
  ProcessNumLine(p.para, p.table, c.line, c.start, c.end);
  // A line its own label typed (a fax under a telephone) keeps its type.
  const bool unlabelled = c.line->tag == FIELD_OTHER;
  if (unlabelled) c.line->tag = FIELD_TELEPHONE;
  // Lets ProcessLine try vertical reading on later untyped lines of this block that are higher
  // than wide.
  p.numLineSeen = 1;
  if (c.j == 0) return true;
  const LayoutNode* prev = c.block->line[c.j - 1];
  if (prev->tag != FIELD_FAX && prev->tag != FIELD_TELEPHONE && prev->tag != FIELD_MOBILE) return true;
  const BoundBox& lb = c.line->box;
  // The line must start right of the previous box by less than half its own height: at height 30 a
  // gap of 14 joins and 15 does not. The word limit keeps the joined line within the 40 words the
  // loops visit.
  const bool joins = lb.left > prev->box.right && lb.bottom > prev->box.top &&
                     lb.left - prev->box.right < c.height / 2 && prev->count + c.line->count <= 39;
  if (!joins) {
    if (unlabelled) c.line->tag = prev->tag;
    return true;
  }
  AppendToPrevious(p.ctx, c.block, c.j, c.k);
  // Line k - 1 now runs up to c.end, and number k is free again for the line that follows.
  p.ctx->lineStart[c.k] = c.end;
  return false;
}

bool LeadingMark(u16 code) { return In(code, u",/.:\\"); }

void SlashAndTimes(PostPass& p, const Cursor& c) {
  bool leading = true;
  i32 k = c.start;
  for (i32 w = 0; w < c.line->count && w < 40; w++) {
    const i32 n = c.line->child[w]->count;
    for (i32 i = 0; i < n; i++, k++) {
      if (k >= p.ctx->cellCount) return;
      CharCell& cell = p.At(k);
      if (cell.code[0] == 0 || cell.conf == 0) continue;
      if (leading && LeadingMark(cell.code[0])) continue;
      leading = false;
      auto lower = [&](i32 at) { return p.C(at) >= 'a' && p.C(at) <= 'z'; };
      // The neighbour must belong to the same word, so a doubtful he/lo becomes hello; a slash
      // with confidence 75 or more is kept.
      if (cell.code[0] == '/' && cell.conf <= 74 && ((i > 0 && lower(k - 1)) || (i < n - 1 && lower(k + 1)))) {
        cell.code[0] = 'l';
      } else if (In(cell.code[0], u"xX") && IsDigit(p.C(k - 1)) && IsDigit(p.C(k + 1))) {
        cell.code[0] = '*';
      }
    }
  }
}

void TitleCase(PostPass& p, const Cursor& c) {
  for (i32 w = 0; w < c.line->count && w < 40; w++) {
    const LayoutNode* word = c.line->child[w];
    if (word->count < 2) continue;
    // RepairWord stores the word's first cell in its tag, so this must run after the repairs.
    const i32 f = word->tag;
    if (f < 0 || f + 1 >= p.ctx->cellCount) continue;
    CharCell& first = p.At(f);
    const CharCell& g = p.At(f + 1);
    if (first.code[0] == 'O' && g.code[0] == 'i') first.code[0] = 'D';
    const u16 code = first.code[0];
    const bool doubtful = first.conf <= 49 || code == 'l' || IsLowerCaseOnly(code);
    // Rows run upside down, so bottom is the letter's upper edge: the first letter must reach as
    // high as the second and, past the line's first word, as high as the cell before it, with one
    // row of slack.
    const bool sits =
        first.box.bottom >= g.box.bottom - 1 && (w == 0 || f == 0 || first.box.bottom >= p.At(f - 1).box.bottom - 1);
    if (!doubtful || code < 'a' || code > 'z' || code == 't' || !sits) continue;
    if (code == 'i' || code == 'l') {
      first.code[0] = 'I';
      continue;
    }
    for (i32 q = 1; q < first.nCand && q < 4; q++) {
      if (first.code[q] >= 'A' && first.code[q] <= 'Z') {
        first.code[0] = first.code[q];
        first.nCand = 1;
        break;
      }
    }
  }
}

void LineCounts(PostPass& p, const Cursor& c) {
  bool longWord = false;
  for (i32 w = 0; w < c.line->count && w < 40; w++) longWord = longWord || c.line->child[w]->count > 4;
  p.st.confidentCount = 0;
  p.st.upperCount = 0;
  for (i32 i = c.start; i < c.end; i++) {
    if (p.At(i).conf <= 25) continue;
    p.st.confidentCount++;
    if (p.C(i) >= 'A' && p.C(i) <= 'Z') p.st.upperCount++;
  }
  // With nine confident cells, five capitals make an upper-case line and four do not; without a
  // word of five cells or more it stays 0.
  p.st.upperLine = longWord && p.st.upperCount > p.st.confidentCount / 2 ? 1 : 0;
}

i32 WebStart(const PostPass& p, const Cursor& c) {
  i32 run = 0;
  i32 first = -1;
  for (i32 i = c.start; i < c.end; i++) {
    const u16 code = p.C(i);
    // Blanks and emptied cells neither count nor break the run, so three w's with gaps are still
    // found at the first one.
    if (code <= ' ') continue;
    if (code != 'w' && code != 'W') {
      run = 0;
      continue;
    }
    if (run++ == 0) first = i;
    if (run == 3) return first;
  }
  return -1;
}

void WordPass(PostPass& p, Cursor& c) {
  PostLineState& st = p.st;
  LineCounts(p, c);
  st.webPos = WebStart(p, c);
  if (st.webPos >= 0 && c.line->tag == FIELD_OTHER) c.line->tag = FIELD_WEB;
  if (In(p.C(c.start), u".,-:")) p.At(c.start).conf = 0;
  // Read after the www test, so a line just typed as web takes the address branch at once.
  const i32 tag = c.line->tag;
  if (tag == FIELD_EMAIL || tag == FIELD_WEB) {
    if (tag == FIELD_EMAIL) {
      st.atPos = c.start;
    } else {
      st.webPos = c.start;
      st.atPos = -1;
    }
    c.end = c.start + WordCells(c.line);
    ReadAddressCapitalI(p.para, c.start, c.end);
  } else {
    st.atPos = -1;
    st.capitalWords = 0;
    // k0 advances after the repair by the count the word has then, so the next word's start
    // follows a changed length.
    for (i32 w = 0, k0 = c.start; w < c.line->count && w < 40; k0 += c.line->child[w]->count, w++) {
      RepairWord(p.para, c.line, w, k0, c.start, &st);
    }
    if (st.webPos < 0 && st.capitalWords > 1 && st.atPos < 0) TitleCase(p, c);
    if (st.webPos < 0 && c.line->tag == FIELD_OTHER && st.atPos < 0) {
      st.webPos = MaybeWebsiteLine(p.ctx->cells, c.start, c.end);
      if (st.webPos < 0) st.atPos = MaybeEmailLine(p.ctx->cells, c.start, c.end);
    }
  }
  // Positions before the line, -1 included, mean no address here.
  if (st.atPos < c.start && st.webPos < c.start) {
    if (st.confidentCount > 2) SlashAndTimes(p, c);
    return;
  }
  if (st.webPos >= c.start) {
    if (c.line->tag != FIELD_EMAIL && c.line->tag != FIELD_MSN) {
      c.line->tag = FIELD_WEB;
      st.atPos = -1;
    }
  } else if (c.line->tag == FIELD_OTHER) {
    c.line->tag = FIELD_EMAIL;
  }
  if (tag != FIELD_EMAIL && tag != FIELD_WEB) ReadAddressCapitalI(p.para, c.start, c.end);
  RecordEmailWebSite(p.para, c.start, &c.end, st.webPos, st.atPos);
  // Recording can change the end, and the next line's start must match it.
  p.ctx->lineStart[c.k + 1] = c.end;
}

// The label of the block's first line types this number line.
void LabelAbove(PostPass& p, Cursor& c) {
  const LayoutNode* first = c.block->line[0];
  if (first->count != 1 || c.k < 1) return;
  const i32 w = first->child[0]->count;
  if (p.ctx->isChineseLine[c.k - 1] && w > 2) return;
  if (p.ctx->lineHeight[c.k] > 47 || !IsNumLine(p.ctx->cells, c.start, c.end)) return;
  if (first->box.left - c.line->box.left > 23 || c.line->box.left - first->box.left > 23) return;
  // The label is the line just above, so its cells end where this line starts: 4 label cells
  // before start 20 give 16.
  const i32 labelStart = c.start - w;
  if (labelStart < 0) return;
  GetLineTypeBasedOnKeyWord(p.ctx, p.table, c.line, labelStart, c.end, c.start);
  for (i32 i = labelStart; i < c.start; i++) {
    p.At(i).code[0] = 0;
    p.At(i).conf = 0;
  }
}

After ProcessLine(PostPass& p, Cursor& c) {
  LayoutContext* ctx = p.ctx;
  ctx->lineStart[c.k] = c.start;
  if (c.line->count <= 0) {
    ctx->lineStart[c.k + 1] = c.start;
    return After::kNext;
  }
  c.end = c.start + WordCells(c.line);
  if (c.end > ctx->cellCount) c.end = ctx->cellCount;
  c.width = c.line->box.right - c.line->box.left;
  c.height = c.line->box.bottom - c.line->box.top;
  const i32 tag = c.line->tag;
  if (c.width < c.height && (tag == FIELD_EMAIL || tag == FIELD_WEB || (p.numLineSeen && tag == FIELD_OTHER))) {
    RecogVertLine(p.para, c.line, c.start, &c.end);
    ctx->isChineseLine[c.k] = 0;
  }
  const bool lastOfBlock = c.j + 1 >= c.block->lineCount;
  if (!lastOfBlock && c.line->count <= 19 && (p.C(c.end - 1) == ':' || p.C(c.end) == ':')) {
    ColonMerge(ctx, c.block, c.j, c.k, &c.end);
  }
  ctx->lineStart[c.k + 1] = c.end;
  if (ctx->isChineseLine[c.k] == 1) {
    ChineseLine(p, c);
    return After::kNext;
  }
  if (c.width > c.height && p.C(c.end - 1) == ':') LabelMerge(ctx, p.table, c.block, c.j, c.k, c.start, &c.end);
  if (c.line->tag == FIELD_OTHER) {
    ProcessByColon(ctx, p.table, c.line, c.k, 0);
    if (c.line->tag == FIELD_OTHER) {
      if (IsInvalidLine(ctx, c.start, c.end)) {
        // IsInvalidLine has already blanked the cells; DropLine then takes them out, so c.end no
        // longer holds and the driver must not use it.
        return DropLine(ctx, c.b, c.j, c.k, c.start, c.end) ? After::kBlockGone : After::kDropped;
      }
      ProcessByColon(ctx, p.table, c.line, c.k, 0);
    }
  }
  if (c.j == 1 && c.line->tag == FIELD_OTHER) LabelAbove(p, c);
  if (NumberTag(c.line->tag)) return NumberLine(p, c) ? After::kNext : After::kAppended;
  if (c.line->tag != FIELD_ADDRESS && ctx->lineHeight[c.k] <= 47 && IsNumLine(ctx->cells, c.start, c.end)) {
    return NumberLine(p, c) ? After::kNext : After::kAppended;
  }
  WordPass(p, c);
  return After::kNext;
}

}  // namespace

void CardPostRecog(EnginePara* pPara) {
  if (pPara == nullptr || pPara->layout.cells == nullptr || pPara->layout.textBlockCount <= 0) return;
  LayoutContext* ctx = &pPara->layout;
  PostPass p{pPara, ctx, &pPara->keywords, 0, 0, PostLineState{}};
  ctx->lineIndex = 0;
  i32 start = 0;
  for (i32 b = 0; b < ctx->textBlockCount && b < kMaxBlocks;) {
    TextBlock* block = ctx->textBlocks[b];
    p.numLineSeen = 0;
    bool blockGone = false;
    for (i32 j = 0; block != nullptr && j < block->lineCount && j < 30;) {
      const i32 k = ctx->lineIndex;
      // k + 1 must be a valid index because the line steps write lineStart[k + 1].
      if (k + 1 >= kMaxLines) return;
      Cursor c{b, j, k, start, start, 0, 0, block, block->line[j]};
      const After after = ProcessLine(p, c);
      if (after == After::kBlockGone) {
        blockGone = true;
        break;
      }
      // The following line and its cells have moved into this place, so j, lineIndex and start all
      // stay.
      if (after == After::kDropped) continue;
      if (after == After::kAppended) {
        // The cells stayed in the array, so start moves past them while j and lineIndex wait for
        // the line that took this place.
        start = c.end;
        continue;
      }
      start = c.end;
      ctx->lineIndex++;
      j++;
    }
    if (!blockGone) b++;
  }
}
