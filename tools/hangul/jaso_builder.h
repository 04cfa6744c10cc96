// Builds the jaso model database from the hand-written jamo: seeded
// writer-like variants go through the recogniser's own preprocessing and
// pre-classification, and per code the variants are spread over their
// classes and thinned to representatives.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "distort.h"
#include "hangul/jaso_models.h"
#include "hangul/prep.h"
#include "jamo_source.h"
#include "pair_bits.h"

namespace jamo {

// How jamo vary when written alone at tablet resolution.
extern const strokes::Distortion kJamoDistortion;

// One written variant as the recogniser sees it: its class (or -1) and its
// normalised points.
struct Sample {
  i16 cls = -1;
  JASOSAMPLE js{};
  PairVerdicts verdicts;
};

// The ink as the recogniser's compact ink; ok is false when it does not fit.
InkC ToInkC(const strokes::Ink& ink, bool* ok);

// Preprocesses the ink, classifies all its strokes as one jaso and judges
// the pair rules of its code on it.
Sample SampleOf(const Jamo& j, const strokes::Ink& ink);

struct Database {
  std::vector<JasoClassHeader> header;
  std::vector<u8> bytes;
  int consonants = 0, vowels = 0;
  int withPairRules = 0;  // models whose flags switch a pair rule on
};

// Model budgets: the totals over all consonants and all vowels.
struct Budget {
  int consonants = 15921;
  int vowels = 1846;
  int variantsPerShape = 300;
  int minVariantsPerShape = 60;
  int variantsPerCode = 6000;
};

Database BuildDatabase(const std::vector<Jamo>& jamo, uint64_t seed, const Budget& budget);
// The database as C++ source.
std::string DatabaseSource(const Database& db);

}  // namespace jamo
