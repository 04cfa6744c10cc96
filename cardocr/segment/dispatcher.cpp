// Chooses one cutting rule for a box by its best code, its notch counts and
// its height class, and passes the rule's trace code on.
#include "segment/seg_frame.h"
#include "segment/splitter.h"

namespace {

constexpr i32 kSmallHeight = 48;
// Rules hand pieces back to the dispatcher; a left piece comes back at the
// same index, narrower each time. This bounds the nesting for any ink.
constexpr i32 kMaxNesting = 64;
thread_local i32 nesting = 0;

struct Nested {
  Nested() { nesting++; }
  ~Nested() { nesting--; }
};

struct Reading {
  u16 code;
  i32 T, B;
};

Reading Reread(SplitContext* ctx, i32 index) {
  EngCharRecogSeg(ctx, &ctx->items[index]);
  const CharRecogRecord* rec = ctx->recogRecord;
  return {ctx->items[index].code[0], rec->downCount, rec->upCount};
}

using Rule = i32 (*)(SplitContext*, i32);

struct LetterRule {
  char code;
  Rule small;
  Rule large;
};

// Letters whose touching pairs have a rule of their own (at most two notches
// on each side).
constexpr LetterRule kLetterRules[] = {
    {'W', SegChar_Sw, SegChar_Lw},       {'b', SegChar_SbhkS, SegChar_SbhkL}, {'h', SegChar_SbhkS, SegChar_SbhkL},
    {'k', SegChar_SbhkS, SegChar_SbhkL}, {'n', SegChar_SnS, SegChar_SnL},     {'U', SegChar_LUS, SegChar_LUL},
    {'d', SegChar_SdS, SegChar_SdL},     {'N', SegChar_LNS, SegChar_LNL},     {'H', SegChar_LHS, SegChar_LHL},
    {'R', SegChar_LRS, SegChar_LRL},
};

bool Usable(const SplitContext* ctx, i32 index) {
  return ctx != nullptr && ctx->items != nullptr && ctx->image != nullptr && ctx->recogContext != nullptr &&
         ctx->recogRecord != nullptr && ctx->recogContext->image != nullptr && ctx->stride > 0 && index >= 0 &&
         index == ctx->count - 1;
}

// Steps after the letter rules: the generic choice by the notch counts.
i32 GenericChoice(SplitContext* ctx, i32 index, bool small, i32 T, i32 B, i32 b) {
  if (T <= 2 && B <= 2) return small ? SegChar_22S(ctx, index) : SegChar_22L(ctx, index);
  if (T > 2 && B == 0) return small ? SegChar_UpZero_S(ctx, index) : b;
  if (T == 0) return small ? SegChar_DownZero_S(ctx, index) : SegChar_DownZero_L(ctx, index);
  if (T <= 1 || B <= 1 || !small) return small ? SegChar_Other_S(ctx, index) : SegChar_Other_L(ctx, index);
  const i32 r = SegmentW(ctx);
  return r > 0 ? r : SegChar_Other_S(ctx, index);
}

}  // namespace

i32 SegmentEngChar(SplitContext* ctx, i32 index) {
  if (index > kSplitItemCapacity - 2 || !Usable(ctx, index) || nesting >= kMaxNesting) return -1;
  const Nested nested;
  Reading r = Reread(ctx, index);
  const BoundBox& box = ctx->items[index].box;
  const i32 w = box.right - box.left - 1, h = box.bottom - box.top - 1;
  const bool small = h <= kSmallHeight;
  if (r.T > 11 || r.B > 11) {
    ctx->items[index].conf = 0;
    return 0;
  }
  if (r.T == 0 && r.B == 0) {
    if (!small) return 1;
    if (2 * w > h && r.code == 'L') {
      Segment_L(ctx);
      return 100;
    }
    const i32 cut = Segment_NoPoint(ctx, index);
    return cut > 0 ? cut : 1;
  }

  i32 b = 0;
  if (small && r.T <= 3 && r.B <= 3) {
    b = SegChar_FirstRoundSmall(ctx, index);
    if (b > 0) return b;
    r = Reread(ctx, index);
  }
  if (r.code == 'm') {
    if (r.T > 3 || r.B > 3) return GenericChoice(ctx, index, small, r.T, r.B, b);
    b = small ? SegChar_SmS(ctx, index) : SegChar_SmL(ctx, index);
    if (b > 0) return b;
    r = Reread(ctx, index);
  }
  if (r.code == 'M') {
    if (r.T > 3 || r.B > 2) return GenericChoice(ctx, index, small, r.T, r.B, b);
    b = small ? SegChar_LmS(ctx, index) : SegChar_LmL(ctx, index);
    if (b > 0) return b;
    r = Reread(ctx, index);
  }
  if (r.T <= 2 && r.B <= 2) {
    for (const LetterRule& rule : kLetterRules)
      if (r.code == static_cast<u8>(rule.code)) return small ? rule.small(ctx, index) : rule.large(ctx, index);
  }
  return GenericChoice(ctx, index, small, r.T, r.B, b);
}
