/*
 * Corrects a fresh segment reading before it is stored, mostly to stop one letter from being read
 * as two smaller ones. ARUNON_DistRegulation adjusts the distance, then passes the list to the
 * Latin or Cyrillic rules and to the digit rules. The letter rules fetch the reading A of the
 * blocks just before, the current reading B and the reading C of both together. When masks and
 * boxes agree that A and B are halves of C, B is penalised, which favours the joined cell. Lower
 * distances are better throughout.
 */
#include <cstddef>

#include "word/arunon.h"

namespace {

// Class masks of the readings A (before) and B (current), and whether each
// code may stand first or second in a pair.
struct PairClass {
  u16 code;
  // The rules test these bits, not the codes. Bits here and in JoinClass are numbered separately:
  // 0x1 is a thin stroke in this mask, but a property of the whole letter in the other.
  u32 mask;
  bool first;
  bool second;
};

// Class masks of the joined reading C.
struct JoinClass {
  u16 code;
  u32 mask;
};

// Mask 0 marks codes that the rules compare by value ('b', 'n', 'N', 't'). They still need a row,
// since a code that is not found ends the rule at once.
constexpr PairClass kLatinPair[] = {
    {'I', 0x1, true, true},       {'l', 0x1, true, true},     {0x131, 0x1, true, true}, {'L', 0x22, true, true},
    {'Z', 0x102, true, true},     {'z', 0x102, true, true},   {'J', 0x12, true, true},  {'T', 0x2, true, true},
    {'o', 0x4, true, true},       {'O', 0x4, true, true},     {'c', 0x8, true, true},   {'C', 0x8, true, true},
    {'v', 0x40, true, true},      {'V', 0x40, true, true},    {'u', 0x80, true, true},  {'U', 0x80, true, true},
    {'k', 0x80, true, true},      {'H', 0x80, true, true},    {'y', 0x200, true, true}, {'b', 0, true, false},
    {'E', 0x100000, true, false}, {'n', 0, false, true},      {'N', 0, false, true},    {'t', 0, false, true},
    {'s', 0x8, false, true},      {'i', 0x8000, false, true},
};

constexpr JoinClass kLatinJoin[] = {
    {'b', 0x1000}, {'D', 0x1000},     {'p', 0x1020},     {'P', 0x1020},     {'i', 0x20},  {'a', 0xF},
    {'d', 0x7},    {'g', 0x13},       {'q', 0x3},        {'Q', 0x1},        {'k', 0x3C0}, {'K', 0x3C0},
    {'v', 0x80},   {'V', 0x80},       {'x', 0x80},       {'X', 0x80},       {'y', 0x80},  {'Y', 0x80},
    {'u', 0x2000}, {'m', 0x40000400}, {'B', 0x40000400}, {'M', 0x40000400}, {'r', 0x400}, {'w', 0xC000},
    {'W', 0xC000}, {'N', 0x800},      {'G', 0x10000},    {'A', 0x200},      {'H', 0x200}, {0x11E, 0x80000000},
};

constexpr PairClass kCyrillicPair[] = {
    {0x433, 0x2112, true, true}, {0x413, 0x2112, true, true}, {0x437, 0x1010, true, true}, {0x417, 0x1010, true, true},
    {0x406, 0x1, true, true},    {0x441, 0x8, true, true},    {0x421, 0x8, true, true},    {0x43E, 0x4, true, true},
    {0x41E, 0x4, true, true},    {0x447, 0x200, true, true},  {0x427, 0x200, true, true},  {0x443, 0x200, true, true},
    {0x423, 0x200, true, true},  {0x43F, 0x800, true, true},  {0x41F, 0x800, true, true},  {0x43B, 0x800, true, true},
    {0x41B, 0x800, true, true},  {0x440, 0x400, true, false}, {0x420, 0x400, true, false}, {0x44F, 0x400, true, false},
    {0x42F, 0x400, true, false}, {0x415, 0x8, false, true},   {0x408, 0x10, true, true},
};

constexpr JoinClass kCyrillicJoin[] = {
    {0x430, 0x14000F},  {0x440, 0x10A1020}, {0x420, 0x10A1020}, {0x43A, 0x2000040}, {0x41A, 0x2000040},
    {0x43D, 0x4000000}, {0x41D, 0x4000000}, {0x445, 0x200080},  {0x425, 0x200080},  {0x442, 0x400000},
    {0x434, 0x10},      {0x44F, 0x800000},  {0x42F, 0x800000},  {0x43F, 0x20000},   {0x41F, 0x20000},
    {0x432, 0x1000000}, {0x412, 0x1000000}, {0x43B, 0x10C0},    {0x41B, 0x10C0},    {0x438, 0x2100001},
    {0x418, 0x2100001},
};

template <size_t N>
const PairClass* FindPair(const PairClass (&table)[N], u16 code) {
  for (const PairClass& c : table) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

template <size_t N>
const JoinClass* FindJoin(const JoinClass (&table)[N], u16 code) {
  for (const JoinClass& c : table) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

// Thin one-stroke shapes that every other reading could swallow.
bool IsThinCode(u16 c) {
  switch (c) {
    case 0x31:
    case 0x6C:
    case 0x12E:
    case 0x131:
    case 0x13C:
    case 0x399:
    case 0x3B9:
    case 0x3BE:
    case 0x406: return true;
    default: return false;
  }
}

bool HasReading(const MCELL* cell) { return cell->result != nullptr && cell->result->nCand > 0; }

u16 TopCode(const MCELL* cell) { return cell->result->cand[0].code; }

bool IsThinLetter(u16 c) { return c == 'I' || c == 'l' || c == 'L' || c == 0x131; }

i32 Reject(RCRESULT* result) {
  ARUNON_ApplyPenalty(result, kRejectPenalty);
  return 1;
}

}  // namespace

void ARUNON_DistRegulation(const RCCONTEXT* rc, const InkC* inkc, const CFORM* cform, i32 size, i32 s, i32 e,
                           RCRESULT* result, MCELL* matrix) {
  if (result->nCand < 1) return;
  const u16 top = result->cand[0].distance;
  // With a top distance of 30, 50 is added to reach the floor of 80.
  if (top < 80 && IsThinCode(result->cand[0].code)) zelAddResScore(result, 80 - top);
  // Done before the rules, so their fixed penalties are not divided by the stroke count.
  if (inkc->nStrokes > 1) WORD_DivideDistance(result, inkc->nStrokes);
  if (rc->nRecMode & RM_LETTERS) {
    const u32 l1 = rc->nEuroLang1;
    const u32 l2 = rc->nEuroLang2;
    // No language set counts as Latin, and one bit from these masks is enough to keep the Cyrillic
    // rules from running.
    if ((l1 & 0x7FBF7FFF) || (l2 & 0x3FFC00) || (l1 == 0 && l2 == 0)) {
      ARUNON_CodeAnalysis(inkc, cform, s, e, result, matrix);
    } else if (l2 & kEuroLang2Cyrillic) {
      ARUNON_Cyrillic_CodeAnalysis(inkc, cform, s, e, result, matrix);
    }
  }
  // Not an alternative to the letter rules: in a request for both, a reading can be charged by
  // each.
  if (rc->nRecMode & (RM_DIGIT | RM_SYMBOL)) ARUNON_NumSymDistRegulation(inkc, cform, size, s, e, result);
}

void ARUNON_NumSymDistRegulation(const InkC* inkc, const CFORM* cform, i32 size, i32 s, i32 e, RCRESULT* result) {
  if (inkc->nStrokes != 1 || result->nCand < 1) return;
  auto connected = [&](i32 t, i32 mode) { return WORD_IsConnectedBlk(cform, s, e, t, mode, 6) != 0; };
  switch (result->cand[0].code) {
    case '0':
      // With size 50 the limit -25 is tried first and costs 600; only if that fails does -10 cost
      // 300.
      if (connected(-(size / 2), 0)) {
        zelAddResScore(result, 600);
      } else if (connected(-(size / 5), 0)) {
        zelAddResScore(result, 300);
      }
      break;
    case '1':
      if (connected(size / 10, 0)) zelAddResScore(result, 300);
      break;
    case '2':
      if (connected(-(size / 5), 1)) zelAddResScore(result, 150);
      break;
    case '7':
      if (connected(size / 7, 2)) zelAddResScore(result, 300);
      break;
    default: break;
  }
}

i32 ARUNON_CodeAnalysis(const InkC*, const CFORM* cform, i32 s, i32 e, RCRESULT* result, MCELL* matrix) {
  if (s <= 0 || result->nCand < 1) return 0;
  const i32 n = cform->nBlock;
  InkRect cur;
  InkRect prev;
  GetBoundRect(&cur, cform, s, e);
  GetBoundRect(&prev, cform, s - 1, s - 1);
  const u16 b = result->cand[0].code;
  MCELL* single = WORD_Cell(matrix, s - 1, s - 1, n);
  MCELL* joined = WORD_Cell(matrix, s - 1, e, n);
  if (HasReading(single) && HasReading(joined)) {
    const u16 a = TopCode(single);
    if (ARUNON_Apply3Code_Latin_Rule(a, b, joined->result, &cur, &prev, result)) {
      // l and k (or n) written apart look like B together; they are an M.
      if (a == 'l' && (b == 'k' || b == 'n') && TopCode(joined) == 'B') joined->result->cand[0].code = 'M';
      return 1;
    }
  }
  // Reached only when no pair rule fired; it needs no joined reading, just a thin letter whose box
  // overlaps the one before.
  if (IsThinLetter(b) && WORD_WidthOverlapPenalty(&cur, &prev, result, 10, kRejectPenalty)) return 1;
  if (s < 2) return 0;
  // Second attempt, with the two blocks before read as one letter: for s = e = 3 the pair is cell
  // (1, 2) and the whole is (1, 3).
  MCELL* pair = WORD_Cell(matrix, s - 2, s - 1, n);
  MCELL* whole = WORD_Cell(matrix, s - 2, e, n);
  if (!HasReading(pair) || !HasReading(whole)) return 0;
  GetBoundRect(&prev, cform, s - 2, s - 1);
  return ARUNON_Apply3Code_Latin_Rule(TopCode(pair), b, whole->result, &cur, &prev, result);
}

// Looks back one block only, and does nothing unless both that block and the joined run were read.
i32 ARUNON_Cyrillic_CodeAnalysis(const InkC*, const CFORM* cform, i32 s, i32 e, RCRESULT* result, MCELL* matrix) {
  if (s <= 0 || result->nCand < 1) return 0;
  const i32 n = cform->nBlock;
  MCELL* single = WORD_Cell(matrix, s - 1, s - 1, n);
  MCELL* joined = WORD_Cell(matrix, s - 1, e, n);
  if (!HasReading(single) || !HasReading(joined)) return 0;
  InkRect cur;
  InkRect prev;
  GetBoundRect(&cur, cform, s, e);
  GetBoundRect(&prev, cform, s - 1, s - 1);
  return ARUNON_Apply3Code_Cyrillic_Rule(TopCode(single), result->cand[0].code, joined->result, &cur, &prev, result);
}

i32 ARUNON_Apply3Code_Latin_Rule(u16 a, u16 b, RCRESULT* m, const InkRect* cur, const InkRect* prev, RCRESULT* result) {
  const PairClass* pa = FindPair(kLatinPair, a);
  const PairClass* pb = FindPair(kLatinPair, b);
  const JoinClass* pc = m->nCand > 0 ? FindJoin(kLatinJoin, m->cand[0].code) : nullptr;
  if (pa == nullptr || pb == nullptr || pc == nullptr || !pa->first || !pb->second) return 0;
  const u32 fa = pa->mask;
  const u32 fb = pb->mask;
  const u32 fc = pc->mask;
  // The first row whose masks match decides: its attach result is returned even when 0, so later
  // rows are not tried and their order matters.
  auto attach = [&](i32 t) { return WORD_AttachBlk(cur, prev, result, t, kRejectPenalty); };
  if ((fa & 0x1) && (fb & 0x4) && (fc & 0x20)) return attach(-4);
  // No box test here, only the quality of the joined letter: 'J' and 'c' that read together as 'g'
  // at 450 reject the 'c', at 700 they leave it.
  if ((fa & 0x3) && (fb & 0x8) && (fc & 0x2)) return m->cand[0].distance >= 700 ? 0 : Reject(result);
  if ((fa & 0x1) && (fb & 0x8) && (fc & 0x40)) return attach(-6);
  // 'c' (0x8) then 'l' (0x1) joined as 'd' (0x7) falls here, as do two thin strokes joined as 'x'.
  if (((fa & 0xC) && (fb & 0x1) && (fc & 0x1)) || ((fa & 0x1) && (fb & 0x1) && (fc & 0x80))) return attach(-4);
  // 'b' has mask 0, so it is admitted by value; 'L' (0x22) passes through bit 0x20, as when 'L'
  // and 'l' join as 'u'.
  if ((a != 'b' ? (fa & 0xE0) != 0 : true) && (fb & 0x21) && (fc & 0x2000)) return attach(-4);
  if (((fa & 0xC) && (fb & 0x10) && (fc & 0x10)) || ((fa & 0x1) && (fb & 0x10) && (fc & 0x1000))) {
    return attach(-4);
  }
  if (b == 'n' && (fa & 0x1) && (fc & 0x400)) return attach(-8);
  // Two 'v' joined as 'w' match the first group, 'l' and 'v' joined as 'N' the second.
  if (((fa & 0x40) && (fb & 0x40) && (fc & 0x4000)) || ((fa & 0x1) && (fb & 0x40) && (fc & 0x800)) ||
      ((fa & 0x4) && (((fb & 0x20) && (fc & 0x4)) || ((fb & 0x100) && (fc & 0x8)))) ||
      ((fa & 0x1) && (fb & 0x20) && (fc & 0x100)) || (b == 'N' && (fa & 0x1) && (fc & 0x8000))) {
    return attach(-4);
  }
  if ((fa & 0x8) && b == 'T' && (fc & 0x10000)) return attach(-4);
  if ((fa & 0x1) && (b == 't' || b == 'T') && (fc & 0x200)) return attach(0);
  if (((fa & 0x1) && (fb & 0x280) && (fc & 0x40000000)) || ((fa & 0x100000) && (fb & 0x8000) && (fc & 0x80000000)) ||
      ((fa & 0x8) && (fb & 0x8000) && (fc & 0x80000000))) {
    return attach(-6);
  }
  return 0;
}

i32 ARUNON_Apply3Code_Cyrillic_Rule(u16 a, u16 b, RCRESULT* m, const InkRect* cur, const InkRect* prev,
                                    RCRESULT* result) {
  const PairClass* pa = FindPair(kCyrillicPair, a);
  const PairClass* pb = FindPair(kCyrillicPair, b);
  // Tried before the joined reading is looked up, and even if the other code has no row; a later
  // branch can add its own penalty on top.
  if ((pa != nullptr && (pa->mask & 0x1)) || (pb != nullptr && (pb->mask & 0x1))) {
    WORD_AttachBlk(cur, prev, result, 1, 600);
  }
  const JoinClass* pc = m->nCand > 0 ? FindJoin(kCyrillicJoin, m->cand[0].code) : nullptr;
  if (pa == nullptr || pb == nullptr || pc == nullptr || !pa->first || !pb->second) return 0;
  const u32 fa = pa->mask;
  const u32 fb = pb->mask;
  const u32 fc = pc->mask;
  const u16 joinedDist = m->cand[0].distance;
  auto attach = [&](i32 t) { WORD_AttachBlk(cur, prev, result, t, kRejectPenalty); };
  if ((fa & 0x3) && (fb & 0x8) && (fc & 0x2)) {
    // Softer than the Latin counterpart, which rejects: 0x433 and 0x441 joined as 0x430 at 500 add
    // 1000 to the current reading.
    if (joinedDist < 700) zelAddResScore(result, 1000);
  } else if ((fa & 0x4) && (((fb & 0x9) && (fc & 0x40000)) || ((fb & 0x100) && (fc & 0x8)))) {
    attach(-2);
  } else if (((fa & 0x8) && (((fb & 0x8) && (fc & 0x100000)) || ((fb & 0x1) && (fc & 0x1)))) ||
             ((fa & 0x1) && (((fb & 0x100) && (fc & 0x20000)) || ((fb & 0x4) && (fc & 0x20))))) {
    attach(-4);
  } else if ((fa & 0x10) && (fb & 0x8) && (fc & 0x200000)) {
    attach(-4);
  } else if ((fa & 0x1) && (fb & 0x8) && (fc & 0x40)) {
    attach(-6);
  } else if ((fa & 0x8) && (fb & 0x8) && (fc & 0x40)) {
    attach(0);
  } else if ((fa & 0xC) && (fb & 0x10) && (fc & 0x10)) {
    attach(0);
  } else if ((fa & 0x400) && (fb & 0x8) && (fc & 0x800000)) {
    // 0x440 and 0x441 joined as 0x44F are judged by overlap in width instead of by WORD_AttachBlk,
    // and only when the joined letter reads below 800.
    if (joinedDist < 800) WORD_WidthOverlapPenalty(cur, prev, result, 10, kRejectPenalty);
  } else if ((fa & 0x800) && (fb & 0x100) && (fc & 0x400000)) {
    attach(-4);
  } else if ((fa & 0x1) && ((fc & 0x80000) || ((fb & 0x1000) && (fc & 0x1000000)))) {
    // The 0x80000 test asks nothing of B's mask, so whatever got past the branches above counts,
    // such as 0x406 and 0x437 joined as 0x440.
    attach(-4);
  } else if ((fa & 0x1) && (fb & 0x1) && (fc & 0x80)) {
    attach(-2);
  } else if (((fa & 0x2000) && (fb & 0x1) && (fc & 0x2000000)) || ((fa & 0x10) && (fb & 0x10) && (fc & 0x1000))) {
    attach(-4);
  }
  // Always 0: the effect of the Cyrillic rules shows in result alone, not in the return value.
  return 0;
}
