/*
 * Checks the ink written for Hangul syllables and lines by coordinates and stroke counts alone,
 * with no recogniser involved. Each test seeds its own generator with a fixed number, and both
 * share one jamo table that is loaded on first use.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "syllable_ink.h"

namespace {

const jamo::JamoSet& Set() {
  static const jamo::JamoSet set(jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt"));
  return set;
}

double Left(const strokes::Stroke& s) {
  double x = 1e9;
  for (const auto& p : s) x = std::min(x, p.x);
  return x;
}

TEST(SyllableInk, JamoSitWhereTheVowelPutsThem) {
  strokes::Rng rng(1);
  strokes::Shape ga, go, gak;
  ASSERT_TRUE(Set().Compose(u'가', rng, &ga));
  ASSERT_TRUE(Set().Compose(u'고', rng, &go));
  ASSERT_TRUE(Set().Compose(u'각', rng, &gak));
  // 가: the vowel's bar stands right of the initial.
  EXPECT_GT(Left(ga.back()), 50);
  // 각 is 가 with a final added below, so it must have more strokes.
  EXPECT_GT(gak.size(), ga.size());
  strokes::Shape none;
  EXPECT_FALSE(Set().Compose(u'A', rng, &none));
}

TEST(SyllableInk, WordsOfALineStandApart) {
  strokes::Rng rng(2);
  strokes::Ink one, two;
  jamo::LineStyle style;
  ASSERT_TRUE(jamo::WriteLine(Set(), u"가가", style, strokes::kTrainingDistortion, rng, &one));
  ASSERT_TRUE(jamo::WriteLine(Set(), u"가 가", style, strokes::kTrainingDistortion, rng, &two));
  auto right = [](const strokes::Ink& ink) {
    int x = -32768;
    for (const auto& s : ink) {
      for (const auto& p : s) x = std::max<int>(x, p.x);
    }
    return x;
  };
  // Both lines hold the same two syllables, so the space has to push the right edge out by over
  // 0.3 of the character size.
  EXPECT_GT(right(two), right(one) + style.size * 0.3);
}

}  // namespace
