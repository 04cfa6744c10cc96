// The tone pass: every stroke that may be a mark is taken off, the rest is
// read as a base letter, the mark as a tone, and the pairs are composed.
#include <algorithm>
#include <initializer_list>

#include "core/int_math.h"
#include "core/model_table.h"
#include "core/resample.h"
#include "core/shape_measures.h"
#include "core/template_match.h"
#include "core/top20.h"
#include "disambig/pairwise.h"
#include "disambig/viet_mark.h"
#include "disambig/viet_table.h"
#include "disambig/viet_tone.h"

namespace {

// Resets the unused slots too, because PairwiseOnBody copies kMaxCands entries whatever nCand
// says.
void ClearList(RCRESULT* r) {
  r->nCand = 0;
  for (CandEntry& e : r->cand) e = CandEntry{kEmptyCode, kNoMatchDist, 0, InkRect{0, 0, 0, 0}};
}

// The list is cleared before the lookup, so a missing model table or an empty range for m strokes
// comes back as no candidates.
void MatchInto(RCCONTEXT* ctx, i32 kind, const FetStroke* f, i32 m, RCRESULT* out) {
  const ModelTable* t = GetModelTable(kind);
  const u8* table = nullptr;
  u32 offset = 0;
  u16 count = 0;
  ClearList(out);
  if (t == nullptr || GetCurModelInfo(kind, ctx, &table, &offset, &count, to_u8(m)) == 0 || table == nullptr ||
      count == 0) {
    return;
  }
  newTestLetter(ctx, kind, f, m, table + offset, count, out, t->wide ? 1 : 0);
}

// Stroke k of the ink held aside while the body alone is read.
class MarkAside {
 public:
  MarkAside(InkC* ink, i32 k) : ink_(ink), k_(k) {}

  bool Remove() {
    const i32 n = ink_->nStrokes;
    // The counts are checked first, since they bound held_ and the stroke starts used below. On
    // failure the ink is still untouched.
    if (k_ >= n || n > kInkCMaxStrokes || ink_->nPoints > kInkCMaxPoints) return false;
    from_ = ink_->strokeStart[k_];
    const i32 to = ink_->strokeStart[k_ + 1];
    if (from_ > to || to > ink_->nPoints) return false;
    len_ = to - from_;
    // The points are saved before the tail slides down over them.
    std::copy(ink_->points + from_, ink_->points + to, held_);
    std::copy(ink_->points + to, ink_->points + ink_->nPoints, ink_->points + from_);
    // strokeStart has one entry more than there are strokes, the last being the end of the points.
    // Starts 0, 10, 25, 40 without stroke 1 become 0, 10, 25.
    for (i32 j = k_ + 1; j < n; ++j) ink_->strokeStart[j] = to_u16(ink_->strokeStart[j + 1] - len_);
    ink_->nStrokes = to_u16(n - 1);
    ink_->nPoints = to_u16(ink_->nPoints - len_);
    return true;
  }

  void Restore() {
    const i32 n = ink_->nStrokes + 1;
    // Source and target overlap and the tail moves up, so it is copied from its end; the held
    // points go into the gap only afterwards.
    std::copy_backward(ink_->points + from_, ink_->points + ink_->nPoints, ink_->points + ink_->nPoints + len_);
    std::copy(held_, held_ + len_, ink_->points + from_);
    // Runs downward so that each start is read before it is overwritten: 0, 10, 25 becomes 0, 10,
    // 25, 40 again.
    for (i32 j = n; j > k_ + 1; --j) ink_->strokeStart[j] = to_u16(ink_->strokeStart[j - 1] + len_);
    ink_->strokeStart[k_ + 1] = to_u16(from_ + len_);
    ink_->nStrokes = to_u16(n);
    ink_->nPoints = to_u16(ink_->nPoints + len_);
  }

 private:
  InkC* ink_;
  i32 k_;
  i32 from_ = 0;
  i32 len_ = 0;
  InkPoint held_[kInkCMaxPoints];
};

// Reads the base letter alone through the pairwise stage: the ink and the
// stroke count see the body, the stroke records stay those of the letter.
bool PairwiseOnBody(RCCONTEXT* ctx, InkC* ink, CvtData* d, FetStroke* body, i32 k, RCRESULT* r) {
  MarkAside aside(ink, k);
  if (!aside.Remove()) return false;
  // Loads the shared match arrays with the candidates of the body, so that the pairwise stage does
  // not meet those of another match.
  for (i32 j = 0; j < kMaxCands; ++j) {
    _ucMinModels[j] = r->cand[j].code;
    _unMinDist[j] = r->cand[j].distance;
    _cModelInfo[j] = r->cand[j].flags;
  }
  const u8 n = d->nStrokes;
  d->nStrokes = to_u8(n - 1);
  PairWiseRecognizer(r, ink, body, ctx);
  d->nStrokes = n;
  aside.Restore();
  // Must follow Restore, so that the data is built from the whole ink with the mark back in place.
  Ink2engData(ctx, ink, d);
  return true;
}

// The base letters of the ink without stroke k; empty when there is none.
bool BaseList(RCCONTEXT* ctx, InkC* ink, CvtData* d, const FetStroke* f, i32 n, i32 k, RCRESULT* r1) {
  FetStroke body1[kMaxCvtStrokes];
  FetStroke body2[kMaxCvtStrokes];
  ClearList(r1);
  if (ExtractBodyFet(f, n, body1, k, k) == 0) return true;
  RecognizeVietBase(ctx, body1, n - 1, r1);
  FetStroke* body = body1;
  if (n >= 3) {
    const i32 t = GetTopStrokeIdx2(body1, n - 1);
    // If the top stroke is already last, the second order would equal the first. With three body
    // strokes and the top one first, the order tried is 1, 2, 0.
    if (t < n - 2) {
      // Some write the top stroke last: read the body in that order too.
      i32 m = 0;
      for (i32 j = 0; j < n - 1; ++j) {
        if (j != t) body2[m++] = body1[j];
      }
      body2[m] = body1[t];
      RCRESULT r2;
      RecognizeVietBase(ctx, body2, n - 1, &r2);
      // The second reading counts only when its best distance is smaller. The body then switches
      // as well, so that the pairwise stage gets the strokes in the order that won.
      if (r2.nCand > 0 && (r1->nCand <= 0 || r2.cand[0].distance < r1->cand[0].distance)) {
        mergeZelResult(r1, &r2);
        body = body2;
      }
    }
  }
  if (r1->nCand <= 0) return true;
  return PairwiseOnBody(ctx, ink, d, body, k, r1);
}

// The tone list of mark stroke k, before the place penalty.
void ToneList(RCCONTEXT* ctx, const CvtData* d, const FetStroke* f, i32 k, i32 cls, RCRESULT* t) {
  ClearList(t);
  const i32 size = d->strokes[k].box.size;
  // A mark below can only be the dot, so no template is matched and its size alone sets the
  // distance.
  if (cls == kVietMarkBelow) {
    SetToneCand(t, kToneDotBelow, size);
    return;
  }
  // Too small to show a shape: the preclass bits choose between grave and acute.
  if (size <= 3) {
    SetToneCand(t, (f[k].preclass & 0x5000) != 0 ? kToneGrave : kToneAcute, size);
    return;
  }
  // Works on a copy, because PlacePenalty still needs the stroke where it sits in the letter.
  FetStroke r = f[k];
  PrepareToneStroke(&r);
  MatchInto(ctx, kKindVietTone, &r, 1, t);
  if (t->nCand <= 0) return;
  // _cModelInfo is shared and PairwiseOnBody writes it too, so its first entry is used right after
  // the match.
  VietTonePairwiseRecognition(&r, d, t, _cModelInfo[0]);
}

// Adds the cost of an odd place to half the shape distance. A lowest stroke ending at 95 and
// centred at 60 costs 5 * 12 + 4 * 10 = 100, so a distance of 150 becomes 175.
void PlacePenalty(const FetStroke* f, i32 k, i32 cls, i32 top, i32 bot, RCRESULT* t) {
  const i32 dx = abs_i32((f[k].minX + f[k].maxX) / 2 - 50);
  i32 pen = 0;
  if (cls == kVietMarkAbove && k != top) pen = f[k].minY * 24;
  // A mark below that is not the lowest stroke pays three times as much for its distance from the
  // bottom.
  if (cls == kVietMarkBelow) pen = abs_i32(100 - f[k].maxY) * (k == bot ? 12 : 36);
  for (i32 j = 0; j < t->nCand; ++j) {
    t->cand[j].distance = to_u16(pen + 4 * dx + t->cand[j].distance / 2);
  }
}

}  // namespace

void PrepareToneStroke(FetStroke* r) {
  GetMinMaxValue4OneStroke(r, 0);
  // The box is taken before any point moves, since the points are scaled in place. The preclass
  // comes last because it describes the final points.
  const InkRect box{r->minY, r->minX, r->maxX, r->maxY};
  for (BytePoint& p : r->xy) FetSizeNormalize(&box, &p);
  RegulateSamplePts(r->xy, kFetPoints);
  CalcPositionPreclass(r);
}

i32 ClassifyVietStrokes(const CvtData* d, i32* cls) {
  const i32 n = d->nStrokes > kMaxCvtStrokes ? kMaxCvtStrokes : d->nStrokes;
  bool marks = false;
  for (i32 k = 0; k < n; ++k) {
    const CvtBox& b = d->strokes[k].box;
    // Above means that the whole stroke ends over the middle of the ink. This test comes first, so
    // a small dot up there is not taken for one below.
    if (b.maxY < d->box.cy) {
      cls[k] = kVietMarkAbove;
    } else if (b.w <= 6 && b.h <= 6 && b.minY > d->box.cy) {
      // The stroke starts in the lowest third: in a box from 0 to 90 it must begin below 60.
      cls[k] = kVietMarkBelow;
    } else if (3 * b.minY > d->box.minY + 2 * d->box.maxY) {
      cls[k] = kVietMarkBelow;
    } else {
      cls[k] = kVietBody;
    }
    if (cls[k] != kVietBody) marks = true;
  }
  return marks ? 1 : 0;
}

void RecognizeVietBase(RCCONTEXT* ctx, const FetStroke* body, i32 m, RCRESULT* list) {
  ClearList(list);
  for (i32 kind : {kKindAlnum, kKindLatinExA}) {
    RCRESULT scratch;
    MatchInto(ctx, kind, body, m, &scratch);
    if (scratch.nCand > 0) mergeZelResult(list, &scratch);
  }
  // Walks backward so that a removal does not shift entries still to be checked.
  for (i32 j = list->nCand - 1; j >= 0; --j) {
    if (GetVietBaseIdx(list->cand[j].code) < 0) RemoveOneCand(list, to_i16(j));
  }
}

i32 RecoIncludingToneMark(RCCONTEXT* ctx, InkC* ink, CvtData* d, FetStroke* f, RCRESULT* out, u16* base, u16* tone) {
  if (out == nullptr) return 0;
  ClearList(out);
  if (ctx == nullptr || ink == nullptr || d == nullptr || f == nullptr) return 0;
  const i32 n = d->nStrokes;
  // A letter and its mark need two strokes, and a count beyond the stroke buffers is refused, not
  // cut short.
  if (n < 2 || n > kMaxCvtStrokes) return 0;
  i32 cls[kMaxCvtStrokes] = {};
  if (ClassifyVietStrokes(d, cls) == 0) return 0;

  RCRESULT bases[kMaxCvtStrokes];
  // bases[k] is filled only for strokes tried as marks; hasBase tells which of them may be read
  // later.
  bool hasBase[kMaxCvtStrokes] = {};
  for (i32 k = 0; k < n; ++k) {
    if (cls[k] == kVietBody) continue;
    if (!BaseList(ctx, ink, d, f, n, k, &bases[k])) return 0;
    // Without this stroke nothing reads as a base letter, so it belongs to the body after all.
    if (bases[k].nCand <= 0) {
      cls[k] = kVietBody;
      continue;
    }
    hasBase[k] = true;
  }

  // The top and bottom strokes and the place penalty depend on these extremes.
  GetMinMaxValue(f, n);
  const i32 top = GetTopStrokeIdx(f);
  const i32 bot = GetBotStrokeIdx(f);
  for (i32 k = 0; k < n; ++k) {
    if (cls[k] == kVietBody || !hasBase[k]) continue;
    RCRESULT tones;
    ToneList(ctx, d, f, k, cls[k], &tones);
    if (tones.nCand <= 0) continue;
    PlacePenalty(f, k, cls[k], top, bot, &tones);
    ComposeVietTone(bases[k], tones, out);
  }

  if (out->nCand <= 0) return 0;
  const u16 first = out->cand[0].code;
  // base and tone are written only for a real first letter, so on a return of 0 the caller's
  // values stay as they were.
  if (first != 0 && first != kEmptyCode) {
    if (base != nullptr) *base = GetVietBaseCode(first);
    if (tone != nullptr) *tone = GetVietToneCode(first);
  }
  return 1;
}
