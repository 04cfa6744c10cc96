// Letter size and case analysis, and the character classes it shares.
#pragma once
#include "pipeline/card_records.h"

void BaseLineAnalysis(LayoutContext* ctx);
// , - . : _
int IsPunc(u16 code);
