// The cut by reading for boxes the cutting rules leave weak: letters joined
// by a thin stroke (a cross-bar, a serif, an arch) come apart at the thinnest
// column whose pieces both read well.
#include <algorithm>

#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

constexpr i32 kMinPiece = 3;       // narrowest piece worth a reading (an "i" stem)
constexpr i32 kMaxCandidates = 6;  // thinnest columns tried per box
constexpr u16 kGoodPiece = 30;     // both pieces at least this sure
constexpr u16 kGain = 30;          // and this much surer than the whole
constexpr i32 kMaxDepth = 2;       // three letters at most from one box

i32 ColumnInk(const SplitContext* ctx, const BoundBox& b, i32 x) {
  i32 n = 0;
  const i32 col = x - ctx->originX - 1;
  for (i32 y = b.top + 1; y < b.bottom; y++) {
    const i32 row = y - ctx->originY - 1;
    if (ctx->image[row * ctx->stride + col] < 128) n++;
  }
  return n;
}

bool Letter(const CharCell& c) { return ReadsIn(c, 'a', 'z') || ReadsIn(c, 'A', 'Z'); }

i32 Weakest(const CharCell* items, i32 count) {
  i32 least = 100;
  for (i32 i = 0; i < count; i++) least = std::min<i32>(least, items[i].conf);
  return least;
}

struct Split {
  i32 score = -1;  // the least confidence of the pieces
  i32 n = 0;
  CharCell pieces[kMaxDepth + 1];
};

// The best cut of whole into two or (depth allowing) three sure letters; a
// weak piece beside a sure one is cut again.
Split Best(SplitContext* ctx, const CharCell& whole, i32 depth) {
  Split best;
  const BoundBox& b = whole.box;
  const i32 w = b.right - b.left - 1, h = b.bottom - b.top - 1;
  if (depth >= kMaxDepth || w < 2 * kMinPiece + 1 || w > 255 || 3 * w < h) return best;

  // The columns with the least ink; a stroke through the letters' middle
  // is no joint.
  i32 ink[256] = {};
  i32 least = h;
  for (i32 x = b.left + 1 + kMinPiece; x < b.right - kMinPiece; x++) {
    ink[x - b.left] = ColumnInk(ctx, b, x);
    if (ink[x - b.left] < least) least = ink[x - b.left];
  }
  if (least > h / 4) return best;
  i32 cand[kMaxCandidates];
  i32 n = 0;
  for (i32 x = b.left + 1 + kMinPiece; x < b.right - kMinPiece && n < kMaxCandidates; x++)
    if (ink[x - b.left] == least) cand[n++] = x;

  for (i32 i = 0; i < n; i++) {
    CharCell side[2] = {whole, whole};
    side[0].box.right = static_cast<i16>(cand[i]);
    side[1].box.left = static_cast<i16>(cand[i]);
    Split here;
    here.score = 100;
    for (const CharCell& s0 : side) {
      CharCell s = s0;
      EngCharRecogSeg(ctx, &s);
      const i32 sure = Letter(s) ? s.conf : -1;
      if (sure < kGoodPiece && here.score >= kGoodPiece) {
        const Split sub = Best(ctx, s, depth + 1);
        if (sub.n > 0 && sub.score > sure && here.n + sub.n <= kMaxDepth + 1) {
          for (i32 k = 0; k < sub.n; k++) here.pieces[here.n++] = sub.pieces[k];
          here.score = here.score < sub.score ? here.score : sub.score;
          continue;
        }
      }
      here.pieces[here.n++] = s;
      here.score = here.score < sure ? here.score : sure;
    }
    if (here.score > best.score) best = here;
  }
  if (best.score < kGoodPiece) best.n = 0;
  return best;
}

}  // namespace

i32 CutByConfidence(SplitContext* ctx, i32 index) {
  if (ctx == nullptr || ctx->items == nullptr || ctx->image == nullptr || index < 0 || index >= ctx->count) return 1;
  const CharCell whole = ctx->items[index];
  const BoundBox& b = whole.box;
  if (b.left < ctx->originX || b.right > ctx->originX + ctx->stride + 1 || b.top < ctx->originY) return 1;
  const Split best = Best(ctx, whole, 0);
  if (best.n < 2 || best.score < whole.conf + kGain || ctx->count + best.n - 1 > kSplitItemCapacity) return 1;
  for (i32 i = ctx->count - 1; i > index; i--) ctx->items[i + best.n - 1] = ctx->items[i];
  for (i32 k = 0; k < best.n; k++) ctx->items[index + k] = best.pieces[k];
  ctx->count += best.n - 1;
  return best.n;
}

void MendCuts(SplitContext* ctx, const CharCell& whole) {
  if (ctx == nullptr || ctx->items == nullptr || ctx->count < 1) return;
  for (i32 i = 0; i < ctx->count; i++)
    if (Low(ctx->items[i])) i += CutByConfidence(ctx, i) - 1;
  CharCell own[kSplitItemCapacity] = {};
  own[0] = whole;
  SplitContext alone = *ctx;
  alone.items = own;
  alone.count = 1;
  if (CutByConfidence(&alone, 0) < 2 || Weakest(own, alone.count) <= Weakest(ctx->items, ctx->count)) return;
  std::copy_n(own, alone.count, ctx->items);
  ctx->count = alone.count;
}
