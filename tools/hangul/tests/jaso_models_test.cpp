#include <gtest/gtest.h>

#include "hangul/jaso_match.h"
#include "hangul/jaso_models.h"
#include "jaso_builder.h"

#ifndef HANGUL_DATA_DIR
#error "HANGUL_DATA_DIR names tools/hangul/data"
#endif

namespace {

bool MayBeInitial(u16 code) {
  switch ((code >> 10) & 31) {
    case 3: case 5: case 6: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 20:
      return false;
    default:
      return true;
  }
}

TEST(JasoModels, CompiledDatabaseIsWellFormedAndCoversEveryJamo) {
  ASSERT_TRUE(JASO_ModelsValid());
  int classesWithModels = 0, records = 0;
  for (const auto& h : _udClassHeader) {
    classesWithModels += h.nModels > 0;
    records += h.nModels;
  }
  EXPECT_GT(classesWithModels, 51);
  EXPECT_GT(records, 5000);
}

// Each jamo written plainly in its first way, with a seed the builder never
// used, reads as itself first.
TEST(JasoModels, PlainlyWrittenJamoMatchItsOwnCodeFirst) {
  const auto jamo = jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt");
  ASSERT_EQ(jamo.size(), 51u);
  strokes::Rng rng(20261214);
  for (const auto& j : jamo) {
    jamo::Sample s = jamo::SampleOf(j, strokes::Distort(j.shapes[0], rng, jamo::kJamoDistortion));
    ASSERT_GE(s.cls, 0) << std::hex << j.unicode;
    RCCONTEXT rc{1, RM_HANGUL_ALL, 0, 0, 0, 0, 0};
    if (!j.vowel && !MayBeInitial(j.code)) s.js.type = kJasoFinal;
    MATCH_ModelMatching(&rc, s.cls, &s.js, j.vowel ? j.code : 0);
    HANGULCAND best{};
    ASSERT_EQ(MATCH_GetBestMatch(&best, s.js.nStrokes), 1) << std::hex << j.unicode;
    EXPECT_EQ(best.code, j.code) << std::hex << j.unicode;
  }
}

}  // namespace
