// Kana discriminators: each measures one or two strokes and answers the
// code the shape supports, or its code argument when it cannot decide.
// pair_<a>_from_<b> decides between the kana of UTF-16 codes a and b. All
// take the same arguments: the ink index (for measures on raw ink), the
// stroke boxes and source indexes, the feature records and the code argument.
#pragma once
#include "core/features.h"
#include "core/types.h"
#include "kana/kana_ink.h"

#define KANA_DISCRIMINATOR(name) u32 name(const InkCInd* ink, const CvtData* cvt, const FetStroke* fet, u32 code)

// Across the scripts.
KANA_DISCRIMINATOR(pair_3064_from_30d5);
KANA_DISCRIMINATOR(pair_3057_from_30ec);

// Hiragana.
KANA_DISCRIMINATOR(pair_305d_from_308b);
KANA_DISCRIMINATOR(pair_3044_from_306b);
KANA_DISCRIMINATOR(pair_305f_from_306a_1);
KANA_DISCRIMINATOR(pair_3086_from_308f);
KANA_DISCRIMINATOR(pair_3089_from_308d);
KANA_DISCRIMINATOR(pair_308c_from_308f);
KANA_DISCRIMINATOR(pair_3066_from_3072);
KANA_DISCRIMINATOR(pair_3044_from_308a);
KANA_DISCRIMINATOR(pair_3064_from_308d);
KANA_DISCRIMINATOR(pair_306c_from_3081);
KANA_DISCRIMINATOR(pair_3066_from_3068);
KANA_DISCRIMINATOR(pair_304a_from_3080);
KANA_DISCRIMINATOR(pair_305d_from_308d);
KANA_DISCRIMINATOR(pair_3061_from_3092);
KANA_DISCRIMINATOR(pair_305f_from_306a_2);
KANA_DISCRIMINATOR(pair_3059_from_3061);
KANA_DISCRIMINATOR(pair_308b_from_3090);
KANA_DISCRIMINATOR(pair_3061_from_3089);
KANA_DISCRIMINATOR(pair_3055_from_3092);
KANA_DISCRIMINATOR(pair_304d_from_3082);
KANA_DISCRIMINATOR(pair_304d_from_307e);
KANA_DISCRIMINATOR(pair_307e_from_3082);
KANA_DISCRIMINATOR(pair_308b_from_308d);
KANA_DISCRIMINATOR(pair_306d_from_308c);
KANA_DISCRIMINATOR(pair_3055_from_3061);
KANA_DISCRIMINATOR(pair_3046_from_3089);
KANA_DISCRIMINATOR(pair_304f_from_3093);
KANA_DISCRIMINATOR(pair_3064_from_309d);
KANA_DISCRIMINATOR(pair_304f_from_3057);
KANA_DISCRIMINATOR(pair_3064_from_3078);
KANA_DISCRIMINATOR(pair_3055_from_3088);
