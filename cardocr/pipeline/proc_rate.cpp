/*
 * Keeps the shared progress count and grows it, clamped at 98.
 */
#include "pipeline/proc_rate.h"

#include <algorithm>

std::atomic<i16> g_sProcRate{0};

void AdvanceProcRate(i32 n) {
  const i16 rate = g_sProcRate.load();
  if (rate < 98) g_sProcRate.store(static_cast<i16>(std::min(rate + n, 98)));
}
