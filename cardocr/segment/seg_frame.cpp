/*
 * Gives the cutting rules a fixed view of one item and the means to try pieces of it before
 * changing the list. The constructor copies the item and its notch positions, because each later
 * read overwrites the one record in the context. Pieces are copies with new bounds, read through
 * EngCharRecogSeg, and reach the list only when stored. Storing ends the list after the new
 * pieces, so anything behind the item is dropped. Weak pieces can go back to SegmentEngChar, which
 * may cut them further.
 */
#include "segment/seg_frame.h"

#include <cstring>

#include "segment/splitter.h"

SegFrame::SegFrame(SplitContext* context, i32 at) : ctx(context), index(at) {
  item = ctx->items[index];
  L = item.box.left;
  R = item.box.right;
  w = R - L - 1;
  h = item.box.bottom - item.box.top - 1;
  E = R - L;
  const CharRecogRecord* rec = ctx->recogRecord;
  T = rec->downCount;
  B = rec->upCount;
  std::memcpy(down, rec->downPos, sizeof down);
  std::memcpy(up, rec->upPos, sizeof up);
}

CharCell SegFrame::Piece(i32 a, i32 b) const {
  CharCell p = item;
  p.box.left = static_cast<i16>(L + a);
  p.box.right = static_cast<i16>(L + b);
  return p;
}

CharCell SegFrame::Read(i32 a, i32 b) const {
  CharCell p = Piece(a, b);
  EngCharRecogSeg(ctx, &p);
  return p;
}

CharCell SegFrame::ReadAbs(i32 x0, i32 x1) const { return Read(x0 - L, x1 - L); }

void SegFrame::Reread(CharCell& piece) const { EngCharRecogSeg(ctx, &piece); }

CharCell SegFrame::Fixed(i32 a, i32 b, u16 code) const {
  CharCell p = Piece(a, b);
  p.code[0] = code;
  p.conf = 100;
  p.nCand = 1;
  return p;
}

void SegFrame::CutFarQuarter(CharCell& piece) const {
  // h is the item's height, not the piece's, so repeating this does not shorten the piece again: h
  // = 40 always puts the bottom at top + 30.
  piece.box.bottom = static_cast<i16>(piece.box.top + 3 * h / 4);
  Reread(piece);
}

void SegFrame::LowerTop(CharCell& piece, i32 k) const {
  piece.box.top = static_cast<i16>(piece.box.top + k);
  Reread(piece);
}

bool SegFrame::Store(std::initializer_list<CharCell> pieces) const {
  const i32 n = static_cast<i32>(pieces.size());
  if (index + n > kSplitItemCapacity) return false;
  i32 slot = index;
  for (const CharCell& p : pieces) ctx->items[slot++] = p;
  ctx->count = index + n;
  return true;
}

void SegFrame::PassLastOn() const {
  if (Low(ctx->items[ctx->count - 1])) SegmentEngChar(ctx, ctx->count - 1);
}

bool SegFrame::StorePassOn(std::initializer_list<CharCell> pieces) const {
  if (!Store(pieces)) return false;
  PassLastOn();
  return true;
}

bool SegFrame::StorePassLeft(const CharCell& left, const CharCell& right, bool always) const {
  if (index + 2 > kSplitItemCapacity) return false;
  ctx->items[index] = left;
  ctx->count = index + 1;
  // The list ends at left during the dispatch, so its pieces grow into the slots behind it. The
  // width test keeps an uncut box from being dispatched again and again.
  if ((always || Low(left)) && left.box.right - left.box.left < R - L) {
    SegmentEngChar(ctx, index);
    if (ctx->count >= kSplitItemCapacity) {
      ctx->items[index] = left;
      ctx->count = index + 1;
    }
  }
  ctx->items[ctx->count++] = right;
  return true;
}

bool SegFrame::StoreCuts(std::initializer_list<i32> at, bool followUp) const {
  const i32 n = static_cast<i32>(at.size()) - 1;
  if (n < 1 || index + n > kSplitItemCapacity) return false;
  CharCell pieces[kSplitItemCapacity];
  const i32* p = at.begin();
  // All pieces are read before any slot is written; positions {0, 8, 20} give two pieces.
  for (i32 i = 0; i < n; i++) pieces[i] = Read(p[i], p[i + 1]);
  for (i32 i = 0; i < n; i++) ctx->items[index + i] = pieces[i];
  ctx->count = index + n;
  if (followUp) PassLastOn();
  return true;
}

bool Reads(const CharCell& piece, const char* codes) {
  const u16 c = piece.code[0];
  if (c == 0 || c > 127) return false;
  for (const char* s = codes; *s != 0; s++)
    if (static_cast<u8>(*s) == c) return true;
  return false;
}

bool ReadsIn(const CharCell& piece, char first, char last) {
  return piece.code[0] >= static_cast<u8>(first) && piece.code[0] <= static_cast<u8>(last);
}

i16 FirstInkRow(const CharRecogRecord* rec, i32 x, i32 h) {
  return x >= 0 && x < 256 ? rec->firstInkRow[x] : static_cast<i16>(h);
}

i16 LastInkRow(const CharRecogRecord* rec, i32 x) { return x >= 0 && x < 256 ? rec->lastInkRow[x] : -1; }

i16 LastInkCol(const CharRecogRecord* rec, i32 y) { return y >= 0 && y < 256 ? rec->lastInkCol[y] : -1; }

i16 FirstInkCol(const CharRecogRecord* rec, i32 y, i32 w) {
  return y >= 0 && y < 256 ? rec->firstInkCol[y] : static_cast<i16>(w);
}
