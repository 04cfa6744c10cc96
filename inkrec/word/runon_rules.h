// The corrections of a segment's candidate distances between reading it and
// adding it to the run-on lattice, and the measures they share.
#pragma once
#include <initializer_list>

#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

constexpr i32 kConfirmDistance = 32;

// Number of umlaut-dot flags: one per stroke of the word.
constexpr i32 kRunonMaxStrokes = 99;

void RUNON_AlnumDistRegulation(i32 e, i32 k, const RCCONTEXT* rc, const InkC* inkc, u16* lastCode,
                               const InkRect& prevBox, const InkRect& curBox, u16 prevCode);
i32 RUNON_SymbolDistRegulation(i32 e, i32 k, RCCONTEXT* rc, i32 row, const InkC* inkc, const ZelInk* ink,
                               u16* lastCode);
void RUNON_LatinDistRegulation(i32 e, i32 k, const RCCONTEXT* rc, const ZelInk* ink, i32 maxHeight, u16 lastCode);
void RUNON_CyrillicDistRegulation(i32 e, i32 k, const RCCONTEXT* rc, const ZelInk* ink, i32 maxHeight);
void RUNON_ConfirmUmlautChar(const ZelInk* ink, const RCCONTEXT* rc, i32 e, i32 k, i16* flags);

// Effects on the segment's candidates (_udSegCand).
void RUNON_Confirm();
void RUNON_AddPanaltyScore(const RCCONTEXT* rc, i32 penalty);
void RUNON_Recode(u16 code);

// Shared measures.
i32 RUNON_GetOverlapRate(i32 a0, i32 a1, i32 b0, i32 b1);
i32 RUNON_GetStrokeGap(const ZelInk* ink, i32 a, i32 b);
i32 RUNON_HasExternalConnection(i32 e, i32 k, const ZelInk* ink, i32 th);
i32 RUNON_GetPrevRecogedInfo(i32 e, i32 k, u16* code, i32* strokes);
// Box of word strokes [first, end).
InkRect RUNON_StrokeBox(const ZelInk* ink, i32 first, i32 end);

// The size and place of a symbol decide among its look-alikes.
void RUNON_Confirm_SymbolSizePos(i32 e, i32 n, RCCONTEXT* rc, i32 row, const InkC* inkc, const ZelInk* ink);

// 1 when c is one of codes.
inline bool OneOf(u16 c, std::initializer_list<u16> codes) {
  for (u16 x : codes) {
    if (x == c) return true;
  }
  return false;
}
