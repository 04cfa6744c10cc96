// Digit discriminators: each tells a digit from its look-alike by the shape of
// the feature strokes. confirm_numeric_8 answers 5 to reject an '8',
// confirm_number_2 answers 0 to reject a '2'.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

i32 pair_3_from_1(FetStroke* f);
i32 pair_0_from_6_1(FetStroke* f);
i32 pair_37_from_5_1(FetStroke* f);
i32 pair_37_from_5_2(FetStroke* f);
i32 pair_9_from_5_2(FetStroke* f);
i32 pair_5_from_1_1(FetStroke* f);
i32 pair_4_from_0_2(FetStroke* f);
i32 pair_3_from_7_2(FetStroke* f);
i32 pair_8_from_1_20(FetStroke* f);
i32 pair_8_from_4_4(FetStroke* f);
i32 pair_4_from_9_2_4(FetStroke* f);
i32 confirm_numeric_8(FetStroke* f);
i32 confirm_number_2(FetStroke* f);
i32 pair_0_from_8_2(FetStroke* f);
i32 pair_0_from_8_4(FetStroke* f);
i32 pair_9_from_7_1(FetStroke* f);
i32 pair_4_from_9_1_4(FetStroke* f);
i32 pair_6_from_4_2(FetStroke* f);
i32 pair_1_from_7_8(FetStroke* f);
i32 pair_1_from_7_4(FetStroke* f);
i32 pair_1_from_7_10(FetStroke* f);
i32 pair_1_from_6_2(FetStroke* f);
i32 pair_5_from_9_2(FetStroke* f);
i32 pair_9_from_3_1(FetStroke* f);
i32 pair_1_from_2_2(FetStroke* f);
i32 pair_9_from_1_8(FetStroke* f);
i32 pair_9_from_4_1(const InkC* ink, FetStroke* f);
i32 pair_1_from_9_1(FetStroke* f);
i32 pair_9_from_1_10(FetStroke* f);
