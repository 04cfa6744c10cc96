// Jaso recognition: for every vowel hypothesis, the vowel, the initial and
// the final consonant are matched against the jaso models and the results
// written into the hypothesis.
#pragma once
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "hangul/jung_cand.h"
#include "hangul/prep.h"

// 1, or 0 when the work records cannot be had.
i16 MAIN_JasoRecognition(InkC* ink, RCCONTEXT* rc);
// work points at two records: the normalised jaso and its resampled points.
i16 MAIN_JungsungRecognition(RCCONTEXT* rc, PREPDATA* rec, JASOSAMPLE* work, JUNGCAND* j);
i16 MAIN_ChosungRecognition(InkC* ink, RCCONTEXT* rc, PREPDATA* rec, JASOSAMPLE* work, JUNGCAND* j);
i16 MAIN_JongsungRecognition(InkC* ink, RCCONTEXT* rc, PREPDATA* rec, JASOSAMPLE* work, JUNGCAND* j);
