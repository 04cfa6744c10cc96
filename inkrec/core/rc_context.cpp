/*
 * Clamps the candidate count in place; zero passes through unchanged.
 */
#include "core/rc_context.h"

#include "core/int_math.h"

void ClampCandCount(RCCONTEXT* ctx) {
  const i16 n = to_i16(ctx->nCand);
  if (n > 20)
    ctx->nCand = 20;
  else if (n < 0)
    ctx->nCand = 1;
}
