// The best-first segmentation search of one mixed-script word.
#pragma once
#include "word/mixed.h"

// Fills up to 20 slots with the best segmentations, best first; the
// number kept (the fallback path when the search keeps none, and 0 when a
// character of that path has no reading).
i32 MIXPATH_SearchWord(MCELL* cells, i32 n, MIXPATHSLOT* slots);
