/*
 * Runs the recogniser end to end on kana written from stroke strings, without touching single
 * rules. WriteKana turns a string into strokes, Join puts several pieces into one ink, and
 * KanaEngine reads that ink either as one character or as a line. Character tests look only at the
 * first reading, while the line test compares the whole text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/features.h"
#include "core/kana_tables.h"
#include "kana/kana_recog.h"
#include "support/ink_fixture.h"
#include "support/kana_writer.h"

namespace {

// Codes come out in decimal, each followed by a space, so 0x304C shows as 12364 in a failure
// message.
std::string Hex(const std::vector<u16>& v) {
  std::string s;
  for (u16 c : v) s += std::to_string(c) + " ";
  return s;
}

// In shape, spaces separate x,y points and a slash starts a new stroke; y grows downwards.
struct Written {
  u16 code;
  const char* shape;
};

// Plain kana as the templates' writers write them, a spread over both
// scripts and stroke counts.
const Written kPlain[] = {
    {0x3042,
     "15,25 50,24 82,21 / 45,5 46,40 49,70 56,95 / 68,40 55,70 40,88 25,85 22,70 40,55 65,52 85,62 88,80 70,95"},
    {0x3044, "20,20 17,50 22,75 30,86 36,78 / 70,30 80,50 82,72"},
    {0x304F, "65,5 25,50 65,95"},
    {0x3057, "30,5 28,70 40,92 60,90 82,70"},
    {0x3059, "10,30 90,28 / 55,5 55,55 45,62 38,52 45,45 55,50 55,75 40,96"},
    {0x306E, "50,25 35,70 25,86 15,70 20,40 50,20 80,35 86,65 60,92"},
    {0x306F, "15,10 12,50 18,85 / 40,30 86,28 / 65,5 68,70 60,88 40,85 45,72 70,78 90,92"},
    {0x3081, "25,15 40,86 / 60,10 35,70 15,80 15,55 45,35 80,45 86,70 65,92"},
    {0x308B, "25,10 70,10 25,55 60,45 80,65 65,90 40,92 30,82 45,76 56,90"},
    {0x3093, "56,5 15,95 35,55 50,50 56,86 86,70"},
    {0x30A2, "15,15 85,15 70,35 56,45 / 50,30 45,70 20,95"},
    {0x30AB, "15,35 80,32 78,76 65,92 56,85 / 45,5 40,56 15,95"},
    {0x30B5, "10,35 90,35 / 30,10 30,60 / 70,10 70,56 50,95"},
    {0x30C4, "15,25 25,46 / 40,15 50,35 / 86,15 70,60 35,95"},
    {0x30CD, "46,5 56,15 / 15,35 80,35 20,86 / 50,50 50,95 / 66,60 86,80"},
    {0x30E0, "45,5 15,86 86,80 / 70,56 90,95"},
    {0x30E8, "15,15 80,15 80,85 / 20,50 80,50 / 15,85 80,85"},
};

TEST(KanaRecog, PlainKanaReadFirst) {
  // One engine reads the whole table, so a result that depended on the character read before would
  // show up here.
  KanaEngine engine;
  for (const Written& w : kPlain) {
    const std::vector<u16> got = engine.Char(WriteKana(w.shape));
    ASSERT_FALSE(got.empty()) << w.code;
    EXPECT_EQ(got[0], w.code) << w.code << ": " << Hex(got);
  }
}

// Voiced kana exist only as a body and a separate mark at its upper right.
TEST(KanaRecog, BodyAndMarkComposeToVoicedKana) {
  const char* ka = "10,36 55,30 60,45 55,70 45,86 38,80 / 35,10 30,50 15,90 / 72,30 88,56";
  const char* ha = "15,10 12,50 18,85 / 40,30 86,28 / 65,5 68,70 60,88 40,85 45,72 70,78 90,92";
  const char* dakuten = "86,0 92,14 / 96,-3 102,10";
  const char* circle = "98,2 93,-3 88,2 93,8 98,2";
  const struct {
    std::string body;
    const char* mark;
    u16 want;
  } cases[] = {
      {ka, dakuten, 0x304C},
      {ha, dakuten, 0x3070},
      {ha, circle, 0x3071},
      {"15,35 80,32 78,76 65,92 56,85 / 45,5 40,56 15,95", dakuten, 0x30AC},
  };
  KanaEngine engine;
  // Body and mark are written at the same default scale and joined into one ink, so the engine has
  // to find the division itself. The third stroke of か also sits at the upper right, yet belongs
  // to the body: with the dakuten the ink has five strokes, three of body and two of mark.
  for (const auto& c : cases) {
    const std::vector<u16> got = engine.Char(Join(WriteKana(c.body), WriteKana(c.mark)));
    ASSERT_FALSE(got.empty()) << c.want;
    EXPECT_EQ(got[0], c.want) << c.want << ": " << Hex(got);
  }
}

// Kana written left to right with a space of a fifth of their size between
// them come back one position each.
TEST(KanaSentence, AShortLineReadsCharacterByCharacter) {
  const struct {
    std::vector<const char*> kana;
    std::u16string want;
  } cases[] = {
      {{"65,5 25,50 65,95", "30,5 28,70 40,92 60,90 82,70"}, u"くし"},
      {{"50,25 35,70 25,86 15,70 20,40 50,20 80,35 86,65 60,92",
        "10,36 55,30 60,45 55,70 45,86 38,80 / 35,10 30,50 15,90 / 72,30 88,56", "15,20 85,20 85,85 / 15,85 85,85"},
       u"のかコ"},
      {{"15,10 12,50 18,85 / 40,30 86,28 / 65,5 68,70 60,88 40,85 45,72 70,78 90,92 / 86,0 92,14 / 96,-3 102,10",
        "65,5 25,50 65,95"},
       u"ばく"},
  };
  KanaEngine engine;
  for (const auto& c : cases) {
    KanaStrokes ink;
    // At scale 2 a 100-unit kana box is 200 wide, and the step of 240 leaves 40 between boxes. The
    // origins are 100, 340 and 580.
    for (size_t i = 0; i < c.kana.size(); ++i)
      ink = Join(ink, WriteKana(c.kana[i], 2, 100 + 240 * static_cast<int>(i)));
    EXPECT_EQ(engine.Sentence(ink), c.want);
  }
}

}  // namespace
