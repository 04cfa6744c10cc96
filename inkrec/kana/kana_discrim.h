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

// Katakana.
KANA_DISCRIMINATOR(pair_30c4_from_30ef);
KANA_DISCRIMINATOR(pair_30cf_from_30eb);
KANA_DISCRIMINATOR(pair_30bb_from_30d2);
KANA_DISCRIMINATOR(pair_30c1_from_30e2);
KANA_DISCRIMINATOR(pair_30af_from_30b1_1);
KANA_DISCRIMINATOR(pair_30c6_from_30e9);
KANA_DISCRIMINATOR(pair_30bb_from_30e4);
KANA_DISCRIMINATOR(pair_30ca_from_30e4);
KANA_DISCRIMINATOR(pair_30af_from_30b1_2);
KANA_DISCRIMINATOR(pair_30b9_from_30f1);
KANA_DISCRIMINATOR(pair_30a2_from_30d5);
KANA_DISCRIMINATOR(pair_30b9_from_30cc_30de_1);
KANA_DISCRIMINATOR(pair_30a6_from_30e9);
KANA_DISCRIMINATOR(pair_30c1_from_30f2);
KANA_DISCRIMINATOR(pair_30e6_from_30f1);
KANA_DISCRIMINATOR(pair_30af_from_30bd);
KANA_DISCRIMINATOR(pair_30a2_from_30de_1);
KANA_DISCRIMINATOR(pair_30ca_from_30e1);
KANA_DISCRIMINATOR(pair_30a2_from_30de_2);
KANA_DISCRIMINATOR(pair_30af_from_30ef);
KANA_DISCRIMINATOR(pair_30cb_from_30f3);
KANA_DISCRIMINATOR(pair_30b3_from_30e6);
KANA_DISCRIMINATOR(pair_30ab_from_30e4);
KANA_DISCRIMINATOR(pair_30d8_from_30fd);
KANA_DISCRIMINATOR(pair_30a8_from_30f1_1);
KANA_DISCRIMINATOR(pair_30a8_from_30f1_2);
KANA_DISCRIMINATOR(pair_30c1_from_30c6);
KANA_DISCRIMINATOR(pair_30b1_from_30c1);
KANA_DISCRIMINATOR(pair_30ad_from_30c1);
KANA_DISCRIMINATOR(pair_30bd_from_30ea_1);
KANA_DISCRIMINATOR(pair_30b9_from_30cc_30de_2);
KANA_DISCRIMINATOR(pair_30bd_from_30ea_2);
