#include "core/word_pieces.h"

#include "core/ink_box.h"

namespace {

bool Reads(MCELL* cells, i32 s, i32 e, i32 n) {
  const RCRESULT* list = WORD_Cell(cells, s, e, n)->result;
  return list != nullptr && list->nCand > 0;
}

i32 PointsOf(const ZelInk* ink, i32 first, i32 end) { return ink->strokeStart[end] - ink->strokeStart[first]; }

// reached[b]: some run of readings, none marked, covers blocks 0..b-1.
void Reach(MCELL* cells, const u8* pieces, i32 n, bool* reached) {
  for (i32 b = 0; b <= n; ++b) reached[b] = b == 0;
  for (i32 s = 0; s < n; ++s) {
    if (!reached[s]) continue;
    for (i32 e = s; e < n; ++e) {
      const bool usable = Reads(cells, s, e, n) && (pieces == nullptr || pieces[s * n + e] == 0);
      reached[e + 1] = reached[e + 1] || usable;
    }
  }
}

}  // namespace

bool WORD_HasPath(MCELL* cells, i32 n) {
  if (cells == nullptr || n < 1 || n > kMaxStrokeBoxes) return false;
  bool reached[kMaxStrokeBoxes + 1];
  Reach(cells, nullptr, n, reached);
  return reached[n];
}

bool WORD_NeedsPieces(MCELL* cells, const ZelInk* ink, const CFORM* form) {
  const i32 n = form->nBlock;
  if (cells == nullptr || n < 1 || n > kMaxStrokeBoxes) return false;
  bool reached[kMaxStrokeBoxes + 1];
  Reach(cells, nullptr, n, reached);
  if (reached[n]) return false;
  for (i32 s = 0; s < n; ++s) {
    const i32 first = form->bound[s];
    const i32 end = form->bound[n];
    if (reached[s] && end - first > 1 && PointsOf(ink, first, end) > kMaxCharPoints) return true;
  }
  return false;
}

void WORD_ChoosePieces(MCELL* cells, u8* pieces, i32 n) {
  if (cells == nullptr || pieces == nullptr || n < 1 || n > kMaxStrokeBoxes) return;
  bool reached[kMaxStrokeBoxes + 1];
  for (;;) {
    Reach(cells, pieces, n, reached);
    if (reached[n]) return;
    i32 row = -1;
    for (i32 s = n - 1; s >= 0 && row < 0; --s) {
      if (!reached[s]) continue;
      for (i32 e = s; e < n; ++e) {
        if (pieces[s * n + e] != 0 && Reads(cells, s, e, n)) row = s;
      }
    }
    if (row < 0) return;
    for (i32 e = row; e < n; ++e) pieces[row * n + e] = 0;
  }
}

CFORM* WORD_PieceForm(const ZelInk* ink, const CFORM* form, i32 maxPoints) {
  if (ink == nullptr || form == nullptr) return nullptr;
  i32 blocks = 0;
  for (i32 b = 0; b < form->nBlock; ++b) {
    const i32 first = form->bound[b];
    const i32 end = form->bound[b + 1];
    blocks += PointsOf(ink, first, end) > maxPoints ? end - first : 1;
  }
  if (blocks == form->nBlock) return nullptr;
  CFORM* pieces = WORD_NewCFORM(blocks);
  if (pieces == nullptr) return nullptr;
  i32 k = 0;
  pieces->bound[0] = form->bound[0];
  for (i32 b = 0; b < form->nBlock; ++b) {
    const i32 first = form->bound[b];
    const i32 end = form->bound[b + 1];
    if (PointsOf(ink, first, end) <= maxPoints) {
      pieces->box[k] = form->box[b];
      pieces->bound[++k] = static_cast<u16>(end);
      continue;
    }
    for (i32 s = first; s < end; ++s) {
      pieces->box[k] = ZelInkBox(ink, ink->strokeStart[s], ink->strokeStart[s + 1]);
      pieces->bound[++k] = static_cast<u16>(s + 1);
    }
  }
  return pieces;
}
