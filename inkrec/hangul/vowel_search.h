// Vowel search: the sampled strokes of one character cut into runs of
// horizontal and vertical pieces, runs chained through a small automaton
// whose states are vowel shapes, and every chain that passes the
// verification kept as a vowel hypothesis in _udJungCand. Everything reads
// the sampled record _udSampling; one search at a time, no allocation.
#pragma once
#include "core/ink_rect.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "hangul/jung_cand.h"
#include "hangul/prep.h"

// A run of pieces of one direction, and also one node of a vowel chain.
struct HVSEGMENT {
  u8 first;
  u8 last;
  u8 stroke;
  u8 parent;    // chain node: index of the parent in _udSegStack
  u8 segIndex;  // index of the run in _udHVsegment
  u8 gap;       // chain node: points of the runs the chain passed over
  i16 state;    // run: 1 horizontal, 2 vertical; node: automaton state
};

constexpr i32 kHVSegmentMax = 50;
constexpr i32 kSegStackMax = 80;
constexpr i32 kStrokeStackMax = 5;

constexpr i16 kRunHorizontal = 1;
constexpr i16 kRunVertical = 2;

extern HVSEGMENT _udHVsegment[kHVSegmentMax];
extern i8 _cHVsegment;
extern HVSEGMENT _udSegStack[kSegStackMax];
extern HVSEGMENT _udStrokeStack[kStrokeStackMax];

// Clears the hypothesis list and fills it from `sampled`, which must be
// _udSampling. 1 when the search ran to its end, 0 when the record is not
// well formed or the run list or the chain store overflowed.
i16 SRCH_SearchVowel(RCCONTEXT* rc, const PREPDATA* sampled);
// 0 when the run list fills up.
i16 SRCH_PutHVSegment(const PREPDATA* sampled);
// Adds a shortened copy of each vertical run that curls at its lower end.
void SRCH_ExpandHVSegment();
// One vowel an automaton state may be. The shape tests name a chain's runs
// in the vowel's usual order of writing; where one run was written out of
// that order (a bar after the stem it meets, a stem before its bars), the
// run written at `from` stands at `to` of the usual order (-1: as written).
struct VowelReading {
  u16 vowel;
  i8 from;
  i8 to;
};
// The readings of a state, the first before the others: when it answers 2
// the others are not tried.
struct VowelReadings {
  VowelReading list[4];
  i32 count;
};
VowelReadings SRCH_ReadingsOf(i16 state);
// The n runs of `written` in the usual order of reading r.
void SRCH_InUsualOrder(const HVSEGMENT* written, i16 n, VowelReading r, HVSEGMENT* usual);
// Direction 1 horizontal, 2 vertical; 0 is the dead state.
i16 SRCH_GetNextState(i16 state, i16 direction);
void SRCH_MakeVowelStack(RCCONTEXT* rc, const HVSEGMENT* nodes, i8 node, i8 depth, const PREPDATA* sampled);

// Verification of one chain of n nodes as the vowel of its last node's
// state. 0: list full or no room for an initial consonant; 2: try no other
// vowel for this chain; 1 otherwise, whether an entry was appended or not.
i16 SRCH_VerifyPutVowel(RCCONTEXT* rc, const HVSEGMENT* chain, i16 n, const PREPDATA* sampled);
bool SRCH_VerifyChoJungPosition(const InkRect& C, const InkRect& V, const HVSEGMENT* chain, i16 n);
bool SRCH_VerifyJungJongPosition(const InkRect& V, const InkRect& J, const HVSEGMENT* chain, i16 n);
bool SRCH_VerifyPosition(const HVSEGMENT* chain, i16 n, const InkRect& C);
i16 SRCH_AddShapeConfirmPenalty(const HVSEGMENT* chain, i16 n, const InkRect& J);
bool SRCH_CheckJasoStrokeNumber(const JUNGCAND* e);
// Appends the split reading of ㅓ ㅔ ㅕ ㅖ whose bar starts inside the
// initial consonant; 1 when an entry was appended.
i16 SRCH_AddKEO_BEOSegment(const HVSEGMENT* chain, const InkRect& C);
// A chain handed over in its vowel's usual order whose bar was written
// after its stem: whether that bar sits where the vowel's bar sits. True for
// a chain in writing order, but for ㅑ ㅒ, whose bars must lie right of the
// first stem: the same order is ㅕ ㅖ written stem first.
bool SRCH_PlacedAsWritten(const HVSEGMENT* chain, i16 n);
bool SRCH_CheckIIStart(i32 p);
bool SRCH_CheckLongVertEnd(i32 p);
bool SRCH_CheckLongHorizStart(i32 p);
bool SRCH_CheckLongHorizEnd(i32 p);
