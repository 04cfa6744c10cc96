#include "jamo_syllable.h"

#include <stdexcept>
#include <vector>

#include "jaso_builder.h"

namespace {

struct Box {
  double x0, y0, x1, y1;
};

const std::vector<jamo::Jamo>& All() {
  static const std::vector<jamo::Jamo> all = jamo::LoadJamo(INKREC_JAMO_DATA);
  return all;
}

const jamo::Jamo& Find(u16 unicode) {
  for (const auto& j : All()) {
    if (j.unicode == unicode) return j;
  }
  throw std::runtime_error("no such jamo");
}

enum class Shape { kVertical, kHorizontal, kCompound };

Shape ShapeOf(u16 u) {
  switch (u) {
    case 0x3157: case 0x315B: case 0x315C: case 0x3160: case 0x3161:  // ㅗ ㅛ ㅜ ㅠ ㅡ
      return Shape::kHorizontal;
    case 0x3158: case 0x3159: case 0x315A: case 0x315D: case 0x315E: case 0x315F: case 0x3162:
      return Shape::kCompound;
    default:
      return Shape::kVertical;
  }
}

Box SourceFrame(u16 u) {
  if (u < 0x314F) return {0, 0, 100, 100};
  switch (ShapeOf(u)) {
    case Shape::kHorizontal: return {0, 0, 100, 40};
    case Shape::kCompound: return {0, 0, 100, 100};
    default: return {0, 0, 40, 100};
  }
}

void Put(strokes::Shape& out, JamoPick pick, const Box& to) {
  const jamo::Jamo& j = Find(pick.unicode);
  const Box from = SourceFrame(pick.unicode);
  for (strokes::Stroke s : j.shapes.at(static_cast<size_t>(pick.way))) {
    for (auto& p : s) {
      p.x = to.x0 + (p.x - from.x0) * (to.x1 - to.x0) / (from.x1 - from.x0);
      p.y = to.y0 + (p.y - from.y0) * (to.y1 - to.y0) / (from.y1 - from.y0);
    }
    out.push_back(s);
  }
}

// Seed 0: the source shape as a steady hand writes it, 200 units high.
InkC Drawn(const strokes::Shape& shape, unsigned seed, bool* ok) {
  static const strokes::Distortion kSteady = {200, 200, 0, 0, 0, 0, 0, 0, 0, 4, 4};
  strokes::Rng rng(seed);
  const strokes::Ink ink = strokes::Distort(shape, rng, seed == 0 ? kSteady : jamo::kJamoDistortion);
  return jamo::ToInkC(ink, ok);
}

}  // namespace

InkC WriteSyllable(JamoPick initial, JamoPick vowel, JamoPick final, unsigned seed, bool* ok) {
  const bool hasFinal = final.unicode != 0;
  const double low = hasFinal ? 60 : 100;  // the vowel's bottom
  strokes::Shape shape;
  switch (ShapeOf(vowel.unicode)) {
    case Shape::kVertical:
      Put(shape, initial, {0, low * 0.1, 55, low * 0.9});
      Put(shape, vowel, {62, 0, 92, low});
      break;
    case Shape::kHorizontal:
      Put(shape, initial, {20, 0, 80, low * 0.45});
      Put(shape, vowel, {0, low * 0.5, 100, low * 0.8});
      break;
    case Shape::kCompound:
      Put(shape, initial, {5, 2, 55, low * 0.42});
      Put(shape, vowel, {0, 0, 100, low});
      break;
  }
  if (hasFinal) Put(shape, final, {12, 66, 88, 100});
  return Drawn(shape, seed, ok);
}

InkC WriteJamo(JamoPick jamo, unsigned seed, bool* ok) {
  strokes::Shape shape;
  Put(shape, jamo, SourceFrame(jamo.unicode));
  return Drawn(shape, seed, ok);
}
