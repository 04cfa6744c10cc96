// The edits of the word correction. Each tries letters in wordBuf, keeps
// the first that makes a word and writes it to the codes; a try that finds
// nothing puts wordBuf back as it was.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "classify/char_predicates.h"
#include "classify/word_correction.h"
#include "classify/word_dict.h"
#include "records/char_classes.h"

namespace {

// Three other candidates, twelve confusion letters and the alphabet.
constexpr i32 kTryRoom = 3 + kConfusionRoom + 26;

bool IsWord(TemplateCard* card) { return GetWordId(&card->wordDict, card->wordBuf) >= 1; }

// The first English class the read code stands for; -1 for none.
i32 ClassOf(const TemplateCard* card, u16 code) {
  for (i32 c = 0; c < kEngClassCount; c++) {
    if (IsSameSymbol(code, card->engCodes[c])) return c;
  }
  return -1;
}

// The cell's second to fourth candidates, lowered, letters only.
i32 OtherCandidates(const CharCell& cell, u16* out) {
  i32 n = 0;
  // Candidate 0 is the reading itself, so at most three letters come out, as kTryRoom allows for.
  for (i32 i = 1; i < std::min<i32>(cell.nCand, 4); i++) {
    const u16 letter = GetLowerCase(cell.code[i]);
    if (IsLower(letter)) out[n++] = letter;
  }
  return n;
}

// Unlike OtherCandidates this does not lower: a capital in the table is dropped. GetDict caps the
// count at kConfusionRoom, which keeps the letters within the room of the callers' arrays.
i32 ConfusionLetters(const TemplateCard* card, i32 cls, u16* out) {
  if (cls < 0) return 0;
  i32 n = 0;
  for (i32 i = 0; i < card->confusionCount[cls]; i++) {
    const u16 letter = card->confusionLetters[cls][i];
    if (IsLower(letter)) out[n++] = letter;
  }
  return n;
}

// Codes from `from` up to and including the 0 move by `by` places (on when
// positive, back when negative).
void MoveCodes(u16* codes, i32 from, i32 by) {
  i32 end = from;
  while (codes[end] != 0) end++;
  // Moving on copies from the end and moving back copies from the start, so no code is overwritten
  // before it is read.
  if (by > 0) {
    for (i32 i = end; i >= from; i--) codes[i + by] = codes[i];
  } else {
    for (i32 i = from; i <= end; i++) codes[i + by] = codes[i];
  }
}

// Reads the glyphs at p .. p + glyphs - 1 as one letter: looked up as
// `lookup`, written as `written`.
bool TryMerge(TemplateCard* card, i32 length, u16* codes, i32 p, i32 glyphs, u16 lookup, u16 written) {
  // The whole buffer is saved because closing the gap overwrites letters. In "corner" with p 2 and
  // two glyphs, m goes to place 2, and "er" with its 0 moves to place 3, giving "comer". The codes
  // change only once the result is a word.
  u16 saved[kMaxWordLetters];
  std::memcpy(saved, card->wordBuf, sizeof saved);
  card->wordBuf[p] = lookup;
  std::memmove(card->wordBuf + p + 1, card->wordBuf + p + glyphs, sizeof(u16) * (length + 1 - p - glyphs));
  if (!IsWord(card)) {
    std::memcpy(card->wordBuf, saved, sizeof saved);
    return false;
  }
  codes[p] = written;
  MoveCodes(codes, p + glyphs, 1 - glyphs);
  return true;
}

}  // namespace

bool OneReplace(TemplateCard* card, i32 start, i32 length, i32 chosen, u16* codes) {
  // editPos runs from the lowest confidence up and the first word found wins, so the weakest glyph
  // is tried first. A glyph with no class ends the whole edit.
  for (i32 j = 0; j < chosen; j++) {
    const i32 p = card->editPos[j];
    const CharCell& cell = card->wordCells[start + p];
    const i32 cls = ClassOf(card, cell.code[0]);
    if (cls < 0) return false;
    card->editClass[p] = static_cast<u8>(cls);
    u16 tries[kTryRoom];
    i32 n = OtherCandidates(cell, tries);
    n += ConfusionLetters(card, cls, tries + n);
    // The alphabet is the loosest guess, so it comes last and needs a longer word: with 6 letters
    // only places 1 to 4 get it, with 9 the ends do too.
    if (!IsSlimChar(cell.code[0]) && length > 4 && ((p != 0 && p != length - 1) || length > 8)) {
      for (u16 letter = 'a'; letter <= 'z'; letter++) tries[n++] = letter;
    }
    const u16 kept = card->wordBuf[p];
    for (i32 t = 0; t < n; t++) {
      card->wordBuf[p] = tries[t];
      if (IsWord(card)) {
        codes[p] = tries[t];
        return true;
      }
    }
    card->wordBuf[p] = kept;
  }
  return false;
}

bool TwoReplace(TemplateCard* card, i32 start, i32 length, i32 chosen, u16* codes) {
  // At most 7 positions go on, hence 21 pairs, each costing up to na * nb lookups; the alphabet is
  // not tried here.
  if (chosen >= 8) return false;
  for (i32 ai = 0; ai < chosen; ai++) {
    for (i32 bi = ai + 1; bi < chosen; bi++) {
      const i32 a = card->editPos[ai];
      const i32 b = card->editPos[bi];
      const CharCell& cellA = card->wordCells[start + a];
      const CharCell& cellB = card->wordCells[start + b];
      u16 triesA[kTryRoom];
      u16 triesB[kTryRoom];
      i32 na = OtherCandidates(cellA, triesA);
      na += ConfusionLetters(card, ClassOf(card, cellA.code[0]), triesA + na);
      i32 nb = OtherCandidates(cellB, triesB);
      // The glyph at b is read no less surely than the one at a; in a four-letter word it gets
      // only the classifier's own candidates.
      if (length > 4) nb += ConfusionLetters(card, ClassOf(card, cellB.code[0]), triesB + nb);
      const u16 keptA = card->wordBuf[a];
      const u16 keptB = card->wordBuf[b];
      for (i32 tb = 0; tb < nb; tb++) {
        card->wordBuf[b] = triesB[tb];
        for (i32 ta = 0; ta < na; ta++) {
          card->wordBuf[a] = triesA[ta];
          if (IsWord(card)) {
            codes[a] = triesA[ta];
            codes[b] = triesB[tb];
            return true;
          }
        }
        card->wordBuf[a] = keptA;
      }
      card->wordBuf[b] = keptB;
    }
  }
  return false;
}

bool OneAdhere(TemplateCard* card, i32 length, u16* codes) {
  // A split adds one letter, so 29 grow to 30 and the 0 still lies within kMaxWordLetters.
  if (length < 1 || length > 29) return false;
  u16* word = card->wordBuf;
  for (i32 p = 0; p < length; p++) {
    // The glyph as read decides the rule: "N" and "n" read apart.
    const u8* rule = std::find(card->splitLetters, card->splitLetters + 6, codes[p]);
    if (rule == card->splitLetters + 6) continue;
    const SplitRule& split = card->splitRules[rule - card->splitLetters];
    const u16 kept = word[p];
    // Opens one place after p, moving the 0 along: for "bum" with p 2 only the 0 moves, and "rn"
    // in place of m gives "burn".
    std::memmove(word + p + 2, word + p + 1, sizeof(u16) * (length - p));
    for (i32 r = 0; r < std::min<i32>(split.count, 3); r++) {
      word[p] = split.pair[r][0];
      word[p + 1] = split.pair[r][1];
      if (IsWord(card)) {
        // The codes move first, since the write at p + 1 would overwrite the next one.
        MoveCodes(codes, p + 1, 1);
        codes[p] = split.pair[r][0];
        codes[p + 1] = split.pair[r][1];
        return true;
      }
    }
    std::memmove(word + p + 1, word + p + 2, sizeof(u16) * (length - p));
    word[p] = kept;
  }
  return false;
}

bool OneSplit(TemplateCard* card, i32 start, i32 length, u16* codes) {
  if (length <= 2 || length >= kMaxWordLetters) return false;
  const u16* word = card->wordBuf;
  const CharCell* cells = card->wordCells + start;
  // The passes go from distinct shapes to loose ones. A failed TryMerge restores wordBuf, so
  // word[p] and cells[p] keep naming the same glyph. The bound leaves room for p + 2, so the last
  // two glyphs are not tried as a pair.
  for (i32 p = 0; p <= length - 3; p++) {
    const bool openY = word[p + 1] == 'c' || cells[p + 1].code[0] == '(';
    if (IsSlimChar(word[p]) && openY && TryMerge(card, length, codes, p, 2, 'k', 'k')) return true;
  }
  for (i32 p = 0; p <= length - 3; p++) {
    const u16 x = word[p];
    const u16 y = word[p + 1];
    const bool slimX = IsSlimChar(x);
    const bool slimY = IsSlimChar(y);
    const i32 height = cells[p].box.bottom - cells[p].box.top;
    // The gap between the two bottoms: at height 30, slim strokes 5 apart are tried as n and those
    // 6 apart as h.
    const i32 drop = std::abs(cells[p].box.bottom - cells[p + 1].box.bottom);
    u16 lookup = 0;
    // Stays 0 unless the output differs from the lookup: f with a slim stroke is looked up as r
    // but written as R.
    u16 written = 0;
    if ((slimX || x == 'r') && slimY && drop < height / 5)
      lookup = 'n';
    else if (slimX && slimY && drop >= height / 5)
      lookup = 'h';
    else if (x == 'n' && slimY)
      lookup = 'm';
    else if (x == 'r' && y == 'n')
      lookup = 'm';
    else if (x == 'f' && slimY)
      lookup = 'r', written = 'R';
    else if (x == 't' && slimY)
      lookup = 'u';
    else if (x == '\\' && y == 'n')
      lookup = 'w';
    if (lookup == 0) continue;
    if (TryMerge(card, length, codes, p, 2, lookup, written ? written : lookup)) return true;
  }
  for (i32 p = 0; p <= length - 3; p++) {
    // Low confidence is enough here, whatever the shapes. Three glyphs become one only in words
    // above six letters, so 7 leave 5.
    const bool looseX = IsSlimChar(word[p]) || cells[p].conf < 50;
    const bool looseY = IsSlimChar(word[p + 1]) || cells[p + 1].conf < 50;
    if (!looseX || !looseY) continue;
    if (TryMerge(card, length, codes, p, 2, 'm', 'm')) return true;
    if (length > 6 && TryMerge(card, length, codes, p, 3, 'm', 'm')) return true;
  }
  return false;
}
