// The notch and shape check of an English reading whose confidence is in
// the middle band: the class's expected openings, then a few letters whose
// look-alikes are told apart by their profiles.
#include <cstdlib>

#include "classify/eng_classifier.h"

namespace {

// Profiles of the bounded image: column profiles over x, row profiles over y.
struct Profiles {
  const CharRecogRecord* rec;
  i32 w, h;

  // An index outside 0 to 255 reads as 0, so the rules can probe fixed columns without a check;
  // one past w but under 256 is not caught.
  static i32 At(const i16* p, i32 i) { return i >= 0 && i < 256 ? p[i] : 0; }
  i32 FirstRow(i32 x) const { return At(rec->firstInkRow, x); }
  i32 LastRow(i32 x) const { return At(rec->lastInkRow, x); }

  // Highest or lowest of p over [from, to] (inclusive); whenEmpty for an
  // empty range.
  static i32 Highest(const i16* p, i32 from, i32 to, i32 whenEmpty) {
    i32 v = whenEmpty;
    for (i32 i = from; i <= to; i++) v = i == from || At(p, i) > v ? At(p, i) : v;
    return v;
  }
  // The fallback decides what a narrow glyph gets: for a "U" 6 wide the range 3 to 2 is empty, so
  // h comes back and the test for a low middle fails.
  static i32 Lowest(const i16* p, i32 from, i32 to, i32 whenEmpty) {
    i32 v = whenEmpty;
    for (i32 i = from; i <= to; i++) v = i == from || At(p, i) < v ? At(p, i) : v;
    return v;
  }

  // The raised run of firstInkRow: where the lower contour steps up by
  // more than 2, how high it gets before it drops again.
  i32 RaisedRun() const {
    // With w of 10 and rows 0 0 0 5 6 6 1, the step at column 3 starts the run, 6 is its peak and
    // the fall to 1 ends it. The last three columns are left out, and a glyph without a step gives
    // 0.
    if (w < 7) return 0;
    i32 rise = -1;
    if (FirstRow(3) > FirstRow(2) + 2) {
      rise = 3;
    } else {
      for (i32 k = 3; k + 1 < w - 3; k++) {
        if (FirstRow(k + 1) > FirstRow(k) + 2) {
          rise = k + 1;
          break;
        }
      }
    }
    if (rise < 0) return 0;
    i32 run = 0;
    for (i32 j = rise; j < w - 3; j++) {
      if (j > rise && FirstRow(j) < FirstRow(j - 1) - 2) break;
      if (FirstRow(j) > run) run = FirstRow(j);
    }
    return run;
  }
};

// The divisor doubles for each notch outside lo to hi: with a range of 0 to 1, a count of 3 gives
// 4. Inside the range it is 1.
i32 Factor(i32 count, i32 lo, i32 hi) {
  if (count > hi) return 1 << (count - hi);
  if (count < lo) return 1 << (lo - count);
  return 1;
}

bool OneOf(u16 code, const char* set) {
  for (; *set != 0; set++) {
    if (code == static_cast<u8>(*set)) return true;
  }
  return false;
}

// "b" and "d": the lower contour must stay flat (a bowl sits on the
// baseline) and the upper one must drop to the bowl's top.
bool BowlFits(const Profiles& P) {
  const i32 w = P.w, h = P.h;
  if (w < 6) return 0 < h / 5 && h >= h / 2;
  // e1 is where a bump in the lower contour ends, sought from the right. Rows 0 0 0 4 4 4 0 0 give
  // e1 = 5, then a rise at 3 and r = 4, which passes for h = 30 (under 6) but not for h = 20.
  i32 e1 = 3;
  if (P.FirstRow(w - 2) + 1 < P.FirstRow(w - 3) || w == 6) {
    e1 = w - 3;
  } else {
    for (i32 k = w - 4; k >= 4; k--) {
      if (P.FirstRow(k) > P.FirstRow(k + 1) + 1) {
        e1 = k;
        break;
      }
    }
  }
  i32 rise = -1;
  if (P.FirstRow(3) > P.FirstRow(2) + 1) {
    rise = 3;
  } else {
    for (i32 j = 4; j <= e1; j++) {
      if (P.FirstRow(j) > P.FirstRow(j - 1) + 1) {
        rise = j;
        break;
      }
    }
  }
  i32 r = 0;
  if (rise >= 0) {
    for (i32 j = rise; j <= e1; j++) {
      if (j > rise && P.FirstRow(j) < P.FirstRow(j - 1) - 1) break;
      if (P.FirstRow(j) > r) r = P.FirstRow(j);
    }
  }
  // The same walk on the upper contour with the signs turned: fall is the first step down from the
  // left, m the lowest row reached up to e2. Without a step down m stays h, which passes the last
  // test.
  i32 e2 = 3;
  if (w == 6 || P.LastRow(w - 3) < P.LastRow(w - 2) - 1) {
    e2 = w - 3;
  } else {
    for (i32 k = w - 4; k >= 4; k--) {
      if (P.LastRow(k) < P.LastRow(k + 1) - 1) {
        e2 = k;
        break;
      }
    }
  }
  i32 fall = -1;
  if (P.LastRow(3) < P.LastRow(2) - 1) {
    fall = 3;
  } else {
    for (i32 j = 4; j <= e2; j++) {
      if (P.LastRow(j) < P.LastRow(j - 1) - 1) {
        fall = j;
        break;
      }
    }
  }
  i32 m = h;
  if (fall >= 0) {
    for (i32 j = fall; j <= e2; j++) {
      if (j > fall && P.LastRow(j) > P.LastRow(j - 1) + 1) break;
      if (P.LastRow(j) < m) m = P.LastRow(j);
    }
  }
  return r < h / 5 && m >= h / 2;
}

// "H": both stems as tall as each other, the bar between them.
bool HFits(const Profiles& P) {
  const i32 w = P.w, h = P.h, q = w / 2;
  const i16* last = P.rec->lastInkRow;
  const i16* first = P.rec->firstInkRow;
  // A and B are the upper and lower edge of the bar as seen from the left stem. If no step down is
  // found A stays h, which is above 2 * h / 3 and so rejects the glyph.
  i32 A = h, B = 0;
  for (i32 j = 1; j <= q; j++) {
    if (P.LastRow(j) < P.LastRow(j - 1) - 1) {
      A = Profiles::Lowest(last, j, q, h);
      break;
    }
  }
  for (i32 j = 1; j <= q; j++) {
    if (P.FirstRow(j) > P.FirstRow(j - 1) + 1) {
      B = Profiles::Highest(first, j, q, 0);
      break;
    }
  }
  // C and D are the same edges followed from the middle column to the right until the contour
  // jumps to the right stem. If the middle column is itself that jump they keep their defaults.
  i32 C = h, D = 0;
  if (!(q >= 1 && P.LastRow(q) > P.LastRow(q - 1) + 1)) {
    C = P.LastRow(q);
    for (i32 j = q + 1; j < w && P.LastRow(j) <= P.LastRow(j - 1) + 1; j++)
      if (P.LastRow(j) < C) C = P.LastRow(j);
  }
  if (!(q >= 1 && P.FirstRow(q) < P.FirstRow(q - 1) - 1)) {
    D = P.FirstRow(q);
    for (i32 j = q + 1; j < w && P.FirstRow(j) >= P.FirstRow(j - 1) - 1; j++)
      if (P.FirstRow(j) > D) D = P.FirstRow(j);
  }
  // Stem tops, left and right. For h = 30 the tops and both bar edges must agree to within 5 rows,
  // the bar may be at most 10 thick, and its upper edge may not pass row 20.
  const i32 E = Profiles::Highest(last, 1, q, 0);
  const i32 F = Profiles::Highest(last, q, w - 1, 0);
  return !(std::abs(A - C) >= h / 5 || std::abs(B - D) >= h / 5 || std::abs(E - F) >= h / 5 || A - B > h / 3 ||
           C - D > h / 3 || A > 2 * h / 3 || C > 2 * h / 3);
}

// The letter rules; returns the confidence.
i32 LetterRules(const TemplateCard* card, const CharRecogRecord* rec, i32 conf, i32 w, i32 h) {
  const Profiles P{rec, w, h};
  const i16* first = rec->firstInkRow;
  const i16* last = rec->lastInkRow;
  const u16 code = card->candCodes[0], second = card->candCodes[1];
  // These groups resemble each other upside down, so one as runner-up to the other makes the
  // reading doubtful.
  if ((OneOf(code, "UVW") && OneOf(second, "mnMN")) || (OneOf(code, "mnMN") && OneOf(second, "UVW"))) conf /= 2;

  switch (code) {
    case 'n': {
      const i32 a = Profiles::Highest(last, 0, w / 3, 0);
      const i32 b = Profiles::Highest(last, 2 * w / 3, w - 1, 0);
      // The opening between the legs must reach above half the height. Under 8 columns the range
      // is empty and m is 0, so the confidence is halved.
      const i32 m = Profiles::Highest(first, 2, w / 2 - 2, 0);
      if (h - a > h / 5 || h - b > h / 5 || m <= h / 2) conf /= 2;
      if ((rec->rightCount != 0 && Profiles::At(rec->lastInkCol, rec->rightPos[0]) < w / 2) ||
          (rec->leftCount != 0 && Profiles::At(rec->firstInkCol, rec->leftPos[0]) > w / 3))
        conf /= 2;
      break;
    }
    case 'h': {
      if (rec->downCount == 1 && P.FirstRow(rec->downPos[0]) >= 3 * h / 4) conf /= 2;
      // The right part must be lower than the stem yet stay above the middle: for h = 30, b at
      // most 23, m at least 16 and the raised run at least 10.
      const i32 b = Profiles::Highest(last, w / 2 + 2, w - 1, 0);
      const i32 m = Profiles::Lowest(last, w / 2 + 2, w - 3, h);
      if (h - b <= h / 5 || m <= h / 2 || P.RaisedRun() < h / 3) conf /= 2;
      break;
    }
    case 'V': {
      const i32 a = Profiles::Highest(last, 0, w / 3, 0);
      const i32 b = Profiles::Highest(last, 2 * w / 3, w - 1, 0);
      // Both arms reach the top, the upper contour dips below the middle between them, and the
      // right arm's last column hangs clear of the lower half.
      const i32 m = Profiles::Lowest(last, w / 3, 2 * w / 3 - 1, h);
      if (!(h - a < h / 5 && h - b < h / 5 && m < h / 2 && P.FirstRow(w - 1) > h / 2)) conf /= 2;
      if (rec->upCount != 0 && P.FirstRow(rec->upPos[0]) > h / 2) conf /= 2;
      break;
    }
    case 'A':
    case 'R':
      // A gap between the legs that reaches half the height leaves no room for the crossbar or
      // bowl.
      if (P.RaisedRun() >= h / 2) conf /= 4;
      break;
    case 'b':
    case 'd':
      if (!BowlFits(P)) conf /= 4;
      if (rec->leftCount != 0 && Profiles::At(rec->firstInkCol, rec->leftPos[0]) > w / 2) conf /= 4;
      break;
    case 'H':
      if (!HFits(P)) conf /= 2;
      break;
    case 'N': {
      const i32 m1 = Profiles::Lowest(last, w / 2, w - 1, h);
      if (m1 > h / 2 || w >= 9 * h / 8) conf /= 2;
      // Rows count from the printed bottom, so m2 looks at the left edge near the top and r at the
      // right edge near the bottom. A glyph that starts far left above but never gets past 7 * w /
      // 8 below is quartered.
      const i32 m2 = Profiles::Lowest(rec->firstInkCol, 3 * h / 4 + 1, h - 3, w);
      const i32 r = Profiles::Highest(rec->lastInkCol, 2, h / 4 - 1, 0);
      if (m2 <= w / 8 && r <= 7 * w / 8) conf /= 4;
      break;
    }
    case 'm':
      // The top must stay nearly level: for h = 30 a dip to row 24 passes, one to 23 halves.
      if (w / 3 <= w - 3 && h - Profiles::Lowest(last, w / 3, w - 3, h) > h / 5) conf /= 2;
      break;
    case 'U': {
      const i32 a = Profiles::Highest(last, 0, w / 3, 0);
      const i32 b = Profiles::Highest(last, 2 * w / 3, w - 1, 0);
      const i32 s1 = Profiles::Lowest(last, 3, w / 2 - 1, h);
      const i32 s2 = Profiles::Lowest(last, w / 2 + 1, w - 4, h);
      if (h - a >= h / 5 || h - b >= h / 5 || s1 >= h / 3 || s2 >= h / 3) conf /= 2;
      if (rec->rightCount != 0 && Profiles::At(rec->lastInkCol, rec->rightPos[0]) < w / 2) conf /= 2;
      break;
    }
    default: break;
  }
  return conf;
}

}  // namespace

// Works from the notch counts and profiles already in the record, and from the card's first two
// candidates. A confidence set to 0 stays 0, since every later step only divides.
void AdjustConf(TemplateCard* card, CharRecogRecord* record, i32 width, i32 height) {
  const i32 T = record->downCount, B = record->upCount, L = record->leftCount, Rt = record->rightCount;
  const u16 code = card->candCodes[0];
  i32 conf = record->conf;
  // Three right notches are allowed only for the accented capital E codes of Latin-1.
  if (T > 2 || B > 2 || L > 2 || Rt > 3 || (Rt == 3 && !(code >= 0xC8 && code <= 0xCB))) conf = 0;

  // A class outside the table falls back to class 0, which keeps the notchRange lookups in bounds.
  const i32 c = card->candClasses[0] < kEngClassCount ? card->candClasses[0] : 0;
  const auto& range = card->notchRange;
  i32 factor = Factor(T, range[0][c], range[1][c]);
  const i32 fB = Factor(B, range[2][c], range[3][c]);
  if (fB > factor) factor = fB;
  if (factor > 4) conf = 0;
  const i32 fL = Factor(L, range[4][c], range[5][c]);
  if (fL > factor) factor = fL;
  // The down, up and left factors are not combined, the largest counts; the right one multiplies
  // it. One notch too many below and one on the right give 2 * 2 = 4, so 48 becomes 12; anything
  // above 4 gives 0.
  factor *= Factor(Rt, range[6][c], range[7][c]);
  if (factor > 4)
    conf = 0;
  else
    conf /= factor;

  if (conf >= 26) {
    conf = LetterRules(card, record, conf, width, height);
    if (conf <= 49) {
      for (i32 x = 1; x <= width - 2; x++) {
        // A column holding ink cannot have its first row above its last. Such a column inside the
        // glyph halves a weak reading, once however many there are.
        if (record->firstInkRow[x] > record->lastInkRow[x]) {
          conf /= 2;
          break;
        }
      }
    }
  }
  // Only the low byte is kept; conf never grows here, so a value that came in at 255 or less is
  // stored whole.
  record->conf = static_cast<u16>(static_cast<u8>(conf));
}
