#include "derive.h"

#include <gtest/gtest.h>

namespace strokes {
namespace {

std::vector<size_t> Sizes(const Shape& s) {
  std::vector<size_t> out;
  for (const Stroke& st : s) out.push_back(st.size());
  return out;
}

TEST(Derive, SplitLiftsThePenAtSharpCornersOnly) {
  struct Case {
    const char* what;
    Shape in;
    std::vector<size_t> pieces;
  };
  const Case cases[] = {
      {"an L in one stroke gives two", {{{0, 0}, {0, 100}, {60, 100}}}, {2, 2}},
      {"an M in one stroke gives four", {{{0, 100}, {15, 0}, {35, 60}, {55, 0}, {70, 100}}}, {2, 2, 2, 2}},
      {"a gentle bend stays", {{{0, 0}, {50, 10}, {100, 0}}}, {3}},
      {"the pen turning back stays (h, n)", {{{0, 0}, {0, 100}, {0, 60}, {10, 50}, {25, 45}}}, {5}},
      {"a short hook stays on its stroke", {{{0, 0}, {0, 100}, {5, 95}}}, {3}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sizes(SplitAtCorners(c.in)), c.pieces) << c.what;
}

TEST(Derive, JoinBridgesOnlyTouchingStrokes) {
  const Shape lifted = {{{0, 0}, {0, 100}}, {{0, 100}, {60, 100}}, {{0, 50}, {40, 50}}};
  const Shape joined = JoinTouching(lifted);
  ASSERT_EQ(Sizes(joined), (std::vector<size_t>{3, 2}));
  EXPECT_EQ(joined[0].back().x, 60);
}

TEST(Derive, JoinGoesOnWithALaterStrokeThatBeginsWhereThePenIs) {
  // A Щ in four strokes: its base begins at the foot of the first stem.
  const Shape shcha = {{{0, 0}, {0, 90}}, {{35, 0}, {35, 90}}, {{70, 0}, {70, 90}}, {{0, 90}, {80, 90}, {80, 110}}};
  const Shape joined = JoinTouching(shcha);
  ASSERT_EQ(Sizes(joined), (std::vector<size_t>{4, 2, 2}));
  EXPECT_EQ(joined[0].back().y, 110);
  EXPECT_EQ(joined[1].front().x, 35);
}

TEST(Derive, TopFirstPutsMarksBeforeTheLetter) {
  // An E with two dots written after it.
  const Shape yo = {
      {{60, 0}, {0, 0}, {0, 100}, {60, 100}}, {{0, 50}, {50, 50}}, {{15, -20}, {16, -18}}, {{45, -20}, {46, -18}}};
  const Shape t = TopFirst(yo);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].front().x, 15);
  EXPECT_EQ(t[1].front().x, 45);
  EXPECT_EQ(t[2].front().x, 60);  // strokes whole, in their own direction
  EXPECT_EQ(t[3].front().y, 50);
}

TEST(Derive, AStrokeDrawnBackwardsJoinsTheStrokeItNowFollows) {
  // A D: stem down, then the bowl from the top; its bowl drawn from the
  // foot of the stem makes it one stroke.
  const Shape d = {{{0, 0}, {0, 100}}, {{0, 0}, {40, 10}, {60, 50}, {40, 90}, {0, 100}}};
  bool oneStroke = false;
  for (const DerivedShape& s : DeriveShapes(d)) {
    if (s.shape.size() != 1) continue;
    oneStroke = oneStroke || (s.shape[0].size() == 6 && s.shape[0][2].x == 40 && s.shape[0][2].y == 90);
  }
  EXPECT_TRUE(oneStroke);
}

TEST(Derive, PrintedWritesFromTheTopAndTheLeft) {
  // An E drawn bottom bar first and its stem upwards.
  const Shape e = {{{60, 100}, {0, 100}, {0, 0}, {60, 0}}, {{40, 50}, {0, 50}}};
  const Shape p = Printed(e);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].front().y, 0);  // the stem or the top bar first
  EXPECT_EQ(p[0].front().x, 0);
  EXPECT_EQ(p.back().front().x, 0);  // the bottom bar last, from the left
  EXPECT_EQ(p.back().front().y, 100);
  for (const Stroke& s : p) EXPECT_LE(s.front().y, s.back().y);
}

TEST(Derive, DerivedShapesAreNewAndFitTheTables) {
  const Shape dot = {{{0, 0}, {1, 1}}};
  EXPECT_TRUE(DeriveShapes(dot).empty());
  const Shape w = {{{0, 0}, {10, 100}, {20, 40}, {30, 100}, {40, 0}}};
  for (const DerivedShape& d : DeriveShapes(w)) {
    EXPECT_LE(d.shape.size(), 6u);
    EXPECT_GT(d.rateDiv, 1);
  }
  // Lifted at every corner, then printed: two of them, both four strokes.
  EXPECT_EQ(DeriveShapes(w).size(), 2u);
}

}  // namespace
}  // namespace strokes
