// The hand-written jamo of data/jamo.txt: each jamo with its ways of
// writing, the composed ones (doubles, clusters, compound vowels) put
// together from their parts.
#pragma once
#include <string>
#include <vector>

#include "core/types.h"
#include "source_data.h"

namespace jamo {

struct Jamo {
  u16 unicode;  // compatibility jamo
  u16 code;     // KSA field bits as the model database holds them
  bool vowel;
  std::vector<strokes::Shape> shapes;
  std::vector<u16> aux;  // per shape: two-part flag and first-part strokes
};

// Throws std::runtime_error naming the file and line of the first fault.
std::vector<Jamo> LoadJamo(const std::string& path);

}  // namespace jamo
