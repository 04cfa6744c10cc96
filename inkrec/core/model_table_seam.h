// The seam through which tools that build template tables try them in the
// engine before they are compiled in. The recognisers never call it; they
// read whatever GetModelTable and GestureModelTable hand out.
#pragma once
#include "core/model_table.h"

// While set, the engine reads `table` wherever it would read the built-in
// table `builtIn` (as GetModelTable or GestureModelTable first return it);
// null puts the built-in table back. False, and nothing changed, when builtIn
// is no built-in table or table fails validation. The table must stay alive
// while it is in place.
bool ReplaceModelTable(const ModelTable* builtIn, const ModelTable* table);
