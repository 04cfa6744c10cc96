// Recording the name line into the full, family and given name slots.
#include "classify/chs_surnames.h"
#include "classify/word_dict.h"
#include "fields/card_lines.h"
#include "fields/field_finders.h"
#include "fields/result_lines.h"

namespace {

// Each entry is two units and a zero. Mixed simplified and traditional spellings are listed out
// because IsCompoundSurname compares raw units without converting them.
constexpr char16_t kCompoundSurnames[][3] = {
    u"欧阳", u"歐陽", u"诸葛", u"諸葛", u"司马", u"司馬", u"司空", u"司徒", u"皇甫", u"慕容", u"上官", u"東方", u"东方",
    u"宇文", u"長孙", u"長孫", u"長冶", u"長羊", u"公孙", u"公孫", u"公冶", u"公羊", u"长孙", u"长孫", u"长冶", u"长羊",
    u"尉迟", u"尉遲", u"令狐", u"澹台", u"淳于", u"申屠", u"赫连", u"赫連", u"軒辕", u"軒轅", u"轩辕", u"轩轅", u"夏侯",
};

bool IsCompoundSurname(u16 a, u16 b) {
  for (const auto& pair : kCompoundSurnames) {
    if (a == static_cast<u16>(pair[0]) && b == static_cast<u16>(pair[1])) return true;
  }
  return false;
}

bool IsNameChs(u16 c) { return c >= 0x4E00 && c <= 0x9FA0; }

bool IsFrequentSurname(LayoutContext* ctx, u16 c) {
  i32 weak = 0;
  return IsFrequentChsNameChar(SimplifiedChs(ctx->templateCard, c), &weak) != 0;
}

// A write cursor over a result buffer that it does not own. Put closes the text with a zero after
// each unit and drops units past kMaxLineChars, so the buffer needs room for kMaxLineChars + 1.
struct Slot {
  u16* text;
  i32 n = 0;
  void Put(u16 c) {
    if (n < kMaxLineChars) text[n++] = c;
    text[n] = 0;
  }
};

// Works on the half-open range from start to end. Units up to 0xFE, such as blanks, digits and
// Latin letters, are trimmed from both ends; if nothing is left the slots keep their empty text.
void RecordChineseName(LayoutContext* ctx, i32 start, i32 end, Slot& full, Slot& family, Slot& given) {
  i32 s = start;
  i32 e = end;
  while (s < e && TextAt(ctx, s) <= 0xFE) s++;
  while (e > s && TextAt(ctx, e - 1) <= 0xFE) e--;
  if (s >= e) return;
  for (i32 k = s; k < e; k++) {
    if (IsNameChs(TextAt(ctx, k))) full.Put(TextAt(ctx, k));
  }
  family.Put(TextAt(ctx, s));
  i32 q = s + 1;
  while (q < e && TextAt(ctx, q) <= 0xFE) q++;
  i32 givenFrom = q;
  // The pair counts as a surname when at least one more unit follows it: 欧阳修 gives family 欧阳 and
  // given 修, while 欧阳 alone gives 欧 and 阳, so the given name is not left empty.
  if (q < e && q + 1 < e && IsCompoundSurname(TextAt(ctx, s), TextAt(ctx, q))) {
    family.Put(TextAt(ctx, q));
    givenFrom = q + 1;
  }
  for (i32 k = givenFrom; k < e; k++) {
    if (IsNameChs(TextAt(ctx, k))) given.Put(TextAt(ctx, k));
  }
}

u16 NameLetter(u16 c) {
  switch (c) {
    case '0': return 'o';
    case '1': return 'l';
    case '5': return 's';
    case '8': return 'B';
    case '7': return 'T';
    case '9': return 'g';
    default: return c;
  }
}

void RecordLatinName(LayoutContext* ctx, i32 start, i32 end, Slot& full, Slot& family, Slot& given) {
  i32 s = start;
  const u16 first = TextAt(ctx, s);
  if (first > 0x4DFF && IsFrequentSurname(ctx, first)) {
    // a surname in front stays
  } else if (first > 0x4DFF) {
    while (s < end && (TextAt(ctx, s) < '0' || TextAt(ctx, s) > 0x4DFF)) s++;
  } else {
    while (s < end && TextAt(ctx, s) < '0') s++;
  }
  i32 e = end;
  while (e > s && (TextAt(ctx, e - 1) < '0' || TextAt(ctx, e - 1) > 0x4DFF)) e--;
  i32 trailingChs = 0;
  for (i32 k = e; k < end; k++) trailingChs += TextAt(ctx, k) > 0x4DFF;
  // Two or more ideographs behind the Latin part, with a frequent surname at e + 1, hand the line
  // over to the Chinese rules. In "Wang 王小明" e is the blank and e + 1 is 王.
  if (trailingChs >= 2 && IsFrequentSurname(ctx, TextAt(ctx, e + 1))) {
    RecordChineseName(ctx, e, end, full, family, given);
    return;
  }
  // The corrected letters go back into the card text, so J0hn becomes John there as well, and the
  // loops below rely on that.
  for (i32 k = s; k < e; k++) SetTextAt(ctx, k, NameLetter(TextAt(ctx, k)));
  for (i32 k = s; k < e; k++) {
    const u16 c = TextAt(ctx, k);
    if (c == ':') continue;
    // Blanks beside a joining mark are dropped: "Li - Ming" becomes "Li-Ming".
    if (c == ' ') {
      const u16 next = TextAt(ctx, k + 1);
      const u16 before = k > s ? TextAt(ctx, k - 1) : 0;
      if (next == '_' || next == '-' || next == ',' || next == '.' || next == ':') continue;
      if (before == '_' || before == '-') continue;
    }
    full.Put(c);
  }
  if (e - s <= 0) return;
  if (e - s <= 2) {
    for (i32 k = s; k < e; k++) family.Put(TextAt(ctx, k));
    return;
  }
  i32 p = s + 1;
  // The last blank splits the name. In "John A Smith" it is at 6, so family is "Smith" and given
  // is "John A".
  for (i32 k = e - 2; k > s; k--) {
    if (TextAt(ctx, k) == ' ') {
      p = k;
      break;
    }
  }
  for (i32 k = p + 1; k < e; k++) {
    if (TextAt(ctx, k) != ' ') family.Put(TextAt(ctx, k));
  }
  for (i32 k = s; k < p; k++) given.Put(TextAt(ctx, k));
}

}  // namespace

// The node comes from ctx->lineIndex, not from start and end, so the caller must have set
// lineIndex to the line that holds the span.
void RecordNameSpan(LayoutContext* ctx, i32 start, i32 end) {
  ResultText* r = ctx->resultText;
  LayoutNode* node = CardLine(ctx, ctx->lineIndex);
  if (node == nullptr) return;
  Slot full{r->itemText[0]};
  Slot family{r->itemText[1]};
  Slot given{r->itemText[2]};
  // Put terminates the text only when it is called, so without this a line with no usable unit
  // would keep showing the earlier name.
  full.text[0] = family.text[0] = given.text[0] = 0;
  if (IsChineseCardLine(ctx, ctx->lineIndex)) {
    RecordChineseName(ctx, start, end, full, family, given);
  } else {
    RecordLatinName(ctx, start, end, full, family, given);
  }
  node->tag = FIELD_NAME;
  FillResultLine(r, 0, FIELD_NAME, node, {FIELD_NAME, FIELD_TITLE, FIELD_COMPANY, FIELD_OTHER});
  FillResultLine(r, 1, FIELD_FAMILY_NAME, node,
                 {FIELD_FAMILY_NAME, FIELD_GIVEN_NAME, FIELD_TITLE, FIELD_COMPANY, FIELD_OTHER});
  FillResultLine(r, 2, FIELD_GIVEN_NAME, node,
                 {FIELD_GIVEN_NAME, FIELD_FAMILY_NAME, FIELD_TITLE, FIELD_COMPANY, FIELD_OTHER});
}

void RecordName(LayoutContext* ctx) {
  const i32 line = ctx->lineIndex;
  if (CardLine(ctx, line) == nullptr) return;
  RecordNameSpan(ctx, LineBegin(ctx, line), LineEnd(ctx, line));
}
