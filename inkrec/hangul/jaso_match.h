// Matching of one normalised jaso against the models of its class: an
// elastic, angle-aware stroke-by-stroke distance, with the best score per
// code kept in a small list that the callers draw candidates from.
#pragma once
#include <array>

#include "core/rc_context.h"
#include "core/types.h"
#include "hangul/hangul_cand.h"
#include "hangul/jung_cand.h"
#include "hangul/prep.h"

constexpr i32 kMatchListSize = 40;
constexpr i32 kMatchMaxCodes = 39;
constexpr i16 kMatchCap = 600;

struct MATCHENTRY {
  i16 score;
  const u8* model;  // a record of _ucModels
};

extern MATCHENTRY _udMatchList[kMatchListSize];
extern i16 _nMatchNum;

// 1 where KS X 1001 has a syllable with vowel value row and final value
// column; row 0 and column 0 are all 1.
extern const std::array<u8, 32 * 32> _cJJMatrix;
// Correction of a model distance by jaso type and half the total points.
extern const i8 _cSmoothVal[6][30];
extern const u16 _unDirCost[13];
extern const u16 _unTurnCost[13];

// One stroke after merging near points: its merged polyline with the
// direction of each piece and the turn at each inner point, and for every
// original point the merged point it went into.
struct MergedStroke {
  i32 count;
  u8 xy[kJasoMaxPoints][2];
  i16 dir[kJasoMaxPoints];
  i16 turn[kJasoMaxPoints];
  u8 map[kJasoMaxPoints];
};

// The scratch of one matching call.
struct MatchWork {
  MergedStroke model;
  MergedStroke sample;
  u16 local[kJasoMaxPoints * kJasoMaxPoints];
  u16 acc[kJasoMaxPoints * kJasoMaxPoints];
};

void MATCH_ModelMatching(RCCONTEXT* rc, i16 jasoClass, const JASOSAMPLE* sample, u16 vowel);
// Steps of the matching for one model of the sample's class: its score, or
// 300 and above when a test rejects it on the way.
i32 MATCH_ScoreModel(const u8* model, i32 nStrokes, const JASOSAMPLE* sample, MatchWork* work);
i16 MATCH_GetBestMatch(HANGULCAND* out, i32 nStrokes);
i16 MATCH_PutMatchResult(const u8* model, i16 score, i32 nStrokes);
i16 MATCH_SkipModel(const RCCONTEXT* rc, i32 type, u16 vowel, u16 code);
// Distance of model points mFirst..mEnd-1 to sample points sFirst..sEnd-1
// (pairs {x, y}), capped at 600.
i16 MATCH_Elastic_Ang_P05(const u8* modelPoints, i32 mFirst, i32 mEnd, const u8* samplePoints, i16 sFirst, i16 sEnd,
                          MatchWork* work, i8 type);
// Cost of unlike pen-up moves, each given as {x0, y0, x1, y1}.
i16 MATCH_LigarturePenalty(const u8 model[4], const u8 sample[4]);
void MATCH_MergeNearAngPoint8(const u8* points, i32 first, i32 end, MergedStroke* out);
void MATCH_CalcCurvatureAngPt(MergedStroke* s);
i16 HMATCH_FowlerAngle(i32 x0, i32 y0, i32 x1, i32 y1, i32 full);
u32 MATCH_Sqrt(u32 v);
// 1 when part is the single consonant of the double consonant whole.
i16 MATCH_IsPartialCode(u16 part, u16 whole);
// Reads strokes first..end-1 of rec as one initial consonant into up to
// four candidates; their number.
i32 MATCH_PartialChosungReco(RCCONTEXT* rc, HANGULCAND list[4], const PREPDATA* rec, i32 first, i32 end,
                             const JUNGCAND* j, JASOSAMPLE* work);
// A double initial found by a two-part model is read part by part; each part
// that does not read as the single consonant costs every candidate 20.
void MATCH_ConfirmCompositeJaso(RCCONTEXT* rc, HANGULCAND* list, i32 n, const PREPDATA* rec, const JUNGCAND* j,
                                JASOSAMPLE* work);
