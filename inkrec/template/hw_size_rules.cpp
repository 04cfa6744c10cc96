// Size rules: with a writing-area box, pairs that differ only by size or
// place in the box are decided by the character's box against it.
//   HWX_SizeRuleRound      round shapes: 'o', '0', 'O', '。', '゜'
//   HWX_SizeRuleLatinCase  letters whose capital is their small letter large
//   HWX_SizeRuleKana       small and large kana
//   HWX_SizeRuleDash       '_', '-', '一'
//   HWX_SizeRuleComma      commas, apostrophes and their tall look-alikes
//   HWX_SizeRuleDot        dots, '、', '`', '\' and 'ヽ', when no rule decided
#include "template/hw_post.h"
#include "template/hw_special.h"
#include "template/hw_stages.h"

namespace {

// Reorders a candidate list by comparing the ink's bounding box with the writing area. The entry
// point turns the stroke boxes into one frame and offers list and frame to the rules in a fixed
// order; the first rule that returns true ends the chain, even if it moved nothing. The dot rule
// runs only when the others all decline. Each rule looks at the code in first place and brings a
// better fitting code forward if the list holds it; no candidate is added or removed.
constexpr i32 kMaxStrokes = 4;
constexpr u16 kKatakanaNo = 0x30CE;
constexpr u16 kOne = 0x4E00;

// Large kana and their small forms, position by position.
constexpr u16 kLargeKana[] = {0x3042, 0x3044, 0x3046, 0x3048, 0x304A, 0x3064, 0x3084, 0x3086, 0x3088, 0x308F, 0x30A2,
                              0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30B1, 0x30C4, 0x30E4, 0x30E6, 0x30E8, 0x30EF};
// Must stay the same length and order as the large table, since one index serves both.
constexpr u16 kSmallKana[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1,
                              0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30F5, 0x30F6, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE};
constexpr char kSizedLetters[] = "cosuvwxz";

u16 Code(const HWXCandidate* e, i32 i) { return HWCandCode(e[i]); }

// The character box against the area box {left, top, W, H}.
struct Frame {
  // Both ends of the box are inclusive, so ch and cw are one more than the plain differences some
  // rules use.
  i32 top, bottom, left, right;  // C
  i32 ch, cw;
  i32 areaTop, w, h;  // A
};

struct List {
  HWXCandidate* e;
  i32 n;
  // Moves code to the front when it stands within the first k entries.
  bool Move(u16 code, i32 k) const { return HWX_MoveToFront(e, code, k, n, 0) != 0; }
  bool Move(u16 code) const { return Move(code, n); }
  // Each hit goes to the very front, so the last code found in the list ends up first.
  void MoveEach(std::initializer_list<u16> codes, i32 k) const {
    for (const u16 c : codes) Move(c, k);
  }
  // The first of codes among entries 1.. takes the first place; only the
  // codes shift, the distances stay.
  bool ShiftFirstOf(std::initializer_list<u16> codes) const {
    for (i32 p = 1; p < n; ++p) {
      if (!HWCodeIn(Code(e, p), codes)) continue;
      const u16 c = Code(e, p);
      // Codes sit in the low 16 bits. Walking down from p copies each code before its slot is
      // overwritten.
      for (i32 i = p; i > 0; --i) e[i] = (e[i] & 0xFFFF0000u) | Code(e, i - 1);
      e[0] = (e[0] & 0xFFFF0000u) | c;
      return true;
    }
    return false;
  }
};

bool SizeRuleRound(const List& l, const Frame& f) {
  const u16 top = Code(l.e, 0);
  const i32 d = f.bottom - f.top;
  // A mark taller than a third of the area is too large for these two signs. If the list holds no
  // round letter or digit, the checks below still run.
  if ((top == HW_IDEOGRAPHIC_STOP || top == HW_HANDAKUTEN) && d * 3 > f.h && l.ShiftFirstOf({'o', '0', 'O'})) {
    return true;
  }
  if (!HWCodeIn(top, {'o', '0', 'O', HW_IDEOGRAPHIC_STOP, HW_HANDAKUTEN})) return false;
  // With an area of height 100 at top 0, a mark from 10 to 30 becomes the handakuten, one from 60
  // to 80 the full stop, and one from 40 to 70 the small letter.
  if (d * 3 < f.h && f.bottom <= f.areaTop + (f.h >> 1)) {
    l.Move(HW_HANDAKUTEN);
  } else if (d < (f.h >> 2) && f.top >= f.areaTop + (f.h >> 1)) {
    l.Move(HW_IDEOGRAPHIC_STOP);
  } else if (d < ((3 * f.h) >> 3)) {
    l.Move('o');
  } else {
    // From three eighths of the area up, the letter case rule gets its turn.
    return false;
  }
  return true;
}

bool SizeRuleLatinCase(const List& l, const Frame& f) {
  const u16 top = Code(l.e, 0);
  const u16 small = top >= 'A' && top <= 'Z' ? static_cast<u16>(top - 'A' + 'a') : top;
  bool sized = false;
  for (const char* c = kSizedLetters; *c != 0; ++c) sized = sized || small == static_cast<u16>(*c);
  if (sized) {
    // In an area 100 high, 49 rows mean the small letter and 50 the capital.
    if (f.ch < (f.h >> 1) && top != small) l.Move(small, 5);
    if (f.ch >= (f.h >> 1) && top == small) l.Move(static_cast<u16>(small - 'a' + 'A'), 5);
    return true;
  }
  const i32 lowBottom = f.areaTop + f.h - (f.h >> 2);
  if (top == 'Y' || top == 'P') {
    // The small forms hang low, so height alone does not settle it. In an area of 100 at top 0, a
    // capital 55 high stays if it ends at 70, but yields to the small letter if it ends at 80.
    if (!(f.ch > (f.h >> 1) && (f.ch >= ((5 * f.h) >> 3) || f.bottom <= lowBottom))) l.Move(small, 2);
    return true;
  }
  if (top == 'y' || top == 'p') {
    if (!(f.ch <= ((3 * f.h) >> 2) && (f.ch <= (f.h >> 1) || f.bottom >= lowBottom))) {
      l.Move(static_cast<u16>(top - 'a' + 'A'), 2);
    }
    return true;
  }
  return false;
}

bool SizeRuleKana(const List& l, const Frame& f) {
  const u16 top = Code(l.e, 0);
  if (top < 0x3041 || top > 0x30FE) return false;
  // Both sides must be at most a third of the area: in 90 by 90, a 30 by 30 box is small and one
  // 31 high is not.
  const bool small = f.ch * 3 <= f.h && f.cw * 3 <= f.w;
  const u16* from = small ? kLargeKana : kSmallKana;
  const u16* to = small ? kSmallKana : kLargeKana;
  for (u32 i = 0; i < sizeof kLargeKana / sizeof kLargeKana[0]; ++i) {
    // Only the wrong size for this box is looked up. A kana that already fits, or has no pair,
    // leaves the decision to later rules.
    if (from[i] != top) continue;
    l.Move(to[i]);
    return true;
  }
  return false;
}

bool SizeRuleDash(const List& l, const Frame& f) {
  if (!HWCodeIn(Code(l.e, 0), {'_', '-', kOne})) return false;
  const i32 d = f.right - f.left;
  // Height in the box is tested before width, so a low line becomes an underscore however long it
  // is. Widths between a quarter and a half keep the order.
  if (f.top >= f.areaTop + f.h - (f.h >> 2)) {
    l.Move('_', 5);
  } else if (d >= (f.w >> 1)) {
    l.Move(kOne, 3);
  } else if (d <= (f.w >> 2)) {
    l.Move('-', 3);
  }
  return true;
}

bool SizeRuleComma(const List& l, const Frame& f) {
  const u16 top = Code(l.e, 0);
  const i32 d = f.bottom - f.top;
  const i32 middle = f.areaTop + (f.h >> 1);
  if (top == ',' || top == HW_FULL_COMMA) {
    // Ending in the top three eighths is too high for a comma; a mark longer than half the area is
    // a tall stroke instead.
    if (f.bottom < f.areaTop + ((3 * f.h) >> 3)) {
      l.MoveEach({HW_APOSTROPHE, HW_RIGHT_QUOTE}, 5);
    } else if (d > (f.h >> 1)) {
      l.MoveEach({kKatakanaNo, ')', HW_FULL_RIGHT_PAREN}, 5);
    }
    return true;
  }
  if (top == HW_APOSTROPHE || top == HW_RIGHT_QUOTE) {
    if (f.top > middle) {
      l.MoveEach({',', HW_FULL_COMMA}, 5);
    } else if (d > (f.h >> 1)) {
      l.MoveEach({kKatakanaNo, ')', HW_FULL_RIGHT_PAREN}, 5);
    }
    return true;
  }
  if (!HWCodeIn(top, {')', HW_FULL_RIGHT_PAREN, kKatakanaNo, '/'})) return false;
  // A short mark that crosses the middle stays as it is.
  if (d < (f.h >> 1)) {
    if (f.top > middle) {
      l.MoveEach({',', HW_FULL_COMMA}, l.n);
    } else if (f.bottom < middle) {
      l.MoveEach({HW_APOSTROPHE, HW_RIGHT_QUOTE}, l.n);
    }
  }
  return true;
}

// A short dot-like mark placed by the height of its middle.
void PlaceDot(const List& l, const Frame& f) {
  // With height 160 at top 0, the zones end at 60 and 100, and marks of up to 10 rows count as
  // tiny. Rows 70 to 89 have middle 79 and height 20, which brings the iteration mark forward;
  // rows 75 to 80 bring the dots.
  const i32 m = (f.top + f.bottom) / 2;
  if (m < f.areaTop + ((3 * f.h) >> 3)) {
    l.Move(HW_GRAVE);
  } else if (m < f.areaTop + ((5 * f.h) >> 3)) {
    if (f.ch > (f.h >> 4)) {
      if (f.ch < (f.h >> 1)) l.Move(HW_ITERATION_KANA);
    } else {
      l.MoveEach({HW_MIDDLE_DOT, HW_KATAKANA_DOT}, l.n);
    }
  } else {
    l.Move(HW_IDEOGRAPHIC_COMMA);
    if (f.ch > (f.h >> 4)) {
      // The iteration mark is placed third, behind the comma just moved and the next entry, by
      // treating the tail as a list of its own.
      if (l.n >= 4) HWX_MoveToFront(l.e + 2, HW_ITERATION_KANA, l.n - 2, l.n - 2, 0);
    } else {
      l.MoveEach({'.', HW_KATAKANA_DOT}, l.n);
    }
  }
}

void SizeRuleDot(const List& l, const Frame& f) {
  const u16 top = Code(l.e, 0);
  const bool dotLike = HWCodeIn(top, {HW_IDEOGRAPHIC_COMMA, '.', HW_MIDDLE_DOT, HW_GRAVE});
  if (dotLike && f.ch > (f.h >> 1)) {
    l.MoveEach({'\\', HW_ITERATION_KANA}, l.n);
  } else if (top == '\\') {
    const bool moved = f.ch < (f.h >> 2)
                           ? l.ShiftFirstOf({HW_IDEOGRAPHIC_COMMA, '.', HW_MIDDLE_DOT, HW_GRAVE, HW_KATAKANA_DOT})
                           : l.Move(HW_ITERATION_KANA);
    // Without a move the backslash is still first, and placing a dot would override it.
    if (moved) PlaceDot(l, f);
  } else if (dotLike || top == HW_ITERATION_KANA || top == HW_KATAKANA_DOT) {
    PlaceDot(l, f);
  }
}

}  // namespace

i32 HWX_ApplySizeRules(const HWXContext* context, const u16* ink, HWXCandidate* entries, i32 n) {
  if (context == nullptr || context->areaBox == nullptr || ink == nullptr || entries == nullptr || n < 2) return n;
  // Room for one box beyond the limit lets ink with too many strokes be told apart and left alone.
  HWStrokeBox boxes[kMaxStrokes + 1];
  const i32 strokes = HWX_GetStrokeBoxes(ink, boxes, kMaxStrokes + 1);
  if (strokes < 1 || strokes > kMaxStrokes) return n;
  HWStrokeBox c{};
  HWX_UnionBoxes(boxes, 0, strokes - 1, &c);
  const i16* area = context->areaBox;
  // Initialised by position: the order must follow the fields of Frame, and the area's width comes
  // before its height.
  const Frame f{c.top,   c.bottom, c.left, c.right, c.bottom + 1 - c.top, c.right + 1 - c.left,
                area[1], area[2],  area[3]};
  const List l{entries, n};
  if (SizeRuleRound(l, f) || SizeRuleLatinCase(l, f) || SizeRuleKana(l, f) || SizeRuleDash(l, f) ||
      SizeRuleComma(l, f)) {
    return n;
  }
  SizeRuleDot(l, f);
  return n;
}
