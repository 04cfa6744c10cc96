// Preparation of a word for correction and the choice of the positions the
// edits may touch.
#include <algorithm>
#include <cstring>

#include "classify/char_predicates.h"
#include "classify/word_correction.h"
#include "classify/word_dict.h"
#include "records/char_classes.h"

namespace {

constexpr u16 kFirstChinese = 0x4E00;
constexpr i32 kMinCorrected = 4;
constexpr i32 kMaxCorrected = 31;

bool IsWordPunct(u16 c) { return c == '.' || c == ',' || c == '_' || c == '-' || c == ':'; }

// A cell read as nothing, or a wide Latin glyph read with no confidence at
// all, is noise rather than a letter.
bool IsNoise(const CharCell& cell) {
  const u16 code = cell.code[0];
  return code == 0 || (cell.conf == 0 && code < 256 && !IsSlimChar(code));
}

// Digits the classifier is sure of make the word a number.
bool LooksNumeric(u16 code, u16 conf) {
  return (code >= '2' && code <= '6' && code != '5' && conf > 37) || (code >= '2' && code <= '9' && conf > 87);
}

u16 OutputLetter(u16 code) {
  switch (code) {
    case '0': return 'o';
    case '1': return 'l';
    case '8': return 'B';
    case '9': return 'g';
    default: return code;
  }
}

}  // namespace

u16 LookupLetter(u16 code) {
  switch (code) {
    case '0': return 'o';
    case '1': return 'l';
    case '8': return 'b';
    case '9': return 'g';
    default: return GetLowerCase(code);
  }
}

bool ValidPos(TemplateCard* card, i32 index) {
  const CharCell& cell = card->wordCells[index];
  if (IsLatinLetter(cell.code[0])) return true;
  return !IsWordPunct(cell.code[0]) && cell.conf < 76;
}

i32 DictSearch(TemplateCard* card, i32 start, i32 length, u16* out, CharCell* cells) {
  if (length < 0 || start < 0 || out == nullptr || cells == nullptr) return -1;
  if (card == nullptr) {
    // No dictionary: the word stays as read.
    i32 n = 0;
    for (i32 i = 0; i < length; i++) {
      if (cells[start + i].code[0] != 0) out[n++] = cells[start + i].code[0];
    }
    out[n] = 0;
    return -1;
  }
  card->wordCells = cells;
  out[length] = 0;

  bool chinese = false;
  for (i32 i = 0; i < length;) {
    CharCell* word = cells + start;
    if (IsNoise(word[i])) {
      const CharCell noise = word[i];
      std::memmove(word + i, word + i + 1, sizeof(CharCell) * (length - i - 1));
      word[--length] = noise;
      out[length] = 0;
      continue;
    }
    if (word[i].code[0] >= kFirstChinese) chinese = true;
    i++;
  }
  if (chinese || length == 0) {
    for (i32 i = 0; i < length; i++) out[i] = cells[start + i].code[0];
    return -1;
  }

  // The word proper lies at [first, first + count); what is trimmed off
  // either end stays in out as read.
  i32 first = 0;
  i32 count = length;
  while (count > 0 && !ValidPos(card, start + first)) {
    out[first] = cells[start + first].code[0];
    first++;
    count--;
  }
  while (count > 0 && !ValidPos(card, start + first + count - 1)) {
    out[first + count - 1] = cells[start + first + count - 1].code[0];
    count--;
  }

  bool punct = false;
  bool numeric = false;
  for (i32 i = 0; i < count; i++) {
    CharCell& cell = cells[start + first + i];
    const u16 code = cell.code[0];
    out[first + i] = code;
    numeric = numeric || LooksNumeric(code, cell.conf);
    punct = punct || IsWordPunct(code);
    if ((IsSlimChar(code) || code == 'j') && cell.conf > 49) cell.conf = 49;
    if (code == '5' && cell.conf >= 26) cell.conf = static_cast<u16>(cell.conf - 25);
  }
  if (numeric || punct || count < kMinCorrected || count > kMaxCorrected) return -1;
  if (!CanCorrect(card, start + first, count, out + first)) return -1;

  // wordBuf holds the word that was found, so its length is the word's.
  i32 n = 0;
  while (n < kMaxWordLetters && card->wordBuf[n] != 0) n++;
  for (i32 i = first; i < first + n; i++) out[i] = OutputLetter(out[i]);
  return 1;
}

bool CanCorrect(TemplateCard* card, i32 start, i32 length, u16* codes) {
  if (length < 1 || length >= kMaxWordLetters) return false;
  for (i32 i = 0; i < length; i++) card->wordBuf[i] = LookupLetter(codes[i]);
  card->wordBuf[length] = 0;
  if (GetWordId(&card->wordDict, card->wordBuf) >= 1) return true;

  // Positions by rising confidence; a tie goes to the pass's own position
  // when it is among the lowest.
  u16 conf[kMaxWordLetters];
  bool taken[kMaxWordLetters] = {};
  for (i32 i = 0; i < length; i++) conf[i] = card->wordCells[start + i].conf;
  i32 chosen = 0;
  for (i32 r = 0; r < length; r++) {
    i32 lowest = -1;
    for (i32 p = 0; p < length; p++) {
      if (!taken[p] && (lowest < 0 || conf[p] < conf[lowest])) lowest = p;
    }
    if (!taken[r] && conf[r] == conf[lowest]) lowest = r;
    taken[lowest] = true;
    if (conf[lowest] < kEditableConf) card->editPos[chosen++] = static_cast<u8>(lowest);
  }

  if (chosen >= 1) {
    if (OneReplace(card, start, length, chosen, codes)) return true;
    if (chosen >= 2 && length > 3 && TwoReplace(card, start, length, chosen, codes)) return true;
  }
  if (OneAdhere(card, length, codes)) return true;
  return length > 5 && OneSplit(card, start, length, codes);
}
