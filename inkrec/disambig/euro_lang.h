// Language filter over the top-20 arrays.
#pragma once
#include "core/rc_context.h"
#include "core/types.h"

void EuroCharFilteringByLang(const RCCONTEXT* ctx, u16* codes, u16* distances, u16* flags);
