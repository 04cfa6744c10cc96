#include "word/bar_case.h"

#include "core/cand_list.h"
#include "core/char_class.h"
#include "core/char_post.h"
#include "core/rc_context.h"

namespace {

constexpr u16 kSpace = 0x20;
// How far behind the top the other bar may read and still tie with it.
constexpr i32 kBarTie = 50;

bool IsBar(u16 c) { return c == 'I' || c == 'l'; }

// Lower minus upper case letters among positions from..to-1 but skip, the
// bars and the letters whose two cases share a shape left out.
i32 CaseLean(const RCRESULT* results, i32 from, i32 to, i32 skip) {
  i32 lean = 0;
  for (i32 j = from; j < to; ++j) {
    if (j == skip || results[j].nCand < 1) continue;
    const u16 c = results[j].cand[0].code;
    if (IsBar(c) || HasSameShapeUpper(ToLower(c))) continue;
    if (IsLowerAlpha(c)) ++lean;
    if (IsUpperAlpha(c)) --lean;
  }
  return lean;
}

void DecideWord(RCRESULT* results, i32 from, i32 to, i32 limit) {
  // The first letter of a word may be a capital whatever follows it.
  for (i32 j = from + 1; j < to; ++j) {
    RCRESULT& r = results[j];
    if (r.nCand < 2 || !IsBar(r.cand[0].code)) continue;
    const u16 top = r.cand[0].code;
    const u16 other = top == 'I' ? 'l' : 'I';
    i16 at = 0;
    if (!InCandsResult(&r, other, &at) || r.cand[at].distance > r.cand[0].distance + kBarTie) continue;
    const i32 lean = CaseLean(results, from + 1, to, j);
    if ((lean > 0 && top == 'I') || (lean < 0 && top == 'l')) MakeFirstCand(&r, other, limit);
  }
}

// With one case asked the case change would turn the other case's bar into
// another letter (I into i, l into L): the asked case's bar, when it ties,
// is the reading.
void BarOfAskedCase(u16 asked, RCRESULT* results, i32 n, i32 limit) {
  const u16 other = asked == 'I' ? 'l' : 'I';
  for (i32 j = 0; j < n; ++j) {
    RCRESULT& r = results[j];
    i16 at = 0;
    if (r.nCand < 2 || r.cand[0].code != other || !InCandsResult(&r, asked, &at)) continue;
    if (r.cand[at].distance <= r.cand[0].distance + kBarTie) MakeFirstCand(&r, asked, limit);
  }
}

}  // namespace

void WORD_BarCaseByWord(u32 asked, RCRESULT* results, i32 n, i32 limit) {
  const u32 cases = asked & RM_LETTERS;
  if (cases == RM_LOWER || cases == RM_UPPER) BarOfAskedCase(cases == RM_LOWER ? 'l' : 'I', results, n, limit);
  if (cases != RM_LETTERS) return;
  i32 from = 0;
  for (i32 j = 0; j <= n; ++j) {
    if (j < n && !(results[j].nCand > 0 && results[j].cand[0].code == kSpace)) continue;
    DecideWord(results, from, j, limit);
    from = j + 1;
  }
}
