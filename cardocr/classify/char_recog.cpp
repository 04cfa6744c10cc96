// The wrappers every reading stage goes through. A cell's box is exclusive:
// its pixels are the block columns left + 1 to right - 1 and rows top + 1 to
// bottom - 1 of the block that holds it.
#include "classify/char_recog.h"

#include "classify/char_preprocess.h"
#include "classify/chs_classifier.h"
#include "classify/eng_classifier.h"
#include "records/box_bounds.h"

namespace {

void ClearCell(CharCell* cell) {
  for (u16& c : cell->code) c = 0;
  cell->conf = 0;
  cell->nCand = 0;
}

void ClearReading(EnginePara* para, CharCell* cell) {
  ClearCell(cell);
  CharRecogRecord& r = para->recog.record;
  r.code[0] = 0;
  r.conf = 0;
  r.nCand = 0;
}

void ClearNotches(CharRecogRecord* r) {
  r->downCount = 0;
  r->upCount = 0;
  r->leftCount = 0;
  r->rightCount = 0;
}

// Copies the cell's pixels, turned by angle, into the context's image and
// sets its size. False when the block does not hold the cell, the angle is
// not a quarter turn, or the image would not fit its buffer.
bool CopyCell(EnginePara* para, const CharCell* cell, i32 angle) {
  LayoutContext* ctx = &para->layout;
  CharRecogContext* rc = &para->recog;
  if (GetDataChar(ctx, cell) == 0 || ctx->blockPixels == nullptr || rc->image == nullptr) return false;
  if (angle != 0 && angle != 90 && angle != 180 && angle != 270) return false;
  const i32 w = InnerW(cell->box);
  const i32 h = InnerH(cell->box);
  if (w < 1 || h < 1 || w * h > kCharImageBytes) return false;
  const i32 x0 = cell->box.left + 1 - ctx->blockX;
  const i32 y0 = cell->box.top + 1 - ctx->blockY;
  // The lookup keeps the box inside the block, so these hold; they guard
  // the reads should a block's size and its pixels ever disagree.
  if (x0 < 0 || y0 < 0 || x0 + w > ctx->blockWidth || y0 + h > ctx->blockHeight) return false;
  const u8* block = ctx->blockPixels;
  const i32 stride = ctx->blockWidth;
  auto src = [&](i32 r, i32 c) { return block[static_cast<size_t>(y0 + r) * stride + static_cast<size_t>(x0 + c)]; };
  u8* out = rc->image;
  const bool across = angle == 90 || angle == 270;
  const i32 iw = across ? h : w;
  const i32 ih = across ? w : h;
  for (i32 y = 0; y < ih; y++) {
    for (i32 x = 0; x < iw; x++) {
      u8 v = 0;
      switch (angle) {
        case 0: v = src(y, x); break;
        case 90: v = src(h - 1 - x, y); break;
        case 180: v = src(h - 1 - y, w - 1 - x); break;
        default: v = src(x, w - 1 - y); break;
      }
      out[static_cast<size_t>(y) * iw + static_cast<size_t>(x)] = v;
    }
  }
  rc->width = iw;
  rc->height = ih;
  rc->card = ctx->templateCard;
  return true;
}

void CopyBack(const CharRecogRecord& r, CharCell* cell) {
  const i32 n = r.nCand < 4 ? r.nCand : 4;
  for (i32 i = 0; i < n; i++) cell->code[i] = r.code[i];
  cell->conf = r.conf;
  cell->nCand = r.nCand;
}

void LatinRecog(EnginePara* para, CharCell* cell, i32 angle, bool digitsOnly) {
  ClearReading(para, cell);
  ClearNotches(&para->recog.record);
  const i32 w = InnerW(cell->box);
  const i32 h = InnerH(cell->box);
  if (h < 1 || h > 192 || w < 1 || w > 255) return;
  if (!CopyCell(para, cell, angle)) return;
  CharRecogContext* rc = &para->recog;
  if (digitsOnly) {
    RecogNum(rc, &rc->record);
  } else if (rc->height < 13) {
    rc->record.code[0] = SymbRecog(rc, &rc->record);
  } else {
    RecogEng(rc, &rc->record);
  }
  CopyBack(rc->record, cell);
  BoundCharBoxChar(&para->layout, cell);
}

}  // namespace

void EngCharRecog(EnginePara* para, CharCell* cell, i32 angle) { LatinRecog(para, cell, angle, false); }

void NumCharRecog(EnginePara* para, CharCell* cell, i32 angle) { LatinRecog(para, cell, angle, true); }

void ChsCharRecog(EnginePara* para, CharCell* cell, i32 angle) {
  ClearReading(para, cell);
  if (GetDataChar(&para->layout, cell) == 0) return;
  BoundCharBoxChar(&para->layout, cell);
  const i32 w = InnerW(cell->box);
  const i32 h = InnerH(cell->box);
  if (w < 1 || h < 1 || w > 192 || h > 192 || w >= 5 * h / 2 || h >= 5 * w / 2) return;
  if (!CopyCell(para, cell, angle)) return;
  CharRecogContext* rc = &para->recog;
  RecogChs(rc, &rc->record);
  for (i32 i = 0; i < 4; i++) cell->code[i] = rc->record.code[i];
  cell->conf = rc->record.conf;
  cell->nCand = 4;
}

u16 ChsListRecog(EnginePara* para, const CharCell* cell, const u16* classes, i32 count) {
  const i32 w = InnerW(cell->box);
  const i32 h = InnerH(cell->box);
  if (w < 1 || h < 1 || w > 192 || h > 192) return 0;
  if (!CopyCell(para, cell, 0)) return 0;
  return RecogChsList(&para->recog, &para->recog.record, classes, count);
}

void symbolRecog(EnginePara* para, CharCell* cell, i32 refTop, i32 refHeight) {
  ClearReading(para, cell);
  const i32 bw = InnerW(cell->box);
  const i32 bh = InnerH(cell->box);
  if (bw < 1 || bh < 1 || bw > 255 || bh > 255) return;
  if (!CopyCell(para, cell, 0)) return;
  CharRecogContext* rc = &para->recog;
  CharRecogRecord* r = &rc->record;
  i32 w = rc->width;
  i32 h = rc->height;
  BoundText(rc->image, &w, &h);
  if (h > 48 || w > 119) return;
  rc->width = w;
  rc->height = h;
  const i32 base = refTop - para->layout.blockY;
  const i32 t = cell->box.top - para->layout.blockY;
  if (w < 2 * h && ((h < refHeight && t < refHeight + base) || w < 3 * h / 2)) {
    r->code[0] = SymbRecog(rc, r);
    CopyBack(*r, cell);
    return;
  }
  // A flat mark: a dot or underscore on the line, a dash above it, and
  // nothing that sits below four fifths of the reference letter. The
  // caller's reference is a fifth of the letter less one, so the one is
  // put back: without it a hyphen after a small letter is lost.
  if (t >= 4 * (refHeight + 1) + base) return;
  if (t < refHeight + base)
    r->code[0] = w < 2 * h ? '.' : '_';
  else
    r->code[0] = '-';
  r->nCand = 1;
  r->conf = 100;
  CopyBack(*r, cell);
}

const u16* ChsCharList(TemplateCard* card, i32* count) {
  *count = kChsClassCount;
  return card->chsCodes;
}

bool HasLowConf(const CharCell* cell) {
  const u16 code = cell->code[0];
  const u16 conf = cell->conf;
  if (code >= 256) return false;
  if (conf < 26 || code == 0) return true;
  switch (code) {
    case '#':
    case 'M':
    case 'N':
    case 'W':
    case 'n':
    case 'w': return conf < 55;
    case 'm': return conf < 80;
    default: return false;
  }
}
