// Until the digit rules land, every one of them keeps the current decision.
#include "core/top20.h"
#include "disambig/digits.h"

// Returns the code now on top, so a caller that stores the answer changes nothing, and one that
// waits for another digit never sees it. digit_ones.cpp and digit_sevens.cpp define some of these
// same functions, and a program can link only one definition of each, so drop a line here when its
// real rule is linked in.
i32 pair_3_from_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_0_from_6_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_37_from_5_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_37_from_5_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_9_from_5_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_5_from_1_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_4_from_0_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_3_from_7_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_8_from_1_20(FetStroke*) { return _ucMinModels[0]; }
i32 pair_8_from_4_4(FetStroke*) { return _ucMinModels[0]; }
i32 pair_4_from_9_2_4(FetStroke*) { return _ucMinModels[0]; }
i32 confirm_numeric_8(FetStroke*) { return _ucMinModels[0]; }
// Row_2 takes a zero low byte as a rejection. With '2' on top this answer is nonzero, so the '2'
// stays.
i32 confirm_number_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_0_from_8_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_0_from_8_4(FetStroke*) { return _ucMinModels[0]; }
i32 pair_9_from_7_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_4_from_9_1_4(FetStroke*) { return _ucMinModels[0]; }
i32 pair_6_from_4_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_1_from_7_8(FetStroke*) { return _ucMinModels[0]; }
i32 pair_1_from_7_4(FetStroke*) { return _ucMinModels[0]; }
i32 pair_1_from_7_10(FetStroke*) { return _ucMinModels[0]; }
i32 pair_1_from_6_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_5_from_9_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_9_from_3_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_1_from_2_2(FetStroke*) { return _ucMinModels[0]; }
i32 pair_9_from_1_8(FetStroke*) { return _ucMinModels[0]; }
// The only rule here that also takes the ink; its signature must match digits.h or the caller will
// not link.
i32 pair_9_from_4_1(const InkC*, FetStroke*) { return _ucMinModels[0]; }
i32 pair_1_from_9_1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_9_from_1_10(FetStroke*) { return _ucMinModels[0]; }
