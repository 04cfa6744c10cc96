// Digits against letters: a doubtful character forced to a digit, and
// doubtful digits of a text word turned back into the letters they resemble.
#include <cstdlib>

#include "classify/char_recog.h"
#include "linerec/case_analysis.h"
#include "linerec/case_fixes.h"
#include "linerec/line_cells.h"

namespace {

// The first candidate above '9' becomes the code.
void ReplaceByLetter(CharCell& c) {
  // Only candidates 1 to 3 are tried. Setting nCand to 1 settles the choice, so a later call
  // leaves the cell alone.
  if (c.nCand <= 1) return;
  for (i32 j = 1; j < c.nCand && j < 4; j++) {
    const u16 k = c.code[j];
    if (k > '9') {
      c.code[0] = k;
      c.nCand = 1;
      return;
    }
  }
}

bool Confident(const CharCell& c, i32 above) { return c.conf > above; }

// prev and c are the two strokes of one letter.
bool JoinsPrev(const CharCell& c, const CharCell& prev, i32 q, i32 h) {
  // Example: with h 40 the tops and the bottoms must each differ by less than 10, and the joint
  // width may be at most 50.
  return c.box.left == prev.box.right && std::abs(c.box.top - prev.box.top) < q &&
         std::abs(c.box.bottom - prev.box.bottom) < q && c.box.right - prev.box.left <= 5 * h / 4;
}

void MergePrev(CellRange& r, i32 i, i32 p) {
  // Cell i takes the joint box, and the previous cell is emptied at zero width instead of removed,
  // so the indices after it hold. p >= 2 keeps the look back for a small letter inside the word.
  CharCell& c = r.cells[i];
  CharCell& prev = r.At(i - 1);
  c.code[0] = p >= 2 && IsLower(r.C(i - 2)) ? 'n' : 'H';
  c.box.left = prev.box.left;
  prev.code[0] = 0;
  prev.box.right = prev.box.left;
}

// A digit stays when a sure 'F' or '/' follows, or a sure 'F' stands two cells on: in "12F" both
// digits stay. With numeric set, a sure digit beside it is enough.
bool Stays(const CellRange& r, i32 i, i32 p, i32 n, i32 numeric) {
  const CharCell& next = r[i + 1];
  const CharCell& prev = r[i - 1];
  if (p < n - 1 && (next.code[0] == 'F' || next.code[0] == '/') && Confident(next, 50)) return true;
  if (numeric != 0) {
    if (p < n - 1 && IsDigit(next.code[0]) && Confident(next, 50)) return true;
    if (p > 0 && IsDigit(prev.code[0]) && Confident(prev, 50)) return true;
  }
  return p < n - 2 && r.C(i + 2) == 'F' && Confident(r[i + 2], 50);
}

// One pass over n cells from start; true when a '6' or '7' changed, which
// asks for another pass. *last is the last cell looked at.
bool DigitPass(CellRange& r, i32 start, i32 n, i32 numeric, i32* last) {
  bool repeat = false;
  for (i32 p = 0; p < n; p++) {
    const i32 i = start + p;
    if (i >= r.count) break;
    *last = i;
    CharCell& c = r.cells[i];
    const u16 code = c.code[0];
    // '0' is passed over here; ChangeToCharacter settles it later by its neighbours.
    if (c.conf > 74 || code < '1' || code > '9') continue;
    if (Stays(r, i, p, n, numeric)) continue;
    const i32 h = SpanH(c.box);
    const i32 q = h / 4;
    const CharCell& prev = r[i - 1];
    const CharCell& next = r[i + 1];
    const u16 pc = prev.code[0];
    if (code == '4') {
      if (p > 0 && (pc == 'l' || pc == '1' || pc == 'I' || pc == 'i') && JoinsPrev(c, prev, q, h)) {
        MergePrev(r, i, p);
      } else {
        ReplaceByLetter(c);
      }
    } else if (code == '1') {
      const bool stroke = pc == 'I' || pc == 'l' || (pc == 'i' && prev.conf <= 74);
      const u16 nc = next.code[0];
      if (p > 0 && stroke && JoinsPrev(c, prev, q, h)) {
        MergePrev(r, i, p);
      } else if (r.Has(i + 1) && next.box.left == c.box.right && (nc == 'i' || nc == 'l' || nc == 'I') &&
                 std::abs(c.box.top - next.box.top) < q && std::abs(c.box.bottom - next.box.bottom) < q &&
                 next.box.right - c.box.left <= 5 * SpanH(next.box) / 4) {
        // Here the second stroke is the next cell. Emptied to code 0, it is below '1' and the pass
        // skips it.
        CharCell& nx = r.cells[i + 1];
        c.code[0] = 'H';
        c.box.right = nx.box.right;
        nx.code[0] = 0;
        nx.box.right = nx.box.left;
      } else if (c.conf <= 49) {
        ReplaceByLetter(c);
      }
    } else if (code == '7' && c.conf <= 49) {
      c.code[0] = 'T';
      repeat = true;
    } else if (code == '6' && p == 0 && std::abs(c.box.bottom - next.box.bottom) >= q) {
      c.code[0] = 'G';
      repeat = true;
    } else {
      // A neighbour speaks for a letter when its bottom value is greater by q or more, or when it
      // is a small letter about level with c. With h 40 (q 10), bottoms of 112 for prev and 100
      // for c are enough.
      const bool prevSays = p > 0 && (prev.box.bottom - c.box.bottom >= q ||
                                      (std::abs(prev.box.bottom - c.box.bottom) < q && IsLower(pc)));
      const bool nextSays = p < n - 1 && (next.box.bottom - c.box.bottom >= q ||
                                          (std::abs(next.box.bottom - c.box.bottom) < q && IsLower(next.code[0])));
      if (c.conf <= 49 || code == '9' || prevSays || nextSays) ReplaceByLetter(c);
    }
  }
  return repeat;
}

bool ConfidentDigit(const CellRange& r, i32 i) { return r.Has(i) && r[i].conf > 25 && IsDigit(r.C(i)); }

}  // namespace

// 'I' and 'l' become '1' without a new reading. Other characters are read again as digits, and a
// resulting confidence of 0 empties the cell.
void ChangeToNumeric(EnginePara* para, CharCell* cells, i32 k) {
  if (para == nullptr || cells == nullptr || k < 0 || k >= kMaxCells) return;
  CharCell& c = cells[k];
  const u16 code = c.code[0];
  if (code == 'x' || code == 'X' || IsPunc(code) != 0 || IsDigit(code)) return;
  if (code == 'I' || code == 'l') {
    c.code[0] = '1';
    return;
  }
  NumCharRecog(para, &c, 0);
  if (c.conf == 0) c.code[0] = 0;
}

// The digits 1 to 9 are settled before the zeros, because a zero stays only near a digit that is
// still there.
void ChangeToCharacter(EnginePara* para, i32 k0, i32 lineStart, i32 n, i32 numeric) {
  if (para == nullptr || n <= 0 || k0 < 0) return;
  CellRange r(&para->layout);
  i32 start = k0;
  while (start < r.count) {
    i32 last = start;
    if (!DigitPass(r, start, n, numeric, &last)) break;
    start = last + 1;
  }

  i32 i = k0;
  for (i32 m = 0; m < n && i < r.count; m++) {
    // The look back reaches to lineStart, so a sure digit at the end of the word before can keep a
    // leading zero.
    if (r.C(i) != '0') {
      i++;
    } else if (i > lineStart && ConfidentDigit(r, i - 1)) {
      i += 1;
    } else if (m < n - 1 && ConfidentDigit(r, i + 1)) {
      // Up to three zeros that lead to a sure digit are passed over together with it: for "005"
      // with weak zeros, i moves on by three.
      i += 2;
    } else if (m < n - 2 && r.C(i + 1) == '0' && ConfidentDigit(r, i + 2)) {
      i += 3;
    } else if (m < n - 3 && r.C(i + 1) == '0' && r.C(i + 2) == '0' && ConfidentDigit(r, i + 3)) {
      i += 4;
    } else {
      r.cells[i].code[0] = 'O';
      i += 1;
    }
  }
  ReadWordStems(para, lineStart, k0, n);
}
