// Post rules: a fixed chain that reorders the candidates the template search
// confuses when a character has few strokes or an odd size.
//   HWX_MoveToFront, HWX_InkInfo     list and ink helpers
//   RuleRareTop, RuleQuestionMark    rare ideographs first; '?' of two strokes
//   RuleRoundSmall, HWX_ChangeHebrew small round shapes; Hebrew letters
//   RuleGestureTop, RuleOneSlash     gesture codes; '1' against '/'
//   RuleCommaSemicolon, RulePunctBySize, RuleTallStroke  punctuation
#include "template/hw_post.h"
#include "template/hw_special.h"
#include "template/hw_stages.h"

namespace {

// Reorders the finished candidate list of one character by stroke count and ink size.
// HWX_PostProcess measures the ink, leaves the stroke boxes in scratch and hands the list through
// the rules in a fixed order. The rules edit the list in place and judge it by its first code, so
// each one sees what the earlier ones left there, and some matches end the chain early. Most
// changes go through HWX_MoveToFront, which also adjusts the distance; only the gesture rule
// shortens the list.
constexpr u16 kHebrewAlef = 0x05D0;
constexpr u16 kHebrewTav = 0x05EA;
constexpr u16 kHebrewResh = 0x05E8;

u16 Code(const HWXCandidate* e, i32 i) { return HWCandCode(e[i]); }
// Replaces the low 16 bits only, so the distance in the high half stays with the slot, not with
// the code.
void SetCode(HWXCandidate* e, i32 i, u16 code) { e[i] = (e[i] & 0xFFFF0000u) | code; }

i32 Find(const HWXCandidate* e, i32 n, u16 code) {
  for (i32 i = 0; i < n; ++i) {
    if (Code(e, i) == code) return i;
  }
  return -1;
}

bool Move(HWXCandidate* e, i32 n, u16 code, i32 limit) { return HWX_MoveToFront(e, code, limit, n, 0) != 0; }
bool Move(HWXCandidate* e, i32 n, u16 code) { return Move(e, n, code, n); }
// A code missing from the list still gets to the front, at the price of the last candidate.
bool Force(HWXCandidate* e, i32 n, u16 code) { return HWX_MoveToFront(e, code, n, n, 1) != 0; }

// Moves the first of codes present.
bool MoveFirstOf(HWXCandidate* e, i32 n, u16 a, u16 b) { return Move(e, n, a) || Move(e, n, b); }

struct Shape {
  i32 strokes, w, h, size;
};

bool RuleRareTop(HWXCandidate* e, i32 n) {
  switch (Code(e, 0)) {
    case 0x4E3F:
      // Each move lands on top of the one before, so the last code present wins: with all four in
      // the list the full-width comma ends first and the apostrophe fourth.
      for (const u16 c : {u16{HW_APOSTROPHE}, u16{HW_RIGHT_QUOTE}, u16{','}, u16{HW_FULL_COMMA}}) Move(e, n, c);
      return true;
    case 0x4E05: Move(e, n, 'T'); return true;
    case 0x5345: Force(e, n, 0x5DDE); return true;
    // Unlike the other cases this one lets the chain go on when 0x6765 is not among the first
    // three.
    case 0x8012: return Move(e, n, 0x6765, 3);
    case 0x8BD2: Move(e, n, 0x6CBB, 3); return true;
    default: return false;
  }
}

void RuleQuestionMark(HWXCandidate* e, i32 n, const HWStrokeBox* boxes) {
  if (!HWCodeIn(Code(e, 0), {0x30DE, '7', '<', 0xE81E, ')', HW_FULL_SEMICOLON, 0x3009, 0xFF09, '>'})) return;
  const HWStrokeBox& a = boxes[0];
  const HWStrokeBox& b = boxes[1];
  const i32 sideA = a.right - a.left > a.bottom - a.top ? a.right - a.left : a.bottom - a.top;
  const i32 sideB = b.right - b.left > b.bottom - b.top ? b.right - b.left : b.bottom - b.top;
  // The second stroke must lie wholly below the first and be much smaller: a first side of 40
  // passes with a dot of 13 (40 > 39) but not with one of 14.
  if (b.top > a.bottom && sideA > 3 * sideB) Move(e, n, '?');
}

bool RuleRoundSmall(HWXCandidate* e, i32 n, const Shape& s) {
  if (s.strokes > 1 || !HWCodeIn(Code(e, 0), {'O', '0', 'o'}) || s.size > 20) return false;
  // Both moves must run, so their results are stored before the test; the ideographic stop, moved
  // second, ends in front when both are present.
  const bool handakuten = Move(e, n, HW_HANDAKUTEN);
  const bool stop = Move(e, n, HW_IDEOGRAPHIC_STOP);
  return handakuten || stop;
}

// Drops a leading code of 32 or less that the ink's shape contradicts and answers the new count.
// Code 8 stays only for ink at least three times as wide as high: 50 by 20 is dropped, 60 by 20
// stays if it is one stroke.
i32 RuleGestureTop(HWXCandidate* e, i32 n, const Shape& s) {
  if (n < 2 || Code(e, 0) > 32) return n;
  const u16 c = Code(e, 0);
  const bool gesture = HWCodeIn(c, {8, 9, 13, 32});
  const bool drop = (gesture && s.strokes >= 2) || ((c == 13 || c == 32) && s.h > s.w) || (c == 8 && s.w < 3 * s.h) ||
                    (!gesture && s.strokes > 4);
  if (!drop) return n;
  for (i32 i = 1; i < n; ++i) e[i - 1] = e[i];
  return n - 1;
}

void RuleOneSlash(HWXCandidate* e, i32 n, const Shape& s) {
  // Seven eighths of the height: at height 40 the limit is 35, so width 36 favours the slash, 34
  // the digit, and 35 changes nothing.
  const i32 limit = (7 * s.h) >> 3;
  if (Code(e, 0) == '1' && s.w > limit) {
    Move(e, n, '/');
  } else if (Code(e, 0) == '/' && s.w < limit) {
    Move(e, n, '1');
  }
}

void RuleCommaSemicolon(HWXCandidate* e, i32 n, const Shape& s) {
  const u16 top = Code(e, 0);
  if (s.strokes == 2 && HWCodeIn(top, {',', HW_FULL_COMMA, HW_APOSTROPHE, HW_RIGHT_QUOTE})) {
    MoveFirstOf(e, n, HW_FULL_SEMICOLON, ';');
  } else if (s.strokes == 1 && (top == ';' || top == HW_FULL_SEMICOLON)) {
    MoveFirstOf(e, n, HW_FULL_COMMA, ',');
  }
}

struct Special {
  const HWTemplateModel* model;
  u32 mode;
  u32 subLang;
  bool On(u16 code) const { return HWX_IsSpecialCodeOn(mode, subLang, model, code) != 0; }
};

void RulePunctBySize(HWXCandidate* e, i32 n, const Shape& s, const Special& on) {
  if (s.strokes > 1) return;
  // Read once for the whole rule: blocks that change the list either return or leave a top that no
  // later block accepts.
  const u16 top = Code(e, 0);
  if (s.size <= 8) {
    bool forced = false;
    if (on.On(HW_MIDDLE_DOT)) forced = Force(e, n, HW_MIDDLE_DOT);
    // Force stands left of the || so that it runs even after the middle dot was placed. Later
    // codes land on top, so the full stop below wins if enabled.
    if (on.On(HW_KATAKANA_DOT)) forced = Force(e, n, HW_KATAKANA_DOT) || forced;
    if (on.On('.')) {
      Force(e, n, '.');
      return;
    }
    if (forced) return;
  }
  if (s.size <= 11) {
    const bool dot = Move(e, n, HW_KATAKANA_DOT, 8);
    // The limit counts places after the first move. A '.' at index 4 slips to 5 when the katakana
    // dot is pulled from behind it, and then stays put.
    const bool stop = Move(e, n, '.', 5);
    if (dot || stop) return;
  }
  if (s.size <= 20 && HWCodeIn(top, {HW_GRAVE, '\\', HW_IDEOGRAPHIC_COMMA})) {
    if (Move(e, n, HW_IDEOGRAPHIC_COMMA, 6)) {
      Move(e, n, HW_ITERATION_KANA, 6);
      return;
    }
    if (Move(e, n, HW_ITERATION_KANA, 6)) return;
  }
  if (top == HW_GRAVE) {
    Move(e, n, HW_IDEOGRAPHIC_COMMA, 6);
    Move(e, n, HW_ITERATION_KANA, 8);
  } else if (top == HW_APOSTROPHE || top == HW_RIGHT_QUOTE) {
    if (MoveFirstOf(e, n, HW_FULL_COMMA, ',')) return;
  }
  if (s.size <= 30 && HWCodeIn(top, {'/', '1', 0xFF09, ')'})) {
    if (on.On(HW_FULL_COMMA)) {
      Force(e, n, HW_FULL_COMMA);
    } else if (on.On(',')) {
      Force(e, n, ',');
    }
  }
}

void RuleTallStroke(HWXCandidate* e, i32 n, const Shape& s) {
  if (s.strokes != 1 || !HWCodeIn(Code(e, 0), {'!', 0xFF01, 0xFF1F, '?', 0xFF49, 'i'})) return;
  const i32 last = n < 5 ? n : 5;
  for (i32 k = 1; k < last; ++k) {
    const u16 c = Code(e, k);
    if (!HWCodeIn(c, {0xFF08, HW_FULL_COMMA, 0xFF5B, 0xFF09, ',', 0xFF5D, ')', '(', '}', '{', '|', '1', 'L', 'l'})) {
      continue;
    }
    // There is no break, so later matches pass earlier ones: '!', '1', 'x', 'l' becomes '1', '!',
    // 'x', 'l' and then 'l', '1', '!', 'x'.
    for (i32 i = k; i > 0; --i) e[i] = e[i - 1];
    SetCode(e, 0, c);
  }
}

}  // namespace

i32 HWX_MoveToFront(HWXCandidate* entries, u16 code, i32 limit, i32 n, i32 force) {
  if (entries == nullptr || n <= 1 || limit <= 1) return 0;
  i32 p = Find(entries, n, code);
  if (p < 0 || p >= limit) {
    if (force != 1) return 0;
    p = n - 1;
  }
  for (i32 i = p; i > 0; --i) entries[i] = entries[i - 1];
  SetCode(entries, 0, code);
  const u16 next = HWCandDistance(entries[1]);
  // The new top gets one less than the entry behind it, keeping the distances in order: an old top
  // of 120 gives 119. Zero is left alone, as it would wrap to 65535.
  if (next != 0) entries[0] = (static_cast<u32>(next - 1) << 16) | code;
  return 1;
}

void HWX_InkInfo(const u16* ink, HWInkInfo* info, u8* scratch) {
  HWStrokeBox* boxes = reinterpret_cast<HWStrokeBox*>(scratch);
  const i32 n = HWX_GetStrokeBoxes(ink, boxes, HW_INFO_MAX_STROKES);
  *info = HWInkInfo{static_cast<i16>(n), 0, 0, 0, 0};
  // Without strokes the box stays zero, which HWX_PostProcess turns into a size of 1 by 1.
  if (n == 0) return;
  HWStrokeBox all{};
  HWX_UnionBoxes(boxes, 0, n - 1, &all);
  info->left = all.left;
  info->right = all.right;
  info->top = all.top;
  info->bottom = all.bottom;
}

i32 HWX_ChangeHebrew(HWXCandidate* entries, i32 n, i32 strokes, i32, i32) {
  const u16 top = Code(entries, 0);
  if (top == '7' && strokes == 1) return Move(entries, n, kHebrewResh, 5) ? 1 : 0;
  if (top != ')' && top != ',') return 0;
  const i32 reach = n < 6 ? n : 6;
  for (i32 i = 0; i < reach; ++i) {
    const u16 c = Code(entries, i);
    if (c >= kHebrewAlef && c <= kHebrewTav) return Move(entries, n, c) ? 1 : 0;
  }
  return 0;
}

i32 HWX_PostProcess(const u16* ink, u8*, HWXCandidate* entries, i32 n, const HWTemplateModel* model, u32 mode,
                    u32 subLang, u8* scratch) {
  if (ink == nullptr || entries == nullptr || model == nullptr || scratch == nullptr || n < 1) return n;
  HWInkInfo info{};
  HWX_InkInfo(ink, &info, scratch);
  const HWStrokeBox* boxes = reinterpret_cast<const HWStrokeBox*>(scratch);
  const i32 w = info.right + 1 - info.left;
  const i32 h = info.bottom + 1 - info.top;
  const Shape s{info.strokes, w, h, w > h ? w : h};
  if (n == 1 || RuleRareTop(entries, n)) return n;
  // Only here are two boxes certain to be in scratch, and the rule reads both.
  if (s.strokes == 2) RuleQuestionMark(entries, n, boxes);
  if (RuleRoundSmall(entries, n, s)) return n;
  const Special on{model, mode, subLang};
  if (on.On(kHebrewAlef)) HWX_ChangeHebrew(entries, n, s.strokes, s.w, s.h);
  n = RuleGestureTop(entries, n, s);
  RuleOneSlash(entries, n, s);
  RuleCommaSemicolon(entries, n, s);
  RulePunctBySize(entries, n, s, on);
  RuleTallStroke(entries, n, s);
  return n;
}
