// Lower-case letter discriminators o to z, and the few that the alphanumeric
// stage runs before its dispatch tables.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

i32 confirm_q(FetStroke* f);
i32 pair_c_from_o_2(FetStroke* f);
i32 pair_g_from_q_1(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f);
i32 pair_v_from_r_1(FetStroke* f);
i32 pair_p_from_r_1(FetStroke* f);
i32 pair_c_from_r_2(FetStroke* f);
i32 pair_c_from_s_4(FetStroke* f);
// Distance penalties for a two-stroke 't': 0 or 500, and 0 or 1000.
i32 PAIR_confirm_2stk_t_1(FetStroke* f);
i32 PAIR_confirm_2stk_t(FetStroke* f);
i32 pair_N_from_w_2(FetStroke* f);
i32 pair_q_from_y_1(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f);
i32 pair_x_from_y_2(FetStroke* f);
i32 pair_a_from_z_1(FetStroke* f);
i32 pair_f_from_z_1(FetStroke* f);
i32 pair_t_from_z_1(FetStroke* f);
i32 pair_5_from_t(FetStroke* f);
i32 pair_k_from_h(FetStroke* f);
// The top code plus 2 ('V' to 'X', 'v' to 'x'), or the top.
i32 confirmVX(FetStroke* f);
i32 pair_o_from_b_1(FetStroke* f);
i32 confirm_y(FetStroke* f);

// Run by the accented-letter rules on the body of the letter.
i32 pair_g_from_s_1(FetStroke* f);
// Answers code when stroke 0 falls from its top to its bottom at 224 degrees
// or less.
i32 pair_R_from_n_2(FetStroke* f, i32 code);
i32 pair_u_from_o_1(FetStroke* f);
