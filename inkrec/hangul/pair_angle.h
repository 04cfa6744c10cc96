// Directions, turns and aspect restore shared by the Hangul preprocessing,
// vowel search and pair rules. Directions are degrees counter-clockwise from
// +x with y taken upward, in 5-degree steps.
#pragma once
#include "core/ink.h"
#include "core/ink_rect.h"
#include "core/types.h"

// kind 1 reads {u8 x, u8 y} points, kind 2 {u16 x, u16 y}; any other kind
// answers 270, as do two equal points.
i16 PAIR_TwoPtAngle(const void* a, const void* b, i16 kind);
// Turn at b; a turn of more than 180 one way folds to a positive value.
i16 PAIR_ThreePtAngle(const u16 a[2], const u16 b[2], const u16 c[2]);
i16 PAIR_ThreePtAngleB(const u8 a[2], const u8 b[2], const u8 c[2]);
// Angle between the arms a-b and c-b, 0..359 (a straight line gives 180).
i16 PAIR_DirectionAngle(const u8 a[2], const u8 b[2], const u8 c[2]);

// Gives a sample normalised into a square frame back the proportions of the
// written box, keeping the larger extent.
void RestoreOrgXYScaleB(u8 points[][2], i16 n, const InkRect* box);
void RestoreOrgXYScale(i16 points[][2], i16 n, const InkRect* box);
