// Re-reading one piece of the patch, and the cuts that several rules share.
#include <cstring>

#include "classify/eng_classifier.h"
#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

// One profile pair (first and last ink along one axis) of the ink the
// classifier cut out, laid back over the n positions of the piece.
void PlaceProfiles(i16* first, i16* last, i32 shift, i32 inkCount, i32 n, i32 valueShift, i32 emptyFirst) {
  // Scratch arrays are needed because source and target are the same: with a shift of 3, writing
  // position 3 in place would destroy the value position 6 still needs.
  i16 f[256] = {};
  i16 l[256] = {};
  for (i32 i = 0; i < n; i++) {
    const i32 k = i - shift;
    const bool ink = k >= 0 && k < inkCount && last[k] >= 0;
    f[i] = static_cast<i16>(ink ? first[k] + valueShift : emptyFirst);
    l[i] = static_cast<i16>(ink ? last[k] + valueShift : -1);
  }
  std::memcpy(first, f, sizeof f);
  std::memcpy(last, l, sizeof l);
}

void ShiftNotches(i16* pos, u8 count, i32 shift) {
  for (i32 i = 0; i < count && i < 8; i++) pos[i] = static_cast<i16>(pos[i] + shift);
}

// The classifier measures the ink it cut out of the piece, while the rules
// count columns and rows from the piece's own edges: move the record back by
// where the ink began, blank columns and rows reading as empty.
void ToPieceFrame(const CharRecogContext* rc, CharRecogRecord* rec, i32 w, i32 h) {
  // The column-indexed pair moves by dx with its row values by dy, and the row-indexed pair the
  // other way round. An empty column gets first = h and last = -1.
  const i32 dx = rc->inkLeft, dy = rc->inkTop;
  if (dx == 0 && dy == 0 && rc->width == w && rc->height == h) return;
  PlaceProfiles(rec->firstInkRow, rec->lastInkRow, dx, rc->width, w, dy, h);
  PlaceProfiles(rec->firstInkCol, rec->lastInkCol, dy, rc->height, h, dx, w);
  ShiftNotches(rec->downPos, rec->downCount, dx);
  ShiftNotches(rec->upPos, rec->upCount, dx);
  ShiftNotches(rec->leftPos, rec->leftCount, dy);
  ShiftNotches(rec->rightPos, rec->rightCount, dy);
}

}  // namespace

// Clears the item and the record's notch counts before any check, so a piece refused for its size
// or place reads as code 0 with confidence 0. Otherwise the record afterwards describes this
// piece, until the next read.
void EngCharRecogSeg(SplitContext* ctx, CharCell* item) {
  std::memset(item->code, 0, sizeof item->code);
  item->conf = 0;
  item->nCand = 0;
  CharRecogRecord* rec = ctx->recogRecord;
  rec->code[0] = 0;
  rec->conf = 0;
  rec->nCand = 0;
  rec->downCount = rec->upCount = rec->leftCount = rec->rightCount = 0;

  const BoundBox& b = item->box;
  // Both bounds lie outside the piece: left 10 and right 31 hold 20 columns. Pixels start at left
  // - originX, so right = originX + stride + 1 still ends on the row's last pixel.
  const i32 w = b.right - b.left - 1;
  const i32 h = b.bottom - b.top - 1;
  if (h <= 0 || w <= 0 || h > 192 || w > 255) return;
  if (b.left < ctx->originX || b.top < ctx->originY || b.right > ctx->originX + ctx->stride + 1) return;

  CharRecogContext* rc = ctx->recogContext;
  const u8* src = ctx->image + static_cast<size_t>(b.top - ctx->originY) * ctx->stride + (b.left - ctx->originX);
  for (i32 y = 0; y < h; y++)
    std::memcpy(rc->image + static_cast<size_t>(y) * w, src + static_cast<size_t>(y) * ctx->stride, w);
  rc->width = w;
  rc->height = h;
  rc->inkLeft = 0;
  rc->inkTop = 0;
  RecogEng(rc, rec);
  ToPieceFrame(rc, rec, w, h);

  // At most four codes are copied, while nCand keeps the classifier's count and may be larger.
  const i32 n = rec->nCand < 4 ? rec->nCand : 4;
  for (i32 i = 0; i < n; i++) item->code[i] = rec->code[i];
  item->conf = rec->conf;
  item->nCand = rec->nCand;
}

namespace {

bool InsidePatch(const SplitContext* ctx, i32 x) { return ctx->originX < x && x < ctx->originX + ctx->stride; }

// Item index becomes the pieces left of and right of x, both re-read.
void CutPair(SplitContext* ctx, i32 index, const CharCell& whole, i32 x) {
  // x bounds both pieces, so one column goes to neither: bounds 10 and 31 cut at 20 turn 20
  // columns into 9 and 10.
  CharCell& a = ctx->items[index];
  CharCell& b = ctx->items[index + 1];
  a = whole;
  b = whole;
  a.box.right = static_cast<i16>(x);
  b.box.left = static_cast<i16>(x);
  EngCharRecogSeg(ctx, &a);
  EngCharRecogSeg(ctx, &b);
}

// Opens one slot after index.
void MakeRoom(SplitContext* ctx, i32 index) {
  for (i32 i = ctx->count; i > index; i--) ctx->items[i] = ctx->items[i - 1];
  ctx->count++;
}

}  // namespace

void BreakInOnePos(SplitContext* ctx, i32 index, i32 x) {
  if (!InsidePatch(ctx, x) || ctx->count > kSplitItemCapacity - 1) return;
  const CharCell whole = ctx->items[index];
  MakeRoom(ctx, index);
  CutPair(ctx, index, whole, x);
  CharCell* left = &ctx->items[index];
  CharCell* right = &ctx->items[index + 1];
  // The second try doubles the left piece's width: left 10 and x = 16 give 5 columns, x2 = 21
  // gives 10. It replaces the first cut without comparing them.
  if (Reads(*left, ")") && right->conf <= 50) {
    const i32 x2 = 2 * x - whole.box.left - 1;
    if (x2 < whole.box.right) CutPair(ctx, index, whole, x2);
  }
  if (Reads(*left, "0") && Reads(*right, "D")) {
    const bool afterDigitLike =
        index > 0 && (ReadsIn(ctx->items[index - 1], '0', '9') || Reads(ctx->items[index - 1], "Ilt"));
    if (!afterDigitLike) {
      left->code[0] = 'c';
      right->code[0] = 'o';
    }
  }
}

void BreakInTwoPos(SplitContext* ctx, i32 index, i32 x1, i32 x2) {
  if (!InsidePatch(ctx, x1) || !InsidePatch(ctx, x2) || ctx->count > kSplitItemCapacity - 1) return;
  const CharCell whole = ctx->items[index];
  MakeRoom(ctx, index);

  CharCell p = whole, q = whole;
  p.box.right = static_cast<i16>(x1);
  q.box.left = static_cast<i16>(x1);
  EngCharRecogSeg(ctx, &p);
  EngCharRecogSeg(ctx, &q);
  const auto storeFirst = [&] {
    ctx->items[index] = p;
    ctx->items[index + 1] = q;
  };
  if (Reads(q, "YV4y") && (q.conf > 50 || p.conf > 75)) return storeFirst();
  const CharRecogRecord* rec = ctx->recogRecord;
  // q was read last, so the notch counts in the record are those of q.
  if (!Reads(q, "YV4y") && Reads(p, "a") && p.conf > 75 && q.box.right - q.box.left > p.box.right - p.box.left &&
      rec->leftCount == 1 && rec->rightCount == 1) {
    // "a", "x", ":" of a ratio; a full list keeps the first cut.
    if (ctx->count > kSplitItemCapacity - 1) return storeFirst();
    MakeRoom(ctx, index + 1);
    CharCell mid = whole, last = whole;
    mid.box.left = static_cast<i16>(x1);
    mid.box.right = static_cast<i16>(x2);
    mid.code[0] = 'x';
    mid.conf = 100;
    last.box.left = static_cast<i16>(x2);
    last.code[0] = ':';
    last.conf = 100;
    ctx->items[index] = p;
    ctx->items[index + 1] = mid;
    ctx->items[index + 2] = last;
    return;
  }

  CutPair(ctx, index, whole, x2);
  const i32 c1 = ctx->items[index].conf, c2 = ctx->items[index + 1].conf;
  if (c1 > 50 && Reads(ctx->items[index], "KVkU")) return;
  // When both cuts read above 25 on both sides the higher sum wins and a tie keeps x2: 60 + 40
  // loses to 70 + 45.
  if (c1 > 25 && c2 > 25) {
    if (p.conf <= 25 || q.conf <= 25) return;
    if (c1 + c2 < p.conf + q.conf) storeFirst();
    return;
  }
  if (p.conf > 25 && q.conf > 25) return storeFirst();
  // Neither cut reads above 25 on both sides. Three pieces are stored however they read; without
  // room for them the x2 cut stays.
  if (x1 < x2 && ctx->count <= kSplitItemCapacity - 1) {
    MakeRoom(ctx, index + 1);
    CharCell a = whole, m = whole, z = whole;
    a.box.right = static_cast<i16>(x1);
    m.box.left = static_cast<i16>(x1);
    m.box.right = static_cast<i16>(x2);
    z.box.left = static_cast<i16>(x2);
    EngCharRecogSeg(ctx, &a);
    EngCharRecogSeg(ctx, &m);
    EngCharRecogSeg(ctx, &z);
    ctx->items[index] = a;
    ctx->items[index + 1] = m;
    ctx->items[index + 2] = z;
  }
}

// Works on the last item, whose reading must still be in the record. Returns 100 once a cut
// position is found, even if BreakInOnePos declines it.
i32 Segment_L(SplitContext* ctx) {
  const i32 index = ctx->count - 1;
  const SegFrame f(ctx, index);
  const CharRecogRecord* rec = ctx->recogRecord;
  const i32 w = f.w, h = f.h, q = h / 4;
  i32 i = w - 2;
  bool found = false;
  // Walks left from the right edge to a column whose top ink is at least two rows higher than in
  // one of the two columns before it. A column starting at row h/4 or lower ends the search
  // without a cut.
  for (; i > w / 2; i--) {
    const i32 here = FirstInkRow(rec, i, h);
    if (here >= q) return -1;
    if (here < FirstInkRow(rec, i - 1, h) - 1 || here < FirstInkRow(rec, i - 2, h) - 1) {
      found = true;
      break;
    }
  }
  if (!found || i - 2 == 0 || 3 * w / 4 <= 0) return -1;
  i32 j = 1;
  for (; j <= 3 * w / 4; j++)
    if (LastInkRow(rec, j) > q + LastInkRow(rec, j + 1)) break;
  if (j > 3 * w / 4) return -1;
  // With w = 20, j = 8 cuts at L + 9, while j = 3 is too near the left edge and the cut goes to L
  // + i - 2.
  BreakInOnePos(ctx, index, j + 1 > w / 4 ? f.L + j + 1 : f.L + i - 2);
  return 100;
}
