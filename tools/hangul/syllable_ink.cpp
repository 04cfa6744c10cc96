/*
 * Turns a character or a line of text into pen strokes in three steps. A character is first split
 * into jamo with one written way chosen for each, then each jamo is placed in a box that depends
 * on the vowel's shape and on whether there is a final. For a line, each finished 100-unit shape
 * is then scaled, distorted and set down at a moving pen position. One random generator is passed
 * through all the steps, so adding, dropping or reordering a draw changes all the ink that follows
 * for the same seed.
 */
#include "syllable_ink.h"

#include <algorithm>
#include <cmath>

namespace jamo {
namespace {

constexpr char16_t kInitials[] = u"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
// Index 0 is the empty final, so the zero character stands for "no final" in what Decompose gives
// out.
constexpr char16_t kFinals[] = u"\0ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";

enum class VowelShape { kVertical, kHorizontal, kCompound };

// Takes the vowel's index counted from ㅏ at U+314F, so ㅗ is 8 and ㅘ is 9.
VowelShape ShapeOf(int vowel) {
  switch (vowel) {
    case 8:
    case 12:
    case 13:
    case 17:
    case 18: return VowelShape::kHorizontal;
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
    case 16:
    case 19: return VowelShape::kCompound;
    default: return VowelShape::kVertical;
  }
}

}  // namespace

// A syllable's offset is 588 * initial + 28 * vowel + final. For 한, U+D55C, the offset is 10588:
// 10588 / 588 = 18 gives ㅎ, the remainder 4 / 28 = 0 gives ㅏ, and 10588 % 28 = 4 gives ㄴ.
bool Decompose(char16_t u, char16_t out[3]) {
  if (u < 0xAC00 || u > 0xD7A3) return false;
  const int s = u - 0xAC00;
  out[0] = kInitials[s / 588];
  out[1] = static_cast<char16_t>(0x314F + (s % 588) / 28);
  out[2] = kFinals[s % 28];
  return true;
}

JamoSet::JamoSet(std::vector<Jamo> all) : all_(std::move(all)) {}

// Passes over entries without shapes, so Pick never takes a remainder by zero. The pointer leads
// into all_.
const Jamo* JamoSet::Find(char16_t u) const {
  for (const Jamo& j : all_) {
    if (j.unicode == u && !j.shapes.empty()) return &j;
  }
  return nullptr;
}

bool JamoSet::Pick(char16_t u, strokes::Rng& rng, SyllablePick* out) const {
  *out = {};
  if (u >= 0x3131 && u <= 0x3163) {
    out->jamo[0] = u;
  } else if (!Decompose(u, out->jamo)) {
    return false;
  }
  for (int k = 0; k < 3; ++k) {
    if (out->jamo[k] == 0) continue;
    const Jamo* j = Find(out->jamo[k]);
    if (j == nullptr) return false;
    out->way[k] = static_cast<size_t>(rng.Next() % j->shapes.size());
  }
  return true;
}

bool JamoSet::Write(const SyllablePick& pick, const SyllableStyle& style, strokes::Rng& rng, strokes::Shape* out,
                    int parts[3]) const {
  out->clear();
  const Jamo* j[3] = {};
  for (int k = 0; k < 3; ++k) {
    if (parts != nullptr) parts[k] = 0;
    if (pick.jamo[k] == 0) continue;
    j[k] = Find(pick.jamo[k]);
    if (j[k] == nullptr || pick.way[k] >= j[k]->shapes.size()) return false;
  }
  if (j[0] == nullptr) return false;
  Box at[3];
  if (j[1] == nullptr) {
    // A lone jamo fills the frame in its own proportions.
    const Box f = SourceFrame(j[0]->unicode);
    // The longer side becomes 100 and the shorter is centred: a 40 x 80 frame gets k = 1.25 and
    // spans 25 to 75 across.
    const double w = f.x1 - f.x0, h = f.y1 - f.y0, k = 100 / std::max(w, h);
    at[0] = {50 - w * k / 2, 50 - h * k / 2, 50 + w * k / 2, 50 + h * k / 2};
  } else {
    const bool final = j[2] != nullptr;
    at[2] = {15, 68, 85, 100};
    switch (ShapeOf(pick.jamo[1] - 0x314F)) {
      case VowelShape::kVertical:
        at[0] = final ? Box{0, 4, 56, 50} : Box{0, 15, 56, 82};
        at[1] = final ? Box{60, 0, 92, 60} : Box{60, 0, 92, 100};
        break;
      case VowelShape::kHorizontal:
        at[0] = final ? Box{18, 0, 82, 32} : Box{15, 0, 85, 48};
        at[1] = final ? Box{0, 36, 100, 60} : Box{0, 56, 100, 92};
        break;
      // A compound vowel's box reaches over the whole frame, with the initial in its upper left
      // corner.
      default:
        at[0] = final ? Box{0, 0, 52, 28} : Box{0, 0, 52, 40};
        at[1] = final ? Box{0, 0, 100, 62} : Box{0, 0, 100, 100};
        break;
    }
  }
  for (int k = 0; k < 3; ++k) {
    if (j[k] == nullptr) continue;
    Box to = at[k];
    // The shift moves both corners and a second draw moves the far one again, so with jitter 3 the
    // near corner moves by up to 3 and the far one by up to 6. Without jitter nothing is drawn
    // from rng.
    if (style.jitter > 0) {
      const double dx = rng.Uniform(-style.jitter, style.jitter), dy = rng.Uniform(-style.jitter, style.jitter);
      to = {to.x0 + dx, to.y0 + dy, to.x1 + dx + rng.Uniform(-style.jitter, style.jitter),
            to.y1 + dy + rng.Uniform(-style.jitter, style.jitter)};
    }
    strokes::Shape part = Place(j[k]->shapes[pick.way[k]], SourceFrame(j[k]->unicode), to);
    if (k == 2 && style.runOn > 0 && rng.Chance(style.runOn)) {
      out->back().insert(out->back().end(), part.front().begin(), part.front().end());
      part.erase(part.begin());
    }
    if (parts != nullptr) parts[k] = static_cast<int>(part.size());
    out->insert(out->end(), part.begin(), part.end());
  }
  return true;
}

bool JamoSet::Compose(char16_t u, strokes::Rng& rng, strokes::Shape* out) const {
  SyllablePick pick;
  return Pick(u, rng, &pick) && Write(pick, {}, rng, out);
}

bool WriteLine(const JamoSet& set, const std::u16string& text, const LineStyle& style, const strokes::Distortion& hand,
               strokes::Rng& rng, strokes::Ink* out, std::vector<int>* perChar) {
  out->clear();
  if (perChar != nullptr) perChar->clear();
  double x = 10, y = 10;
  // The drift is split evenly over the text, and the 1 keeps an empty text from dividing by zero.
  const double slope = rng.Uniform(-style.drift, style.drift) * style.size / std::max<size_t>(text.size(), 1);
  for (char16_t u : text) {
    if (u == u' ') {
      x += style.wordGap * style.size * rng.Uniform(0.8, 1.25);
      continue;
    }
    strokes::Shape shape;
    if (!set.Compose(u, rng, &shape)) return false;
    const double size = style.size * std::exp(rng.Uniform(-style.sizeJitter, style.sizeJitter));
    // Keeps the level 70 units down the frame at one height whatever the size: a syllable of 50 in
    // a line of 60 starts 7 lower.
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
