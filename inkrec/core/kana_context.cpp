// The kana sequence checker and the small-kana fix of a best path.
#include <cstdlib>
#include "core/features.h"
#include "core/int_math.h"
#include "core/kana_tables.h"
#include "core/path_search.h"
#include "core/work_memory.h"
#include "kana/kana_recog.h"

namespace {

// Ascending, ended by 0.
const u16 kBeforeSmallYaHira[] = {0x304D, 0x304E, 0x3057, 0x3058, 0x3061, 0x3062, 0x306B,
                                  0x3072, 0x3073, 0x3074, 0x307F, 0x308A, 0};
const u16 kBeforeSmallYaKata[] = {0x30AD, 0x30AE, 0x30B7, 0x30B8, 0x30C1, 0x30C2, 0x30CB,
                                  0x30D2, 0x30D3, 0x30D4, 0x30DF, 0x30EA, 0};
const u16 kAfterSmallTsu[] = {0x304B, 0x304D, 0x304F, 0x3051, 0x3053, 0x3055, 0x3057, 0x3059, 0x305B, 0x305D, 0x305F,
                              0x3061, 0x3064, 0x3066, 0x3068, 0x3071, 0x3074, 0x3077, 0x307A, 0x307D, 0};

constexpr u16 kHiraKi = 0x304D;
constexpr u16 kKataKi = 0x30AD;
constexpr u16 kHiraKa = 0x304B;
constexpr u16 kSmallTsu = 0x3063;

// Relies on the ascending order to stop at the first entry above code, and on the closing 0 to end
// the walk.
bool in_list(const u16* list, u16 code) {
  for (; *list != 0 && *list <= code; ++list) {
    if (*list == code) return true;
  }
  return false;
}

// The small forms lie two codes apart, as in 0x3083, 0x3085, 0x3087; the full-size forms between
// them do not match.
bool is_small_ya(u16 code, u16 ya) { return code == ya || code == ya + 2 || code == ya + 4; }

// Only the small ya, yu, yo and the small tsu have rules here.
bool small_kana_allowed(u16 p, u16 code) {
  if (is_small_ya(code, 0x3083)) {
    if (p < kHiraKi) return false;
    if (p == kHiraKi) return true;
    if (!in_list(kBeforeSmallYaHira, p)) return false;
  } else if (is_small_ya(code, 0x30E3)) {
    if (p < kKataKi) return false;
    if (p == kKataKi) return true;
    if (!in_list(kBeforeSmallYaKata, p)) return false;
  }
  // After U+3063 only listed hiragana may follow: U+304B passes, U+306A and any katakana fail.
  // U+30C3 as the previous code has no such rule.
  if (p == kSmallTsu) {
    if (code < kHiraKa) return false;
    return in_list(kAfterSmallTsu, code);
  }
  return true;
}

// At the start of a word p is 0, which lies in neither range, so an iteration mark is refused
// there. U+309E also needs a kana that has or already is a marked form: it may follow U+304B but
// not U+306A.
bool iteration_allowed(u16 p, u16 code) {
  const bool hira = p >= 0x3041 && p <= 0x3093;
  const bool kata = p >= 0x30A1 && p <= 0x30F4;
  switch (code) {
    case 0x309D: return hira;
    case 0x309E: return hira && ExistDakuonCode(p) == 1;
    case 0x30FD: return kata;
    case 0x30FE: return kata && ExistDakuonCode(p) == 1;
    default: return true;
  }
}

// Candidate 0's box of a neighbour, or null beyond the path.
const InkRect* cand0_box(const BSEGMENT* node) { return node != nullptr ? &node->result->cand[0].box : nullptr; }

}  // namespace

// The caller owns the context and releases it with KANACTX_Close; null means the allocation
// failed.
KANACTX* KANACTX_Create(u32 mode) {
  KANACTX* ctx = static_cast<KANACTX*>(ZEL_Malloc(sizeof(KANACTX)));
  if (ctx == nullptr) return nullptr;
  ctx->mode = mode;
  ctx->prev = 0;
  return ctx;
}

void KANACTX_BeginCheck(KANACTX* ctx) {
  if (ctx != nullptr) ctx->prev = 0;
}

void KANACTX_Close(KANACTX* ctx) { std::free(ctx); }

i32 KANACTX_Append(KANACTX* ctx, u16 code) {
  if (ctx == nullptr) return 0;
  const u16 p = ctx->prev;
  bool ok = true;
  // The first kana of a word skips the small-kana rules. In mode 0, U+3083 is accepted as the
  // first code or after U+304D, but refused after U+3042.
  if (ctx->mode == 0 && p != 0) ok = small_kana_allowed(p, code);
  ok = ok && iteration_allowed(p, code);
  ctx->prev = code;
  return ok ? 1 : 0;
}

u32 KANAPAIR_GetMaxYStroke(const CvtData* cvt) {
  if (cvt == nullptr) return 0;
  // Bounded by the array size; null data or no strokes also give 0, the same answer as stroke 0.
  const i32 n = cvt->nStrokes < kMaxCvtStrokes ? cvt->nStrokes : kMaxCvtStrokes;
  u32 best = 0;
  for (i32 i = 1; i < n; ++i) {
    if (cvt->strokes[i].box.maxY >= cvt->strokes[best].box.maxY) best = static_cast<u32>(i);
  }
  return best;
}

i16 GetBasicCharSize(const WORDPATH* path) {
  if (path == nullptr) return -1;
  if (path->count < 1) return 0;
  i32 largest = 0;
  const BSEGMENT* node = path->head;
  for (i32 i = 0; i < path->count; ++i, node = node->next) {
    // A count larger than the chain ends here on a null node, so a positive result proves that
    // every counted node has a result list.
    if (node == nullptr || node->result == nullptr) return -1;
    const InkRect& box = node->result->cand[0].box;
    const i32 height = box.bottom + 1 - box.top;
    if (height > largest) largest = height;
  }
  return clamp_i16(largest);
}

i32 IsSmallPos(u16 plain, const InkRect* prevBox, const InkRect* box, const InkRect* nextBox, i32 basicSize) {
  u16 row[4] = {plain, 0, 0, 0};
  if (box == nullptr || basicSize < 1 || !GetSmallKanaInfo(row)) return 0;
  const i32 top = box->top;
  // How far down a neighbour this box starts, in percent of the neighbour;
  // a neighbour without height counts as missing.
  auto depth_in = [top](const InkRect* n) {
    const i32 h = n != nullptr ? n->bottom + 1 - n->top : 0;
    // The value shrinks as the box starts lower: a top of 60 against a neighbour from 0 to 99
    // gives 40, and a top below the neighbour gives 0 or less.
    return h > 0 ? (n->bottom + 1 - top) * 100 / h : 100;
  };
  const i32 hp = depth_in(prevBox);
  const i32 hn = depth_in(nextBox);
  const i32 size = (box->bottom + 1 - top) * 100 / basicSize;
  // Only the sum of position and size is compared, so a low start can make up for a larger box.
  // For U+3064 the limit is 40 + 50 = 90: with a basic size of 100, a box from 60 to 99 beside a
  // neighbour from 0 to 99 scores 40 + 40 = 80 and is small, while a box from 0 to 99 scores 200.
  return (hp < hn ? hp : hn) + size < row[2] + row[3] ? 1 : 0;
}

// Works on the candidate lists of the path in place. A single character is left alone, as it has
// no neighbour to be measured against.
void KANA_ConvBasic2Small(WORDPATH* path) {
  if (path == nullptr || path->head == nullptr || path->head->result == nullptr || path->count == 1) return;
  const i32 basicSize = GetBasicCharSize(path);
  if (basicSize < 1) return;
  // GetBasicCharSize walked the whole path, so every node has its list.
  const BSEGMENT* prev = nullptr;
  BSEGMENT* node = path->head;
  for (i32 i = 0; i < path->count; ++i) {
    // The path ends by its count, so a link beyond the last counted node is not followed.
    BSEGMENT* next = i + 1 < path->count ? node->next : nullptr;
    RCRESULT* list = node->result;
    const u16 code = list->cand[0].code;
    if (GetSmallKana(code) != code &&
        IsSmallPos(code, cand0_box(prev), &list->cand[0].box, cand0_box(next), basicSize)) {
      zelInsertSmallKanaToCand(list, 1);
    }
    prev = node;
    node = next;
  }
}
