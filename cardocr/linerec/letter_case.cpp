// Case repair of a word from its letter heights: the word's heights fall
// into one, two or three clusters (small letters, capitals and ascenders),
// and letters whose reading disagrees with their cluster are re-read.
#include <algorithm>
#include <cstdlib>

#include "classify/char_recog.h"
#include "linerec/case_analysis.h"
#include "linerec/case_fixes.h"
#include "linerec/cell_array.h"
#include "linerec/label_cells.h"
#include "linerec/line_cells.h"
#include "linerec/stem_dot.h"

namespace {

constexpr i32 kBins = 192;

struct Heights {
  i32 mode = 0;
  i32 unit = 3;
  i32 f = 0;  // the small letters' height
  i32 d = 0;  // the tall letters' height (mode 2)
  bool tall = false;
};

bool Measured(const CharCell& c) {
  const u16 k = c.code[0];
  return IsPunc(k) == 0 && k != '@' && k != '(' && k != ')' && k != 0 && c.conf != 0;
}

// The height in [from, to] with the most cells, the lowest on ties.
i32 Peak(const i32* hist, i32 from, i32 to) {
  i32 best = from;
  for (i32 h = from; h <= to && h < kBins; h++) {
    if (h >= 0 && hist[h] > hist[best]) best = h;
  }
  return best;
}

Heights Cluster(const CellRange& r, i32 k0, i32 end) {
  i32 hist[kBins] = {};
  i32 counted = 0;
  i32 minH = 0;
  i32 maxH = 0;
  for (i32 i = k0; i < end; i++) {
    const i32 h = SpanH(r[i].box);
    if (!Measured(r[i]) || h < 16 || h > 143) continue;
    hist[h]++;
    minH = counted == 0 ? h : std::min(minH, h);
    maxH = counted == 0 ? h : std::max(maxH, h);
    counted++;
  }
  Heights s;
  s.unit = std::max(maxH / 6, 3);
  if (counted < 2 || maxH / 2 > minH) {
    s.f = minH;
  } else {
    s.f = Peak(hist, minH, minH + s.unit - 1);
    if (maxH - s.f < s.unit) {
      s.mode = 1;
    } else {
      s.mode = 2;
      s.d = Peak(hist, s.f + s.unit, std::min(s.f + 2 * s.unit, maxH));
    }
  }
  if (maxH - s.d < s.unit) {
    i32 lowest = 0;
    for (i32 i = k0; i < end; i++) lowest = std::max<i32>(lowest, r[i].box.bottom);
    for (i32 i = k0; i < end && !s.tall; i++) {
      const CharCell& c = r[i];
      if (!Measured(c) || SpanH(c.box) != maxH) continue;
      const CharCell& nb = i == k0 ? r[i + 1] : r[i - 1];
      s.tall = nb.box.top - c.box.top >= s.unit && lowest - c.box.bottom < s.unit;
    }
  }
  return s;
}

// A letter right after a "T" often carries the T's bar; trimmed and re-read.
void AfterT(EnginePara* para, CharCell& c, const CharCell& prev, i32 unit) {
  const u16 k = c.code[0];
  if (k == 'i' || k == 'l' || k == 'I' || c.conf > 74) return;
  const i32 gap = c.box.left - prev.box.right;
  if (gap < 0 || gap >= SpanW(c.box) / 2) return;
  if (std::abs(c.box.bottom - prev.box.bottom) < SpanH(c.box) / 4) {
    c.box.bottom = static_cast<i16>(c.box.bottom - unit);
  } else if (c.box.left > prev.box.right) {
    c.box.left = prev.box.right;
  } else {
    return;
  }
  EngCharRecog(para, &c, 0);
  for (i32 j = 0; j < c.nCand && j < 4; j++) {
    if (IsMidRange(c.code[j]) != 0 || c.code[j] == 'P') {
      c.code[0] = ToLowerCase(c.code[j]);
      break;
    }
  }
  c.nCand = 1;
}

// A stroke among small letters read as a stem letter, or as a letter that
// an "i" with a serif or a dot run into it resembles, takes the reading
// its top shows; a "t" or "f" needs its bar.
void ReadStem(LayoutContext* ctx, CharCell& c, i32 small) {
  const u16 k = c.code[0];
  u16 letter = 0;
  if (k == 'l' || k == 'i' || k == 'I' || k == '1') {
    letter = StemLetter(ctx, c, small);
    if (letter == 0 && (k == 'I' || k == '1')) letter = 'l';
  } else if (k == 't' || k == 'f' || k == 'F') {
    // Without a bar it is a stem letter: a tall one whose top says
    // little is an "l".
    const StemShape s = ReadStemTop(ctx, c);
    const bool tall = small == 0 || 4 * SpanH(c.box) >= 5 * small;
    if (s.gap != 0) {
      letter = 'i';
    } else if (s.bar == 0 && s.top != StemTop::kUnread) {
      letter = StemLetter(s, c.box, small);
      if (letter == 0 && tall) letter = 'l';
    }
  } else if (k == 'L') {
    if (ReadStemTop(ctx, c).top == StemTop::kDot) letter = 'i';
  }
  if (letter == 0 || letter == k) return;
  c.code[0] = letter;
  c.nCand = 1;
}

// Whether cell i's foot is as low as that of a small letter beside it
// without a descender, not below it (rows run upside down).
bool StandsOnLine(const CellRange& r, i32 i, i32 small) {
  if (small <= 0) return false;
  for (const i32 j : {i - 1, i + 1}) {
    const u16 k = r.C(j);
    if (IsLower(k) && !In(k, u"gjpqy") && r[i].box.top >= r[j].box.top - small / 8) return true;
  }
  return false;
}

// A narrow "j" or "J" that does not reach below the line is a stem letter.
void ReadJ(LayoutContext* ctx, CharCell& c, i32 small) {
  const StemShape s = ReadStemTop(ctx, c);
  u16 letter = StemLetter(s, c.box, small);
  if (letter == 0 && s.top != StemTop::kUnread) letter = 'l';
  if (letter == 0) return;
  c.code[0] = letter;
  c.nCand = 1;
}

// The stems of cells [from, to) between small letters (or what counts as
// one); a small letter's reading may also change at the run's edge, next to
// one small letter, and a "1" needs a small letter on one side and a letter
// of either case on the other.
template <typename Small>
void ReadStems(LayoutContext* ctx, CellRange& r, i32 from, i32 to, i32 small, Small isSmall) {
  for (i32 i = from; i < to; i++) {
    const u16 k = r.C(i);
    const bool one = k == '1';
    const auto beside = [&](i32 j) { return j >= from && j < to && (isSmall(j) || (one && IsLatinLetter(r.C(j)))); };
    const bool before = beside(i - 1);
    const bool after = beside(i + 1);
    const bool edge = IsLower(k) && (before || after) && (before || i == from) && (after || i + 1 == to);
    const bool between = before && after && (!one || isSmall(i - 1) || isSmall(i + 1));
    if (!between && !edge) continue;
    if (k == 'j' || k == 'J') {
      const bool narrow = 2 * SpanW(r[i].box) <= small;
      if (between && narrow && StandsOnLine(r, i, small)) ReadJ(ctx, r.cells[i], small);
    } else {
      ReadStem(ctx, r.cells[i], small);
    }
  }
}

void ReadI(EnginePara* para, CellRange& r, i32 i, i32 k0, i32 small) {
  CharCell& c = r.cells[i];
  EngCharRecog(para, &c, 0);
  const bool dot = StemLetter(&para->layout, c, small) == 'i';
  if (c.code[0] == 'I') {
    const u16 first = r.C(k0);
    c.code[0] = dot || (i == k0 + 1 && (first == 'w' || first == 'W')) ? 'i' : 'l';
    return;
  }
  const u16 pc = r.C(i - 1);
  if (c.conf <= 74 && !dot && r.C(i + 1) == 'a' && pc != 's' && pc != 'S' && pc != 'd' && pc != 'n') c.code[0] = 'l';
}

void SmallLetter(EnginePara* para, CellRange& r, i32 i, i32 k0, const Heights& s) {
  CharCell& c = r.cells[i];
  const i32 h = SpanH(c.box);
  const u16 k = c.code[0];
  if (c.nCand <= 1 || c.conf > 74 || IsUpperLowerCombinedCase(k) != 0 || IsMidRangeOnly(k) != 0 || k == 'i' ||
      k == 't') {
    return;
  }
  const bool small = 2 * h < s.d + s.f;
  if (i > k0) {
    CharCell& prev = r.cells[i - 1];
    const u16 pc = prev.code[0];
    if (((IsMidRangeOnly(pc) != 0 && small) || pc == 'T') && std::abs(c.box.bottom - prev.box.bottom) < s.unit) {
      if (k == '9') {
        c.code[0] = 'g';
      } else if ((k == '1' || k == 'l') && pc == 'n' && std::abs(c.box.top - prev.box.top) < s.unit &&
                 c.box.left == prev.box.right) {
        c.code[0] = 'm';
        c.conf = 50;
        prev.code[0] = 0;
        c.box.left = prev.box.left;
        prev.box.left = prev.box.right;
      }
      return;
    }
  }
  if (s.tall || !small) return;
  EngCharRecog(para, &c, 0);
  for (i32 j = 1; j < c.nCand && j < 4; j++) {
    const u16 cand = c.code[j];
    if (IsMidRange(cand) != 0 || cand == 'i' || IsUpperLowerCombinedCase(cand) != 0) {
      c.code[0] = cand;
      c.nCand = 1;
      return;
    }
  }
}

}  // namespace

void AdjustInsideWord(EnginePara* para, i32 lineStart, i32 k0, i32 n) {
  if (para == nullptr || n <= 0 || k0 < 0) return;
  CellRange r(&para->layout);
  const i32 end = std::min(k0 + n, r.count);
  const Heights s = Cluster(r, k0, end);
  const i32 small = SmallLetterRise(&para->layout, lineStart, end);
  for (i32 i = k0; i < end; i++) {
    CharCell& c = r.cells[i];
    if (IsPunc(c.code[0]) != 0) continue;
    if (i > 0 && r.C(i - 1) == 'T') AfterT(para, c, r[i - 1], s.unit);
    if (i > k0 && ((c.code[0] == 'I' && !s.tall) || (c.code[0] == 'i' && i == k0 + n - 2))) {
      ReadI(para, r, i, k0, small);
    }
    if (s.mode == 2) SmallLetter(para, r, i, k0, s);
    if (c.code[0] == '0' && std::abs(SpanH(c.box) - s.f) < s.unit &&
        !(i > lineStart && IsDigit(r.C(i - 1)) && r[i - 1].conf > 25)) {
      c.code[0] = 'o';
    }
  }
  ReadWordStems(para, lineStart, k0, n);
}

void ReadWordStems(EnginePara* para, i32 lineStart, i32 k0, i32 n) {
  if (para == nullptr || n <= 0 || k0 < 0) return;
  CellRange r(&para->layout);
  const i32 end = std::min(k0 + n, r.count);
  const i32 small = SmallLetterRise(&para->layout, lineStart, end);
  ReadStems(&para->layout, r, k0, end, small, [&](i32 i) { return IsLower(r.C(i)); });
}

void ReadAddressCapitalI(EnginePara* para, i32 start, i32 end) {
  if (para == nullptr || start < 0) return;
  CellRange r(&para->layout);
  end = std::min(end, r.count);
  const i32 small = SmallLetterRise(&para->layout, start, end);
  const auto lowerOrMark = [&](i32 i) {
    const u16 k = r.C(i);
    return (k >= 'a' && k <= 'z') || k == '.' || k == '-' || k == '@';
  };
  for (i32 i = start + 1; i + 1 < end; i++) {
    // past a run of them: "ll" is read "II" or "11" as often as "l" is "I"
    i32 after = i;
    while (after < end && (r.C(after) == 'I' || r.C(after) == '1')) after++;
    if (after == i || after == end || !lowerOrMark(i - 1) || !lowerOrMark(after)) continue;
    for (; i < after; i++) {
      CharCell& c = r.cells[i];
      c.code[0] = StemLetter(&para->layout, c, small) == 'i' ? 'i' : 'l';
      c.nCand = 1;
    }
  }
  ReadStems(&para->layout, r, start, end, small, lowerOrMark);
}
