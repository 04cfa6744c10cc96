#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "driver/zel_entry.h"
#include "syllable_ink.h"

namespace {

const jamo::JamoSet& Set() {
  static const jamo::JamoSet set(jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt"));
  return set;
}

std::unique_ptr<ZelInk> Written(const std::u16string& text, u64 seed) {
  strokes::Rng rng(seed);
  strokes::Ink ink;
  EXPECT_TRUE(jamo::WriteLine(Set(), text, jamo::LineStyle{}, strokes::kTrainingDistortion, rng, &ink));
  auto z = std::make_unique<ZelInk>();
  std::memset(z.get(), 0, sizeof *z);
  for (const auto& s : ink) {
    for (const InkPoint& p : s) z->points[z->nPoints++] = {static_cast<u16>(p.x), static_cast<u16>(p.y)};
    z->strokeStart[++z->nStrokes] = z->nPoints;
  }
  return z;
}

std::u16string Read(const ZelInk& ink, u32 mode) {
  RCCONTEXT ctx{};
  ctx.nCand = 3;
  ctx.nRecMode = mode;
  RCRESULT pos[20] = {};
  const i32 n = zelRecognizeSentence(&ctx, &ink, pos, 20);
  std::u16string s;
  for (i32 k = 0; k < n; ++k) s += static_cast<char16_t>(pos[k].nCand > 0 ? pos[k].cand[0].code : '?');
  return s;
}

TEST(LineRead, WordsAndCodeSets) {
  const auto ink = Written(u"우리 나라", 1);
  struct Case {
    const char* what;
    u32 mode;
    std::u16string want;
  };
  const Case cases[] = {
      {"Unicode with word spaces", RM_HANGUL_KSC | RM_UNICODE | RM_WORDSPACE, u"우리 나라"},
      {"Unicode in one run", RM_HANGUL_KSC | RM_UNICODE, u"우리나라"},
      {"KS X 1001", RM_HANGUL_KSC | RM_WORDSPACE, u"\xBFEC\xB8AE\x0020\xB3AA\xB6F3"},
      {"johab", RM_HANGUL_KSC | 0x4 | RM_WORDSPACE, u"\xB681\x9FA1\x0020\x9061\x9C61"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(*ink, c.mode), c.want) << c.what;
}

TEST(LineRead, LoneJamoWhereAsked) {
  const u32 both = RM_HANGUL_KSC | RM_UNICODE | RM_JASO_CONSONANT | RM_JASO_VOWEL | RM_WORDSPACE;
  EXPECT_EQ(Read(*Written(u"ㅋㅋ", 2), both), u"ㅋㅋ");
  EXPECT_EQ(Read(*Written(u"우리 ㄱ", 1), both), u"우리 ㄱ");
  // Crying eyes: two ㅠ with long legs.
  auto eyes = std::make_unique<ZelInk>();
  std::memset(eyes.get(), 0, sizeof *eyes);
  for (int k = 0; k < 2; ++k) {
    const int x = 10 + 90 * k;
    for (const auto& [x0, y0, x1, y1] :
         {std::array<int, 4>{x, 20, x + 60, 19}, {x + 20, 20, x + 17, 62}, {x + 40, 20, x + 43, 62}}) {
      for (int i = 0; i < 8; ++i) {
        eyes->points[eyes->nPoints++] = {static_cast<u16>(x0 + (x1 - x0) * i / 7),
                                         static_cast<u16>(y0 + (y1 - y0) * i / 7)};
      }
      eyes->strokeStart[++eyes->nStrokes] = eyes->nPoints;
    }
  }
  EXPECT_EQ(Read(*eyes, both), u"ㅠㅠ");
  for (char16_t c : Read(*eyes, RM_HANGUL_KSC | RM_UNICODE)) {
    EXPECT_FALSE(c >= 0x3131 && c <= 0x318E) << "no lone jamo asked";
  }
}

}  // namespace
