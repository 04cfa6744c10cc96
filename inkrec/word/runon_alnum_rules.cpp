/*
 * Picks, from the best candidate's code and the number of strokes in the segment, which geometric
 * test may revise the candidates in _udSegCand. The tests differ in what they look at: strokes
 * that overlap, strokes linked at their ends, or strokes linked at the side. A last step,
 * independent of that choice, turns two stacked loops into an 8.
 */
#include "word/runon_lattice.h"
#include "word/runon_link_tests.h"
#include "word/runon_rules.h"

namespace {

bool ZeroOrNine(u16 c) { return c == '0' || c == '9'; }

// prev and cur share most of their columns and one stands on the other.
bool IsOverlapVertical(const InkRect& prev, const InkRect& cur) {
  if (RUNON_GetOverlapRate(prev.left, prev.right, cur.left, cur.right) < 51) return false;
  // With cur from 0 to 90, prev must end above 30 or start below 60.
  const i32 third = (cur.bottom - cur.top) / 3;
  return prev.bottom < cur.top + third || prev.top > cur.bottom - third;
}

}  // namespace

void RUNON_AlnumDistRegulation(i32, i32 k, const RCCONTEXT*, const InkC* inkc, u16* lastCode, const InkRect& prevBox,
                               const InkRect& curBox, u16 prevCode) {
  // k counts the strokes before the last one, so n is the stroke count of the segment.
  const i32 n = k + 1;
  const u16 c = _udSegCand[0].code;
  const u16 last = *lastCode;
  const bool two = n == 2;
  const bool twoOrThree = n == 2 || n == 3;
  // Only the first matching branch runs, and a branch may match yet do nothing, as D does with
  // four strokes.
  if (c == '1' && twoOrThree) {
    RUNON_OverlapedCharRegulation(n);
  } else if (OneOf(c, {'4', '8', '9', 'g', 't', 'y'}) && two) {
    RUNON_OverlapedCharRegulation(n);
  } else if (c == '7' && two) {
    RUNON_EndLinkedCharRegulation(inkc, n);
  } else if (OneOf(c, {'A', 'E', 'F', 'I', 'J', 'Q', 'T', 'X', 'Z', 'f', 'i', 'j', 'x', 'z'}) && twoOrThree) {
    RUNON_OverlapedCharRegulation(n);
    if (c == 'x' && two && OneOf(last, {'L', 'l', 'c', 'C'})) RUNON_EndLinkedCharRegulation(inkc, n);
  } else if (c == 'D' || c == 'R') {
    if (two) RUNON_EndLinkedCharRegulation(inkc, n);
    if (n == 3) RUNON_OverlapedCharRegulation(n);
  } else if (c == 'G' && twoOrThree) {
    // After f, T or J a G is first put to its own shape test; the overlap test follows either way.
    if (OneOf(last, {'f', 'T', 'J'}) && RUNON_Confirm_2_3Stk_G()) RUNON_Confirm();
    RUNON_OverlapedCharRegulation(n);
  } else if (c == 'H' && n == 3) {
    RUNON_SideLinkedCharRegulation(inkc, n);
  } else if (c == 'K' || c == 'k') {
    if (two && (last == 'C' || last == 'c')) RUNON_EndLinkedCharRegulation(inkc, n);
    if (n == 3) RUNON_OverlapedCharRegulation(n);
  } else if ((c == 'M' || c == 'W') && n >= 2 && n <= 4) {
    RUNON_EndLinkedCharRegulation(inkc, n);
  } else if (c == 'N' && twoOrThree) {
    RUNON_EndLinkedCharRegulation(inkc, n);
  } else if (c == 'd' && two && (last == 'I' || last == 'l')) {
    RUNON_EndLinkedCharRegulation(inkc, n);
  } else if (c == 'w' && ((two && last == 'v') || n == 4)) {
    RUNON_EndLinkedCharRegulation(inkc, n);
  }
  // A 0 or 9 standing on another is the two loops of an 8.
  if (two && ZeroOrNine(last) && ZeroOrNine(prevCode) && IsOverlapVertical(prevBox, curBox)) {
    _udSegCand[0].code = '8';
    _udSegCand[0].distance = kConfirmDistance;
  }
}
