// Latin letters that take a cedilla or an ogonek below.
#pragma once
#include "core/types.h"

// The letter with its cedilla or ogonek, or 0 when base takes none.
u16 MarkedLetter(u16 base);
