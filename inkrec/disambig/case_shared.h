// Discriminators of letters whose templates serve both cases. confirm_MW4
// answers 5 to reject a four-stroke 'M', 'W' or 'w'.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

i32 pair_e_from_L(FetStroke* f);
i32 pair_n_from_D(FetStroke* f);
i32 pair_o_from_G(FetStroke* f);
i32 pair_J_from_y_1(const RCCONTEXT* ctx, const InkC* ink);
i32 confirm_MW4(FetStroke* f);
i32 pair_w_from_u_1(const InkC* ink, FetStroke* f);
i32 PAIR_b_from_h_4(FetStroke* f);
i32 PAIR_confirm_1stk_h_20(FetStroke* f);
i32 pair_L_from_h_1(FetStroke* f);
i32 pair_D_from_n_1(FetStroke* f);
i32 pair_M_from_n_1(FetStroke* f);
i32 pair_B_from_n_1(FetStroke* f);
i32 pair_y_from_s_4(const InkC* ink, FetStroke* f, i32 code);
