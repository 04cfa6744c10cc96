// Until the case-shared letter rules land, every one of them keeps the current
// decision: a code rule answers the top, a penalty rule answers 0.
#include "core/top20.h"
#include "disambig/case_shared.h"

i32 pair_e_from_L(FetStroke*) { return _ucMinModels[0]; }
i32 pair_n_from_D(FetStroke*) { return _ucMinModels[0]; }
i32 pair_o_from_G(FetStroke*) { return _ucMinModels[0]; }
i32 pair_J_from_y_1(const RCCONTEXT*, const InkC*) { return _ucMinModels[0]; }
i32 confirm_MW4(FetStroke*) { return _ucMinModels[0]; }
i32 pair_w_from_u_1(const InkC*, FetStroke*) { return _ucMinModels[0]; }
i32 PAIR_b_from_h_4(FetStroke*) { return _ucMinModels[0]; }
i32 PAIR_confirm_1stk_h_20(FetStroke*) { return 0; }
i32 pair_L_from_h_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_D_from_n_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_M_from_n_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_B_from_n_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_y_from_s_4(const InkC*, FetStroke*, i32) { return _ucMinModels[0]; }
