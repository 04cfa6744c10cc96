// The last pass over the result lines: each line cleaned by its type, the
// Chinese name checked, then the lines sorted and pruned.
#include "classify/chs_surnames.h"
#include "classify/postcode_search.h"
#include "classify/word_dict.h"
#include "fields/cleanup.h"
#include "fields/fields.h"
#include "fields/line_text.h"
#include "fields/number_fields.h"
#include "fields/result_lines.h"
#include "records/char_classes.h"

namespace {

// What the per-line pass learnt of the name line.
enum NameVerdict { kNameGone = 0, kNameWithoutSurname = 1, kNameWithSurname = 3 };

bool IsSurname(u16 c) {
  i32 weak = 0;
  return IsFrequentChsNameChar(c, &weak) != 0;
}

// Squeezes the blanks out of slot 0 in place and keeps the line as a name only if it holds two to
// four Chinese characters. Other units stay in the text but are not counted.
i32 CheckNameLine(ResultText* r) {
  u16* text = r->itemText[0];
  i32 m = 0;
  i32 chs = 0;
  for (i32 k = 0; k < kLineUnits && text[k] != 0; k++) {
    if (text[k] == ' ') continue;
    chs += IsChineseCode(text[k]);
    text[m++] = text[k];
  }
  if (m < kLineUnits) text[m] = 0;
  if (chs < 2 || chs > 4) {
    // A rejected text moves to a new "other" line if a slot is free, and is dropped if none is.
    // The caller's loop rereads lineNum, so the new line is cleaned in its turn and
    // SearchChineseName may still cut a shorter name out of it.
    if (r->lineNum <= kScratchSlot) {
      CopyResultTextLine(r, 0, r->lineNum);
      r->itemType[r->lineNum] = FIELD_OTHER;
      r->lineNum++;
    }
    text[0] = 0;
    return kNameGone;
  }
  if (IsSurname(text[0]) || IsFrequentChsName(text[0], text[1]) != 0) return kNameWithSurname;
  return kNameWithoutSurname;
}

// The length n was taken before any split, so a line with enough digits to be split is over the
// limit of 8 units and cannot turn into a postcode.
void PostcodeTest(ResultText* r, i32 line, i32 n) {
  u16* text = r->itemText[line];
  DeleteIllegalCharInPhoneNumber(text);
  i32 start = 0;
  i32 end = n;
  if (n <= 8 && SearchPostCodeInText(text, &start, &end) != 0) r->itemType[line] = FIELD_POSTCODE;
}

void CleanLine(LayoutContext* ctx, ResultText* r, i32 i, i32* verdict) {
  u16* text = r->itemText[i];
  switch (r->itemType[i]) {
    case FIELD_NAME:
      if (ctx->chineseCard != 0 && i == 0) *verdict = CheckNameLine(r);
      break;
    case FIELD_TELEPHONE:
    case FIELD_HOME_TELEPHONE:
    case FIELD_FAX: {
      DeleteSpaceInBracket(text);
      const i32 n = GetCharNumInTextLine(text);
      // Two numbers of 8 digits make 16, so a line of up to 13 digits is left whole. Splitting
      // comes first because the steps below judge a number by its digit counts. Parts cut off are
      // appended with the same type and go through this case when the loop reaches them.
      if (GetNumericNum(text) > 13) SegmentMultiLinePhoneNumber(ctx, i);
      // In "021-12345678-123" the run of 8 digits before the second hyphen marks what follows as
      // an extension, which gives "021-12345678p123".
      ChangeHyphenToP(text);
      CheckCountryCodeForPhoneNumber(text);
      PostcodeTest(r, i, n);
      break;
    }
    case FIELD_MOBILE: {
      DeleteSpaceInBracket(text);
      const i32 n = GetCharNumInTextLine(text);
      // Two numbers of 11 digits make 22, the least that the split rule can divide.
      if (GetNumericNum(text) > 21) SegmentMultiLineMobilePhoneNumber(ctx, i);
      CheckCountryCodeForMobilePhoneNumber(text);
      PostcodeTest(r, i, n);
      break;
    }
    case FIELD_EMAIL: CleanEmailLine(text); break;
    case FIELD_WEB:
      if (CleanWebLine(text) != 0) r->itemType[i] = FIELD_EMAIL;
      break;
    case FIELD_TITLE: CleanTitleLine(r, i); break;
    case FIELD_COMPANY: {
      i32 meaningful = 0;
      i32 n = 0;
      for (; n < kLineUnits && text[n] != 0; n++) meaningful += IsChineseCode(text[n]) || IsLatinLetter(text[n]);
      if (meaningful <= 2) r->itemType[i] = FIELD_OTHER;
      // A name never ends in a comma: the small last point of "Ltd." was read as one.
      if (n >= 2 && text[n - 1] == ',' && IsLatinLetter(text[n - 2])) text[n - 1] = '.';
      // Nor holds a plus inside a word: a "t" drawn as a plain cross reads as one.
      for (i32 k = 1; k + 1 < n; k++) {
        // Both neighbours must be lower case, so "C++" keeps its signs.
        if (text[k] == '+' && IsLower(text[k - 1]) && IsLower(text[k + 1])) text[k] = 't';
      }
      break;
    }
    case FIELD_ADDRESS: CleanAddressLine(ctx, text); break;
    case FIELD_POSTCODE:
      if (text[0] == '9') r->itemType[i] = FIELD_OTHER;
      break;
    case FIELD_OTHER: CleanOtherLine(r, i); break;
    default: break;
  }
}

// The first m Chinese units of a text, as they stand, into the name line.
void WriteName(ResultText* r, const u16* text, i32 m) {
  u16 name[kLineUnits];
  i32 n = 0;
  for (i32 k = 0; k < kLineUnits && text[k] != 0 && n < m; k++) {
    if (IsChineseCode(text[k])) name[n++] = text[k];
  }
  for (i32 k = 0; k < n; k++) r->itemText[0][k] = name[k];
  r->itemText[0][n] = 0;
}

// How many Chinese units of an "other" line make the name, or 0.
i32 NameLength(const u16* line, const u16* simple, i32 m) {
  // The surname tests read the line itself, while the title search below runs on its simplified
  // Chinese characters, so p is the number of Chinese characters before the title.
  const bool frequent = IsSurname(line[0]);
  const bool compound = IsFrequentChsName(line[0], line[1]) != 0;
  if (m >= 2 && m <= 3 && frequent) return m;
  if (m >= 3 && m <= 4 && compound) return m;
  if (m < 4 || m > 9) return 0;
  i32 p = -1;
  // The first word found past the start wins, in list order and not by its place in the text. In a
  // line of five characters with a title at index 3, a frequent surname gives a name of 3.
  for (const char16_t* word : {u"博士", u"经理", u"副", u"总"}) {
    p = SearchStringInText_S(simple, 0, m, word);
    if (p > 0) break;
  }
  if (compound) {
    if (p == 3 || p == 4) return p;
    return m == 9 ? 0 : 3;
  }
  // Without a title at 2 or 3, a line of 4 to 6 characters yields its first three, and a longer
  // one yields no name.
  if (frequent) {
    if (p == 2 || p == 3) return p;
    return m <= 6 ? 3 : 0;
  }
  // With no known surname, only a title can show where the name ends.
  return p > 0 ? p : 0;
}

// Fills a missing name from the first "other" line that fits, or exchanges a name without a known
// surname for a better one. The exchange parks the old name in kScratchSlot, so that slot must lie
// past the last line.
void SearchChineseName(LayoutContext* ctx, ResultText* r, i32 verdict) {
  if (ctx->chineseCard == 0 || r->lineNum <= 3 || r->lineNum > kScratchSlot) return;
  for (i32 j = 3; j < r->lineNum; j++) {
    if (r->itemType[j] != FIELD_OTHER) continue;
    const u16* line = r->itemText[j];
    u16 simple[kLineUnits] = {};
    i32 m = 0;
    for (i32 k = 0; k < kLineUnits && line[k] != 0; k++) {
      if (IsChineseCode(line[k]) && m < kMaxLineChars) simple[m++] = SimplifiedChs(ctx->templateCard, line[k]);
    }
    if (verdict == kNameGone) {
      const i32 length = NameLength(line, simple, m);
      if (length == 0) continue;
      // Only the text of slot 0 is written; the "other" line keeps its full text, title included.
      WriteName(r, line, length);
      return;
    }
    const bool frequent = IsSurname(simple[0]);
    const bool compound = IsFrequentChsName(simple[0], simple[1]) != 0;
    // Replacing an existing name asks for more than filling an empty one: after a frequent surname
    // a further character must pass IsFrequentChnLastName, and a compound surname needs 3 or 4
    // characters in all.
    const bool better =
        (m == 2 && frequent && IsFrequentChnLastName(simple[1]) != 0) ||
        (m == 3 && ((frequent && (IsFrequentChnLastName(simple[1]) != 0 || IsFrequentChnLastName(simple[2]) != 0)) ||
                    compound)) ||
        (m == 4 && compound);
    if (!better) continue;
    // The old name is saved before WriteName overwrites slot 0, and WriteName reads line j before
    // the old name lands there.
    CopyResultTextLine(r, 0, kScratchSlot);
    WriteName(r, line, m);
    CopyResultTextLine(r, kScratchSlot, j);
    r->itemType[j] = FIELD_OTHER;
    return;
  }
}

// Empty lines go, and of the lines of one type that read alike one stays.
void PruneLines(ResultText* r) {
  // Lines must already be grouped by type, since the inner loop stops at the first different one.
  // After a deletion the next line has moved into the same index, so the index stays put. Slots 0
  // to 2 are neither removed nor compared.
  for (i32 i = 3; i < r->lineNum;) {
    if (IsEmptyResultTextLine(r, i) != 0) {
      DeleteResultTextLine(r, i);
      continue;
    }
    for (i32 j = i + 1; j < r->lineNum && r->itemType[j] == r->itemType[i];) {
      if (IsSameResultTextLine(r, i, j) != 0) {
        DeleteResultTextLine(r, j);
      } else {
        j++;
      }
    }
    i++;
  }
}

}  // namespace

void ExaminateResultText(LayoutContext* ctx) {
  if (ctx == nullptr || ctx->resultText == nullptr || ctx->templateCard == nullptr) return;
  ResultText* r = ctx->resultText;
  if (r->lineNum < 0 || r->lineNum > kResultSlots) return;
  // Several cleaners test the first or last unit of a line, so outer blanks have to go before
  // them.
  DeleteSpaceAtBGNandENDofLine(r);
  i32 verdict = kNameGone;
  for (i32 i = 0; i < r->lineNum && i < kResultSlots; i++) CleanLine(ctx, r, i, &verdict);
  if (verdict == kNameGone || verdict == kNameWithoutSurname) SearchChineseName(ctx, r, verdict);
  DeleteSpaceAtBGNandENDofLine(r);
  CheckPostcode(r);
  CheckExactName(r);
  // The type sort keeps the order of lines within a type, so sorting by position first leaves each
  // type in position order. Both come after the steps that add or retype lines, and before
  // PruneLines, which needs the grouping.
  SortResultTextLineByPosition(r);
  SortResultTextLineByType(r);
  PruneLines(r);
  for (i32 i = 0; i < r->lineNum && i < kResultSlots; i++) {
    u16* text = r->itemText[i];
    switch (r->itemType[i]) {
      case FIELD_COMPANY:
      case FIELD_ADDRESS: DeleteSpaceInAddress(text); break;
      case FIELD_QQ: DeleteSpaceInMSN(text); break;
      case FIELD_MSN:
        DeleteSpaceInMSN(text);
        VerifyWebsiteEmail(text);
        break;
      default: break;
    }
  }
}
