// Whether a line reads as a company, with the repairs of misread company
// suffixes, and the Chinese address and company vocabulary.
#include <cstring>

#include "classify/word_correction.h"
#include "fields/card_lines.h"
#include "fields/field_finders.h"
#include "fields/line_text.h"

namespace {

bool IsChs(u16 c) { return c >= 0x4E00; }

bool OneOf(u16 c, const char16_t* set) {
  for (; *set != 0; set++) {
    if (c == static_cast<u16>(*set)) return true;
  }
  return false;
}

// The next (step 1) or previous (step -1) Chinese unit from pos, inside
// [low, high); -1 when there is none.
i32 NextChs(const LayoutContext* ctx, i32 pos, i32 step, i32 low, i32 high) {
  for (i32 k = pos + step; k >= low && k < high; k += step) {
    if (IsChs(TextAt(ctx, k))) return k;
  }
  return -1;
}

// Writes inside the line only, never over its line feed.
struct LineWriter {
  LayoutContext* ctx;
  i32 a;
  i32 e;
  void Put(i32 pos, u16 c) const {
    // The unit at e - 1 is the line feed, so the last position written is e - 2. The repairs below
    // rely on this and pass positions such as n2 + 1 without a check of their own.
    if (pos >= a && pos < e - 1) SetTextAt(ctx, pos, c);
  }
  void Blank(i32 from, i32 to) const {
    for (i32 k = from; k < to; k++) Put(k, ' ');
  }
};

// 股份 restored when either of its characters stands before 有限.
void MendShareWords(LayoutContext* ctx, const LineWriter& w, i32 at) {
  // p1 is the nearest Chinese unit before 有 and p2 the one before that. The low bound a + 2 keeps
  // the line's first two units out of the repair. One right character is enough: 股 at p2 makes p1
  // 份, and 份 at p1 makes p2 股.
  const i32 p1 = NextChs(ctx, at, -1, w.a + 2, w.e);
  const i32 p2 = p1 < 0 ? -1 : NextChs(ctx, p1, -1, w.a + 2, w.e);
  if (p1 < 0 || p2 < 0) return;
  if (TextAt(ctx, p2) == u'股' || TextAt(ctx, p1) == u'份') {
    w.Put(p2, u'股');
    w.Put(p1, u'份');
  }
}

i32 ChineseCompanyLine(LayoutContext* ctx, i32 a, i32 e) {
  if (e <= a) return 0;
  i32 chs = 0;
  i32 digits = 0;
  for (i32 k = a; k < e; k++) {
    chs += IsChs(TextAt(ctx, k));
    digits += IsDigit(TextAt(ctx, k));
  }
  // More than four digits speak for an address or number line, and fewer than four Chinese units
  // cannot spell 有限公司, so both end the test before a unit is changed.
  if (digits > 4 || chs < 4) return 0;
  const LineWriter w{ctx, a, e};
  for (i32 i = a + 2; i < e - 3; i++) {
    const u16 c = TextAt(ctx, i);
    // As the loop stops before e - 3, 公 counts here at e - 5 or e - 4 alone. With 司 as the next
    // Chinese unit the line is a company even without 有限. If the second Chinese unit back is 郁, it
    // is taken for a misread 有, and it and the unit after it become 有限.
    if (c == u'公' && i >= e - 5) {
      const i32 next = NextChs(ctx, i, 1, a, e - 1);
      if (next >= 0 && TextAt(ctx, next) == u'司') {
        const i32 p1 = NextChs(ctx, i, -1, a + 2, e);
        const i32 p2 = p1 < 0 ? -1 : NextChs(ctx, p1, -1, a + 2, e);
        if (p2 >= 0 && TextAt(ctx, p2) == u'郁') {
          w.Put(p2, u'有');
          w.Put(p1, u'限');
        }
        return 1;
      }
    }
    if (c != u'有') continue;
    // n1 and n2 are the two Chinese units after 有, with blanks and Latin units passed over. The
    // four cases below depend on which of them was read as expected.
    const i32 n1 = NextChs(ctx, i, 1, a, e - 1);
    const i32 n2 = n1 < 0 ? -1 : NextChs(ctx, n1, 1, a, e - 1);
    if (n1 < 0 || n2 < 0) return 0;
    // 有限 was read. Whatever stands between the two is blanked, and when n2 is 公 or lies near the
    // line's end the tail is rewritten as 公司. A blank after 公 is kept and 司 goes behind it if that
    // still falls before the line feed. The line counts as a company even when n2 fits neither
    // test.
    if (TextAt(ctx, n1) == u'限') {
      w.Blank(i + 1, n1);
      if (TextAt(ctx, n2) == u'公' || n2 >= e - 5) {
        w.Blank(n1 + 1, n2);
        w.Put(n2, u'公');
        if (TextAt(ctx, n2 + 1) == ' ' && n2 + 2 < e - 1) {
          w.Put(n2 + 2, u'司');
        } else {
          w.Put(n2 + 1, u'司');
        }
      }
    } else if (TextAt(ctx, n1) == u'公' && n1 > i + 1 && n1 >= e - 5) {
      w.Put(i + 1, u'限');
      w.Blank(i + 2, n1);
      w.Put(n2, u'司');
    } else if (TextAt(ctx, n2) == u'公' && n2 >= e - 5) {
      w.Blank(i + 1, n1);
      w.Put(n1, u'限');
      w.Blank(n1 + 1, n2);
      w.Put(n2 + 1, u'司');
      w.Blank(n2 + 2, e - 1);
    } else {
      // This 有 belongs to no company ending. The loop's own step follows, so the search goes on
      // behind n2.
      i = n2;
      continue;
    }
    MendShareWords(ctx, w, i);
    return 1;
  }
  // Without a company suffix the last Chinese unit decides, such as 厂 or 店. 楼 and 家 alone are too
  // common in addresses and names, so they count only after 酒, as in 酒楼. A missing unit becomes 0,
  // which OneOf never matches.
  const i32 u = NextChs(ctx, e, -1, a + 1, e);
  const i32 v = u < 0 ? -1 : NextChs(ctx, u, -1, a, e);
  const u16 uc = u < 0 ? 0 : TextAt(ctx, u);
  const u16 vc = v < 0 ? 0 : TextAt(ctx, v);
  if (OneOf(uc, u"学學厂廠团團院所会會室园園店处處系馆館社行")) return 1;
  return vc == u'酒' && OneOf(uc, u"楼樓家") ? 1 : 0;
}

// The letters of a word that differ from the given small letters, in any
// case; the position of the last of them in *at.
i32 Differences(const LayoutContext* ctx, i32 first, const char* word, i32* at) {
  i32 n = 0;
  for (i32 k = 0; word[k] != 0; k++) {
    if (IsEitherCase(TextAt(ctx, first + k), word[k])) continue;
    n++;
    *at = k;
  }
  return n;
}

// Company endings that the Ltd and Inc marks leave out: a line that ends in
// "Group" or "LLC", or in "Ltd." or "Inc." with one letter misread, which is
// then repaired. Addresses end in a place, not in such a word.
bool EndsInCompanyWord(LayoutContext* ctx, i32 a, i32 e) {
  i32 last = e - 3;
  bool pointed = false;
  while (last > a && (TextAt(ctx, last) == ' ' || TextAt(ctx, last) == '.' || TextAt(ctx, last) == ',')) {
    pointed = pointed || TextAt(ctx, last) != ' ';
    last--;
  }
  i32 first = last;
  while (first > a && TextAt(ctx, first - 1) != ' ') first--;
  const i32 n = last - first + 1;
  i32 at = -1;
  if (n == 5 && Differences(ctx, first, "group", &at) == 0) return true;
  // A three-letter ending must have something before it in the line, while "Group" may stand
  // alone.
  if (n != 3 || first == a) return false;
  if (Differences(ctx, first, "llc", &at) == 0) return true;
  if (!pointed) return false;
  for (const char* word : {"Ltd", "Inc"}) {
    // Exactly one letter must differ, and at then tells which one to rewrite.
    if (Differences(ctx, first, word, &at) != 1) continue;
    // The other two letters choose the case of the repaired one. With at 2, "LT" before it gives
    // 'D', while a small 't' gives 'd'.
    const bool capitals = TextAt(ctx, first + (at + 1) % 3) < 'a' && TextAt(ctx, first + (at + 2) % 3) < 'a';
    SetTextAt(ctx, first + at, static_cast<u16>(capitals ? word[at] & ~0x20 : word[at]));
    return true;
  }
  return false;
}

}  // namespace

i32 MaybeChnAddress(u16 first, u16 second) {
  const bool numeral = IsDigit(first) || OneOf(first, u"一二三四五六七八九零");
  return numeral && OneOf(second, u"号號楼樓层層座室弄栋街路") ? 1 : 0;
}

u8 GetAddressKeyWordNum(const u16* text, i32 start, i32 end) {
  // Spans of fewer than four or more than 240 units score 0. The loop then starts at start + 1, so
  // a keyword in the very first unit is not counted.
  if (start < 0 || text == nullptr || end <= 0 || end - start <= 3 || end - start > 240) return 0;
  u8 count = 0;
  for (i32 i = start + 1; i < end; i++) {
    const u16 c = text[i];
    if (OneOf(c, u"号號楼樓室座弄层層栋路街市区區村")) count++;
    if (i >= end - 1) continue;
    const u16 next = text[i + 1];
    if ((c == u'大' && next == u'厦') || (c == u'广' && next == u'场')) count = static_cast<u8>(count + 2);
    // 公寓 weighs two, and behind the first few units of the span the digits next to it add one
    // each. "公寓12" gives 2 + 2 = 4.
    if (c == u'公' && next == u'寓') {
      count = static_cast<u8>(count + 2);
      if (i > start + 4) {
        for (i32 k = i - 2; k <= i + 3 && k < end; k++) count = static_cast<u8>(count + IsDigit(text[k]));
      }
    }
  }
  return count;
}

i32 IsChnCoLtd(const u16* text, i32 start, i32 end) {
  // The longer word is searched first because 公司 is part of 有限公司 and would otherwise hide the
  // answer 1. The search passes over blanks, so spaced-out characters are found too.
  if (SearchStringInText_S(text, start, end, u"有限公司") >= 0) return 1;
  if (SearchStringInText_S(text, start, end, u"公司") >= 0) return 2;
  return 0;
}

i32 FoundEngComKeyWord(LayoutContext* ctx, KeywordTable* table, i32 start, i32 end) {
  if (start >= end) return 0;
  const i32 count = table->engCompanyNum < 0 ? 0 : (table->engCompanyNum > 20 ? 20 : table->engCompanyNum);
  const bool found = ForEachKeywordWord(ctx, start, end, [&](const char* w, i32 n, i32) {
    for (i32 e = 0; e < count; e++) {
      const char* entry = table->engCompany[e];
      // strnlen stops at the row's size, so an entry that fills its row without a closing 0 is not
      // read past its end.
      const i32 cl = static_cast<i32>(strnlen(entry, sizeof table->engCompany[e]));
      // d starts at n, which the test below refuses, so a distance left unset cannot match. The
      // distance must be under half of both lengths: a word of 8 against an entry of 7 allows 2,
      // and a word of 3 allows none.
      i32 d = n;
      GetEditDis(w, n, entry, cl, &d);
      if (d < n / 2 && d < cl / 2) return true;
    }
    return false;
  });
  return found ? 1 : 0;
}

// This test can change the card text: a misread mark is written back corrected before it answers
// 1. Chinese lines are judged by ChineseCompanyLine alone. Other lines go through the Ltd and Inc
// marks, then the line's last word, then the table's keywords.
i32 IsPossibleCompanyLine(LayoutContext* ctx, KeywordTable* table, i32 line) {
  const i32 a = LineBegin(ctx, line);
  const i32 e = LineEnd(ctx, line);
  if (IsChineseCardLine(ctx, line)) return ChineseCompanyLine(ctx, a, e);
  // The marks are looked for from the second quarter of the line on. The loop body needs a line of
  // five units or more, so j is at least a + 1 and the look at j - 1 below stays inside the line.
  for (i32 j = a + (e - a) / 4; j < e - 3; j++) {
    if (IsEitherCase(TextAt(ctx, j), 'l') && IsEitherCase(TextAt(ctx, j + 1), 't')) {
      // Blanks, points and commas between "Lt" and its last letter all lie below '0' and are
      // skipped. A capital O in that place is a misread D, so "LTO" becomes "LTD".
      j += 2;
      while (j < e - 2 && TextAt(ctx, j) < '0') j++;
      if (IsEitherCase(TextAt(ctx, j), 'd')) return 1;
      if (TextAt(ctx, j) == 'O') {
        SetTextAt(ctx, j, 'D');
        return 1;
      }
    }
    // The mark begins a word: an "inc" inside one is a name's (Sinclair).
    const u16 c = TextAt(ctx, j);
    if ((c == 'i' || c == 'l' || c == 'I') && TextAt(ctx, j - 1) == ' ') {
      if (IsEitherCase(TextAt(ctx, j + 1), 'n') && IsEitherCase(TextAt(ctx, j + 2), 'c')) {
        SetTextAt(ctx, j, 'I');
        return 1;
      }
      if (TextAt(ctx, j + 1) == ' ' && IsEitherCase(TextAt(ctx, j + 2), 'n') && IsEitherCase(TextAt(ctx, j + 3), 'c')) {
        SetTextAt(ctx, j, 'I');
        SetTextAt(ctx, j + 1, 'n');
        SetTextAt(ctx, j + 2, 'c');
        SetTextAt(ctx, j + 3, ' ');
        return 1;
      }
    }
  }
  if (EndsInCompanyWord(ctx, a, e)) return 1;
  return FoundEngComKeyWord(ctx, table, a, e) != 0 ? 1 : 0;
}
