// The English classes, the fonts and the rendered sample sets.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render.h"

namespace cardtrain {

inline constexpr int kClasses = 60;

struct EngClass {
  uint16_t code;           // what the classifier answers
  std::string characters;  // what is rendered for it (ASCII)
};

// Symbols, then the digits at classes 6 to 15, then the letters. Letters
// whose capital is the small letter made large share one class: the case
// is settled later from the character's size in its line.
const std::array<EngClass, kClasses>& EnglishClasses();

std::vector<std::string> TrainingFonts();

// A font of a family kept out of training (heldout_families.txt), with its
// group: "latin-serif", "cjk-hei" and so on.
struct HeldOutFont {
  std::string path;
  std::string group;
};
std::vector<HeldOutFont> HeldOutFonts();
// Latin fonts never trained on: GNU FreeFont and the held-out families.
std::vector<std::string> TestFonts();

struct Sample {
  int cls;
  char character;
  CharImage image;
  bool photographed = false;  // through the camera's degradation
};

// The seed of the committed tables' draw.
inline constexpr uint32_t kTrainingSeed = 20261214;
// Every training variant: sizes, weights, slants, thresholds, blur and
// edge noise. The seed picks the noise, so the set is the same on every
// run with the same seed.
std::vector<Sample> TrainingSamples(uint32_t seed);
// A t drawn as a plain cross with no foot, as geometric and drafting sans
// draw it, from fonts whose other letters (a bare bar for i and l alike)
// would blur classes that the training fonts keep apart: these shape the t
// prototypes only.
std::vector<Sample> PlainCrossT();
// The e of a Times-like serif, whose hairline bar blur and a light
// threshold take away: these shape the e prototypes only.
std::vector<Sample> ThinBarE();
// The t and f pieces that a cut between touching letters leaves.
std::vector<Sample> TouchingPieces();
// Two touching characters each, from the training fonts: boxes the line
// reader takes for one character when letters run together. cls is -1.
std::vector<Sample> TouchingPairs();
// The test fonts at sizes the training does not use, plain and slanted.
std::vector<Sample> TestSamples();
// The held-out Latin families' characters, one group at a time: as
// TestSamples draws them, and photographed (each sample's flag says which).
struct HeldOutGroup {
  std::string group;  // "latin-sans", "latin-serif", ...
  std::vector<Sample> samples;
};
std::vector<HeldOutGroup> HeldOutSamples();

}  // namespace cardtrain
