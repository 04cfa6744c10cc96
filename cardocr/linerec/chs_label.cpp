// Chinese field labels. A label is two characters before a colon; they are
// short and often misread, so each is repaired from what its partner allows
// and re-read among the few classes labels use.
#include "linerec/chs_label.h"

#include <cstdlib>

#include "classify/char_recog.h"
#include "linerec/line_cells.h"

namespace {

// Repairs and types the label formed by the cells a - 2 and a - 1 of a line. FindChsKeyword takes
// the codes as read, picks the first branch that fits one of the two, and overwrites or re-reads a
// weak cell from that. A fitting pair gets confidence 80 and goes straight to FindChsKeyWordType,
// which sets the line's tag. A pair that fits no branch goes through ReRecogChsKeyWord and
// RenewKeyWordConfidence before it is typed. That order matters, because typing ignores a pair in
// which either cell has confidence 24 or less.
bool Is(u16 c, const char16_t* set) {
  for (; *set != 0; set++) {
    if (c == static_cast<u16>(*set)) return true;
  }
  return false;
}

constexpr u16 kDian = u'电';
constexpr u16 kDianOld = u'電';

// These are class numbers handed to ChsListRecog, not character codes; the code it returns is what
// a cell stores and what the comparisons here test.
constexpr u16 kSecondClasses[] = {200,  565,  5227, 716,  1054, 5388, 75,   5065, 654, 858,  5323,
                                  932,  1131, 5411, 2046, 5672, 623,  5246, 1995, 4,   5040, 42,
                                  5052, 566,  5228, 67,   2142, 5704, 90,   147,  39};
constexpr u16 kFirstClasses[] = {565,  5227, 970,  140, 124, 17,  5044, 1781, 1346, 42,  5052, 1131, 5411, 542,
                                 5223, 623,  5246, 787, 44,  194, 5105, 891,  5335, 664, 5259, 766,  590,  147};

struct Label {
  EnginePara* para;
  CellRange r;
  i32 a;

  CharCell& F() { return r.At(a - 2); }
  CharCell& S() { return r.At(a - 1); }
  u16 f() const { return r.C(a - 2); }
  u16 s() const { return r.C(a - 1); }

  static void Set(CharCell& c, u16 code) {
    // A cell above 74 keeps its reading even when its partner implies another character, so a
    // branch below may change one cell, both or neither.
    if (c.conf <= 74) c.code[0] = code;
  }
  // A weak cell re-read among the given classes; a box that cannot be
  // read is erased (code 0).
  template <size_t N>
  void Reread(CharCell& c, const u16 (&classes)[N]) {
    if (c.conf > 74) return;
    c.code[0] = ChsListRecog(para, &c, classes, static_cast<i32>(N));
  }
};

// A null line is accepted, so a label can be repaired without typing. Returning void lets
// FindChsKeyWordType leave by returning this call.
void SetType(LayoutNode* line, i32 type) {
  if (line != nullptr) line->tag = type;
}

}  // namespace

// The order of the pair counts: 传真 gives 1 and 真传 gives 0. Simplified and traditional forms may be
// mixed, so 电話 is accepted too.
i32 IsChsKeyWord(u16 first, u16 second) {
  if (first < 19969 || first > 40863 || second < 19969 || second > 40863) return 0;
  if ((first == kDian || first == kDianOld) && Is(second, u"話话邮郵")) return 1;
  if (second == u'真' && (first == u'传' || first == u'傳')) return 1;
  if (first == u'手' && (second == u'机' || second == u'機')) return 1;
  if ((first == u'邮' || first == u'郵') && Is(second, u"件箱編编")) return 1;
  return 0;
}

i32 NotChsKeyWordChar(u16 code) {
  return Is(code, u"专件传住信傳分厂号地址宅家專廠总手机機热熱电直真码碼站箱網線編總线编网號話话邮郵電頁页") ? 0 : 1;
}

// The first match wins, so the order of the tests carries meaning. 网址 is caught by its first
// character and gets 8, although 址 alone would give 11, as it does for 地址. In the same way 邮编 gets
// 12 through 编 before 邮 is looked at, while 邮箱 falls through to 7. With no match the tag stays as
// it was.
void FindChsKeyWordType(EnginePara* para, LayoutNode* line, i32 a) {
  if (para == nullptr || a <= 1) return;
  CellRange r(&para->layout);
  if (!r.Has(a - 1) || r[a - 2].conf <= 24 || r[a - 1].conf <= 24) return;
  const u16 f = r.C(a - 2);
  const u16 s = r.C(a - 1);
  if (f == u'灵' || s == u'通') return SetType(line, 6);
  if (f == u'网' || f == u'網' || Is(s, u"网網頁页")) return SetType(line, 8);
  if (Is(s, u"社址部")) return SetType(line, 11);
  if (f == u'传' || f == u'傳') return SetType(line, 5);
  if (f == u'宅' || f == u'家') return SetType(line, 4);
  if (Is(s, u"传傳眞真")) return SetType(line, 5);
  if (Is(s, u"線线話话")) return SetType(line, 3);
  if (f == u'总' || f == u'總') return SetType(line, 3);
  if (f == u'手') return SetType(line, 6);
  if (Is(s, u"号码碼編编號馬马")) return SetType(line, 12);
  if (f == u'信' || Is(s, u"箱件邮郵")) return SetType(line, 7);
}

// Known pairs are set to 80, which also lowers a cell that stood higher. The value lies above the
// limit of 74 in Set and Reread, so a later pass keeps these codes, and above the 24 that
// FindChsKeyWordType asks for.
void RenewKeyWordConfidence(EnginePara* para, i32 a) {
  if (para == nullptr || a <= 1) return;
  CellRange r(&para->layout);
  if (!r.Has(a - 1)) return;
  const u16 f = r.C(a - 2);
  const u16 s = r.C(a - 1);
  const bool known =
      ((f == kDian || f == kDianOld) && Is(s, u"传傳報报話话邮郵")) ||
      ((f == u'传' || f == u'傳') && (s == u'真' || s == u'眞')) ||
      ((f == u'宅' || f == u'家') && (s == kDian || s == kDianOld)) ||
      (Is(f, u"总手總") && (s == u'机' || s == u'機')) || (Is(f, u"住厂地廠網网") && (s == u'址' || s == u'站')) ||
      (Is(f, u"专專热熱直") && (s == u'線' || s == u'线')) || ((f == u'邮' || f == u'郵') && Is(s, u"件码碼編编")) ||
      ((f == u'编' || f == u'編') && Is(s, u"号码碼號")) || (f == u'信' && s == u'箱') || (f == u'寻' && s == u'呼');
  if (!known) return;
  r.cells[a - 2].conf = 80;
  r.cells[a - 1].conf = 80;
}

u16 ReRecogChsKeyWord(EnginePara* para, i32 a) {
  if (para == nullptr || a <= 1) return 0;
  CellRange r(&para->layout);
  if (!r.Has(a - 1)) return 0;
  // Neither side may be more than twice the other: 20 by 40 passes, 19 by 40 does not. One misfit
  // box stops the reading of both cells.
  auto square = [](const CharCell& c) { return 2 * SpanH(c.box) >= SpanW(c.box) && 2 * SpanW(c.box) >= SpanH(c.box); };
  CharCell& f = r.cells[a - 2];
  CharCell& s = r.cells[a - 1];
  if (!square(f) || !square(s)) return 0;
  u16 code = 0;
  if (s.conf < 60) {
    code = ChsListRecog(para, &s, kSecondClasses, static_cast<i32>(sizeof kSecondClasses / sizeof *kSecondClasses));
    s.code[0] = code;
  }
  if (f.conf < 60) {
    // Read after the second character, so when both are weak the returned code belongs to the
    // first one.
    code = ChsListRecog(para, &f, kFirstClasses, static_cast<i32>(sizeof kFirstClasses / sizeof *kFirstClasses));
    f.code[0] = code;
  }
  return code;
}

void FindChsKeyword(EnginePara* para, LayoutNode* line, i32 a) {
  if (para == nullptr || a <= 1) return;
  Label L{para, CellRange(&para->layout), a};
  if (!L.r.Has(a - 1)) return;
  CharCell& F = L.F();
  CharCell& S = L.S();
  // Copies of the codes as read; the branches test these, not what Set has already changed.
  const u16 f = L.f();
  const u16 s = L.s();

  bool known = true;
  if (Is(s, u"传报话邮")) {
    Label::Set(F, kDian);
  } else if (Is(s, u"傳報話郵")) {
    Label::Set(F, kDianOld);
  } else if (f == u'传' || s == u'真') {
    Label::Set(F, u'传');
    Label::Set(S, u'真');
  } else if (f == u'傳' || s == u'眞') {
    Label::Set(F, u'傳');
    // A weak 家 is rewritten as 宅 here; both lead to type 4.
    Label::Set(S, u'眞');
  } else if (f == u'宅' || f == u'家' || s == kDian || s == kDianOld) {
    Label::Set(F, u'宅');
    Label::Set(S, kDian);
  } else if (Is(f, u"专热直")) {
    Label::Set(S, u'线');
  } else if (f == u'專' || f == u'熱') {
    Label::Set(S, u'線');
  } else if (s == u'线' || s == u'線') {
    static constexpr u16 kClasses[] = {891, 5335, 5259, 664, 766};
    L.Reread(F, kClasses);
  } else if (f == u'总' || f == u'手') {
    Label::Set(S, u'机');
  } else if (f == u'灵') {
    SetType(line, 6);
  } else if (s == u'通') {
  } else if (f == u'總') {
    Label::Set(S, u'機');
    SetType(line, 3);
  } else if (s == u'机' || s == u'機') {
    static constexpr u16 kClasses[] = {1346, 5105, 194};
    L.Reread(F, kClasses);
  } else if (Is(f, u"住厂地廠網网")) {
    Label::Set(S, u'址');
  } else if (Is(s, u"件編编")) {
    Label::Set(F, u'邮');
  } else if (f == u'信' || s == u'箱') {
    Label::Set(F, u'信');
    Label::Set(S, u'箱');
  } else if (f == u'編' || f == u'编') {
    static constexpr u16 kClasses[] = {858, 4, 5323, 5040};
    if (!Is(s, u"号码碼號")) L.Reread(S, kClasses);
  } else if (f == u'寻' || s == u'呼') {
    Label::Set(F, u'寻');
    Label::Set(S, u'呼');
  } else if (s == u'址') {
    static constexpr u16 kClasses[] = {970, 124, 542, 5223, 17, 5044};
    L.Reread(F, kClasses);
  } else if (f == kDian) {
    static constexpr u16 kClasses[] = {565, 1054, 2046, 623};
    L.Reread(S, kClasses);
  } else if (f == u'邮' || f == u'郵') {
    static constexpr u16 kClasses[] = {200, 1131, 858, 5323, 5411};
    // After 子, as in 电子邮件, the last character is taken to be 件 without reading it.
    if (L.r.C(a - 3) == u'子')
      Label::Set(S, u'件');
    else if (s != u'码' && s != u'碼')
      L.Reread(S, kClasses);
  } else {
    const CharCell& before = L.r[a - 3];
    const i32 span = S.box.right - F.box.left;
    // Tests whether F and S are two halves of one character as wide as the 電 before them. With a
    // width of 40 the tolerance is 5, so a joint span of 35 to 45 passes.
    const bool widened =
        a >= 3 && before.code[0] == kDianOld && std::abs(SpanW(before.box) - span) <= SpanW(before.box) / 8;
    if (widened) {
      // S takes the whole span first, because the next line overwrites F, and with it the left
      // edge needed here.
      S.box.left = F.box.left;
      F = before;
    }
    if (widened || f == kDianOld) {
      static constexpr u16 kClasses[] = {5227, 5388, 5672, 5246};
      if (!Is(L.s(), u"傳報話郵")) L.Reread(S, kClasses);
    } else {
      known = false;
    }
  }

  if (known) {
    F.conf = 80;
    S.conf = 80;
    FindChsKeyWordType(para, line, a);
    return;
  }
  // An unknown pair is re-read when both cells are very weak, when the label opens the line, or
  // when either code is still outside the Chinese range. L.f() and L.s() are called anew since the
  // first pass may have changed the codes.
  if (F.conf <= 25 && S.conf <= 25) ReRecogChsKeyWord(para, a);
  const bool starts = line != nullptr && line->count > 0 && a == line->child[0]->tag + 2;
  if (starts || L.f() < 255 || L.s() <= 254) ReRecogChsKeyWord(para, a);
  RenewKeyWordConfidence(para, a);
  FindChsKeyWordType(para, line, a);
}
