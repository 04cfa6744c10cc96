/*
 * Feeds drawn strokes and two ready-made candidate lists, one of syllables and one of single jamo,
 * to FindBestCand and checks which reading survives. OneBlock turns the strokes into ink, measures
 * their box and makes the call, so a test states just shapes, distances and a size. Distances are
 * costs: the lower one is the better reading.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hangul/jaso_choice.h"
#include "support/ink_fixture.h"
#include "support/list_fixture.h"

namespace {

constexpr u16 kRieul = 0x3139;
constexpr u16 kSiot = 0x3145;
constexpr u16 kA = 0x314F;
constexpr u16 kEu = 0x3161;
constexpr u16 kRa = 0xB77C;
constexpr u16 kEu2 = 0xC73C;

// One block alone in its word, read both ways.
struct OneBlock {
  OneBlock(const InkC& strokes, i16 size) : ink(strokes), size(size) {
    // Start from an inverted box so that the first point replaces all four sides; ink without
    // points leaves it inverted.
    box = {32767, 32767, -32768, -32768};
    for (int i = 0; i < ink.nPoints; ++i) {
      const InkPoint& p = ink.points[i];
      box = {std::min(box.top, p.y), std::min(box.left, p.x), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
  }
  RCRESULT Choose(const RCRESULT& syl, const RCRESULT& jaso) {
    MCELL cell{};
    // The single block spans strokes 0 up to nStrokes, so the whole ink belongs to it.
    u16 bound[2] = {0, ink.nStrokes};
    RCRESULT out{};
    FindBestCand(&out, box, &cell, nullptr, bound, &ink, &syl, &jaso, 1, 0, 0, size);
    return out;
  }
  InkC ink;
  i16 size;
  InkRect box{};
};

TEST(JasoChoice, ASyllableListLedByAnotherCode) {
  OneBlock b(MakeInkC({Line(0, 20, 60, 20, 8)}), 60);
  const RCRESULT syl = ListOf({{'-', 50}, {kRa, 60}});
  // The jamo wins when the syllable distance exceeds twice its own: 50 against 2 * 30 keeps the
  // syllable list whole, '-' still in front, while 50 against 2 * 20 on the next line gives ㅡ.
  EXPECT_EQ(Codes(b.Choose(syl, ListOf({{kEu, 30}}))), Codes(syl)) << "50 is not more than twice 30";
  EXPECT_EQ(Codes(b.Choose(syl, ListOf({{kEu, 20}}))), std::vector<u16>{kEu});
}

TEST(JasoChoice, ShapeOfTheJamoReading) {
  struct Case {
    const char* what;
    InkC ink;
    RCRESULT syl, jaso;
    std::vector<u16> codes;
    int distance;  // of the first candidate kept
  };
  // The two ㅡ cases differ in slope alone: 2 high over 70 wide passes, but 30 over 60 is above the
  // limit of 25, five-twelfths of 60.
  const Case cases[] = {
      {"a jamo distance of 119 is rejected at once",
       MakeInkC({Line(0, 0, 40, 0, 6), Line(40, 0, 40, 60, 6)}),
       ListOf({{kRa, 50}}),
       ListOf({{kRieul, 119}}),
       {kRa},
       50},
      {"a wide flat ㅡ keeps its own distance",
       MakeInkC({Line(0, 20, 70, 22, 8)}),
       ListOf({{kEu2, 40}}),
       ListOf({{kEu, 30}}),
       {kEu},
       30},
      {"a ㅡ not five-twelfths flat is rejected",
       MakeInkC({Line(0, 0, 60, 30, 8)}),
       ListOf({{kEu2, 40}}),
       ListOf({{kEu, 30}}),
       {kEu2},
       40},
      {"a ㄹ twice as wide as high weighs five times",
       MakeInkC({Line(0, 0, 60, 0, 5), Line(60, 0, 60, 15, 3), Line(60, 15, 0, 15, 5), Line(0, 15, 0, 30, 3),
                 Line(0, 30, 60, 30, 5)}),
       ListOf({{kRa, 60}}),
       ListOf({{kRieul, 30}}),
       {kRa},
       60},
  };
  for (const Case& c : cases) {
    OneBlock b(c.ink, 60);
    const RCRESULT out = b.Choose(c.syl, c.jaso);
    EXPECT_EQ(Codes(out), c.codes) << c.what;
    if (out.nCand > 0) {
      EXPECT_EQ(out.cand[0].distance, c.distance) << c.what;
    }
  }
}

TEST(JasoChoice, NeitherReadingHolds) {
  // A tiny jamo-shaped mark far too small for a syllable.
  OneBlock b(MakeInkC({Line(0, 0, 4, 0, 3), Line(4, 0, 4, 6, 3)}), 100);
  EXPECT_EQ(b.Choose(ListOf({{kRa, 60}}), ListOf({{kRieul, 40}})).nCand, 0);
}

TEST(JasoChoice, AClosesSiotComesFirstWithTheFormerDistance) {
  // Two strokes ending low: ㅏ read as ㅅ.
  OneBlock b(MakeInkC({Line(30, 0, 0, 60, 6), Line(20, 30, 45, 60, 6)}), 60);
  const RCRESULT out = b.Choose(ListOf({}), ListOf({{kA, 30}, {kSiot, 40}}));
  ASSERT_GE(out.nCand, 2);
  EXPECT_EQ(out.cand[0].code, kSiot);
  // The 30 came in with ㅏ; ㅅ itself arrived with 40.
  EXPECT_EQ(out.cand[0].distance, 30);
}

}  // namespace
