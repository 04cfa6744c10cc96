// Letter rules of the Latin-1 and Latin Extended-A letters: hooks and
// ogoneks, the stroke of ł, the thorn, and the bodies of accented letters read
// as another letter. Each answers a code and changes nothing itself.
#pragma once
#include "core/features.h"
#include "core/types.h"

// Depth, index and side of the deepest of pts[a+1..b] off the chord
// pts[a] -> pts[b]; 0 when b - a < 2, no output is asked for, or the deepest
// point lies on the chord.
i32 GetChordDepthInfo(const BytePoint* pts, i32 a, i32 b, u8* depth, u8* index, u16* side);

// Hooks and ogoneks; t is the answer when the rule cannot decide.
i32 pair_13c_from_12e_1(FetStroke* f, i32 t);
i32 pair_s_from_13c_1(FetStroke* f);
i32 pair_l_from_13c_1(FetStroke* f);
i32 pair_l_from_12e_1(FetStroke* f);
i32 pair_t_from_12e_2(FetStroke* f);
i32 pair_13c_from_12e_2(FetStroke* f);
i32 pair_I_from_12e_2(FetStroke* f);
i32 pair_i_from_12f_2(FetStroke* f);
i32 pair_t_from_163_2(const CvtData* d, FetStroke* f);
i32 pair_T_from_162_2(FetStroke* f);
i32 pair_a_from_105_1(FetStroke* f);
i32 pair_u_from_173_1(FetStroke* f);
i32 pair_173_from_105_1(FetStroke* f);
i32 pair_a_from_105_2(FetStroke* f);
i32 pair_f_from_142_2(FetStroke* f);
i32 pair_t_from_141_2(FetStroke* f);
i32 pair_u_from_e6_1(FetStroke* f);

// Bodies of accented letters.
i32 pair_y_from_i_1(FetStroke* f);
i32 pair_y_from_g_2(FetStroke* f);
i32 pair_y_from_z_1(FetStroke* f);
i32 pair_z_from_L(FetStroke* f);
i32 pair_r_from_L(FetStroke* f, i32 t);
i32 pair_s_from_l_1(FetStroke* f);
i32 pair_N_from_r_1(FetStroke* f, i32 t);
i32 pair_K_from_R_2(FetStroke* f);
i32 pair_I_from_T_2(FetStroke* f);
i32 pair_i_from_13a_2(const CvtData* d, FetStroke* f);

// The thorn against p, b and D.
i32 pair_p_from_thorn_1(FetStroke* f, i32 t);
i32 pair_b_from_thorn_1(FetStroke* f, i32 t);
i32 pair_D_from_thorn_1(FetStroke* f, i32 t);
i32 confirm_thorn_circle_2(FetStroke* f);
i32 pair_D_P_from_thorn_2(FetStroke* f, i32 t);
