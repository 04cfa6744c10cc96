// The template model builder: writer-like variants of every character run
// through the engine's own features; a discriminant projection to 160
// bytes; each character's variants clustered into prototypes; product-
// quantised codebooks; templates per code range.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include "catalogue.h"
#include "distort.h"

namespace hwmodel {

struct BuildOptions {
  int threads = 1;
  double sampleShare = 1.0;  // of the variants per character, for quick trial builds
};

// The model's bytes; a summary goes to log. Throws when the model would
// break the format's bounds.
std::vector<uint8_t> BuildTemplateModel(const Catalogue& cat, const BuildOptions& options, std::ostream& log);

// Training variants and prototypes per character.
int VariantsOf(const SourceChar& c);
int PrototypesOf(const SourceChar& c);

// The seed of a character's training variants; the benchmark takes others.
uint64_t TrainingSeed(uint16_t code);

}  // namespace hwmodel
