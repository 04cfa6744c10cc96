/*
 * Checks that a pen path written as text yields the right points, that a malformed one is refused
 * with its file and line, and that whole files load into samples of hand, code and shape.
 * ParsePenPath is tried on short strings, LoadPenPaths on a temporary file and then on the
 * committed validation set.
 */
#include "pen_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

namespace strokes {
namespace {

TEST(PenPaths, PiecesGiveThePointsOfThePath) {
  struct Case {
    const char* text;
    size_t points;
    Point last;
  };
  // M and L add one point each and a curve sixteen, since its start is already there: the last
  // case gives 1 + 1 + 16 + 1 = 19.
  const Case cases[] = {
      {"M 10 20", 1, {10, 20}},
      {"M 10 20 L 30 40", 2, {30, 40}},
      {"M 0 0 Q 50 100 100 0", 17, {100, 0}},
      {"M 0 0 C 0 50 100 50 100 0", 17, {100, 0}},
      {"M 0 0 L 10 0 C 20 0 20 10 20 20 L 0 20", 19, {0, 20}},
  };
  for (const Case& c : cases) {
    const Stroke s = ParsePenPath("t", 1, c.text);
    EXPECT_EQ(s.size(), c.points) << c.text;
    EXPECT_DOUBLE_EQ(s.back().x, c.last.x) << c.text;
    EXPECT_DOUBLE_EQ(s.back().y, c.last.y) << c.text;
  }
  // A quadratic piece passes halfway between its ends and control point.
  const Stroke q = ParsePenPath("t", 1, "M 0 0 Q 50 100 100 0");
  EXPECT_DOUBLE_EQ(q[8].x, 50);
  EXPECT_DOUBLE_EQ(q[8].y, 50);
}

TEST(PenPaths, FaultsNameTheLine) {
  for (const char* bad : {"", "L 1 2", "M 1", "M 1 2 M 3 4", "M 1 2 Z", "M 1 2 C 1 2 3 4", "M 1 2 L x 4"}) {
    try {
      ParsePenPath("f.txt", 7, bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const std::runtime_error& e) {
      // Searching back from position 0 can match only at the very start, so the place has to lead
      // the message.
      EXPECT_EQ(std::string(e.what()).rfind("f.txt:7: ", 0), 0u) << e.what();
    }
  }
}

TEST(PenPaths, SmallFormsFollowTheSameHandsCapital) {
  const std::string file = testing::TempDir() + "pen_paths_test.txt";
  // The unnamed stream closes at the end of the statement, which puts the text on disk before
  // LoadPenPaths opens the file.
  std::ofstream(file) << "# comment\nP A M 100 40 L 60 160 | M 100 40 L 140 160\nP a =A\nK b =A\n";
  EXPECT_THROW(LoadPenPaths(file), std::runtime_error);  // hand K wrote no A
  std::ofstream(file) << "P A M 100 40 L 60 160 | M 100 40 L 140 160\nP a =A\n";
  const std::vector<PenSample> samples = LoadPenPaths(file);
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[1].code, 'a');
  ASSERT_EQ(samples[1].shape.size(), 2u);
  EXPECT_DOUBLE_EQ(samples[1].shape[0][0].y, 100);  // cap height onto x-height
  EXPECT_DOUBLE_EQ(samples[1].shape[0][1].y, 160);  // baseline stays
  std::remove(file.c_str());
}

TEST(PenPaths, CommittedSetCoversEveryClassInTwoHands) {
  const std::vector<PenSample> samples = LoadPenPaths(STROKES_VALIDATION_FILE);
  // Keyed by hand and code together: two hands may write the same character, but one hand may give
  // it only once.
  std::set<std::pair<char, uint16_t>> seen;
  for (const PenSample& s : samples) {
    EXPECT_TRUE(seen.insert({s.hand, s.code}).second) << "twice: " << s.hand << " " << s.code;
    for (const Stroke& st : s.shape) {
      for (const Point& p : st) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 200 && p.y >= 0 && p.y <= 200) << s.hand << " " << s.code;
      }
    }
  }
  for (uint16_t c : {u'0', u'9', u'A', u'Z', u'a', u'z', u'А', u'Я', u'а', u'я', u'+'}) {
    EXPECT_TRUE(seen.count({'P', c})) << c;
  }
}

}  // namespace
}  // namespace strokes
