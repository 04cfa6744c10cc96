// The card's text lines as the field finders see them: numbered through the
// blocks, each a span of cardText (its words, a blank after each, and a line
// feed), and the recording of a line into the ResultText.
#pragma once
#include <initializer_list>

#include "records/card_records.h"

// Whether the blocks, lines and line starts hang together, so that the
// finders may walk them: every block and line present, at most 99 lines, and
// line starts rising inside cardText.
bool CardLinesAreSane(const LayoutContext* ctx);

i32 CardLineCount(const LayoutContext* ctx);
i32 BlockFirstLine(const LayoutContext* ctx, i32 block);
// The block holding line, or -1.
i32 BlockOfCardLine(const LayoutContext* ctx, i32 line);
// The node of line, or null outside the card.
LayoutNode* CardLine(const LayoutContext* ctx, i32 line);
// A line's tag; -1 outside the card.
i32 LineTag(const LayoutContext* ctx, i32 line);

inline i32 LineBegin(const LayoutContext* ctx, i32 line) { return ctx->lineStart[line]; }
inline i32 LineEnd(const LayoutContext* ctx, i32 line) { return ctx->lineStart[line + 1]; }
// The unit at pos; 0 outside cardText.
inline u16 TextAt(const LayoutContext* ctx, i32 pos) {
  return pos >= 0 && pos < kCardTextUnits ? ctx->cardText[pos] : 0;
}
inline void SetTextAt(LayoutContext* ctx, i32 pos, u16 c) {
  if (pos >= 0 && pos < kCardTextUnits) ctx->cardText[pos] = c;
}
inline bool IsChineseCardLine(const LayoutContext* ctx, i32 line) {
  return line >= 0 && line < kMaxLines && ctx->isChineseLine[line] != 0;
}
inline i32 HeightOfLine(const LayoutContext* ctx, i32 line) {
  return line >= 0 && line < kMaxLines ? ctx->lineHeight[line] : 0;
}

// The words of [start, end) of at least two units; a word is a run closed
// by a blank.
i32 CountLongWords(const LayoutContext* ctx, i32 start, i32 end);
// The low bytes of the n units at pos, lower-cased and 0-terminated; out
// holds at least n + 1 bytes.
void LowerWordBytes(const LayoutContext* ctx, i32 pos, i32 n, char* out);

// Calls visit(word, n, blank) for every word of [start, end) that keyword
// matching looks at: 2 to 19 units, and 2 or 3 only on lines of at most two
// long words. word holds its low bytes lower-cased; blank is the position of
// the blank closing it. Stops early, answering true, when visit does.
template <class Visit>
bool ForEachKeywordWord(const LayoutContext* ctx, i32 start, i32 end, Visit visit) {
  const i32 words = CountLongWords(ctx, start, end);
  for (i32 j = start, w0 = start; j < end; j++) {
    if (TextAt(ctx, j) != ' ') continue;
    const i32 n = j - w0;
    const i32 wordStart = w0;
    w0 = j + 1;
    if (n < 2 || n > 19 || (n <= 3 && words > 2)) continue;
    char w[24] = {};
    LowerWordBytes(ctx, wordStart, n, w);
    if (visit(static_cast<const char*>(w), n, j)) return true;
  }
  return false;
}

// Copies the span [start, end) of cardText into out (room for 240 units) by
// the company rule: a Chinese line drops every unit up to 32; another line
// drops a blank before ) , . : or after (. At most 239 units and a 0; gives
// their number.
i32 CopyLineText(const LayoutContext* ctx, i32 start, i32 end, bool chinese, u16* out);

// Fills slot with a line's type, text, position and alternatives (the text
// must already be in itemText[slot]).
void FillResultLine(ResultText* r, i32 slot, i32 type, const LayoutNode* line, std::initializer_list<i32> alts);
// Records line (index L) by the company copy rule at lineNum and counts it;
// false, recording nothing, when lineNum is above 30.
bool RecordLine(LayoutContext* ctx, i32 L, i32 type, std::initializer_list<i32> alts);
