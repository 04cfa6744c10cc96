#pragma once

// Whole seconds of the monotonic clock, or 0 when it cannot be read.
int monotonic_seconds();

// The clock the supervisor runs on. The product gives monotonic_seconds; a
// test build links a clock of its own here.
using SecondsClock = int (*)();
SecondsClock supervisor_clock();
