/*
 * Copies, compares, trims and orders the lines of a ResultText, whose parts sit in parallel arrays
 * under one slot number. Copying, swapping, deleting and both sorts go through MoveLine, which
 * keeps those parts together. The sorts use the slot just after the last line as scratch, so they
 * do nothing when the table has no room for it. A null table or a slot out of range makes a call
 * return without changing anything.
 */
#include "fields/result_lines.h"

#include <algorithm>
#include <iterator>

#include "fields/line_text.h"

namespace {

// Checks against the table's capacity and not lineNum, so that free slots past the last line can
// serve as scratch or as a copy's target.
bool InSlots(i32 i) { return i >= 0 && i < kResultSlots; }

bool Usable(const ResultText* r) { return r != nullptr && r->lineNum > 0 && r->lineNum <= kResultSlots; }

// The four fields of a line travel together; blockOfLine stays with its slot.
void MoveLine(ResultText* r, i32 from, i32 to) {
  r->itemType[to] = r->itemType[from];
  // Copying ends with the terminator, so units after it keep whatever the target slot held before.
  for (i32 k = 0; k < kLineUnits; k++) {
    r->itemText[to][k] = r->itemText[from][k];
    if (r->itemText[from][k] == 0) break;
  }
  std::copy(std::begin(r->itemPos[from]), std::end(r->itemPos[from]), r->itemPos[to]);
  std::copy(std::begin(r->itemAltTypes[from]), std::end(r->itemAltTypes[from]), r->itemAltTypes[to]);
}

// Sorting needs a free slot after the lines.
bool Sortable(const ResultText* r) { return r != nullptr && r->lineNum >= 4 && r->lineNum <= kScratchSlot; }

// Type 6 comes right after type 2, and -1 ends the list. Lines of a type not listed end up last,
// in their old order.
constexpr i32 kTypeOrder[17] = {0, 1, 2, 6, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1};

i32 Bottom(const ResultText* r, i32 i) { return r->itemPos[i][1] + r->itemPos[i][3]; }

}  // namespace

void CopyResultTextLine(ResultText* r, i32 source, i32 destination) {
  if (!Usable(r) || source == destination || !InSlots(source) || !InSlots(destination)) return;
  MoveLine(r, source, destination);
}

// The three slots must differ, and what the scratch slot held is lost.
void SwapResultTextLine(ResultText* r, i32 a, i32 b, i32 scratch) {
  if (!Usable(r) || !InSlots(a) || !InSlots(b) || !InSlots(scratch)) return;
  if (a == b || a == scratch || b == scratch) return;
  MoveLine(r, a, scratch);
  MoveLine(r, b, a);
  MoveLine(r, scratch, b);
}

void DeleteResultTextLine(ResultText* r, i32 index) {
  if (!Usable(r) || index < 0 || index >= r->lineNum) return;
  // Later lines move down one slot in order, so a caller deleting in a loop must look at the same
  // index again.
  for (i32 k = index; k + 1 < r->lineNum; k++) MoveLine(r, k + 1, k);
  r->lineNum--;
  r->itemText[r->lineNum][0] = 0;
}

// Position and alternative types are ignored; type and text decide.
i32 IsSameResultTextLine(const ResultText* r, i32 a, i32 b) {
  if (!Usable(r) || !InSlots(a) || !InSlots(b)) return 0;
  if (a == b) return 1;
  if (r->itemType[a] != r->itemType[b]) return 0;
  for (i32 k = 0; k < kLineUnits; k++) {
    if (r->itemText[a][k] != r->itemText[b][k]) return 0;
    if (r->itemText[a][k] == 0) break;
  }
  return 1;
}

i32 IsEmptyResultTextLine(const ResultText* r, i32 index) {
  if (!Usable(r) || !InSlots(index)) return 0;
  const u16* text = r->itemText[index];
  const i32 n = GetCharNumInTextLine(text);
  if (n == 0) return 1;
  i32 meaningful = 0;
  for (i32 k = 0; k < n; k++) meaningful += IsChineseCode(text[k]) || IsLatinLetter(text[k]) || IsDigit(text[k]);
  // Blanks and signs count in n, and the half is rounded down: 1 meaningful unit in 4 is empty, 2
  // in 5 is not, and a lone sign is not, as 0 < 0 fails.
  return meaningful < n / 2 ? 1 : 0;
}

// Slots before i are already placed. Types 3, 6, 2 become 2, 3, 6 and then 2, 6, 3.
void SortResultTextLineByType(ResultText* r) {
  if (!Sortable(r)) return;
  const i32 scratch = r->lineNum;
  i32 i = 0;
  for (i32 t = 0; kTypeOrder[t] != -1 && i < r->lineNum; t++) {
    for (i32 j = i; j < r->lineNum && i < r->lineNum; j++) {
      if (r->itemType[j] != kTypeOrder[t]) continue;
      if (j != i) {
        MoveLine(r, j, scratch);
        // Shifting from the top down copies each line before it is overwritten. The line that
        // lands in slot j was already passed over for this type, so the scan can go on at j + 1.
        for (i32 k = j - 1; k >= i; k--) MoveLine(r, k, k + 1);
        MoveLine(r, scratch, i);
      }
      i++;
    }
  }
}

void SortResultTextLineByPosition(ResultText* r) {
  if (!Sortable(r)) return;
  const i32 scratch = r->lineNum;
  for (i32 pass = 0; pass < r->lineNum - 1; pass++) {
    bool swapped = false;
    for (i32 j = 0; j < r->lineNum - 1 - pass; j++) {
      // The larger sum goes first, and on a tie the smaller itemPos[0]. Full ties are not swapped,
      // so they keep their order.
      const bool before = Bottom(r, j + 1) > Bottom(r, j) ||
                          (Bottom(r, j + 1) == Bottom(r, j) && r->itemPos[j + 1][0] < r->itemPos[j][0]);
      if (!before) continue;
      SwapResultTextLine(r, j, j + 1, scratch);
      swapped = true;
    }
    if (!swapped) break;
  }
}

void DeleteSpaceAtBGNandENDofLine(ResultText* r) {
  if (r == nullptr || r->lineNum < 1 || r->lineNum > kScratchSlot) return;
  for (i32 i = 0; i < r->lineNum; i++) {
    u16* text = r->itemText[i];
    const i32 n = GetCharNumInTextLine(text);
    i32 lead = 0;
    while (lead < n && text[lead] == ' ') lead++;
    if (lead > 0) {
      for (i32 k = lead; k < n; k++) text[k - lead] = text[k];
      if (n - lead < kLineUnits) text[n - lead] = 0;
    }
    // For "  ab " the shift leaves "ab " and this loop clears the last blank. A line of blanks is
    // already empty here, and the loop does not run.
    for (i32 k = n - lead - 1; k >= 0 && text[k] == ' '; k--) text[k] = 0;
  }
}

void SetAltTypes(ResultText* r, i32 slot, std::initializer_list<i32> types) {
  // Entry 0 holds the count and the types follow from entry 1, so the list must be shorter than
  // the array.
  if (r == nullptr || !InSlots(slot) || types.size() >= KRD_RESULT_ALT_TYPES) return;
  r->itemAltTypes[slot][0] = static_cast<i32>(types.size());
  i32 k = 1;
  for (i32 t : types) r->itemAltTypes[slot][k++] = t;
}
