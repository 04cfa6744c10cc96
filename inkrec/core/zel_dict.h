// The stroke-model engine's view of the word dictionary.
#pragma once
#include "core/rc_context.h"
#include "core/types.h"

i32 zelCloseAllDict();
// 1 when the word is in the main dictionary.
i32 zelCheckWordInDict(const RCCONTEXT* ctx, const u16* word);
