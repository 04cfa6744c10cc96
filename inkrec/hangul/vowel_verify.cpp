// Whether one chain of runs is the vowel its automaton state stands for:
// where the vowel starts and ends, the boxes of the consonants around it,
// the shape penalty, and the entry appended to _udJungCand.
#include "core/geometry.h"
#include "core/int_math.h"
#include "hangul/jaso_stages.h"
#include "hangul/vowel_codes.h"
#include "hangul/vowel_record.h"

namespace vowel {

InkRect Box(i32 first, i32 end) {
  InkRect r;
  PREP_GetBoundingRectangleB(reinterpret_cast<const BytePoint*>(S().xy), Max(first, 0), Min(end, Points()), &r);
  return r;
}

}  // namespace vowel

namespace {

using namespace vowel;

constexpr i32 kMaxInitialStrokes = 8;
constexpr i32 kMaxFinalStrokes = 7;
constexpr i16 kPenaltyPerSkippedPoint = 6;
constexpr i16 kShapePenalty = 12;
constexpr i32 kMinInitialSide = 3;
constexpr i32 kSplitReach = 5;

bool HasNoRoom(i32 firstPoint) { return firstPoint <= 2; }
bool SplitsTheBar(u16 jung) { return jung >= kJungEo && jung <= kJungYe; }
bool Elongated(const InkRect& r) { return 5 * SpanWidth(r) < SpanHeight(r) || 5 * SpanHeight(r) < SpanWidth(r); }
bool TooSmall(const InkRect& r) { return SpanWidth(r) <= kMinInitialSide || SpanHeight(r) <= kMinInitialSide; }

// The chain's runs in writing order, the last one standing for the vowel.
// The shape tests take a chain in the vowel's usual order, which is the
// writing order unless a bar was written after its stem.
struct Written {
  HVSEGMENT run[kStrokeStackMax];
  const HVSEGMENT& first() const { return run[0]; }
  const HVSEGMENT& last(i16 n) const { return run[n - 1]; }
};

Written InWritingOrder(const HVSEGMENT* chain, i16 n) {
  Written w{};
  for (i32 i = 0; i < n; ++i) {
    i32 at = i;
    while (at > 0 && w.run[at - 1].first > chain[i].first) {
      w.run[at] = w.run[at - 1];
      --at;
    }
    w.run[at] = chain[i];
  }
  w.run[n - 1].state = chain[n - 1].state;
  return w;
}

void SetStrokes(JUNGCAND& e, const Written& w, i16 n) {
  e.firstStroke = w.first().stroke;
  e.lastStroke = w.last(n).stroke;
  e.jung = to_u16(w.last(n).state);
}

// The point where the initial consonant ends.
u8 ChoEnd(const JUNGCAND& e, const HVSEGMENT& c0) {
  const i32 s = Start(c0.stroke);
  if (e.firstPoint == s) return to_u8(e.firstPoint - 1);
  if (e.firstPoint - s == 2 && Type(s) == kPieceNone && Type(s + 1) == kPieceNone) return to_u8(s - 1);
  return e.firstPoint;
}

// Where the final consonant starts; a vowel that stops two untyped pieces
// short of its stroke's end takes them in.
void SetJongStart(JUNGCAND& e, const HVSEGMENT& cL) {
  const i32 end = End(cL.stroke) - 1;
  if (e.lastPoint == end) {
    e.jongStart = to_u8(e.lastPoint + 1);
  } else if (end - e.lastPoint == 2 && Type(e.lastPoint) == kPieceNone && Type(e.lastPoint + 1) == kPieceNone) {
    e.lastPoint = to_u8(end);
    e.jongStart = to_u8(end + 1);
  } else {
    e.jongStart = e.lastPoint;
  }
}

// Only a bar written first can have begun inside the initial consonant.
bool MaySplitTheBar(const HVSEGMENT* chain, const Written& w, u16 jung) {
  return SplitsTheBar(jung) && chain[0].first == w.first().first;
}

// Appends the lone-vowel reading; false when it leaves too many strokes.
bool PutLoneVowel(JUNGCAND& e, const HVSEGMENT* chain, i16 n, const Written& w) {
  e.score = SRCH_AddShapeConfirmPenalty(chain, n, InkRect{});
  SetStrokes(e, w, n);
  e.firstPoint = w.first().first;
  e.lastPoint = w.last(n).last;
  if (!SRCH_CheckJasoStrokeNumber(&e)) return false;
  ++_cJungCand;
  if (MaySplitTheBar(chain, w, e.jung)) SRCH_AddKEO_BEOSegment(chain, InkRect{});
  return true;
}

}  // namespace

i16 SRCH_VerifyPutVowel(RCCONTEXT* rc, const HVSEGMENT* chain, i16 n, const PREPDATA* sampled) {
  if (_cJungCand >= kJungCandMax || _cJungCand < 0) return 0;
  if (!rc || !chain || n < 1 || n > kStrokeStackMax) return 0;
  JUNGCAND& e = _udJungCand[_cJungCand];
  e = JUNGCAND{};
  const Written w = InWritingOrder(chain, n);
  if (rc->nRecMode & RM_JASO_VOWEL) {
    // Alone a vowel has no consonant boxes to test, but a bar written after
    // its stem still has to sit where that vowel's bar sits.
    if (!SRCH_PlacedAsWritten(chain, n)) return 1;
    if (PutLoneVowel(e, chain, n, w)) return 1;
  }

  const HVSEGMENT &c0 = w.first(), &cL = w.last(n);
  if (HasNoRoom(c0.first)) return 0;
  e.lastPoint = cL.last + 1 == End(cL.stroke) - 1 ? to_u8(cL.last + 1) : cL.last;
  e.firstPoint = c0.first - 1 == Start(c0.stroke) ? to_u8(c0.first - 1) : c0.first;

  const i32 K = e.firstPoint == Start(c0.stroke) ? Start(c0.stroke) : e.firstPoint + 1;
  const InkRect C = Box(0, K);
  if (TooSmall(C)) return 2;
  const InkRect V = Box(e.firstPoint, e.lastPoint + 1);
  if (!SRCH_VerifyChoJungPosition(C, V, chain, n)) return 1;

  const bool hasFinal = cL.last < Points() - 2;
  InkRect J{};
  if (hasFinal) {
    const i32 Q = e.lastPoint == End(cL.stroke) - 1 ? e.lastPoint + 1 : e.lastPoint;
    J = Box(Q, Points());
    if (!SRCH_VerifyJungJongPosition(V, J, w.run, n)) return 2;
  } else {
    J.top = -1;
    e.lastPoint = to_u8(Points() - 1);
  }
  if (!SRCH_VerifyPosition(chain, n, C)) return 1;

  e.score = SRCH_AddShapeConfirmPenalty(chain, n, J);
  SetStrokes(e, w, n);
  if (Elongated(C)) e.score = to_i16(e.score + kShapePenalty);
  if (hasFinal && Elongated(J)) e.score = to_i16(e.score + kShapePenalty);
  e.choEnd = ChoEnd(e, c0);
  SetJongStart(e, cL);

  if (SRCH_CheckJasoStrokeNumber(&e)) {
    e.nSeg = n;
    for (i32 i = 0; i < n; ++i) {
      e.segFirst[i] = chain[i].first;
      e.segLast[i] = chain[i].last;
    }
    ++_cJungCand;
    if (MaySplitTheBar(chain, w, e.jung)) SRCH_AddKEO_BEOSegment(chain, C);
  }
  return 1;
}

bool SRCH_CheckJasoStrokeNumber(const JUNGCAND* e) {
  if (!e) return false;
  const i32 initial = e->firstStroke + (e->firstPoint != Start(e->firstStroke) ? 1 : 0);
  const i32 final = Strokes() - e->lastStroke - (e->lastPoint == End(e->lastStroke) - 1 ? 1 : 0);
  return initial <= kMaxInitialStrokes && final <= kMaxFinalStrokes;
}

i16 SRCH_AddShapeConfirmPenalty(const HVSEGMENT* chain, i16 n, const InkRect& J) {
  const HVSEGMENT &c0 = Node(chain, n, 0), &c1 = Node(chain, n, 1), &cL = Node(chain, n, n - 1);
  // The gap grows along the chain as written: its largest is the total.
  i32 gap = 0;
  for (i32 i = 0; i < n; ++i) gap = Max(gap, Node(chain, n, i).gap);
  i32 score = kPenaltyPerSkippedPoint * gap;
  if (n != 2 || cL.state != kJungU) return to_i16(score);
  bool unlike;
  if (c1.last == End(c1.stroke) - 1) {
    // The next stroke starts above the middle of the stem, left of a final.
    unlike = 2 * Y(End(c1.stroke)) < Y(c1.first) + Y(c1.last) && J.top != -1 && 2 * X(c1.first) < J.left + J.right;
  } else {
    // A short stem that runs more to the left than down, left of the bar's middle.
    const i32 drop = Y(c1.last) - Y(c1.first);
    unlike = drop <= 5 && drop < X(c1.first) - X(c1.last) && X(c1.first) < (X(c0.first) + X(c0.last)) / 2;
  }
  if (unlike) score += kShapePenalty;
  return to_i16(score);
}

i16 SRCH_AddKEO_BEOSegment(const HVSEGMENT* chain, const InkRect& C) {
  if (!chain || _cJungCand < 1 || _cJungCand >= kJungCandMax) return 0;
  const HVSEGMENT& c0 = chain[0];
  if (c0.stroke == 0 || c0.last - c0.first < 2) return 0;
  if (X(c0.first + 1) > C.right || X(c0.last) < C.right + kSplitReach) return 0;
  i32 k = c0.first + 1;
  for (i32 p = c0.first + 2; p <= c0.last - 1; ++p) {
    if (abs_i32(X(p) - C.right) < abs_i32(X(k) - C.right)) k = p;
  }
  JUNGCAND& e = _udJungCand[_cJungCand];
  e = _udJungCand[_cJungCand - 1];
  e.choEnd = to_u8(k);
  e.firstPoint = to_u8(k);
  e.segFirst[0] = to_u16(k);
  e.jung = to_u16(e.jung | kJungRereadBits);
  if (!SRCH_CheckJasoStrokeNumber(&e)) return 0;
  ++_cJungCand;
  return 1;
}
