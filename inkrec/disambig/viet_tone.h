// Vietnamese letters read as a base letter plus a tone mark.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// Stroke classes of the tone pass.
constexpr i32 kVietBody = 0;
constexpr i32 kVietMarkBelow = 1;
constexpr i32 kVietMarkAbove = 2;

// Fills out (cleared first) with composed letters; 1 when it has candidates.
// base and tone receive the parts of the best candidate.
i32 RecoIncludingToneMark(RCCONTEXT* ctx, InkC* ink, CvtData* d, FetStroke* f, RCRESULT* out, u16* base, u16* tone);
// Re-decides between a composite, its base and a Latin look-alike.
void PairVietComp_Latin(RCCONTEXT* ctx, FetStroke* f, CvtData* d, RCRESULT* list, u16 base, u16 tone);
// 1 when code is one of the composed Vietnamese letters.
i32 IsVietCompCode(u16 code);

// A mark stroke as the tone table reads it, apart from its letter: its points
// fill their own box, evenly spaced, with the preclass of its new ends.
void PrepareToneStroke(FetStroke* r);
// Class of every stroke of the buffer by its place in the ink's box; 1 when
// some stroke may be a mark.
i32 ClassifyVietStrokes(const CvtData* d, i32* cls);
// The Vietnamese base letters among the Latin matches of m body strokes.
void RecognizeVietBase(RCCONTEXT* ctx, const FetStroke* body, i32 m, RCRESULT* list);
// Adds every composed letter of a base and a tone candidate to out, at the
// sum of their distances; out stays sorted and holds at most 20 letters.
void ComposeVietTone(const RCRESULT& bases, const RCRESULT& tones, RCRESULT* out);
