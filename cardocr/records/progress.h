// How a stage reports its share of the running recognition's progress: the
// driver hands it a function, which the stage calls with each step.
#pragma once
#include "records/krd_types.h"

using ProgressFn = void (*)(i32 n);

// A stage run on its own (tests, benchmarks) is handed no function.
inline void ReportProgress(ProgressFn progress, i32 n) {
  if (progress != nullptr) progress(n);
}
