// Whether a run of cells reads as a telephone-like number.
#include "linerec/keyword_line_type.h"
#include "linerec/label_cells.h"

namespace {

constexpr u16 kLastNonChinese = 19967;  // codes above are CJK

// Such cells count neither as digits nor as other characters, yet they still add to the length the
// counts are measured against.
bool Passed(const CharCell& cell) { return cell.conf == 0 || In(cell.code[0], u":-_.,") || cell.code[0] == 0; }

// A confident "@", or "S" between "I"/"1"/"l" and "0" well inside the run,
// is no number whatever the counts say.
bool Refused(const CharCell* cells, i32 from, i32 to) {
  for (i32 i = from; i < to; i++) {
    const u16 code = cells[i].code[0];
    if (code == '@' && cells[i].conf > 37) return true;
    // The distance of more than four from both ends also keeps the two neighbour reads inside the
    // run.
    if (code == 'S' && i - from > 4 && to - i > 4 && In(cells[i - 1].code[0], u"I1l") && cells[i + 1].code[0] == '0') {
      return true;
    }
  }
  return false;
}

// The ")" closing a "(" at open, or -1.
i32 ClosingBracket(const CharCell* cells, i32 open, i32 to) {
  for (i32 j = open + 1; j < to; j++) {
    if (cells[j].conf != 0 && cells[j].code[0] == ')') return j;
  }
  return -1;
}

i32 NumLine(const CharCell* cells, i32 from, i32 to, const char16_t* digitLike) {
  if (cells == nullptr) return 0;
  if (from < 0) from = 0;
  if (to > kMaxCells) to = kMaxCells;
  if (from >= to || Refused(cells, from, to)) return 0;

  i32 digits = 0;
  i32 counted = 0;
  i32 others = 0;
  i32 skipped = 0;
  for (i32 i = from; i < to; i++) {
    const CharCell& cell = cells[i];
    if (Passed(cell)) continue;
    const u16 code = cell.code[0];
    if (code == '(') {
      const i32 close = ClosingBracket(cells, i, to);
      if (close >= 0) {
        skipped += close - i + 1;
        // The whole bracket is passed over and taken off the length. A "(" that is never closed
        // falls through and counts as a digit.
        i = close;
        continue;
      }
    }
    counted++;
    if ((code >= '0' && code <= '9') || In(code, u"+)(") || In(code, digitLike)) {
      // Counted whatever the confidence, while another character needs more than 50 to count
      // against the number.
      digits++;
    } else if (cell.conf > 50 && code <= kLastNonChinese && code != '/' && code != '\\') {
      others++;
    }
  }

  const i32 len = to - from - skipped;
  // "Tel:4085551234" has 10 digits, 3 others and 13 counted cells out of 14, where 10 are needed,
  // so it passes here and in the next test.
  if (!(others < digits || others <= 6) || digits < 4 || counted < 3 * len / 4) return 0;
  if (digits >= counted / 2) return 1;
  return digits > 7 && 3 * digits >= len ? 1 : 0;
}

}  // namespace

i32 IsNumLine(const CharCell* cells, i32 from, i32 to) { return NumLine(cells, from, to, u""); }

// Letters that look like digits count as digits: "l23B" gives four and passes, where IsNumLine
// finds two and refuses.
i32 PossibleNumLine(const CharCell* cells, i32 from, i32 to) { return NumLine(cells, from, to, u"iIDBSgl"); }
