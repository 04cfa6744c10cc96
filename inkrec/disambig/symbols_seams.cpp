// Until the symbol rules land, every one of them keeps the current decision
// and the bracket shape test sees no bracket.
#include "core/top20.h"
#include "disambig/symbols.h"

i32 pair_c_C_smallLB(FetStroke*) { return _ucMinModels[0]; }
i32 pair_SquareLB_from_c(FetStroke*) { return _ucMinModels[0]; }
i32 confirm_resampledBrackets(const RCCONTEXT*, const InkC*, CvtData*, FetStroke*, i32) { return 0; }
i32 pair_verticalbar_from_brackets(FetStroke*, i32) { return _ucMinModels[0]; }
i32 pair_1_from_RoundBracket(const RCCONTEXT*, FetStroke*) { return _ucMinModels[0]; }
i32 pair_comma_from_confused_char(const InkC*, FetStroke*) { return _ucMinModels[0]; }
// The real confirmation can answer 5 for a failed shape; this one passes the top through, so it
// rejects nothing.
i32 confirm_symbol_slash(FetStroke*) { return _ucMinModels[0]; }
i32 confirm_symbol_sharp(FetStroke*) { return _ucMinModels[0]; }
i32 confirm_symbol_question(FetStroke*) { return _ucMinModels[0]; }
i32 pair_colon_from_emark(FetStroke*) { return _ucMinModels[0]; }
i32 pair_colon_from_a1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_brokenbar_from_a1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_brokenbar_from_emark(FetStroke*) { return _ucMinModels[0]; }
i32 pair_invquestion_from_semicolon(FetStroke*) { return _ucMinModels[0]; }
i32 pair_colon_from_semicolon(FetStroke*) { return _ucMinModels[0]; }
i32 pair_semicolor_from_a1(FetStroke*) { return _ucMinModels[0]; }
i32 pair_semicolon_from_colon(FetStroke*) { return _ucMinModels[0]; }
