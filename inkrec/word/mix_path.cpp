// From each mixed-script word's matrix to its best readings, and from the
// readings of all words to the sentence result.
#include <cstring>

#include "core/baseline.h"
#include "core/kana_tables.h"
#include "word/mix_path_search.h"
#include "word/mixed.h"

namespace {

// Each word goes through a fixed chain: the search fills its path slots, a baseline pass may
// adjust them, letters that spell a split syllable are weighed against it, the dictionary revision
// rewrites the slots, and a second baseline pass and a kana filter follow. The surviving paths are
// flattened into per-word records, and the sentence readings are combined from those records
// alone. Path means are kept in tenths of a candidate distance. Path nodes borrow their candidate
// lists from the matrix cells, so a distance changed through one path shows in every path using
// that cell.
constexpr u32 kBaselineClasses = 0x840002C0;
constexpr u32 kKana = RM_HIRAGANA | RM_KATAKANA;
// In tenths like the path means, so an average distance of 69 per character.
constexpr i32 kSplitMeanLimit = 690;

// Parts of a syllable written as separate Latin letters or digits.
constexpr u16 kSetA[] = {'t', 'v', 'r', 'V', 'f', 'L', 0};
constexpr u16 kSetB[] = {'l', '1', '|', 'I', 0};
constexpr u16 kSetC[] = {'H', 0xC2DC, 0};
constexpr u16 kSetD[] = {'1', '7', 'J', 0};
constexpr u16 kSetE[] = {'L', 0};
constexpr u16 kSetF[] = {'C', 'c', '(', 0};
constexpr u16 kSetG[] = {'2', 'z', 'Z', 0xADFC, 0};
constexpr u16 kSetH[] = {'B', 'D', 'R', 0};
constexpr u16 kSetI[] = {'6', 'u', 'U', '0', 'o', 'O', 0};
constexpr u16 kSetJ[] = {'E', 0};
constexpr u16 kSetK[] = {0xAE0D, 0xB2A5, 0xAD81, 0xB219, 0};
constexpr u16 kSetM[] = {'t', 'f', 0};

// In two-part rows the third set pointer is null and must not be walked.
struct SplitRow {
  i32 parts;
  const u16* set[3];
  u16 syllable;
};

// Each row is one way of reading a syllable apart, its sets in writing order: '7' followed by 't'
// fits the first row and stands for 0xAC00.
constexpr SplitRow kSplit[] = {
    {2, {kSetD, kSetA}, 0xAC00},        {2, {kSetD, kSetC}, 0xAC1C},        {3, {kSetD, kSetB, kSetM}, 0xAC1C},
    {3, {kSetD, kSetA, kSetB}, 0xAC1C}, {2, {kSetD, kSetB}, 0xAE30},        {2, {kSetE, kSetC}, 0xB0B4},
    {3, {kSetE, kSetB, kSetM}, 0xB0B4}, {3, {kSetE, kSetA, kSetB}, 0xB0B4}, {2, {kSetE, kSetB}, 0xB2C8},
    {2, {kSetF, kSetC}, 0xB300},        {3, {kSetF, kSetB, kSetM}, 0xB300}, {3, {kSetF, kSetA, kSetB}, 0xB300},
    {2, {kSetF, kSetB}, 0xB514},        {2, {kSetG, kSetC}, 0xB798},        {3, {kSetG, kSetB, kSetM}, 0xB798},
    {3, {kSetG, kSetA, kSetB}, 0xB798}, {2, {kSetG, kSetB}, 0xB9AC},        {2, {kSetH, kSetC}, 0xB9E4},
    {3, {kSetH, kSetB, kSetM}, 0xB9E4}, {3, {kSetH, kSetA, kSetB}, 0xB9E4}, {2, {kSetH, kSetB}, 0xBBF8},
    {2, {kSetI, kSetC}, 0xC560},        {3, {kSetI, kSetB, kSetM}, 0xC560}, {3, {kSetI, kSetA, kSetB}, 0xC560},
    {2, {kSetI, kSetB}, 0xC774},        {2, {kSetJ, kSetC}, 0xD0DC},        {3, {kSetJ, kSetB, kSetM}, 0xD0DC},
    {3, {kSetJ, kSetA, kSetB}, 0xD0DC}, {2, {kSetJ, kSetB}, 0xD2F0},        {2, {kSetK, kSetC}, 0xD574},
    {3, {kSetK, kSetB, kSetM}, 0xD574}, {3, {kSetK, kSetA, kSetB}, 0xD574}, {2, {kSetK, kSetB}, 0xD788},
};

// Walks to the terminating 0, so every set needs one, and the code 0 itself never matches.
bool InSet(const u16* set, u16 c) {
  for (; *set != 0; ++set) {
    if (*set == c) return true;
  }
  return false;
}

const CandEntry& Chosen(const BSEGMENT* node) { return node->result->cand[node->cand]; }

// Comparing the count first keeps the loop off a null third set. The top candidate is compared,
// whatever candidate the node has chosen.
bool MatchesRow(const MIXPATHSLOT& path, const SplitRow& row) {
  if (path.count != row.parts) return false;
  const BSEGMENT* at = path.head;
  for (i32 i = 0; i < row.parts; ++i, at = at->next) {
    if (!InSet(row.set[i], at->result->cand[0].code)) return false;
  }
  return true;
}

// Does nothing unless the mode has one of the class bits. Only head, count and mean are handed
// over and read back, for at most kMaxPaths slots.
void BaseLine(const RCCONTEXT* rc, MIXPATHSLOT* slots, i32 used, const CFORM* cform) {
  if (!(rc->nRecMode & kBaselineClasses) || used < 1) return;
  WORDPATH paths[kMaxPaths] = {};
  const i32 n = used < kMaxPaths ? used : kMaxPaths;
  for (i32 i = 0; i < n; ++i) paths[i] = {slots[i].head, slots[i].count, slots[i].mean};
  ARPOST_BaseLinePostProcess(rc, paths, cform);
  for (i32 i = 0; i < n; ++i) {
    slots[i].head = paths[i].head;
    slots[i].count = paths[i].count;
    slots[i].mean = paths[i].mean;
  }
}

bool KanaOrderHolds(KANACTX* kana, const MIXPATHSLOT& path) {
  KANACTX_BeginCheck(kana);
  const BSEGMENT* at = path.head;
  for (i32 c = 0; c < path.count; ++c, at = at->next) {
    if (KANACTX_Append(kana, Chosen(at).code) == 0) return false;
  }
  return true;
}

// Paths whose kana cannot follow one another are dropped, unless that is
// every path: a refused order is still a reading of the word's strokes.
i32 FilterKana(const RCCONTEXT* rc, MIXPATHSLOT* slots, i32 used) {
  if (!(rc->nRecMode & kKana)) return used;
  // Mode 0, every order rule; the dictionary revision (mix_revision.cpp)
  // checks its combinations without the small-kana rules, on purpose.
  KANACTX* kana = KANACTX_Create(0);
  if (kana == nullptr) return used;
  // Verdicts are collected before anything is freed, since only the last path settles whether any
  // holds.
  bool holds[kMixPathSlots] = {};
  bool any = false;
  for (i32 i = 0; i < used; ++i) {
    holds[i] = KanaOrderHolds(kana, slots[i]);
    any = any || holds[i];
  }
  KANACTX_Close(kana);
  if (!any) return used;
  i32 kept = 0;
  for (i32 i = 0; i < used; ++i) {
    if (!holds[i]) {
      WORD_FreeBSEGMENT(slots[i].head);
      slots[i] = MIXPATHSLOT{};
      continue;
    }
    // Survivors move down in their old order and the vacated slot is cleared, so each list keeps
    // one owner and the slots stay packed from 0, as MIXPATH_FreeSlots needs. With verdicts no,
    // yes, yes, slot 1 moves to 0, slot 2 to 1, and 2 is returned.
    if (kept != i) {
      slots[kept] = slots[i];
      slots[i] = MIXPATHSLOT{};
    }
    ++kept;
  }
  return kept;
}

void WordCandidates(const MIXPATHSLOT* slots, i32 used, i32 nCand, MIXWORDCAND* cands) {
  for (i32 i = 0; i < used && i < nCand; ++i) {
    MIXWORDCAND& rec = cands[i];
    std::memset(&rec, 0, sizeof rec);
    const BSEGMENT* at = slots[i].head;
    const i32 n = slots[i].count < kMixMaxChars ? slots[i].count : kMixMaxChars;
    for (i32 c = 0; c < n; ++c, at = at->next) {
      rec.code[c] = Chosen(at).code;
      rec.box[c] = Chosen(at).box;
    }
    rec.length = static_cast<u16>(n);
    rec.distance = slots[i].mean;
  }
}

// Writes candidate slot c of the sentence from each word's chosen record.
i32 WriteResult(MIXRUNONCTX* m, i32 nWords, const i32* choice, i32 c, RCRESULT* results, i32 maxPos) {
  i32 pos = 0;
  for (i32 w = 0; w < nWords; ++w) {
    const MIXWORDCAND& rec = m->cands[w][choice[w]];
    // Back from tenths to the candidates' scale: a mean of 345 becomes 34 for each character of
    // the word and the space after it.
    const u16 d = static_cast<u16>(rec.distance / 10);
    for (i32 i = 0; i < rec.length && pos < maxPos; ++i) results[pos++].cand[c] = {rec.code[i], d, 0, rec.box[i]};
    if (w + 1 == nWords || pos >= maxPos) continue;
    InkRect box{0, 1, 2, 0};
    if (rec.length > 0) {
      const InkRect& last = rec.box[rec.length - 1];
      // The space sits just right of the last character at the same height: if that ends at column
      // 40, the space spans 41 to 42.
      box = {last.top, static_cast<i16>(last.right + 1), static_cast<i16>(last.right + 2), last.bottom};
    }
    results[pos++].cand[c] = {' ', d, 0, box};
  }
  // All sentence candidates share these positions, so a shorter one is padded with zeros.
  for (i32 p = pos; p < maxPos; ++p) results[p].cand[c] = {0, 0, 0, {0, 0, 0, 0}};
  return pos;
}

}  // namespace

// Latin letters read apart that together form a syllable read further down
// lift that syllable just ahead of them.
void MIXPATH_SplitSyllables(MIXPATHSLOT* slots, i32 used) {
  // Slot 0 has nothing ahead of it to overtake, so syllables are sought from slot 1 on. This test
  // and the scan below stop at the first mean over the limit and so count on best-first order.
  if (used < 2 || slots[1].mean > kSplitMeanLimit) return;
  bool applied = false;
  for (const SplitRow& row : kSplit) {
    i32 k = -1;
    for (i32 i = 1; i < used && slots[i].mean <= kSplitMeanLimit; ++i) {
      if (slots[i].head->result->cand[0].code == row.syllable) {
        k = i;
        break;
      }
    }
    if (k < 0) continue;
    i32 j = -1;
    for (i32 i = 0; i < k && j < 0; ++i) {
      if (MatchesRow(slots[i], row)) j = i;
    }
    if (j < 0) continue;
    // Just under the mean of the letters' path. With 400 for the letters and 500 for the syllable,
    // m is 395 and a top distance of 50 becomes 50 * 395 / 500 = 39.
    const i32 m = slots[j].mean - 5;
    if (slots[k].mean > m && m > 0) {
      BSEGMENT* at = slots[k].head;
      for (i32 i = 0; i < slots[k].count; ++i, at = at->next) {
        // The list belongs to the matrix cell, so the revision that follows scores with the
        // lowered distance too.
        CandEntry& top = at->result->cand[0];
        top.distance = static_cast<u16>(top.distance * m / slots[k].mean);
      }
      slots[k].mean = static_cast<i16>(m);
      applied = true;
    }
  }
  if (applied) MIXPATH_SortPaths(slots, used);
}

// Fills one column of results per sentence candidate and returns the length of the longest. The
// syllable lift must precede the revision, which scores from the same distances, and the kana
// filter must follow it, because it checks the candidates the revision chose.
i32 MIXPATH_Matrix2Res(MIXRUNONCTX* m, RCCONTEXT* rc, i32 nWords, RCRESULT* results, i32 maxPos) {
  if (nWords > kMaxWords) nWords = kMaxWords;
  const i32 nCand = rc->nCand < kMaxCands ? rc->nCand : kMaxCands;
  if (nCand < 1 || nWords < 1) return 0;
  for (i32 w = 0; w < nWords; ++w) {
    MIXPATHSLOT* slots = m->paths[w];
    const MATRIXLST& word = m->words[w];
    i32 used = MIXPATH_SearchWord(word.cell, word.nBlock, slots);
    BaseLine(rc, slots, used, word.cform);
    MIXPATH_SplitSyllables(slots, used);
    MIXREV_PostWordComposition(rc, slots, &used);
    BaseLine(rc, slots, used, word.cform);
    used = FilterKana(rc, slots, used);
    // A word without a reading leaves the line unread: the other words are
    // no reading of it.
    if (used == 0) return 0;
    WordCandidates(slots, used, nCand, m->cands[w]);
  }
  i32 choice[kMaxWords] = {};
  i32 longest = WriteResult(m, nWords, choice, 0, results, maxPos);
  i32 slotsWritten = 1;
  // Each round moves one word to its next reading, the cheapest such step, and keeps the earlier
  // moves. With means 100, 130 for one word and 200, 210 for another, the steps are 30 and 10, so
  // the second candidate pairs 100 with 210. On equal steps the earlier word moves.
  for (i32 c = 1; c < nCand; ++c) {
    i32 best = -1;
    i32 step = 0;
    for (i32 w = 0; w < nWords; ++w) {
      const i32 next = choice[w] + 1;
      if (next >= nCand || m->cands[w][next].length == 0) continue;
      const i32 inc = static_cast<i16>(m->cands[w][next].distance - m->cands[w][choice[w]].distance);
      if (best < 0 || inc < step) {
        best = w;
        step = inc;
      }
    }
    if (best < 0) break;
    ++choice[best];
    const i32 pos = WriteResult(m, nWords, choice, c, results, maxPos);
    if (pos > longest) longest = pos;
    ++slotsWritten;
  }
  for (i32 p = 0; p < maxPos; ++p) results[p].nCand = static_cast<i16>(slotsWritten);
  return longest;
}
