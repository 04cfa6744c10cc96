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
  std::vector<u8> hand;  // per shape: the source file it comes from (0 the first)
};

struct Box {
  double x0, y0, x1, y1;
};

// The frame a jamo's source is written in: 100 x 100 for consonants and
// compound vowels, 40 x 100 for vertical and 100 x 40 for horizontal vowels.
Box SourceFrame(u16 unicode);
// Moves a shape from one frame into another.
strokes::Shape Place(const strokes::Shape& s, const Box& from, const Box& to);
// Way `way` of a jamo moved from its source frame into `to`.
strokes::Shape Placed(const Jamo& j, size_t way, const Box& to);

// Throws std::runtime_error naming the file and line of the first fault.
// With oneGo, a composed jamo also gets its ways written in one go (the
// first part's last stroke running on into the second part's first), after
// its two-part ways.
std::vector<Jamo> LoadJamo(const std::string& path, bool oneGo = false);
// Several sources as one: each later file adds ways to the jamo of the
// earlier ones, and composed jamo are put together from their parts' ways
// of every file.
std::vector<Jamo> LoadJamo(const std::vector<std::string>& paths, bool oneGo = false);

}  // namespace jamo
