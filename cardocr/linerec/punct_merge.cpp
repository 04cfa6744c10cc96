// Punctuation clean-up, letters the recogniser read as two pieces, and the
// test that wipes a line of noise.
#include "classify/char_predicates.h"
#include "linerec/case_analysis.h"
#include "linerec/case_fixes.h"
#include "linerec/line_cells.h"

namespace {

// Repairs cells by looking at their neighbours in the shared cell array. ChangePunc settles marks
// from the codes and heights around cell k, CombineChar joins or rewrites misread pieces next to
// each other, and IsInvalidLine judges a whole range. Nothing is removed here: surplus cells are
// blanked in place, so cell indexes and word counts stay valid.
bool IsPoint(u16 c) { return c == '.' || c == ','; }
i32 Quarter(const CharCell& c) { return SpanH(c.box) / 4; }

// The right cell disappears into the left one.
void MergeInto(CharCell& c, CharCell& next) {
  c.box.right = next.box.right;
  next.conf = 0;
  next.code[0] = ' ';
  next.box.left = next.box.right;
}

bool SameBottomTouching(const CharCell& c, const CharCell& next) {
  return c.box.bottom == next.box.bottom && c.box.right == next.box.left;
}

void Become(CharCell& c, u16 code, u16 conf) {
  c.code[0] = code;
  c.conf = conf;
  c.nCand = 1;
}

}  // namespace

i32 IsNumeric(u16 code) { return code >= '0' && code <= '9' ? 1 : 0; }

void ChangePunc(EnginePara* para, i32 k, i32 isLast) {
  if (para == nullptr) return;
  CellRange r(&para->layout);
  if (!r.Has(k)) return;
  CharCell& c = r.cells[k];
  const CharCell& prev = r[k - 1];
  CharCell& next = r.At(k + 1);
  const u16 code = c.code[0];
  if (IsPunc(code) == 0) {
    if (k > 0 && IsPoint(prev.code[0]) && next.code[0] == ',') next.code[0] = '.';
    return;
  }
  if (!IsPoint(code)) return;
  // Two dots, comma and dot, or two commas end up as dot and comma.
  if (next.code[0] == '.' || (code == ',' && next.code[0] == ',')) {
    c.code[0] = '.';
    next.code[0] = ',';
    return;
  }
  if (next.code[0] == ',' || next.code[0] == '.' || next.code[0] == '-') return;
  // Rows run upside down, so top is the letter's foot, and a mark must float a quarter of the
  // neighbour's height above it. Beside a letter from row 0 to 40, a mark from 15 to 22 clears 10
  // here and stays under 30 in the dash test.
  if (c.box.top < next.box.top + Quarter(next)) return;
  if (k > 0 && c.box.top < prev.box.top + Quarter(prev)) return;
  if (c.box.bottom < next.box.bottom - Quarter(next) && c.box.right <= next.box.left &&
      next.box.left - c.box.right < 2 * SpanW(c.box)) {
    c.code[0] = '-';
    c.conf = 50;
  } else if (isLast == 0) {
    c.code[0] = 0;
  }
}

void CombineChar(EnginePara* para, i32 k) {
  if (para == nullptr) return;
  CellRange r(&para->layout);
  if (!r.Has(k) || !r.Has(k + 1)) return;
  CharCell& c = r.cells[k];
  CharCell& next = r.cells[k + 1];
  const u16 a = c.code[0];
  const u16 b = next.code[0];
  if ((a == 'v' || a == 'V') && (b == 'v' || b == 'V')) {
    c.code[0] = 'w';
    MergeInto(c, next);
  } else if (a == '\\' && b == '/') {
    c.code[0] = 'v';
    MergeInto(c, next);
  } else if (a == '\\') {
    if (k <= 0) return;
    CharCell& prev = r.cells[k - 1];
    // Three touching pieces make an N when together they are at most 5/4 of the height wide, 50
    // for a height of 40. The letter lands in the right-hand cell.
    if (prev.box.right != c.box.left || next.box.left != c.box.right ||
        next.box.right - prev.box.left > 5 * SpanH(next.box) / 4) {
      return;
    }
    prev.code[0] = 0;
    c.code[0] = 0;
    next.code[0] = 'N';
    next.box.left = prev.box.left;
    c.box.left = next.box.right;
    prev.box.left = next.box.right;
  } else if (a == 'n' && b == '/') {
    c.code[0] = 'r';
    next.code[0] = 'v';
    // The right half of the n goes to the v: an n from 10 to 30 leaves the r ending at 20.
    const i16 mid = static_cast<i16>((c.box.left + c.box.right) / 2);
    c.box.right = mid;
    next.box.left = mid;
    next.conf = 50;
  } else if (a == 'n' && b == '\\') {
    if (!SameBottomTouching(c, next)) return;
    Become(c, 'm', 80);
    MergeInto(c, next);
  } else if (a == 'r' && (b == '1' || b == 'i' || b == 'l')) {
    if (!SameBottomTouching(c, next)) return;
    Become(c, 'n', 80);
    MergeInto(c, next);
  } else if (a == 'i' && (b == 'I' || b == 'i')) {
    // The right cell becomes l when the left one is confident enough: above 50 beside a right one
    // over 75, above 25 otherwise. Failing that, the left one changes if the right is over 75.
    if ((next.conf > 75 && c.conf > 50) || (next.conf <= 75 && c.conf > 25))
      next.code[0] = 'l';
    else if (next.conf > 75)
      c.code[0] = 'l';
  }
}

i32 IsInvalidLine(LayoutContext* ctx, i32 start, i32 end) {
  CellRange r(ctx);
  if (start < 0) start = 0;
  if (end > r.count) end = r.count;
  i32 punct = 0;
  i32 slim = 0;
  for (i32 i = start; i < end; i++) {
    const u16 c = r.C(i);
    if (IsPunc(c) != 0 || c == '#' || c == '&' || c == '+' || c == '@') punct++;
    if (IsSlimChar(c) || r[i].conf == 0) slim++;
  }
  const i32 len = end - start;
  // Ten cells are noise with more than 4 marks, or with more than 5 marks and slim cells together;
  // a mark with confidence 0 counts in both.
  if (len <= 0 || (punct <= (len + 2) / 3 && punct + slim <= (len + 1) / 2)) return 0;
  for (i32 i = start; i < end; i++) {
    CharCell& c = r.cells[i];
    c.code[0] = 0;
    c.conf = 0;
    c.nCand = 1;
  }
  return 1;
}
