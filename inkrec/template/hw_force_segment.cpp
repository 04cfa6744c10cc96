// Forced segmentation: the best chain of the requested character aligned
// with the ink's frames, its decisions kept sparsely so that every frame's
// state can be recovered, and each component's frames carried back to the
// ink points it was drawn with.
#include <cstring>

#include "core/le_read.h"
#include "template/hw_force_segment.h"
#include "template/hw_hmm_extra.h"

namespace {

using namespace hwhmm;

// Aligns ink with the state chain of one known character and answers which ink points belong to
// each of its components. Seg_SegmentAChar builds the chain for the best variant; Seg_ViterbiTrain
// finds the cheapest path and logs its decisions in the sparse trace; Seg_Backtrack turns that log
// into one state per frame. SplitByForceAndRemoveFlaw then maps the frames of each component to
// point ranges. The steps share HWForceSegContext and each reads what the one before left there,
// so their order is fixed.
constexpr u8 kConnector = 0xFF;
constexpr i32 kCostScale = 512;
constexpr u32 kSiteCells = 16;
constexpr u32 kRatioUnit = 96;
constexpr u32 kShortStroke = 20;
constexpr u32 kMaxShortPiece = 48;

// The last cell computed in column j: it moves up by one per state and is capped at t. With s = 5
// and t = 20 the columns end at 16, 17, 18, 19 and 20.
u32 Up(u32 j, u32 s, u32 t) { return t + 1 - s + j < t ? t + 1 - s + j : t; }

// Point numbers here leave out the one entry that ends each stroke. With strokeEnd 10 and 25,
// stroke 0 has points 0 to 9 and stroke 1 points 10 to 23.
u32 CopyStart(const HWFineFeatures* r, u32 s) { return s == 0 ? 0 : r->strokeEnd[s - 1] - (s - 1); }
u32 CopyEnd(const HWFineFeatures* r, u32 s) { return r->strokeEnd[s] - s - 1; }

// The last stroke whose polyline range starts at or before point.
u32 StrokeAt(const HWFineFeatures* r, u32 point) {
  u32 s = 0;
  while (s + 1 < r->strokeCount && r->ranges[s + 1].start <= point) ++s;
  return s;
}

// The frames of component c: first and last, false when it has none.
bool ComponentFrames(const HWForceSegContext* c, u32 component, u32* first, u32* last) {
  bool any = false;
  for (u32 f = 0; f < c->hmm.context.frameCount; ++f) {
    if (c->component[c->frameState[f]] != component) continue;
    if (!any) *first = f;
    *last = f;
    any = true;
  }
  return any;
}

// Moves the boundary before piece b off a short end of its stroke.
void AvoidShortPiece(const HWFineFeatures* r, HWForcePiece* a, HWForcePiece* b) {
  for (u32 s = 0; s < r->strokeCount; ++s) {
    const u32 lo = CopyStart(r, s);
    const u32 hi = CopyEnd(r, s);
    // Only a boundary strictly inside a stroke is moved; one that already falls on a stroke's
    // start stays.
    if (b->first <= lo || b->first > hi) continue;
    const u32 limit = GetForcePtLen(hi - lo + 1);
    if (b->first - lo <= limit) {
      b->first = static_cast<u16>(lo);
    } else if (hi + 1 - b->first <= limit && b->last > hi) {
      b->first = static_cast<u16>(hi + 1);
    }
    // Giving the whole stroke to b can leave a with last before first; SLH_PostSegment later drops
    // such a piece.
    if (a->last >= b->first) a->last = static_cast<u16>(b->first - 1);
    return;
  }
}

void LengthRatio(const u16* lengths, u32 n, u32 total, u8* out) {
  for (u32 k = 0; k < n; ++k) {
    // Shares are in 96ths of the total, so 12 of 48 gives 24; a zero total gives 0.
    const u32 r = total == 0 ? 0 : lengths[k] * kRatioUnit / total;
    out[k] = static_cast<u8>(r > 255 ? 255 : r);
  }
}

}  // namespace

void SLH_AddNewMatchRow(HWSparseTrace* trace, u32 row) {
  // A row ends where the next one starts, so rows must be opened in ascending order and before
  // their entries are added.
  trace->rowStart[row] = static_cast<u16>(trace->count);
  trace->rows = row + 1;
}

bool SLH_AddSprseElem(HWSparseTrace* trace, u32 time, u8 enter) {
  // A full trace makes the whole alignment fail, as a missing entry would send the backtrack along
  // a wrong path.
  if (trace->count >= HW_SEG_SPARSE_ENTRIES) return false;
  trace->time[trace->count] = static_cast<u16>(time);
  trace->enter[trace->count] = enter;
  ++trace->count;
  return true;
}

u8 SLH_Decision(const HWSparseTrace* trace, u32 row, u32 t) {
  const u32 end = row + 1 < trace->rows ? trace->rowStart[row + 1] : trace->count;
  u8 enter = 0;
  // Entries are changes in ascending time, and the last one at or before t holds. With (3, 1), (5,
  // 0), (9, 1) the decision at 7 is 0. A row without entries, such as row 0, means stay.
  for (u32 k = trace->rowStart[row]; k < end && trace->time[k] <= t; ++k) enter = trace->enter[k];
  return enter;
}

bool Seg_MatchNormState(HWForceSegContext* c, u32 j, const u32* previous, u32* current) {
  const HWHmmFeatureContext& f = c->hmm.context;
  const u32 s = c->stateCount;
  const u32 t = f.frameCount;
  const u8* o = f.frames;
  const u32 stride = f.frameBytes;
  const HWHmmState& p = c->states[j - 1];
  const HWHmmState& q = c->states[j];
  const u32 upPrev = Up(j - 1, s, t);
  const u32 e = upPrev == t ? t : upPrev + 1;
  // Cell k holds the cheapest cost of the first k frames with state j due to take frame k. Every
  // earlier state takes at least one frame, so the column starts at k = j and can only be entered
  // there.
  current[j] = previous[j - 1] + p.emission[o[(j - 1) * stride]] + p.leave;
  if (!SLH_AddSprseElem(&c->trace, j, 1)) return false;
  u8 last = 1;
  for (u32 k = j + 1; k <= Up(j, s, t); ++k) {
    const u32 stay = current[k - 1] + q.emission[o[(k - 1) * stride]] + q.stay;
    // Entering reads cell k - 1 of the previous column, so it is barred beyond the last cell
    // computed there.
    const u32 enter = k <= e ? previous[k - 1] + p.emission[o[(k - 1) * stride]] + p.leave : 0xFFFFFFFFu;
    // A tie goes to entering.
    const u8 decision = stay < enter ? 0 : 1;
    current[k] = decision == 0 ? stay : enter;
    // Only a change of decision is stored, which keeps the trace small when a state lasts many
    // frames.
    if (decision != last && !SLH_AddSprseElem(&c->trace, k, decision)) return false;
    last = decision;
  }
  return true;
}

u32 Seg_ViterbiTrain(HWForceSegContext* c) {
  HWHmmFeatureContext& f = c->hmm.context;
  const u32 s = c->stateCount;
  const u32 t = f.frameCount;
  c->trace.count = 0;
  c->trace.rows = 0;
  // There must be at least two more frames than states; this also keeps the unsigned arithmetic in
  // Up from wrapping.
  if (s == 0 || s >= HW_SEG_MAX_STATES || t <= s + 1) return kNoScore;
  const u32 stride = f.frameBytes;
  const u8* o = f.frames;
  u32* prev = f.buffer.columns;
  // Each column has t + 1 cells rounded up to a multiple of 8, so t = 20 takes 24. The caller's
  // buffer must hold two of them.
  u32* cur = prev + ((t + 8) & ~7u);
  prev[0] = 0;
  for (u32 k = 1; k <= Up(0, s, t); ++k)
    prev[k] = prev[k - 1] + c->states[0].stay + c->states[0].emission[o[(k - 1) * stride]];
  SLH_AddNewMatchRow(&c->trace, 0);
  for (u32 j = 1; j < s; ++j) {
    SLH_AddNewMatchRow(&c->trace, j);
    if (!Seg_MatchNormState(c, j, prev, cur)) return kNoScore;
    u32* swap = prev;
    prev = cur;
    cur = swap;
  }
  const HWHmmState& last = c->states[s - 1];
  // The last frame is taken by the last state, which then leaves the chain.
  return prev[t - 1] + last.emission[o[(t - 1) * stride]] + last.leave;
}

void Seg_Backtrack(HWForceSegContext* c) {
  const u32 t = c->hmm.context.frameCount;
  u32 j = c->stateCount - 1;
  c->frameState[t - 1] = static_cast<u8>(j);
  for (u32 k = t - 1; k > 0; --k) {
    // A decision of enter at time k says that frame k - 1 was still taken by the state before j.
    if (j > 0 && SLH_Decision(&c->trace, j, k) != 0) --j;
    c->frameState[k - 1] = static_cast<u8>(j);
  }
}

void Seg_IncreaseState(HWForceSegContext* c) {
  std::memset(c->stateLength, 0, sizeof c->stateLength);
  for (u32 f = 0; f < c->hmm.context.frameCount; ++f) ++c->stateLength[c->frameState[f]];
}

u32 Seg_ComputeRadicalLen(const HWForceSegContext* c, u32 component) {
  u32 length = 0;
  for (u32 j = 0; j < c->stateCount; ++j) {
    // Frames of connector states count for no component, since their label is kConnector.
    if (c->component[j] == component) length += c->stateLength[j];
  }
  return length;
}

i32 SegSI_GetRefLen(const i32* box) {
  const i32 w = box[2] - box[0];
  const i32 h = box[3] - box[1];
  // The extra 1 keeps the divisor above zero for a single point, and using the larger side for
  // both axes keeps the shape's proportions.
  return (w > h ? w : h) + 1;
}

u32 SegSI_QuantizeSite(i32 offset, i32 reference) {
  // An offset of 30 with reference 61 gives cell 7; results are held to 0 to 15.
  const i32 q = offset * static_cast<i32>(kSiteCells) / reference;
  return static_cast<u32>(q < 0 ? 0 : (q >= static_cast<i32>(kSiteCells) ? kSiteCells - 1 : q));
}

u32 Seg_QuantizeFtrSite(HWPoint16 p, const i32* box) {
  const i32 reference = SegSI_GetRefLen(box);
  return SegSI_QuantizeSite(p.y - box[1], reference) * kSiteCells + SegSI_QuantizeSite(p.x - box[0], reference);
}

u32 Seg_ComputeStateSiteScore(const u8* sites, u32 componentId, u32 cell) {
  // The table has 256 bytes per component, one for each cell of the 16 x 16 site grid, and only
  // the low byte of the id selects the block.
  return sites[(componentId & 0xFFu) * 256u + cell];
}

u32 Seg_ComputeStateInfoScore(const HWForceSegContext* c, const u8* ids, u32 components) {
  const u8* sites = c->hmm.tables.sites;
  if (sites == nullptr) return 0;
  const HWPoint16* p = c->hmm.context.points;
  u32 sum = 0;
  u32 frames = 0;
  for (u32 k = 0; k < components; ++k) {
    u32 first = 0;
    u32 last = 0;
    if (!ComponentFrames(c, k, &first, &last)) continue;
    // Frame f is located at point f + 1, here and in the loops below. The box covers this
    // component's frames alone, so a site is relative to the component and not to the character.
    i32 box[4] = {p[first + 1].x, p[first + 1].y, p[first + 1].x, p[first + 1].y};
    for (u32 f = first; f <= last; ++f) {
      const HWPoint16 q = p[f + 1];
      if (q.x < box[0]) box[0] = q.x;
      if (q.y < box[1]) box[1] = q.y;
      if (q.x > box[2]) box[2] = q.x;
      if (q.y > box[3]) box[3] = q.y;
    }
    const u32 id = ReadU16LE(ids + 2 * k);
    for (u32 f = first; f <= last; ++f) {
      if (c->component[c->frameState[f]] != k) continue;
      sum += Seg_ComputeStateSiteScore(sites, id, Seg_QuantizeFtrSite(p[f + 1], box));
      ++frames;
    }
  }
  // An average, so the score does not grow with the number of frames.
  return frames == 0 ? 0 : sum / frames;
}

u32 GetForcePtLen(u32 strokeLength) {
  // Short strokes allow half their length, longer ones a sixth: 19 gives 9, 20 gives 3, and 300 is
  // capped at 48.
  const u32 limit = strokeLength < kShortStroke ? strokeLength / 2 : strokeLength / 6;
  return limit < kMaxShortPiece ? limit : kMaxShortPiece;
}

u32 SLH_GetShiftPtNum(const HWFineFeatures* r, u32 point) {
  const u32 s = StrokeAt(r, point);
  return r->ranges[s].start - CopyStart(r, s);
}

u32 SLH_FtrPtNumToTrcPtNum(const HWFineFeatures* r, u32 point, bool start) {
  const u32 s = StrokeAt(r, point);
  if (point <= r->ranges[s].end) return point - SLH_GetShiftPtNum(r, point);
  // A point past its stroke's range lies between strokes: a piece's start moves on to the next
  // stroke, its end falls back to the end of this one.
  return start && s + 1 < r->strokeCount ? CopyStart(r, s + 1) : CopyEnd(r, s);
}

u32 SegRS_ComputeStateLen(const HWForcePiece& piece) { return piece.last - piece.first + 1u; }

u32 SLH_PostSegment(HWForcePiece* pieces, u32 n) {
  u32 kept = 0;
  for (u32 k = 0; k < n; ++k) {
    // Empty pieces arise when a neighbour has taken all the points.
    if (pieces[k].first > pieces[k].last) continue;
    if (kept > 0 && pieces[kept - 1].first == pieces[k].first && pieces[kept - 1].last == pieces[k].last) continue;
    pieces[kept++] = pieces[k];
  }
  return kept;
}

u32 SplitByForceAndRemoveFlaw(const HWForceSegContext* c, HWForcePiece* pieces, u32 components) {
  const HWFineFeatures* r = &c->hmm.record;
  u32 n = 0;
  for (u32 k = 0; k < components; ++k) {
    u32 first = 0;
    u32 last = 0;
    if (!ComponentFrames(c, k, &first, &last)) continue;
    // The piece carries its component number, because components without points drop out and the
    // array index then no longer tells which one it is.
    HWForcePiece piece{static_cast<u16>(k), static_cast<u16>(SLH_FtrPtNumToTrcPtNum(r, r->spans[first + 1][0], true)),
                       static_cast<u16>(SLH_FtrPtNumToTrcPtNum(r, r->spans[last + 2][1], false))};
    // Pieces must not share points. After a piece ending at 30, one of 28 to 30 would start at 31
    // and is dropped later as empty.
    if (n > 0 && piece.first <= pieces[n - 1].last) piece.first = static_cast<u16>(pieces[n - 1].last + 1);
    if (n > 0) AvoidShortPiece(r, &pieces[n - 1], &piece);
    pieces[n++] = piece;
  }
  n = SLH_PostSegment(pieces, n);
  // The ink before the first frame and after the last belongs to the ends.
  if (n > 0 && r->strokeCount > 0) {
    pieces[0].first = 0;
    pieces[n - 1].last = static_cast<u16>(CopyEnd(r, r->strokeCount - 1));
  }
  return n;
}

void Seg_ComputeStateLenRatio(const u16* lengths, u32 n, u32 total, u8* out) { LengthRatio(lengths, n, total, out); }

void Seg_ComputeRadicalLenRatio(const u16* lengths, u32 n, u32 total, u8* out) { LengthRatio(lengths, n, total, out); }

i32 Seg_SegmentAChar(HWForceSegContext* c, HWForceSegmentation* out, const HWSegRequest* request) {
  // Failures answer a negative number and leave out untouched: -1 for missing arguments, -6 for
  // the model, -13 for ink without features, -2 for a code without a usable variant, -3 for a
  // chain or alignment that does not fit. Success answers the number of pieces.
  if (c == nullptr || out == nullptr || request == nullptr || request->ink == nullptr) return -1;
  HWHmmTables* tables = &c->hmm.tables;
  if (HWX_LoadHmmModel(request->model, tables) != 0) return -6;
  HWX_HmmSetInput(&c->hmm.context, request->ink, tables, 1);
  c->hmm.record = HWFineFeatures{};
  if (Apl_ExtractFineFeaturesPlus(&c->hmm.context, &c->hmm.record) <= 0) return -13;
  HWHmmVariantScore best{};
  if (HWX_HmmBestVariant(request->code, &best, &c->hmm.context) < 0) return -2;
  const u8* record = nullptr;
  HWX_FindHmmChar(tables, request->code, &record);
  const u8* v = record + 2;
  // Variants lie one behind the other, so the best one is reached by stepping over those before
  // it.
  for (i32 k = 0; k < best.index; ++k) v = HWX_NextHmmVariant(v, tables);
  const u32 components = v[1];
  HWHmmState all[kMaxChainStates];
  const u32 states = HWX_HmmChainStateList(tables, v + 2, components, v, all);
  if (states == 0 || states >= HW_SEG_MAX_STATES) return -3;
  std::memcpy(c->states, all, states * sizeof(HWHmmState));
  c->stateCount = 0;
  for (u32 k = 0; k < components; ++k) {
    const u8* comp = HWX_HmmComponent(tables->components, ReadU16LE(v + 2 + 2 * k), tables->componentOffsets);
    // The labels must follow the order of the chain's states, since label j describes states[j]:
    // the states of a component, then one connector before the next component if the model has
    // them.
    for (u32 j = 0; j < comp[4]; ++j) c->component[c->stateCount++] = static_cast<u8>(k);
    if (tables->hasConnectors != 0 && k + 1 < components) c->component[c->stateCount++] = kConnector;
  }
  const u32 cost = Seg_ViterbiTrain(c);
  if (cost >= kNoScore) return -3;
  Seg_Backtrack(c);
  Seg_IncreaseState(c);
  const u32 t = c->hmm.context.frameCount;
  // Cost per frame in 512ths, which makes inks of different length comparable: 3000 over 60 frames
  // gives 25600. The product needs 64 bits.
  const i64 scaled = static_cast<i64>(cost) * kCostScale / static_cast<i64>(t);
  const u64 total =
      static_cast<u64>(scaled < kMaxCost ? scaled : kMaxCost) + Seg_ComputeStateInfoScore(c, v + 2, components);
  out->cost = static_cast<u32>(total < kMaxCost ? total : kMaxCost);
  out->variant = best.index;
  return static_cast<i32>(SplitByForceAndRemoveFlaw(c, out->pieces, components));
}
