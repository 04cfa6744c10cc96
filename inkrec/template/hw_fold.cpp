// The final folding of an answer to capitals, small letters and full-width
// forms, as the special codes of the request ask; folding can make equal
// codes, which are then kept once.
#include "template/hw_post.h"

namespace {

// Rewrites the codes of an answer list in place: first to one letter case, then to full-width
// forms, with a removal of repeats after each rewrite. HWX_FoldCaseWidth asks the model, mode and
// sub-language which folds are on and passes the shrinking count from step to step.
constexpr u32 kFullWidthShift = 0xFEE0;

struct WidthPair {
  u16 narrow;
  u16 wide;
};
constexpr WidthPair kFullWidthExtras[] = {
    {0x0020, 0x3000}, {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2},
    {0x00AF, 0xFFE3}, {0x00A6, 0xFFE4}, {0x00A5, 0xFFE5}, {0x20A9, 0xFFE6},
};

u16 Code(u32 e) { return static_cast<u16>(e & 0xFFFFu); }
// The high half of the entry survives a change of code.
void SetCode(u32* e, u32 code) { *e = (*e & 0xFFFF0000u) | code; }

}  // namespace

void HWX_ToUpperAscii(u32* entries, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    const u16 c = Code(entries[i]);
    if (c >= 'a' && c <= 'z') SetCode(&entries[i], c - 'a' + 'A');
  }
}

void HWX_ToLowerAscii(u32* entries, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    const u16 c = Code(entries[i]);
    if (c >= 'A' && c <= 'Z') SetCode(&entries[i], c - 'A' + 'a');
  }
}

void HWX_ToFullWidth(u32* entries, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    const u16 c = Code(entries[i]);
    if (c >= 0x21 && c <= 0x7E) {
      // Moves 0x21 to 0x7E onto 0xFF01 to 0xFF5E, so 'A' (0x41) becomes 0xFF21.
      SetCode(&entries[i], c + kFullWidthShift);
      continue;
    }
    for (const WidthPair& p : kFullWidthExtras) {
      if (p.narrow == c) SetCode(&entries[i], p.wide);
    }
  }
}

i32 HWX_DedupCodes(u32* entries, i32 n) {
  if (entries == nullptr || n < 1) return 0;
  i32 kept = 1;
  for (i32 i = 1; i < n; ++i) {
    bool seen = false;
    // Whole entries are compared, so equal codes with different high halves both stay.
    for (i32 k = 0; k < kept && !seen; ++k) seen = entries[k] == entries[i];
    if (!seen) entries[kept++] = entries[i];
  }
  // The freed tail is zeroed so that no stale codes remain behind the new count.
  for (i32 i = kept; i < n; ++i) entries[i] = 0;
  return kept;
}

i32 HWX_FoldCaseWidth(HWXCandidate* entries, i32 n, const HWXContext* context) {
  if (entries == nullptr || context == nullptr || context->model == nullptr) return n;
  const HWTemplateModel* m = context->model;
  // Capitals win when both case folds are on. The list a, A, b becomes A, B and a zero, with count
  // 2.
  if (HWX_IsUpperFoldOn(m, context->mode, context->subLang) != 0) {
    HWX_ToUpperAscii(entries, n);
    n = HWX_DedupCodes(entries, n);
  } else if (HWX_IsLowerFoldOn(m, context->mode, context->subLang) != 0) {
    HWX_ToLowerAscii(entries, n);
    n = HWX_DedupCodes(entries, n);
  }
  // Width comes last because the case folds recognise only ASCII letters and would pass over
  // full-width ones.
  if (HWX_IsWidthFoldOn(m, context->mode, context->subLang) != 0) {
    HWX_ToFullWidth(entries, n);
    n = HWX_DedupCodes(entries, n);
  }
  return n;
}
