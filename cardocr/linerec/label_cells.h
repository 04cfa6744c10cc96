// Reads and rewrites of the card's cells for the label rules. The rules look
// a few cells past their line; anything outside the cell array reads as an
// empty cell and is never written.
#pragma once
#include "records/card_records.h"

struct LabelCells {
  CharCell* cells;

  bool Has(i32 i) const { return cells != nullptr && i >= 0 && i < kMaxCells; }
  u16 C(i32 i) const { return Has(i) ? cells[i].code[0] : 0; }
  i32 Conf(i32 i) const { return Has(i) ? cells[i].conf : 0; }
  i32 Left(i32 i) const { return Has(i) ? cells[i].box.left : 0; }
  i32 Right(i32 i) const { return Has(i) ? cells[i].box.right : 0; }
  i32 Top(i32 i) const { return Has(i) ? cells[i].box.top : 0; }
  i32 Bottom(i32 i) const { return Has(i) ? cells[i].box.bottom : 0; }

  // A rewritten label character is trusted fully.
  void Write(i32 i, u16 code) const {
    if (!Has(i)) return;
    cells[i].code[0] = code;
    cells[i].conf = 100;
  }
  void Clear(i32 i) const { Write(i, 0); }
  void WriteText(i32 from, const char* text) const {
    for (i32 k = 0; text[k] != 0; k++) Write(from + k, static_cast<u8>(text[k]));
  }
};

// Whether code is one of the units of set.
inline bool In(u16 code, const char16_t* set) {
  for (; *set != 0; set++) {
    if (code == static_cast<u16>(*set)) return true;
  }
  return false;
}
