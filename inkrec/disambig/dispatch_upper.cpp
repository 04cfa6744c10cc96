// Dispatch of the capital letters.
#include <iterator>

#include "disambig/dispatch_tables.h"
#include "disambig/euro_lang.h"
#include "disambig/lower_oz.h"
#include "disambig/pair_probe.h"
#include "disambig/top_access.h"
#include "disambig/upper_letters.h"

namespace {

void Row_A(const PairCall& c) {
  if (c.s != 0) SetTop(PAIR_ASK(pair_N_from_A_1, c.f));
}

// The D probe is asked whatever the selector bits say; the R probe follows only if 'B' has
// survived it in a single stroke.
void Row_B(const PairCall& c) {
  SetTop(PAIR_ASK(pair_B_from_D_1, c.ctx, c.ink, c.f));
  if (Bit(c.s, 1) && Top() == 'B' && c.n == 1) SetTop(PAIR_ASK(pair_B_from_R_2, c.f));
}

void Row_C(const PairCall& c) {
  if (c.s != 0) SetTop(PAIR_ASK(pair_L_from_C_1, c.f, 'C'));
}

// Exchanges only the first two codes; distances and flags stay.
void SwapFirstTwo() {
  const u16 t = _ucMinModels[0];
  _ucMinModels[0] = _ucMinModels[1];
  _ucMinModels[1] = t;
}

// Digits and the empty code fail this test, so a '0' in second place is not swapped up by Row_D.
bool SecondIsValid(const PairCall& c) { return zelIsValidEuroAlpha(c.ctx, Cand(1), _bAlnumWordRec) != 0; }

void Row_D(const PairCall& c) {
  if (c.n <= 2 && Bit(c.s, 0)) SetTop(PAIR_ASK(pair_B_from_D_1, c.ctx, c.ink, c.f));
  // In lower-case mode a one-stroke D that survived the B probe is also tested as a p; both steps
  // hang on bit 0.
  if (Top() == 'D' && c.n == 1 && (c.ctx->nRecMode & RM_LOWER) && Bit(c.s, 0)) {
    SetTop(PAIR_ASK(pair_p_from_D_1, c.f));
  }
  if (!InList('0') && !InList('o') && !InList('O')) return;
  if (c.n == 1 && Bit(c.s, 1) && PAIR_ASK(confirm_circle_D, c.f, 0) == 0 && SecondIsValid(c)) SwapFirstTwo();
  if (c.n == 1 && Bit(c.s, 2) && PAIR_ASK(confirm_circle_D, c.f, 1) == 0 && SecondIsValid(c)) SwapFirstTwo();
}

// A changed top ends the row, so the q probe of lower-case mode is asked about nothing but an E.
void Row_E(const PairCall& c) {
  if (Bit(c.s, 0)) {
    SetTop(PAIR_ASK(pairU_C_from_E_1, c.f));
    if (Top() != 'E') return;
  }
  if ((c.ctx->nRecMode & RM_LOWER) && Bit(c.s, 1)) SetTop(PAIR_ASK(pairU_q_from_E_1, c.f));
}

void Row_F(const PairCall& c) {
  if (c.s != 0) SetTop(PAIR_ASK(pair_E_from_F_1, c.f));
}

void Row_G(const PairCall& c) {
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_a_from_G_1, c.f));
}

// Bit 0 may replace the code. Bit 1 leaves the code alone and adds the probe's answer to the
// distance of the top, as Row_M_two does.
void Row_H(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_A_from_H_1, c.f));
  if (Bit(c.s, 1)) AddTopDist(PAIR_ASK(PAIR_confirm_3stk_H, c.f));
}

void Row_I(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_Z_from_I_1, c.f));
}

void Row_K(const PairCall& c) {
  if (c.s != 0) SetTop(PAIR_ASK(pair_R_from_K_1, c.f));
}

void Row_M_two(const PairCall& c) {
  if (Bit(c.s, 0)) AddTopDist(PAIR_ASK(PAIR_confirm_2stk_M, c.f));
}

void Row_M_three(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_H_from_M_1, c.f));
}

void Row_N(const PairCall& c) {
  if (Bit(c.s, 0)) {
    SetTop(PAIR_ASK(pair_N_from_A_1, c.f));
    if (Top() == 'N') SetTop(PAIR_ASK(pair_W_from_N_1, c.f));
  }
  // The probe answers in lower case, while this row writes the capital. Row_W asks the same probe
  // and accepts the opposite answer, 'N'; other answers leave the top as it is.
  if (Bit(c.s, 1) && PAIR_ASK(pair_N_from_w_2, c.f) == 'w') SetTop('W');
}

void Row_P(const PairCall& c) {
  if (c.s != 0) SetTop(PAIR_ASK(pair_D_from_P_1, c.f));
}

void Row_R_one(const PairCall& c) {
  if (c.s != 0) SetTop(PAIR_ASK(pair_K_from_R_1, c.f));
}

void Row_R_two(const PairCall& c) {
  if (c.s != 0) SetTop(PAIR_ASK(pair_H_from_R_3, c.f));
}

void Row_S(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_J_from_S_1, c.f));
}

void Row_T_one(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_T_from_J_1, c.f));
}

void Row_T_two(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_T_from_J_2, c.f));
}

// The 'v' the rule may answer stands for the capital here.
void Row_UV(const PairCall& c) {
  // A V is asked whatever its bits, a U only when bit 0 stands alone. A U with s = 3 goes straight
  // to the W probe, and a V turned into U here can still reach that probe through bit 1.
  if (Top() == 'V' || c.s == 1) {
    const i32 r = PAIR_ASK(pair_U_from_V_1, c.f);
    SetTop(r == 'v' ? 'V' : r);
  }
  if (Bit(c.s, 1) && Top() == 'U') SetTop(PAIR_ASK(pair_U_from_W_1, c.f));
}

void Row_W(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_U_from_W_1, c.f));
  if (Bit(c.s, 1) && PAIR_ASK(pair_N_from_w_2, c.f) == 'N') SetTop('N');
}

void Row_Y(const PairCall& c) {
  if (!Bit(c.s, 0)) return;
  SetTop(PAIR_ASK(pair_Y_from_J_2, c.f));
  if (Top() == 'Y') SetTop(PAIR_ASK(pair_i_from_Y_2, c.f));
}

// M, R and T have one row per stroke count with separate masks, so row order does not matter. J,
// L, O, Q, X and Z have no row, and RunDispatch answers 0 for them.
constexpr DispatchRow kRows[] = {
    {'A', StrokesOf(1), Row_A},     {'B', StrokesOf(1) | StrokesOf(2), Row_B},
    {'C', StrokesOf(1), Row_C},     {'D', kAnyStrokes, Row_D},
    {'E', StrokesOf(1), Row_E},     {'F', StrokesOf(3), Row_F},
    {'G', StrokesOf(1), Row_G},     {'H', StrokesOf(3), Row_H},
    {'I', StrokesOf(1), Row_I},     {'K', StrokesOf(2), Row_K},
    {'M', StrokesOf(2), Row_M_two}, {'M', StrokesOf(3), Row_M_three},
    {'N', StrokesOf(1), Row_N},     {'P', StrokesOf(2), Row_P},
    {'R', StrokesOf(1), Row_R_one}, {'R', StrokesOf(2), Row_R_two},
    {'S', StrokesOf(1), Row_S},     {'T', StrokesOf(1), Row_T_one},
    {'T', StrokesOf(2), Row_T_two}, {'U', StrokesOf(1), Row_UV},
    {'V', StrokesOf(1), Row_UV},    {'W', StrokesOf(1), Row_W},
    {'Y', StrokesOf(2), Row_Y},
};

}  // namespace

const DispatchTable kEngUpperTable = {kRows, static_cast<i32>(std::size(kRows)), true};

// s must hold the selector bits alone: Row_A and others test it against zero and Row_UV against 1,
// so a stray higher bit would change which probes run.
i32 PairRec4GeneralEngUpper(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f, i32 n, u8 s) {
  return RunDispatch(kEngUpperTable, {ctx, ink, f, n, s});
}
