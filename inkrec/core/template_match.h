// Single-character template matching: feature strokes against the template
// records of one table section, into the top-20 arrays and a candidate list.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/rc_context.h"
#include "core/types.h"

extern const u16 _SquareRootTbl[2];

// 1 when every input stroke's preclass is accepted by the template's mask.
i32 TestPreClass(const u16* pre, const u8* block, i32 n);
u16 newGetPrimitiveDist(const FetStroke* f, const u8* coords, i32 count);
u16 newEvalMatching(const FetStroke* f, i32 n, const u8* coords, u16 nBytes);
// Maps a case-shared template's code to the case the mode asks for.
i32 GetSharedModel(const RCCONTEXT* ctx, u16* code, u16 flags);
i32 newTestLetter(const RCCONTEXT* ctx, i32 kind, const FetStroke* f, i32 n, const u8* records, u16 count,
                  RCRESULT* out, i16 wide);
