/*
 * Answers word lookups against a single shared parse, _udMainDict, which each lookup first
 * rebuilds from _pMainDict through LoadCurrent. When that load fails, lookups report no match and
 * the longest word length is 0. The accent-insensitive search works on raw codes, and
 * WORD_CheckWordApproxInDict wraps it to gather codes from a path and write the spelling back.
 */
#include "core/zel_dict.h"

#include <cstdlib>

#include "core/engine_state.h"
#include "core/path_search.h"
#include "core/qlib.h"
#include "core/work_memory.h"

QDFDICT _udMainDict;

namespace {

// Drops the top bit, so a mask with only that bit set counts as no language.
constexpr u32 kLowLanguageBits = 0x7FFFFFFF;

i32 LoadCurrent() { return zelLoadMainDict(_pMainDict, _nMainDictSize); }

}  // namespace

i32 zelLoadMainDict(const u8* block, u32 size) {
  if (block == nullptr) return 0;
  const i32 length = size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<i32>(size);
  // A trial parse: _udMainDict is reset only after the block has proved valid.
  QDFDICT scratch;
  QDF_SetMemory(&scratch, nullptr, 0, 2, 0);
  if (QDF_ReadDict(&scratch, block, length) != 0 || !QDF_IsValidDict(&scratch)) return 0;
  QDF_SetMemory(&_udMainDict, nullptr, 0, 2, 0);
  QDF_ReadDict(&_udMainDict, block, length);
  return 1;
}

i32 zelCloseAllDict() { return QDF_SetMemory(&_udMainDict, nullptr, 0, 2, 0); }

i32 zelCheckWordInDict(const RCCONTEXT*, const u16* word) {
  if (!LoadCurrent()) return 0;
  return QDF_SearchData(&_udMainDict, word);
}

i32 GetDictMaxWordLen(const RCCONTEXT*) {
  if (!LoadCurrent()) return 0;
  return QDF_GetCurMaxWordLen(&_udMainDict);
}

i32 zelCheckWordInDictApprox(const RCCONTEXT* ctx, u16* word, i32 length) {
  if (ctx == nullptr || ctx->nEuroLang1 == 0 || word == nullptr || length < 0) return 0;
  // One unit more than the word, for the terminator; only length units are copied back.
  auto* spelling = static_cast<u16*>(ZEL_Malloc(static_cast<size_t>(length + 1) * sizeof(u16)));
  if (spelling == nullptr) return 0;
  i32 found = 0;
  if (LoadCurrent() && QDF_SearchDataApprox(&_udMainDict, word, spelling, length + 1)) {
    QLIB_memcpy(word, spelling, static_cast<u32>(length) * sizeof(u16));
    found = 1;
  }
  std::free(spelling);
  return found;
}

i32 WORD_CheckWordApproxInDict(const RCCONTEXT* ctx, BSEGMENT* path, i32 length, i32 maxLength) {
  if (ctx == nullptr || path == nullptr) return 0;
  if ((ctx->nRecMode & RM_LETTERS) == 0 || (ctx->nEuroLang1 & kLowLanguageBits) == 0) return 0;
  if (length < 2 || length > maxLength) return 0;
  auto* word = static_cast<u16*>(ZEL_Calloc(static_cast<size_t>(length + 1), sizeof(u16)));
  if (word == nullptr) return 0;
  i32 found = 0;
  BSEGMENT* node = path;
  i32 i = 0;
  // A node without a result stops the copy short, so i != length and no lookup is made. The zeroed
  // buffer already ends the word.
  for (; i < length && node->result != nullptr; ++i, node = node->next) word[i] = node->result->cand[0].code;
  if (i == length && zelCheckWordInDictApprox(ctx, word, length)) {
    node = path;
    for (i = 0; i < length; ++i, node = node->next) node->result->cand[0].code = word[i];
    found = 1;
  }
  std::free(word);
  return found;
}
