// Syllable composition: every initial + vowel (+ final) that the vowel
// hypotheses and their jaso candidates allow, scored by the candidates and
// by how well the parts' sizes and places fit, best 20 kept.
#pragma once
#include <array>

#include "core/cand_list.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "hangul/hangul_cand.h"
#include "hangul/jung_cand_info.h"

constexpr i32 kHangulCandMax = 20;
// Marks a size or overlap that has no jamo in that place.
constexpr i8 kNoSize = 127;

// The composed syllables of the current character, unordered.
extern HANGULCAND _udHangulCand[kHangulCandMax];
extern i8 _cHangulCount;

// By vowel type: {minX, minY, maxX, maxY} of the initial/final box overlap.
extern const i8 _cChoJongMinMaxOverlap[3][4];
// By initial value and vowel type: width, height without a final, then
// width, height with one (72 x 72 frame).
extern const std::array<std::array<std::array<i8, 4>, 3>, 32> _cChoSize;
// By vowel value: width, height without a final, then with one.
extern const std::array<std::array<i8, 4>, 32> _cJungSize;
// By final value and vowel type: width, height.
extern const std::array<std::array<std::array<i8, 2>, 3>, 32> _cJongSize;
// Indexed consonant value + 32 x vowel value: 1 where an initial (final)
// may be joined to the vowel by a connecting stroke.
extern const std::array<u8, 32 * 32> _cCJConnectInfo;
extern const std::array<u8, 32 * 32> _cJJConnectInfo;

void MAIN_MakeResultListing(RCCONTEXT* rc, JUNGCANDINFO* info);
void MAIN_GetBestCandidate(RCCONTEXT* rc, RCRESULT* result);
void MAIN_InsertJohapResult(HANGULCAND* list, i32 max, const HANGULCAND* cand, i8* count);
