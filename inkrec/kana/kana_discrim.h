// Kana discriminators: each measures one or two strokes and answers the
// code the shape supports, or its code argument when it cannot decide.
// pair_<a>_from_<b> decides between the kana of UTF-16 codes a and b.
#pragma once
#include "core/features.h"
#include "core/types.h"
#include "kana/kana_ink.h"

// Across the scripts.
u32 pair_3064_from_30d5(const CvtData* cvt, const FetStroke* fet, u32 code);
u32 pair_3057_from_30ec(const CvtData* cvt, const FetStroke* fet, u32 code);
