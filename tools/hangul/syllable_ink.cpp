#include "syllable_ink.h"

#include <algorithm>
#include <cmath>

namespace jamo {
namespace {

constexpr char16_t kInitials[] = u"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
constexpr char16_t kFinals[] = u"\0ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";

enum class VowelShape { kVertical, kHorizontal, kCompound };

VowelShape ShapeOf(int vowel) {
  switch (vowel) {
    case 8: case 12: case 13: case 17: case 18:
      return VowelShape::kHorizontal;
    case 9: case 10: case 11: case 14: case 15: case 16: case 19:
      return VowelShape::kCompound;
    default:
      return VowelShape::kVertical;
  }
}

}  // namespace

JamoSet::JamoSet(std::vector<Jamo> all) : all_(std::move(all)) {}

const Jamo* JamoSet::Find(char16_t u) const {
  for (const Jamo& j : all_) {
    if (j.unicode == u && !j.shapes.empty()) return &j;
  }
  return nullptr;
}

bool JamoSet::Compose(char16_t u, strokes::Rng& rng, strokes::Shape* out) const {
  out->clear();
  auto pick = [&rng](const Jamo& j) -> const strokes::Shape& {
    return j.shapes[static_cast<size_t>(rng.Next() % j.shapes.size())];
  };
  if (u >= 0x3131 && u <= 0x3163) {
    const Jamo* j = Find(u);
    if (j == nullptr) return false;
    const Box f = SourceFrame(j->unicode);
    const double w = f.x1 - f.x0, h = f.y1 - f.y0, k = 100 / std::max(w, h);
    *out = Place(pick(*j), f, {50 - w * k / 2, 50 - h * k / 2, 50 + w * k / 2, 50 + h * k / 2});
    return true;
  }
  if (u < 0xAC00 || u > 0xD7A3) return false;
  const int s = u - 0xAC00;
  const int final = s % 28, vowel = (s % 588) / 28, initial = s / 588;
  const Jamo* ji = Find(kInitials[initial]);
  const Jamo* jv = Find(static_cast<char16_t>(0x314F + vowel));
  const Jamo* jf = final != 0 ? Find(kFinals[final]) : nullptr;
  if (ji == nullptr || jv == nullptr || (final != 0 && jf == nullptr)) return false;
  Box bi, bv, bf{15, 68, 85, 100};
  switch (ShapeOf(vowel)) {
    case VowelShape::kVertical:
      bi = final ? Box{0, 4, 56, 50} : Box{0, 15, 56, 82};
      bv = final ? Box{60, 0, 92, 60} : Box{60, 0, 92, 100};
      break;
    case VowelShape::kHorizontal:
      bi = final ? Box{18, 0, 82, 32} : Box{15, 0, 85, 48};
      bv = final ? Box{0, 36, 100, 60} : Box{0, 56, 100, 92};
      break;
    default:
      bi = final ? Box{0, 0, 52, 28} : Box{0, 0, 52, 40};
      bv = final ? Box{0, 0, 100, 62} : Box{0, 0, 100, 100};
      break;
  }
  for (const Jamo* j : {ji, jv, jf}) {
    if (j == nullptr) continue;
    const Box& to = j == ji ? bi : (j == jv ? bv : bf);
    for (const auto& stroke : Place(pick(*j), SourceFrame(j->unicode), to)) out->push_back(stroke);
  }
  return true;
}

bool WriteLine(const JamoSet& set, const std::u16string& text, const LineStyle& style,
               const strokes::Distortion& hand, strokes::Rng& rng, strokes::Ink* out,
               std::vector<int>* perChar) {
  out->clear();
  if (perChar != nullptr) perChar->clear();
  double x = 10, y = 10;
  const double slope = rng.Uniform(-style.drift, style.drift) * style.size / std::max<size_t>(text.size(), 1);
  for (char16_t u : text) {
    if (u == u' ') {
      x += style.wordGap * style.size * rng.Uniform(0.8, 1.25);
      continue;
    }
    strokes::Shape shape;
    if (!set.Compose(u, rng, &shape)) return false;
    const double size = style.size * std::exp(rng.Uniform(-style.sizeJitter, style.sizeJitter));
    const strokes::BoxPlacement at{x, y + (style.size - size) * 0.7, size / 100, 0.0, 0.0};
    const strokes::Ink ink = strokes::Distort(shape, rng, hand, &at);
    out->insert(out->end(), ink.begin(), ink.end());
    if (perChar != nullptr) perChar->push_back(static_cast<int>(ink.size()));
    x += size + style.syllableGap * style.size * rng.Uniform(0.5, 1.5);
    y += slope;
  }
  return true;
}

}  // namespace jamo
