/*
 * Builds the strokes of one Hangul character from a list of hand-written jamo. WriteHangul splits
 * a syllable code into initial, vowel and final, lets the vowel's type and the presence of a final
 * choose three boxes, and has PlaceInto stretch one randomly picked way of each jamo from its
 * source frame into its box. The draws from rng come in the order initial, vowel, final, so
 * changing that order changes what a given seed writes.
 */
#include "syllable_writer.h"

#include <stdexcept>

#include "hangul/hangul_codes.h"
#include "hangul/jaso_stages.h"

namespace jamo {
namespace {

struct Box {
  double x0, y0, x1, y1;
};

const Jamo& Find(const std::vector<Jamo>& all, u16 unicode) {
  for (const Jamo& j : all)
    if (j.unicode == unicode) return j;
  throw std::runtime_error("no jamo for the code");
}

i32 VowelType(u16 code) { return MAIN_WhatTypeVowel(code); }

// The frame the jamo's source is written in: horizontal vowels are wide and
// low, the other vowels tall and narrow, consonants and compounds square.
Box SourceBox(const Jamo& j) {
  if (!j.vowel) return {0, 0, 100, 100};
  switch (VowelType(j.code)) {
    case 1: return {0, 0, 100, 40};
    case 2: return {0, 0, 100, 100};
    default: return {0, 0, 40, 100};
  }
}

void PlaceInto(strokes::Shape* out, const Jamo& j, strokes::Rng& rng, const Box& to) {
  const Box from = SourceBox(j);
  // A copy, so the stored way stays in its source frame for later calls. The jamo must have at
  // least one way, since the remainder is taken by their count.
  strokes::Shape s = j.shapes[rng.Next() % j.shapes.size()];
  for (auto& stroke : s) {
    for (auto& p : stroke) {
      // Each axis is scaled on its own: a horizontal vowel's y of 20 in a frame 40 high, sent to
      // 36..58, becomes 36 + 20 * 22 / 40 = 47.
      p.x = to.x0 + (p.x - from.x0) * (to.x1 - to.x0) / (from.x1 - from.x0);
      p.y = to.y0 + (p.y - from.y0) * (to.y1 - to.y0) / (from.y1 - from.y0);
    }
    out->push_back(stroke);
  }
}

// Where initial, vowel and final go, by vowel type and by whether there is
// a final.
struct Layout {
  Box initial, vowel, final;
};

Layout LayoutOf(i32 type, bool final) {
  switch (type) {
    case 1:
      return final ? Layout{{22, 0, 78, 32}, {2, 36, 98, 58}, {15, 66, 85, 98}}
                   : Layout{{20, 2, 80, 48}, {2, 54, 98, 94}, {}};
    case 2:
      // The compound vowel's box spans the full width and overlaps the initial's, because such a
      // vowel runs both below and to the right of the initial.
      return final ? Layout{{5, 0, 50, 30}, {0, 2, 100, 64}, {15, 70, 85, 98}}
                   : Layout{{5, 2, 50, 44}, {0, 8, 100, 98}, {}};
    default:
      return final ? Layout{{5, 4, 55, 50}, {60, 0, 92, 60}, {12, 66, 88, 98}}
                   : Layout{{5, 14, 55, 86}, {62, 2, 90, 98}, {}};
  }
}

}  // namespace

strokes::Shape WriteHangul(const std::vector<Jamo>& all, u16 unicode, strokes::Rng& rng) {
  strokes::Shape out;
  if (unicode >= 0x3131 && unicode <= 0x3163) {
    const Jamo& j = Find(all, unicode);
    PlaceInto(&out, j, rng, SourceBox(j));
    return out;
  }
  if (unicode < 0xAC00 || unicode > 0xD7A3) throw std::runtime_error("not Hangul");
  const u32 ksa = CODE_Unicode2Ksa(unicode);
  // The 5-bit consonant fields count like the compatibility jamo, so 9 gives U+3139. The vowel
  // field has gaps and needs the table.
  const u16 initial = static_cast<u16>(0x3130 + ((ksa >> 10) & 31));
  const u16 vowel = _unKsaJung2Unicode[(ksa >> 5) & 31];
  const u32 final = ksa & 31;
  const Jamo& v = Find(all, vowel);
  const Layout l = LayoutOf(VowelType(v.code), final != 0);
  PlaceInto(&out, Find(all, initial), rng, l.initial);
  PlaceInto(&out, v, rng, l.vowel);
  if (final != 0) PlaceInto(&out, Find(all, static_cast<u16>(0x3130 + final)), rng, l.final);
  return out;
}

}  // namespace jamo
