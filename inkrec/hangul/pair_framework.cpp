// The consonant pair rules of a syllable: picks the rule for each close
// candidate and moves the code it decides for forward.
#include "hangul/jaso_stages.h"
#include "hangul/pair_rules.h"

// Re-ranks a short candidate list in place by testing pairs of consonants that resemble each
// other. PAIR_ConsonantRules counts the live entries, stores the prepared ink in _pudPdata and has
// Judge look at the top entry, and at the second when its score is close. Judge runs the pair
// tests for that entry's code and collects the winner and the codes it beat. PAIR_MakeGoodCand
// then moves the winner up and adds the penalty to the beaten codes. _pudPdata has to be set
// before Judge runs, because PAIR_DistinctJiut1GG2 reads its ink from there and not from a
// parameter.
const PREPDATA* _pudPdata = nullptr;

// Looks only below entry i, so judging the second candidate does not find the one ranked above it.
i16 PAIR_ExistInCand(const HANGULCAND* list, i16 n, i16 i, u16 code) {
  for (i32 k = i + 1; k < n && k < 4; ++k)
    if (list[k].code == code) return 1;
  return 0;
}

// rivals[0] holds the number of rivals and the codes follow from index 1. With scores 10, 30, 50
// and the third code promoted to place 0, the scores become 10, 10, 30.
void PAIR_MakeGoodCand(HANGULCAND list[4], i16* n, i16 i, u16 code, const u16 rivals[], u8 done[4]) {
  if (i < 0 || i >= *n || *n > 4) return;
  bool placed = false;
  // A code already at or above place i is not moved; only the penalties below apply.
  for (i32 k = 0; k <= i; ++k)
    if (list[k].code == code) placed = true;
  if (!placed) {
    i32 j = i + 1;
    while (j < *n && list[j].code != code) ++j;
    const bool found = j < *n;
    // An unlisted code takes a new slot while there is room; in a full list it replaces the fourth
    // entry.
    if (!found) j = *n < 3 ? *n : 3;
    const HANGULCAND top{code, found ? list[j].aux : u16{0}, list[i].score};
    // Moved entries keep their own scores; the promoted code takes the score
    // of its place.
    for (i32 k = j; k > i; --k) {
      list[k].code = list[k - 1].code;
      list[k].aux = list[k - 1].aux;
      list[k].score = list[k - 1].score;
      // The flags travel with their entries, so a penalised code stays marked at its new place.
      done[k] = done[k - 1];
    }
    list[i] = top;
    done[i] = 0;
    if (!found && *n < 4) ++*n;
  }
  for (i32 r = 1; r <= rivals[0]; ++r)
    for (i32 k = i; k < *n; ++k)
      if (!done[k] && list[k].code == rivals[r]) {
        list[k].score = static_cast<i16>(list[k].score + kPairRivalPenalty);
        done[k] = 1;
      }
}

namespace {

// The rule verdicts on one candidate and the rivals they decided against.
struct Verdict {
  u16 code = 0;
  u16 rivals[3] = {0, 0, 0};

  // Records r from the pair {x, y}; true when r names the other code, which
  // ends a two-step row.
  bool Take(u16 r, u16 self, u16 x, u16 y) {
    code = r;
    // Only a decided result names a rival. The bound keeps the count and two codes inside the
    // three-element array.
    if ((r & kPairDecided) != 0 && rivals[0] < 2) {
      const u16 decided = r & kPairCodeMask;
      rivals[++rivals[0]] = decided == x ? y : x;
    }
    return (r & kPairCodeMask) != self;
  }
};

Verdict Judge(const InkC* ink, const JASOSAMPLE* t, const HANGULCAND* list, i16 n, i16 i, i8 first) {
  Verdict v;
  const u16 c = list[i].code;
  const u16 aux = list[i].aux;
  const i32 s = t->nStrokes;
  const auto present = [&](u16 code) { return PAIR_ExistInCand(list, n, i, code) != 0; };
  switch (c) {
    case kConGiyuk:
      if (s != 1) break;
      // When this test names ㄴ the row ends; when ㄱ stands, ㄹ is tried as well.
      if (present(kConNiun) && v.Take(PAIR_DistinctGiyuk_Niun(t, c), c, kConGiyuk, kConNiun)) break;
      if (present(kConRiul)) v.Take(PAIR_PairRIUL_GIYUK(t, c), c, kConRiul, kConGiyuk);
      break;
    case kConNiun:
      if (s == 1 && present(kConGiyuk)) v.Take(PAIR_DistinctGiyuk_Niun(t, c), c, kConGiyuk, kConNiun);
      break;
    case kConDigut:
      if (s == 1 && present(kConRiul)) v.Take(PAIR_newDistinctDigut_Riul(first, c), c, kConDigut, kConRiul);
      break;
    case kConRiul:
      if (s == 1) {
        if (present(kConDigut) && v.Take(PAIR_newDistinctDigut_Riul(first, c), c, kConDigut, kConRiul)) break;
        if (present(kConGiyuk)) v.Take(PAIR_PairRIUL_GIYUK(t, c), c, kConRiul, kConGiyuk);
      } else if ((aux & 1) != 0) {
        // The aux bit opens this test without a check that ㅌ is listed, so the promotion may
        // insert a new code.
        v.Take(PAIR_PairRIUL_TIUT(ink, t, c), c, kConRiul, kConTiut);
      }
      break;
    case kConTiut:
      if (s >= 2 && (aux & 1) != 0) v.Take(PAIR_PairRIUL_TIUT(ink, t, c), c, kConRiul, kConTiut);
      break;
    case kConSsangGiyuk:
      if (s == 2 && present(kConJiut)) v.Take(PAIR_DistinctGG1Jiut2(t), c, kConSsangGiyuk, kConJiut);
      break;
    case kConJiut:
      if (s != 2) break;
      if (present(kConSsangGiyuk) && v.Take(PAIR_DistinctJiut1GG2(first), c, kConJiut, kConSsangGiyuk)) break;
      if (present(kConSiot)) v.Take(PAIR_DistinctSiot_Jiut(t, c), c, kConSiot, kConJiut);
      break;
    case kConSiot:
      if (s == 2 && present(kConJiut)) v.Take(PAIR_DistinctSiot_Jiut(t, c), c, kConSiot, kConJiut);
      break;
    case kConMium:
    case kConBiup:
      if ((aux & 3) == 0) break;
      // Bit 0 opens the first test and bit 1 the second. With both set, the second runs only if
      // the first kept c, and its code then replaces the first one.
      if ((aux & 1) != 0 && (v.Take(PAIR_PairMIUM_BIUP_1(ink, t, c), c, kConMium, kConBiup) || (aux & 2) == 0)) break;
      v.Take(PAIR_PairMIUM_BIUP_2(ink, t, c), c, kConMium, kConBiup);
      break;
    default: break;
  }
  return v;
}

}  // namespace

void PAIR_ConsonantRules(const InkC* ink, const PREPDATA* prep, const JASOSAMPLE* sample, HANGULCAND list[4],
                         i8 firstStroke) {
  if (list == nullptr) return;
  i16 n = 0;
  while (n < 4 && list[n].code != 0 && list[n].score < kHangulNoScore) ++n;
  if (n == 0) return;
  _pudPdata = prep;
  if (ink == nullptr || prep == nullptr || sample == nullptr) return;
  // Scores 100 and 135 let the second entry be judged too; 100 and 136 do not.
  const i16 last = n >= 2 && list[1].score - list[0].score < 36 ? 1 : 0;
  u8 done[4] = {0, 0, 0, 0};
  for (i16 i = 0; i <= last; ++i) {
    // An entry already penalised as a rival gets no verdict of its own.
    if (done[i]) continue;
    const Verdict v = Judge(ink, sample, list, n, i, firstStroke);
    const u16 promoted = v.code & kPairCodeMask;
    if (promoted != 0) PAIR_MakeGoodCand(list, &n, i, promoted, v.rivals, done);
  }
}
