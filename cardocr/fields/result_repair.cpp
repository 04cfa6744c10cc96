// Known misreadings of particular names and words, fixed in the final
// lines, and the swap of a misplaced name on English cards.
#include "fields/result_repair.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "records/char_classes.h"

namespace {

using Line = u16[KRD_RESULT_LINE_UNITS];

// Fixed repairs of person names: a line holding fragment (and, when given,
// the family-name character) is rewritten to replacement.
struct NameRepair {
  const char16_t* fragment;
  char16_t familyName;  // 0: any
  const char16_t* replacement;
};
constexpr std::span<const NameRepair> kNameRepairs{};

// A name line holding one of the place words (not at its start) gives its
// place to the first later company line holding one of the company forms.
struct NameFromCompany {
  const char16_t* placeWords[2];
  const char16_t* companyForms[2];
};
constexpr std::span<const NameFromCompany> kNameFromCompany{};

// A four-character company name misread in its second character.
struct CompanyNameRepair {
  char16_t first;
  char16_t wrongSecond;
  char16_t rightSecond;
  char16_t last[2];
};
constexpr std::span<const CompanyNameRepair> kCompanyNameRepairs{};

// An e-mail address whose first letter is misread: a line longer than five
// units that starts with digits gets firstLetter in front of them.
struct EmailPrefixRepair {
  const char16_t* digits;  // five
  char16_t firstLetter;
};
constexpr std::span<const EmailPrefixRepair> kEmailPrefixRepairs{};

i32 Length(const u16* text) {
  i32 n = 0;
  while (n < KRD_RESULT_LINE_UNITS && text[n] != 0) n++;
  return n;
}

i32 TextLength(const char16_t* text) {
  i32 n = 0;
  while (text[n] != 0) n++;
  return n;
}

bool MatchAt(const u16* text, i32 length, i32 pos, const char16_t* pattern) {
  const i32 n = TextLength(pattern);
  if (pos < 0 || pos + n > length) return false;
  for (i32 i = 0; i < n; i++) {
    if (text[pos + i] != pattern[i]) return false;
  }
  return true;
}

// Position of the first match at or after from, or -1.
i32 Find(const u16* text, const char16_t* pattern, i32 from = 0) {
  const i32 length = Length(text);
  for (i32 p = from; p < length; p++) {
    if (MatchAt(text, length, p, pattern)) return p;
  }
  return -1;
}

// Writes pattern over the units from pos on; the caller has checked room.
void Put(u16* text, i32 pos, const char16_t* pattern) {
  for (i32 i = 0; pattern[i] != 0; i++) text[pos + i] = pattern[i];
}

// Rewrites the text from pos on, keeping the line terminated; nothing
// changes when it would not fit.
void ReplaceTail(u16* text, i32 pos, const char16_t* replacement) {
  const i32 n = TextLength(replacement);
  if (pos < 0 || pos + n >= KRD_RESULT_LINE_UNITS) return;
  Put(text, pos, replacement);
  text[pos + n] = 0;
}

void ReplaceFirst(u16* text, const char16_t* from, const char16_t* to) {
  const i32 p = Find(text, from);
  if (p >= 0) Put(text, p, to);
}

void CopyLine(ResultText* r, i32 to, i32 from) {
  std::memcpy(r->itemText[to], r->itemText[from], sizeof(Line));
  std::memcpy(r->itemPos[to], r->itemPos[from], sizeof r->itemPos[0]);
  std::memcpy(r->itemAltTypes[to], r->itemAltTypes[from], sizeof r->itemAltTypes[0]);
}

void SwapLines(ResultText* r, i32 a, i32 b) {
  std::swap_ranges(r->itemText[a], r->itemText[a] + KRD_RESULT_LINE_UNITS, r->itemText[b]);
  std::swap_ranges(r->itemPos[a], r->itemPos[a] + 4, r->itemPos[b]);
  std::swap_ranges(r->itemAltTypes[a], r->itemAltTypes[a] + KRD_RESULT_ALT_TYPES, r->itemAltTypes[b]);
}

void RepairNameLine(ResultText* r, i32 i) {
  u16* text = r->itemText[i];
  for (const NameRepair& repair : kNameRepairs) {
    if (Find(text, repair.fragment) < 0) continue;
    const char16_t family[] = {repair.familyName, 0};
    if (repair.familyName != 0 && Find(text, family) < 0) continue;
    ReplaceTail(text, 0, repair.replacement);
  }
  for (const NameFromCompany& entry : kNameFromCompany) {
    const bool placed = Find(text, entry.placeWords[0], 1) > 0 || Find(text, entry.placeWords[1], 1) > 0;
    if (!placed) continue;
    for (i32 j = i + 1; j < ResultLineCount(r); j++) {
      if (r->itemType[j] != FIELD_COMPANY) continue;
      if (Find(r->itemText[j], entry.companyForms[0], 1) < 0 && Find(r->itemText[j], entry.companyForms[1], 1) < 0)
        continue;
      CopyLine(r, i, j);
      RemoveResultLine(r, j);
      break;
    }
  }
  for (i32 k = 0; k < Length(text); k++) {
    if (text[k] == ')') text[k] = 'J';
  }
}

void RepairCompanyLine(u16* text) {
  const i32 n = Length(text);
  if (n >= 6) {
    for (i32 p = Find(text, u"资有限公司", 1); p > 0; p = Find(text, u"资有限公司", p + 1)) {
      if (text[p - 1] != ' ') {
        text[p - 1] = u'投';
        break;
      }
    }
  }
  if (n >= 7) ReplaceFirst(text, u"IIUVEST", u" INVEST");
  if (n >= 5) {
    for (const CompanyNameRepair& repair : kCompanyNameRepairs) {
      const char16_t wrong[] = {repair.first, repair.wrongSecond, repair.last[0], repair.last[1], 0};
      const i32 p = Find(text, wrong);
      if (p >= 0) text[p + 1] = repair.rightSecond;
      const char16_t right[] = {repair.first, repair.rightSecond, 0};
      if (Find(text, right) < 0) continue;
      const i32 length = Length(text);
      for (i32 q = 0; q + 3 < length; q++) {
        if (text[q] == repair.first && text[q + 2] == repair.last[0] && text[q + 3] == repair.last[1]) {
          text[q + 1] = repair.rightSecond;
          break;
        }
      }
    }
  }
  if (n >= 6) ReplaceFirst(text, u"NRENT ", u"MENT  ");
  if (n >= 9) {
    // The unit after the bracket is overwritten too; a match at the very
    // end would otherwise lose the line's terminator.
    const i32 p = Find(text, u"(Chanla)");
    if (p >= 0 && p + 8 < Length(text)) Put(text, p, u" (CHINA) ");
  }
  if (n >= 4) {
    ReplaceFirst(text, u"鸟鲁木齐", u"乌鲁木齐");
    ReplaceFirst(text, u"乌g木齐", u"乌鲁木齐");
  }
}

void RepairEmailLine(u16* text) {
  const i32 n = Length(text);
  if (n > 5) {
    for (const EmailPrefixRepair& repair : kEmailPrefixRepairs) {
      if (!MatchAt(text, n, 0, repair.digits) || n + 1 >= KRD_RESULT_LINE_UNITS) continue;
      std::memmove(text + 1, text, sizeof(u16) * (n + 1));
      text[0] = repair.firstLetter;
      break;
    }
  }
  const i32 length = Length(text);
  if (length <= 3) return;
  for (i32 p = 0; p + 3 < length; p++) {
    if ((text[p] == '8' || text[p] == '3' || text[p] == 'a') && text[p + 1] == 'n' && text[p + 2] == '9') {
      Put(text, p, u"ang");
      return;
    }
  }
}

void RepairTitleLine(u16* text) {
  if (Find(text, u"Senior", 1) < 1 || Find(text, u"Engineer", 1) < 1 || Length(text) <= 4) return;
  constexpr const char16_t* kSeniorEngineer = u"高级工程师 Senior Engineer";
  const i32 length = Length(text);
  for (i32 p = 0; p + 4 < length; p++) {
    if (text[p] == u'高' && MatchAt(text, length, p + 3, u"程师")) {
      ReplaceTail(text, p, kSeniorEngineer);
      return;
    }
  }
  if (Find(text, u"程师") >= 0) ReplaceTail(text, 0, kSeniorEngineer);
}

// A company or other line that reads like a romanised name.
bool LooksLikeName(const u16* text) {
  i32 blanks = 0;
  i32 letters = 0;
  i32 run = 0;
  for (i32 i = 0; i < KRD_RESULT_LINE_UNITS && text[i] != 0; i++) {
    if (text[i] == ' ') {
      if (run >= 10) return false;
      blanks++;
      run = 0;
    } else if (IsLatinLetter(text[i])) {
      letters++;
      run++;
    } else {
      return false;
    }
  }
  return letters > 0 && blanks < 3;
}

void FixEnglishName(ResultText* r) {
  i32 blanks = 0;
  for (i32 i = 0; i < ResultLineCount(r); i++) {
    if (r->itemType[i] != FIELD_NAME) continue;
    const u16* text = r->itemText[i];
    const i32 n = Length(text);
    bool wide = false;
    for (i32 k = 0; k < n; k++) {
      if (text[k] > 3000) wide = true;
      if (text[k] == ' ') blanks++;
    }
    if (n != 0 && !wide && blanks <= 3) continue;
    for (i32 j = 0; j < ResultLineCount(r); j++) {
      if (r->itemType[j] != FIELD_COMPANY && r->itemType[j] != FIELD_OTHER) continue;
      if (!LooksLikeName(r->itemText[j])) continue;
      if (n == 0) {
        CopyLine(r, i, j);
        RemoveResultLine(r, j);
      } else {
        SwapLines(r, i, j);
      }
      break;
    }
    return;
  }
}

}  // namespace

void RemoveResultLine(ResultText* r, i32 index) {
  const i32 n = ResultLineCount(r);
  if (index < 0 || index >= n) return;
  for (i32 i = index; i + 1 < n; i++) {
    CopyLine(r, i, i + 1);
    r->itemType[i] = r->itemType[i + 1];
    r->blockOfLine[i] = r->blockOfLine[i + 1];
  }
  r->lineNum = n - 1;
}

int IsEnglishCard(const ResultText* r) {
  i32 n = 0;
  i32 c = 0;
  for (i32 i = 0; i < ResultLineCount(r); i++) {
    const i32 type = r->itemType[i];
    if (type != FIELD_NAME && type != FIELD_TITLE && type != FIELD_COMPANY && type != FIELD_ADDRESS &&
        type != FIELD_OTHER)
      continue;
    n++;
    const u16* text = r->itemText[i];
    for (i32 k = 0; k < KRD_RESULT_LINE_UNITS && text[k] != 0; k++) {
      if (text[k] > 3000) {
        c++;
        break;
      }
    }
  }
  return n > 2 && c < 2 ? 1 : 0;
}

void ExaminateCompanyAndNameItem(ResultText* r) {
  for (i32 i = 0; i < ResultLineCount(r); i++) {
    switch (r->itemType[i]) {
      case FIELD_NAME: RepairNameLine(r, i); break;
      case FIELD_COMPANY: RepairCompanyLine(r->itemText[i]); break;
      case FIELD_EMAIL: RepairEmailLine(r->itemText[i]); break;
      case FIELD_TITLE: RepairTitleLine(r->itemText[i]); break;
      default: break;
    }
  }
  if (IsEnglishCard(r)) FixEnglishName(r);
}
