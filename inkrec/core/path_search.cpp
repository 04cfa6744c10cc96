/*
 * Finds the cheapest ways to cut each word into characters and writes the best one into the line's
 * results. WORD_MATRIX2RCRESULT first runs WORD_FindNthPath on every word, which grows partial
 * paths in a list sorted by mean cost, gathers complete ones in _udPaths, then ranks and revises
 * them. It then copies each word's first path with WORD_BSEGMENT2RCRESULT. Paths are circles of
 * nodes that borrow their results from the matrix, so the matrix must outlive the copying. The
 * path buffers stay in _pudBSegment until WORD_FreeSentenceLattice.
 */
#include "core/path_search.h"

#include <cstdlib>

#include "core/baseline.h"
#include "core/int_math.h"
#include "core/kana_tables.h"
#include "core/qlib.h"
#include "core/work_memory.h"

// Scratch for the word being searched. After WORD_FindNthPath returns, its buffer owns the heads
// it kept and the others are freed, so these entries must not be followed or freed again.
WORDPATH _udPaths[kMaxPaths];
// Set to -1 when a node cannot be allocated. WORD_NextExpansion clears it on entry, so a failure
// has to be looked at before the next expansion.
i16 _nError = 0;
i32 _nBestJasoEmoScore = 32767;

namespace {

constexpr i32 kMaxSearchList = 100;
constexpr u32 kMixScripts = 0x3;
constexpr u32 kHangulSyllables = 0x30;
constexpr u32 kLoneJamo = RM_JASO_CONSONANT | RM_JASO_VOWEL;
constexpr u32 kKana = RM_HIRAGANA | RM_KATAKANA;
constexpr i32 kShortPathMargin = 15;
constexpr i32 kPerCharPenalty = 8;

// Gives 0 to 3. Two or more groups bring in the mixed-script scoring in WORD_FindNthPath; with one
// or none, a slightly worse path with fewer characters may win instead.
i32 ScriptGroups(const RCCONTEXT* ctx) {
  return ((ctx->nMixMode & kMixScripts) ? 1 : 0) + ((ctx->nRecMode & kHangulSyllables) ? 1 : 0) +
         ((ctx->nRecMode & kLoneJamo) ? 1 : 0);
}

void FreeNode(CANDSTR* node) {
  WORD_FreeBSEGMENT(node->path);
  std::free(node);
}

}  // namespace

// The sort key is the mean cost per character, rounded down: score 50 over 3 characters gives 16.
// A zero count is set to 1 in the node itself to keep the division defined.
i16 WORD_GetNCLinCANDSTR(CANDSTR* node) {
  if (node == nullptr) return 32767;
  if (node->count == 0) node->count = 1;
  return static_cast<i16>(node->score / node->count);
}

// Takes over node, which may already be freed on return, so the caller must go on with the
// returned list only. Equal keys go behind the ones already there.
CANDSTR* WORD_InsertionSort(CANDSTR* list, CANDSTR* node) {
  if (list == nullptr) return node;
  const i32 key = WORD_GetNCLinCANDSTR(node);
  if (key < WORD_GetNCLinCANDSTR(list)) {
    node->next = list;
    return node;
  }
  CANDSTR* prev = list;  // node number index, from 1
  for (i32 index = 1;; ++index) {
    if (index == kMaxSearchList) {
      // The list is full of better paths: drop the newcomer and the tail.
      FreeNode(node);
      CANDSTR* ninetyNinth = list;
      // After 98 steps this stands on node 99, so the list is cut to 99 entries.
      for (i32 i = 1; i < kMaxSearchList - 1; ++i) ninetyNinth = ninetyNinth->next;
      WORD_FreeCANDSTR(ninetyNinth->next);
      ninetyNinth->next = nullptr;
      return list;
    }
    if (prev->next == nullptr || WORD_GetNCLinCANDSTR(prev->next) > key) {
      node->next = prev->next;
      prev->next = node;
      return list;
    }
    prev = prev->next;
  }
}

i32 WORD_FreeCANDSTR(CANDSTR* list) {
  while (list != nullptr) {
    CANDSTR* next = list->next;
    FreeNode(list);
    list = next;
  }
  return 1;
}

// Returns the new node, or prev itself when memory runs out; callers detect the failure by
// comparing the two. A first node points to itself, which keeps even a one-character path a
// circle.
BSEGMENT* WORD_InsertBSEGMENT(BSEGMENT* prev, i32 first, i32 last, RCRESULT* result) {
  auto* node = static_cast<BSEGMENT*>(ZEL_Calloc(1, sizeof(BSEGMENT)));
  if (node == nullptr) {
    _nError = -1;
    return prev;
  }
  node->first = to_i16(first);
  node->last = to_i16(last);
  node->result = result;
  if (prev == nullptr) {
    node->next = node;
  } else {
    node->next = prev->next;
    prev->next = node;
  }
  return node;
}

// The returned node is the twin of the one passed in, not of the path's first character. Given the
// last node C of A-B-C, it returns the copy of C, whose next is the copy of A.
BSEGMENT* WORD_CopyBSEGMENT(const BSEGMENT* node) {
  if (node == nullptr) return nullptr;
  BSEGMENT* copy = nullptr;
  BSEGMENT* tail = nullptr;
  const BSEGMENT* from = node;
  do {
    BSEGMENT* added = WORD_InsertBSEGMENT(tail, from->first, from->last, from->result);
    if (added == tail) {
      WORD_FreeBSEGMENT(copy);
      return nullptr;
    }
    if (copy == nullptr) copy = added;
    tail = added;
    from = from->next;
  } while (from != node);
  return copy;
}

// Starts behind node and frees node last, because its address is what ends the walk. The results
// the nodes point to are left alone.
i32 WORD_FreeBSEGMENT(BSEGMENT* node) {
  if (node == nullptr) return 0;
  BSEGMENT* at = node->next;
  while (at != node) {
    BSEGMENT* next = at->next;
    std::free(at);
    at = next;
  }
  std::free(node);
  return 1;
}

i32 WORD_FreeBSEGMENTlst(BSEGMENT** buffer, i32 nPaths) {
  if (buffer == nullptr) return 0;
  for (i32 i = 0; i < nPaths && buffer[i] != nullptr; ++i) WORD_FreeBSEGMENT(buffer[i]);
  std::free(buffer);
  return 1;
}

void WORD_FreeSentenceLattice() {
  WORD_FreeBlock(_pudBasicBlock);
  _pudBasicBlock = nullptr;
  // The matrices may go before the paths, since freeing a path never looks at the results it
  // points to.
  WORD_FreeMATRIXLST(_udMList, _nWordCount);
  for (i32 k = 0; k < _nWordCount && k < kMaxWords; ++k) {
    WORD_FreeBSEGMENTlst(_pudBSegment[k], _udRecParam.nPaths);
    _pudBSegment[k] = nullptr;
  }
}

// Follows the matrix's choices backwards and prepends each segment. With end 4, a choice of 3
// gives segment 3..4, then a choice of 0 gives 0..2 and ends the walk. The rank y counts for the
// last segment only; every earlier one uses rank 1.
BSEGMENT* WORD_MakeBSEGMENTlist(MCELL* cells, BSEGMENT* list, i32 end, i32 y, i32 n) {
  BSEGMENT* first = list;
  BSEGMENT* last = nullptr;
  while (end >= 0) {
    const i32 g = WORD_GetRowNthgrade(cells, end, y, n);
    y = 1;
    // A choice outside the prefix would loop; the pass never writes one.
    if (g < 0 || g > end) break;
    auto* node = static_cast<BSEGMENT*>(ZEL_Calloc(1, sizeof(BSEGMENT)));
    if (node == nullptr) {
      _nError = -1;
      break;
    }
    node->first = to_i16(g);
    node->last = to_i16(end);
    node->result = WORD_Cell(cells, g, end, n)->result;
    node->next = first;
    first = node;
    if (last == nullptr) last = node;
    if (g == 0) break;
    end = g - 1;
  }
  if (last != nullptr) last->next = first;
  return first;
}

// Reads only buffer[0]. The answer 0 tells the caller to stop, either with *pos at 0 for an unread
// line or with *pos at the limit for a full one.
i32 WORD_BSEGMENT2RCRESULT(BSEGMENT** buffer, i32, RCRESULT* results, i32* pos, i32 maxPositions) {
  // A word without a path, or a character of it without a reading (a
  // stroke too long to read, a segment nothing matched), leaves the line
  // unread: the positions before it would pass a shortened line as read.
  if (buffer == nullptr || buffer[0] == nullptr) {
    *pos = 0;
    return 0;
  }
  const BSEGMENT* node = buffer[0];
  do {
    if (*pos >= maxPositions) return 0;
    if (node->result == nullptr || node->result->nCand == 0) {
      *pos = 0;
      return 0;
    }
    results[*pos] = *node->result;
    ++*pos;
    // A full result takes no further character, nor a space.
    if (*pos >= maxPositions) return 0;
    node = node->next;
  } while (node != buffer[0]);
  return 1;
}

// Adds one new partial path for each readable segment that begins at block start. A path with
// score 30 over 2 characters and a segment of distance 20 becomes score 50 over 3.
CANDSTR* WORD_NextExpansion(CANDSTR* list, MCELL* cells, i32 start, i32 score, i32 count, BSEGMENT* path, i32 n) {
  _nError = 0;
  if (cells == nullptr || start >= n) return list;
  for (i32 j = start; j < n; ++j) {
    RCRESULT* result = WORD_Cell(cells, start, j, n)->result;
    if (result == nullptr) continue;
    const i32 d = result->cand[0].distance;
    // The sum is held to kImpossibleDist before it is narrowed to 16 bits below.
    if (d == kImpossibleDist || score + d > kImpossibleDist) continue;
    auto* node = static_cast<CANDSTR*>(ZEL_Calloc(1, sizeof(CANDSTR)));
    // Each expansion gets its own copy of the path, because the caller frees the original.
    // Inserting behind the copied last node makes the new node the last one, with its next at the
    // first character.
    BSEGMENT* copy = WORD_CopyBSEGMENT(path);
    const bool copied = path == nullptr || copy != nullptr;
    BSEGMENT* extended = copied ? WORD_InsertBSEGMENT(copy, start, j, result) : nullptr;
    if (node == nullptr || extended == nullptr || extended == copy) {
      _nError = -1;
      std::free(node);
      // The copy's circle holds the new node once it was had; the first
      // expansion's new node has no copy around it.
      WORD_FreeBSEGMENT(extended != nullptr ? extended : copy);
      return list;
    }
    node->nextBlock = to_i16(j + 1);
    node->score = to_i16(score + d);
    node->count = to_i16(count + 1);
    node->path = extended;
    list = WORD_InsertionSort(list, node);
  }
  return list;
}

BSEGMENT** WORD_FindNthPath(const RCCONTEXT* ctx, MCELL* cells, const CFORM* cform, i32 n, i32 nPaths) {
  if (cells == nullptr || nPaths < 1) return nullptr;
  auto* buffer = static_cast<BSEGMENT**>(ZEL_Calloc(static_cast<size_t>(nPaths) + 1, sizeof(BSEGMENT*)));
  if (buffer == nullptr) return nullptr;
  CANDSTR* list = nullptr;
  i32 k = 0;
  // A single path needs no search: the list stays empty, k stays 0, and the path is read straight
  // from the matrix below.
  if (nPaths != 1) list = WORD_NextExpansion(nullptr, cells, 0, 0, 0, nullptr, n);
  const i32 groups = ScriptGroups(ctx);
  while (list != nullptr && k < kMaxPaths) {
    CANDSTR* head = list;
    if (head->nextBlock < n && _nError == 0) {
      // The head is left out of the list passed on but must live until the call is over, as its
      // path is being copied.
      list = WORD_NextExpansion(head->next, cells, head->nextBlock, head->score, head->count, head->path, n);
      FreeNode(head);
      continue;
    }
    list = head->next;
    if (head->path == nullptr) {
      std::free(head);
      break;
    }
    const i32 count = head->count == 0 ? 1 : head->count;
    // Means here are ten times the list's key and keep one more digit: 50 over 3 gives 166. With
    // mixed scripts the penalty adds 8 * 3 = 24, making 190.
    i32 mean = head->score * 10 / count;
    if (_nError == 0 && groups >= 2) {
      if (count > 1) mean = CalcJasoEmoPath(ctx, head, mean, k);
      mean += kPerCharPenalty * count;
    }
    // path is the last node, so its next is the first character. Ownership of the circle moves to
    // _udPaths, which is why only the list node is freed.
    _udPaths[k] = {head->path->next, to_i16(count), to_i16(mean > 32767 ? 32767 : mean)};
    std::free(head);
    ++k;
  }
  if (k == 0) {
    WORD_FreeCANDSTR(list);
    buffer[0] = WORD_MakeBSEGMENTlist(cells, nullptr, n - 1, 1, n);
    return buffer;
  }
  const i32 m = k < nPaths ? k : nPaths;
  // Paths complete in the order of the search, not of their final means, so they are ranked again.
  // Only the first m places are put in order.
  for (i32 i = 0; i < m; ++i) {
    for (i32 j = i + 1; j < k; ++j) {
      if (_udPaths[j].mean < _udPaths[i].mean) {
        const WORDPATH t = _udPaths[i];
        _udPaths[i] = _udPaths[j];
        _udPaths[j] = t;
      }
    }
  }
  for (i32 i = 0; i < m; ++i) buffer[i] = _udPaths[i].head;
  if (_nError == 0) {
    i32 revised = 0;
    if (ctx->nRecMode & kKana) KANA_ConvBasic2Small(_udPaths);
    if (_nError == 0 && (ctx->nRecMode & RM_LETTERS)) ARPOST_BaseLinePostProcess(ctx, _udPaths, cform);
    if (_nError == 0) revised = WORD_CheckWordRevision(ctx, _udPaths, k);
    if (_nError != 0) revised = 0;
    // A revision may have changed the heads in _udPaths, so the buffer is filled again.
    if (revised) {
      for (i32 i = 0; i < m; ++i) buffer[i] = _udPaths[i].head;
    }
    // Prefers fewer characters when the means are close: 166 over 3 characters against 178 over 2
    // differ by 12, within 15, so the second path moves to the front.
    if (groups <= 1 && !revised && k > 1 && m > 1 && _udPaths[1].mean - _udPaths[0].mean <= kShortPathMargin &&
        _udPaths[1].count < _udPaths[0].count) {
      BSEGMENT* t = buffer[0];
      buffer[0] = buffer[1];
      buffer[1] = t;
    }
  }
  for (i32 i = m; i < k; ++i) WORD_FreeBSEGMENT(_udPaths[i].head);
  WORD_FreeCANDSTR(list);
  return buffer;
}

i16 WORD_MATRIX2RCRESULT(const RCCONTEXT* ctx, MATRIXLST* mlist, i32 nWords, RCRESULT* results, i32 maxPositions) {
  if (nWords < 1) return 0;
  const i32 words = nWords < kMaxWords ? nWords : kMaxWords;
  for (i32 w = 0; w < words; ++w) {
    // Works on a copy of the context, so dropping the lone jamo modes for a word with pieces does
    // not carry over to the next word.
    RCCONTEXT word = *ctx;
    if (mlist[w].pieces) word.nRecMode &= ~kLoneJamo;
    _pudBSegment[w] = WORD_FindNthPath(&word, mlist[w].cell, mlist[w].cform, mlist[w].nBlock, _udRecParam.nPaths);
  }
  i32 pos = 0;
  for (i32 w = 0; w < words; ++w) {
    if (!WORD_BSEGMENT2RCRESULT(_pudBSegment[w], _udRecParam.nPaths, results, &pos, maxPositions)) break;
    if (w + 1 == words) break;
    if (ctx->nRecMode & RM_WORDSPACE) {
      // There is room for the space, because a copy that fills the results answers 0 and has
      // already left the loop. Its box starts one unit right of the previous character.
      RCRESULT* space = &results[pos];
      space->nCand = 1;
      space->cand[0].code = 0x20;
      if (pos > 0) {
        const InkRect& prev = results[pos - 1].cand[0].box;
        space->cand[0].box = {prev.top, to_i16(prev.right + 1), to_i16(prev.right + 2), prev.bottom};
      }
      ++pos;
    }
    if (pos >= maxPositions) break;
  }
  return to_i16(pos);
}
