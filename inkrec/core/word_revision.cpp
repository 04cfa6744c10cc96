// Word revision: close alternative candidates along the best paths are tried
// until the word is found in the dictionary; and the mean adjustment of
// paths that read lone jamo.
#include <cstdlib>

#include "core/int_math.h"
#include "core/path_search.h"
#include "core/qlib.h"
#include "core/zel_dict.h"

namespace {

constexpr u32 kLoneJamo = RM_JASO_CONSONANT | RM_JASO_VOWEL;
constexpr i32 kMaxRevisionChars = 10;
constexpr i32 kMaxAlternatives = 2;

struct RevisionParams {
  i32 floor;      // a top distance at or below it is trusted
  i32 longest;    // longest word tried
  i32 threshold;  // a best mean at or below it only gets its accents restored
  // Upper bound on the paths tried; fewer when the caller has fewer.
  i32 paths;
  i32 gap;  // how much worse an alternative may be
};

bool IsCompatConsonant(u16 c) { return c >= 0x3131 && c <= 0x314E; }
bool IsCompatVowel(u16 c) { return c >= 0x314F && c <= 0x3163; }
bool IsCompatJamo(u16 c) { return c >= 0x3131 && c <= 0x3163; }
// Vowels that combine with a following vowel.
bool IsJoiningVowel(u16 c) { return c == 0x3157 || c == 0x315C || c == 0x3160 || c == 0x3161; }

// The first character of the best path picks the row for the whole word: Hangul and jamo, then
// kana, then everything else.
RevisionParams ParamsFor(u16 c) {
  if ((c >= 0xAC00 && c <= 0xD7A3) || IsCompatJamo(c)) return {36, 8, 380, 15, 12};
  if ((c >= 0x3041 && c <= 0x309E) || (c >= 0x30A1 && c <= 0x30FE)) return {110, 5, 1100, 5, 125};
  return {110, 10, 1100, 5, 90};
}

// Multiplies in 64 bits and drops the fraction: 1000 * 279 / 200 gives 1395, and 1395 * 51 / 50
// gives 1422. The cap of 32768 still lies above the starting best of 32767, so a capped mean is
// refused.
i32 Scale(i32 mean, i32 num, i32 den) {
  const i64 v = static_cast<i64>(mean) * num / den;
  // Anything above the first best is refused alike; keep the value bounded.
  return v > 32768 ? 32768 : static_cast<i32>(v);
}

}  // namespace

// Counts like an odometer with the last digit fastest: with max {1, 0, 2} the digits go 000, 001,
// 002, 100. After the last combination they wrap to zeros without a signal, so the caller must
// count the steps.
void WORDREV_GetNextMixCase(u8* digits, const u8* max, i32 n) {
  for (i32 i = n - 1; i >= 0; --i) {
    if (digits[i] < max[i]) {
      ++digits[i];
      return;
    }
    digits[i] = 0;
  }
}

// Raises the mean of a path for each jamo that stands alone, and refuses it with 32767 when the
// result is worse than the best so far. That best lives in _nBestJasoEmoScore between calls and is
// reset at k == 0, so path 0 has to come first.
i32 CalcJasoEmoPath(const RCCONTEXT*, const CANDSTR* partial, i32 mean, i32 k) {
  if (k == 0) _nBestJasoEmoScore = 32767;
  // A word has at most 50 blocks, so at most 50 characters.
  u16 codes[50];
  i32 m = 0;
  // The list is circular and partial->path is its tail, so the next node is the first character.
  const BSEGMENT* first = partial->path->next;
  const BSEGMENT* node = first;
  do {
    codes[m++] = node->result != nullptr ? node->result->cand[0].code : 0;
    node = node->next;
  } while (node != first && m < static_cast<i32>(sizeof codes / sizeof codes[0]));
  // a counts heavy charges (times 1.395) and b light ones (times 1.02); r and v are the lengths of
  // the current runs of consonants and joining vowels. For syllable, consonant, consonant,
  // syllable, syllable, the run of two costs no a but one b, so 1000 becomes 1020.
  i32 a = 0, b = 0, r = 0, v = 0, lastC = 0, lastV = 0;
  for (i32 i = 0; i < m; ++i) {
    const u16 c = codes[i];
    if (IsCompatConsonant(c)) {
      ++r;
      lastC = i;
    } else {
      if (lastC > 0) {
        if (i != m - 1) ++b;
        lastC = 0;
      }
      if (r == 1) ++a;
      r = 0;
    }
    if (IsJoiningVowel(c)) {
      ++v;
      lastV = i;
    } else {
      // A vowel that cannot join is charged at once. Between the first and last characters it also
      // meets the lastV test just below, so it costs both an a and a b.
      if (IsCompatVowel(c)) {
        ++a;
        lastV = i;
      }
      if (lastV > 0) {
        if (i != m - 1) ++b;
        lastV = 0;
      }
      if (v == 1) ++a;
      v = 0;
    }
  }
  const u16 last = codes[m - 1];
  // Runs still open at the word's end are settled here. A single final 0x3133, 0x3144 or 0x3157
  // goes free.
  if (r == 1 && last != 0x3133 && last != 0x3144) ++a;
  if (v == 1 && last != 0x3157) ++a;
  if (a == 0 && b == 0) return mean;
  for (i32 i = 0; i < a; ++i) mean = Scale(mean, 279, 200);
  for (i32 i = 0; i < b; ++i) mean = Scale(mean, 51, 50);
  if (mean > _nBestJasoEmoScore) return 32767;
  _nBestJasoEmoScore = mean;
  return mean;
}

i32 WORD_CheckWordRevision(const RCCONTEXT* ctx, WORDPATH* paths, i32 k) {
  if (k < 1 || paths[0].head == nullptr || paths[0].head->result == nullptr) return 0;
  const u16 c = paths[0].head->result->cand[0].code;
  if (c == 0) return 0;
  const RevisionParams prm = ParamsFor(c);
  const i32 maxLen = GetDictMaxWordLen(ctx);
  if (paths[0].mean <= prm.threshold) return WORD_CheckWordApproxInDict(ctx, paths[0].head, paths[0].count, maxLen);

  // Means are ten times the average distance, hence the factor 10 on a gap given in distances.
  const i32 limit = paths[0].mean + 10 * prm.gap;
  i32 bestMean = 32767;
  i32 revised = 0;
  const i32 tries = prm.paths < k ? prm.paths : k;
  // Copies, so that the path's own lists stay untouched until a revision is accepted.
  RCRESULT work[kMaxRevisionChars];
  for (i32 p = 0; p < tries; ++p) {
    WORDPATH& path = paths[p];
    const i32 n = path.count;
    // Also keeps n within the fixed arrays below. Without a dictionary maxLen is 0 and every path
    // is skipped.
    if (n > maxLen || n > kMaxRevisionChars) continue;
    if (path.mean >= limit || path.mean > bestMean) return revised;
    if (n < 2 || n > prm.longest) continue;
    BSEGMENT* node = path.head;
    bool complete = true;
    for (i32 i = 0; i < n; ++i, node = node->next) {
      if (node->result == nullptr)
        complete = false;
      else
        work[i] = *node->result;
    }
    if (!complete) continue;

    u8 max[kMaxRevisionChars] = {};
    i32 combos = 1;
    for (i32 i = 0; i < n; ++i) {
      const RCRESULT& list = work[i];
      const i32 top = list.cand[0].distance;
      if (top > prm.floor && list.nCand > 1) {
        // Stops at the first alternative that is too far. For Hangul, distances 40, 50, 53 allow
        // up to 52, so max[i] becomes 1.
        for (i32 j = 1; j <= kMaxAlternatives && j < list.nCand && list.cand[j].distance <= top + prm.gap; ++j) {
          ++max[i];
        }
      }
      combos *= 1 + max[i];
    }

    u8 digits[kMaxRevisionChars] = {};
    u8 chosen[kMaxRevisionChars] = {};
    u16 word[kMaxRevisionChars + 1];
    u16 remembered[kMaxRevisionChars + 1];
    bool found = false;
    bool direct = false;
    i32 bestSum = 0x7FFFFFFF;
    for (i32 step = 0; step < combos; ++step) {
      i32 sum = 0;
      bool jamo = false;
      for (i32 i = 0; i < n; ++i) {
        const CandEntry& e = work[i].cand[digits[i]];
        sum += e.distance;
        word[i] = e.code;
        if ((ctx->nRecMode & kLoneJamo) && IsCompatJamo(e.code)) jamo = true;
      }
      word[n] = 0;
      if (sum > bestSum || jamo) break;
      const bool zero = step == 0;
      const bool exact = zelCheckWordInDict(ctx, word) != 0;
      // The accent-insensitive lookup rewrites word into the dictionary's spelling.
      if (exact || zelCheckWordInDictApprox(ctx, word, n)) {
        // Step 0 is the path's own top reading, so a hit ends the search: only the spelling may
        // change, not the distances.
        if (zero) {
          for (i32 i = 0; i < n; ++i) work[i].cand[0].code = word[i];
          direct = true;
          break;
        }
        QLIB_memcpy(remembered, word, sizeof word);
        QLIB_memcpy(chosen, digits, sizeof digits);
        found = true;
        bestSum = sum;
      }
      WORDREV_GetNextMixCase(digits, max, n);
    }
    if (!direct) {
      if (!found) continue;
      for (i32 i = 0; i < n; ++i) {
        // Only entry 0 is overwritten; the chosen alternative also keeps its old place in the
        // list.
        work[i].cand[0].distance = work[i].cand[chosen[i]].distance;
        work[i].cand[0].code = remembered[i];
      }
    }
    i16 total = 0;
    for (i32 i = 0; i < n; ++i) total = to_i16(total + work[i].cand[0].distance);
    const i32 newMean = total * 10 / n;
    if (newMean >= limit || (revised && paths[0].mean < newMean)) continue;
    node = path.head;
    for (i32 i = 0; i < n; ++i, node = node->next) *node->result = work[i];
    path.mean = to_i16(newMean);
    // The revised path moves to the front and the old best takes its slot; for p == 0 the exchange
    // changes nothing.
    const WORDPATH t = paths[0];
    paths[0] = path;
    path = t;
    bestMean = newMean;
    revised = 1;
  }
  return revised;
}
