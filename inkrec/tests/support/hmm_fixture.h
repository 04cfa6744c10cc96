// A small HMM model for the verifier's tests: eight step codewords, one per
// direction, one for no movement, and two-state components that each like
// one direction.
#pragma once
#include <vector>

#include "core/types.h"
#include "hmm_format.h"

namespace hmmfix {

constexpr u8 kGood = 0;
constexpr u8 kBad = 50;
constexpr u8 kStay = 5;
constexpr u8 kLeave = 5;

// Component d (d = 0..7) likes the step code d: direction d of eight,
// counted from +x towards +y.
hwhmm::Component Likes(u8 symbol, u32 states = 2);

// Components 0..7 liking directions 0..7; characters as given.
hwhmm::ModelSpec Spec(const std::vector<hwhmm::Character>& characters);

// The u32 at a byte offset of a written model.
u32 Word(const std::vector<u8>& model, u32 at);
void SetWord(std::vector<u8>& model, u32 at, u32 v);
// Start of table k, from the offset table.
u32 TableAt(const std::vector<u8>& model, u32 k);

// Ink of strokes given as point lists, in the 0..255 frame.
std::vector<u16> Ink(const std::vector<std::vector<std::pair<u16, u16>>>& strokes);

// Two upright strokes 100 apart, each of eleven points 4 apart.
std::vector<u16> TwoUprightStrokes();

}  // namespace hmmfix
