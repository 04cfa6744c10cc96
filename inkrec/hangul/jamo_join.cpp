// Separately written jamo of one syllable (ㄱ, then ㅏ, then ㄴ) read as
// blocks of their own: every cell of two to five blocks is weighed against
// the readings of its parts. Only distances change, never codes.
//
//   pass      WORD_MixJasoEmoProcess
//   weighing  CalcTwoBlock, CalcThreeBlock, CalcFourBlock
//   helpers   GetValidDistByRank, IsDoubleConsonant
#include "hangul/jamo_join.h"

#include <initializer_list>
#include "halcyon/int_math.h"

namespace {

// Cap on the distances that Double and the two- to four-block passes store.
constexpr i32 kNoReading = kImpossibleDist;

constexpr u16 kGiyeok = 0x3131;
constexpr u16 kDigeut = 0x3137;
constexpr u16 kBieup = 0x3142;
constexpr u16 kSiot = 0x3145;
constexpr u16 kJieut = 0x3148;
constexpr u16 kChieut = 0x314A;
constexpr u16 kKieuk = 0x314B;
constexpr u16 kHieut = 0x314E;
constexpr u16 kYa = 0x3151;
constexpr u16 kEu = 0x3161;

// Syllables the rules name.
constexpr u16 kGeok = 0xAC71;
constexpr u16 kKeo = 0xCEE4;
constexpr u16 kJeo = 0xC800;
constexpr u16 kRi = 0xB9AC;
constexpr u16 kKki = 0xB07C;
constexpr u16 kPpi = 0xC090;
constexpr u16 kSsi = 0xC528;
constexpr u16 kJji = 0xCC0C;
constexpr u16 kChoe = 0xCD5C;
constexpr u16 kNu = 0xB204;
constexpr u16 kDi = 0xB514;

// Vowel indexes in Unicode order.
constexpr i32 kVA = 0, kVAe = 1, kVO = 8, kVWa = 9, kVWae = 10, kVOe = 11, kVYo = 12, kVU = 13, kVWo = 14, kVWe = 15,
              kVWi = 16, kVYu = 17, kVEu = 18, kVUi = 19, kVI = 20;
// Final indexes.
constexpr i32 kFNone = 0, kFGiyeok = 1, kFRieul = 8, kFRieulGiyeok = 9, kFIeung = 21;
// Initial indexes.
constexpr i32 kIGiyeok = 0, kINieun = 2, kIIeung = 11;

bool IsSyllable(u16 c) { return c >= 0xAC00 && c <= 0xD7A3; }
// This and the next two hold for syllables only, so IsSyllable must be checked first. 걱 (0xAC71)
// is 113 past 0xAC00: initial 0, vowel 4, final 1.
i32 FinalOf(u16 c) { return (c - 0xAC00) % 28; }
i32 VowelOf(u16 c) { return ((c - 0xAC00) % 588) / 28; }
i32 InitialOf(u16 c) { return (c - 0xAC00) / 588; }
bool IsOpenSyllable(u16 c) { return IsSyllable(c) && FinalOf(c) == kFNone; }
bool IsConsonantLetter(u16 c) { return c >= 0x3131 && c <= 0x314E; }
bool IsJamo(u16 c) { return c >= 0x3131 && c <= 0x3163; }
bool IsMark(u16 c) { return c == '.' || c == ','; }

// Code, Dist and Box read the first candidate unchecked, so a cell has to pass this test before
// they are used on it.
bool Usable(const MCELL* c) { return c->result != nullptr && c->result->nCand >= 1; }
u16 Code(const MCELL* c) { return c->result->cand[0].code; }
// The distance in the cell's list, which the five-block step may leave apart
// from the cell's own.
i32 Dist(const MCELL* c) { return c->result->cand[0].distance; }
const InkRect& Box(const MCELL* c) { return c->result->cand[0].box; }
i32 W(const MCELL* c) { return SpanWidth(Box(c)); }
i32 H(const MCELL* c) { return SpanHeight(Box(c)); }

// Writes the list's distance and the cell's own together, so that the two stay equal.
void SetDist(MCELL* c, i32 d) {
  c->result->cand[0].distance = static_cast<u16>(d);
  c->distance = static_cast<i16>(d);
}
// Makes a block's own reading less attractive once a longer reading explains the same ink.
void Double(MCELL* c) { SetDist(c, Min(2 * Dist(c), kNoReading)); }

// Row is the first block of the span and column the last: (i, i) is a single block, (i, i + 2)
// three blocks.
MCELL* M(MCELL* matrix, i32 n, i32 r, i32 c) { return WORD_Cell(matrix, r, c, n); }

// The measures every weighing starts from.
struct Parts {
  i32 d;     // X's distance at entry
  u16 c;     // X's code
  i32 w, h;  // X's box
  // Codes and distances of the two parts, copied at entry. Doubling a part's cell later does not
  // reach them, so dA and dB must be read again where that matters.
  u16 a, b;
  i32 dA, dB;
  i32 gap;  // second part's left - first part's right

  // X and both parts must be usable cells, as their first candidates are read straight away.
  Parts(const MCELL* x, const MCELL* p, const MCELL* q)
      : d(Dist(x)),
        c(Code(x)),
        w(W(x)),
        h(H(x)),
        a(Code(p)),
        b(Code(q)),
        dA(Dist(p)),
        dB(Dist(q)),
        gap(Box(q).left - Box(p).right) {}
  i32 S() const { return dA + dB; }
  // How far the joined reading lies above the average of its parts; negative when it is the better
  // one.
  i32 Mid() const { return d - S() / 2; }
  // With d 30 and a sum of 50, Mid is 5 and the result is 50; with d 20, Mid is -5 and d stays.
  i32 KeepLarger() const { return Mid() >= 0 ? Max(d, S()) : d; }
};

// Neighbouring single blocks of a span, pairwise.
struct SpanGaps {
  i32 far = 0;  // pairs far apart
  i32 overlaps = 0;
  i32 lastOpen = 0;  // the last gap of 1 or more
};

// A pair is far apart when its gap exceeds farDen / farNum of w, the width of the whole span.
// Pairs with a missing result are passed over.
SpanGaps MeasureSpan(MCELL* matrix, i32 n, i32 i, i32 blocks, i32 farNum, i32 farDen, i32 w) {
  SpanGaps g;
  for (i32 k = i; k + 1 < i + blocks; ++k) {
    const MCELL* l = M(matrix, n, k, k);
    const MCELL* r = M(matrix, n, k + 1, k + 1);
    if (l->result == nullptr || r->result == nullptr) continue;
    const i32 gap = Box(r).left - Box(l).right;
    if (farNum * gap > farDen * w) ++g.far;
    if (gap < 1) ++g.overlaps;
    if (gap >= 1) g.lastOpen = gap;
  }
  return g;
}

// The ㄺ final written as a syllable with ㄹ and a ㄱ set low beside it.
bool RieulGiyeokSplit(const Parts& p, const MCELL* x, const MCELL* q) {
  // The ㄱ has to start above the middle of the whole box: with a height of 60, a top 29 below the
  // box's top passes and 30 does not.
  return IsSyllable(p.c) && FinalOf(p.c) == kFRieulGiyeok && IsSyllable(p.a) && FinalOf(p.a) == kFRieul &&
         p.b == kGiyeok && p.h > 2 * (Box(q).top - Box(x).top);
}

i32 TwoBlockLastStep(const RCCONTEXT*, Parts& p, const MCELL* x, const MCELL* a, const MCELL* b, bool skipComma) {
  // The caller may just have doubled the first part, and S must count the new distance.
  p.dA = Dist(a);
  if (!skipComma && p.b == ',' && 3 * H(b) <= p.h) {
    // A small comma can pass for a final ㄱ. Only readings ending in ㄱ or ㄺ are in doubt, and only
    // when the comma stands clear of the first part; then d 20 with a sum of 35 becomes 40.
    if (!IsSyllable(p.c) || (FinalOf(p.c) != kFGiyeok && FinalOf(p.c) != kFRieulGiyeok)) return p.d;
    return p.gap <= 0 ? p.d : Max(2 * p.d, p.S());
  }
  if (RieulGiyeokSplit(p, x, b)) p.d = p.S();
  return p.d;
}

bool OneOfSyllables(u16 c, std::initializer_list<u16> set) {
  for (u16 s : set) {
    if (c == s) return true;
  }
  return false;
}

}  // namespace

// The position in this table is the number CheckEmoticonSet returns, so reordering the rows
// changes its results. Some faces are spelled with ㅡ, ㅜ or ㅠ, the letters their eyes are read as.
const EMOTICON _udEmoticonTable[kEmoticonCount] = {
    {2, {'^', '^'}},
    {4, {'(', '^', '^', ')'}},
    {4, {'^', '^', ';', ';'}},
    {6, {'(', '^', '^', ';', ';', ')'}},
    {4, {'*', '^', '^', '*'}},
    {6, {'(', '*', '^', '^', '*', ')'}},
    {4, {kEu, kEu, ';', ';'}},
    {6, {'(', kEu, kEu, ';', ';', ')'}},
    {3, {'~', '.', '^'}},
    {5, {'(', '~', '.', '^', ')'}},
    {3, {'>', '.', '<'}},
    {5, {'(', '>', '.', '<', ')'}},
    {3, {'^', '.', '^'}},
    {5, {'(', '^', '.', '^', ')'}},
    {3, {0x315C, '.', 0x315C}},
    {5, {'(', 0x315C, '.', 0x315C, ')'}},
    {3, {0x3160, '.', 0x3160}},
    {5, {'(', 0x3160, '.', 0x3160, ')'}},
};

// Only ranks 70 and 96 have limits; another rank gives 0. Codes below the syllables, punctuation
// included, get the tighter limits. Callers test rank 70 with a strict less-than, while a distance
// equal to the rank 96 limit still passes.
i16 GetValidDistByRank(const RCCONTEXT*, u16 code, i16 rank) {
  if (rank == 70) return code < 0xAC00 ? 44 : 50;
  if (rank == 96) return code < 0xAC00 ? 64 : 65;
  return 0;
}

// Covers the clusters such as ㄳ and ㅄ as well as the doubled letters such as ㄲ.
bool IsDoubleConsonant(u16 c) {
  switch (c) {
    case 0x3132:
    case 0x3133:
    case 0x3135:
    case 0x3136:
    case 0x3138:
    case 0x313A:
    case 0x313B:
    case 0x313C:
    case 0x313D:
    case 0x313E:
    case 0x313F:
    case 0x3140:
    case 0x3143:
    case 0x3144:
    case 0x3146:
    case 0x3149: return true;
    default: return false;
  }
}

// Returns the new distance for X without storing it, but may double the first part's cell on the
// way. A lower result favours the joined reading, a higher one the separate blocks.
i32 CalcTwoBlock(const RCCONTEXT* rc, MCELL* x, MCELL* a, MCELL* b, i32) {
  Parts p(x, a, b);
  // A gap above 55 percent of the joined width settles it: X costs what its parts cost together.
  if (20 * p.gap > 11 * p.w) return p.S();
  const bool dbl = IsDoubleConsonant(p.c);
  i32 k = 0;
  bool flag = false;
  i32 v = -1;
  // Closed syllables other than 걱, single letters and marks end here with d untouched but for the
  // last step; ㅅ, ㅈ and ㅊ are weighed further.
  if (!dbl && p.c != kGeok && !IsOpenSyllable(p.c)) {
    if (p.c != kSiot && p.c != kJieut && p.c != kChieut) return TwoBlockLastStep(rc, p, x, a, b, false);
    // Two strokes side by side can imitate ㅅ, ㅈ or ㅊ.
    if (3 * p.d < 2 * Abs(p.Mid())) return p.KeepLarger();
    // The parts must practically touch, with a gap under 1 percent of the width, and the box must
    // be narrower than 1.82 heights. A sum of 60 then brings d down to 24 at most.
    if (1000 * p.gap < 10 * p.w && 50 * p.w < 91 * p.h) {
      p.d = Min(p.d, 2 * p.S() / 5);
      if (Dist(x) < GetValidDistByRank(rc, p.c, 70)) Double(a);
      return TwoBlockLastStep(rc, p, x, a, b, false);
    }
    p.d = Max(p.d, p.S());
    return TwoBlockLastStep(rc, p, x, a, b, false);
  }
  // Catches a joined reading far better or far worse than its parts, and d stands in both cases:
  // 10 against a sum of 60, or 50 against a sum of 6.
  if (10 * Abs(p.Mid()) > 9 * p.d) return p.KeepLarger();
  if (p.c < 0xAC00) {
    if (p.a == p.b) {
      // Only ㄱ, ㄷ, ㅂ, ㅅ and ㅈ have a doubled form, so any other equal pair is kept as two letters.
      if (p.b != kGiyeok && p.b != kDigeut && p.b != kBieup && p.b != kSiot && p.b != kJieut) return Max(p.d, p.S());
    } else if (IsSyllable(p.a) && IsSyllable(p.b)) {
      return Max(p.d, p.S());
    }
    if (!IsConsonantLetter(p.a) || !IsConsonantLetter(p.b)) return p.d;
    // k is the widest gap allowed, in thousandths of the width: 15 percent between equal letters,
    // 25 percent between different ones.
    k = (p.a == p.b ? 150 : 250) * p.w;
  } else {
    v = VowelOf(p.c);
    // A real ㅣ is more than twice as high as it is wide; a squatter second part is taken for a
    // block of its own.
    if (v == kVI && H(b) <= 2 * W(b)) return Max(p.d, p.S());
    // When set, an accepted gap leaves d alone instead of lowering it. Among other things the
    // second part must be less than about 1.07 times as high as the first.
    flag = !OneOfSyllables(p.c, {kKeo, kJeo, kGeok, kRi, kKki, kPpi, kSsi, kJji}) && v != kVO && v != kVYo &&
           v != kVU && v != kVEu && p.b != ',' && p.b != '.' && p.b != kEu && p.b != '~' && 27 * H(b) < 29 * H(a);
    // ㅎㅎ and ㅋㅋ are kept as two letters rather than folded into a syllable.
    if (p.a == p.b && (p.b == kHieut || p.b == kKieuk)) return Max(p.d, p.S());
    if (v == kVO || v == kVYo || v == kVU || v == kVWo || v == kVYu || v == kVEu) {
      // These vowels have a stroke under the initial, so no open gap between the parts is
      // accepted.
      k = 0;
    } else if (v == kVI) {
      k = 471 * p.w;
    } else if (v == kVWa || v == kVWae || v == kVOe || v == kVWe || v == kVWi || v == kVUi) {
      k = 182 * p.w;
    } else if (v == kVA) {
      k = 237 * p.w;
    } else {
      const bool narrow =
          (IsConsonantLetter(p.a) && IsJamo(p.b)) || OneOfSyllables(p.c, {kJeo, kKki, kRi, kPpi, kSsi, kJji});
      k = (narrow ? 226 : 286) * p.w;
    }
  }
  const bool tall = p.c < 0xAC00 ? 57 * p.h > 34 * p.w : 13 * p.h > 8 * p.w;
  // Parts that touch pass whatever the shape; an open gap also needs a box that is not too flat.
  // For ㅏ and a width of 100, k is 23700, so a gap of 23 passes and 24 does not.
  if (!(p.gap <= 0 || (k > 1000 * p.gap && tall))) {
    p.d = Max(p.d, p.S());
    return TwoBlockLastStep(rc, p, x, a, b, false);
  }
  if (v == kVI || flag) return TwoBlockLastStep(rc, p, x, a, b, false);
  if (p.c >= 0xAC00) {
    // Both parts must themselves be plausible readings before a double consonant is made cheaper.
    p.d = Min(p.d, 2 * p.S() / 5);
  } else if (p.dA <= GetValidDistByRank(rc, p.a, 96) && p.dB <= GetValidDistByRank(rc, p.b, 96)) {
    p.d = Min(p.d, 2 * p.S() / 5);
  }
  if (IsSyllable(p.c) && IsSyllable(p.a) && IsSyllable(p.b)) return TwoBlockLastStep(rc, p, x, a, b, true);
  // The joined reading explains the first block better than its own.
  if (Dist(x) < GetValidDistByRank(rc, p.c, 70)) Double(a);
  return TwoBlockLastStep(rc, p, x, a, b, false);
}

i32 CalcThreeBlock(const RCCONTEXT* rc, MCELL* x, MCELL* pc, MCELL* qc, MCELL* matrix, i16 n, i16 i) {
  Parts p(x, pc, qc);
  if (IsSyllable(p.c)) {
    const SpanGaps g = MeasureSpan(matrix, n, i, 3, 29, 14, p.w);
    // Each distant pair doubles d: one such pair turns 20 into 40, two turn it into 80, and the
    // parts' sum is the floor.
    if (g.far > 0) return Max(p.d << g.far, p.S());
    // Blocks that all touch earn a slight advantage; 20 becomes 19 after the integer division.
    if (g.overlaps == 2) p.d = 46 * p.d / 47;
  }
  if (IsDoubleConsonant(p.c)) {
    if (3 * p.d < 2 * Abs(p.Mid())) return p.KeepLarger();
    if (!IsConsonantLetter(p.a) || !IsConsonantLetter(p.b)) return p.d;
    const i32 f = p.a == p.b ? 150 : 250;
    if (p.gap > 0 && (1000 * p.gap >= f * p.w || 21 * p.w >= 51 * p.h)) return Max(p.d, p.S());
    if (p.dA > GetValidDistByRank(rc, p.a, 96) || p.dB > GetValidDistByRank(rc, p.b, 96)) return p.d;
    // The smaller of d and two sevenths of the sum: d 30 with a sum of 70 gives 20.
    const i32 t = 2 * (p.dA + p.dB);
    return t >= 7 * p.d ? p.d : t / 7;
  }
  if (!IsSyllable(p.c)) {
    // ㅑ that two short bars beside ㅣ imitate.
    if (p.c == kYa && Dist(x) <= GetValidDistByRank(rc, kYa, 96)) {
      MCELL* m1 = M(matrix, n, i + 1, i + 1);
      MCELL* m2 = M(matrix, n, i + 2, i + 2);
      // The two bars must overlap sideways by more than a third of the whole width, as bars
      // stacked one above the other do. Their own readings are then doubled while X keeps its
      // distance.
      if (Usable(m1) && Usable(m2) && Code(m1) == kEu && Code(m2) == kEu && 3 * (Box(m1).right - Box(m2).left) > p.w) {
        Double(m1);
        Double(m2);
      }
    }
    return p.d;
  }
  const i32 final = FinalOf(p.c);
  // 최 written in pieces can read as 누 and 디 with overlapping boxes; a fair joined reading is then
  // lowered to two sevenths of the parts' sum.
  if (p.c == kChoe && Dist(x) < 61 && p.a == kNu && p.b == kDi && p.gap < 0) return Min(p.d, 2 * p.S() / 7);
  if (final == kFRieulGiyeok) return RieulGiyeokSplit(p, x, qc) ? p.S() : p.d;
  if (final == kFGiyeok) {
    const MCELL* comma = M(matrix, n, i + 2, i + 2);
    const MCELL* head = M(matrix, n, i, i + 1);
    // The comma is looked up by block position because the split passed in may have put it inside
    // the second part. Standing clear of the first two blocks, it counts as a comma and not as the
    // final ㄱ.
    if (Usable(comma) && Code(comma) == ',' && 3 * H(comma) <= p.h && Usable(head) &&
        Box(comma).left - Box(head).right >= 1) {
      return Max(2 * p.d, p.S());
    }
    return p.d;
  }
  if (final != kFNone) return p.d;
  const i32 v = VowelOf(p.c);
  MCELL* mark = M(matrix, n, i + 2, i + 2);
  MCELL* head = M(matrix, n, i, i + 1);
  // The short stroke of ㅏ can read as a point or comma. When it reaches the first two blocks,
  // their separate reading is doubled.
  if (Usable(mark) && IsMark(Code(mark)) && (v == kVA || v == kVWa) && Usable(head) &&
      Box(mark).left - Box(head).right <= 0) {
    Double(head);
    // The doubled cell may be this very split's first part, so both distances are fetched again
    // before S and Mid are used.
    p.dA = Dist(pc);
    p.dB = Dist(qc);
  }
  if (v == kVI && H(qc) <= 2 * W(qc)) return Max(p.d, p.S());
  if (10 * Abs(p.Mid()) > 9 * p.d) return p.KeepLarger();
  const bool apart = 19 * p.w >= 30 * p.h;
  if (v == kVA) return (1000 * p.gap >= 206 * p.w || apart) ? p.d : Min(p.d, 2 * p.S() / 7);
  if (v == kVAe) {
    // ㅐ is considered only when the first part reads with ㅣ, as 기 does before the last stroke of
    // 개.
    if (!(IsSyllable(p.a) && VowelOf(p.a) == kVI)) return p.d;
    return (1000 * p.gap >= 95 * p.w || apart) ? p.S() : Min(p.d, 2 * p.S() / 7);
  }
  return p.d;
}

i32 CalcFourBlock(const RCCONTEXT*, MCELL* x, MCELL* pc, MCELL* qc, MCELL* matrix, i16 n, i16 i) {
  Parts p(x, pc, qc);
  if (IsSyllable(p.c)) {
    const SpanGaps g = MeasureSpan(matrix, n, i, 4, 11, 36, p.w);
    if (g.far > 0) return Max(p.d << g.far, p.S());
    // Needs at least two of the three neighbouring pairs touching, and a remaining open gap under
    // 26.7 percent of the width. lastOpen stays 0 when all of them touch, which passes.
    if (g.overlaps >= 2 && VowelOf(p.c) == kVA && 1000 * g.lastOpen < 267 * p.w && 50 * p.w < 91 * p.h) {
      p.d = Min(p.d, 2 * p.S() / 5);
    }
  }
  if (!IsDoubleConsonant(p.c)) {
    if (!IsSyllable(p.c)) return p.d;
    const i32 final = FinalOf(p.c);
    const MCELL* mark = M(matrix, n, i + 3, i + 3);
    // Only a reading with no final, ㄱ or ㅇ can owe its last block to a point or comma; the others
    // keep d.
    if ((final != kFNone && final != kFGiyeok && final != kFIeung) || !Usable(mark) || !IsMark(Code(mark))) return p.d;
    if (final == kFNone) {
      MCELL* head = M(matrix, n, i, i + 1);
      if (!Usable(head)) return p.d;
      const i32 g = Box(mark).left - Box(head).right;
      const i32 v = VowelOf(p.c);
      if (v == kVA || v == kVWa) {
        // The mark is then taken for the stroke of ㅏ or ㅘ, so the two-block reading loses weight
        // and X does not.
        if (g <= 0) Double(head);
        return p.d;
      }
      if (g < 1) return p.d;
    }
    return Max(2 * p.d, p.S());
  }
  if (3 * p.d < 2 * Abs(p.Mid())) return p.KeepLarger();
  // The code of a doubled letter follows its single one, so ㄱ and ㄱ (0x3131) match ㄲ (0x3132). The
  // other accepted pair is ㅂ with ㅅ.
  const bool parts = (p.a == kBieup && p.b == kSiot) || (p.a == p.b && p.a == p.c - 1);
  if (!parts) return p.d;
  if (1000 * p.gap < 150 * p.w) {
    if (18 * p.w >= 38 * p.h && p.gap >= 1) return Max(p.d, p.S());
  } else if (p.gap > 0) {
    return Max(p.d, p.S());
  }
  // A close pair of halves, each already joined from two blocks, pulls d down hard: a sum of 90
  // gives 20 at most.
  return Min(p.d, 2 * p.S() / 9);
}

// Short spans come first because the longer ones are weighed against their rewritten distances;
// changing the order of the loops changes the results. A cell without a usable reading, or without
// usable parts, keeps its distance.
void WORD_MixJasoEmoProcess(const RCCONTEXT* rc, MCELL* matrix, i16 n, i32 extra) {
  if (matrix == nullptr) return;
  for (i32 i = 0; i + 1 < n; ++i) {
    MCELL* x = M(matrix, n, i, i + 1);
    MCELL* a = M(matrix, n, i, i);
    MCELL* b = M(matrix, n, i + 1, i + 1);
    if (!Usable(x) || !Usable(a) || !Usable(b)) continue;
    const i32 d = Dist(x);
    i32 r = Min(CalcTwoBlock(rc, x, a, b, extra), kNoReading);
    // A reading that was already poor may get worse but never better, however well its parts fit.
    if (d > 70) r = Max(r, d);
    SetDist(x, r);
  }
  for (i32 i = 0; i + 2 < n; ++i) {
    MCELL* x = M(matrix, n, i, i + 2);
    if (!Usable(x)) continue;
    MCELL* s1[2] = {M(matrix, n, i, i), M(matrix, n, i + 1, i + 2)};
    MCELL* s2[2] = {M(matrix, n, i, i + 1), M(matrix, n, i + 2, i + 2)};
    const bool u1 = Usable(s1[0]) && Usable(s1[1]);
    const bool u2 = Usable(s2[0]) && Usable(s2[1]);
    // Takes the cheaper of the splits 1+2 and 2+1. A tie goes to 1+2, and an unusable split gives
    // way to the other.
    MCELL** split = (!u1 || (u2 && Dist(s2[0]) + Dist(s2[1]) < Dist(s1[0]) + Dist(s1[1]))) ? s2 : s1;
    const u16 c = Code(x);
    if (IsOpenSyllable(c) && Dist(x) <= GetValidDistByRank(rc, c, 96)) {
      const i32 init = InitialOf(c);
      // For a plausible open syllable the letters decide instead of the cost: a last ㅣ is split
      // off by itself, while ㄱ, ㄴ and ㅇ, written in one stroke, form the first block alone.
      if (VowelOf(c) == kVI) {
        split = s2;
      } else if (init == kIGiyeok || init == kINieun || init == kIIeung) {
        split = s1;
      }
    }
    if (!Usable(split[0]) || !Usable(split[1])) continue;
    const i32 d = Dist(x);
    i32 r = Min(CalcThreeBlock(rc, x, split[0], split[1], matrix, n, static_cast<i16>(i)), kNoReading);
    // Here the bar against improvement is the rank 96 limit, 64 or 65, and not the 70 of the other
    // passes.
    if (d > GetValidDistByRank(rc, c, 96)) r = Max(r, d);
    SetDist(x, r);
  }
  for (i32 i = 0; i + 3 < n; ++i) {
    MCELL* x = M(matrix, n, i, i + 3);
    if (!Usable(x)) continue;
    // Four blocks start from the even split 2+2 without comparing costs; only the letters of a
    // plausible open syllable move it to 3+1 or 1+3.
    MCELL* pc = M(matrix, n, i, i + 1);
    MCELL* qc = M(matrix, n, i + 2, i + 3);
    const u16 c = Code(x);
    if (IsOpenSyllable(c) && Dist(x) <= GetValidDistByRank(rc, c, 96)) {
      const i32 init = InitialOf(c);
      if (VowelOf(c) == kVI) {
        pc = M(matrix, n, i, i + 2);
        qc = M(matrix, n, i + 3, i + 3);
      } else if (init == kIGiyeok || init == kINieun || init == kIIeung) {
        pc = M(matrix, n, i, i);
        qc = M(matrix, n, i + 1, i + 3);
      }
    }
    if (!Usable(pc) || !Usable(qc)) continue;
    const i32 d = Dist(x);
    i32 r = Min(CalcFourBlock(rc, x, pc, qc, matrix, n, static_cast<i16>(i)), kNoReading);
    if (d > 70) r = Max(r, d);
    SetDist(x, r);
  }
  // This pass never changes the five-block cell itself. It looks only at strong syllable readings
  // and finds the cheapest of the four places to cut them; the earliest wins a tie.
  for (i32 i = 0; i + 4 < n; ++i) {
    MCELL* x = M(matrix, n, i, i + 4);
    if (!Usable(x) || !IsSyllable(Code(x)) || Dist(x) >= GetValidDistByRank(rc, Code(x), 70)) continue;
    MCELL* bestL = nullptr;
    MCELL* bestR = nullptr;
    for (i32 k = 0; k < 4; ++k) {
      MCELL* l = M(matrix, n, i, i + k);
      MCELL* r = M(matrix, n, i + k + 1, i + 4);
      if (!Usable(l) || !Usable(r)) continue;
      if (bestL == nullptr || Dist(l) + Dist(r) < Dist(bestL) + Dist(bestR)) {
        bestL = l;
        bestR = r;
      }
    }
    if (bestL == nullptr) continue;
    const bool good = IsSyllable(Code(bestL)) && Dist(bestL) < GetValidDistByRank(rc, Code(bestL), 70) &&
                      IsSyllable(Code(bestR)) && Dist(bestR) < GetValidDistByRank(rc, Code(bestR), 70);
    // Two good syllables inside a tall five-block reading: the short left
    // one loses its own reading's weight.
    if (good && 3 * H(bestL) < H(x)) bestL->result->cand[0].distance = static_cast<u16>(2 * Dist(bestL));
  }
}

i16 CheckEmoticonSet(i32, const u16* codes, i16 length) {
  if (codes == nullptr) return -1;
  for (i32 k = 0; k < kEmoticonCount; ++k) {
    const EMOTICON& e = _udEmoticonTable[k];
    // Lengths are compared first, so no more than length codes are read, and a longer face is not
    // matched by its beginning.
    if (e.length != length) continue;
    bool same = true;
    for (i32 j = 0; j < length && same; ++j) same = e.codes[j] == codes[j];
    if (same) return static_cast<i16>(k);
  }
  return -1;
}

// Position 1 takes any code unless flag bars an opening '>' or '(', and position 4 takes none.
// Positions 2 and 3 take only the few marks that bits 0x1 and 0x2 of the mix mode enable.
bool CheckValidEmoBlock(const RCCONTEXT* rc, u16 code, i16 position, i16 flag) {
  const u32 mix = rc->nMixMode;
  if (position == 4) return false;
  // Has to come before the final return, which would otherwise accept these codes at position 1.
  if (flag && (mix & 0x1) && (code == '>' || code == '(')) return false;
  if (position == 3 && (mix & 0x1) && code == '*') return true;
  if (position == 2 && (mix & 0x1) && code == ';') return true;
  if (position == 2 && (mix & 0x2) && (code == '!' || code == '?' || code == ':')) return true;
  return position == 1;
}
