/*
 * Reads a block of words grouped by length and looks words up in it by binary search.
 * QDF_SetMemory must prepare a view before QDF_ReadDict will parse a block into it;
 * QDF_IsValidDict then tells whether the bucket offsets make sense. Both lookups go through
 * Search, which picks the bucket from the word's length and compares accent-folded spellings. The
 * view keeps pointers into the caller's block, so the block must outlive it.
 */
#include "core/qdf_dictionary.h"

#include "core/le_read.h"
#include "core/qlib.h"

const u8 _qdfheader[4] = {'Q', 'D', 'W', 'R'};

namespace {

constexpr i32 kHeaderFixed = 8;
constexpr u16 kFoldFirst = 0xC0;
constexpr u16 kFoldLast = 0x17E;

// Plain letters of 0xC0..0x17E; '.' keeps the code (no plain letter).
constexpr char kFoldTable[] =
    "AAAAAA.CEEEEIIII"  // C0
    "DNOOOOO.OUUUUY.."  // D0
    "aaaaaa.ceeeeiiii"  // E0
    "dnooooo.ouuuuy.y"  // F0
    "AaAaAaCcCcCcCcDd"  // 100
    "DdEeEeEeEeEeGgGg"  // 110
    "GgGgHhHhIiIiIiIi"  // 120
    "Ii..JjKk.LlLlLlL"  // 130
    "lLlNnNnNnn..OoOo"  // 140
    "Oo..RrRrRrSsSsSs"  // 150
    "SsTtTtTtUuUuUuUu"  // 160
    "UuUuWwYyYZzZzZz";  // 170
// One letter for each of the 191 codes, so the index in QDF_FoldAccent cannot leave the table.
static_assert(sizeof kFoldTable - 1 == kFoldLast - kFoldFirst + 1);

i32 ReadI32(const u8* p) {
  return static_cast<i32>(static_cast<u32>(ReadU16LE(p)) | (static_cast<u32>(ReadU16LE(p + 2)) << 16));
}

// Three characters of 2 bytes with 1 extra byte take 7 bytes. The extra byte follows the
// characters and is not part of the spelling.
i32 EntrySize(const QDFDICT* view, i32 len) { return len * view->ucCharBytes + view->ucExtraBytes; }

// Sign of query - entry, code units compared as unsigned numbers; both end
// with a 0.
i32 Compare(const u16* query, const u16* entry, bool fold) {
  for (i32 k = 0;; ++k) {
    const u16 a = fold ? QDF_FoldAccent(query[k]) : query[k];
    const u16 b = fold ? QDF_FoldAccent(entry[k]) : entry[k];
    if (a != b) return a > b ? 1 : -1;
    if (a == 0) return 0;
  }
}

// Binary search of a bucket; the exact lookup goes on past a folded match
// by the raw units. out receives the hit's spelling.
i32 Search(const QDFDICT* view, const u16* word, bool exact, u16* out) {
  const i32 len = QLIB_wcslen(word);
  if (len == 0 || len > kQdfMaxWordLen || view->pData == nullptr) return 0;
  if (len > QDF_GetCurMaxWordLen(view)) return 0;
  i32 lo = 0;
  i32 hi = QDF_GetWordCount(view, len) - 1;
  if (hi < 0) return 0;
  const i32 size = EntrySize(view, len);
  const i32 start = view->nOffset[len - 1];
  // With zero bytes per character an entry is shorter than the characters
  // read from it: a probe must still end inside the data area.
  const i32 reads = len * (view->ucCharBytes == 2 ? 2 : 1);
  u16 entry[kQdfMaxWordLen + 1];
  while (lo <= hi) {
    const i32 mid = (lo + hi) / 2;
    // Computed in 64 bits so that a large offset cannot overflow before it is compared.
    if (static_cast<i64>(start) + static_cast<i64>(mid) * size + reads > view->nSize) return 0;
    QDF_DictStrCopy(entry, view->pData + start + mid * size, view->ucCharBytes, len);
    i32 c = Compare(word, entry, true);
    if (c == 0 && exact) c = Compare(word, entry, false);
    if (c == 0) {
      QLIB_memcpy(out, entry, static_cast<u32>((len + 1) * sizeof(u16)));
      return 1;
    }
    if (c > 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return 0;
}

}  // namespace

// É is 0xC9, entry 9 of the table, and folds to E; Æ is 0xC6, whose entry is a dot, and stays
// itself.
u16 QDF_FoldAccent(u16 code) {
  if (code < kFoldFirst || code > kFoldLast) return code;
  const char f = kFoldTable[code - kFoldFirst];
  return f == '.' ? code : static_cast<u16>(static_cast<u8>(f));
}

// Leaves every bucket empty, so lookups find nothing until offsets are filled in.
i32 QDF_SetMemory(QDFDICT* view, const u8* data, i32 size, i32 charBytes, i32 extraBytes) {
  if (view == nullptr || charBytes > 2 || charBytes < 0 || size < 0) return 1;
  view->bReady = 1;
  QLIB_memset(view->nOffset, 0, sizeof view->nOffset);
  view->nTotal = 0;
  view->pData = data;
  view->nSize = size;
  view->ucCharBytes = static_cast<u8>(charBytes);
  view->ucExtraBytes = static_cast<u8>(extraBytes);
  return 0;
}

// Byte 4 must be 1, then come the bytes per character, the longest word length and the extra
// bytes, followed by one offset more than that length. A failure can leave the view partly
// overwritten, so it must not be used after an answer of 1.
i32 QDF_ReadDict(QDFDICT* view, const u8* block, i32 size) {
  if (view == nullptr || block == nullptr || view->bReady == 0) return 1;
  if (size != -1 && size < kHeaderFixed) return 1;
  // Without a length only the fixed header is taken on trust.
  const LeReader in(block, size == -1 ? 0xFFFFFFFFu : static_cast<u32>(size));
  if (QLIB_strncmp(block, _qdfheader, 4) != 0 || block[4] != 1) return 1;
  view->ucCharBytes = block[5];
  if (view->ucCharBytes > 2) return 1;
  const i32 maxLen = block[6];
  if (maxLen > kQdfMaxWordLen) return 1;
  view->ucExtraBytes = block[7];
  if (view->ucExtraBytes > 1) return 1;
  for (i32 i = 0; i <= maxLen; ++i) {
    const u32 at = static_cast<u32>(kHeaderFixed + 4 * i);
    if (!in.Has(at, 4)) return 1;
    view->nOffset[i] = ReadI32(block + at);
  }
  // Lengths beyond the block's longest get empty buckets, since both ends are the same offset.
  for (i32 i = maxLen + 1; i <= kQdfMaxWordLen; ++i) view->nOffset[i] = view->nOffset[maxLen];
  view->nTotal = view->nOffset[maxLen];
  // With a longest length of 3, the four offsets fill bytes 8 to 23 and the data starts at 24.
  const i32 header = 12 + 4 * maxLen;
  view->pData = block + header;
  if (size == -1) {
    view->nSize = view->nTotal;
  } else {
    // The data area must lie wholly inside the block.
    if (size - header < view->nTotal) return 1;
    view->nSize = size - header;
  }
  view->bReady = 1;
  return 0;
}

i32 QDF_IsValidDict(const QDFDICT* view) {
  if (view == nullptr || view->pData == nullptr) return 0;
  if (view->ucCharBytes > 2 || view->ucExtraBytes > 1) return 0;
  if (view->nTotal < 0 || view->nSize < 0 || view->nTotal > view->nSize) return 0;
  for (i32 len = 1; len <= kQdfMaxWordLen; ++len) {
    const i32 from = view->nOffset[len - 1];
    const i32 to = view->nOffset[len];
    if (from < 0 || to < 0 || from > to) return 0;
    const i32 size = EntrySize(view, len);
    // A bucket must hold whole entries: with 7-byte entries, 21 bytes are three words and 20 are
    // refused. An entry size of zero is accepted only for an empty bucket, which also avoids
    // dividing by zero.
    if (size == 0 ? to != from : (to - from) % size != 0) return 0;
  }
  return 1;
}

i32 QDF_GetCurMaxWordLen(const QDFDICT* view) {
  for (i32 len = kQdfMaxWordLen; len >= 1; --len) {
    if (view->nOffset[len] - view->nOffset[len - 1] > 0) return len;
  }
  return 0;
}

i32 QDF_GetWordCount(const QDFDICT* view, i32 len) {
  if (len <= 0 || len > kQdfMaxWordLen) return 0;
  const i32 size = EntrySize(view, len);
  if (size == 0) return 0;
  return (view->nOffset[len] - view->nOffset[len - 1]) / size;
}

// out needs room for len + 1 units. Any width other than 2 is read as one byte per character.
void QDF_DictStrCopy(u16* out, const u8* entry, i32 charBytes, i32 len) {
  for (i32 k = 0; k < len; ++k) {
    out[k] = charBytes == 2 ? ReadU16LE(entry + 2 * k) : entry[k];
  }
  out[len] = 0;
}

i32 QDF_SearchData(const QDFDICT* view, const u16* word) {
  u16 spelling[kQdfMaxWordLen + 1];
  if (view == nullptr || word == nullptr) return 0;
  return Search(view, word, true, spelling);
}

i32 QDF_SearchDataApprox(const QDFDICT* view, const u16* word, u16* out, i32 outUnits) {
  if (view == nullptr || word == nullptr || out == nullptr) return 0;
  // A hit comes from the bucket of the word's own length, so room for the word and its terminator
  // is room for any answer.
  if (QLIB_wcslen(word) + 1 > outUnits) return 0;
  return Search(view, word, false, out);
}
