// Stroke preprocessing of one Hangul character: normalisation into the
// 72 x 72 frame, turn and segmentation points, hook removal, even-interval
// resampling with piece types, and the cut-out and renormalisation of one
// jaso. Records and working state are process-global; one character at a
// time, no allocation.
#pragma once
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

constexpr i32 kPrepMaxPoints = 100;
constexpr i32 kPrepMaxStrokes = 21;
constexpr i32 kJasoMaxPoints = 40;
constexpr i32 kJasoMaxStrokes = 8;
constexpr i32 kPrepFrame = 72;

// Piece types of sampled points.
constexpr u8 kPieceNone = 0;
constexpr u8 kPieceHorizontal = 1;
constexpr u8 kPieceVertical = 2;
constexpr u8 kPieceBoth = 3;

struct PREPDATA {
  u8 nStrokes;
  u8 nPoints;
  i16 aspect;
  u16 sourceIndex[kPrepMaxPoints];
  u8 strokeStart[kPrepMaxStrokes + 1];
  u8 xy[kPrepMaxPoints][2];
  u8 pointType[kPrepMaxPoints];
};

// Jaso types, also the rows of _cJasoNormSize.
constexpr u8 kJasoVertVowel = 0;
constexpr u8 kJasoHorzVowel = 1;
constexpr u8 kJasoCompVowel = 2;
constexpr u8 kJasoInitial = 3;
constexpr u8 kJasoFinal = 5;

struct JASOSAMPLE {
  u8 type;
  u8 nStrokes;
  u8 nPoints;
  u8 strokeStart[kJasoMaxStrokes + 1];
  u8 xy[kJasoMaxPoints][2];
  u16 sourceIndex[kJasoMaxPoints];
  u8 pointType[kJasoMaxPoints];
};

// {width, height} of the frame a jaso of each type is scaled into.
extern const u8 _cJasoNormSize[6][2];

extern PREPDATA _udPrepData;
extern PREPDATA _udSampling;
extern PREPDATA _udRetouched;

extern i16 _nTurn[kPrepMaxPoints];
extern i16 _nTurnCount;
extern u8 _udTurnWork[kPrepMaxPoints];
extern u8 _cMinWLength;
extern u8 _cMinHLength;
extern InkC* _pudNormal;
extern u8 _cJasoWidth;
extern u8 _cJasoHeight;
extern u16 _udJasoRect[4];  // top, left, right, bottom

i16 PREP_Preprocessing(RCCONTEXT* rc, InkC* ink);
i16 PREP_SameIntervalSampling(const InkC* ink, const PREPDATA* seg, PREPDATA* out);
i16 PREP_SameIntervalJasoSampling(const InkC* ink, const PREPDATA* seg, i16 firstStroke, i16 endStroke,
                                  JASOSAMPLE* out);
i16 PREP_CopyChosungSameInterval(const PREPDATA* sampled, i16 nPoints, JASOSAMPLE* out);
i16 PREP_NormalizeJaso(const PREPDATA* p, i16 firstStroke, i16 endStroke, JASOSAMPLE* out);
void PREP_SetSegmentType(const PREPDATA* p, u8* types);
i16 PREP_GetMiddlePoint(const i16 points[][2], i16 a, i16 b);

// The steps of PREP_Preprocessing.
// Scales points first..end-1 into the frame; the aspect in percent, or 0
// for a lone vowel stroke whose proportions are kept.
i16 PREP_NormalizeCharacter(const RCCONTEXT* rc, const InkPoint* points, i32 nStrokes, i32 first, i32 end,
                            InkPoint* out);
// Fills _nTurn with the turn points of the stroke s..e (inclusive).
i16 PREP_CheckXYTurn(const InkPoint* points, i32 s, i32 e);
i16 PREP_GetSegmentationResult(const InkPoint* points, i32 stroke, PREPDATA* rec);
void PREP_RemoveHook(PREPDATA* rec);
i16 PREP_RemoveStartHook(const u8 p0[2], const u8 p1[2], const u8 p2[2]);
i16 PREP_RemoveEndHook(const u8 q0[2], const u8 q1[2], const u8 q2[2], i32 nPoints);
