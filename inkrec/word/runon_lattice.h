// The run-on recogniser's lattice: for every stroke at which a character
// can end, the best paths of characters covering every stroke up to it.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "word/word_recog.h"

constexpr i32 kRunonRows = 7;
constexpr i32 kRunonPathLen = 20;  // codes[] holds at most 19 and a 0
constexpr i32 kRunonMaxChars = 19;
constexpr i32 kRunonEmptyPath = 25000;
constexpr i32 kRunonNoExtension = 60000;
constexpr u16 kImpossibleContext = 60000;

// One record serves as a lattice path and as a segment candidate.
struct RUNONPATH {
  u16 codes[kRunonPathLen];
  u8 strokes[kRunonPathLen];
  u16 code;
  i32 distance;
  u16 cx;
  u16 right;
  u16 left;
  u16 top;
  u16 bottom;
  u16 cy;
  u16 context;
  u16 contextStart;
};

// Every access goes through _pppRes; rows are rotated by moving row pointers.
extern RUNONPATH*** _pppRes;
// Candidates of the segment being read; record 0 also holds its box.
extern RUNONPATH _udSegCand[kRunonPathLen];
// 1 only while a run-on recognition fills the lattice; outside it the rows
// hold another call's paths and nobody may read them.
extern i32 _bRunonLatticeLive;
// End stroke of the row being filled (row min(e, 6)).
extern i32 _nRunonCurEnd;

i32 RUNON_AllocResult();
void RUNON_FreeResult();
void RUNON_InitResult(i32 from, i32 to);
void RUNON_ResetResultBuffer(i32 e);
// Row of the lattice that holds paths ending at stroke end, seen from the
// current end stroke; null when the ring no longer holds it or end < 0.
RUNONPATH** RUNON_RowOfEnd(i32 end);
void RUNON_SetCurrentBound(const InkRect* box, CvtData* cvt);
void RUNON_SetResult(RUNONPATH* rec, i32 distance, u16 context, u16 contextStart, u16 left, u16 cx, u16 right, u16 top,
                     u16 cy, u16 bottom);
i32 RUNON_GetMaxHeight(const ZelInk* ink);

// Shape classes and the context state machine of a path.
enum class RunonSet { kCaseAlike, kLetterOrDigit, kLowerOnly, kUpperOnly, kDigitOnly, kLowerOrDigit };
i32 RUNON_InCharSet(RunonSet set, u16 code);
i32 RUNON_InSet(const u16* set, u16 code, i32 n);
i32 RUNON_GetCharType(u16 code);
u16 RUNON_CheckContext(u16 state, u16 code, i32 position);

// Path search over the lattice.
i32 RUNON_GetAccumDist(const RCCONTEXT* rc, u16* context, u16* contextStart, i32 e, i32 k, i32 c, i32 p, i32 r);
void RUNON_SelectBestCand(const RCCONTEXT* rc, i32 d, u16 context, u16 contextStart, i32 e, i32 k, i32 c, i32 p, i32 r);
void RUNON_PathMergingDP(const RCCONTEXT* rc, i32 e, i32 k, i32 r);

// Length of a path's codes (at most 19).
i32 RUNON_PathLength(const RUNONPATH* path);

// Reads strokes [first, end) (copied into inkc) into nCand records of cand;
// 1 when the recogniser found something or the segment is a dot.
i32 RUNON_MatchLetter(RCCONTEXT* rc, InkC* inkc, RUNONPATH* cand, const ZelInk* ink, i32 first, i32 end,
                      AlnumReader read);
// A very good segment distance enters the lattice as 99, and the distances
// below the first keep rising by at least 35.
void RUNON_SmoothTopDistances();
