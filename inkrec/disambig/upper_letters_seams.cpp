// Until the upper-case letter rules land, every one of them keeps the current
// decision: a code rule answers the top, a penalty rule answers 0, and the
// circle test of 'D' finds its straight run.
#include "core/top20.h"
#include "disambig/upper_letters.h"

i32 pair_N_from_A_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_B_from_D_1(const RCCONTEXT*, const InkC*, FetStroke*) { return _ucMinModels[0]; }
i32 pair_B_from_R_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_L_from_C_1(FetStroke*, i32) { return _ucMinModels[0]; }
i32 pair_p_from_D_1(FetStroke*) { return _ucMinModels[0]; }
i32 confirm_circle_D(FetStroke*, i32) { return 1; }
i32 pairU_C_from_E_1(FetStroke*) { return _ucMinModels[0]; }
i32 pairU_q_from_E_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_E_from_F_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_a_from_G_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_A_from_H_1(FetStroke*) { return _ucMinModels[0]; }
i32 PAIR_confirm_3stk_H(FetStroke*) { return 0; }
i32 pair_Z_from_I_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_R_from_K_1(FetStroke*) { return _ucMinModels[0]; }
i32 PAIR_confirm_2stk_M(FetStroke*) { return 0; }
i32 pair_H_from_M_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_W_from_N_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_D_from_P_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_K_from_R_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_H_from_R_3(FetStroke*) { return _ucMinModels[0]; }
i32 pair_J_from_S_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_T_from_J_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_T_from_J_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_U_from_V_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_U_from_W_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_Y_from_J_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_i_from_Y_2(FetStroke*) { return _ucMinModels[0]; }
