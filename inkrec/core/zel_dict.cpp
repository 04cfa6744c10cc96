// Stand-in until the dictionary reader lands: no parsed view, no word found.
#include "core/zel_dict.h"

i32 zelCloseAllDict() { return 0; }

i32 zelCheckWordInDict(const RCCONTEXT*, const u16*) { return 0; }
