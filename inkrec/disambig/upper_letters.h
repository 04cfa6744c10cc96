// Upper-case letter discriminators: each tells a capital from its look-alike by
// the shape of the feature strokes.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// Most of these rules return a letter code chosen from the geometry of the feature strokes, and
// the caller must supply as many strokes as the rule indexes.
i32 pair_N_from_A_1(FetStroke* f);
i32 pair_B_from_D_1(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f);
i32 pair_b_from_D_1(FetStroke* f);
i32 pair_B_from_R_2(FetStroke* f);
i32 pair_L_from_C_1(FetStroke* f, i32 code);
i32 pair_p_from_D_1(FetStroke* f);
// Returns 1 or 0, not a letter. Mode 0 examines the run rising to the top point, mode 1 the run
// falling to the bottom point, and other modes give 0.
i32 confirm_circle_D(FetStroke* f, i32 mode);
i32 pairU_C_from_E_1(FetStroke* f);
i32 pairU_s_from_E_1(FetStroke* f);
i32 pairU_q_from_E_1(FetStroke* f);
i32 pair_E_from_F_1(FetStroke* f);
i32 pair_a_from_G_1(FetStroke* f);
i32 pair_A_from_H_1(FetStroke* f);
// Returns a penalty: 0 when the first stroke is straight, otherwise 1500.
i32 PAIR_confirm_3stk_H(FetStroke* f);
i32 pair_Z_from_I_1(FetStroke* f);
i32 pair_R_from_K_1(FetStroke* f);
i32 PAIR_confirm_2stk_M(FetStroke* f);
i32 pair_H_from_M_1(FetStroke* f);
i32 pair_W_from_N_1(FetStroke* f);
i32 pair_D_from_P_1(FetStroke* f);
i32 pair_K_from_R_1(FetStroke* f);
i32 pair_H_from_R_3(FetStroke* f);
i32 pair_J_from_S_1(FetStroke* f);
i32 pair_T_from_J_1(FetStroke* f);
i32 pair_T_from_J_2(FetStroke* f);
i32 pair_U_from_V_1(FetStroke* f);
i32 pair_U_from_W_1(FetStroke* f);
i32 pair_Y_from_J_2(FetStroke* f);
i32 pair_i_from_Y_2(FetStroke* f);
