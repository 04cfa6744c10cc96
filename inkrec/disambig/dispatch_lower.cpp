// Dispatch of the small letters.
#include <iterator>

#include "core/resample.h"
#include "disambig/dispatch_tables.h"
#include "disambig/lower_an.h"
#include "disambig/lower_oz.h"
#include "disambig/pair_probe.h"
#include "disambig/top_access.h"
#include "disambig/upper_letters.h"

namespace {

// The rules that read 24 points a stroke get the engine stroke buffer
// rebuilt first; it stays so for the later rules of this character. Without
// ink the buffer is left as it is.
CvtData* Resampled(const PairCall& c) {
  if (c.ink != nullptr) ResampleInk(c.ctx, c.ink, &_cvtData, 24);
  // The pointer leads to the shared _cvtData, so the next resampling overwrites what an earlier
  // caller was given.
  return &_cvtData;
}

// Small letters whose look-alike ranked close behind: the distance limit.
constexpr i32 kNearGap = 350;

// The rules run in a fixed order, and the first answer other than 'a' ends the row, so the order
// decides which rival wins when several would fit.
void Row_a(const PairCall& c) {
  if (Bit(c.s, 1)) {
    SetTop(PAIR_ASK(pair_a_from_n_1, c.f));
    if (Top() != 'a') return;
  }
  if (Bit(c.s, 0)) {
    SetTop(PAIR_ASK(pair_u_from_a_1, c.f));
    if (Top() != 'a') return;
  }
  if (Bit(c.s, 3)) {
    SetTop(PAIR_ASK(pair_a_from_q, c.f));
    if (Top() != 'a') return;
  }
  if (Bit(c.s, 4)) {
    SetTop(PAIR_ASK(pair_d_from_a_1, c.f));
    if (Top() == 'd') {
      // A confirmed 'd' also has its distance lowered, as in Row_d.
      LowerTopDist(200);
      return;
    }
    if (Top() != 'a') return;
  }
  if (Bit(c.s, 5)) SetTop(PAIR_ASK(pair_c_from_a_1, c.f));
}

void Row_c(const PairCall& c) {
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_c_from_a_1, c.f));
}

// Both rules need 'a' as the runner-up. The second one runs only while the first has left 'd' on
// top.
void Row_d(const PairCall& c) {
  if (Bit(c.s, 0) && Cand(1) == 'a') {
    SetTop(PAIR_ASK(pair_a_from_d_1, c.f));
    if (Top() != 'd') return;
  }
  if (Bit(c.s, 1) && Cand(1) == 'a') {
    SetTop(PAIR_ASK(pair_d_from_a_1, c.f));
    if (Top() == 'd') LowerTopDist(200);
  }
}

void Row_f_one(const PairCall& c) {
  if (Gap(1) <= kNearGap && c.s != 0) SetTop(PAIR_ASK(pair_g_from_f_1, c.f));
}

void Row_f_two(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_f_from_t_1, c.f));
  // A capital may be answered only when RM_UPPER is set. This rule does not look at what the 't'
  // rule answered, so its answer is the one that stands.
  if (Bit(c.s, 1) && (c.ctx->nRecMode & RM_UPPER)) SetTop(PAIR_ASK(pair_F_from_f_2, c.f));
}

void Row_g(const PairCall& c) {
  if (!Bit(c.s, 0)) return;
  // The further down the list 'y' stands, the more distance it is allowed: 99 in second place, 149
  // in third. In first place there is no limit.
  if (Cand(1) == 'y' || Cand(1) == 'z' || (Cand(2) == 'y' && Gap(2) <= 99) || (Cand(3) == 'y' && Gap(3) <= 149)) {
    SetTop(PAIR_ASK(confirm_y_resampled, Resampled(c)));
    if (Top() == 'y') return;
  }
  // An answer other than 'y' above is not final, because this rule sets the top again.
  SetTop(PAIR_ASK(pair_q_from_g_1, c.f));
  if (Top() != 'g') return;
  SetTop(PAIR_ASK(pair_g_from_s_1_resampled, c.ctx, c.ink, c.f));
}

void Row_h(const PairCall& c) {
  if (Bit(c.s, 4)) {
    SetTop(PAIR_ASK(pair_h_from_a_5, c.f));
    // 0x10 is bit 4 alone. Leaving here keeps such a character from the 'b' rule at the end, which
    // has no bit of its own.
    if (c.s == 0x10) return;
  }
  if (Bit(c.s, 5)) SetTop(PAIR_ASK(pair_k_from_h_6, Resampled(c)));
  if (Bit(c.s, 1)) {
    SetTop(PAIR_ASK(pair_n_from_h_2, c.f));
    // An 'n' found in place of 'h' is at once checked against 'u', as Row_n would do.
    if (Top() == 'n') SetTop(PAIR_ASK(pair_u_from_n_1, c.ctx, c.f, 'n'));
  }
  if (Top() != 'h') return;
  if (Bit(c.s, 2)) {
    SetTop(PAIR_ASK(pair_h_from_k_1, c.f));
    if (Top() != 'h') return;
  }
  if (Bit(c.s, 3)) SetTop(PAIR_ASK(pair_r_from_h_1, c.f));
  if (Top() == 'h') SetTop(PAIR_ASK(pair_b_from_h_1, c.f));
}

// 'i' is examined only when 'j' is closer than for the other small letters.
void Row_i(const PairCall& c) {
  if (Gap(1) <= kNearGap - 1 && Cand(1) == 'j' && c.s != 0) SetTop(PAIR_ASK(pair_i_from_j_1, c.f));
}

// The same rule as for 'i', but with no condition on the runner-up or its distance.
void Row_j(const PairCall& c) {
  if (c.s != 0) SetTop(PAIR_ASK(pair_i_from_j_1, c.f));
}

void Row_k_one(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_h_from_k_1, c.f));
}

void Row_k_two(const PairCall& c) {
  // This probe answers an amount to add to the top distance, not a letter, so the code on top
  // stays as it is.
  if (Bit(c.s, 1)) AddTopDist(PAIR_ASK(PAIR_confirm_2stk_k, c.f));
}

void Row_l(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_e_from_l, c.f));
  // Runs whatever the 'e' rule answered, and when both bits are set this answer stands.
  if (Bit(c.s, 2)) SetTop(PAIR_ASK(pair_c_from_l_3, c.f));
}

// Bits 0 and 1 exclude each other, and bit 0 goes first. With s = 0x09 the 'u' rule runs, and only
// if it answers 'u' does bit 3 lead on to the 'a' rule.
void Row_n(const PairCall& c) {
  if (Bit(c.s, 0)) {
    SetTop(PAIR_ASK(pair_u_from_n_1, c.ctx, c.f, 'n'));
  } else if (Bit(c.s, 1)) {
    SetTop(PAIR_ASK(pair_h_from_n_2, c.f));
    if (Top() == 'n') SetTop(PAIR_ASK(pair_p_from_n_1, c.f));
  }
  if (Top() == 'n' && Bit(c.s, 2)) SetTop(PAIR_ASK(pair_r_from_n_1, c.f));
  if (Top() == 'u' && Bit(c.s, 3)) SetTop(PAIR_ASK(pair_a_from_u_1, c.f));
  // The 'k' and 'm' rules do not test the top, so they can replace any answer given above.
  if (Bit(c.s, 4)) SetTop(PAIR_ASK(pair_k_from_n_5, Resampled(c)));
  if (Bit(c.s, 5)) SetTop(PAIR_ASK(pair_m_from_n_6, c.f));
}

void Row_o(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(confirm_q, c.f));
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_c_from_o_2, c.f));
}

void Row_q(const PairCall& c) {
  if (Bit(c.s, 0)) {
    SetTop(PAIR_ASK(pair_g_from_q_1, c.ctx, c.ink, c.f));
    if (Top() != 'q') return;
  }
  if (Bit(c.s, 1)) {
    SetTop(PAIR_ASK(pair_a_from_q, c.f));
    if (Top() != 'q') return;
  }
  // Only a 'y' is taken over; any other answer leaves 'q' in place.
  if (Bit(c.s, 2) && PAIR_ASK(confirm_y, c.f) == 'y') SetTop('y');
}

void Row_r(const PairCall& c) {
  // The row is left alone when the runner-up is far behind or is 'u'.
  if (Gap(1) > kNearGap || Cand(1) == 'u') return;
  if (Bit(c.s, 0)) {
    SetTop(PAIR_ASK(confirm_q, c.f));
    // Each rule in this chain runs only while 'r' is still on top, but the 'c' rule below depends
    // on its bit alone.
    if (Top() == 'r') SetTop(PAIR_ASK(pair_v_from_r_1, c.f));
    if (Top() == 'r') SetTop(PAIR_ASK(pair_p_from_r_1, c.f));
  }
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_c_from_r_2, c.f));
}

void Row_s(const PairCall& c) {
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_g_from_s_1_resampled, c.ctx, c.ink, c.f));
  if (Bit(c.s, 3)) SetTop(PAIR_ASK(pair_c_from_s_4, c.f));
}

void Row_t(const PairCall& c) {
  if (Bit(c.s, 0)) {
    SetTop(PAIR_ASK(pair_f_from_t_1, c.f));
    // The amount is added even if the rule before has just turned the letter into 'f'.
    AddTopDistSat(PAIR_ASK(PAIR_confirm_2stk_t_1, c.f));
  }
  if (Bit(c.s, 1)) AddTopDist(PAIR_ASK(PAIR_confirm_2stk_t, c.f));
}

void Row_u(const PairCall& c) {
  if (Gap(1) > kNearGap) return;
  if (Bit(c.s, 0)) {
    // The last argument names the letter now on top; Row_n passes 'n' to the same rule.
    SetTop(PAIR_ASK(pair_u_from_n_1, c.ctx, c.f, 'u'));
    if (Top() != 'u') return;
  }
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_a_from_u_1, c.f));
}

void Row_v(const PairCall& c) {
  if (Gap(1) <= kNearGap && Bit(c.s, 1)) SetTop(PAIR_ASK(pair_v_from_r_1, c.f));
}

void Row_w(const PairCall& c) {
  if (Bit(c.s, 1) && (c.ctx->nRecMode & RM_UPPER)) SetTop(PAIR_ASK(pair_N_from_w_2, c.f));
}

void Row_y_one(const PairCall& c) {
  if (!Bit(c.s, 0)) return;
  SetTop(PAIR_ASK(pair_q_from_y_1, c.ctx, c.ink, c.f));
  // A 'q' that replaced 'y' must still hold against 'g'.
  if (Top() == 'q') SetTop(PAIR_ASK(pair_q_from_g_1, c.f));
}

void Row_y_two(const PairCall& c) {
  if (c.s != 0) SetTop(PAIR_ASK(pair_x_from_y_2, c.f));
}

void Row_z_one(const PairCall& c) {
  if (Bit(c.s, 0)) {
    SetTop(PAIR_ASK(pair_a_from_z_1, c.f));
    if (Top() != 'z') return;
  }
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_f_from_z_1, c.f));
}

void Row_z_two(const PairCall& c) {
  if (c.s != 0) SetTop(PAIR_ASK(pair_t_from_z_1, c.f));
}

// Letters listed twice (f, k, y, z) have separate rows for one and two strokes, so at most one row
// fits a character. The letters b, e, m, p and x have no row here.
constexpr DispatchRow kRows[] = {
    {'a', StrokesOf(1), Row_a},     {'c', kAnyStrokes, Row_c},      {'d', StrokesOf(1), Row_d},
    {'f', StrokesOf(1), Row_f_one}, {'f', StrokesOf(2), Row_f_two}, {'g', StrokesOf(1), Row_g},
    {'h', StrokesOf(1), Row_h},     {'i', StrokesOf(2), Row_i},     {'j', StrokesOf(2), Row_j},
    {'k', StrokesOf(1), Row_k_one}, {'k', StrokesOf(2), Row_k_two}, {'l', StrokesOf(1), Row_l},
    {'n', StrokesOf(1), Row_n},     {'o', kAnyStrokes, Row_o},      {'q', StrokesOf(1), Row_q},
    {'r', StrokesOf(1), Row_r},     {'s', StrokesOf(1), Row_s},     {'t', StrokesOf(2), Row_t},
    {'u', StrokesOf(1), Row_u},     {'v', StrokesOf(1), Row_v},     {'w', kAnyStrokes, Row_w},
    {'y', StrokesOf(1), Row_y_one}, {'y', StrokesOf(2), Row_y_two}, {'z', StrokesOf(1), Row_z_one},
    {'z', StrokesOf(2), Row_z_two},
};

}  // namespace

const DispatchTable kEngLowerTable = {kRows, static_cast<i32>(std::size(kRows)), true};

i32 PairRec4GeneralEngLower(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f, i32 n, u8 s) {
  // The braces fill PairCall by position, so the order must follow its members.
  return RunDispatch(kEngLowerTable, {ctx, ink, f, n, s});
}
