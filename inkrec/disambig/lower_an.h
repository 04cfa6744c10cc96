// Lower-case letter discriminators a to n: each tells two look-alike letters apart
// by the shape of the feature strokes and answers the letter it decided.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

i32 pair_a_from_n_1(FetStroke* f);
i32 pair_u_from_a_1(FetStroke* f);
i32 pair_a_from_u_1(FetStroke* f);
i32 pair_a_from_q(FetStroke* f);
i32 pair_d_from_a_1(FetStroke* f);
i32 pair_c_from_a_1(FetStroke* f);
i32 pair_a_from_d_1(FetStroke* f);
i32 pair_f_from_t_1(FetStroke* f);
i32 pair_F_from_f_2(FetStroke* f);
i32 pair_g_from_f_1(FetStroke* f);
i32 confirm_y_resampled(CvtData* d);
i32 pair_q_from_g_1(FetStroke* f);
i32 pair_g_from_s_1_resampled(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f);
i32 pair_h_from_a_5(FetStroke* f);
i32 pair_k_from_h_6(CvtData* d);
i32 pair_n_from_h_2(FetStroke* f);
// 'u' when the valley is an 'a'-like cup; then 'R' or 'n' when capitals are
// asked, 'n' when not.
i32 pair_u_from_n_1(const RCCONTEXT* ctx, FetStroke* f, i32 code);
// Answers code when the stroke falls from its first top to its first low
// point at 224 degrees or less.
i32 pair_R_from_n_1(FetStroke* f, i32 code);
i32 pair_h_from_k_1(FetStroke* f);
i32 pair_r_from_h_1(FetStroke* f);
i32 pair_b_from_h_1(FetStroke* f);
i32 pair_i_from_j_1(FetStroke* f);
// A distance penalty: 0 when the second stroke bows like a 'c', else 1000.
i32 PAIR_confirm_2stk_k(FetStroke* f);
// 1 when pts[first..last] bows to side 0 by threshold or more and not back.
i32 PAIR_IsCLikeShape(const BytePoint* pts, i32 first, i32 last, i32 threshold);
i32 pair_e_from_l(FetStroke* f);
i32 pair_c_from_l_3(FetStroke* f);
i32 pair_h_from_n_2(FetStroke* f);
i32 pair_p_from_n_1(FetStroke* f);
i32 pair_r_from_n_1(FetStroke* f);
i32 pair_k_from_n_5(CvtData* d);
i32 pair_m_from_n_6(FetStroke* f);
