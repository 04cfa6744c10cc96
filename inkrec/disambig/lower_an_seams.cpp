// Until the lower-case letter rules a to n land, every one of them keeps the
// current decision: a code rule answers the top, a penalty rule answers 0.
#include "core/top20.h"
#include "disambig/lower_an.h"

// Answers each pair question with the code now in place 0 of the shared top-20 array, or with a
// zero penalty, without reading the arguments. The array is read at the call, so an earlier
// replacement of the top shows in the next answer. With 'x' on top, a rule for 'a' and 'n' still
// answers 'x'. The rule files define the same functions, so a program can link only one definition
// of each.
i32 pair_a_from_n_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_u_from_a_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_a_from_u_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_a_from_q(FetStroke*) { return _ucMinModels[0]; }
i32 pair_d_from_a_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_c_from_a_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_a_from_d_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_f_from_t_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_F_from_f_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_g_from_f_1(FetStroke*) { return _ucMinModels[0]; }
i32 confirm_y_resampled(CvtData*) { return _ucMinModels[0]; }
i32 pair_q_from_g_1(FetStroke*) { return _ucMinModels[0]; }
// Leaves the shared _cvtData buffer as it was, since no ink is resampled here.
i32 pair_g_from_s_1_resampled(const RCCONTEXT*, const InkC*, FetStroke*) { return _ucMinModels[0]; }
i32 pair_h_from_a_5(FetStroke*) { return _ucMinModels[0]; }
i32 pair_k_from_h_6(CvtData*) { return _ucMinModels[0]; }
i32 pair_n_from_h_2(FetStroke*) { return _ucMinModels[0]; }
// The caller's code is not answered, even when capitals are asked.
i32 pair_u_from_n_1(const RCCONTEXT*, FetStroke*, i32) { return _ucMinModels[0]; }
i32 pair_h_from_k_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_r_from_h_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_b_from_h_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_i_from_j_1(FetStroke*) { return _ucMinModels[0]; }
// A distance, not a letter: answering the top here would turn 'k' into a penalty of 107.
i32 PAIR_confirm_2stk_k(FetStroke*) { return 0; }
i32 pair_e_from_l(FetStroke*) { return _ucMinModels[0]; }
i32 pair_c_from_l_3(FetStroke*) { return _ucMinModels[0]; }
i32 pair_h_from_n_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_p_from_n_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_r_from_n_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_k_from_n_5(CvtData*) { return _ucMinModels[0]; }
i32 pair_m_from_n_6(FetStroke*) { return _ucMinModels[0]; }
