/*
 * Looks up the picked jamo, lays them out as one shape, distorts it with a generator started from
 * the seed and packs it as compact ink, so equal arguments give equal ink.
 */
#include "jamo_syllable.h"

#include "jaso_builder.h"
#include "syllable_ink.h"

namespace {

const jamo::JamoSet& Set() {
  // Loaded on first use and then shared by later calls.
  static const jamo::JamoSet set(jamo::LoadJamo(INKREC_JAMO_DATA));
  return set;
}

// Seed 0: the source shape as a steady hand writes it, 200 units high.
InkC Drawn(JamoPick a, JamoPick b, JamoPick c, unsigned seed, bool* ok) {
  static const strokes::Distortion kSteady = {200, 200, 0, 0, 0, 0, 0, 0, 0, 4, 4};
  const jamo::SyllablePick pick = {
      {a.unicode, b.unicode, c.unicode},
      {static_cast<size_t>(a.way), static_cast<size_t>(b.way), static_cast<size_t>(c.way)}};
  strokes::Rng rng(seed);
  strokes::Shape shape;
  // If the shape cannot be written, the caller gets empty ink and ok set to false.
  if (!Set().Write(pick, {}, rng, &shape)) {
    *ok = false;
    return {};
  }
  const strokes::Ink ink = strokes::Distort(shape, rng, seed == 0 ? kSteady : jamo::kJamoDistortion);
  return jamo::ToInkC(ink, ok);
}

}  // namespace

InkC WriteSyllable(JamoPick initial, JamoPick vowel, JamoPick final, unsigned seed, bool* ok) {
  return Drawn(initial, vowel, final, seed, ok);
}

// Default picks carry code 0, meaning no jamo.
InkC WriteJamo(JamoPick jamo, unsigned seed, bool* ok) { return Drawn(jamo, {}, {}, seed, ok); }
