// The company and address finders: by the line's own words, next to the
// number lines, and relative to the name.
#include "classify/postcode_search.h"
#include "fields/card_lines.h"
#include "fields/field_finders.h"
#include "fields/line_text.h"
#include "fields/result_lines.h"

namespace {

bool IsNumberType(i32 t) {
  return t == FIELD_TELEPHONE || t == FIELD_HOME_TELEPHONE || t == FIELD_FAX || t == FIELD_MOBILE ||
         t == FIELD_POSTCODE;
}

// A c of 0 matches nothing, since the closing 0 ends the loop before it is compared.
bool OneOf(u16 c, const char16_t* set) {
  for (; *set != 0; set++) {
    if (c == static_cast<u16>(*set)) return true;
  }
  return false;
}

bool BlockHasTag(const TextBlock* block, bool (*wanted)(i32)) {
  for (i32 l = 0; l < block->lineCount; l++) {
    if (wanted(block->line[l]->tag)) return true;
  }
  return false;
}

bool AnyLineTagged(const LayoutContext* ctx, i32 tag) {
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    for (i32 l = 0; l < block->lineCount; l++) {
      if (block->line[l]->tag == tag) return true;
    }
  }
  return false;
}

// Whether the units of a Chinese company candidate betray an address.
bool ChineseAddressUnits(const LayoutContext* ctx, i32 L, bool countRegions, i32* regions) {
  const i32 start = LineBegin(ctx, L);
  const i32 end = LineEnd(ctx, L);
  bool address = false;
  // The walk goes on after a hit, because regions must be counted over the whole line. It is added
  // to, not reset, so the caller starts it at 0.
  for (i32 j = start; j < end - 1; j++) {
    const u16 c = TextAt(ctx, j);
    if (c <= 32) continue;
    const u16 before = TextAt(ctx, j - 1);
    const u16 next = TextAt(ctx, j + 1);
    const auto latinOrDigit = [](u16 u) { return u >= '0' && u <= 'z'; };
    // These units count only with a number or Latin letter in front, directly or across one blank:
    // in "12 号" before is the blank and the unit at j - 2 is '2'. The road and building units of
    // the next test need nothing in front.
    if (OneOf(c, u"號号室座弄栋") &&
        (latinOrDigit(before) || (before == ' ' && j > 2 && latinOrDigit(TextAt(ctx, j - 2))))) {
      address = true;
    } else if (OneOf(c, u"樓楼路街")) {
      address = true;
    } else if (j < end - 2 && ((c == u'大' && next == u'厦') || (c == u'广' && next == u'场'))) {
      address = true;
    } else if (MaybeChnAddress(c, next) != 0) {
      address = true;
    }
    if (countRegions && OneOf(c, u"市省区县乡镇村")) (*regions)++;
  }
  return address;
}

// Lower-case words used by two tests: ReadsAsStreetAddress wants one behind a digit, while
// RecordCom accepts one without a digit on a line that follows an address. A word added here
// widens both; the four further words in ReadsAsStreetAddress widen only that one.
constexpr const char* kAddressWords[] = {"building", "bld", "no.", "street", "room", "plaza", "road"};

// A house number with a street word after it ("655 Nathan Road"): an
// address, though no company has been found before it.
bool ReadsAsStreetAddress(const u16* text, i32 n) {
  i32 digit = -1;
  for (i32 k = 0; k < n && digit < 0; k++) {
    if (IsDigit(text[k])) digit = k;
  }
  if (digit < 0) return false;
  // The search range opens behind the first digit, and an answer not above digit counts as no
  // match.
  const auto after = [&](const char* word) { return SearchStringInText_C(text, digit + 1, n, word) > digit; };
  for (const char* word : kAddressWords) {
    if (after(word)) return true;
  }
  return after("avenue") || after("lane") || after("suite") || after("floor");
}

}  // namespace

// Goes down the block and turns its FIELD_OTHER lines into company or address lines; first must be
// the card number of the block's first line. The address flag is never cleared: once it is set,
// every later candidate is tagged as an address without taking a slot. Returns 1 only when a
// company was recorded, not for addresses.
i32 RecordCom(LayoutContext* ctx, KeywordTable* table, TextBlock* block, ResultText* result, i32 first) {
  if (block == nullptr || result == nullptr) return 0;
  bool found = false;
  bool address = false;
  for (i32 i = 0; i < block->lineCount; i++) {
    const i32 L = first + i;
    LayoutNode* node = block->line[i];
    if (node->tag == FIELD_ADDRESS) {
      address = true;
      continue;
    }
    if (node->tag != FIELD_OTHER) continue;
    const bool companyWords = IsPossibleCompanyLine(ctx, table, L) == 1;
    // Without company words, a line must be the block's last or not much taller than the one
    // below: above a line of height 40 the limit is 40 * 5 / 4 = 50, so 51 is passed over. Such a
    // line keeps FIELD_OTHER for the later finders.
    const bool candidate =
        companyWords || i == block->lineCount - 1 || HeightOfLine(ctx, L) <= HeightOfLine(ctx, L + 1) * 5 / 4;
    if (!candidate) continue;
    const i32 start = LineBegin(ctx, L);
    const i32 end = LineEnd(ctx, L);
    const bool chinese = IsChineseCardLine(ctx, L);
    // found is set only by an earlier line of this block, so L - 1 is still inside it. The digits
    // 0 and 1 alone do not make the line an address.
    if (found && !chinese && !IsChineseCardLine(ctx, L - 1)) {
      for (i32 j = start; j < end; j++) {
        if (TextAt(ctx, j) >= '2' && TextAt(ctx, j) <= '9') address = true;
      }
    }
    if (result->lineNum < 0 || result->lineNum > kLastFinderSlot) return found ? 1 : 0;
    const i32 slot = result->lineNum;
    u16* text = result->itemText[slot];
    const i32 n = CopyLineText(ctx, start, end, chinese, text);
    const i32 prevTag = i > 0 ? block->line[i - 1]->tag : -1;
    const i32 prevPrevTag = i > 1 ? block->line[i - 2]->tag : -1;
    i32 regions = 0;
    if (chinese && found) {
      const bool countRegions = (i > 0 && prevTag == FIELD_COMPANY) || (i > 1 && prevTag == FIELD_ADDRESS);
      if (ChineseAddressUnits(ctx, L, countRegions, &regions)) address = true;
    }
    // Two region units are enough: "浙江省杭州市" has 省 and 市. They are counted only behind a company
    // line, or behind an address line from the third line on.
    if (regions >= 2) {
      address = true;
    } else if (!address && found && i > 1 && !chinese &&
               (prevTag == FIELD_ADDRESS || prevTag == FIELD_POSTCODE ||
                (prevTag != FIELD_COMPANY && prevPrevTag == FIELD_ADDRESS))) {
      for (const char* word : kAddressWords) {
        if (SearchStringInText_C(text, 1, n, word) >= 1) address = true;
      }
    }
    if (address) {
      node->tag = FIELD_ADDRESS;
      // lineNum is not raised here, so the slot stays free and the text already copied into it is
      // emptied.
      text[0] = 0;
      continue;
    }
    i32 pcStart = 0;
    i32 pcEnd = n;
    // The street test is left out for a line with company words, since a company name may itself
    // hold a number and a word such as plaza.
    const bool addressLike = GetAddressKeyWordNum(text, 0, n) >= 3 ||
                             SearchPostCodeInText(text, &pcStart, &pcEnd) != 0 ||
                             (!chinese && !companyWords && ReadsAsStreetAddress(text, n));
    if (!addressLike) {
      node->tag = FIELD_COMPANY;
      FillResultLine(result, slot, FIELD_COMPANY, node,
                     {FIELD_COMPANY, FIELD_TITLE, FIELD_NAME, FIELD_ADDRESS, FIELD_OTHER});
      found = true;
    } else {
      // Unlike the branch above, this one takes a slot and leaves the address flag alone, so the
      // next line is judged afresh. That is how a line can find prevTag at FIELD_ADDRESS while
      // address is still false.
      node->tag = FIELD_ADDRESS;
      FillResultLine(result, slot, FIELD_ADDRESS, node,
                     {FIELD_ADDRESS, FIELD_TITLE, FIELD_NAME, FIELD_COMPANY, FIELD_OTHER});
    }
    result->lineNum++;
  }
  return found ? 1 : 0;
}

// Picks at most four blocks by their first two lines, and only then lets RecordCom change tags.
// The pick vouches for the block alone; RecordCom judges each of its lines again.
i32 GetComByKey(LayoutContext* ctx, KeywordTable* table) {
  i32 chosen[4];
  i32 count = 0;
  for (i32 b = 0; b < ctx->textBlockCount && count < 4; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    const i32 first = BlockFirstLine(ctx, b);
    if (block->lineCount < 1 || block->line[0]->tag != FIELD_OTHER) continue;
    bool candidate = IsPossibleCompanyLine(ctx, table, first) != 0;
    if (!candidate && block->lineCount > 1 && block->line[1]->tag == FIELD_OTHER &&
        IsPossibleCompanyLine(ctx, table, first + 1) != 0) {
      // A second line speaks for its block only with at most one digit, so one holding "12" does
      // not.
      i32 digits = 0;
      for (i32 j = LineBegin(ctx, first + 1); j < LineEnd(ctx, first + 1); j++) digits += IsDigit(TextAt(ctx, j));
      candidate = digits <= 1;
    }
    if (candidate) chosen[count++] = b;
  }
  i32 recorded = 0;
  for (i32 k = 0; k < count; k++) {
    const i32 b = chosen[k];
    if (RecordCom(ctx, table, ctx->textBlocks[b], ctx->resultText, BlockFirstLine(ctx, b)) != 0) recorded = 1;
  }
  return recorded;
}

// Works in two stages. Blocks that hold a number or address line have their remaining FIELD_OTHER
// lines sorted into address or company. Only if the card had no address line before and this
// recorded nothing is the block in front of a number block taken as the address. A company tagged
// here also makes FindCom return at once.
void GetAdd(LayoutContext* ctx, KeywordTable* table) {
  ResultText* r = ctx->resultText;
  bool noted = AnyLineTagged(ctx, FIELD_ADDRESS);
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    TextBlock* block = ctx->textBlocks[b];
    if (!BlockHasTag(block, [](i32 t) { return IsNumberType(t) || t == FIELD_ADDRESS; })) continue;
    const i32 first = BlockFirstLine(ctx, b);
    for (i32 i = 0; i < block->lineCount; i++) {
      LayoutNode* node = block->line[i];
      if (node->tag != FIELD_OTHER) continue;
      const i32 L = first + i;
      const i32 h = HeightOfLine(ctx, L);
      // For a block's last line this is the height of a line outside the block; the two height
      // tests below use it only where the block has a next line.
      const i32 hNext = HeightOfLine(ctx, L + 1);
      const bool last = i == block->lineCount - 1;
      const i32 start = LineBegin(ctx, L);
      const i32 end = LineEnd(ctx, L);
      i32 type = FIELD_ADDRESS;
      if (!last && block->line[i + 1]->tag == FIELD_ADDRESS && h > hNext * 3 / 2) {
        type = FIELD_COMPANY;
      } else if (i == 0 && block->lineCount > 1 && block->line[1]->tag == FIELD_ADDRESS &&
                 h - hNext >= (hNext < 44 ? 10 : hNext / 4)) {
        type = FIELD_COMPANY;
      } else if (!IsChineseCardLine(ctx, L) && IsPossibleCompanyLine(ctx, table, L) != 0) {
        // A Latin company among the numbers reads as one by its own words.
        type = FIELD_COMPANY;
      } else {
        const i32 ltd = IsChnCoLtd(ctx->cardText, start, end);
        if (ltd == 1) {
          type = FIELD_COMPANY;
        } else if (ltd == 2) {
          i32 chs = 0;
          for (i32 j = start; j < end; j++) chs += IsChineseCode(TextAt(ctx, j));
          // Answer 2 needs support from the line's make-up: at most five Chinese units, and more
          // than half the span without its line feed. Five in a span of 7 pass, as 5 > 3; in a
          // span of 11 they fail, as 5 > 5 is false.
          if (chs <= 5 && chs > (end - start - 1) / 2) type = FIELD_COMPANY;
        }
      }
      node->tag = type;
      if (r->lineNum < 0 || r->lineNum > kLastFinderSlot) return;
      const i32 slot = r->lineNum;
      if (CopyLineText(ctx, start, end, IsChineseCardLine(ctx, L), r->itemText[slot]) > 0) {
        FillResultLine(r, slot, type, node, {FIELD_ADDRESS, FIELD_COMPANY, FIELD_OTHER});
        r->lineNum++;
        noted = true;
      }
    }
  }
  if (noted) return;
  for (i32 b = 0; b + 1 < ctx->textBlockCount; b++) {
    TextBlock* block = ctx->textBlocks[b];
    if (block->lineCount < 1 || block->line[0]->tag != FIELD_OTHER) continue;
    if (!BlockHasTag(ctx->textBlocks[b + 1], IsNumberType)) continue;
    const i32 first = BlockFirstLine(ctx, b);
    for (i32 i = 0; i < block->lineCount; i++) {
      LayoutNode* node = block->line[i];
      // Lines are taken from the top down to the first one that already has another tag, and no
      // further block is tried after this one.
      if (node->tag != FIELD_OTHER) return;
      node->tag = FIELD_ADDRESS;
      if (!RecordLine(ctx, first + i, FIELD_ADDRESS, {FIELD_ADDRESS, FIELD_OTHER})) return;
    }
    return;
  }
}

// Runs only while no line is tagged as a company, and searches from the block of the line in
// lineIndex. If that block comes first, one block is tried: the next, or the one after it when the
// next has no FIELD_OTHER line. On a card of one block that block itself is tried.
void FindCom(LayoutContext* ctx, KeywordTable* table) {
  if (AnyLineTagged(ctx, FIELD_COMPANY)) return;
  const i32 nameBlock = BlockOfCardLine(ctx, ctx->lineIndex);
  if (nameBlock < 0) return;
  const auto holdsOther = [](const TextBlock* block) {
    for (i32 l = 0; l < block->lineCount; l++) {
      if (block->line[l]->tag == FIELD_OTHER) return true;
    }
    return false;
  };
  if (nameBlock == 0) {
    i32 b = ctx->textBlockCount > 1 ? 1 : 0;
    if (!holdsOther(ctx->textBlocks[b])) {
      if (b + 1 >= ctx->textBlockCount) return;
      b++;
      if (!holdsOther(ctx->textBlocks[b])) return;
    }
    RecordCom(ctx, table, ctx->textBlocks[b], ctx->resultText, BlockFirstLine(ctx, b));
    return;
  }
  const BoundBox& nb = ctx->textBlocks[nameBlock]->box;
  const i32 mx = (nb.left + nb.right) / 2;
  const i32 my = (nb.top + nb.bottom) / 2;
  i32 last = 0;
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    const BoundBox& box = ctx->textBlocks[b]->box;
    // A block need only reach past the middle of the name block, not lie wholly beyond it. With
    // the name from 100 to 300, mx is 200, so a block ending at 180 is left out here.
    if (b == nameBlock || box.right <= mx || box.bottom <= my) continue;
    last = RecordCom(ctx, table, ctx->textBlocks[b], ctx->resultText, BlockFirstLine(ctx, b));
  }
  if (last != 0) return;
  // The wider pass drops the test against mx. Blocks tried before may come up again, but lines
  // tagged by then are no longer FIELD_OTHER, so RecordCom does not record them twice.
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    if (b == nameBlock || ctx->textBlocks[b]->box.bottom <= my) continue;
    RecordCom(ctx, table, ctx->textBlocks[b], ctx->resultText, BlockFirstLine(ctx, b));
  }
}
