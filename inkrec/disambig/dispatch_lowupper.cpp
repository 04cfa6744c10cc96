// Dispatch of the letters whose templates are shared by both cases or whose
// look-alike lies in the other case.
#include <iterator>

#include "disambig/case_shared.h"
#include "disambig/dispatch_tables.h"
#include "disambig/lower_an.h"
#include "disambig/lower_oz.h"
#include "disambig/pair_probe.h"
#include "disambig/top_access.h"
#include "disambig/upper_letters.h"

namespace {

void Row_D(const PairCall& c) {
  // No bit guards this rule; the runner-up alone decides.
  if (Cand(1) == 'n') SetTop(PAIR_ASK(pair_n_from_D, c.f));
}

void Row_G(const PairCall& c) {
  if (Bit(c.s, 2)) SetTop(PAIR_ASK(pair_o_from_G, c.f));
}

void Row_J(const PairCall& c) { SetTop(PAIR_ASK(pair_J_from_y_1, c.ctx, c.ink)); }

// Four strokes far from every template are no letter at all.
void Row_MW4(const PairCall& c) {
  // Below a distance of 500 the probe is not asked. M, W and w share this row.
  if (_unMinDist[0] >= 500 && PAIR_ASK(confirm_MW4, c.f) == kEmptyCode) SetTop(kEmptyCode);
}

void Row_S(const PairCall& c) {
  if (Cand(1) == 'g' || (Cand(1) == 's' && Cand(2) == 'g')) {
    const i32 r = PAIR_ASK(pair_g_from_s_1_resampled, c.ctx, c.ink, c.f);
    // The shared rule answers in small letters, so an 's' is turned back into 'S'. Without this a
    // confirmed capital would change case. A 'g' passes through unchanged.
    SetTop(r == 's' ? 'S' : r);
  }
}

void Row_U(const PairCall& c) {
  if (AmongNextFour('w')) {
    const i32 r = PAIR_ASK(pair_w_from_u_1, c.ink, c.f);
    // As in Row_S, a confirmed 'u' goes back to 'U', while 'w' is taken as it comes.
    SetTop(r == 'u' ? 'U' : r);
  }
}

void Row_c(const PairCall& c) { SetTop(PAIR_ASK(pair_L_from_C_1, c.f, 'c')); }

// Bit 3 is tried first and ends the row unless 'h' survives. After that come the distance check of
// bit 5 and the 'L' rule, which has no bit.
void Row_h(const PairCall& c) {
  if (Bit(c.s, 3)) {
    SetTop(PAIR_ASK(PAIR_b_from_h_4, c.f));
    if (Top() == 'b') {
      // The 'b' is accepted but made less certain by 125.
      AddTopDistSat(125);
      return;
    }
    if (Top() != 'h') {
      if (Top() == 'L') SetTop(PAIR_ASK(pair_e_from_L, c.f));
      return;
    }
  }
  if (Bit(c.s, 5)) {
    // Leaving here costs nothing further down, since a runner-up 'e' cannot also be the 'L' that
    // the last test wants.
    if (Cand(1) == 'e') return;
    AddTopDistSat(PAIR_ASK(PAIR_confirm_1stk_h_20, c.f));
  }
  if (Cand(1) == 'L') {
    SetTop(PAIR_ASK(pair_L_from_h_1, c.f));
    // An 'L' is never taken without asking whether it is really an 'e', both here and after bit 3.
    if (Top() == 'L') SetTop(PAIR_ASK(pair_e_from_L, c.f));
  }
}

void Row_n(const PairCall& c) {
  // Bit 0 opens all three rules, and the first capital found ends the row.
  if (!Bit(c.s, 0)) return;
  SetTop(PAIR_ASK(pair_D_from_n_1, c.f));
  if (Top() != 'n') return;
  SetTop(PAIR_ASK(pair_M_from_n_1, c.f));
  if (Top() != 'n') return;
  SetTop(PAIR_ASK(pair_B_from_n_1, c.f));
}

void Row_s(const PairCall& c) {
  if (Bit(c.s, 1) && (Cand(1) == 'g' || (Cand(1) == 'S' && Cand(2) == 'g'))) {
    SetTop(PAIR_ASK(pair_g_from_s_1_resampled, c.ctx, c.ink, c.f));
  }
  // Top() is passed instead of a fixed 's' because the rule above may already have changed the
  // letter.
  if (InList('y') && Bit(c.s, 2)) SetTop(PAIR_ASK(pair_y_from_s_4, c.ink, c.f, Top()));
}

void Row_u(const PairCall& c) {
  if (AmongNextFour('w')) {
    SetTop(PAIR_ASK(pair_w_from_u_1, c.ink, c.f));
  } else if (AmongNextFour('v') && c.n == 1) {
    SetTop(PAIR_ASK(pair_U_from_V_1, c.f));
  }
}

void Row_v(const PairCall& c) { SetTop(PAIR_ASK(pair_U_from_V_1, c.f)); }

void Row_y(const PairCall& c) {
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_J_from_y_1, c.ctx, c.ink));
}

// Each code appears once, with both cases listed separately: S and s, U and u, W and w have rows
// of their own.
constexpr DispatchRow kRows[] = {
    {'D', StrokesOf(1), Row_D},   {'G', StrokesOf(1), Row_G},   {'J', StrokesOf(1), Row_J},
    {'M', StrokesOf(4), Row_MW4}, {'W', StrokesOf(4), Row_MW4}, {'w', StrokesOf(4), Row_MW4},
    {'S', kAnyStrokes, Row_S},    {'U', kAnyStrokes, Row_U},    {'c', StrokesOf(1), Row_c},
    {'h', StrokesOf(1), Row_h},   {'n', StrokesOf(2), Row_n},   {'s', kAnyStrokes, Row_s},
    {'u', kAnyStrokes, Row_u},    {'v', StrokesOf(1), Row_v},   {'y', StrokesOf(1), Row_y},
};

}  // namespace

const DispatchTable kEngLowUpperTable = {kRows, static_cast<i32>(std::size(kRows)), true};

i32 PairRec4GeneralEngLowUpper(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f, i32 n, u8 s) {
  return RunDispatch(kEngLowUpperTable, {ctx, ink, f, n, s});
}
