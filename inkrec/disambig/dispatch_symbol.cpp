// Dispatch of the symbols, and of the round brackets against the digit one.
#include <iterator>

#include "disambig/dispatch_tables.h"
#include "disambig/hyphen_rule.h"
#include "disambig/pair_probe.h"
#include "disambig/symbols.h"
#include "disambig/top_access.h"

namespace {

constexpr u16 kVerticalBar = 0x7C;
constexpr u16 kInvExclamation = 0xA1;  // '¡'
constexpr u16 kBrokenBar = 0xA6;       // '¦'
constexpr u16 kInvQuestion = 0xBF;     // '¿'
// Mode bit of language id 118, whose '/' is never re-read.
constexpr u32 kKeepSlashMode = 0x4000;

// Some rows read the selector bits from the template flags themselves.
bool FlagBit(i32 k) { return Bit(_cModelInfo[0], k); }

// The rows compare the answer with opening codes even for a closing bracket, and translate it
// before SetTop. closing is 1 for the right-hand brackets and '/', else 0.
i32 BracketShape(const PairCall& c, i32 closing) {
  return PAIR_ASK(confirm_resampledBrackets, c.ctx, c.ink, &_cvtData, c.f, closing);
}

// A round bracket drawn straight is the vertical bar, when that is a
// candidate at all. True when it decided so.
bool BracketIsBar(const PairCall& c) {
  if (!InList(kVerticalBar) || PAIR_ASK(pair_verticalbar_from_brackets, c.f, Top()) != kVerticalBar) return false;
  SetTop(kVerticalBar);
  return true;
}

// The steps build on each other: '!' can become ':', and that ':' can still become ';'. The broken
// bar is tried only while '!' has survived and the bar is a candidate.
void Row_emark(const PairCall& c) {
  SetTop(PAIR_ASK(pair_colon_from_emark, c.f));
  if (Top() == ':') SetTop(PAIR_ASK(pair_semicolon_from_colon, c.f));
  if (FlagBit(0) && Top() == '!' && InList(kBrokenBar)) SetTop(PAIR_ASK(pair_brokenbar_from_emark, c.f));
}

// A '#' that stands at the top keeps a fixed, small distance.
constexpr u16 kSharpDist = 16;

void Row_sharp_four(const PairCall& c) {
  // The probe can replace the '#', so the top is read again before the fixed distance is written.
  SetTop(PAIR_ASK(confirm_symbol_sharp, c.f));
  if (Top() == '#') _unMinDist[0] = kSharpDist;
}

void Row_sharp_other(const PairCall&) { _unMinDist[0] = kSharpDist; }

void Row_lparen(const PairCall& c) {
  if (BracketIsBar(c)) return;
  const i32 shape = BracketShape(c, 0);
  if (shape == '[' && Bit(c.s, 3)) SetTop('[');
  if (shape == '{' && Bit(c.s, 2)) SetTop('{');
}

// A ')' or '/' that also reads as a comma draws closer to the other lists.
constexpr u16 kCommaBonus = 200;

// A '/' in the keep mode leaves before any probe, and a ')' must first fail the bar test. The
// context is read without a null test, because RunDispatch runs no row of a needsContext table
// when it is null.
void Row_rparen_slash(const PairCall& c) {
  if (Top() == '/' && (c.ctx->nRecMode & kKeepSlashMode)) return;
  if (Top() == ')' && BracketIsBar(c)) return;
  const i32 shape = BracketShape(c, 1);
  if (shape == '[' && Bit(c.s, 3)) {
    SetTop(']');
    return;
  }
  if (shape == '{' && Bit(c.s, 2)) {
    SetTop('}');
    return;
  }
  // Any answer other than the current top counts as the comma reading. A distance of exactly 200
  // is left alone, 201 is lowered.
  if (PAIR_ASK(pair_comma_from_confused_char, c.ink, c.f) != Top() && _unMinDist[0] > kCommaBonus) {
    LowerTopDist(kCommaBonus);
  }
}

// The row for '*' exists so that RunDispatch finds the code and answers 1; without it '*' would
// count as unknown.
void Row_nothing(const PairCall&) {}

void Row_hyphen(const PairCall& c) {
  if (Bit(c.s, 0)) HyphenRule(c.f);
}

void Row_colon(const PairCall& c) {
  if (FlagBit(0)) SetTop(PAIR_ASK(pair_semicolon_from_colon, c.f));
}

void Row_semicolon(const PairCall& c) {
  if (FlagBit(0)) SetTop(PAIR_ASK(pair_colon_from_semicolon, c.f));
  if (FlagBit(1)) SetTop(PAIR_ASK(pair_invquestion_from_semicolon, c.f));
}

void Row_less(const PairCall& c) {
  if (Bit(c.s, 3) && BracketShape(c, 0) == '{') SetTop('{');
}

void Row_question(const PairCall& c) { SetTop(PAIR_ASK(confirm_symbol_question, c.f)); }

void Row_lsquare(const PairCall& c) {
  if (Bit(c.s, 2) && BracketShape(c, 0) == '(') SetTop('(');
}

void Row_backslash(const PairCall& c) {
  SetTop(PAIR_ASK(confirm_symbol_slash, c.f));
  // When the probe answers the empty code, the entry also gets the no-match distance, the value
  // the language filter writes into a vacated last slot.
  if (Top() == kEmptyCode) _unMinDist[0] = kNoMatchDist;
}

// shape is an opening code and is turned into its closing partner. A '}' needs no test for '{',
// which would give the code it already has.
void Row_rsquare_rbrace(const PairCall& c) {
  const i32 shape = BracketShape(c, 1);
  if (shape == '(' && Bit(c.s, 3)) {
    SetTop(')');
  } else if (Top() == ']' && shape == '{' && Bit(c.s, 2)) {
    SetTop('}');
  }
}

void Row_lbrace(const PairCall& c) {
  if (!Bit(c.s, 2)) return;
  const i32 shape = BracketShape(c, 0);
  if (shape == '(' || shape == '[') SetTop(shape);
}

// With bits 0 and 2 set, the mark must survive both the semicolon and the colon probe before the
// broken bar is tried. Bit 1 takes the inverted question mark over whatever the earlier steps
// left.
void Row_inv_emark(const PairCall& c) {
  if (FlagBit(0)) {
    SetTop(PAIR_ASK(pair_semicolor_from_a1, c.f));
    if (Top() == kInvExclamation) SetTop(PAIR_ASK(pair_colon_from_a1, c.f));
  }
  if (FlagBit(1) && PAIR_ASK(pair_invquestion_from_semicolon, c.f) == kInvQuestion) SetTop(kInvQuestion);
  if (FlagBit(2) && Top() == kInvExclamation && InList(kBrokenBar)) {
    SetTop(PAIR_ASK(pair_brokenbar_from_a1, c.f));
  }
}

void Row_brokenbar(const PairCall& c) {
  if (FlagBit(0) && InList('!')) SetTop(PAIR_ASK(pair_brokenbar_from_emark, c.f));
}

// No selector bit guards this row: whenever the probe does not confirm, the second candidate's
// code goes to the top.
void Row_inv_question(const PairCall& c) {
  if (PAIR_ASK(pair_invquestion_from_semicolon, c.f) != kInvQuestion) SetTop(Cand(1));
}

// 0x7E without 0x10 is 0x6E, so the two '#' rows share no stroke count and their order does not
// matter.
constexpr u8 kNotFour = kAnyStrokes & ~StrokesOf(4);

// A '(' of two strokes matches no mask here, so no row runs, yet the dispatcher still answers 1.
constexpr DispatchRow kRows[] = {
    {'!', StrokesOf(2), Row_emark},
    {'#', StrokesOf(4), Row_sharp_four},
    {'#', kNotFour, Row_sharp_other},
    {'(', StrokesOf(1), Row_lparen},
    {')', StrokesOf(1), Row_rparen_slash},
    {'/', StrokesOf(1), Row_rparen_slash},
    {'*', kAnyStrokes, Row_nothing},
    {'-', kAnyStrokes, Row_hyphen},
    {':', StrokesOf(2), Row_colon},
    {';', StrokesOf(2), Row_semicolon},
    {'<', StrokesOf(1), Row_less},
    {'?', StrokesOf(2), Row_question},
    {'[', StrokesOf(1), Row_lsquare},
    {'\\', StrokesOf(1), Row_backslash},
    {']', StrokesOf(1), Row_rsquare_rbrace},
    {'}', StrokesOf(1), Row_rsquare_rbrace},
    {'{', StrokesOf(1), Row_lbrace},
    {kInvExclamation, StrokesOf(2), Row_inv_emark},
    {kBrokenBar, StrokesOf(2), Row_brokenbar},
    {kInvQuestion, StrokesOf(2), Row_inv_question},
};

void Row_round_bracket(const PairCall& c) {
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_1_from_RoundBracket, c.ctx, c.f));
}

// Unlike in the table above, the round brackets are taken here with any count from 1 to 6.
constexpr DispatchRow kNumSymRows[] = {
    {'(', kAnyStrokes, Row_round_bracket},
    {')', kAnyStrokes, Row_round_bracket},
};

}  // namespace

const DispatchTable kSpecTable = {kRows, static_cast<i32>(std::size(kRows)), true};
const DispatchTable kNumSymTable = {kNumSymRows, static_cast<i32>(std::size(kNumSymRows)), true};

i32 PairRec4GeneralSpec(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f, i32 n, u16 flags) {
  return RunDispatch(kSpecTable, {ctx, ink, f, n, flags});
}

i32 PairRec4GeneralNumSym(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f, i32 n, u8 s) {
  return RunDispatch(kNumSymTable, {ctx, ink, f, n, s});
}
