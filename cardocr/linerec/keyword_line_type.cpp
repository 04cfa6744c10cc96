// First line types from English field labels. Each rule both types the line
// and rewrites the misread label, so later passes see "Tel", "Fax" and the
// colon they expect.
#include <cstring>

#include "classify/char_predicates.h"
#include "classify/word_correction.h"
#include "classify/word_dict.h"
#include "linerec/keyword_line_type.h"
#include "linerec/label_cells.h"
#include "records/char_classes.h"

namespace {

constexpr i32 kLabelLetters = 16;  // longest label word the rules form, plus 0

// How a group of rules ended: the line is settled (typed, or left alone for
// good), or the label goes on to the length rules.
enum class Outcome { Done, ByLength };

// The label's letters: codes 1 to 254, "0" read as "o", lower case.
i32 LabelWord(const LabelCells& c, i32 from, i32 to, char* out) {
  // Codes outside 1 to 254 are skipped, not replaced, so the word can be shorter than the cell
  // range it came from. That is why MatchLabel takes the letter count and the cell count
  // separately. At most 15 letters are kept, leaving room for the closing 0.
  i32 length = 0;
  for (i32 i = from; i < to && length < kLabelLetters - 1; i++) {
    const u16 code = c.C(i);
    if (code < 1 || code > 254) continue;
    out[length++] = static_cast<char>(static_cast<u8>(code == '0' ? 'o' : code));
  }
  out[length] = 0;
  GetLowerCaseString(out, length);
  return length;
}

// The bound on strnlen means a label that fills its whole slot with no terminator still gets a
// correct length.
i32 LabelLength(const KeywordTable* table, i32 index) {
  return static_cast<i32>(strnlen(table->engLabel[index], sizeof(table->engLabel[index])));
}

// The index of the first label word closest to word among those within 2 of
// cells in length, when it is close enough to count; else -1.
i32 MatchLabel(const KeywordTable* table, const char* word, i32 length, i32 cells) {
  // A count outside 0 to 50 is clamped, so a bad table value can't drive the loop past 50 labels
  // or below none.
  const i32 labels = table->engLabelNum < 0 ? 0 : (table->engLabelNum > 50 ? 50 : table->engLabelNum);
  i32 best = -1;
  i32 bestDistance = 10;
  for (i32 i = 0; i < labels; i++) {
    const i32 labelLength = LabelLength(table, i);
    if (labelLength - cells > 2 || cells - labelLength > 2) continue;
    i32 distance = 0;
    GetEditDis(word, length, table->engLabel[i], labelLength, &distance);
    // The strict comparison keeps the earliest label on a tie. Table order matters here, because
    // Word() derives the field type from the index.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  if (best < 0) return -1;
  // Two limits apply, one from the cells and one from the label. With 7 cells the distance must be
  // below 4, but a 5-letter label allows only 5 / 2 = 2, so a distance of 3 is rejected.
  if (bestDistance < (cells + 1) / 2 && bestDistance <= LabelLength(table, best) / 2) return best;
  return -1;
}

bool StartsLikeLabel(const LabelCells& c, i32 s) {
  const u16 c0 = c.C(s), c1 = c.C(s + 1), c2 = c.C(s + 2), c3 = c.C(s + 3);
  if (In(c0, u"fF") && In(c1, u"Aa") && In(c2, u"Xx")) return true;
  if (In(c0, u"wW") && (In(c1, u"Ee") || In(c2, u"bBh"))) return true;
  if (In(c0, u"tTC") && In(c1, u"eEéÉ") && In(c2, u"PlL")) return true;
  if (In(c0, u"uU") && In(c1, u"rR")) return true;
  return In(c0, u"hH") && (In(c2, u"pP") || In(c3, u"pP"));
}

// Writes "Tel" over a misread telephone label; a capital "L" stays.
void WriteTel(const LabelCells& c, i32 at) {
  c.Write(at, 'T');
  c.Write(at + 1, 'e');
  c.Write(at + 2, c.C(at + 2) == 'L' ? 'L' : 'l');
}

// State shared by the rules for one line: s is the first label cell, p the cell just past the
// label (often the separator) and e the end of the line, exclusive. The caller moves p and s
// before the length rules run. Rules write to the cells and to line->tag, so the order in which
// they are tried decides the result.
struct LabelRules {
  const LabelCells& c;
  const KeywordTable* table;
  LayoutNode* line;
  i32 s;
  i32 e;
  i32 p;

  u16 C(i32 i) const { return c.C(i); }
  // A label with nothing after it passes. Otherwise the test starts at p + 1, because p itself is
  // normally the colon or dot.
  bool NumericAfter() const { return p == e || PossibleNumLine(c.cells, p + 1, e) != 0; }
  bool NumericFrom3() const { return PossibleNumLine(c.cells, s + 3, e) != 0; }
  bool NumberAfter() const { return p == e || IsNumLine(c.cells, p + 1, e) != 0; }
  Outcome Type(i32 fieldType) const {
    line->tag = fieldType;
    return Outcome::Done;
  }
  // A failed condition also returns Done: the label was recognised but its value doesn't fit, so
  // the line keeps its tag and the length rules are not tried.
  Outcome TypeIf(bool holds, i32 fieldType) const { return holds ? Type(fieldType) : Outcome::Done; }

  Outcome Dotted() const {
    // This must come before the postcode rule, which accepts any label starting with "P" and would
    // otherwise take "P.O".
    if (In(C(s), u"Pp") && In(C(s + 2), u"O0o")) {
      c.WriteText(s, "p.O");
      return Type(FIELD_ADDRESS);
    }
    if (In(C(s + 2), u"cC") || In(C(s), u"Pp")) {
      // Long lines are refused even when numeric. With s = 0 and p = 3, a line ending at e = 12
      // can pass since e - p is 9, while e = 13 makes both differences exceed 9 and stays untyped.
      if (!NumericFrom3() || (e - s > 9 && e - p > 9)) return Outcome::Done;
      c.WriteText(s, "p.c");
      return Type(FIELD_POSTCODE);
    }
    if (In(C(s), u"mM") || In(C(s + 2), u"Pp")) {
      if (!NumericFrom3()) return Outcome::Done;
      c.WriteText(s, "M.p");
      return Type(FIELD_MOBILE);
    }
    return Outcome::ByLength;
  }

  Outcome FaxAtEnd() const {
    // The test precedes the write here and in FaxAtStart, so a line that fails it keeps its
    // recognised text.
    if (!NumericAfter()) return Outcome::Done;
    c.WriteText(p - 3, "Fax");
    return Type(FIELD_FAX);
  }

  Outcome FaxAtStart() const {
    if (!NumericFrom3()) return Outcome::Done;
    c.WriteText(s, "Fax");
    return Type(FIELD_FAX);
  }

  Outcome TelOrCel() const {
    if (In(C(s), u"Tt17I")) {
      // Stray marks after the label are cleared before IsNumLine reads from s + 3, or they would
      // take part in the number test. The clearing stays even when that test fails.
      if (s + 4 < e && In(C(s + 4), u",.")) c.Clear(s + 4);
      if (s + 3 < e && In(C(s + 3), u",.eé")) c.Clear(s + 3);
      if (IsNumLine(c.cells, s + 3, e) == 0) return Outcome::Done;
      WriteTel(c, s);
      return Type(FIELD_TELEPHONE);
    }
    // Needs to run before the plain "C" rule below, which would type the same label as a mobile
    // number. Above 16 cells the line is taken as an address instead of a postcode.
    if (In(C(s), u"cC") && In(C(s + 2), u"pP")) {
      if (e - s > 16) return Type(FIELD_ADDRESS);
      return TypeIf(NumericFrom3(), FIELD_POSTCODE);
    }
    if (In(C(s), u"cC")) return TypeIf(NumericFrom3(), FIELD_MOBILE);
    return Outcome::ByLength;
  }

  // The rules for labels of three cells or more, in their order.
  Outcome Patterns() const {
    // The caller guarantees at least three label cells, so p - 3 never falls before s. The first
    // match wins, and some tests look at the label's end (p - 3 to p - 1), others at its start. A
    // dot or comma in the second cell hands the decision to Dotted() entirely; none of the
    // patterns below is tried afterwards.
    if (In(C(s + 1), u",.")) return Dotted();
    if (In(C(p - 3), u"aA") && (In(C(p - 2), u"Dd") || (!In(C(p - 2), u"xX") && In(C(p - 1), u"dD")))) {
      return Type(FIELD_ADDRESS);
    }
    if (In(C(p - 3), u"mM") && In(C(p - 2), u"sS") && In(C(p - 1), u"nN")) return Type(FIELD_MSN);
    if (In(C(s), u"aA") && (In(C(s + 1), u"dD") || In(C(s + 2), u"Dd"))) return Type(FIELD_ADDRESS);
    if (C(s) == 'E' && (In(C(s + 1), u"_-mM") || In(C(s + 2), u"mMaA"))) return Type(FIELD_EMAIL);
    // Must stay ahead of the next rule: a three-cell label ending in "mb" also has an "m" in its
    // second cell and would be typed as e-mail.
    if (In(C(p - 2), u"mM") && In(C(p - 1), u"bB")) return TypeIf(NumericAfter(), FIELD_MOBILE);
    if (In(C(s + 1), u"-m") || (C(s + 1) == '_' && In(C(s + 2), u"Mm")) || (C(s + 1) == 'M' && In(C(s + 2), u"Aa"))) {
      return Type(FIELD_EMAIL);
    }
    if (In(C(p - 3), u"fF") && (In(C(p - 1), u"Xx") || In(C(p - 2), u"aA"))) return FaxAtEnd();
    if (In(C(p - 1), u"Xx") && In(C(p - 2), u"Aa")) return FaxAtEnd();
    if (In(C(s), u"fF") && (In(C(s + 2), u"Xx") || In(C(s + 1), u"Aa"))) return FaxAtStart();
    if (In(C(s + 2), u"Xx") && In(C(s + 1), u"aA")) return FaxAtStart();
    // Besides the "T" shape, one of the other two letters is enough, so "Tcl" and "7ex" both
    // count, provided a number can follow.
    if ((In(C(p - 1), u"IlL") || In(C(p - 2), u"eéÉE")) && In(C(p - 3), u"Tt17I")) {
      if (!NumericAfter()) return Outcome::Done;
      WriteTel(c, p - 3);
      return Type(FIELD_TELEPHONE);
    }
    if (In(C(s), u"Ww") && (In(C(s + 1), u"eE") || In(C(s + 2), u"Bbh"))) return Type(FIELD_WEB);
    if (In(C(s), u"Uu") && (In(C(s + 1), u"rR") || In(C(s + 2), u"Ll"))) return Type(FIELD_WEB);
    // Whatever TelOrCel() returns is final here. A label such as "Del" matches on its second
    // letter, comes back as ByLength and never reaches the rules below.
    if (In(C(s + 2), u"IlL") || In(C(s + 1), u"eéÉE")) return TelOrCel();
    if (C(p - 3) == 'B' && In(C(p - 2), u"o0O") && In(C(p - 1), u"Xx")) {
      c.WriteText(p - 3, "Box");
      return Type(FIELD_ADDRESS);
    }
    if (In(C(s), u"Zz") && (IsSlimChar(C(s + 1)) || In(C(s + 2), u"pP"))) {
      if (!NumericFrom3()) return Outcome::Done;
      c.WriteText(s, "Zip");
      return Type(FIELD_POSTCODE);
    }
    if (IsSlimChar(C(s + 1)) && In(C(s), u"Dd")) {
      if (!NumericFrom3()) return Outcome::Done;
      if (!In(C(s + 1), u"iI") && c.Has(s + 1)) c.cells[s + 1].code[0] = 'i';
      return Type(FIELD_TELEPHONE);
    }
    if (C(s) == 'H' && (In(C(s + 1), u"pP") || (IsSlimChar(C(s + 1)) && In(C(s + 2), u"pP")))) {
      return TypeIf(NumericFrom3(), FIELD_MOBILE);
    }
    // The label is corrected but the tag is left alone. Returning Done keeps the length rules from
    // giving the line a type.
    if (In(C(s), u"Pp") && In(C(s + 2), u"Nn")) {
      c.WriteText(s, "Pin");
      return Outcome::Done;
    }
    return Outcome::ByLength;
  }

  // A long label is cut at its last wide gap, unless a colon comes first.
  bool FindLongLabelStart(i32* start) const {
    // The caller only comes here with more than 11 label cells, so looking back 10 cells, plus one
    // neighbour, stays inside the line. If neither a gap nor a colon turns up, the result is false
    // and the caller leaves the line untyped.
    for (i32 k = p - 1; k >= p - 10; k--) {
      if (c.Left(k) - c.Right(k - 1) > 12) {
        *start = k;
        return true;
      }
      if (C(k) == ':') return false;
    }
    return false;
  }

  void TwoCells() const {
    if (!NumberAfter()) return;
    if (In(C(s), u"pP") && In(C(s + 1), u"cC")) {
      c.WriteText(s, "pc");
      Type(FIELD_POSTCODE);
    } else if (In(C(s), u"mM") && In(C(s + 1), u"pPbB")) {
      c.WriteText(s, "mp");
      Type(FIELD_MOBILE);
    } else if (In(C(s), u"Q0O") && In(C(s + 1), u"Q0O")) {
      c.WriteText(s, "QQ");
      Type(FIELD_QQ);
    }
  }

  void FourCells() const {
    if (C(s) == 'F' && NumberAfter()) {
      // An "n" in the third cell separates "Fone" from a four-cell misreading of "Fax". The
      // shorter word leaves a fourth cell over, which is cleared; the "Tel" rules below do the
      // same.
      if (C(s + 2) == 'n') {
        c.WriteText(s, "Fone");
        Type(FIELD_TELEPHONE);
      } else {
        c.WriteText(s, "Fax");
        c.Clear(s + 3);
        Type(FIELD_FAX);
      }
    } else if (C(s) == 'h') {
      // No number is required for either "h" case: a final "e" as in "home" gives a home
      // telephone, anything else, as in "http", a web address.
      Type(In(C(s + 3), u"Ee") ? FIELD_HOME_TELEPHONE : FIELD_WEB);
    } else if (C(s) == 'H' && In(C(s + 3), u"Pp")) {
      Type(FIELD_WEB);
    } else if (In(C(s), u"tT") && (In(C(s + 1), u"eé") || C(s + 2) == 'l' || In(C(s + 3), u"leé")) && NumberAfter()) {
      c.WriteText(s, "Tel");
      c.Clear(s + 3);
      Type(FIELD_TELEPHONE);
    } else if (In(C(s + 1), u"O0o") && C(s + 2) == 'n' && C(s + 3) == 'e' && NumberAfter()) {
      c.WriteText(s, "Tel");
      c.Clear(s + 3);
      Type(FIELD_TELEPHONE);
    } else if (C(s) == 'L' && (In(C(s + 3), u"oe") || C(s + 2) == 'n') && p < e) {
      // Only the presence of something after the label is checked here, not whether it is a
      // number.
      c.WriteText(s, "Line");
      Type(FIELD_TELEPHONE);
    }
  }

  // "Mob" is as common on cards as "Tel" and "Fax", which the patterns
  // catch; without this its number would be read as a telephone.
  void ThreeCells() const {
    char word[kLabelLetters];
    LabelWord(c, s, p, word);
    // The match is exact apart from case and zero: "M0B" also passes, because LabelWord turns "0"
    // into "o" and lowers the case.
    if (strcmp(word, "mob") == 0 && NumericAfter()) Type(FIELD_MOBILE);
  }

  void Word() const {
    const i32 n = p - s;
    char word[kLabelLetters];
    const i32 length = LabelWord(c, s, p, word);
    // A "mob" anywhere in the word settles the type without a table lookup, a number test or a
    // rewrite of the label.
    if (strstr(word, "mob") != nullptr) {
      Type(FIELD_MOBILE);
      return;
    }
    const i32 index = MatchLabel(table, word, length, n);
    if (index < 0) return;
    i32 fieldType = FIELD_FAX;
    bool holds = true;
    // The ranges depend on the order of engLabel: 0 to 6 telephone, 7 to 9 e-mail, 10 to 20
    // mobile, 21 and 22 web, 23 to 26 address, 27 to 29 postcode, and from 30 on fax. Inserting or
    // moving a table entry changes the types unless these bounds move with it.
    if (index <= 6) {
      fieldType = FIELD_TELEPHONE;
      holds = NumericAfter();
    } else if (index <= 9) {
      fieldType = FIELD_EMAIL;
    } else if (index <= 20) {
      fieldType = FIELD_MOBILE;
      holds = NumericAfter();
    } else if (index <= 22) {
      fieldType = FIELD_WEB;
    } else if (index <= 26) {
      fieldType = FIELD_ADDRESS;
    } else if (index <= 29) {
      fieldType = FIELD_POSTCODE;
      // A postcode label passes when anything follows it. At the end of the line, the cells before
      // its last three must look numeric instead.
      holds = p < e || PossibleNumLine(c.cells, s, p - 3) != 0;
    } else {
      holds = NumericAfter();
    }
    if (!holds) return;
    Type(fieldType);
    const char* label = table->engLabel[index];
    const i32 labelLength = LabelLength(table, index);
    // The label is written right-aligned so that it ends next to the separator. With 7 cells and a
    // 5-letter label, the last five cells get the letters and the first two get 0; with a 9-letter
    // label the first two letters are dropped.
    for (i32 k = 0; k < n; k++) {
      const i32 from = labelLength - 1 - k;
      c.Write(p - 1 - k, from >= 0 ? static_cast<u8>(label[from]) : 0);
    }
  }

  void ByLength() const {
    const i32 n = p - s;
    if (n == 1) {
      // Unlike NumberAfter(), this reads from p itself and has no exemption for an empty rest of
      // line.
      if (IsNumLine(c.cells, p, e) == 0) return;
      if (C(s) == 'T')
        Type(FIELD_TELEPHONE);
      else if (C(s) == 'F')
        Type(FIELD_FAX);
      else if (In(C(s), u"cC"))
        Type(FIELD_MOBILE);
    } else if (n == 2) {
      TwoCells();
    } else if (n == 3) {
      ThreeCells();
    } else if (n == 4) {
      FourCells();
    } else if (n >= 5) {
      Word();
    }
  }
};

// After a recognised label: the first colon a little way in, else the first
// character that opens a number, when a gap sets it off from the label.
i32 SplitAfterLabel(const LabelCells& c, i32 s, i32 e) {
  i32 k = -1;
  // Stopping at e - 6 leaves at least six cells from the split to the end: with s = 0 and e = 12,
  // only cells 3 to 6 are candidates. The separate second loop makes a colon win over a digit that
  // stands before it.
  for (i32 i = s + 3; i <= e - 6 && k < 0; i++) {
    if (c.C(i) == ':') k = i;
  }
  for (i32 i = s + 3; i <= e - 6 && k < 0; i++) {
    if (In(c.C(i), u"+(/十") || IsDigit(c.C(i))) k = i;
  }
  if (k < 0) return -1;
  const i32 h = c.Bottom(k - 1) - c.Top(k - 1);
  const i32 gap = c.Left(k) - c.Right(k - 1);
  // The gap is measured against the height of the cell before it. At a height of 40, a digit needs
  // a gap of 10 but a colon only 5. The next test lets a symbol through with a smaller gap if it
  // doesn't overlap its left neighbour and has space on its right.
  if (gap >= h / 4 || (gap >= h / 8 && c.C(k) == ':')) return k;
  if (In(c.C(k), u"/:+(") && gap >= 0 && c.Left(k + 1) > c.Right(k) + 1) return k;
  return -1;
}

// Without a recognised label: a "Box", or a colon set off on its right.
i32 SplitAtColon(const LabelCells& c, i32 s, i32 e) {
  for (i32 k = s + 2; k <= e - 2; k++) {
    // The split falls after the "x", so "Box" stays part of the label.
    if (c.C(k) == 'B' && In(c.C(k + 1), u"o0O") && In(c.C(k + 2), u"Xx")) return k + 3;
    if (c.C(k) != ':') continue;
    if (c.Left(k + 1) >= c.Right(k) + (c.Bottom(k) - c.Top(k)) / 2) return k;
    // A weaker gap is accepted if the colon is clear of its left neighbour and either has some
    // space on its right or is followed by a confidently read digit. A colon failing both tests is
    // passed over and the search goes on.
    if (c.Left(k) > c.Right(k - 1) && (c.Left(k + 1) > c.Right(k) + 1 || (c.Conf(k + 1) > 25 && IsDigit(c.C(k + 1))))) {
      return k;
    }
  }
  return -1;
}

}  // namespace

i32 FirstWordIsKeyWord(LayoutContext* ctx, const KeywordTable* table, i32 first, i32 count) {
  if (ctx == nullptr || table == nullptr) return 0;
  const LabelCells c{ctx->cells};
  // The upper limit equals the most letters LabelWord can keep. Shorter and longer words, and
  // those without a table match, are judged by their first letters alone.
  if (count >= 5 && count <= 15) {
    char word[kLabelLetters];
    const i32 length = LabelWord(c, first, first + count, word);
    if (MatchLabel(table, word, length, count) >= 0) return 1;
  }
  return StartsLikeLabel(c, first) ? 1 : 0;
}

void GetLineTypeBasedOnKeyWord(LayoutContext* ctx, const KeywordTable* table, LayoutNode* line, i32 start, i32 end,
                               i32 split) {
  if (ctx == nullptr || ctx->cells == nullptr || table == nullptr || line == nullptr) return;
  if (start < 0 || split <= start || end < start || end > kMaxCells || split > kMaxCells) return;
  const LabelCells c{ctx->cells};
  LabelRules rules{c, table, line, start, end, split};

  // The closing mark is taken out of the label by stepping p back. For "Tel." split at 4, p
  // becomes 3, the patterns see just "Tel", and the tests starting at p + 1 begin at the original
  // split. A comma is also normalised to a dot.
  if (In(c.C(split - 1), u".,")) {
    c.cells[split - 1].code[0] = '.';
    rules.p--;
  } else if (split < end && c.C(split - 1) == ')') {
    rules.p--;
  }
  // Patterns() reads p - 3, so shorter labels skip it and go straight to the length rules.
  if (rules.p > rules.s + 2 && rules.Patterns() == Outcome::Done) return;
  // The cut moves rules.s itself, so ByLength() measures only the last word, at most 10 cells.
  if (rules.p > rules.s + 11 && !rules.FindLongLabelStart(&rules.s)) return;
  rules.ByLength();
}

void ProcessByColon(LayoutContext* ctx, const KeywordTable* table, LayoutNode* line, i32 lineIndex, i32 firstRound) {
  if (ctx == nullptr || ctx->cells == nullptr || table == nullptr || line == nullptr) return;
  if (lineIndex < 0 || lineIndex + 1 >= kMaxLines) return;
  const i32 s = ctx->lineStart[lineIndex];
  const i32 e = ctx->lineStart[lineIndex + 1];
  if (s < 0 || e <= s || e > kMaxCells) return;
  const LabelCells c{ctx->cells};

  if (c.C(s) == ':') c.cells[s].code[0] = 0;
  // A single letter before the colon decides the type directly, with no look at the value. The
  // line is finished even when the letter is none of those listed; a doubtful reading goes on to
  // the general search instead.
  if (c.C(s + 1) == ':' && c.Conf(s) > 25) {
    const u16 first = c.C(s);
    if (In(first, u"Tt"))
      line->tag = FIELD_TELEPHONE;
    else if (In(first, u"Ff"))
      line->tag = FIELD_FAX;
    else if (In(first, u"@Qa0O"))
      line->tag = FIELD_QQ;
    return;
  }

  const i32 wordCells = line->child[0] != nullptr ? line->child[0]->count : 0;
  i32 p = -1;
  if (FirstWordIsKeyWord(ctx, table, s, wordCells) == 1) p = SplitAfterLabel(c, s, e);
  // Also the fallback when a keyword was found but no split suited it.
  if (p < 0) p = SplitAtColon(c, s, e);
  if (p < 0) return;

  GetLineTypeBasedOnKeyWord(ctx, table, line, s, e, p);

  // A colon followed by a number counts as a telephone when no label rule applied. The label may
  // be at most twice as long as the rest, counted from the colon: 14 cells before and 7 from it on
  // pass, 15 and 7 do not.
  if (firstRound == 0 && line->tag == FIELD_OTHER && c.C(p) == ':' && ctx->lineHeight[lineIndex] <= 47 && e - p >= 7 &&
      p - s <= 2 * (e - p) && IsNumLine(c.cells, p + 1, e) != 0) {
    line->tag = FIELD_TELEPHONE;
  }
  if (line->tag == FIELD_OTHER || line->tag == FIELD_ADDRESS || c.C(p) == ':') return;

  // The cell before p goes with the value, not the label, if it reads "B" or "D" or sits much
  // closer to p than to its left neighbour. With gaps of 9 before it and 4 after it, 9 > 8, so the
  // colon goes to p - 2.
  const bool colonEarlier = In(c.C(p - 1), u"BD") || c.Left(p - 1) - c.Right(p - 2) > 2 * (c.Left(p) - c.Right(p - 1));
  const i32 colon = colonEarlier ? p - 2 : p - 1;
  if (!c.Has(colon)) return;
  c.cells[colon].code[0] = ':';
  // The colon's box is collapsed to zero width at its right edge.
  c.cells[colon].box.left = c.cells[colon].box.right;
}
