// The per-word repair of ordinary text lines: neighbour confusions, broken
// pairs, and the evidence that settles a word as number, text or capitals.
#include <cstdlib>

#include "linerec/case_analysis.h"
#include "linerec/case_fixes.h"
#include "linerec/cell_array.h"
#include "linerec/label_cells.h"
#include "linerec/post_recog.h"
#include "records/char_classes.h"

namespace {

bool Digit19(u16 c) { return c >= '1' && c <= '9'; }

// Gathered cell by cell in CellRules and Classify and weighed once in Settle. Positions are card
// cell indices, with -1 for none. upperEnd starts as the last sure capital and may become the
// index just past the word.
struct WordEvidence {
  bool letter = false;
  bool numeric = false;
  bool lowerSeen = false;
  i32 openParen = -1;
  i32 closeParen = -1;
  i32 upperEnd = -1;
  i32 digitCount = 0;
  i32 zeroCount = 0;
  i32 upperWordCount = 0;
  i32 letterCount = 0;
};

// C reads a code and Set ignores an index outside the cells, but At does not check, so its callers
// must have tested the index.
struct WordCells {
  EnginePara* para;
  LayoutContext* ctx;

  u16 C(i32 i) const { return CodeAt(ctx, i); }
  CharCell& At(i32 i) const { return ctx->cells[i]; }
  bool Has(i32 i) const { return i >= 0 && i < ctx->cellCount; }
  void Set(i32 i, u16 code) const {
    if (i >= 0 && i < ctx->cellCount) ctx->cells[i].code[0] = code;
  }
  // Code 0 belongs to no set, so an emptied cell does not match.
  bool Is(i32 i, const char16_t* set) const { return C(i) != 0 && In(C(i), set); }
};

void SingleCell(const WordCells& w, const LayoutNode* line, i32 j, i32 k0, PostLineState* st) {
  if (j == 0) return;
  // A comma after a one-letter word in capitals is taken for the point of an initial.
  if (w.C(k0) == ',' && line->child[j - 1]->count == 1 && IsUpper(w.C(k0 - 1))) w.Set(k0, '.');
  ChangePunc(w.para, k0, 1);
  if (w.C(k0) == '@') st->atPos = k0;
  if (w.C(k0) == '0' && IsUpper(w.C(k0 - 1))) w.Set(k0, 'O');
}

// ")(" read for one character.
void JoinBrackets(const WordCells& w, i32 k) {
  CharCell& cell = w.At(k);
  CharCell& next = w.At(k + 1);
  // Level feet and a first half wide enough mean "x", otherwise "k". With a cell height of 30 the
  // bottoms must differ by less than 5, and beside a second half 12 wide the first must be wider
  // than 8.
  const bool x =
      std::abs(cell.box.bottom - next.box.bottom) < CellHeight(cell) / 6 && CellWidth(cell) > 2 * CellWidth(next) / 3;
  cell.code[0] = x ? 'x' : 'k';
  cell.box.right = next.box.right;
  cell.nCand = 1;
  // The second cell is emptied and its box closed instead of being removed, so the positions of
  // the word's other cells hold during the loop.
  next.code[0] = 0;
  next.box.left = next.box.right;
}

// Two w's need a confidence above 50, three in a row do not. Once webPos is set, the search stops
// and Settle no longer forces capitals.
bool WebStart(const WordCells& w, i32 k, PostLineState* st, WordEvidence* ev) {
  const u16 c = w.C(k);
  const bool ww = w.Is(k, u"wW") && w.At(k).conf > 50 && w.Has(k + 1) &&
                  ((w.At(k + 1).conf > 50 && w.Is(k + 1, u"wW")) || (w.C(k + 1) == 'e' && w.C(k + 2) == 'b'));
  const bool www = w.Is(k, u"wW") && w.Is(k + 1, u"wW") && w.Is(k + 2, u"wW");
  const bool htt = c == 'h' && w.C(k + 1) == 't' && w.C(k + 2) == 't';
  if (!ww && !www && !htt) return false;
  st->webPos = k;
  if (htt) ev->lowerSeen = true;
  return true;
}

void OneLI(const WordCells& w, i32 k, i32 p, i32 n) {
  const u16 c = w.C(k);
  if (p == 0) {
    if (w.Is(k, u"1l") && w.C(k + 1) == 'n') w.Set(k, 'i');
    return;
  }
  // The last cell of a word is left alone, since the rules below need the letter after it.
  if (p >= n - 1 || !w.Is(k, u"1lI")) return;
  if (w.C(k + 1) == 'n' || w.C(k - 1) == 'n') {
    w.Set(k, 'i');
  } else if (w.Is(k + 1, u"cC")) {
    if (w.Is(k - 1, u"wWsltfrm")) w.Set(k, 'i');
  } else if (p == 1 && (c == '1' || c == 'l') && w.Is(k - 1, u"wW")) {
    w.Set(k, 'i');
  }
}

// Takes the code as CellRules left it. Above 74 nearly any letter or digit is evidence; from 51 to
// 74 only capitals of distinct shape and the digits 2 to 9; the plain counters start above 25. A
// "1" at 60 thus raises digitCount but does not make the word numeric.
void Classify(const WordCells& w, i32 k, i32 j, i32 p, PostLineState* st, WordEvidence* ev) {
  const u16 c = w.C(k);
  const u16 conf = w.At(k).conf;
  // "l" and "i" are left out because they are easily misread strokes and prove no small letters.
  if (IsLower(c) && c != 'l' && c != 'i') ev->lowerSeen = true;
  if (conf > 74) {
    if ((IsLower(c) && c != 'o' && c != 'x') || c == '/') ev->letter = true;
    if (IsUpper(c) && c != 'X') {
      ev->letter = true;
      if (!IsUpperLowerCombinedCase(c) && c != 'I') ev->upperEnd = k;
    }
    if (Digit19(c)) ev->numeric = true;
  } else if (conf >= 51) {
    if (IsUpperCaseOnly(c) && !In(c, u"XBI")) {
      ev->upperEnd = k;
      ev->letter = true;
    } else if (c >= '2' && c <= '9') {
      ev->numeric = true;
    }
  }
  if (conf <= 25) return;
  if (c == '0') ev->zeroCount++;
  if (Digit19(c)) ev->digitCount++;
  if (IsUpper(c)) ev->upperWordCount++;
  if (IsUpper(c) || IsLower(c)) ev->letterCount++;
  if (c == '@' && !(j == 0 && p == 0)) st->atPos = k;
}

// The cell rules of position p; false when the cell's rules ended early.
bool CellRules(const WordCells& w, i32 k, i32 p, i32 n, PostLineState* st, WordEvidence* ev) {
  // Comes before c is read, so the rules below already see the zeros.
  if (p < n - 2 && w.C(k) == 'o' && w.C(k + 1) == 'o' && w.C(k + 2) == 'o') {
    for (i32 i = k; i < k + 3; i++) w.Set(i, '0');
  }
  ChangePunc(w.para, k, p == n - 1 ? 1 : 0);
  const u16 c = w.C(k);
  // The early returns keep colons, brackets and the "9" or "g" case out of Classify: they are no
  // evidence for letters or digits.
  if (c == ':') return false;
  if (c == '(') {
    ev->openParen = k;
    return false;
  }
  if (c == ')') {
    if (p < n - 1 && w.C(k + 1) == '(') {
      JoinBrackets(w, k);
    } else {
      ev->closeParen = k;
    }
    return false;
  }
  if (c == '9' && w.At(k).code[1] == 'g') {
    const i32 h = CellHeight(w.At(k));
    // A "g" hangs past its neighbours. At height 40, a neighbour whose top lies more than 10 rows
    // from this cell's top turns the "9" into "g".
    const bool nextLow = p < n - 1 && w.Has(k + 1) && w.At(k + 1).box.top - w.At(k).box.top > h / 4;
    const bool prevLow = p > 0 && w.Has(k - 1) && w.At(k - 1).box.top - w.At(k).box.top > h / 4;
    if (nextLow || prevLow) w.Set(k, 'g');
    return false;
  }
  if (p == 0) {
    if (IsUpper(c)) st->capitalWords++;
    // Two-letter words are left out of these opening repairs.
    if (n != 2) {
      if ((c == 'J' || c == 'l') && w.C(k + 1) == 'n') w.Set(k, 'I');
      // "V" and "c" around one letter other than "a" give "Vic".
      if ((c == 'V' || c == 'v') && w.C(k + 2) == 'c' && w.C(k + 1) != 'a') w.Set(k + 1, 'i');
    }
    if (w.C(k) == '8' && w.At(k).conf < 100 && IsLower(w.C(k + 1))) w.Set(k, 'B');
  }
  if (p == n - 1) {
    // Mends endings such as "ual", "ial" and "vel" in words of four letters or more.
    if (n > 3 && (c == 'I' || c == 'i') &&
        ((w.C(k - 1) == 'a' && w.Is(k - 2, u"ui")) || (w.C(k - 1) == 'e' && w.C(k - 2) == 'v'))) {
      w.Set(k, 'l');
    }
    return true;
  }
  // The cell that opens a web address skips the stroke and pair rules below, but still counts as
  // evidence.
  if (st->webPos < 0 && WebStart(w, k, st, ev)) return true;
  OneLI(w, k, p, n);
  CombineChar(w.para, k);
  return true;
}

// A letter whose two cases share a shape ("c" in "LLc") takes the capital
// form in a word of capitals when it stands as tall as they do.
void RaiseCapitalShapes(const WordCells& w, i32 k0, i32 n) {
  // The first capital whose shape differs from its small form gives the measure; without one
  // nothing is raised. At a height of 30 both edges must agree within 5 rows.
  i32 ref = -1;
  for (i32 i = k0; i < k0 + n && i < w.ctx->cellCount && ref < 0; i++) {
    if (IsUpper(w.C(i)) && !IsUpperLowerCombinedCase(w.C(i))) ref = i;
  }
  if (ref < 0) return;
  const CharCell& r = w.At(ref);
  const i32 q = CellHeight(r) / 6;
  for (i32 i = k0; i < k0 + n && i < w.ctx->cellCount; i++) {
    CharCell& c = w.At(i);
    if (!IsLower(c.code[0]) || !IsUpperLowerCombinedCase(c.code[0])) continue;
    if (std::abs(c.box.top - r.box.top) <= q && std::abs(c.box.bottom - r.box.bottom) <= q) {
      c.code[0] = static_cast<u16>(c.code[0] - 'a' + 'A');
    }
  }
}

// Weighs the evidence in steps whose order matters: letters or digits are settled first, then the
// case, and only then are cells rewritten by the outcome.
void Settle(const WordCells& w, const LayoutNode* word, i32 j, i32 k0, i32 start, PostLineState* st, WordEvidence* ev) {
  const i32 n = word->count;
  const bool lettersWin = ev->letterCount > 1 && ev->letterCount >= ev->digitCount;
  const bool upperWord = ev->upperWordCount > 1 && ev->upperWordCount > n / 2;
  // In a line of capitals the line outweighs small letters read in this word.
  if (st->upperLine) {
    ev->lowerSeen = false;
    ev->upperEnd = k0 + n;
  }
  if (lettersWin && (j == 0 || w.C(k0 - 1) != '-')) ev->letter = true;
  if (!ev->numeric) {
    // Five cells with one sure digit, one zero and one letter become numeric, since 2 reaches half
    // of 5 rounded down and 1 stays below it.
    if (ev->zeroCount > 3 || ev->digitCount > 2 ||
        (ev->digitCount + ev->zeroCount >= n / 2 && ev->letterCount < n / 2)) {
      ev->numeric = true;
    } else if (!ev->letter && n <= 4 && ev->digitCount > 0 && (w.C(k0 + n) == '-' || w.C(k0 - 1) == '-')) {
      ev->numeric = true;
    }
  }
  // A group of up to three cells between hyphens with a digit beyond one of them is part of a
  // number, whatever letters were read in it.
  if (!upperWord && n <= 3 && w.C(k0 - 1) == '-' && w.C(k0 + n) == '-' &&
      (IsDigit(w.C(k0 - 2)) || IsDigit(w.C(k0 + n + 1)))) {
    ev->letter = false;
    ev->numeric = true;
  }
  // Five digits outweigh two letters, as 5 is more than twice 2; with three letters the letter
  // evidence stays.
  if (ev->numeric && ev->digitCount + ev->zeroCount > 2 * ev->letterCount) ev->letter = false;
  if (upperWord) {
    if (ev->upperEnd > k0) ev->lowerSeen = false;
    ev->upperEnd = k0 + n;
  }
  if (ev->letter && ev->lowerSeen) AdjustInsideWord(w.para, start, k0, n);
  if (upperWord && st->webPos < 0 && !ev->lowerSeen) RaiseCapitalShapes(w, k0, n);
  if (k0 < ev->upperEnd && st->webPos < 0 && !ev->lowerSeen) {
    for (i32 i = k0; i < ev->upperEnd && i < w.ctx->cellCount; i++) {
      CharCell& c = w.At(i);
      if (c.code[0] == 'i' || c.code[0] == 'l') {
        c.code[0] = 'I';
      } else if (c.conf <= 74 && (IsLowerCaseOnly(c.code[0]) || (Digit19(c.code[0]) && !ev->numeric))) {
        // Takes the first capital among the cell's further candidates; without one the cell stays
        // as it is.
        for (i32 q = 1; q < c.nCand && q < 4; q++) {
          if (IsUpper(c.code[q])) {
            c.code[0] = c.code[q];
            c.nCand = 1;
            break;
          }
        }
      }
    }
  }
  if (ev->numeric && n <= 13 && !ev->letter) {
    for (i32 k = k0; k < k0 + n && k < w.ctx->cellCount; k++) {
      const CharCell& c = w.At(k);
      // "s", "S", "o" and "g" are doubted at any confidence here. Cells whose bottom edge is a
      // quarter of their height or more away from the word's are not converted.
      const bool doubtful = c.conf <= 75 || In(c.code[0], u"sSog");
      if (doubtful && word->box.bottom - c.box.bottom < CellHeight(c) / 4) {
        ChangeToNumeric(w.para, w.ctx->cells, k);
      }
    }
  } else if (ev->letter) {
    ChangeToCharacter(w.para, k0, start, n, ev->numeric ? 1 : 0);
  } else if (w.C(k0) == '0' && w.C(k0 + 1) > '9') {
    w.Set(k0, 'O');
  }
  // A single "O" between brackets is the zero of a dialling prefix, "(0)".
  if (ev->openParen >= 0 && ev->closeParen == ev->openParen + 2 && w.Is(ev->openParen + 1, u"Oo")) {
    w.Set(ev->openParen + 1, '0');
  }
}

}  // namespace

// Runs CellRules and Classify over each cell from left to right, so that later cells see earlier
// repairs, then Settle once. A one-cell word gives no such evidence and is judged by its neighbour
// alone.
void RepairWord(EnginePara* para, LayoutNode* line, i32 j, i32 k0, i32 start, PostLineState* st) {
  if (para == nullptr || line == nullptr || st == nullptr || j < 0 || j >= line->count || j >= 40) return;
  LayoutNode* word = line->child[j];
  word->tag = k0;
  const WordCells w{para, &para->layout};
  const i32 n = word->count;
  if (n <= 0 || k0 < 0 || k0 >= w.ctx->cellCount) return;
  if (n == 1) {
    SingleCell(w, line, j, k0, st);
    return;
  }
  WordEvidence ev;
  for (i32 p = 0; p < n; p++) {
    const i32 k = k0 + p;
    if (k >= w.ctx->cellCount) break;
    if (CellRules(w, k, p, n, st, &ev)) Classify(w, k, j, p, st, &ev);
  }
  Settle(w, word, j, k0, start, st, &ev);
}
