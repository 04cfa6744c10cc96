// Vowels written in another order than their usual one: a bar drawn after
// the stem it meets. The search hands such a chain over in the usual order;
// the bar that came late must then sit where that vowel's bar sits.
#include "hangul/vowel_codes.h"
#include "hangul/vowel_record.h"

namespace {

using namespace vowel;

// x of a stem run at height y, its ends joined by a straight line.
i32 StemXAt(const HVSEGMENT& stem, i32 y) {
  const i32 x0 = X(stem.first), y0 = Y(stem.first), x1 = X(stem.last), y1 = Y(stem.last);
  if (y0 == y1) return (x0 + x1) / 2;
  const i32 at = Min(Max(y, Min(y0, y1)), Max(y0, y1));
  // Truncating division, as the rest of the frame's arithmetic.
  return x0 + (x1 - x0) * (at - y0) / (y1 - y0);
}

}  // namespace

i32 vowel::StemXAtBar(const HVSEGMENT& stem, const HVSEGMENT& bar) {
  return StemXAt(stem, (Y(bar.first) + Y(bar.last)) / 2);
}

namespace {

using vowel::StemXAtBar;

constexpr i32 kReach = 4;

bool WrittenAfter(const HVSEGMENT& a, const HVSEGMENT& b) { return a.first > b.first; }

// ㅓ ㅕ ㅖ written stem first: the bar's middle lies left of the stem where
// it meets it, or it is the bar of ㅏ.
bool BarLeftOfStem(const HVSEGMENT& bar, const HVSEGMENT& stem) {
  return (MinX(bar) + MaxX(bar)) / 2 <= StemXAtBar(stem, bar);
}

// ㅑ ㅒ in their usual order: bars that lie wholly left of the first stem,
// their right ends short of it, are ㅕ's or ㅖ's written stem first.
bool BarWhollyLeftOfStem(const HVSEGMENT& bar, const HVSEGMENT& stem) {
  return 2 * MaxX(bar) <= 2 * StemXAtBar(stem, bar) + kReach;
}

// ㅝ ㅞ written with ㅓ's stem first, where no ㅏ competes: the bar starts
// left of the stem.
bool BarFromLeftOfStem(const HVSEGMENT& bar, const HVSEGMENT& stem) { return MinX(bar) < StemXAtBar(stem, bar); }

// ㅐ ㅒ ㅙ written both stems first: the bar crosses between the stems above
// their lower quarter and starts no more than a short way left of the left
// one (a hand runs the late bar on from further out), or the stems are the
// ticks of ㅛ over its bar.
bool BarAcrossStems(const HVSEGMENT& bar, const HVSEGMENT& left, const HVSEGMENT& right) {
  const auto above = [&](const HVSEGMENT& stem) { return 4 * MaxY(bar) < Y(stem.first) + 3 * Y(stem.last); };
  const i32 mid = (MinX(bar) + MaxX(bar)) / 2;
  return above(left) && above(right) && MinX(bar) + 3 * kReach >= MinX(left) && mid >= MinX(left) && mid <= MaxX(right);
}

}  // namespace

bool SRCH_PlacedAsWritten(const HVSEGMENT* chain, i16 n) {
  const HVSEGMENT &c0 = Node(chain, n, 0), &c1 = Node(chain, n, 1), &c2 = Node(chain, n, 2);
  const HVSEGMENT &c3 = Node(chain, n, 3), &c4 = Node(chain, n, 4);
  switch (static_cast<u16>(Node(chain, n, n - 1).state)) {
    case kJungEo: return !WrittenAfter(c0, c1) || BarLeftOfStem(c0, c1);
    case kJungWo:
    case kJungWe: return !WrittenAfter(c2, c3) || BarFromLeftOfStem(c2, c3);
    case kJungYa: return !BarWhollyLeftOfStem(c1, c0) || !BarWhollyLeftOfStem(c2, c0);
    case kJungYeo:
    case kJungYe: return !WrittenAfter(c0, c2) || (BarLeftOfStem(c0, c2) && BarLeftOfStem(c1, c2));
    case kJungAe: return !WrittenAfter(c1, c2) || BarAcrossStems(c1, c0, c2);
    case kJungYae:
      if (!WrittenAfter(c1, c3)) return !BarWhollyLeftOfStem(c1, c0) || !BarWhollyLeftOfStem(c2, c0);
      return BarAcrossStems(c1, c0, c3) && BarAcrossStems(c2, c0, c3);
    case kJungWae: return !WrittenAfter(c3, c4) || BarAcrossStems(c3, c2, c4);
    default: return true;
  }
}
