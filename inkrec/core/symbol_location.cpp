// Punctuation placed by where its ink lies in the writing area: a short
// stroke high up is an apostrophe, low down a comma, and so on.
#include "core/symbol_location.h"
#include "core/char_class.h"
#include "core/engine_state.h"
#include "core/geometry.h"
#include "core/int_math.h"

namespace {

constexpr u16 kApostrophe = 0x27;
constexpr u16 kComma = 0x2C;
constexpr u16 kMiddleDot = 0x00B7;
constexpr u32 kSymbolByLocation = 0x8000;

}  // namespace

u16 zelSymbolOfLocation(const RCCONTEXT* ctx, u16 code, const InkRect* box, const InkRect* area) {
  const i32 areaH = to_i16(area->bottom + 1 - area->top);
  const i32 boxH = to_i16(box->bottom + 1 - box->top);
  const i32 low = to_i16(box->bottom - area->top);
  if (areaH <= 14 || code < 39 || code > 125) return 0;
  switch (code) {
    case 0x27:
    case 0x29:
    case 0x2C:
    case 0x2F:
    case 0x31:
    case 0x3E:
    case 0x5D:
    case 0x6C:
    case 0x7C:
    case 0x7D: {
      if (areaH <= 4 * boxH) return (code == kApostrophe || code == kComma) ? 5 : 0;
      // Ending in the upper half of the area: an apostrophe.
      const u16 c = areaH > 2 * low ? kApostrophe : kComma;
      const bool symbols = (ctx->nRecMode & RM_ANY_SYMBOL) || (ctx->nMixMode & 0x3);
      return symbols ? c : 0;
    }
    case 0x28:
    case 0x3C:
    case 0x7B: return (areaH <= 4 * boxH || areaH <= 2 * low) ? 0 : kApostrophe;
    case 0x5C: return (areaH <= 4 * boxH || areaH <= 2 * low) ? 0 : 0x60;
    case 0x2D: return 3 * (box->top - area->top) <= 2 * areaH ? 0 : 0x5F;
    case 0x2E:
      if (!IsSameMode(ctx, kMiddleDot)) return 0;
      return 5 * low >= 3 * areaH ? 0 : kMiddleDot;
    case 0x60: return 5 * areaH >= 8 * boxH ? 0 : 0x5C;
    default: return 0;
  }
}

void ConfirmSymbolByLocation(RCCONTEXT* ctx, RCRESULT* result, const ZelInk* ink) {
  if (ctx == nullptr || result == nullptr || ink == nullptr || result->nCand <= 0) return;
  const InkRect box = ZelInkBox(ink, 0, ink->nPoints);
  const u16 s = zelSymbolOfLocation(ctx, result->cand[0].code, &box, &_rtWritingArea);
  if (s == 0) return;
  if (s == kEmptyCode) {
    if (result->nCand >= 2) MakeFirstCand(result, result->cand[1].code, ctx->nCand);
    return;
  }
  // The location option counts as the symbol class for this test.
  const u32 mode = ctx->nRecMode;
  if (mode & kSymbolByLocation) ctx->nRecMode |= RM_SYMBOL;
  const i32 allowed = IsSameMode(ctx, s);
  ctx->nRecMode = mode;
  if (allowed) MakeFirstCand(result, s, ctx->nCand);
}
