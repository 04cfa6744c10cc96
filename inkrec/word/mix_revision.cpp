// Dictionary revision of a mixed-script word: the runners-up of its
// characters are tried in order of how close they are, and every reading is
// scored by its distances, the cost of changing scripts inside the word,
// brackets, digit operators and dictionary hits.
#include <cstdlib>
#include <cstring>

#include "core/crange.h"
#include "core/kana_tables.h"
#include "core/qlib.h"
#include "core/qtst.h"
#include "core/work_memory.h"
#include "core/zel_dict.h"
#include "word/mixed.h"

namespace {

// For each path in the slots, combinations of its characters' nearest candidates are counted
// through like an odometer. Prepare limits how many candidates each character may use, Advance
// steps to the next combination, and Score rates one. The readings of all paths compete in one
// record array, where the worst gives way once it is full. Records hold resolved candidate indexes
// and borrowed lists instead of path nodes, so the slots can be rewritten from them at the end. If
// no record comes about, the slots stay as they were.
constexpr i32 kRecords = 20;
// Bounds the combinations of one path, not of the whole word.
constexpr i32 kMaxCombinations = 500;
constexpr i32 kCacheWordLen = 7;
// The largest i16, so an unscored record sorts behind any lower score and is among the first to be
// replaced.
constexpr i16 kUnscored = 32767;

// One runner-up: its distance behind the character's first candidate, the character it belongs to,
// and its number counted from 1, which is also how many candidates are in use once it is admitted.
struct DiffInfo {
  i16 diff;
  i16 position;
  i16 rank;
};

// Highest counter values for one character: max for what is tried at all, close15 and close9 for
// admitted runners-up less than 15 and 9 behind the first. All are 0 when no runner-up is
// admitted.
struct Limit {
  u8 max;
  u8 close15;
  u8 close9;
};

struct RevChar {
  RCRESULT* list;
  i16 first;
  i16 last;
  i16 cand;
  i16 spare;
};

struct MIXREVWORD {
  RevChar chars[kMixMaxChars];
  i16 count;
  i16 score;
};

// Cost of changing from the code range of the previous character (row) to
// that of the current one.
constexpr i32 kScriptChange[7][7] = {
    {0, 28, 28, 28, 28, 28, 28}, {28, 0, 20, 16, 20, 20, 20}, {28, 20, 0, 16, 20, 20, 20}, {28, 16, 16, 8, 20, 20, 20},
    {28, 20, 20, 20, 0, 20, 20}, {28, 20, 20, 20, 20, 0, 20}, {28, 20, 20, 20, 20, 20, 0},
};

struct Caches {
  QTSTTREE* found = nullptr;
  QTSTTREE* missing = nullptr;
};

// One path's characters and what may be tried for each.
struct PathState {
  i32 k = 0;
  i32 penalty = 0;
  const BSEGMENT* nodes[kMixMaxChars] = {};
  Limit limit[kMixMaxChars] = {};
  u8 counter[kMixMaxChars] = {};
  i32 range[kMixMaxChars][kMaxCands] = {};
};

// Counter 0 stands for the node's present choice and the others follow in list order: with cand 2,
// counters 0, 1, 2, 3 give candidates 2, 0, 1, 3.
i32 CandIndex(const BSEGMENT* node, i32 v) {
  const i32 ci = node->cand;
  if (ci < 1) return v;
  if (v == 0) return ci;
  return v <= ci ? v - 1 : v;
}

bool IsDigitOperator(u16 x, i32 r) {
  return (r == CRANGE_LATIN && (x == 'x' || x == 'X')) || (r == CRANGE_SYMBOL && (x == '=' || x == '*'));
}

i32 OpeningIndex(u16 x) {
  switch (x) {
    case '(': return 0;
    case '{': return 1;
    case '[': return 2;
    case '<': return 3;
    default: return -1;
  }
}

i32 ClosingIndex(u16 x) {
  switch (x) {
    case ')': return 0;
    case '}': return 1;
    case ']': return 2;
    case '>': return 3;
    default: return -1;
  }
}

i32 CheckRun(const RCCONTEXT* rc, Caches& caches, const u16* codes, i32 from, i32 to, bool useCache) {
  u16 word[kMixMaxChars + 1];
  const i32 len = to - from;
  for (i32 i = 0; i < len; ++i) word[i] = codes[from + i];
  word[len] = 0;
  return MIXREV_CheckWordCached(rc, caches.found, caches.missing, word, useCache ? 1 : 0, len);
}

// The score of the current combination, or -1 when it exceeds the bound.
i32 Score(const RCCONTEXT* rc, Caches& caches, i32 dictLen, const PathState& p, i32 bound) {
  u16 codes[kMixMaxChars];
  i32 s = 0;
  i32 t = 0;
  bool f = false;
  bool open[4] = {};
  bool anyOpen = false;
  i32 bracketT = 0;
  i32 bracketCost = 0;
  i32 bracketAt = -1;
  i32 operatorT = -1;
  i32 runStart = 0;
  i32 prevRange = -1;
  for (i32 i = 0; i < p.k; ++i) {
    const BSEGMENT* node = p.nodes[i];
    const i32 idx = CandIndex(node, p.counter[i]);
    const CandEntry& c = node->result->cand[idx];
    const u16 x = c.code;
    const i32 r = p.range[i][idx];
    codes[i] = x;
    s += c.distance;
    if (p.counter[i] > p.limit[i].close9) f = true;
    i32 step = 0;
    if (i > 0) {
      step = kScriptChange[prevRange][r];
      // Script changes are summed apart from the distances, because only the distances are
      // averaged over the characters.
      t += step;
      if (operatorT >= 0) {
        // A digit, an operator and a digit cost no script change.
        if (r == CRANGE_DIGIT) t -= step + operatorT;
        // The operator's step is remembered for one character only; if no digit follows, both
        // changes stay charged.
        operatorT = -1;
      } else if (prevRange == CRANGE_DIGIT && IsDigitOperator(x, r)) {
        operatorT = step;
      }
    }
    // One character after the opening bracket, the steps into and out of it are both known.
    if (anyOpen && bracketAt == i - 1) bracketCost = bracketT + step;
    const i32 closing = r == CRANGE_SYMBOL ? ClosingIndex(x) : -1;
    if (closing >= 0 && open[closing] && prevRange != CRANGE_SYMBOL) {
      // Half of the changes around the bracketed text are given back: 20 into '(', 20 out of it
      // and 20 into ')' return (40 + 20) / 2 = 30. The bracket must match an open one and must not
      // directly follow a symbol; it closes every open kind at once.
      t -= (bracketCost + step) / 2;
      for (bool& o : open) o = false;
      anyOpen = false;
    }
    const i32 opening = r == CRANGE_SYMBOL ? OpeningIndex(x) : -1;
    // Fewer than three characters cannot hold an opening bracket, some content and a closing one.
    if (p.k >= 3 && opening >= 0) {
      open[opening] = true;
      anyOpen = true;
      bracketAt = i;
      bracketT = step;
      bracketCost = step;
    }
    if (s + p.penalty > bound) return -1;
    if (i > 0 && r != prevRange) {
      if (f) {
        f = false;
      } else if (dictLen > 1 && i - runStart >= 2 && CheckRun(rc, caches, codes, runStart, i, true)) {
        // A run of one code range found in the dictionary earns 2 per character.
        s -= 2 * (i - runStart);
      }
      runStart = i;
    }
    prevRange = r;
  }
  if (!f && dictLen > 1) {
    const i32 run = p.k - runStart;
    // A run that is the whole word is left to the next test, so that it is not rewarded twice.
    if (run >= 2 && run < p.k && CheckRun(rc, caches, codes, runStart, p.k, true)) s -= 2 * run;
    // In a word of one script, run equals p.k, so a hit on 4 characters takes 24 off the sum and
    // 60 off the score.
    if (p.k >= 2 && CheckRun(rc, caches, codes, 0, p.k, false)) s -= 6 * run;
  }
  // Distances 30 and 40, a penalty of 10 and a script change of 20 give 80 * 10 / 2 + 20 = 420.
  // The cap keeps the score within the record's i16.
  const i32 score = (s + p.penalty) * 10 / p.k + t;
  return score > 32767 ? 32767 : score;
}

void Store(MIXREVWORD& rec, const PathState& p, i32 score) {
  rec.count = static_cast<i16>(p.k);
  rec.score = static_cast<i16>(score);
  for (i32 i = 0; i < p.k; ++i) {
    const BSEGMENT* node = p.nodes[i];
    rec.chars[i] = {node->result, node->first, node->last, static_cast<i16>(CandIndex(node, p.counter[i])), 0};
  }
}

// Readings of the same character lists: a lower candidate index first where
// two candidates are equally close.
bool BeforeByCandidate(const MIXREVWORD& a, const MIXREVWORD& b) {
  for (i32 i = 0; i < a.count && i < b.count; ++i) {
    const RevChar& x = a.chars[i];
    const RevChar& y = b.chars[i];
    // Positions with different lists, the same candidate or unequal distances decide nothing; the
    // first one left settles the order.
    if (x.list != y.list || x.cand == y.cand) continue;
    if (x.list->cand[x.cand].distance != y.list->cand[y.cand].distance) continue;
    return x.cand < y.cand;
  }
  return false;
}

// Lower score first, then fewer characters, then the candidate rule. Only a strict lead counts, so
// full ties are not swapped.
bool Ahead(const MIXREVWORD& later, const MIXREVWORD& earlier) {
  if (later.score != earlier.score) return later.score < earlier.score;
  if (later.count != earlier.count) return later.count < earlier.count;
  return BeforeByCandidate(later, earlier);
}

bool AllClose15(const PathState& p) {
  for (i32 i = 0; i < p.k; ++i) {
    if (p.counter[i] > p.limit[i].close15) return false;
  }
  return true;
}

// Prepares the variants of one path; false when it contributes nothing.
bool Prepare(const MIXPATHSLOT& slot, PathState* p) {
  *p = PathState{};
  p->k = slot.count < kMixMaxChars ? slot.count : kMixMaxChars;
  p->penalty = slot.penalty;
  if (p->k < 1 || slot.head == nullptr) return false;
  const BSEGMENT* at = slot.head;
  i32 n = 0;
  for (i32 i = 0; i < p->k; ++i, at = at->next) {
    if (at->result == nullptr || at->result->nCand < 1) return false;
    p->nodes[i] = at;
    n += at->result->nCand - 1;
  }
  // At least one entry is requested, because a path without runners-up still has its present
  // reading to try.
  auto* diffs = static_cast<DiffInfo*>(ZEL_Malloc(sizeof(DiffInfo) * static_cast<size_t>(n > 0 ? n : 1)));
  if (diffs == nullptr) return false;
  i32 m = 0;
  for (i32 i = 0; i < p->k; ++i) {
    const RCRESULT* list = p->nodes[i]->result;
    for (i32 j = 1; j < list->nCand && j < kMaxCands; ++j) {
      diffs[m++] = {static_cast<i16>(list->cand[j].distance - list->cand[0].distance), static_cast<i16>(i),
                    static_cast<i16>(j + 1)};
    }
    for (i32 j = 0; j < list->nCand && j < kMaxCands; ++j) p->range[i][j] = CRANGE_GetCodeRange(list->cand[j].code);
  }
  QLIB_qsort(diffs, static_cast<u32>(m), sizeof(DiffInfo), MIXREV_CompDiffInfo);
  i32 combos = 1;
  for (i32 e = 0; e < m; ++e) {
    const DiffInfo& d = diffs[e];
    // Swaps this character's factor in the product: with 12 combinations, going from 2 to 3
    // candidates gives 12 * 3 / 2 = 18. The division is exact, since max + 1 is one of the factors
    // of combos.
    const i32 next = combos * d.rank / (p->limit[d.position].max + 1);
    // Runners-up come nearest first, so this one and all after it are left out, even where a later
    // one would still fit.
    if (next > kMaxCombinations) break;
    combos = next;
    Limit& l = p->limit[d.position];
    l.max = static_cast<u8>(d.rank - 1);
    if (d.diff < 15) l.close15 = static_cast<u8>(d.rank - 1);
    if (d.diff < 9) l.close9 = static_cast<u8>(d.rank - 1);
  }
  std::free(diffs);
  return true;
}

// Next combination; false after the last.
bool Advance(PathState* p) {
  for (i32 i = p->k - 1; i >= 0; --i) {
    if (p->counter[i] < p->limit[i].max) {
      ++p->counter[i];
      return true;
    }
    p->counter[i] = 0;
  }
  return false;
}

// Without a context every order passes, which covers both a mode without kana and a context that
// could not be created.
bool KanaAllowed(KANACTX* kana, const PathState& p) {
  if (kana == nullptr) return true;
  KANACTX_BeginCheck(kana);
  for (i32 i = 0; i < p.k; ++i) {
    const BSEGMENT* node = p.nodes[i];
    if (!KANACTX_Append(kana, node->result->cand[CandIndex(node, p.counter[i])].code)) return false;
  }
  return true;
}

// There can be more records than paths came in, so slots needs room for kRecords entries. A list
// that already has the right length is reused.
void WriteSlots(const MIXREVWORD* records, i32 r, MIXPATHSLOT* slots, i32* count) {
  for (i32 j = 0; j < r; ++j) {
    const MIXREVWORD& rec = records[j];
    // Without memory for a path the records stop there: a slot left empty
    // among the paths would end their release at it.
    if ((slots[j].count != rec.count || slots[j].head == nullptr) && !MIXPATH_ResizePathSeg(&slots[j], rec.count)) {
      r = j;
      break;
    }
    slots[j].mean = rec.score;
    BSEGMENT* at = slots[j].head;
    for (i32 i = 0; i < rec.count; ++i, at = at->next) {
      at->first = rec.chars[i].first;
      at->last = rec.chars[i].last;
      at->cand = rec.chars[i].cand;
      at->result = rec.chars[i].list;
    }
  }
  // With fewer records than paths, the surplus lists are freed and their slots cleared.
  for (i32 j = r; j < *count; ++j) {
    WORD_FreeBSEGMENT(slots[j].head);
    slots[j] = MIXPATHSLOT{};
  }
  *count = r;
}

}  // namespace

// Position and rank break ties, so no two entries of a path compare equal and the order does not
// hang on how the sort treats equals.
i32 MIXREV_CompDiffInfo(const void* a, const void* b) {
  const auto* x = static_cast<const DiffInfo*>(a);
  const auto* y = static_cast<const DiffInfo*>(b);
  if (x->diff != y->diff) return x->diff - y->diff;
  if (x->position != y->position) return x->position - y->position;
  return x->rank - y->rank;
}

// Answers for words shorter than kCacheWordLen are remembered, hits in one tree and misses in the
// other, because the same run recurs in many combinations. Longer words, a null tree or a useCache
// of 0 go straight to the dictionary.
i32 MIXREV_CheckWordCached(const RCCONTEXT* rc, QTSTTREE* found, QTSTTREE* missing, const u16* word, i32 useCache,
                           i32 length) {
  const bool cached = useCache && length < kCacheWordLen && found != nullptr && missing != nullptr;
  if (cached && QTST_Search(found, word)) return 1;
  if (cached && QTST_Search(missing, word)) return 0;
  const i32 hit = zelCheckWordInDict(rc, word) ? 1 : 0;
  if (cached) QTST_Insert(hit ? found : missing, word, length);
  return hit;
}

// Returns 1 when the slots were rewritten from records and 0 when they were left alone.
i32 MIXREV_PostWordComposition(const RCCONTEXT* rc, MIXPATHSLOT* slots, i32* count) {
  if (rc == nullptr || slots == nullptr || count == nullptr || *count < 1) return 0;
  auto* records = static_cast<MIXREVWORD*>(ZEL_Calloc(kRecords, sizeof(MIXREVWORD)));
  if (records == nullptr) return 0;
  i32 dictLen = GetDictMaxWordLen(rc);
  if (dictLen > kMixMaxChars) dictLen = kMixMaxChars;
  Caches caches;
  // Only runs of two or more characters are looked up, so without such words in the dictionary no
  // trees are needed.
  if (dictLen > 1) {
    caches.found = QTST_Create(128);
    caches.missing = QTST_Create(512);
    if (caches.found == nullptr || caches.missing == nullptr) {
      if (caches.found != nullptr) QTST_Close(caches.found);
      if (caches.missing != nullptr) QTST_Close(caches.missing);
      std::free(records);
      return 0;
    }
  }
  // Mode 1, without the small-kana rules, where the path filter
  // (mix_path.cpp) checks with every rule (mode 0): the two differ on purpose.
  KANACTX* kana = (rc->nRecMode & (RM_HIRAGANA | RM_KATAKANA)) ? KANACTX_Create(1) : nullptr;
  i32 r = 0;
  auto* state = static_cast<PathState*>(ZEL_Malloc(sizeof(PathState)));
  for (i32 path = 0; state != nullptr && path < *count; ++path) {
    PathState& p = *state;
    if (!Prepare(slots[path], &p)) continue;
    do {
      // In a do-while, continue jumps to the condition, so a refused combination still advances
      // the counters.
      if (!KanaAllowed(kana, p)) continue;
      const bool close = AllClose15(p);
      // While there is room every allowed combination is kept, the farther ones unscored; after
      // that only close ones compete. The huge bound here keeps Score from giving up early.
      if (r < kRecords) {
        const i32 score = close ? Score(rc, caches, dictLen, p, 0x7FFFFFFF) : kUnscored;
        Store(records[r++], p, score);
        continue;
      }
      if (!close) continue;
      i32 target = 0;
      for (i32 j = 1; j < kRecords; ++j) {
        if (records[j].score > records[target].score) target = j;
      }
      // Turns the worst score back into a sum of distances, with 40 to spare for dictionary hits
      // that are deducted later: 500 at 3 characters gives 150 + 40 = 190.
      const i32 bound = records[target].score * p.k / 10 + 40;
      const i32 score = Score(rc, caches, dictLen, p, bound);
      if (score >= 0 && score < records[target].score) Store(records[target], p, score);
    } while (Advance(&p));
  }
  std::free(state);
  if (kana != nullptr) KANACTX_Close(kana);
  for (i32 i = 0; i < r; ++i) {
    for (i32 j = i + 1; j < r; ++j) {
      if (Ahead(records[j], records[i])) {
        const MIXREVWORD t = records[i];
        records[i] = records[j];
        records[j] = t;
      }
    }
  }
  // No combination kept (every kana order refused, or no memory): the paths
  // stay unrevised rather than leave the word without a reading.
  if (r > 0) WriteSlots(records, r, slots, count);
  if (caches.found != nullptr) QTST_Close(caches.found);
  if (caches.missing != nullptr) QTST_Close(caches.missing);
  std::free(records);
  return r > 0 ? 1 : 0;
}
