// One written character among Latin letters, digits and symbols, the
// accented European letters, Cyrillic and Vietnamese letters.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// Fills result (at most ctx.nCand entries); 1 when its first code is real.
// The mode fields of ctx are changed during the call and restored.
i32 zelRecognizeAlnum(RCCONTEXT* ctx, InkC* ink, RCRESULT* result);
// Post rules of the finished list; they swap codes, never distances.
void ChangeOrderDevPriority(const RCCONTEXT* ctx, RCRESULT* result, i16 strokes);
// Puts the other case of each Cyrillic letter right after it.
void CompleteCyrillicCase(const RCCONTEXT* ctx, RCRESULT* list);
