// Until the lower-case letter rules o to z land, every one of them keeps the
// current decision: a code rule answers the top, a penalty rule answers 0.
#include "core/top20.h"
#include "disambig/lower_oz.h"

i32 confirm_q(FetStroke*) { return _ucMinModels[0]; }
i32 pair_c_from_o_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_g_from_q_1(const RCCONTEXT*, const InkC*, FetStroke*) { return _ucMinModels[0]; }
i32 pair_v_from_r_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_p_from_r_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_c_from_r_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_c_from_s_4(FetStroke*) { return _ucMinModels[0]; }
i32 PAIR_confirm_2stk_t_1(FetStroke*) { return 0; }
i32 PAIR_confirm_2stk_t(FetStroke*) { return 0; }
i32 pair_N_from_w_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_q_from_y_1(const RCCONTEXT*, const InkC*, FetStroke*) { return _ucMinModels[0]; }
i32 pair_x_from_y_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_a_from_z_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_f_from_z_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_t_from_z_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_5_from_t(FetStroke*) { return _ucMinModels[0]; }
i32 pair_k_from_h(FetStroke*) { return _ucMinModels[0]; }
i32 confirmVX(FetStroke*) { return _ucMinModels[0]; }
i32 pair_o_from_b_1(FetStroke*) { return _ucMinModels[0]; }
i32 confirm_y(FetStroke*) { return _ucMinModels[0]; }
