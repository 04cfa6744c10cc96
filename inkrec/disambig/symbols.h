// Symbol and bracket discriminators. confirm_resampledBrackets resamples the
// ink into the engine stroke buffer and answers the bracket shape it sees
// ('(', '[', '{', '<') or 0; pair_c_C_smallLB and pair_SquareLB_from_c write
// their 'c' into the top themselves.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

i32 pair_c_C_smallLB(FetStroke* f);
i32 pair_SquareLB_from_c(FetStroke* f);
i32 confirm_resampledBrackets(const RCCONTEXT* ctx, const InkC* ink, CvtData* d, FetStroke* f, i32 closing);
i32 pair_verticalbar_from_brackets(FetStroke* f, i32 code);
i32 pair_1_from_RoundBracket(const RCCONTEXT* ctx, FetStroke* f);
i32 pair_comma_from_confused_char(const InkC* ink, FetStroke* f);
i32 confirm_symbol_slash(FetStroke* f);
i32 confirm_symbol_sharp(FetStroke* f);
i32 confirm_symbol_question(FetStroke* f);
i32 pair_colon_from_emark(FetStroke* f);
i32 pair_colon_from_a1(FetStroke* f);
i32 pair_brokenbar_from_a1(FetStroke* f);
i32 pair_brokenbar_from_emark(FetStroke* f);
i32 pair_invquestion_from_semicolon(FetStroke* f);
i32 pair_colon_from_semicolon(FetStroke* f);
i32 pair_semicolor_from_a1(FetStroke* f);
i32 pair_semicolon_from_colon(FetStroke* f);
