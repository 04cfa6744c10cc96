// The lines typed by their labels (numbers, e-mail, web, address, QQ, MSN)
// written into the result, numbers settled by their digits, and untyped
// lines of digits or after an address.
#include "fields/card_lines.h"
#include "fields/field_finders.h"
#include "fields/line_text.h"
#include "fields/result_lines.h"
#include "records/char_classes.h"

namespace {

bool IsNumberType(i32 t) {
  return t == FIELD_TELEPHONE || t == FIELD_HOME_TELEPHONE || t == FIELD_FAX || t == FIELD_MOBILE ||
         t == FIELD_POSTCODE;
}

// Text that ends before the whole prefix is matched answers false, and nothing at or past k is
// read.
bool StartsWith(const u16* t, i32 k, i32 at, const char* s) {
  for (i32 i = 0; s[i] != 0; i++) {
    if (at + i >= k || t[at + i] != static_cast<u16>(s[i])) return false;
  }
  return true;
}

bool Thirteen(const u16* t, i32 k, i32 at) { return StartsWith(t, k, at, "13") || StartsWith(t, k, at, "-13"); }

// Looks for 13 at the start or behind a country prefix. The tests on an exact length allow for a
// misread prefix: 13 units starting with 8013 pass, because the 8 alone is right.
bool LooksMobile(const u16* t, i32 k) {
  if (StartsWith(t, k, 0, "13")) return true;
  if ((StartsWith(t, k, 0, "+") || k == 12) && StartsWith(t, k, 1, "13")) return true;
  if (StartsWith(t, k, 0, "86") && Thirteen(t, k, 2)) return true;
  if (k == 13 && (t[0] == '8' || t[1] == '6') && Thirteen(t, k, 2)) return true;
  if (StartsWith(t, k, 0, "+86") && Thirteen(t, k, 3)) return true;
  if (k == 14 && (t[0] == '+' || t[1] == '8' || t[2] == '6') && Thirteen(t, k, 3)) return true;
  if (k > 0 && t[0] == '(') {
    i32 q;
    if (k <= 11) {
      q = 1;
    } else if (t[1] == ')') {
      q = 2;
    } else {
      // If no closing bracket is found, the last ten units are tried. For "(86)13" and nine more
      // digits k is 15, the bracket is at 3, and the test for 13 is made at 4.
      q = k - 10;
      for (i32 i = 2; i <= k - 11; i++) {
        if (t[i] == ')') {
          q = i + 1;
          break;
        }
      }
    }
    if (StartsWith(t, k, q, "13")) return true;
  }
  return false;
}

void RemoveFront(u16* t, i32* k, i32 count) {
  // The loop includes index *k, so the closing zero moves along with the text.
  for (i32 i = count; i <= *k; i++) t[i - count] = t[i];
  *k -= count;
}

// Stray leading digits, prefixes and empty or unbalanced brackets go.
void CleanNumber(u16* t, i32* k) {
  // A digit in front of an opening bracket or a plus is taken as stray: "8(021)" becomes "(021)".
  // The next test drops two units in front of a plus.
  if (*k >= 2 && (t[1] == '(' || t[1] == '+') && IsDigit(t[0])) RemoveFront(t, k, 1);
  if (*k >= 3 && t[2] == '+' && IsDigit(t[1])) RemoveFront(t, k, 2);
  i32 open = -1;
  for (i32 i = 0; i < *k; i++) {
    // A p among the first six units comes too early to introduce an extension and is blanked.
    if (t[i] == 'p' && i < 6) {
      t[i] = ' ';
    } else if (t[i] == '(') {
      if (open >= 0) t[open] = ' ';
      open = i;
    } else if (t[i] == ')') {
      if (open < 0) {
        t[i] = ' ';
        continue;
      }
      bool meaningful = false;
      for (i32 j = open + 1; j < i; j++) meaningful |= IsDigit(t[j]) || t[j] == 'p';
      if (!meaningful) {
        const i32 gone = i - open + 1;
        for (i32 j = i + 1; j <= *k; j++) t[j - gone] = t[j];
        *k -= gone;
        // The rest of the text has moved down to open, and the loop's increment resumes there. In
        // "12()34" the 34 lands at 2 and i is set to 1, so no unit is skipped.
        i = open - 1;
      }
      open = -1;
    }
  }
  if (open >= 0) t[open] = ' ';
  i32 lead = 0;
  while (lead < *k && t[lead] == ' ') lead++;
  RemoveFront(t, k, lead);
}

// A line of the number types: copied, retyped by its digits and cleaned.
bool RecordNumberLine(LayoutContext* ctx, LayoutNode* node, i32 L) {
  // Returns false only when the result has no free slot. In other cases the line is recorded, if
  // need be as "other".
  ResultText* r = ctx->resultText;
  const i32 start = LineBegin(ctx, L);
  const i32 end = LineEnd(ctx, L);
  i32 from = start;
  i32 digits = 0;
  for (i32 j = start; j < end; j++) {
    // The label ends at the first colon; later colons do not move the start. Digits are counted
    // over the whole line, label included.
    if (TextAt(ctx, j) == ':' && from == start) from = j + 1;
    digits += IsDigit(TextAt(ctx, j));
  }
  if (r->lineNum < 0 || r->lineNum > kLastFinderSlot) return false;
  const i32 slot = r->lineNum;
  u16* t = r->itemText[slot];
  const bool chinese = IsChineseCardLine(ctx, L);
  i32 k = 0;
  for (i32 j = from; j < end - 1 && k < kMaxLineChars; j++) {
    u16 c = TextAt(ctx, j);
    if (chinese && c <= 32) continue;
    if (c == '_') c = '-';
    if (c == 'X' || c == 'x' || c == 'P' || c == 'p') c = 'p';
    // The unified hyphen and p are written back to the card text too, even for a unit that is then
    // left out of the result.
    SetTextAt(ctx, j, c);
    if (c < 32) continue;
    // Blanks survive only behind the eighth kept unit of a line with more than 13 digits, where
    // they can separate two numbers.
    if (c == ' ' && !(k > 7 && digits > 13)) continue;
    if ((c > '9' && c != 'p') || c == ',' || c == '.' || c == '&') continue;
    t[k++] = c;
  }
  t[k] = 0;
  i32 type = node->tag;
  if ((type == FIELD_TELEPHONE || type == FIELD_HOME_TELEPHONE || type == FIELD_FAX) && LooksMobile(t, k)) {
    type = FIELD_MOBILE;
  }
  // The length decides against the label here: six digits make a postcode whatever the line was
  // called, and six units with a p or bracket among them make it "other". This is judged before
  // cleaning, the limit of five below after it.
  if (k == 6) {
    bool allDigits = true;
    for (i32 i = 0; i < 6; i++) allDigits &= IsDigit(t[i]);
    type = allDigits ? FIELD_POSTCODE : FIELD_OTHER;
  }
  CleanNumber(t, &k);
  if (k <= 5) type = FIELD_OTHER;
  node->tag = type;
  if (type == FIELD_TELEPHONE) {
    FillResultLine(r, slot, type, node, {FIELD_TELEPHONE, FIELD_HOME_TELEPHONE, FIELD_FAX, FIELD_OTHER});
  } else if (type == FIELD_HOME_TELEPHONE) {
    FillResultLine(r, slot, type, node, {FIELD_HOME_TELEPHONE, FIELD_TELEPHONE, FIELD_OTHER});
  } else {
    FillResultLine(r, slot, type, node, {type, FIELD_OTHER});
  }
  r->lineNum++;
  return true;
}

// An untyped line of digits: a telephone, fax or mobile number.
bool RecordDigitLine(LayoutContext* ctx, LayoutNode* node, i32 L) {
  ResultText* r = ctx->resultText;
  const i32 start = LineBegin(ctx, L);
  const i32 end = LineEnd(ctx, L);
  i32 type = FIELD_TELEPHONE;
  // The line is a fax when one of the fax characters stands before a colon that itself comes
  // before the first digit. Without such a colon it stays a telephone.
  for (i32 j = start; j < end && !IsDigit(TextAt(ctx, j)); j++) {
    if (TextAt(ctx, j) != ':') continue;
    for (i32 i = start; i < j; i++) {
      const u16 c = TextAt(ctx, i);
      if (c == u'传' || c == u'傳' || c == u'真' || c == u'眞') type = FIELD_FAX;
    }
    break;
  }
  node->tag = type;
  if (r->lineNum < 0 || r->lineNum > kLastFinderSlot) return false;
  const i32 slot = r->lineNum;
  u16* t = r->itemText[slot];
  i32 n = 0;
  for (i32 j = start; j < end && n < kMaxLineChars; j++) {
    if (IsDigit(TextAt(ctx, j))) t[n++] = TextAt(ctx, j);
  }
  t[n] = 0;
  // Too few digits for a number: 7 are needed, 10 with a leading 0 and 13 with a leading 00. The
  // slot is emptied and lineNum is not raised, so the next line uses it again; true lets the walk
  // go on.
  if (n <= 6 || (t[0] == '0' && n <= 9) || (t[0] == '0' && t[1] == '0' && n <= 12)) {
    t[0] = 0;
    return true;
  }
  // A number starting with 13 or 8613 is a mobile number even if the label said fax.
  if ((t[0] == '1' && t[1] == '3') || (t[0] == '8' && t[1] == '6' && t[2] == '1' && t[3] == '3')) type = FIELD_MOBILE;
  node->tag = type;
  if (type == FIELD_FAX) {
    FillResultLine(r, slot, type, node,
                   {FIELD_FAX, FIELD_TELEPHONE, FIELD_HOME_TELEPHONE, FIELD_MOBILE, FIELD_POSTCODE, FIELD_OTHER});
  } else {
    FillResultLine(r, slot, type, node,
                   {type, FIELD_HOME_TELEPHONE, FIELD_FAX, FIELD_MOBILE, FIELD_POSTCODE, FIELD_OTHER});
  }
  r->lineNum++;
  return true;
}

// The line under an address: more of the address, or the company when it
// is clearly taller.
bool RecordAfterAddress(LayoutContext* ctx, const TextBlock* block, i32 inBlock, i32 L) {
  ResultText* r = ctx->resultText;
  LayoutNode* node = block->line[inBlock];
  i32 type = FIELD_ADDRESS;
  // The caller makes sure that line L - 1 is the address above in the same block. Against an
  // address 20 high, a line of 30 becomes the company, and the address slot found by its position
  // turns into "other".
  if (HeightOfLine(ctx, L) >= HeightOfLine(ctx, L - 1) * 3 / 2) {
    type = FIELD_COMPANY;
    const BoundBox& above = block->line[inBlock - 1]->box;
    for (i32 i = 0; i < r->lineNum && i < kResultSlots; i++) {
      if (r->itemType[i] == FIELD_ADDRESS && r->itemPos[i][0] == above.left && r->itemPos[i][1] == above.top) {
        r->itemType[i] = FIELD_OTHER;
        break;
      }
    }
  }
  node->tag = type;
  return RecordLine(ctx, L, type, {type, FIELD_OTHER});
}

// E-mail, web, address, QQ, MSN and any other label-typed line.
bool RecordLabelledLine(LayoutContext* ctx, LayoutNode* node, i32 L) {
  ResultText* r = ctx->resultText;
  const i32 start = LineBegin(ctx, L);
  const i32 end = LineEnd(ctx, L);
  i32 from = start;
  // A colon ends the label only within the first 12 units and the first half of the line. In a
  // line of 16 units just the first 8 are searched, and a later colon stays part of the text.
  for (i32 j = start; j < start + 12 && j < start + (end - start) / 2; j++) {
    if (TextAt(ctx, j) == ':') {
      from = j + 1;
      break;
    }
  }
  if (r->lineNum < 0 || r->lineNum > kLastFinderSlot) return false;
  const i32 slot = r->lineNum;
  u16* t = r->itemText[slot];
  const bool chinese = IsChineseCardLine(ctx, L);
  // True for e-mail and web lines, not for FIELD_ADDRESS. They lose blanks and ideographs and are
  // put in lower case.
  const bool address = node->tag == FIELD_EMAIL || node->tag == FIELD_WEB;
  i32 n = 0;
  for (i32 j = from; j < end - 1 && n < kMaxLineChars; j++) {
    const u16 c = TextAt(ctx, j);
    if (chinese && c <= 32) continue;
    if (address) {
      if (c >= 0x21 && c <= 0x4DFF) t[n++] = ToLowerCase(c);
    } else {
      t[n++] = c;
    }
  }
  t[n] = 0;
  FillResultLine(r, slot, node->tag, node, {node->tag, FIELD_OTHER});
  r->lineNum++;
  return true;
}

}  // namespace

// The line must be at least 5/8 filled, and more than half of its visible units must be digits or
// number signs. "Tel: 12345678" has 13 units, 12 of them visible and 8 digits, and passes. A null
// text or an empty range gives 0.
i32 IsNumericLine(const u16* text, i32 start, i32 end) {
  if (text == nullptr || end <= start) return 0;
  i32 a = 0;
  i32 w = 0;
  i32 n = 0;
  for (i32 k = start; k < end; k++) {
    const u16 c = text[k];
    a += c > 32;
    w += c > 0x9F9F;
    n += IsDigit(c) || c == '(' || c == ')' || c == '+' || c == '-' || c == '_';
  }
  if (w > 6) return 0;
  return a >= (end - start) * 5 / 8 && n > a / 2 ? 1 : 0;
}

// Sends each line to a recorder by its tag, in card order. Name, title and company lines are
// passed over, so their tags must be set before this runs. A recorder answers false when the
// result is full, which ends the whole walk.
void GetOtherType(LayoutContext* ctx) {
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    const i32 first = BlockFirstLine(ctx, b);
    for (i32 i = 0; i < block->lineCount; i++) {
      LayoutNode* node = block->line[i];
      const i32 L = first + i;
      const i32 tag = node->tag;
      bool going = true;
      if (tag == FIELD_NAME || tag == FIELD_TITLE || tag == FIELD_COMPANY) continue;
      if (IsNumberType(tag)) {
        going = RecordNumberLine(ctx, node, L);
      } else if (tag == FIELD_OTHER) {
        const bool chinese = IsChineseCardLine(ctx, L);
        if (!chinese && IsNumericLine(ctx->cardText, LineBegin(ctx, L), LineEnd(ctx, L)) != 0) {
          going = RecordDigitLine(ctx, node, L);
        } else if (i > 0 && block->line[i - 1]->tag == FIELD_ADDRESS) {
          going = RecordAfterAddress(ctx, block, i, L);
        }
      } else {
        going = RecordLabelledLine(ctx, node, L);
      }
      if (!going) return;
    }
  }
}
