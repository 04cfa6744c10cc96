// The English classifier: a pre-classifier picks the near first-stage
// prototypes, the first stage keeps at most 10 classes by zone density, the
// second ranks them by the projected direction feature.
#include <utility>

#include "classify/char_preprocess.h"
#include "classify/data_reader.h"
#include "classify/eng_classifier.h"
#include "records/string_utils.h"

namespace {

constexpr u16 kNoDistance = 65535;

const u8* FirstProto(const TemplateCard* card, i32 v) { return card->engFirstProtos + v * kEngFirstRecord; }
const u8* SecondProto(const TemplateCard* card, i32 v) { return card->engSecondProtos + v * kEngSecondRecord; }

// The arrays run in parallel, so a candidate's class and prototype must travel with its score;
// bestProto is built from them.
void SwapCandidates(TemplateCard* card, i32 a, i32 b) {
  std::swap(card->candCodes[a], card->candCodes[b]);
  std::swap(card->candDists[a], card->candDists[b]);
  std::swap(card->candClasses[a], card->candClasses[b]);
  std::swap(card->candScores[a], card->candScores[b]);
  std::swap(card->candProto[a], card->candProto[b]);
}

// Position of the smallest of values[from, to), the first on ties;
// kNoDistance when the range is empty.
i32 SmallestFrom(const u16* values, i32 from, i32 to, u16* smallest) {
  i32 at = from;
  *smallest = kNoDistance;
  for (i32 i = from; i < to; i++) {
    if (i == from || values[i] < *smallest) *smallest = values[i], at = i;
  }
  return at;
}

// Best of the 8 second-stage prototypes of class c for the projected
// feature; its index goes to proto.
u16 SecondDistance(const TemplateCard* card, const i8* projected, i32 c, u8* proto) {
  u16 best = 0;
  for (i32 p = 0; p < kEngSecondProtos; p++) {
    const i8* values = reinterpret_cast<const i8*>(SecondProto(card, c * kEngSecondProtos + p) + 4);
    const u16 d = EngSndDisChar(projected, values, kEngProjected);
    if (p == 0 || d < best) best = d, *proto = static_cast<u8>(p);
  }
  return best;
}

// "5" and "6" differ by the opening on the left: a "5" has one, low.
void OrderFiveSix(TemplateCard* card, const CharRecogRecord* record, i32 h) {
  // Only the codes change places. Classes, scores and bestProto stay, so the confidence taken
  // afterwards still rests on the prototype that won by score.
  const u16 a = card->candCodes[0], b = card->candCodes[1];
  if (!((a == '5' && b == '6') || (a == '6' && b == '5'))) return;
  const bool five = record->leftCount == 1 && record->leftPos[0] <= h / 2;
  card->candCodes[0] = five ? '5' : '6';
  card->candCodes[1] = five ? '6' : '5';
}

// The common start of both readings: cleared record, features and notches.
// False when there is no image to read.
bool StartReading(CharRecogContext* context, CharRecogRecord* record, i32* featuresOk) {
  record->code[0] = 0;
  record->conf = 0;
  record->nCand = 0;
  TemplateCard* card = context->card;
  if (card == nullptr || context->image == nullptr || context->width <= 0 || context->width >= 256 ||
      context->height <= 0 || context->height >= 256)
    return false;
  // EngRecogFst uses these entries as masks of the prototypes already compared, so they must start
  // at zero.
  for (i32 c = 0; c < kEngClassCount; c++) card->candClasses[c] = 0;
  card->candCount = 1;
  record->downCount = record->upCount = record->leftCount = record->rightCount = 0;
  *featuresOk = GetEngFea(context, card->engZoneFea, card->engDirFea);
  // The notches come after the features because GetEngFea shrinks the image to its ink; notch
  // positions and the height tested later then refer to the same image.
  FindExtremePoint(context, record);
  return true;
}

void SetSingle(CharRecogRecord* record, u16 code) {
  record->code[0] = code;
  record->conf = 100;
  record->nCand = 1;
}

}  // namespace

// Gap between the two best scores, then the best prototype's radius: a
// score beyond the radius band loses its confidence. digitsOnly widens the
// band's far end to 2R.
i32 FirstConfidence(const TemplateCard* card, bool digitsOnly) {
  const u32 s0 = card->candScores[0];
  const u32 s1 = card->candScores[1];
  u32 c = 100;
  // With scores 200 and 250 the gap gives 50 * 100 / 200 + 50 = 75; from 300 on it stays 100. A
  // best score of 0 does not reach the division, as no s1 is below 0. The scores must be sorted,
  // or the unsigned difference wraps.
  if (card->candCount != 1 && s1 < 3 * s0 / 2) c = static_cast<u8>((s1 - s0) * 100 / s0 + 50);
  const u64 R = LoadU32(SecondProto(card, card->bestProto));
  const u64 lo = R / 2;
  // For R = 100 the band runs from 50 to 150, or to 200 for digits. A score of 100 then turns a
  // confidence of 75 into 37, or 49 for digits. With R = 0 both ends are 0, and one of the returns
  // below comes before the division.
  const u64 hi = digitsOnly ? 2 * R : 2 * R - lo;
  if (s0 <= lo) return static_cast<i32>(c);
  if (s0 > hi) return 0;
  const u8 f = static_cast<u8>((hi - s0) * 100 / (hi - lo));
  return static_cast<i32>(c * f / 100);
}

void EngRecogFst(TemplateCard* card) {
  const u8* centres = card->engPre->engPreCentres;
  const u16* members = card->engPre->engPreMembers;
  u16 pre[kEngPreCentres];
  u16 m = kNoDistance;
  for (i32 k = 0; k < kEngPreCentres; k++) {
    pre[k] = EngPreDis(card->engZoneFea, centres + k * 20);
    if (pre[k] < m) m = pre[k];
  }
  // With the nearest centre at 100 the limit is 129, so groups up to about 1.3 times as far are
  // searched too.
  const i32 limit = m * 166 / 128;
  i32 start = 0;
  for (i32 k = 0; k < kEngPreCentres; k++) {
    const i32 count = static_cast<i32>(LoadU32(centres + k * 20 + 16));
    if (pre[k] <= limit) {
      for (i32 i = start; i < start + count; i++) {
        const i32 v = members[i];
        const i32 c = v / kEngFirstProtos, p = v % kEngFirstProtos;
        // The class mask holds a bit for each prototype already compared, so one listed under
        // several centres is measured once.
        if (card->candClasses[c] & card->bitTable[p]) continue;
        const u16 d = EngFstDis(card->engZoneFea, FirstProto(card, v));
        // An empty mask means candDists[c] still holds an old value, so the first distance is
        // taken as it is.
        if (card->candClasses[c] == 0 || d < card->candDists[c]) card->candDists[c] = d;
        card->candClasses[c] = static_cast<u16>(card->candClasses[c] | card->bitTable[p]);
      }
    }
    // The members of all centres lie end to end, so start moves on past skipped groups too.
    start += count;
  }
  i32 n = 0;
  // Packs the reached classes to the front, where candClasses turns from masks into class numbers.
  // n never passes c, so no unread mask is overwritten.
  for (i32 c = 0; c < kEngClassCount; c++) {
    if (card->candClasses[c] == 0) continue;
    card->candDists[n] = card->candDists[c];
    card->candClasses[n] = static_cast<u16>(c);
    n++;
  }
  i32 i = 0;
  for (; i < 10; i++) {
    u16 smallest;
    const i32 at = SmallestFrom(card->candDists, i, n, &smallest);
    // The four nearest classes stay however far they are; from the fifth on, a best distance of
    // 100 admits up to 150.
    if (smallest == kNoDistance || (i >= 4 && smallest > 3 * card->candDists[0] / 2)) break;
    std::swap(card->candDists[i], card->candDists[at]);
    std::swap(card->candClasses[i], card->candClasses[at]);
    card->candCodes[i] = card->engCodes[card->candClasses[i]];
  }
  if (i < 10) card->candCodes[i] = 0;
}

void EngRecogSnd(TemplateCard* card, CharRecogRecord* record) {
  i8 projected[kEngProjected];
  LdaTransForm(card->engDirFea, card->engLda, projected, kEngDirFea, kEngProjected);
  if (card->candCount < 1) {
    record->conf = 0;
    return;
  }
  i32 k = 0;
  // candCount is only an upper bound here: a zero code ends the list earlier, and the count is
  // then cut to match.
  for (; k < card->candCount && card->candCodes[k] != 0; k++) {
    const u16 second = SecondDistance(card, projected, card->candClasses[k], &card->candProto[k]);
    // A first-stage distance of 100 and a second-stage one of 250 score 1050. candDists then holds
    // the second-stage distance, so the list cannot be scored again.
    card->candScores[k] = static_cast<u16>(card->candDists[k] * 8 + second);
    card->candDists[k] = second;
  }
  if (k < card->candCount) {
    card->candCodes[k] = 0;
    card->candCount = k;
  }
  for (i32 i = 0; i < card->candCount; i++) {
    u16 smallest;
    const i32 at = SmallestFrom(card->candScores, i, card->candCount, &smallest);
    if (smallest == kNoDistance) break;
    SwapCandidates(card, i, at);
  }
  // Prototype 3 of class 10 becomes 83, the index under which FirstConfidence finds the radius.
  card->bestProto = kEngSecondProtos * card->candClasses[0] + card->candProto[0];
}

void RecogEng(CharRecogContext* context, CharRecogRecord* record) {
  i32 featuresOk = 0;
  if (!StartReading(context, record, &featuresOk)) return;
  TemplateCard* card = context->card;
  const i32 w = context->width, h = context->height;
  if (card->lowInk != 0) {
    if (w < 2 * h) {
      record->code[0] = SymbRecog(context, record);
      record->nCand = 1;
    } else {
      SetSingle(record, '-');
    }
    return;
  }
  // This must precede the featuresOk test, because GetEngFea returns 0 for this same narrow colon
  // shape.
  if (card->colonShape != 0 && w < h / 2) {
    SetSingle(record, ':');
    return;
  }
  if (featuresOk != 1) return;
  EngRecogFst(card);
  if (card->candCodes[0] == 0) return;
  card->candCount = 10;
  EngRecogSnd(card, record);
  OrderFiveSix(card, record, h);

  record->conf = static_cast<u16>(FirstConfidence(card, false));
  if (card->colonShape == 0) {
    if (record->conf >= 26 && record->conf <= 74) AdjustConf(card, record, w, h);
  } else if (record->conf <= 37) {
    // A weak reading of a colon shape becomes ':'. A '2' is kept at confidence 26, unless the
    // image is at most 23 high and the confidence is 0.
    if (card->candCodes[0] != '2' || (h <= 23 && record->conf == 0)) {
      SetSingle(record, ':');
      return;
    }
    record->conf = 26;
  }
  const u32 s0 = card->candScores[0];
  record->code[0] = card->candCodes[0];
  i32 count = 1;
  for (; count < 4; count++) {
    if (count >= card->candCount || card->candCodes[count] == 0 || card->candScores[count] >= 2 * s0) break;
    record->code[count] = card->candCodes[count];
  }
  record->nCand = static_cast<u16>(count);
}

void RecogNum(CharRecogContext* context, CharRecogRecord* record) {
  i32 featuresOk = 0;
  if (!StartReading(context, record, &featuresOk) || featuresOk != 1) return;
  TemplateCard* card = context->card;
  const i32 h = context->height;
  // The digits skip the pre-classifier: all 12 prototypes of each of the ten classes are compared,
  // 120 distances in all.
  for (i32 i = 0; i < 10; i++) {
    const i32 c = kFirstDigitClass + i;
    u16 best = 0;
    for (i32 p = 0; p < kEngFirstProtos; p++) {
      const u16 d = EngFstDis(card->engZoneFea, FirstProto(card, c * kEngFirstProtos + p));
      if (p == 0 || d < best) best = d;
    }
    card->candDists[i] = best;
    card->candClasses[i] = static_cast<u16>(c);
    card->candCodes[i] = static_cast<u16>('0' + i);
  }
  u16 best;
  const i32 at = SmallestFrom(card->candDists, 0, 10, &best);
  SwapCandidates(card, 0, at);
  i32 n = 1;
  for (i32 i = 1; i < 10; i++) {
    // A best distance of 80 keeps digits up to 120. n never passes i, so packing in place loses
    // nothing; scores and prototypes are not moved because EngRecogSnd sets them.
    if (card->candDists[i] > 3 * best / 2) continue;
    card->candDists[n] = card->candDists[i];
    card->candClasses[n] = card->candClasses[i];
    card->candCodes[n] = card->candCodes[i];
    n++;
  }
  if (n < 10) card->candCodes[n] = 0;
  card->candCount = n;
  EngRecogSnd(card, record);
  OrderFiveSix(card, record, h);
  record->conf = static_cast<u16>(FirstConfidence(card, true));
  const i32 count = card->candCount < 4 ? card->candCount : 4;
  for (i32 i = 0; i < count; i++) record->code[i] = card->candCodes[i];
  record->nCand = static_cast<u16>(count);
}
