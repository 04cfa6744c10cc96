// Flag words of built templates: case-shared shapes (bit 7), look-alikes
// the mixed-class shape penalty examines (bit 6) and the pairwise selector
// bits 0..6, set where a look-alike's template lies near.
#pragma once
#include <vector>

#include "source_data.h"
#include "template_builder.h"

namespace strokes {

// Sets the flags of every template in tables; look-alikes are searched in
// all tables of the same library.
void SetFlagWords(const FlagRules& rules, std::vector<BuiltTable>* tables);

}  // namespace strokes
