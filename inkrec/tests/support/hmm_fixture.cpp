/*
 * Composes a model specification whose behaviour can be predicted by hand, reads and patches words
 * of its written bytes, and makes ink to run against it. Spec ties the parts together: codeword d
 * is a step in direction d, and component d favours that symbol. Connectors favour the symbols
 * beyond the step codewords.
 */
#include "hmm_fixture.h"

#include "template/hw_hmm.h"
#include "template/hw_ink.h"

namespace hmmfix {

hwhmm::Component Likes(u8 symbol, u32 states) {
  hwhmm::Component c;
  for (u32 s = 0; s < states; ++s) {
    c.transitionClass.push_back(0);
    std::vector<u8> e(hwhmm::kSymbols, kBad);
    e[symbol] = kGood;
    c.emission.push_back(e);
  }
  return c;
}

hwhmm::ModelSpec Spec(const std::vector<hwhmm::Character>& characters) {
  hwhmm::ModelSpec spec;
  // Steps of length 300 at 45 degree intervals; a diagonal has 212 on each axis, as 300 / 1.414 is
  // about 212.
  const i16 unit[8][2] = {{300, 0}, {212, 212}, {0, 300}, {-212, 212}, {-300, 0}, {-212, -212}, {0, -300}, {212, -212}};
  for (u32 k = 0; k < hwhmm::kCodebookEntries; ++k) {
    // Unused codewords are parked far from the eight directions, so that ordinary steps lie closer
    // to a real one.
    spec.codebook[k] = k < 8 ? std::array<i16, 2>{unit[k][0], unit[k][1]} : std::array<i16, 2>{30000, 30000};
  }
  spec.codebook[8] = {0, 0};  // no movement, where the ends of a flat stroke are clamped
  for (u8 d = 0; d < 8; ++d) spec.components.push_back(Likes(d));
  std::vector<u8> penUp(hwhmm::kSymbols, kBad);
  for (u32 s = hwhmm::kStepCodewords; s < hwhmm::kSymbols; ++s) penUp[s] = kGood;
  spec.connectorTables.assign(hwhmm::kConnectorTables, penUp);
  for (auto& p : spec.transitions) p = {kStay, kLeave};
  spec.characters = characters;
  return spec;
}

u32 Word(const std::vector<u8>& model, u32 at) {
  // Lowest byte first: 78 56 34 12 reads as 0x12345678.
  return static_cast<u32>(model[at]) | (static_cast<u32>(model[at + 1]) << 8) |
         (static_cast<u32>(model[at + 2]) << 16) | (static_cast<u32>(model[at + 3]) << 24);
}

void SetWord(std::vector<u8>& model, u32 at, u32 v) {
  for (u32 k = 0; k < 4; ++k) model[at + k] = static_cast<u8>(v >> (8 * k));
}

u32 TableAt(const std::vector<u8>& model, u32 k) { return Word(model, hwhmm::kTableOffsets + 4 * k); }

std::vector<u16> Ink(const std::vector<std::vector<std::pair<u16, u16>>>& strokes) {
  std::vector<u16> ink;
  for (const auto& s : strokes) {
    for (const auto& p : s) {
      ink.push_back(p.first);
      ink.push_back(p.second);
    }
    ink.push_back(HW_PEN_UP);
    ink.push_back(0);
  }
  ink.push_back(HW_PEN_UP);
  ink.push_back(HW_PEN_UP);
  return ink;
}

std::vector<u16> TwoUprightStrokes() {
  std::vector<std::pair<u16, u16>> left;
  std::vector<std::pair<u16, u16>> right;
  // The left stroke runs from y = 20 to 60 and the right one from 60 back to 20, so they exercise
  // opposite directions, 2 and 6.
  for (u16 y = 20; y <= 60; y = static_cast<u16>(y + 4)) {
    left.push_back({50, y});
    right.push_back({150, static_cast<u16>(80 - y)});
  }
  return Ink({left, right});
}

}  // namespace hmmfix
