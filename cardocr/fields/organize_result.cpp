// The last company rule, the "other" lines, and the ordering and merging of
// the result lines from slot 3 on.
#include <algorithm>

#include "fields/card_lines.h"
#include "fields/field_finders.h"
#include "fields/line_text.h"
#include "fields/result_lines.h"

namespace {

// Slots 0 to 2 hold the full, family and given name at fixed places, so removing, grouping and
// sorting start behind them.
constexpr i32 kFirstField = 3;

// itemPos holds left, top, width and height, while BoundBox is filled in the order left, right,
// top, bottom. SetPos is the reverse, and the two must stay in step.
BoundBox PosBox(const ResultText* r, i32 i) {
  const i32* p = r->itemPos[i];
  return {static_cast<i16>(p[0]), static_cast<i16>(p[0] + p[2]), static_cast<i16>(p[1]), static_cast<i16>(p[1] + p[3])};
}

void SetPos(ResultText* r, i32 i, const BoundBox& b) {
  r->itemPos[i][0] = b.left;
  r->itemPos[i][1] = b.top;
  r->itemPos[i][2] = SpanW(b);
  r->itemPos[i][3] = SpanH(b);
}

// The comparisons are strict, so boxes that merely share an edge do not count as overlapping.
bool Inside(i32 x, i32 y, const BoundBox& b) { return x > b.left && x < b.right && y > b.top && y < b.bottom; }

bool CornerInside(const BoundBox& a, const BoundBox& b) {
  return Inside(a.left, a.top, b) || Inside(a.right, a.top, b) || Inside(a.left, a.bottom, b) ||
         Inside(a.right, a.bottom, b);
}

// Whether a line other than ra and rb reaches into u.
bool Blocked(const ResultText* r, i32 ra, i32 rb, const BoundBox& u) {
  // The name slots are checked too, so a name lying between two pieces keeps them apart. Corners
  // are tested both ways because a small box inside a large one shows up in one direction only.
  for (i32 i = 0; i < r->lineNum; i++) {
    if (i == ra || i == rb) continue;
    const BoundBox b = PosBox(r, i);
    if (CornerInside(u, b) || CornerInside(b, u)) return true;
  }
  return false;
}

// The tail is cut when the line reaches kMaxLineChars; the closing zero is written in either case.
void AppendText(ResultText* r, i32 to, const u16* tail) {
  u16* text = r->itemText[to];
  i32 n = GetCharNumInTextLine(text);
  for (i32 k = 0; k < kLineUnits && tail[k] != 0 && n < kMaxLineChars; k++) text[n++] = tail[k];
  text[n] = 0;
}

// A web line with no letter in its first seven units gets its "www." back.
void RepairMovedWeb(ResultText* r, i32 i) {
  u16* text = r->itemText[i];
  const i32 n = GetCharNumInTextLine(text);
  i32 letter = -1;
  for (i32 k = 0; k < n && letter < 0; k++) {
    if (IsLatinLetter(text[k])) letter = k;
  }
  if (letter >= 0 && letter < 7) return;
  i32 from;
  if (letter >= 7 && letter <= 9) {
    from = letter;
  } else if (n >= 10) {
    from = 10;
  } else {
    return;  // nothing after the digits to keep
  }
  u16 copy[kLineUnits];
  i32 m = 0;
  for (const char c : {'w', 'w', 'w', '.'}) copy[m++] = static_cast<u16>(c);
  for (i32 k = from; k < n && m < kMaxLineChars; k++) copy[m++] = text[k];
  copy[m] = 0;
  for (i32 k = 0; k <= m; k++) text[k] = copy[k];
}

// Brings the lines of type to slot p on, in their order; p moves past them.
void Group(ResultText* r, i32 type, i32* p, bool repairWeb) {
  // Slots before *p are settled. A swap sends the displaced line to slot j, so lines of other
  // types may change their order; those types are sorted later by position.
  for (i32 j = *p; j < r->lineNum; j++) {
    if (r->itemType[j] != type) continue;
    if (j > *p) {
      SwapResultTextLine(r, *p, j, kScratchSlot);
      // Web lines that already stand in the right slot are not swapped and so not repaired.
      if (repairWeb) RepairMovedWeb(r, *p);
    }
    (*p)++;
  }
}

// Exchanges lines of equal type only, so each type keeps its set of slots. Both boxes are read
// again for every pair because a swap changes what slot i holds.
void SortSameType(ResultText* r, i32 from, i32 to) {
  for (i32 i = from; i < to; i++) {
    for (i32 j = i + 1; j < to; j++) {
      if (r->itemType[j] != r->itemType[i]) continue;
      const BoundBox a = PosBox(r, i);
      const BoundBox b = PosBox(r, j);
      if (CompareBoxCategorize(&a, &b) == 1) SwapResultTextLine(r, i, j, kScratchSlot);
    }
  }
}

// Ties a layout line to its result slot by exact left edge and one y edge. The first line of a
// pair is looked up by its bottom, which stays put when a lower line is merged into it, so a third
// line can still join.
i32 FindResult(const ResultText* r, i32 p, i32 type, i32 x, i32 y, bool byBottom) {
  for (i32 i = p; i < r->lineNum; i++) {
    if (r->itemType[i] != type || r->itemPos[i][0] != x) continue;
    if ((byBottom ? r->itemPos[i][1] + r->itemPos[i][3] : r->itemPos[i][1]) == y) return i;
  }
  return -1;
}

// Two lines of one field that the layout split: rb joins ra.
void MergeLines(LayoutContext* ctx, ResultText* r, i32 p, bool addresses) {
  // Runs in two modes. Without addresses it joins pieces standing side by side in one row; with
  // addresses it joins the address lines of a block wherever they stand, unless another result
  // line lies in between.
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    TextBlock* block = ctx->textBlocks[b];
    if (block->lineCount <= 1) continue;
    for (i32 ia = 0; ia < block->lineCount; ia++) {
      const LayoutNode* a = block->line[ia];
      const i32 type = a->tag;
      if (addresses) {
        if (type != FIELD_ADDRESS || ia == block->lineCount - 1) continue;
      } else if (SpanH(a->box) > SpanW(a->box) ||
                 (type != FIELD_TITLE && type != FIELD_COMPANY && type != FIELD_ADDRESS && type != FIELD_POSTCODE)) {
        continue;
      }
      for (i32 ib = ia + 1; ib < block->lineCount; ib++) {
        const LayoutNode* bn = block->line[ib];
        if (bn->tag != type) continue;
        // The two must overlap in y, and the second must start to the right of the first.
        if (!addresses &&
            !(bn->box.top < a->box.bottom && a->box.top < bn->box.bottom && a->box.right < bn->box.left)) {
          continue;
        }
        const i32 ra = FindResult(r, p, type, a->box.left, a->box.bottom, true);
        const i32 rb = FindResult(r, p, type, bn->box.left, bn->box.top, false);
        // A line may have no slot of this type any more, for example when it was removed as a
        // duplicate or retyped. Slots are looked up anew for each pair, since a deletion changes
        // lineNum.
        if (ra < 0 || rb < 0 || ra == rb) continue;
        const BoundBox boxA = PosBox(r, ra);
        const BoundBox boxB = PosBox(r, rb);
        const BoundBox u{std::min(boxA.left, boxB.left), std::max(boxA.right, boxB.right), std::min(boxA.top, boxB.top),
                         std::max(boxA.bottom, boxB.bottom)};
        if (Blocked(r, ra, rb, u)) continue;
        SetPos(r, ra, u);
        block->box = u;
        if (addresses) {
          if (GetCharNumInTextLine(r->itemText[ra]) <= 237) {
            const u16 blanks[3] = {' ', ' ', 0};
            AppendText(r, ra, blanks);
          }
        } else {
          r->itemPos[ra][1] = boxB.top;
          r->itemPos[ra][3] = u.bottom - boxB.top;
        }
        AppendText(r, ra, r->itemText[rb]);
        DeleteResultTextLine(r, rb);
      }
    }
  }
}

}  // namespace

void GetAllType(LayoutContext* ctx) {
  ResultText* r = ctx->resultText;
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    const i32 first = BlockFirstLine(ctx, b);
    // A line above an address that starts with "Ad" or "A?d", and that does not itself begin with
    // 地址, is taken for the company. With "Add: ..." as the second line, the first one is retyped.
    if (block->lineCount >= 3 && block->line[1]->tag == FIELD_ADDRESS &&
        (block->line[0]->tag == FIELD_OTHER || block->line[0]->tag == FIELD_ADDRESS)) {
      const i32 s0 = LineBegin(ctx, first);
      const i32 s1 = LineBegin(ctx, first + 1);
      const bool label = TextAt(ctx, s0) == u'地' && TextAt(ctx, s0 + 1) == u'址';
      const bool ad = TextAt(ctx, s1) == 'A' && (TextAt(ctx, s1 + 1) == 'd' || TextAt(ctx, s1 + 2) == 'd');
      if (!label && ad) {
        LayoutNode* node = block->line[0];
        node->tag = FIELD_COMPANY;
        // The result slot written earlier is found by type, left and top, and changed along with
        // the layout tag so that the two agree.
        for (i32 i = 0; i < r->lineNum && i < kResultSlots; i++) {
          if (r->itemType[i] == FIELD_ADDRESS && r->itemPos[i][0] == node->box.left &&
              r->itemPos[i][1] == node->box.top) {
            r->itemType[i] = FIELD_COMPANY;
            SetAltTypes(r, i, {FIELD_COMPANY, FIELD_ADDRESS, FIELD_NAME, FIELD_OTHER});
            break;
          }
        }
      }
    }
    for (i32 l = 0; l < block->lineCount; l++) {
      LayoutNode* node = block->line[l];
      if (node->tag != FIELD_OTHER) continue;
      // No slot is left for a further line, so the whole walk ends here, not just this block.
      if (r->lineNum < 0 || r->lineNum > kLastFinderSlot) return;
      const i32 slot = r->lineNum;
      const bool chinese = IsChineseCardLine(ctx, first + l);
      u16* t = r->itemText[slot];
      i32 n = 0;
      for (i32 j = LineBegin(ctx, first + l); j < LineEnd(ctx, first + l) - 1 && n < kMaxLineChars; j++) {
        const u16 c = TextAt(ctx, j);
        // Blanks inside Chinese text carry no word break and are dropped; on other lines they are
        // kept.
        if (chinese && c <= 32) continue;
        t[n++] = c;
      }
      t[n] = 0;
      FillResultLine(r, slot, FIELD_OTHER, node, {FIELD_OTHER, FIELD_COMPANY, FIELD_ADDRESS, FIELD_TITLE, FIELD_NAME});
      r->lineNum++;
    }
  }
}

// Returns 1 when b belongs before a, and -1 when the order stands. Larger y comes first: with a at
// 10 to 20 and b at 30 to 40, b goes in front. Wide boxes are ordered by row and then from left to
// right; the others by column, starting from the right.
i32 CompareBoxCategorize(const BoundBox* a, const BoundBox* b) {
  const i32 ha = a->bottom - a->top, wa = a->right - a->left;
  const i32 hb = b->bottom - b->top, wb = b->right - b->left;
  if (ha < wa) {
    // When one height is less than half the other, midlines say little, so only a full separation
    // in y decides, and otherwise the left edge does.
    if (ha < hb / 2 || hb < ha / 2) {
      if (b->bottom <= a->top) return -1;
      if (b->top >= a->bottom) return 1;
    } else {
      const i32 mb = (b->top + b->bottom) / 2;
      if (b->right < a->left && a->bottom > mb) return 1;
      if (a->top > mb) return -1;
      if (a->bottom <= mb && b->top >= (a->top + a->bottom) / 2 && b->top > a->top) return 1;
    }
    return b->left > a->left ? -1 : 1;
  }
  if (wa < wb / 2 || wb < wa / 2) {
    if (b->right <= a->left) return -1;
    if (b->left >= a->right) return 1;
  } else {
    const i32 mb = (b->left + b->right) / 2;
    if (a->left > mb) return -1;
    if (a->right <= mb && b->left >= (a->left + a->right) / 2 && b->left > a->left) return 1;
  }
  return b->top <= a->top ? 1 : -1;
}

// Duplicates and empty lines go first, then contact lines are grouped, the rest is sorted and
// merged, and the title, company, address and postcode groups follow. The result is 1 in every
// case, also when a null result or a lineNum out of range leaves everything unchanged.
i32 OrganizeResult(LayoutContext* ctx, ResultText* r) {
  if (r == nullptr || r->lineNum < 0 || r->lineNum > kResultSlots) return 1;
  for (i32 k = kFirstField; k < r->lineNum; k++) {
    for (i32 l = k + 1; l < r->lineNum;) {
      if (r->itemType[l] == r->itemType[k] && IsSameResultTextLine(r, k, l) != 0) {
        // l stays where it is, because the following line has moved into this slot.
        DeleteResultTextLine(r, l);
      } else {
        l++;
      }
    }
  }
  for (i32 k = kFirstField; k < r->lineNum;) {
    if (r->itemText[k][0] == 0) {
      DeleteResultTextLine(r, k);
    } else {
      k++;
    }
  }
  i32 p = kFirstField;
  for (const i32 type : {FIELD_MOBILE, FIELD_HOME_TELEPHONE, FIELD_TELEPHONE, FIELD_FAX, FIELD_EMAIL, FIELD_WEB}) {
    Group(r, type, &p, type == FIELD_WEB);
  }
  // On a Chinese card a colon left in a line behind the contact group suggests a label, so the
  // line becomes "other". Addresses of more than 5 units are exempt.
  if (ctx->chineseCard != 0) {
    for (i32 i = p; i < r->lineNum; i++) {
      if (r->itemType[i] == FIELD_OTHER) continue;
      if (r->itemType[i] == FIELD_ADDRESS && GetCharNumInTextLine(r->itemText[i]) > 5) continue;
      bool colon = false;
      for (i32 k = 0; k < kLineUnits && r->itemText[i][k] != 0; k++) colon |= r->itemText[i][k] == ':';
      if (!colon) continue;
      r->itemType[i] = FIELD_OTHER;
      SetAltTypes(r, i, {FIELD_OTHER, r->itemAltTypes[i][1]});
    }
  }
  SortSameType(r, p, r->lineNum);
  // Row pieces are joined before stacked address lines, so that the second pass works with whole
  // rows.
  MergeLines(ctx, r, p, false);
  MergeLines(ctx, r, p, true);
  for (const i32 type : {FIELD_TITLE, FIELD_COMPANY, FIELD_ADDRESS, FIELD_POSTCODE}) {
    const i32 from = p;
    Group(r, type, &p, false);
    // Titles, companies and addresses are sorted again within their group because merging has
    // changed their boxes. Postcodes are grouped but not sorted again.
    if (type != FIELD_POSTCODE) SortSameType(r, from, p);
  }
  return 1;
}
