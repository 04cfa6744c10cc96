// Runs of horizontal and vertical pieces, the vowel automaton and the
// breadth-first chain search over the runs of one character.
#include "hangul/vowel_search.h"

#include "core/int_math.h"
#include "hangul/jaso_stages.h"
#include "hangul/pair_angle.h"
#include "hangul/vowel_codes.h"
#include "hangul/vowel_record.h"

// Cuts the sampled strokes into runs of one direction, then takes each run in turn as the root of
// a tree of chains whose nodes carry automaton states. A chain whose state has a vowel reading
// goes to SRCH_VerifyPutVowel, which appends the hypotheses. The run list is built once per search
// and must be complete, curl copies included, before chains grow, because nodes refer to runs by
// index. The node store is refilled for each root and the stroke stack for each chain, so neither
// outlives its use.
HVSEGMENT _udHVsegment[kHVSegmentMax];
i8 _cHVsegment = 0;
HVSEGMENT _udSegStack[kSegStackMax];
HVSEGMENT _udStrokeStack[kStrokeStackMax];

namespace {

using namespace vowel;

// Run patterns that several vowels share.
constexpr i16 kHH = 1, kVV = 2, kHVH = 3, kVH = 0x200, kVHV = 0x220, kHV = 0x300, kHVV = 0x320;
// Patterns of orders people also write in: a bar drawn after the stem it
// meets (ㅓ's stem first, ㅐ's two stems first, and the compounds that hold
// them), ㅕ ㅖ with the stem before the bars, ㅒ with both stems first.
constexpr i16 kVVH = 4, kVHVV = 5, kVHVVH = 6, kHVVH = 7, kHVVHV = 8, kVVHH = 9;
// Curls at the foot of a vertical run: lower than this, turning by more.
constexpr i32 kCurlBelowY = 54;
constexpr i32 kCurlTurn = 24;
// Depth counts from the root at 0, so depth 4 is a chain of five runs, which just fills
// _udStrokeStack.
constexpr i32 kMaxChainDepth = kStrokeStackMax - 1;
constexpr i32 kTrialsPerNode = 3;
constexpr i32 kMaxSkippedPoints = 3;

// The counts are checked first because nStrokes then indexes strokeStart. Ordered starts that run
// from 0 to nPoints keep the point indices of each stroke inside the record; an empty stroke
// passes.
bool WellFormed(const PREPDATA* p) {
  if (p->nStrokes > kPrepMaxStrokes || p->nPoints > kPrepMaxPoints) return false;
  if (p->strokeStart[0] != 0 || p->strokeStart[p->nStrokes] != p->nPoints) return false;
  for (i32 k = 0; k < p->nStrokes; ++k) {
    if (p->strokeStart[k + 1] < p->strokeStart[k]) return false;
  }
  return true;
}

// Answers false as soon as the last slot is taken, so a list of exactly 50 runs already counts as
// full and the next index can't pass the end.
bool Append(const HVSEGMENT& run) {
  _udHVsegment[_cHVsegment] = run;
  _udHVsegment[_cHVsegment].segIndex = to_u8(_cHVsegment);
  ++_cHVsegment;
  return _cHVsegment < kHVSegmentMax;
}

HVSEGMENT Run(i32 first, i32 last, i32 stroke, i16 direction) {
  HVSEGMENT r{};
  r.first = to_u8(first);
  r.last = to_u8(last);
  r.stroke = to_u8(stroke);
  r.state = direction;
  return r;
}

i16 Direction(i32 from, i32 to) { return PAIR_TwoPtAngle(S().xy[from], S().xy[to], 1); }

// The last point before which a vertical run curls clockwise on both
// following pieces, searched upward from its foot; -1 when it does not.
i32 CurlPoint(const HVSEGMENT& r) {
  // The test reads points k - 1 to k + 2, so k stays strictly inside the run: for a run 10..14 it
  // tries 12, then 11.
  for (i32 k = r.last - 2; k > r.first; --k) {
    const i32 a1 = Direction(k - 1, k), a2 = Direction(k, k + 1), a3 = Direction(k + 1, k + 2);
    if (a1 - a2 > kCurlTurn && a1 - a3 > kCurlTurn) return k;
  }
  return -1;
}

// Four pieces are enough: a short stem of ㅜ running on into the first
// stroke of ㅅ or ㅁ curls after two of them.
bool Curls(const HVSEGMENT& r) {
  return r.state == kRunVertical && r.last - r.first > 3 && Points() - r.last >= 3 && Y(r.last) > kCurlBelowY;
}

// Run s is the shortened copy of the run after it.
bool IsShortenedCopy(i32 s) {
  if (s + 1 >= _cHVsegment) return false;
  const HVSEGMENT &a = _udHVsegment[s], &b = _udHVsegment[s + 1];
  return a.state == kRunVertical && b.state == kRunVertical && a.first == b.first;
}

constexpr VowelReading AsWritten(u16 v) { return {v, -1, -1}; }
// The run written at `from` stands at `to` of the vowel's usual order.
constexpr VowelReading Moved(u16 v, i8 from, i8 to) { return {v, from, to}; }

}  // namespace

// An empty list marks a pattern that is only a step towards longer ones: the chain is not tested
// but still grows. A state without a case of its own is itself the vowel code.
VowelReadings SRCH_ReadingsOf(i16 state) {
  switch (state) {
    case kHVH: return {{AsWritten(kJungA)}, 1};
    case kVH: return {{AsWritten(kJungA), AsWritten(kJungO), Moved(kJungEo, 1, 0)}, 3};
    case kVHV: return {{AsWritten(kJungAe), AsWritten(kJungOe)}, 2};
    case kHV: return {{AsWritten(kJungEo), AsWritten(kJungUi), AsWritten(kJungU), AsWritten(kJungI)}, 4};
    case kHVV: return {{AsWritten(kJungE), AsWritten(kJungWi), AsWritten(kJungYu)}, 3};
    case kVVH: return {{AsWritten(kJungYo), Moved(kJungAe, 2, 1)}, 2};
    case kVHVVH: return {{Moved(kJungWae, 4, 3)}, 1};
    case kHVVH: return {{Moved(kJungWo, 3, 2)}, 1};
    case kHVVHV: return {{Moved(kJungWe, 3, 2)}, 1};
    case kJungYa: return {{AsWritten(kJungYa), Moved(kJungYeo, 0, 2)}, 2};
    case kJungYae: return {{AsWritten(kJungYae), Moved(kJungYe, 0, 2)}, 2};
    case kVVHH: return {{Moved(kJungYae, 1, 3)}, 1};
    case kHH:
    case kVV:
    case kVHVV: return {{}, 0};
    default: return {{AsWritten(static_cast<u16>(state))}, 1};
  }
}

// Moving 4 to 3 turns V H V V H into V H V H V, and moving 0 to 2 turns V H H into H H V; the runs
// between shift by one place. An index outside the chain leaves a plain copy.
void SRCH_InUsualOrder(const HVSEGMENT* written, i16 n, VowelReading r, HVSEGMENT* usual) {
  if (!written || !usual || n < 1 || n > kStrokeStackMax) return;
  for (i32 i = 0; i < n; ++i) usual[i] = written[i];
  if (r.from < 0 || r.to < 0 || r.from >= n || r.to >= n) return;
  const HVSEGMENT moved = written[r.from];
  for (i32 i = r.from; i < r.to; ++i) usual[i] = written[i + 1];
  for (i32 i = r.from; i > r.to; --i) usual[i] = written[i - 1];
  usual[r.to] = moved;
}

namespace {

i16 Test(RCCONTEXT* rc, i16 n, VowelReading r, const PREPDATA* sampled) {
  HVSEGMENT written[kStrokeStackMax];
  for (i32 i = 0; i < n; ++i) written[i] = _udStrokeStack[i];
  SRCH_InUsualOrder(written, n, r, _udStrokeStack);
  // The verification takes the vowel from the last node, and reordering may have put another run
  // there.
  _udStrokeStack[n - 1].state = to_i16(r.vowel);
  const i16 answer = SRCH_VerifyPutVowel(rc, _udStrokeStack, n, sampled);
  // The next reading must start again from the order as written.
  for (i32 i = 0; i < n; ++i) _udStrokeStack[i] = written[i];
  return answer;
}

// Grows the chains of one root, breadth first; false when the store fills.
bool GrowChains(RCCONTEXT* rc, const PREPDATA* sampled) {
  i32 count = 1, levelStart = 0;
  for (i32 depth = 1; depth <= kMaxChainDepth; ++depth) {
    // Nodes levelStart to levelEnd - 1 are the chains of the previous depth; their children go in
    // from count on, so a parent's index is below its child's. A level without nodes lets the
    // remaining depths pass idly.
    const i32 levelEnd = count;
    for (i32 p = levelStart; p < levelEnd; ++p) {
      const HVSEGMENT N = _udSegStack[p];
      i32 G = 0;
      for (i32 c = N.segIndex + 1; c <= N.segIndex + kTrialsPerNode && c < _cHVsegment && G <= kMaxSkippedPoints; ++c) {
        const HVSEGMENT& run = _udHVsegment[c];
        // Runs with the same first point are two views of one stretch, a piece of both directions
        // or a curl copy, so one can't follow the other.
        if (run.first == N.first) continue;
        // Runs are listed stroke by stroke, so once one lies beyond the next stroke, the later
        // ones do too.
        if (run.stroke - N.stroke > 1) break;
        const i16 state = SRCH_GetNextState(N.state, run.state);
        // A run's gap holds the lengths of the runs tried before it, not its own. After runs of
        // lengths 1 and 2 a third is still tried, with 3 added to its parent's gap; after 2 and 2
        // the sum is 4 and the loop ends.
        const i32 before = G;
        G += run.last - run.first;
        if (state == 0) continue;
        HVSEGMENT& node = _udSegStack[count];
        node = run;
        node.parent = to_u8(p);
        node.segIndex = to_u8(c);
        node.gap = to_u8(N.gap + before);
        node.state = state;
        const i8 at = static_cast<i8>(count++);
        if (SRCH_ReadingsOf(state).count > 0) {
          SRCH_MakeVowelStack(rc, _udSegStack, at, static_cast<i8>(depth), sampled);
          // The next run is the full form of the shortened one just tested. The same node is
          // lengthened and tested again, and longer chains through it then see the full run.
          // Stepping over the copy saves a second node, and resetting G keeps the pair out of the
          // gap of later siblings.
          if (c + 1 < _cHVsegment && _udHVsegment[c + 1].first == run.first && _udHVsegment[c + 1].state == run.state) {
            node.last = _udHVsegment[c + 1].last;
            SRCH_MakeVowelStack(rc, _udSegStack, at, static_cast<i8>(depth), sampled);
            ++c;
            G = before;
          }
        }
        // Checked after each node, so the store counts as full at 80 and count is a valid index
        // whenever a node is written.
        if (count >= kSegStackMax) return false;
      }
    }
    levelStart = levelEnd;
  }
  return true;
}

}  // namespace

i16 SRCH_PutHVSegment(const PREPDATA* sampled) {
  _cHVsegment = 0;
  if (!sampled || !WellFormed(sampled)) return 0;
  for (i32 k = 0; k < sampled->nStrokes; ++k) {
    // Piece j joins points j and j + 1, so the last piece starts one point before the stroke's
    // last. A stroke of one point or none gives no runs.
    const i32 lastPiece = sampled->strokeStart[k + 1] - 2;
    i32 j = sampled->strokeStart[k];
    while (j <= lastPiece) {
      const u8 t = sampled->pointType[j];
      if (t == kPieceHorizontal || t == kPieceVertical) {
        // Pieces 5, 6 and 7 of one type become the run 5..8; the next run may start at point 8, so
        // neighbours share it.
        i32 r = j + 1;
        while (r <= lastPiece && sampled->pointType[r] == t) ++r;
        if (!Append(Run(j, r, k, t))) return 0;
        j = r;
      } else if (t == kPieceBoth) {
        // A piece that fits both directions is listed twice with the same ends, letting a chain
        // take it either way.
        if (!Append(Run(j, j + 1, k, kRunHorizontal))) return 0;
        if (!Append(Run(j, j + 1, k, kRunVertical))) return 0;
        ++j;
      } else {
        ++j;
      }
    }
  }
  return 1;
}

// A run 20..30 that curls at 27 becomes 20..27 followed by 20..30. The short form must come
// directly before the full one, since IsShortenedCopy and GrowChains look for the pair in that
// order. A list that fills up here is no failure: later runs just get no copy.
void SRCH_ExpandHVSegment() {
  if (_cHVsegment < 2 || _cHVsegment >= kHVSegmentMax) return;
  for (i32 i = 0; i < _cHVsegment - 1 && _cHVsegment < kHVSegmentMax; ++i) {
    if (!Curls(_udHVsegment[i])) continue;
    const i32 k = CurlPoint(_udHVsegment[i]);
    if (k < 0) continue;
    // Shifts from the end so that no run is overwritten, and renumbers, because the search finds a
    // node's followers through segIndex.
    for (i32 m = _cHVsegment; m > i + 1; --m) {
      _udHVsegment[m] = _udHVsegment[m - 1];
      _udHVsegment[m].segIndex = to_u8(m);
    }
    _udHVsegment[i + 1] = _udHVsegment[i];
    _udHVsegment[i + 1].segIndex = to_u8(i + 1);
    _udHVsegment[i].last = to_u8(k);
    ++_cHVsegment;
    // Steps over the full form, which would otherwise be found to curl again.
    ++i;
  }
}

// V H V H passes through ㅣ, kVH and kVHV to ㅘ. ㅑ is reached from both V H H and H V H H, so its
// chain has three or four runs.
i16 SRCH_GetNextState(i16 state, i16 direction) {
  const bool h = direction == kRunHorizontal;
  if (!h && direction != kRunVertical) return 0;
  switch (state) {
    case 0: return h ? kJungEu : kJungI;
    case kJungEu: return h ? kHH : kHV;
    case kJungI: return h ? kVH : kVV;
    case kHH: return h ? 0 : kJungYeo;
    case kVV: return h ? kVVH : 0;
    case kVVH: return h ? kVVHH : 0;
    case kHV: return h ? kHVH : kHVV;
    case kHVV: return h ? kHVVH : 0;
    case kHVVH: return h ? 0 : kHVVHV;
    case kVH: return h ? kJungYa : kVHV;
    case kHVH: return h ? kJungYa : kJungWo;
    case kVHV: return h ? kJungWa : kVHVV;
    case kVHVV: return h ? kVHVVH : 0;
    case kJungYa: return h ? 0 : kJungYae;
    case kJungYeo: return h ? 0 : kJungYe;
    case kJungWa: return h ? 0 : kJungWae;
    case kJungWo: return h ? 0 : kJungWe;
    default: return 0;
  }
}

// Follows the parent links from the last node back to the root, filling the stack from its end;
// depth must be the number of links.
void SRCH_MakeVowelStack(RCCONTEXT* rc, const HVSEGMENT* nodes, i8 node, i8 depth, const PREPDATA* sampled) {
  if (!nodes || depth < 0 || depth > kMaxChainDepth || node < 0 || node >= kSegStackMax) return;
  i32 at = node;
  for (i32 i = depth; i >= 0; --i) {
    if (at >= kSegStackMax) return;
    _udStrokeStack[i] = nodes[at];
    at = nodes[at].parent;
  }
  const i16 n = to_i16(depth + 1);
  const VowelReadings r = SRCH_ReadingsOf(_udStrokeStack[depth].state);
  if (r.count > 0 && Test(rc, n, r.list[0], sampled) != 2) {
    for (i32 k = 1; k < r.count; ++k) Test(rc, n, r.list[k], sampled);
  }
}

i16 SRCH_SearchVowel(RCCONTEXT* rc, const PREPDATA* sampled) {
  _cJungCand = 0;
  _cHVsegment = 0;
  // The point readers used by the verification look at _udSampling directly, so any other record
  // would be cut into runs here but measured there.
  if (!rc || sampled != &_udSampling || !WellFormed(sampled)) return 0;
  if (!SRCH_PutHVSegment(sampled)) return 0;
  SRCH_ExpandHVSegment();
  for (i32 s0 = 0; s0 < _cHVsegment; ++s0) {
    HVSEGMENT& root = _udSegStack[0];
    root = _udHVsegment[s0];
    root.gap = 0;
    root.parent = 0;
    root.state = root.state == kRunHorizontal ? kJungEu : kJungI;
    // Each root is first tried as a vowel of one run. An answer of 0 ends this root only; a
    // shortened copy stops here too, as the full run after it grows the chains.
    if (SRCH_VerifyPutVowel(rc, _udSegStack, 1, sampled) == 0 || IsShortenedCopy(s0)) continue;
    // Hypotheses already appended stay in the list when the store overflows.
    if (!GrowChains(rc, sampled)) return 0;
  }
  return 1;
}
