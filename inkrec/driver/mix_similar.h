// The single-character rules between Hangul syllables and Latin letters.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// 10 x dy / dx, 32767 for an upright pair.
i32 get_10slope_in_2points(InkPoint a, InkPoint b);
// How far p lies right of the line through a with the tenfold slope.
i32 get_xdiff_from_line(i32 slope, InkPoint p, InkPoint a);
// 1 when a close Hangul first candidate meets a Latin letter in the list.
i32 FindSimialMixed(const RCCONTEXT* ctx, const RCRESULT* list);
i32 MixedPairwise(const RCCONTEXT* ctx, const InkC* ink, RCRESULT* list);
// Settles Hangul-Latin look-alikes in a single-character list.
i32 SimiarMixPairwise(RCCONTEXT* ctx, InkC* ink, RCRESULT* result);
u16 MixedPairOneStroke(const RCCONTEXT* ctx, const InkC* ink, RCRESULT* list);
u16 MixedPairTwoStroke(const RCCONTEXT* ctx, const InkC* ink, RCRESULT* list);
