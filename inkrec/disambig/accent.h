// Accent utilities: the letter set of each accent, the table that joins a
// base letter and an accent, shape tests of an accent stroke, and the moves
// that bring an accented (or plain) letter to the top of the top-20 list.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// AccentType: the column of _ucAccentTable.
enum AccentType : i32 {
  kAccentGrave = 0,
  kAccentAcute = 1,
  kAccentCircumflex = 2,
  kAccentTilde = 3,
  kAccentDieresis = 4,
  kAccentRing = 5,
  kAccentMacron = 6,
  kAccentCaron = 7,  // caron or breve
  kAccentDot = 8,
  kAccentNone = 10,
};

constexpr i32 kAccentRows = 28;
constexpr i32 kAccentKinds = 9;
// GetBaseCode's answer for a code without a row.
constexpr i32 kNoBaseRow = 29;
// The engine's internal code of Y with dieresis.
constexpr u16 kInternalYDieresis = 0x9F;

// Rows A a C c E e G g I i L l N n O o R r S s T t U u Y y Z z; 0 where the
// combination does not exist.
extern const u16 _ucAccentTable[kAccentRows][kAccentKinds];
// Row k: the other accent kinds in the order they replace accent k.
extern const i8 _ucSimilarAccentOrder[kAccentKinds][8];

// The ink being recognised, set by the single-character recogniser for the
// rules that look at the raw ink; null when there is none.
extern const InkC* _pOrgInkData;

i32 IsGraveChar(u16 code);
i32 IsAcuteChar(u16 code);
i32 IsCircumflexChar(u16 code);
i32 IsTildeChar(u16 code);
i32 IsDieresisChar(u16 code);
i32 IsRingChar(u16 code);
i32 IsMacronChar(u16 code);
i32 IsCaronChar(u16 code);
i32 IsDotChar(u16 code);
i32 GetAccentType(u16 code);

// Accent-table row 0..27 of an accented letter, kNoBaseRow when none.
i32 GetBaseCode(u16 code);
// The code's base letter with accent kind, 0 when there is none.
u16 GetCorrespondCode(i32 kind, u16 code);

// Shape of stroke s of the feature records.
i32 IsGraveShape(const FetStroke* f, i32 s);
i32 IsAcuteShape(const FetStroke* f, i32 s);
i32 IsCircumflexShape(const FetStroke* f, i32 s);
i32 IsTildeShape(const FetStroke* f, i32 s);
i32 IsRingShape(const FetStroke* f, i32 s);

// Brings the letter whose accent matches the shape of stroke s to the top.
void CheckAccentShape(const FetStroke* f, i32 s);
i32 ConfirmLower_i();
i32 ConfirmEuropeanLower_i(const FetStroke* f);

// Top-20 moves: only codes move, distances and flags stay in place.
void SwapResult(i32 kind);
u16 SwapResultByValue(u16 code);
i32 SwapResultByBase(const RCCONTEXT* ctx, i32 row, i32 kind);
i32 GetPossibleSimilarAccent(const RCCONTEXT* ctx, i32 row, i32 kind);
