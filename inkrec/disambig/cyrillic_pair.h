// Cyrillic pairwise dispatch: re-decides a Cyrillic top of the top-20 arrays,
// and the shape rules it runs on look-alike Cyrillic letters.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// May rewrite entry 0 of the three top-20 arrays and resample _cvtData; 1.
i32 CyrillicPairWiseRecognition(RCCONTEXT* ctx, InkC* ink, FetStroke* f);

// Rules on the 12-point feature records S1..S4 (f[0]..f[3]); n is the stroke
// count, top the current decision. Each answers a code or the top.
i32 pair_044f_from_043c_1(FetStroke* f);
i32 pair_043b_from_044f_1(FetStroke* f);
i32 pair_0409_from_040a(FetStroke* f, i32 n, i32 top);
i32 pair_0406_from_0408(FetStroke* f, i32 n, i32 top);
i32 pair_0413_from_0422(FetStroke* f, i32 top);
i32 pair_043f_from_0440_2(FetStroke* f, i32 top);
i32 pair_043f_from_0440_1(FetStroke* f);
i32 pair_0433_from_0440_1(FetStroke* f, i32 top);
i32 pair_0433_from_0440_2(FetStroke* f, i32 top);
i32 pair_0423_from_0425(FetStroke* f);
i32 pair_042c_from_044a_1(FetStroke* f);
i32 pair_043a_from_0445_2(FetStroke* f);
i32 pair_0445_from_043a_2(FetStroke* f);
i32 pair_0417_from_0408_0406(FetStroke* f, i32 n, i32 top);
i32 pair_0415_from_0404(FetStroke* f, i32 n, i32 top);
i32 pair_0415_from_0421(FetStroke* f);
i32 pair_0435_from_0441(FetStroke* f);
i32 pair_0430_from_0441(FetStroke* f, i32 n, i32 top);
i32 pair_041d_from_0410(FetStroke* f);
i32 pair_041f_from_041d(FetStroke* f);
i32 pair_0490_from_0403(FetStroke* f, i32 n, i32 top);
i32 pair_0407_from_0401(FetStroke* f, i32 n, i32 top);
i32 IsLineLike(FetStroke* f);
i32 pair_0408_from_0417(FetStroke* f, i32 n, i32 top);
i32 pair_0433_from_0442_1(FetStroke* f);
i32 pair_0447_from_0438(FetStroke* f);
i32 pair_0443_from_0447(FetStroke* f);
i32 pair_0443_from_0446(FetStroke* f, i32 def);
i32 pair_0423_from_0437(FetStroke* f);
i32 pair_0430_from_0438(FetStroke* f);
i32 confirm_043a_1(FetStroke* f);
i32 pair_0436_from_0442_1(FetStroke* f, i32 top);
i32 confirm_0436_0442_0448_0449_1(FetStroke* f, i32 top);
i32 pair_041f_from_045b(FetStroke* f);
i32 pair_0402_from_040b_2(FetStroke* f, i32 top);
i32 pair_0402_from_040b_3(FetStroke* f, i32 top);

// Rules on the first stroke of the buffer resampled to 24 points; 0 when the
// buffer does not hold one.
i32 pair_0433_from_0427_1(const CvtData* d);
i32 pair_0438_from_043f_1(const CvtData* d);
i32 pair_043f_from_043d_1(const CvtData* d);
i32 pair_0446_from_0447(const CvtData* d);
i32 pair_0418_from_0426(const CvtData* d);
i32 confirm_044b_1(const CvtData* d);
i32 confirm_0438_043d_043f_044b_1(FetStroke* f, const CvtData* d);

// Rules that refine the feature points of the first stroke on its ink, found
// through the source indexes of d; def when the ink does not fit d.
i32 GetZigzagTurns(const InkC* ink, const CvtData* d, FetStroke* f, i32 out[6]);
i32 pair_0448_from_0442(const InkC* ink, const CvtData* d, FetStroke* f, i32 def);
i32 pair_0448_from_0436(const InkC* ink, const CvtData* d, FetStroke* f, i32 def);
i32 pair_0442_from_0436(const InkC* ink, const CvtData* d, FetStroke* f, i32 def);
// 0 when the ink does not fit d.
i32 pair_0437_from_0434(const InkC* ink, const CvtData* d, FetStroke* f);
i32 pair_0434_from_0443_1(const InkC* ink, const CvtData* d, i32 def);

// Yes/no tests on the last stroke of the stroke buffer.
i32 IsTwist(const CvtData* d);
i32 IsZigzag(const CvtData* d);
i32 confirm_04ae(const CvtData* d);
