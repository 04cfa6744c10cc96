// Stand-ins until the recognisers behind the entry points land: they keep the
// candidate-count rule and answer no candidates.
#include "core/zel_entry.h"

u32 _zelRecogMode = 0;

void zelSetRecogMode(u32 mode) { _zelRecogMode = mode; }

i32 zelRecognizeOneChar(RCCONTEXT* ctx, const ZelInk*, RCRESULT* result) {
  ClampCandCount(ctx);
  result->nCand = 0;
  return 0;
}

i32 zelRecognizeSentence(RCCONTEXT* ctx, const ZelInk*, RCRESULT*, i32) {
  ClampCandCount(ctx);
  return 0;
}
