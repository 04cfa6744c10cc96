// The field categorization driver and its two title passes: by keywords,
// and by the block next to the name.
#include "classify/chs_surnames.h"
#include "fields/card_lines.h"
#include "fields/field_finders.h"
#include "fields/fields.h"
#include "fields/result_lines.h"

namespace {

constexpr i32 kLastLineStart = 900;

bool IsNumberType(i32 t) {
  return t == FIELD_TELEPHONE || t == FIELD_HOME_TELEPHONE || t == FIELD_FAX || t == FIELD_MOBILE ||
         t == FIELD_POSTCODE;
}

bool HasNumberLine(const TextBlock* block) {
  for (i32 l = 0; l < block->lineCount; l++) {
    if (IsNumberType(block->line[l]->tag)) return true;
  }
  return false;
}

// The unit at pos, or the one before it when pos holds a blank.
i32 SkipBlankBack(const LayoutContext* ctx, i32 pos) { return TextAt(ctx, pos) == ' ' ? pos - 1 : pos; }

// Where a Chinese title line that opens with the person's name splits into
// name and title; -1 when it does not.
i32 NameTitleSplit(const LayoutNode* line, i32 start) {
  if (line->count <= 2) return -1;
  auto chars = [&](i32 w) { return line->child[w]->count; };
  if (chars(0) == 1 && chars(1) == 1 && chars(2) > 1) return start + 3;
  if (line->count > 3 && chars(0) == 1 && chars(1) == 1 && chars(2) == 1 && chars(3) > 1) return start + 5;
  return -1;
}

// A Chinese title line may carry the name: a doctor's line, or a name in
// front of the title. True when the line was taken so.
bool TakeNameFromTitle(LayoutContext* ctx, LayoutNode* line, i32 a, i32* result) {
  const i32 start = LineBegin(ctx, a);
  const i32 end = LineEnd(ctx, a);
  if (HeightOfLine(ctx, a) > 48) {
    const i32 last = SkipBlankBack(ctx, end - 2);
    if (TextAt(ctx, last) == u'士' && TextAt(ctx, SkipBlankBack(ctx, last - 1)) == u'博') {
      ctx->lineIndex = a;
      RecordName(ctx);
      return true;
    }
  }
  i32 weak = 0;
  if (IsFrequentChsNameChar(TextAt(ctx, start), &weak) == 0) return false;
  const i32 split = NameTitleSplit(line, start);
  if (split < 0 || split >= end) return false;
  ctx->lineIndex = a;
  RecordNameSpan(ctx, start, split);
  line->tag = FIELD_OTHER;
  ctx->lineStart[a] = split;
  RecordPos(ctx, line, a, 0);
  ctx->lineStart[a] = start;
  if (line->tag == FIELD_TITLE) *result = 1;
  return true;
}

// After a Chinese title, the block's other short Chinese lines become titles
// too; 1 when the block ends in a title.
i32 RecordChineseTitles(LayoutContext* ctx, TextBlock* block, i32 first, i32 a, bool nameFound) {
  const i32 limit = HeightOfLine(ctx, a) * (nameFound ? 5 : 17) / (nameFound ? 4 : 16);
  const bool addressTest = block->lineCount > 4;
  for (i32 k = 0; k < block->lineCount; k++) {
    LayoutNode* line = block->line[k];
    if (line->tag == FIELD_ADDRESS) return 0;
    if (line->tag != FIELD_OTHER || !IsChineseCardLine(ctx, first + k) || HeightOfLine(ctx, first + k) > limit)
      continue;
    RecordPos(ctx, line, first + k, addressTest ? 1 : 0);
    if (addressTest && line->tag == FIELD_ADDRESS) return 0;
  }
  return block->lineCount > 0 && block->line[block->lineCount - 1]->tag == FIELD_TITLE ? 1 : 0;
}

struct Placement {
  i32 follow = -1;
  i32 followEdge = 0;
  i32 precede = -1;
  i32 precedeEdge = 0;
  i32 beside = -1;
};

BoundBox AlongReading(const BoundBox& b, bool horizontal) {
  if (horizontal) return b;
  return {b.top, b.bottom, b.left, b.right};
}

}  // namespace

i32 GetPosByKey(LayoutContext* ctx, KeywordTable* table, i32* nameFound) {
  i32 result = 0;
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    TextBlock* block = ctx->textBlocks[b];
    if (block->lineCount < 1) continue;
    const i32 firstTag = block->line[0]->tag;
    if (firstTag != FIELD_NAME && firstTag != FIELD_TITLE && firstTag != FIELD_OTHER) continue;
    const i32 first = BlockFirstLine(ctx, b);
    for (i32 l = 0; l < block->lineCount; l++) {
      LayoutNode* line = block->line[l];
      const i32 a = first + l;
      const i32 t = line->tag;
      if (t != FIELD_TITLE && !(t == FIELD_OTHER && IsPossibleTitleLine(ctx, table, a) != 0)) continue;
      const bool chinese = IsChineseCardLine(ctx, a);
      if (*nameFound == 0 && chinese && LineEnd(ctx, a) - LineBegin(ctx, a) > 5 &&
          TakeNameFromTitle(ctx, line, a, &result)) {
        *nameFound = 1;
        continue;
      }
      RecordPos(ctx, line, a, 1);
      if (line->tag != FIELD_TITLE) continue;
      if (!chinese) {
        result = 1;
      } else if (block->line[0]->tag != FIELD_ADDRESS) {
        if (RecordChineseTitles(ctx, block, first, a, *nameFound != 0) != 0) result = 1;
      }
    }
  }
  return result;
}

void RecordPosition(LayoutContext* ctx, TextBlock* block, i32 first) {
  if (block == nullptr) return;
  for (i32 l = 0; l < block->lineCount; l++) {
    if (block->line[l]->tag == FIELD_OTHER) RecordPos(ctx, block->line[l], first + l, 1);
  }
}

TextBlock* GetPosLine(LayoutContext* ctx, TextBlock* nameBlock, i32* first) {
  i32 own = -1;
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    if (ctx->textBlocks[b] == nameBlock) own = b;
  }
  if (own < 0) return nullptr;
  if (nameBlock->lineCount > 1) {
    *first = BlockFirstLine(ctx, own);
    return nameBlock;
  }
  // A vertical name block is handled as a horizontal one with its axes
  // swapped.
  const bool horizontal = SpanH(nameBlock->box) <= SpanW(nameBlock->box);
  const BoundBox nb = AlongReading(nameBlock->box, horizontal);
  const i32 h = SpanH(nb);
  Placement place;
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    const TextBlock* c = ctx->textBlocks[b];
    if (b == own || c->lineCount < 1) continue;
    const i32 f = BlockFirstLine(ctx, b);
    if (HeightOfLine(ctx, f) > HeightOfLine(ctx, ctx->lineIndex)) continue;
    if (c->line[0]->tag == FIELD_TITLE) {
      *first = f;
      return ctx->textBlocks[b];
    }
    const BoundBox cb = AlongReading(c->box, horizontal);
    if (c->line[0]->tag != FIELD_OTHER || !(SpanH(cb) < SpanW(cb))) continue;
    const bool overlap = cb.right > nb.left && cb.left < nb.right;
    const i32 mid = (cb.top + cb.bottom) / 2;
    if (cb.top > nb.bottom && overlap) {
      if (place.follow < 0 || cb.top < place.followEdge) {
        place.follow = b;
        place.followEdge = cb.top;
      }
    } else if (cb.bottom < nb.top && overlap) {
      if (place.precede < 0 || cb.bottom > place.precedeEdge) {
        place.precede = b;
        place.precedeEdge = cb.bottom;
      }
    } else if (nb.top < mid && mid < nb.bottom && SpanH(cb) < 3 * h / 2) {
      place.beside = b;
    }
  }
  i32 answer = -1;
  if (place.beside >= 0) {
    answer = place.beside;
  } else if (place.precede >= 0 && !HasNumberLine(ctx->textBlocks[place.precede])) {
    answer = place.precede;
  } else if (place.follow >= 0 && !HasNumberLine(ctx->textBlocks[place.follow])) {
    answer = place.follow;
  }
  if (answer < 0) return nullptr;
  *first = BlockFirstLine(ctx, answer);
  return ctx->textBlocks[answer];
}

void FindPos(LayoutContext* ctx) {
  const i32 b = BlockOfCardLine(ctx, ctx->lineIndex);
  if (b < 0) return;
  i32 first = 0;
  TextBlock* title = GetPosLine(ctx, ctx->textBlocks[b], &first);
  if (title != nullptr) RecordPosition(ctx, title, first);
}

i32 TextCategorize(LayoutContext* ctx, KeywordTable* table) {
  if (ctx == nullptr || table == nullptr || ctx->resultText == nullptr || ctx->templateCard == nullptr) return -1;
  if (ctx->textBlockCount <= 0 || ctx->lineStart[0] < 0 || ctx->lineStart[0] > kLastLineStart) return -1;
  // The finders walk the blocks and spans freely; a layout that does not
  // hang together is no card text to sort.
  if (!CardLinesAreSane(ctx)) return -1;
  ResultText* r = ctx->resultText;
  const i32 nameTypes[3] = {FIELD_NAME, FIELD_FAMILY_NAME, FIELD_GIVEN_NAME};
  for (i32 i = 0; i < 3; i++) {
    r->itemText[i][0] = 0;
    r->itemType[i] = nameTypes[i];
    SetAltTypes(r, i, {nameTypes[i]});
    // A card without a name must not keep the last card's name position:
    // the crop is taken around every line's position.
    for (i32& v : r->itemPos[i]) v = 0;
  }
  i32 nameFound = GetName(ctx, table);
  r->lineNum = 3;
  const i32 titleFound = GetPosByKey(ctx, table, &nameFound);
  GetComByKey(ctx, table);
  if (nameFound == 0) {
    nameFound = GetNameWithPos(ctx, table);
    if (nameFound == 0) SearchName(ctx);
  }
  GetOtherType(ctx);
  GetAdd(ctx, table);
  if (titleFound == 0) FindPos(ctx);
  FindCom(ctx, table);
  GetAllType(ctx);
  return OrganizeResult(ctx, r);
}
