// Lone jamo or syllable: which reading a run of blocks of a Hangul line
// keeps. Confusable tops are exchanged first, then the jamo reading is
// tested for shape and the syllable reading for plausibility, known
// confusions are settled by distance ratios, and the rest by distance.
//
//   step 1   JasoExchanges      step 3  JasoShape
//   step 2   SyllableExchanges  step 4  SyllablePlausible
//   step 5   JasoLoses, the choice in FindBestCand
#include "hangul/jaso_choice.h"

#include "core/geometry.h"
#include "halcyon/int_math.h"
#include "hangul/jamo_join.h"

namespace {

// Jamo.
constexpr u16 kGiyeok = 0x3131, kSsangGiyeok = 0x3132, kGiyeokSiot = 0x3133, kNieun = 0x3134;
constexpr u16 kNieunJieut = 0x3135, kNieunHieut = 0x3136, kDigeut = 0x3137, kRieul = 0x3139;
constexpr u16 kRieulGiyeok = 0x313A, kMieum = 0x3141, kBieup = 0x3142, kBieupSiot = 0x3144, kSiot = 0x3145;
constexpr u16 kJieut = 0x3148, kChieut = 0x314A, kKieuk = 0x314B, kTieut = 0x314C, kHieut = 0x314E;
constexpr u16 kA = 0x314F, kAe = 0x3150, kYe = 0x3156, kEo = 0x3153, kYeo = 0x3155, kO = 0x3157;
constexpr u16 kWi = 0x315F, kU = 0x315C, kYu = 0x3160, kEu = 0x3161, kUi = 0x3162, kI = 0x3163;

// Syllables.
constexpr u16 kGa = 0xAC00, kGeop = 0xAC81, kGeo = 0xAC70, kGo = 0xACE0, kGuk = 0xAD6D, kGeu = 0xADF8;
constexpr u16 kGeun = 0xADFC, kGeut = 0xAE0B, kGeung = 0xAE0D, kGi = 0xAE30, kKki = 0xB07C, kKkip = 0xB08D;
constexpr u16 kNa = 0xB098, kNeo = 0xB108, kNeun = 0xB294, kNeul = 0xB298, kNeut = 0xB2A3, kNeung = 0xB2A5;
constexpr u16 kNi = 0xB2C8, kDo = 0xB3C4, kDi = 0xB514, kRa = 0xB77C, kRae = 0xB798, kRo = 0xB85C;
constexpr u16 kRi = 0xB9AC, kMo = 0xBAA8, kBa = 0xBC14, kSi = 0xC2DC, kE = 0xC5D0;
constexpr u16 kEo2 = 0xC5B4, kOh = 0xC624, kEu2 = 0xC73C, kUi2 = 0xC758, kJip = 0xC9D1;

// The jamo's top distance may reach 118; from 119 on the reading is rejected.
constexpr i32 kRejectDistance = 118;

bool IsSyllable(u16 c) { return c >= 0xAC00 && c <= 0xD7A3; }
// A syllable's offset from 0xAC00 is initial * 588 + vowel * 28 + final, 588 being 21 vowels times
// 28 finals. For 국, 0xAD6D, the offset is 365: final 1, vowel 13, initial 0. The results mean
// something only for codes that pass IsSyllable.
i32 FinalOf(u16 c) { return (c - 0xAC00) % 28; }
i32 VowelOf(u16 c) { return ((c - 0xAC00) % 588) / 28; }
i32 InitialOf(u16 c) { return (c - 0xAC00) / 588; }
// The initials ㄲ, ㄸ, ㅃ, ㅆ and ㅉ.
bool DoubleInitial(u16 c) {
  const i32 k = InitialOf(c);
  return k == 1 || k == 4 || k == 8 || k == 10 || k == 13;
}

// A working copy of one reading.
struct Reading {
  RCRESULT list;
  i32 n;
  i32 d;     // working top distance, scaled by the rules
  i32 top0;  // the top distance as it came

  // Works on a copy, so exchanges leave the caller's list alone. The count is held to 0..kMaxCands
  // to keep the searches inside the array, and an empty list gets distance 0.
  explicit Reading(const RCRESULT* r) : list(*r) {
    n = list.nCand < 0 ? 0 : (list.nCand > kMaxCands ? kMaxCands : list.nCand);
    list.nCand = static_cast<i16>(n);
    d = n > 0 ? list.cand[0].distance : 0;
    top0 = d;
  }
  // An empty list gives 0, which equals none of the codes the rules test for.
  u16 Top() const { return n > 0 ? list.cand[0].code : 0; }
  u16 Second() const { return n > 1 ? list.cand[1].code : 0; }
  i32 Find(u16 code, i32 from) const {
    for (i32 k = from; k < n; ++k) {
      if (list.cand[k].code == code) return k;
    }
    return -1;
  }
  // An alternative whose distance is within twice the top's.
  i32 Close(u16 code) const {
    // The search starts at 1 so that the top can't match itself. With a top distance of 40 an
    // alternative at 79 qualifies and one at 80 doesn't; with a top distance of 0 nothing does.
    const i32 k = Find(code, 1);
    return k >= 0 && list.cand[k].distance < 2 * top0 ? k : -1;
  }
  // Swaps whole entries but leaves d and top0 alone: the new top goes on into the later
  // comparisons, and out through Emit, with the old top's distance.
  bool Exchange(u16 code) {
    const i32 k = Close(code);
    if (k < 0) return false;
    const CandEntry t = list.cand[0];
    list.cand[0] = list.cand[k];
    list.cand[k] = t;
    return true;
  }
};

// The run's own strokes.
struct Run {
  const InkC* r;
  i32 k;  // strokes
  i32 n;  // points
  const InkPoint& P(i32 i) const { return r->points[i]; }
  i32 Start(i32 t) const { return r->strokeStart[t]; }
  const InkPoint& First(i32 t) const { return r->points[Start(t)]; }
  // Relies on strokeStart having an entry after the last stroke, and on the stroke not being
  // empty.
  const InkPoint& Last(i32 t) const { return r->points[Start(t + 1) - 1]; }
  const InkPoint& End() const { return r->points[n - 1]; }
  InkRect Box(i32 from, i32 to) const {
    InkRect b;
    PREP_GetBoundingRectangle(r->points, from, to, &b);
    return b;
  }
  InkRect StrokeBox(i32 t) const { return Box(Start(t), Start(t + 1)); }
  i32 Count(i32 t) const { return Start(t + 1) - Start(t); }
  // The first or last 1/parts of stroke t's points, at least one.
  InkRect HeadBox(i32 t, i32 parts) const {
    // A stroke of 10 points cut in 4 parts gives 2 points; a stroke of 3 points still gives 1, so
    // the box is never taken over nothing.
    const i32 c = Count(t) / parts > 0 ? Count(t) / parts : 1;
    return Box(Start(t), Start(t) + c);
  }
  InkRect TailBox(i32 t, i32 parts) const {
    const i32 c = Count(t) / parts > 0 ? Count(t) / parts : 1;
    return Box(Start(t + 1) - c, Start(t + 1));
  }
};

// The state shared by the steps. Blocks i to j of the line's nBlock form the run; the exchanges
// change the lists in J and Y, the tests scale their d, and R and P carry the verdicts to
// FindBestCand.
struct Choice {
  InkRect box;
  i32 w, h, size;
  const MCELL* matrix;
  i32 nBlock, i, j;
  Run run;
  Reading J, Y;
  bool R = false;  // jamo reading rejected
  bool P = false;  // syllable reading implausible

  // The matrix is stored by rows: cell (a, b) holds the reading of blocks a to b. A cell without a
  // result or without candidates gives 0.
  u16 CellTop(i32 a, i32 b) const {
    const MCELL* c = &matrix[a * nBlock + b];
    return c->result != nullptr && c->result->nCand > 0 ? c->result->cand[0].code : 0;
  }
  const InkRect* CellTopBox(i32 a, i32 b) const {
    const MCELL* c = &matrix[a * nBlock + b];
    return c->result != nullptr && c->result->nCand > 0 ? &c->result->cand[0].box : nullptr;
  }
};

// One rule at most applies, chosen by the top jamo. Exchange does nothing unless the other jamo is
// within twice the top's distance, so a matching shape alone doesn't change the reading.
void JasoExchanges(Choice& c) {
  Reading& J = c.J;
  const Run& r = c.run;
  const u16 top = J.Top();
  if (top == kA && r.k == 2 && (r.End().y - c.box.top) * 3 > 2 * c.h) {
    J.Exchange(kSiot);
  } else if (top == kTieut && c.w > 2 * (r.Last(r.k - 1).x - r.First(r.k - 1).x)) {
    // The last stroke covers less than half the width from start to end, too little for a bar of
    // ㅌ. If ㅕ is nowhere in the list the jamo is rejected; if it is listed but too distant, ㅌ
    // stays.
    if (J.Find(kYeo, 0) < 0) {
      c.R = true;
    } else {
      J.Exchange(kYeo);
    }
  } else if (top == kWi && r.k == 3 && J.Close(kYu) >= 0) {
    const i32 third = SpanHeight(r.StrokeBox(2));
    if (third == c.h && 3 * SpanHeight(r.Box(r.Start(0), r.Start(2))) > 2 * third) J.Exchange(kYu);
  } else if (top == kO && r.k == 2 && J.Close(kKieuk) >= 0 &&
             3 * Abs(SpanWidth(r.StrokeBox(0)) - SpanWidth(r.StrokeBox(1))) < c.w) {
    J.Exchange(kKieuk);
  } else if (top == kGiyeok && c.i == c.j && r.k == 1) {
    // Of ㄲ and ㅐ the one listed earlier is taken as the rival of a one-stroke ㄱ.
    const i32 a = J.Find(kSsangGiyeok, 1);
    const i32 b = J.Find(kAe, 1);
    const i32 x = a < 0 ? b : (b < 0 ? a : Min(a, b));
    if (x < 0 || J.list.cand[x].distance >= 2 * J.top0) return;
    const i32 end = r.n - 1;
    // e becomes the first point in the right half of the box, or stays at the last point if the
    // pen never gets there.
    i32 e = end;
    for (i32 p = 1; p <= end; ++p) {
      if (r.P(p).x >= c.box.left + c.w / 2) {
        e = p;
        break;
      }
    }
    i32 ymax = -32768;
    for (i32 p = 0; p < e; ++p) ymax = r.P(p).y > ymax ? r.P(p).y : ymax;
    // ㄱ starts with a bar to the right, so it reaches the right half while still high. Here the
    // pen spent at least a fifth of the points getting there and first went down more than 26/56
    // of the height. That speaks for ㅐ, while for ㄲ the jamo reading is given up.
    if (5 * (e + 1) >= end + 1 && (ymax - c.box.top) * 56 > 26 * c.h) {
      if (J.list.cand[x].code == kSsangGiyeok) {
        c.R = true;
      } else {
        J.Exchange(kAe);
      }
    }
  }
}

void SyllableExchanges(Choice& c) {
  Reading& Y = c.Y;
  const Run& r = c.run;
  const u16 top = Y.Top();
  if ((top == kRa || top == kNi) && c.j == c.i + 1 && Y.Close(kRi) >= 0 && c.CellTop(c.i, c.i) == kRieul) {
    Y.Exchange(kRi);
  } else if ((top == kGi || top == kKki) && r.k == 2 && Y.Close(kE) >= 0) {
    // Looks for the first point where the opening stroke moves right; p stays at the stroke's
    // length if it never does. 에 wins when that comes after a seventh of the stroke: of 21 points,
    // p = 4 exchanges and p = 3 doesn't.
    i32 p = r.Start(1);
    if (r.Count(0) < 2) {
      p = 1;
    } else {
      for (i32 q = 1; q < r.Start(1); ++q) {
        if (r.P(q).x > r.P(q - 1).x) {
          p = q;
          break;
        }
      }
    }
    if (7 * p > r.Start(1)) Y.Exchange(kE);
  } else if ((top == kKkip || top == kGeop) && r.k == 7 && Y.Close(kJip) >= 0) {
    const InkRect A = r.StrokeBox(0);
    const InkRect B = r.StrokeBox(1);
    // 낍 stays when the first stroke is at most twice the second in both height and width, 겁 when
    // the first is at least four times as tall; otherwise 집 takes over.
    const bool keep = top == kKkip ? SpanHeight(A) <= 2 * SpanHeight(B) && SpanWidth(A) <= 2 * SpanWidth(B)
                                   : SpanHeight(A) >= 4 * SpanHeight(B);
    if (!keep) Y.Exchange(kJip);
  } else if (top == kNeun && Y.Second() == kNeul && 3 * Y.d > 2 * Y.list.cand[1].distance && r.k == 3) {
    // The first quarter of the third stroke is nearly flat, as in the opening bar of ㄹ, where ㄴ
    // would go down. The swap is done by hand because the condition above asks for a closer rival
    // than Exchange does: with 는 at 40, 늘 must be below 60.
    if (5 * SpanHeight(r.HeadBox(2, 4)) <= SpanHeight(r.StrokeBox(2))) {
      const CandEntry t = Y.list.cand[0];
      Y.list.cand[0] = Y.list.cand[1];
      Y.list.cand[1] = t;
    }
  }
}

enum class Shape { kAccept, kReject, kScaled, kNext };

// Raises only the working distance, in whole numbers: 40 * 127 / 100 gives 50. The reading stays
// in play but finds it harder to beat the syllable.
Shape Scale(Choice& c, i32 num, i32 den) {
  c.J.d = c.J.d * num / den;
  return Shape::kScaled;
}

// Rules 10 to 13 of the jamo shape, which several earlier rules go on to.
Shape JasoShapeTail(Choice& c, u16 t, bool fromVowelRule) {
  const Run& r = c.run;
  const i32 W = c.w, H = c.h;
  // A scaled reading returns at once, so the rules further down can't raise it a second time.
  if (!fromVowelRule) {
    if ((t >= 0x313B && t <= 0x3140) || (t >= 0x3165 && t <= 0x3182)) return Scale(c, 127, 100);
    if (t != kU && t != kEu && t >= kA && t <= kUi && t != kO && t != kYu) return Scale(c, 127, 100);
    if (t == kSsangGiyeok) {
      // The last stroke of ㄲ must be wider than a third of its height. In two strokes, the first
      // may not be too upright, and the gap between them must stay under 3/10 of their joint
      // width: with A from 0 to 40 and L from 50 to 80, 100 is below 240 and passes.
      const InkRect L = r.StrokeBox(r.k - 1);
      if (3 * SpanWidth(L) <= SpanHeight(L)) return Shape::kReject;
      if (r.k == 2) {
        const InkRect A = r.StrokeBox(0);
        if (100 * SpanHeight(A) >= 331 * SpanWidth(A)) return Shape::kReject;
        if (10 * (L.left - A.right) >= 3 * (L.right - A.left)) return Shape::kReject;
        if (100 * r.Last(0).y < 56 * r.Last(1).y) return Shape::kReject;
      }
      return Shape::kAccept;
    }
    // A ㄳ spread over two blocks is believed only if the first block by itself reads as ㄱ.
    if (c.j == c.i + 1 && t == kGiyeokSiot) return c.CellTop(c.i, c.i) != kGiyeok ? Shape::kReject : Shape::kAccept;
  }
  // What follows judges the outline of a single block; a run of several blocks is accepted here.
  if (c.i != c.j) return Shape::kAccept;
  if (t == kEu) {
    if (W > 2 * H) return Shape::kAccept;
    if (c.Y.n > 0) {
      c.R = true;
      return Shape::kAccept;
    }
    return Scale(c, 37, 20);
  }
  // ㄷ should end on the right. If the pen stops in the left half of the box, a distance of 40
  // becomes 74.
  if (t == kDigeut) return W > 2 * (r.End().x - c.box.left) ? Scale(c, 37, 20) : Shape::kAccept;
  if (t == kChieut && r.k == 2) return 5 * (r.First(1).y - r.Last(0).y) > 3 * H ? Shape::kReject : Shape::kAccept;
  // More than 9/5 as wide as high, or the reverse. ㄹ has its distance multiplied by five; ㄴ is
  // rejected when there is a syllable to fall back on, and otherwise scaled.
  if ((t == kRieul || t == kNieun) && (5 * W > 9 * H || 9 * W < 5 * H)) {
    if (t == kRieul) return Scale(c, 5, 1);
    if (c.Y.n > 0) {
      // R is set here directly; the kAccept returned after it doesn't clear it, since JasoShape
      // only ever sets the flag.
      c.R = true;
      return Shape::kAccept;
    }
    return Scale(c, 19, 10);
  }
  if (t == kRieul) {
    const i32 n = r.n;
    // In the middle third of its points ㄹ should gain little to the right. With 30 points, going
    // from x 20 at point 10 to x 25 at point 20 while the whole stroke gains 60 passes, as 50 <
    // 60. Otherwise the distance is multiplied by 2.24.
    if (10 * (r.P(2 * n / 3).x - r.P(n / 3).x) < r.End().x - r.P(0).x) {
      // A ㄹ much narrower than a ㄹ in the block before it is scaled up heavily. The test on c.i
      // keeps the lookup from going before the matrix.
      const InkRect* left = c.i > 0 && c.CellTop(c.i - 1, c.i - 1) == kRieul ? c.CellTopBox(c.i - 1, c.i - 1) : nullptr;
      if (left != nullptr && 5 * W < 3 * SpanWidth(*left)) return Scale(c, 5, 1);
      return Shape::kAccept;
    }
    return Scale(c, 56, 25);
  }
  return Shape::kAccept;
}

void JasoShape(Choice& c) {
  // An exchange rule may already have rejected the jamo.
  if (c.R) return;
  const Run& r = c.run;
  const i32 W = c.w, H = c.h, S = c.size;
  if (c.J.n == 0 || c.J.d > kRejectDistance) {
    c.R = true;
    return;
  }
  const u16 t = c.J.Top();
  const bool consonant = t >= 0x3131 && t <= 0x314E;
  if (consonant && (10 * H >= 31 * W || 5 * W < S)) {
    c.R = true;
    return;
  }
  bool toRule7 = false;
  // ㅡ must be more than 2.4 times as wide as high. It then has to skip the general proportions
  // below, which reject exactly such widths.
  if (t == kEu) {
    if (5 * W <= 12 * H) {
      c.R = true;
      return;
    }
    toRule7 = true;
  }
  if (!toRule7) {
    // An upright vowel that fills the whole line is excused from the proportions, since a plain ㅣ
    // would fail the width test.
    const bool verticalVowel = (t >= kA && t <= kYe) || t == kI;
    if (!verticalVowel || c.nBlock != c.j - c.i + 1) {
      // With a size of 50 and a height of 70, the width must be above 20 and at most 111.
      if (7 * W <= 2 * H || 100 * W < S || 100 * W > 223 * S || 5 * W >= 12 * H) {
        c.R = true;
        return;
      }
      if (t == kO) {
        if (50 * W <= 21 * H) {
          c.R = true;
          return;
        }
        toRule7 = true;
      }
    }
  }
  // The second stroke starts too far right of the first one's end for ㅓ: at a width of 35, a gap
  // of 10 rejects.
  if (!toRule7 && t == kEo && r.k == 2 && 7 * (r.First(1).x - r.Last(0).x) >= 2 * W) {
    c.R = true;
    return;
  }
  bool toRule10 = false;
  // With ㅏ as runner-up, the last stroke of ㅈ must end at least 6 below its start, and the ㅐ and
  // cluster rules are skipped. With another runner-up, two strokes are rejected if the first is
  // under half the width and the second under a quarter of the height.
  if (t == kJieut && c.J.n >= 2) {
    if (c.J.Second() == kA) {
      if (r.End().y - r.First(r.k - 1).y < 6) {
        c.R = true;
        return;
      }
      toRule10 = true;
    } else if (r.k == 2 && W > 2 * SpanWidth(r.StrokeBox(0)) && H > 4 * SpanHeight(r.StrokeBox(1))) {
      c.R = true;
      return;
    }
  }
  if (!toRule10 && t == kAe && r.k == 3) {
    if (r.End().y - r.First(2).y > 2 * (r.Last(0).y - r.P(0).y)) {
      c.R = true;
      return;
    }
    if (c.J.Second() == kBieup) {
      // Two or more strokes wider than half the box are too many bars for ㅐ when ㅂ is the
      // runner-up.
      i32 wide = 0;
      for (i32 s = 0; s < 3; ++s) wide += W < 2 * SpanWidth(r.StrokeBox(s));
      if (wide >= 2) {
        c.R = true;
        return;
      }
      toRule10 = true;
    }
  }
  if (!toRule10 && (t == kNieunJieut || t == kNieunHieut || t == kRieulGiyeok)) {
    Scale(c, 127, 100);
    return;
  }
  // ㅜ and ㅡ pass over the tail's first group of rules and go straight to the single-block ones.
  const bool vowelToRule13 = t == kU || t == kEu;
  if (JasoShapeTail(c, t, vowelToRule13) == Shape::kReject) c.R = true;
}

// The first matching condition decides P, so the order counts: the general size limits come before
// the rules for single syllables, and the width limits by run length come last.
void SyllablePlausible(Choice& c) {
  const Run& r = c.run;
  const i32 W = c.w, H = c.h, S = c.size, N = c.nBlock;
  const u16 y = c.Y.Top();
  const i32 span = c.j - c.i + 1;
  // Too small in both directions for a syllable: with a size of 64, at most 26 wide and 14 high.
  if (32 * W <= 13 * S && 32 * H <= 7 * S) {
    c.P = true;
  } else if (5 * W > 12 * S || 1000 * W < 217 * S || 5 * W >= 12 * H) {
    c.P = true;
  } else if ((y == kGi && N > 1 && 50 * H >= 209 * W) || ((y == kRa || y == kNi) && N >= 2 && 269 * W <= 100 * H) ||
             (y == kSi && N > 1 && 261 * W <= 100 * H)) {
    c.P = true;
  } else if (FinalOf(y) != 0 && 56 * W >= 93 * H) {
    // A syllable with a final stacks its parts, so one that is 93/56 or more as wide as high isn't
    // believed.
    c.P = true;
  } else if (y == kGi && N > 1 && r.k == 2 && 55 * (r.Last(0).y - r.P(0).y) < 11 * (r.Last(1).y - r.First(1).y)) {
    // The first stroke of 기 descends less than a fifth as far as the second: with 50 for the
    // second, 9 is too little.
    c.P = true;
  } else if (y == kDi && r.k == 3 && N > 1) {
    c.P = 20 * SpanHeight(r.StrokeBox(1)) <= 3 * H;
  } else if (span >= 3 && FinalOf(y) == 0 && VowelOf(y) == 2 && c.Y.list.cand[0].distance < 48) {
    // Vowel 2 is ㅑ. A close reading over three or more blocks gets a slightly wider limit than the
    // last rule gives.
    c.P = 53 * W > 116 * H;
  } else if (span <= 2 && FinalOf(y) == 0) {
    // Vowel 8 is ㅗ, whose bar should span the syllable. A last stroke under 63% of the width
    // doesn't make the reading implausible but adds a tenth to its distance.
    if (VowelOf(y) == 8 && 100 * SpanWidth(r.StrokeBox(r.k - 1)) < 63 * W) c.Y.d = c.Y.d * 11 / 10;
    c.P = false;
  } else {
    // A doubled initial takes more room, so width doesn't count against it.
    c.P = !DoubleInitial(y) && 43 * W > 90 * H;
  }
}

// Known confusions where the syllable's distance wins at a given ratio.
bool JasoLoses(const Choice& c) {
  const Run& r = c.run;
  const u16 j = c.J.Top();
  const u16 y = c.Y.Top();
  const i32 dJ = c.J.d, dY = c.Y.d, W = c.w, H = c.h;
  // The ratios let the syllable win although it is somewhat farther: with the jamo at 100, 는 wins
  // up to 128. The first pair that matches returns its answer, even a false one, and the later
  // rules are not tried.
  if ((j == kTieut || j == kRieul) && y == kNeun) return 100 * dY < 129 * dJ;
  if (j == kRieul && y == kGuk) return 50 * dY < 67 * dJ;
  if (j == kRieul && y == kNa) return 100 * dY < 137 * dJ;
  if (j == kO && r.k == 2 && y == kGo) {
    const InkRect a = r.StrokeBox(0), b = r.StrokeBox(1);
    const InkRect& wider = SpanWidth(a) > SpanWidth(b) ? a : b;
    // The bar of ㅗ is flat; a wider stroke taller than a third of the run speaks for the ㄱ of 고.
    return 3 * SpanHeight(wider) > H;
  }
  if (j == kO && r.k == 2 && y == kEu2) {
    const InkRect a = r.StrokeBox(0), b = r.StrokeBox(1);
    // The two heights don't fill the box, so the strokes stand apart vertically, and neither is
    // narrower than a quarter of the run.
    return H > SpanHeight(a) + SpanHeight(b) && W <= 4 * Min(SpanWidth(a), SpanWidth(b));
  }
  if (j == kYeo && r.k == 3) {
    // 의 may stand anywhere in the list. Its listed distance is compared, because Y.d belongs to
    // the top entry.
    const i32 m = y == kUi2 ? 0 : c.Y.Find(kUi2, 0);
    if (m < 0) return false;
    return c.Y.list.cand[m].distance < 2 * c.J.list.cand[0].distance && W > 2 * SpanWidth(r.StrokeBox(0));
  }
  if (j == kGiyeok && r.k == 1 && y == kEo2) return H < 4 * SpanHeight(r.HeadBox(0, 3));
  if (j == kRieul && y == kGeu) return 50 * dY < 69 * dJ;
  if (j == kRieul && (y == kRi || y == kRae)) return 20 * dY < 21 * dJ;
  if (j == kDigeut && (y == kGo || y == kDo)) return 20 * dY < 27 * dJ;
  if (j == kChieut && r.k == 1) {
    const i32 m = y == kOh ? 0 : c.Y.Find(kOh, 0);
    if (m < 0) return false;
    // A last quarter that is nearly flat fits the closing bar of 오.
    return c.Y.list.cand[m].distance < 2 * dJ && 5 * SpanHeight(r.TailBox(0, 4)) < H;
  }
  if (j == kRieul && y == kRo) return 100 * dY < 129 * dJ;
  if (j == kO && (y == kRo || y == kMo || y == kOh)) return 100 * dY < 117 * dJ;
  if (j == kTieut && y == kGeun) return 125 * dY < 128 * dJ;
  if (j == kRieul && y == kGo) return 31 * dJ > 23 * dY;
  return false;
}

void Emit(RCRESULT* out, const Reading& from, bool empty) {
  *out = from.list;
  if (empty) {
    out->nCand = 0;
    return;
  }
  // Writes the scaled distance back to the top entry, capped before it is narrowed to 16 bits.
  if (out->nCand > 0) out->cand[0].distance = static_cast<u16>(Min(from.d, kImpossibleDist));
}

}  // namespace

void FindBestCand(RCRESULT* out, InkRect box, const MCELL* matrix, const ZelInk*, const u16*, const InkC* rangeInk,
                  const RCRESULT* syl, const RCRESULT* jaso, i16 nBlock, i16 first, i16 last, i16 size) {
  Choice c{box,
           box.right - box.left,
           box.bottom - box.top,
           size,
           matrix,
           nBlock,
           first,
           last,
           Run{rangeInk, rangeInk->nStrokes, rangeInk->nPoints},
           Reading(jaso),
           Reading(syl)};
  Reading& J = c.J;
  Reading& Y = c.Y;
  // The later steps take syllables apart by arithmetic, so a top of another kind is settled here
  // on the distances as they came. The jamo list needs less than half the distance: against 50, 24
  // wins and 25 doesn't.
  if (Y.n > 0 && !IsSyllable(Y.Top())) {
    *out = J.n > 0 && Y.d > 2 * J.d ? *jaso : *syl;
    return;
  }
  if (J.n >= 2) JasoExchanges(c);
  if (Y.n >= 2) SyllableExchanges(c);
  // Must follow the exchanges, since it judges whichever jamo is now on top. It also sets R for an
  // empty jamo list, which the choice below relies on.
  JasoShape(c);
  bool syllableOut;
  if (Y.n == 0) {
    c.P = true;
    syllableOut = true;
  } else {
    SyllablePlausible(c);
    if (J.n == 0) {
      syllableOut = c.P;
    } else {
      if (!c.P || !c.R) {
        const Run& r = c.run;
        if (J.Top() == kSsangGiyeok && Y.Top() == kGeo && r.k == 2) {
          const InkRect A = r.StrokeBox(0), B = r.StrokeBox(1);
          // ㄲ against 거: a second stroke that starts in the lower half of its own box rejects the
          // jamo. Failing that, a first stroke reaching lower than the second rules out the
          // syllable.
          if (SpanHeight(B) <= 2 * (r.First(1).y - B.top)) {
            c.R = true;
          } else if (A.bottom > B.bottom) {
            c.P = true;
          }
        }
      }
      if (!c.R && JasoLoses(c)) c.R = true;
      const u16 y = Y.Top(), j = J.Top();
      if (c.P) {
        syllableOut = true;
      } else if (((y == kGeung || y == kNeung) && j == kHieut) || ((y == kGeut || y == kNeut) && j == kChieut)) {
        // The syllable stays only if the jamo's distance is at least 1.15 times its own: against
        // 40, that is from 46.
        syllableOut = !(20 * J.d >= 23 * Y.d);
      } else {
        syllableOut = false;
      }
    }
  }
  // With the syllable out, the jamo list goes out, or an empty one if the jamo was rejected too.
  if (syllableOut) {
    if (c.R)
      Emit(out, Y, true);
    else
      Emit(out, J, false);
    return;
  }
  if (c.R) {
    // Even alone the syllable is dropped when the rejected jamo was about twice as close: at 75
    // for the syllable, a jamo at 40 or less empties the list.
    Emit(out, Y, Y.n > 0 && J.n > 0 && 120 * J.d <= 64 * Y.d);
    return;
  }
  // With both still standing, the jamo must be clearly closer: against a syllable at 60 it wins at
  // 49 and loses at 50.
  if (609 * J.d >= 500 * Y.d) {
    Emit(out, Y, false);
    return;
  }
  const Run& r = c.run;
  const u16 y = Y.Top(), j = J.Top();
  const bool flatEnd = r.End().y - r.First(r.k - 1).y < 5;
  // Last exceptions where the closer jamo still loses: ㅄ to 바 and ㄳ to 가 when the last stroke ends
  // less than 5 below its start, and ㅁ to 너 when the writing begins more than 10 above the start
  // of the second stroke.
  if ((j == kBieupSiot && y == kBa && flatEnd) || (j == kGiyeokSiot && y == kGa && flatEnd) ||
      (j == kMieum && y == kNeo && r.k >= 2 && r.P(0).y - r.First(1).y < -10)) {
    Emit(out, Y, false);
    return;
  }
  Emit(out, J, false);
}
