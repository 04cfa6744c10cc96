/*
 * Holds a progress counter that grows by steps and stops at 98.
 */
#include "pipeline/frontend_records.h"

i16 g_sProcRate = 0;

void AdvanceProcessRate(i32 n) {
  if (g_sProcRate >= 98) return;
  const i32 v = g_sProcRate + n;
  g_sProcRate = static_cast<i16>(v > 98 ? 98 : v);
}
