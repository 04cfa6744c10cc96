/*
 * Picks the real clock, in a file that linking can swap alone.
 */
#include "monotonic_clock.h"

SecondsClock supervisor_clock() { return monotonic_seconds; }
