// The segment-sequence recogniser: the ink's symbol string matched by
// dynamic time warping against every template's variants, best first.
#include <cstring>

#include "core/le_read.h"
#include "template/hw_base.h"
#include "template/hw_seg_model.h"

namespace {

using namespace hwseg;

// Scores the ink's symbols against template variants and answers the nearest codes.
// HWZ_RecognizeSeg clears the context, loads the model, builds the symbols and hands over to
// SegRC_FindNNCand, which scores the whole model or a given code list. The best entries pack score
// above template index in one u32 and are sorted at the end. HWX_SegDtwTrace is a separate matcher
// that may skip symbols and reports which ones were paired.
constexpr u32 kDirectionWeight = 3;
constexpr u32 kSkipPerLevel = 240;
constexpr u32 kMaxListCodes = 0xFFFF;
enum Move : u8 { kDiagonal = 1, kVertical = 2, kHorizontal = 3 };

// The low four bits of a symbol pick the direction entry, the high four the length entry: 0x53
// against 0x41 reads direction cell 16 * 3 + 1 = 49 and length cell 16 * 5 + 4 = 84.
u32 Local(const HWSegModel* m, u8 a, u8 b) {
  const u8* t = m->model;
  return kDirectionWeight * t[kDirectionDistance + kLevels * (a & 0xFu) + (b & 0xFu)] +
         t[kLengthDistance + kLevels * (a >> 4) + (b >> 4)];
}

u32 Skip(u8 symbol) { return kSkipPerLevel * ((symbol >> 4) + 1u); }

u32 Min3(u32 a, u32 b, u32 c) {
  const u32 ab = a < b ? a : b;
  return ab < c ? ab : c;
}

// Scores must fit the 16 bits they are packed into; kNoScore itself is stored as 65534.
u32 Capped(u32 v) { return v < kNoScore ? v : kNoScore - 1; }

// Keeps the n best {template, score} entries seen so far.
void KeepBest(HWSegContext* c, u32 n, u32 index, u32 score) {
  const u32 entry = (index & 0xFFFFu) | (Capped(score) << 16);
  if (c->bestCount < n) {
    c->best[c->bestCount++] = entry;
    return;
  }
  u32 worst = 0;
  for (u32 k = 1; k < c->bestCount; ++k) {
    if ((c->best[k] >> 16) > (c->best[worst] >> 16)) worst = k;
  }
  // Strictly smaller, so on equal scores the entry seen earlier stays.
  if ((entry >> 16) < (c->best[worst] >> 16)) c->best[worst] = entry;
}

}  // namespace

u32 HWX_SegDtw(const u8* a, u32 la, const u8* b, u32 lb, const HWSegModel* model, u32 (*work)[256]) {
  if (la == 0 || lb == 0 || lb > kMaxTemplateSymbols) return kNoScore;
  u32* prev = work[0];
  u32* cur = work[1];
  prev[0] = Local(model, a[0], b[0]);
  for (u32 j = 1; j < lb; ++j) prev[j] = prev[j - 1] + Local(model, a[0], b[j]);
  for (u32 i = 1; i < la; ++i) {
    cur[0] = prev[0] + Local(model, a[i], b[0]);
    for (u32 j = 1; j < lb; ++j) {
      const u32 l = Local(model, a[i], b[j]);
      // A diagonal step counts its local cost twice because it advances both strings; otherwise it
      // would be cheaper than the two single steps it replaces.
      cur[j] = Min3(prev[j - 1] + 2 * l, prev[j] + l, cur[j - 1] + l);
    }
    u32* swap = prev;
    prev = cur;
    cur = swap;
  }
  // The first cell weighs 1, single steps 1 and diagonals 2, so the weights on any path add up to
  // la + lb - 1. Lengths 3 and 4 divide by 6, which makes the result a mean local cost comparable
  // between lengths.
  return prev[lb - 1] / (la - 1 + lb);
}

u32 HWX_SegDtwTail(const u8* s, u32 from, u32 to) {
  u32 cost = 0;
  for (u32 k = from; k < to; ++k) cost += Skip(s[k]);
  return cost;
}

u32 HWX_SegDtwTrace(const u8* a, u32 la, const u8* b, u32 lb, const HWSegModel* model, u8 (*path)[2], u32* pathLength) {
  *pathLength = 0;
  if (la == 0 || lb == 0 || la > kMaxSymbols || lb > kMaxTemplateSymbols) return kNoScore;
  // Costs need two rows, but walking back needs the move of every cell. Row 0 and column 0 mean
  // that everything so far was skipped.
  u8 move[kMaxSymbols + 1][kMaxTemplateSymbols + 1];
  u32 rows[2][kMaxTemplateSymbols + 1];
  u32* prev = rows[0];
  u32* cur = rows[1];
  for (u32 j = 0; j <= lb; ++j) {
    prev[j] = HWX_SegDtwTail(b, 0, j);
    move[0][j] = kHorizontal;
  }
  for (u32 i = 1; i <= la; ++i) {
    cur[0] = HWX_SegDtwTail(a, 0, i);
    move[i][0] = kVertical;
    for (u32 j = 1; j <= lb; ++j) {
      const u32 diagonal = prev[j - 1] + 2 * Local(model, a[i - 1], b[j - 1]);
      const u32 vertical = prev[j] + Skip(a[i - 1]);
      const u32 horizontal = cur[j - 1] + Skip(b[j - 1]);
      cur[j] = Min3(diagonal, vertical, horizontal);
      move[i][j] = cur[j] == diagonal ? kDiagonal : (cur[j] == vertical ? kVertical : kHorizontal);
    }
    u32* swap = prev;
    prev = cur;
    cur = swap;
  }
  u32 n = 0;
  // A diagonal move passes both tests below and steps back in both strings. The walk ends when
  // either string is used up; what remains of the other was skipped and gives no pair.
  for (u32 i = la, j = lb; i > 0 && j > 0;) {
    const u8 m = move[i][j];
    if (m == kDiagonal) {
      path[n][0] = static_cast<u8>(i - 1);
      path[n][1] = static_cast<u8>(j - 1);
      ++n;
    }
    if (m != kHorizontal) --i;
    if (m != kVertical) --j;
  }
  // The walk found the pairs last to first, so they are reversed.
  for (u32 k = 0; k < n / 2; ++k) {
    u8 t[2] = {path[k][0], path[k][1]};
    path[k][0] = path[n - 1 - k][0];
    path[k][1] = path[n - 1 - k][1];
    path[n - 1 - k][0] = t[0];
    path[n - 1 - k][1] = t[1];
  }
  *pathLength = n;
  return prev[lb] / (la - 1 + lb);
}

u32 SegRC_GetTmpltScore(const HWSegModel* model, u32 index, const u8* symbols, u32 symbolCount, u32 (*work)[256],
                        u32* variant) {
  *variant = 0;
  if (index >= model->count) return kNoScore;
  const u8* record = model->model + ReadU32LE(model->offsets + 4 * index);
  const u8* v = record + 1;
  u32 best = kNoScore;
  // Stepping by the length byte has no bounds check here; it relies on the records having been
  // checked at load.
  for (u32 k = 0; k < record[0]; ++k, v += 1 + v[0]) {
    const u32 cost = HWX_SegDtw(symbols, symbolCount, v + 1, v[0], model, work);
    if (cost < best) {
      best = cost;
      *variant = k;
    }
  }
  return best;
}

i32 SegRC_CompareDist(const void* a, const void* b) {
  u32 x;
  u32 y;
  std::memcpy(&x, a, 4);
  std::memcpy(&y, b, 4);
  if ((x >> 16) != (y >> 16)) return (x >> 16) < (y >> 16) ? -1 : 1;
  // Equal scores fall back to the lower template index, which gives the sort a definite order.
  return (x & 0xFFFFu) < (y & 0xFFFFu) ? -1 : ((x & 0xFFFFu) > (y & 0xFFFFu) ? 1 : 0);
}

u32 SegRC_FindNNCand(HWSegContext* c, u16* out, u32 n, const u16* codeList) {
  c->bestCount = 0;
  u32 variant = 0;
  if (codeList != nullptr) {
    // Codes the model does not hold are passed over, so fewer than n results can come back.
    for (u32 k = 0; k < kMaxListCodes && codeList[k] != 0; ++k) {
      const i32 index = HWX_FindSegTemplate(&c->model, codeList[k]);
      if (index < 0) continue;
      KeepBest(c, n, static_cast<u32>(index),
               SegRC_GetTmpltScore(&c->model, static_cast<u32>(index), c->symbols, c->symbolCount, c->dtw, &variant));
    }
  } else {
    for (u32 index = 0; index < c->model.count; ++index) {
      KeepBest(c, n, index, SegRC_GetTmpltScore(&c->model, index, c->symbols, c->symbolCount, c->dtw, &variant));
    }
  }
  HW_qsort(c->best, static_cast<i32>(c->bestCount), 4, SegRC_CompareDist);
  for (u32 k = 0; k < c->bestCount; ++k) {
    out[k] = ReadU16LE(c->model.codes + 2 * (c->best[k] & 0xFFFFu));
    // Scores follow directly after the codes found, not at n: with 3 results they sit in out[3] to
    // out[5]. The caller needs room for 2 * n values.
    out[c->bestCount + k] = static_cast<u16>(c->best[k] >> 16);
  }
  return c->bestCount;
}

i32 HWZ_RecognizeSeg(HWSegContext* context, const u8* model, const u16* ink, u16* out, u32 n, const u16* codeList) {
  if (context == nullptr || ink == nullptr || out == nullptr || n < 1 || n > kMaxCands) return -1;
  std::memset(context, 0, sizeof *context);
  // Set after the clearing above, which would wipe it. Symbols carry four direction bits, which 16
  // levels fill exactly.
  context->levels16 = 1;
  if (HWX_LoadSegModel(model, &context->model) != 0) return -13;
  if (HWX_SegFeatures(ink, context) == 0) return 0;
  return static_cast<i32>(SegRC_FindNNCand(context, out, n, codeList));
}
