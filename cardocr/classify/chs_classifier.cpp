/*
 * Reads a character image as a Chinese character by narrowing the candidates in stages. The image
 * becomes 440 direction values, then 64 projected ones, of which the first 32 drive the centre
 * search and the first-stage distances; the second stage uses all 64. Features, candidate lists
 * and scores live in arrays of the TemplateCard that each stage overwrites for the next, so the
 * stages must run in order and two readings cannot share a card at the same time. RecogChsList
 * skips the centre search and measures just the classes it is given.
 */
#include "classify/chs_classifier.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "classify/char_preprocess.h"
#include "classify/chs_fast_sort.h"
#include "classify/data_reader.h"
#include "classify/eng_classifier.h"
#include "records/int_sqrt.h"

namespace {

constexpr u16 kNoDistance = 65535;
constexpr u16 kNoCandidate = 8191;  // a best first distance from here on reads nothing
constexpr i32 kCoarseTried = 16;
constexpr i32 kFirstKept = 100;
constexpr i32 kSecondOrdered = 10;
constexpr u16 kWideCharacter = 0x4E00;  // a flat stroke: "one"

const u8* Centre(const u8* base, i32 k) { return base + k * kChsCentreBytes; }
u32 CentreWord(const u8* centre) { return LoadU32(centre + kChsFirstDims); }

// The fine centres follow the coarse centres and the id list: 32 * 36 + 2 * 1024 puts them at byte
// 3200 of the block.
const u8* FineBase(const ChsPreRecord* pre) {
  return pre->chsPreCentres + kChsCoarseCentres * kChsCentreBytes + 2 * kChsFineCentres;
}
u16 FineId(const ChsPreRecord* pre, i32 k) {
  return LoadU16(pre->chsPreCentres + kChsCoarseCentres * kChsCentreBytes + 2 * k);
}

const u8* FirstProto(const TemplateCard* card, i32 v) { return card->chsFirstProtos + v * kChsFirstProtoBytes; }

// Distance to a prototype stored as codebook indices, one per group of
// values.
template <i32 Group>
u16 CodedDistance(const i8* feature, const u8* proto, const i8* codebook, i32 dims) {
  // The sum cannot overflow: a difference of two i8 values is at most 255, so 64 squares add up to
  // at most 4,161,600.
  u32 s = 0;
  for (i32 k = 0; k < dims / Group; k++) {
    const i8* code = codebook + Group * proto[k];
    for (i32 j = 0; j < Group; j++) {
      const i32 d = feature[Group * k + j] - code[j];
      s += static_cast<u32>(d * d);
    }
  }
  return FastSqrt(s);
}

// Smallest distance of the feature to the prototypes of class cls in one
// stage's table.
template <i32 Group>
u16 SmallestCoded(const i8* feature, const u8* protos, i32 protoBytes, const i8* codebook, i32 dims, i32 cls) {
  u16 best = kNoDistance;
  for (i32 p = 0; p < kChsProtos; p++) {
    // A class owns four consecutive prototypes, so class 10 has numbers 40 to 43.
    const u16 d = CodedDistance<Group>(feature, protos + (kChsProtos * cls + p) * protoBytes, codebook, dims);
    if (d < best) best = d;
  }
  return best;
}

u16 SmallestFirst(const TemplateCard* card, i32 cls) {
  return SmallestCoded<4>(card->chsFirstFea, card->chsFirstProtos, kChsFirstProtoBytes, &card->codebook4[0][0],
                          kChsFirstDims, cls);
}

u16 SmallestSecond(const TemplateCard* card, i32 cls) {
  return SmallestCoded<2>(card->chsProjFea, card->chsSecondProtos, kChsSecondProtoBytes, &card->codebook2[0][0],
                          kChsProjected, cls);
}

bool ValidImage(const CharRecogContext* context) {
  return context != nullptr && context->card != nullptr && context->image != nullptr && context->width > 0 &&
         context->width < 256 && context->height > 0 && context->height < 256;
}

// Feature and projection; false when the image gives no feature.
bool Project(CharRecogContext* context) {
  // Each step reads the buffer the one before it filled. The first stage works on a copy of the
  // leading 32 projected values, so its features and the second stage's come from the same
  // projection.
  TemplateCard* card = context->card;
  if (GetChsFea(context, card->chsDirFea) != 1) return false;
  LdaTransForm(card->chsDirFea, card->chsLda, card->chsProjFea, kChsDirFea, kChsProjected);
  std::memcpy(card->chsFirstFea, card->chsProjFea, kChsFirstDims);
  return true;
}

// The radius of the best class scales the confidence down to 0 between
// half the radius and twice it.
i32 RadiusScaled(i32 c, u32 s0, u32 radius) {
  // The upper end is one and a half times the radius. With radius 100, lo is 50 and hi is 150, so
  // a distance of 120 leaves 30 percent of c. Past both returns hi is greater than lo, so even
  // radius 0 never divides by zero.
  const u32 lo = radius / 2, hi = 2 * radius - lo;
  if (s0 <= lo) return c;
  if (s0 > hi) return 0;
  return static_cast<u8>(static_cast<u32>(c) * ((hi - s0) * 100 / (hi - lo)) / 100);
}

}  // namespace

u16 ChsPreDisChar(const i8* a, const i8* b, i32 n) {
  u32 s = 0;
  for (i32 i = 0; i < n; i++) {
    const i32 d = a[i] - b[i];
    s += static_cast<u32>(d * d);
  }
  return FastSqrt(s);
}

u16 ChsFstDis(const i8* feature32, const u8* proto8, const i8* codebook4, i32 dims) {
  return CodedDistance<4>(feature32, proto8, codebook4, dims);
}

u16 ChsSndDis(const i8* feature64, const u8* proto32, const i8* codebook2, i32 dims) {
  return CodedDistance<2>(feature64, proto32, codebook2, dims);
}

i32 GetChsFea(CharRecogContext* context, u8* feature440) {
  TemplateCard* card = context->card;
  if (!SmoothAndBound(context)) return 0;
  const i32 w = context->width, h = context->height;
  // Boxes 2.5 times as long as wide, or more, are refused either way: at height 10 a width of 24
  // passes and 25 does not.
  if (!(w < 5 * h / 2 && h < 5 * w / 2)) return 0;
  // A blank box would otherwise read as whatever class lies nearest to
  // the empty feature.
  bool inked = false;
  // Ink is the value 0; the scan stops at the first such pixel.
  for (i32 i = 0; i < w * h && !inked; i++) inked = context->image[i] == 0;
  if (!inked) return 0;
  if (ChsNormalize(card, context->image, w, h) != 1) return 0;
  GetEdge(card->normImage, 64, 64);
  ChsDirFea(card->normImage, feature440);
  // The table holds about 16 times the square root, which lifts small values relative to large
  // ones: 16 becomes 64 and 64 becomes 128.
  for (i32 i = 0; i < kChsDirFea; i++) feature440[i] = card->sqrtTable[feature440[i]];
  return 1;
}

u16 ChsPreClassifier(const ChsPreRecord* pre, const i8* feature32, u16* fineDist1024, i32 dims) {
  u16 coarseDist[kChsCoarseCentres];
  i32 order[kChsCoarseCentres];
  for (i32 k = 0; k < kChsCoarseCentres; k++) {
    coarseDist[k] = ChsPreDisChar(feature32, reinterpret_cast<const i8*>(Centre(pre->chsPreCentres, k)), dims);
    order[k] = k;
  }
  // Selection sort of the first 16 places only; the other coarse centres are never visited.
  for (i32 x = 0; x < kCoarseTried; x++) {
    i32 at = x;
    for (i32 k = x + 1; k < kChsCoarseCentres; k++) {
      if (coarseDist[order[k]] < coarseDist[order[at]]) at = k;
    }
    std::swap(order[x], order[at]);
  }
  // Centres that are not visited must hold the largest distance, because GetChsFstDis looks at the
  // whole array.
  for (i32 m = 0; m < kChsFineCentres; m++) fineDist1024[m] = kNoDistance;
  // Coarse centres up to about 1.34 times the nearest distance are opened: a nearest of 128 gives
  // a limit of 172.
  const u32 limit = static_cast<u32>(coarseDist[order[0]]) * 172 / 128;
  u16 nearest = kNoDistance;
  for (i32 x = 0; x < kCoarseTried; x++) {
    const i32 k = order[x];
    // The order is ascending, so the first centre over the limit ends the search.
    if (coarseDist[k] > limit) break;
    // Coarse centres store cumulative ends, so a centre's fine ids start where the previous
    // centre's stop.
    const u32 begin = k == 0 ? 0 : CentreWord(Centre(pre->chsPreCentres, k - 1));
    const u32 end = CentreWord(Centre(pre->chsPreCentres, k));
    for (u32 f = begin; f < end && f < kChsFineCentres; f++) {
      const u16 m = FineId(pre, static_cast<i32>(f));
      if (m >= kChsFineCentres) continue;
      const u16 d = ChsPreDisChar(feature32, reinterpret_cast<const i8*>(Centre(FineBase(pre), m)), dims);
      // A fine centre listed under two coarse ones is measured again with the same result, so no
      // visited mark is needed.
      fineDist1024[m] = d;
      if (d < nearest) nearest = d;
    }
  }
  return nearest;
}

ChsBest GetChsFstDis(TemplateCard* card, const u16* fineDist, u16 nearest) {
  const ChsPreRecord* pre = card->chsPre;
  const u8* fine = FineBase(pre);
  ChsBest best{kNoDistance, 0};
  // Here candClasses is a bit mask per class of the prototypes already measured, not yet a list of
  // class numbers. Clearing it also invalidates candDists, which is not cleared itself.
  for (i32 c = 0; c < kChsClassCount; c++) card->candClasses[c] = 0;
  // A nearest of 128 admits fine centres up to 170. When no fine centre was measured, nearest is
  // 65,535 and the limit of 87,038 admits them all.
  const u32 limit = static_cast<u32>(nearest) * 170 / 128;
  // Members are laid out fine centre by fine centre; walking back from
  // the end finds each one's start.
  u32 end = static_cast<u32>(card->chsMemberTotal);
  for (i32 m = kChsFineCentres - 1; m >= 0; m--) {
    const u32 count = CentreWord(Centre(fine, m));
    const u32 begin = count <= end ? end - count : 0;
    if (fineDist[m] <= limit) {
      for (u32 i = end; i-- > begin;) {
        const u16 v = pre->chsPreMembers[i];
        // A member number is 4 * class + prototype: 13 means class 3, prototype 1, mask bit 2.
        const i32 c = v / kChsProtos;
        const u16 bit = static_cast<u16>(1u << (v % kChsProtos));
        // The same prototype can be listed under several fine centres; its bit makes sure it is
        // measured once.
        if (c >= kChsClassCount || (card->candClasses[c] & bit)) continue;
        const u16 d = ChsFstDis(card->chsFirstFea, FirstProto(card, v), &card->codebook4[0][0], kChsFirstDims);
        // The first prototype seen replaces whatever an earlier reading left in candDists; later
        // ones only lower it.
        if (card->candClasses[c] == 0 || d < card->candDists[c]) card->candDists[c] = d;
        card->candClasses[c] = static_cast<u16>(card->candClasses[c] | bit);
        if (card->candDists[c] < best.dist) best = {card->candDists[c], static_cast<u16>(c)};
      }
    }
    end = begin;
  }
  return best;
}

void ChsFstClassifier(TemplateCard* card) {
  card->candCodes[0] = 0;
  card->candCount = 0;
  u16 fineDist[kChsFineCentres];
  const u16 nearest = ChsPreClassifier(card->chsPre, card->chsFirstFea, fineDist, kChsFirstDims);
  const ChsBest best = GetChsFstDis(card, fineDist, nearest);
  if (best.dist >= kNoCandidate) return;
  // The best class goes to position 0 by hand, so its mask is cleared to keep the loop below from
  // listing it twice.
  card->candClasses[best.cls] = 0;
  // Rivals must lie below about 1.6 times the best distance: a best of 100 gives 159. Since
  // best.dist is under 8191 here, the product fits in 32 bits.
  const u32 within = static_cast<u32>(best.dist) * 104832 / 65536;
  // Position 0 is written before class 0 is read: class 0 only ever
  // comes as the best.
  card->candDists[0] = best.dist;
  card->candClasses[0] = best.cls;
  i32 n = 1;
  // This turns the masks into a packed list of class numbers in the same arrays. It is safe in
  // place because n never exceeds c, so no unread entry is overwritten.
  for (i32 c = 1; c < kChsClassCount; c++) {
    if (card->candClasses[c] == 0 || card->candDists[c] >= within) continue;
    card->candDists[n] = card->candDists[c];
    card->candClasses[n] = static_cast<u16>(c);
    n++;
  }
  // Position 0 already holds the smallest distance, so only the rest is sorted, giving at most 1 +
  // 99 candidates.
  const i32 ordered = n > 1 ? FastSort(card->candDists, card->candClasses, 1, n - 1, kFirstKept - 1) : 0;
  for (i32 i = 0; i <= ordered; i++) card->candCodes[i] = card->chsCodes[card->candClasses[i]];
  // A zero code ends the list, which ChsSndClassifier relies on to count it; a full list of 100
  // has no terminator.
  if (ordered + 1 < kFirstKept) card->candCodes[ordered + 1] = 0;
  card->candCount = ordered + 1;
}

void CalcChsSndDis(TemplateCard* card, i32 n) {
  for (i32 i = 0; i < n; i++) {
    const u16 d = SmallestSecond(card, card->candClasses[i]);
    u32 s = d;
    if (d != kNoDistance && card->candClasses[i] >= kChsCommonClasses) {
      // A rare class at distance 128 scores 152. The cap stays one below kNoDistance so that a
      // measured class is never taken for an unmeasured one.
      s = std::min<u32>(static_cast<u32>(d) * (128 + kChsRarePenalty) / 128, kNoDistance - 1u);
    }
    card->candScores[i] = static_cast<u16>(s);
  }
}

i32 ChsSndSort(TemplateCard* card, i32 n) {
  const i32 places = n < kSecondOrdered ? n : kSecondOrdered;
  // Only the first ten places are put in order; what follows them is in no useful order.
  for (i32 x = 0; x < places; x++) {
    i32 at = x;
    for (i32 k = x + 1; k < n; k++) {
      if (card->candScores[k] != kNoDistance && card->candScores[k] < card->candScores[at]) at = k;
    }
    if (card->candScores[at] == kNoDistance) return x;
    // The four arrays describe the same candidate at each index and must be swapped together,
    // since RecogChs later looks up the radius through candClasses.
    std::swap(card->candCodes[x], card->candCodes[at]);
    std::swap(card->candScores[x], card->candScores[at]);
    std::swap(card->candDists[x], card->candDists[at]);
    std::swap(card->candClasses[x], card->candClasses[at]);
  }
  return places;
}

void ChsSndClassifier(TemplateCard* card) {
  i32 n = 0;
  while (n < kFirstKept && card->candCodes[n] != 0) n++;
  if (n == 0) return;
  if (n == 1) {
    // A lone candidate has no rival to give way to, so its distance is kept without the stretch
    // for rare classes.
    card->candScores[0] = SmallestSecond(card, card->candClasses[0]);
    return;
  }
  CalcChsSndDis(card, n);
  ChsSndSort(card, n);
}

void RecogChs(CharRecogContext* context, CharRecogRecord* record) {
  // The record is set to "nothing read" first, so each early return below leaves it valid.
  for (u16& c : record->code) c = 0;
  record->conf = 0;
  record->nCand = 1;
  if (!ValidImage(context)) return;
  // A box more than twice as wide as high is answered without the classifier: 41 by 20 ends here,
  // 40 by 20 goes on.
  if (2 * context->height < context->width) {
    record->code[0] = kWideCharacter;
    record->conf = 100;
    return;
  }
  if (!Project(context)) return;
  TemplateCard* card = context->card;
  ChsFstClassifier(card);
  if (card->candCount == 0) return;
  ChsSndClassifier(card);

  const u32 s0 = card->candScores[0];
  const bool second = card->candCount > 1 && card->candCodes[1] != 0;
  const u32 s1 = second ? card->candScores[1] : 0;
  // The confidence is 50 plus the runner-up's lead in percent: scores of 100 and 130 give 80, and
  // from 150 on it is 100. If s0 is 0 the comparison fails, so the division is not reached.
  i32 c = second && s1 < 3 * s0 / 2 ? static_cast<u8>((s1 - s0) * 100 / s0 + 50) : 100;
  c = RadiusScaled(c, s0, card->chsRadius[card->candClasses[0]]);
  bool ended = false;
  for (i32 i = 0; i < 4; i++) {
    // Once a zero code is met, the remaining places are zeroed too, because entries beyond the
    // terminator may belong to an earlier reading.
    ended = ended || i >= kFirstKept || card->candCodes[i] == 0;
    record->code[i] = ended ? 0 : card->candCodes[i];
  }
  record->conf = static_cast<u8>(c);
  record->nCand = 4;
}

u16 RecogChsList(CharRecogContext* context, CharRecogRecord* record, const u16* classes, i32 count) {
  // The returns of 0 leave the record's confidence as it was, so a caller has to look at the
  // returned code first.
  if (!ValidImage(context) || classes == nullptr || count <= 0) return 0;
  if (!Project(context)) return 0;
  TemplateCard* card = context->card;
  i32 n = 0;
  for (i32 i = 0; i < count && n < kChsClassCount; i++) {
    // Class numbers out of range are dropped here, before they index the prototype tables.
    if (classes[i] < kChsClassCount) card->candClasses[n++] = classes[i];
  }
  if (n == 0) return 0;
  // Long lists are cut to the three nearest by the cheaper first-stage distance; five or fewer go
  // straight to the second stage.
  if (n > 5) {
    for (i32 i = 0; i < n; i++) card->candDists[i] = SmallestFirst(card, card->candClasses[i]);
    bubblesort(card->candDists, card->candClasses, 0, n - 1, 3);
    n = 3;
  }
  u16 best = kNoDistance;
  i32 cls = card->candClasses[0];
  for (i32 i = 0; i < n; i++) {
    // These distances are not stretched for rare classes, unlike those in CalcChsSndDis.
    const u16 d = SmallestSecond(card, card->candClasses[i]);
    if (i == 0 || d < best) best = d, cls = card->candClasses[i];
  }
  const u32 radius = card->chsRadius[cls];
  const u32 lo = radius / 2;
  const u32 hi = static_cast<u16>(2 * (radius % 32768) - lo);
  u32 conf;
  if (best <= lo)
    conf = 100;
  else if (best > hi || hi <= lo)
    conf = 0;
  else
    conf = static_cast<u8>((hi - best) * 100 / (hi - lo));
  record->conf = static_cast<u16>(conf);
  return card->chsCodes[cls];
}
