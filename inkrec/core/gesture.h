// Editing gestures written as one stroke: backspace, space, Enter and the
// scratch-out. A template match is confirmed by shape tests so that a
// letter that resembles a gesture is not taken for one.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// Internal gesture codes the entry points turn into output.
constexpr u16 kGestureBackspace = 8;
constexpr u16 kGestureDelete = 12;
constexpr u16 kGestureEnter = 13;
constexpr u16 kGestureSpace = 32;

// The confirmed gesture code, 0 for none.
u16 zelRecognizeGesture(RCCONTEXT* ctx, InkC* ink);
u16 newTestGesture(const RCCONTEXT* ctx, FetStroke* f, i32 n, const u8* records, u16 count, RCRESULT* out, i16 wide);
u16 newEvalMatchingG(const FetStroke* f, i32 n, const u8* coords, u16 nBytes);
u16 GestureConfirm(u16 code, u16 flags, FetStroke* f);

// Shape tests of the first feature stroke.
i32 isGestureDelete(const FetStroke* f);
i32 isGestureUser1(FetStroke* f);
i32 IsRightAng(const FetStroke* f);
i32 IsVerticalEnter(const FetStroke* f);
i32 pair_halfcircle_from_circle(FetStroke* f, i32 mode);
