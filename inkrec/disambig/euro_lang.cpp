// Stand-in until the language tables land: every candidate passes.
#include "disambig/euro_lang.h"

void EuroCharFilteringByLang(const RCCONTEXT*, u16*, u16*, u16*) {}
