// E-mail and web lines in the form the field stages read: "email:" or
// "e-mail:", "Web:" or "Website:", "http://", "." for "," and ".com".
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "linerec/address_lines.h"
#include "linerec/cell_array.h"
#include "linerec/label_cells.h"
#include "linerec/stem_dot.h"
#include "linerec/words.h"
#include "records/box_bounds.h"

namespace {

constexpr i32 kMaxTestedEnd = 240;
constexpr const char16_t* kSmallLetters = u"abcdefghijklmnopqrstuvwxyz";
constexpr const char16_t* kSmallLettersOrAt = u"abcdefghijklmnopqrstuvwxyz.@";
constexpr const char16_t* kSmallLettersOrMarks = u"abcdefghijklmnopqrstuvwxyz.@-";

// The line being normalised; positions after an insertion move with it.
struct AddressLine {
  LayoutContext* ctx;
  i32 start;
  i32* end;
  i32 web;
  i32 at;

  u16 C(i32 i) const { return i < *end ? CodeAt(ctx, i) : 0; }
  bool Is(i32 i, const char16_t* set) const { return C(i) != 0 && In(C(i), set); }
  void Write(i32 i, u16 code) const {
    if (i < 0 || i >= ctx->cellCount) return;
    ctx->cells[i].code[0] = code;
    ctx->cells[i].conf = 100;
  }
  void WriteText(i32 from, const char* text) const {
    for (i32 k = 0; text[k] != 0; k++) Write(from + k, static_cast<u8>(text[k]));
  }
  void Erase(i32 i) const {
    if (i >= 0 && i < ctx->cellCount) ctx->cells[i].code[0] = 0;
  }
  // d cells at q, the word reaching r grows; false when the card is full.
  bool Insert(i32 q, i32 d, i32 r, i32* moved = nullptr) {
    if (d <= 0) return true;
    if (ctx->cellCount + d >= kMaxCells || !InsertCells(ctx, q, d)) return false;
    AdjustWordPos(ctx, r, d);
    *end += d;
    if (web >= q) web += d;
    if (at >= q) at += d;
    if (moved != nullptr && *moved >= q) *moved += d;
    return true;
  }
};

bool Confident(const AddressLine& l, i32 i) { return l.ctx->cells[i].conf > 25; }

i32 FindLabelColon(const AddressLine& l) {
  if (l.at == l.start) {
    if (l.C(l.start) == ':') return l.start;
    for (i32 i = l.start + 1; i <= l.start + 7; i++)
      if (l.C(i) == ':') return i;
    return -1;
  }
  for (i32 i = l.at - 1; i >= std::max(l.start, l.at - 15); i--)
    if (l.C(i) == ':') return i;
  return -1;
}

void EmailLabel(AddressLine& l, i32 colon) {
  i32 e = colon;
  for (i32 i = colon; i >= std::max(l.start, colon - 12); i--) {
    if (l.Is(i, u"eE") && Confident(l, i)) {
      e = i;
      break;
    }
  }
  const bool startsE = l.Is(l.start, u"eE") && Confident(l, l.start);
  const bool lostE = e == l.start + 5 && l.C(l.start + 1) == 'm' && l.C(l.start + 2) == 'a';
  const i32 L = e - l.start < 12 && (startsE || lostE) ? l.start : e;
  if (colon - L > 8) {
    if (!l.Is(L, u"eE") && l.C(L + 1) != 'm') return;
    for (i32 q = L; q <= L + 5; q++) {
      if (l.Is(q, u"i1lI") && l.Is(q + 1, u"i1lI")) {
        l.Write(q, 'i');
        l.Write(q + 1, 'l');
      }
    }
    return;
  }
  const bool isE = l.Is(L, u"eE");
  const char* label = nullptr;
  if (isE && (l.C(L + 1) == '-' || l.C(L + 2) == 'm' || (l.C(L + 1) == '+' && l.C(L + 2) == 'n'))) {
    label = "e-mail";
  } else if (isE || l.C(L + 1) == 'm') {
    label = "email";
  }
  if (label == nullptr) return;
  const i32 n = static_cast<i32>(std::strlen(label));
  const i32 d = L + n - colon;
  if (d < 0) {
    for (i32 i = L + n; i < colon; i++) l.Erase(i);
  } else if (d > 0 && !l.Insert(colon, d, colon)) {
    return;
  }
  l.WriteText(L, label);
}

void NameDigits(AddressLine& l) {
  bool digitSeen = false;
  for (i32 i = l.start; i < l.at && i < l.ctx->cellCount; i++) {
    CharCell& c = l.ctx->cells[i];
    if (digitSeen && c.code[0] > '9' && c.nCand > 1) {
      for (i32 q = std::min<i32>(c.nCand, 4) - 1; q >= 1; q--) {
        if (IsDigit(c.code[q])) {
          l.Write(i, c.code[q]);
          break;
        }
      }
    }
    if (IsDigit(c.code[0]) && c.conf > 25) digitSeen = true;
  }
}

// A point or comma wedged between two letters and touching both, far
// narrower than a point of the line's letters, is a sliver of their feet
// left by a cut (the serifs of "in"), not a mark of the address.
void DropSliverPoints(const AddressLine& l) {
  auto letter = [&](i32 i) { return IsLatinLetter(l.C(i)) || IsDigit(l.C(i)); };
  for (i32 i = l.start + 1; i + 1 < *l.end && i + 1 < l.ctx->cellCount; i++) {
    if (!l.Is(i, u".,") || !letter(i - 1) || !letter(i + 1)) continue;
    const BoundBox& p = l.ctx->cells[i].box;
    const BoundBox& a = l.ctx->cells[i - 1].box;
    const BoundBox& b = l.ctx->cells[i + 1].box;
    const i32 h = std::max(CellHeight(l.ctx->cells[i - 1]), CellHeight(l.ctx->cells[i + 1]));
    if (p.left <= a.right && p.right >= b.left && 8 * (p.right - p.left) <= h) l.Erase(i);
  }
}

// An "l" between letters of an address whose top is a dot over a stem is
// an "i" the classifier read by its height.
void DottedStemsToI(const AddressLine& l) {
  for (i32 i = l.start + 1; i + 1 < *l.end && i + 1 < l.ctx->cellCount; i++) {
    if (!l.Is(i, u"lI") || !IsLatinLetter(l.C(i - 1)) || !IsLatinLetter(l.C(i + 1))) continue;
    if (ReadStemTop(l.ctx, l.ctx->cells[i]).top == StemTop::kDot) l.Write(i, 'i');
  }
}

// The row most letters of the address stand on, and their usual height.
void LetterRows(const AddressLine& l, i32* base, i32* height) {
  i32 tops[kMaxTestedEnd];
  i32 heights[kMaxTestedEnd];
  i32 n = 0;
  for (i32 i = l.start; i < *l.end && i < l.ctx->cellCount && n < kMaxTestedEnd; i++) {
    if (!IsLatinLetter(l.C(i))) continue;
    tops[n] = l.ctx->cells[i].box.top;
    heights[n++] = CellHeight(l.ctx->cells[i]);
  }
  *base = *height = 0;
  if (n == 0) return;
  std::nth_element(tops, tops + n / 2, tops + n);
  std::nth_element(heights, heights + n / 2, heights + n);
  *base = tops[n / 2];
  *height = heights[n / 2];
}

// Cell i, read from c, becomes two cells split at c's middle and read a and
// b; false when the line has no room for another cell.
bool SplitInTwo(AddressLine& l, i32 i, const CharCell& c, u16 a, u16 b) {
  if (!l.Insert(i + 1, 1, i + 1)) return false;
  CharCell& first = l.ctx->cells[i];
  CharCell& second = l.ctx->cells[i + 1];
  first = c;
  first.nCand = 1;
  second = first;
  first.box.right = static_cast<i16>(c.box.left + CellWidth(c) / 2);
  second.box.left = first.box.right;
  l.Write(i, a);
  l.Write(i + 1, b);
  return true;
}

// A "u" or "n" inside the address, a quarter taller than the small
// letters and with ink above their height at both its sides, is two
// touching "l"s: an "h" has no right stem up there (rows run upside down,
// so the ascenders lie at the box's bottom).
void TallRoundsToDoubleL(AddressLine& l) {
  const i32 small = SmallLetterRise(l.ctx, l.start, *l.end);
  if (small <= 0) return;
  for (i32 i = l.start + 1; i + 1 < *l.end && i + 1 < l.ctx->cellCount; i++) {
    if (!l.Is(i, u"un") || !l.Is(i - 1, kSmallLettersOrAt) || !l.Is(i + 1, kSmallLettersOrMarks)) continue;
    const CharCell c = l.ctx->cells[i];
    const i32 h = CellHeight(c);
    const i32 w = CellWidth(c);
    if (4 * h < 5 * small || w < 3 || GetDataChar(l.ctx, &c) != 1 || l.ctx->blockPixels == nullptr) continue;
    const i32 upper = c.box.top + 1 + small + (h - small) / 2;
    const i32 third = w / 3;
    if (!BlockInkIn(l.ctx, c.box.left + 1, c.box.left + 1 + third, upper, c.box.bottom) ||
        !BlockInkIn(l.ctx, c.box.right - third, c.box.right, upper, c.box.bottom))
      continue;
    if (SplitInTwo(l, i, c, 'l', 'l')) i++;
  }
}

// A point between two letters held up off the line, a quarter of the
// letters' height or more, and a quarter wider than high is a hyphen that
// the shape rule read as a point (rows run upside down: a box's top is its
// lower edge).
void LiftedPointsToHyphens(const AddressLine& l) {
  i32 base = 0;
  i32 height = 0;
  LetterRows(l, &base, &height);
  if (height <= 0) return;
  for (i32 i = l.start + 1; i + 1 < *l.end && i + 1 < l.ctx->cellCount; i++) {
    if (!l.Is(i, u".,") || !IsLatinLetter(l.C(i - 1)) || !IsLatinLetter(l.C(i + 1))) continue;
    const CharCell& c = l.ctx->cells[i];
    const bool lifted = 4 * (c.box.top - base) >= height && 4 * (c.box.bottom - base) <= 3 * height;
    if (lifted && 4 * CellWidth(c) >= 5 * CellHeight(c)) l.Write(i, '-');
  }
}

// A weakly read "J" between small letters, two thirds as wide as they are
// high, that stands on the line instead of reaching below it, with no ink
// in its left quarter above half the letters' height, is a point run into
// the "l" after it (rows run upside down: a box's top is its lower edge).
void MergedPointsBeforeL(AddressLine& l) {
  i32 base = 0;
  i32 height = 0;
  LetterRows(l, &base, &height);
  const i32 small = SmallLetterRise(l.ctx, l.start, *l.end);
  if (height <= 0 || small <= 0) return;
  for (i32 i = l.start + 1; i + 1 < *l.end && i + 1 < l.ctx->cellCount; i++) {
    const CharCell c = l.ctx->cells[i];
    if (l.C(i) != 'J' || c.conf >= 60 || !l.Is(i - 1, kSmallLetters) || !l.Is(i + 1, kSmallLetters)) continue;
    if (8 * (base - c.box.top) > height || 3 * CellWidth(c) < 2 * small) continue;
    if (GetDataChar(l.ctx, &c) != 1 || l.ctx->blockPixels == nullptr) continue;
    const i32 quarter = std::max(1, CellWidth(c) / 4);
    if (BlockInkIn(l.ctx, c.box.left + 1, c.box.left + 1 + quarter, c.box.top + height / 2, c.box.bottom)) continue;
    if (SplitInTwo(l, i, c, '.', 'l')) i++;
  }
}

// An "L" between small letters of the address that is a stem with a point
// at its foot is "l." read as one letter.
void StemPointsToLPoint(AddressLine& l) {
  for (i32 i = l.start + 1; i + 1 < *l.end && i + 1 < l.ctx->cellCount; i++) {
    const CharCell c = l.ctx->cells[i];
    if (l.C(i) != 'L' || !l.Is(i - 1, kSmallLetters) || !l.Is(i + 1, kSmallLetters)) continue;
    if (PointAfterStem(l.ctx, c) && SplitInTwo(l, i, c, 'l', '.')) i++;
  }
}

void CommasToPeriods(const AddressLine& l, i32 from) {
  for (i32 i = std::max(from, 0); i < *l.end && i < l.ctx->cellCount; i++) {
    if (l.C(i) == ',') l.Write(i, '.');
  }
}

bool HttpAt(const AddressLine& l, i32 h) {
  if (!l.Is(h, u"Hh")) return false;
  const bool tt = (l.C(h + 1) == 't' || l.C(h + 2) == 't') && (l.C(h + 3) == ':' || l.C(h + 4) == ':');
  return tt || (l.Is(h + 3, u"Pp") && l.C(h + 4) == ':');
}

i32 FindHttp(AddressLine& l) {
  if (l.web == l.start) {
    for (i32 h = l.start; h <= l.start + 10; h++)
      if (HttpAt(l, h)) return h;
    return -1;
  }
  for (i32 h = l.web; h >= std::max(l.start, l.web - 10); h--) {
    if (HttpAt(l, h)) {
      l.web = h;
      return h;
    }
  }
  return -1;
}

bool WebLabelAt(const AddressLine& l, i32 p) {
  return (l.Is(p, u"wW") && (l.C(p + 1) == 'e' || l.C(p + 2) == 'b' || l.Is(p + 3, u"sS"))) ||
         (l.C(p + 1) == 'e' && l.C(p + 2) == 'b');
}

void WebLabel(AddressLine& l, i32* h) {
  i32 p = l.web;
  for (i32 i = l.web; i >= l.start; i--) {
    if (WebLabelAt(l, i)) {
      p = i;
      break;
    }
  }
  if (p > l.start && p <= l.start + 3) {
    for (i32 i = l.start; i < p; i++) {
      l.Erase(i);
      l.ctx->cells[i].nCand = 0;
    }
  }
  if (!WebLabelAt(l, p)) return;
  const i32 k0 = l.Is(p + 3, u"sS") ? 4 : 2;
  i32 k = -1;
  for (i32 o = k0; o <= 9; o++) {
    if (l.Is(p + o, u":hH")) {
      k = o;
      break;
    }
  }
  if (k < 0) return;
  if (k <= 3) {
    if (k == 2 && !l.Insert(p + 3, 1, p + 3, h)) return;
    if (*l.end > p + 3) l.WriteText(p, "Web:");
    return;
  }
  const i32 d = 7 - k;
  if (d < 0) {
    for (i32 i = p + 8; i <= p + k; i++) l.Erase(i);
  } else if (d > 0 && !l.Insert(p + k + 1, d, p + k + 1, h)) {
    return;
  }
  if (*l.end > p + 7) l.WriteText(p, "Website:");
}

void HttpPrefix(AddressLine& l, i32 h) {
  i32 c = -1;
  for (i32 i = h; i <= h + 4; i++) {
    if (l.C(i) == ':') {
      c = i;
      break;
    }
  }
  if (c < 0) return;
  i32 len = c - h + 2;
  if (l.C(c + 1) >= '0') {
    len = c - h + 1;
  } else if (l.C(c + 2) < '0') {
    len = c - h + 3;
  }
  const i32 d = 7 - len;
  if (d > 0 && !l.Insert(h + len, d, h + len + 1)) return;
  if (*l.end > h + 7) l.WriteText(h, "http://");
}

bool Gap(const AddressLine& l, i32 a) {
  const CharCell& x = l.ctx->cells[a];
  const CharCell& y = l.ctx->cells[a + 1];
  return std::abs(x.box.right - y.box.left) >= CellHeight(x);
}

// Whether the address ends after cell i.
bool EndsAfter(const AddressLine& l, i32 i) {
  if (i + 1 == *l.end || l.Is(i + 1, u"./")) return true;
  return i + 2 < l.ctx->cellCount && i + 1 < *l.end && Gap(l, i + 1);
}

void DotCom(AddressLine& l) {
  for (i32 i = l.start + 4; i < *l.end - 2; i++) {
    if (l.C(i - 1) != '.') continue;
    const bool c = l.Is(i, u"Cc");
    const bool o = l.Is(i + 1, u"Oo");
    const bool m = l.Is(i + 2, u"Mm");
    const bool third = l.C(i + 2) != '.' && l.C(i + 2) != ',';
    if (EndsAfter(l, i + 2) && ((c && o && third) || (o && m) || (c && m))) l.WriteText(i, "com");
    if (i < l.ctx->cellCount - 3 && i + 3 < *l.end && c && o && third && EndsAfter(l, i + 3)) {
      l.Erase(i + 3);
      if (i + 5 == *l.end) l.Erase(i + 4);
      l.WriteText(i, "com");
    }
  }
}

struct Counts {
  i32 upper = 0, lower = 0, digits = 0, chs = 0, ats = 0, firstAt = -1, firstDot = -1, lastDot = -1;
};

Counts CountLine(const CharCell* cells, i32 start, i32 end) {
  Counts n;
  for (i32 i = start; i < end; i++) {
    const u16 c = cells[i].code[0];
    if (c >= 'A' && c <= 'Z') n.upper++;
    if (c >= 'a' && c <= 'z') n.lower++;
    if (IsDigit(c)) n.digits++;
    if (IsChineseCode(c)) n.chs += cells[i].conf > 25 ? 2 : 1;
    if (c == '@' && n.ats++ == 0) n.firstAt = i;
    if (c == '.') {
      if (n.firstDot < 0) n.firstDot = i;
      n.lastDot = i;
    }
  }
  return n;
}

bool Testable(const CharCell* cells, i32 start, i32 end) {
  return start >= 0 && cells != nullptr && end <= kMaxTestedEnd && end - start > 7;
}

}  // namespace

void RecordEmailWebSite(EnginePara* para, i32 start, i32* end, i32 webPos, i32 atPos) {
  if (para == nullptr || end == nullptr || start < 0 || *end > para->layout.cellCount || start >= *end) return;
  AddressLine l{&para->layout, start, end, webPos, atPos};
  DropSliverPoints(l);
  LiftedPointsToHyphens(l);
  DottedStemsToI(l);
  TallRoundsToDoubleL(l);
  MergedPointsBeforeL(l);
  StemPointsToLPoint(l);
  if (l.at >= start) {
    const i32 colon = FindLabelColon(l);
    if (colon >= 0) EmailLabel(l, colon);
    NameDigits(l);
  }
  CommasToPeriods(l, start);
  if (l.web >= start) {
    if (l.web < *end) CommasToPeriods(l, l.web);
    i32 h = FindHttp(l);
    WebLabel(l, &h);
    if (h >= 0) HttpPrefix(l, h);
  }
  DotCom(l);
}

i32 MaybeEmailLine(const CharCell* cells, i32 start, i32 end) {
  if (!Testable(cells, start, end)) return -1;
  const Counts n = CountLine(cells, start, end);
  const i32 alnum = n.upper + n.lower + n.digits;
  const bool email = n.ats == 1 && n.lastDot >= 0 && alnum > (end - start) / 2 && alnum / 3 > n.chs &&
                     n.lastDot >= n.firstAt && end - n.lastDot > 2 && n.firstAt - start > 2;
  return email ? n.firstAt : -1;
}

i32 MaybeWebsiteLine(CharCell* cells, i32 start, i32 end) {
  if (!Testable(cells, start, end)) return -1;
  const Counts n = CountLine(cells, start, end);
  const i32 alnum = n.upper + n.lower + n.digits;
  if (alnum <= (end - start) / 2 || alnum / 3 <= n.chs || n.firstDot - start <= 2 || n.ats > 0 ||
      n.lastDot - n.firstDot <= 2 || end - n.lastDot <= 2) {
    return -1;
  }
  i32 w = 0;
  i32 v = 0;
  for (i32 i = std::max(start, n.firstDot - 6); i < n.firstDot; i++) {
    if (In(cells[i].code[0], u"wW")) w++;
    if (In(cells[i].code[0], u"vV\\")) v++;
  }
  if (w == 0 || w + v <= 2) return -1;
  const u16 letter = n.upper > n.lower ? 'W' : 'w';
  for (i32 i = n.firstDot - 3; i < n.firstDot; i++) {
    cells[i].code[0] = letter;
    cells[i].conf = 50;
  }
  return n.firstDot - 3;
}
