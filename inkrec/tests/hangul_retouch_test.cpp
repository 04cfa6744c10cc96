/*
 * Rebuilds a segmentation record so that initial, vowel and final become separate strokes, and
 * checks where the cuts fall. The boundaries in JUNGCAND are point numbers of the sampled record,
 * and MAIN_RetouchPreprocessedData carries them over to the segmentation record through the source
 * numbers the two records share. It writes the new record to its last argument and the vowel's
 * stroke range back into the JUNGCAND.
 */
#include <gtest/gtest.h>

#include "hangul/jaso_stages.h"
#include "support/prep_record.h"

namespace {

// A segmentation record of two strokes: an initial run into a vowel bar in
// stroke 0, the final in stroke 1. Sources are ink point numbers.
PREPDATA Segmented() {
  // The last number of a point is its source, and the expected lists below are written in sources,
  // not in point indices.
  return MakePrep({{{0, 10, 0, 0}, {10, 10, 0, 20}, {16, 10, 0, 40}, {40, 10, 0, 80}, {60, 10, 0, 100}},
                   {{20, 50, 0, 110}, {40, 50, 0, 130}, {60, 50, 0, 150}}});
}

// The sampled record of the same ink, a point every 10 sources in stroke 0.
PREPDATA Sampled() {
  return MakePrep({{{0, 10, 1, 0},
                    {5, 10, 1, 10},
                    {10, 10, 1, 20},
                    {13, 11, 1, 30},
                    {30, 10, 1, 60},
                    {50, 10, 1, 90},
                    {60, 10, 0, 100}},
                   {{20, 50, 1, 110}, {40, 50, 1, 130}, {60, 50, 0, 150}}});
}

struct Want {
  u8 recFirstStroke, recEndStroke, nStrokes;
  std::vector<u16> sources;
  std::vector<u8> strokeStart;
};

// In the first row sampled point 3, source 30, ends the initial and also begins the vowel, so 30
// appears twice, and segmentation points 20 and 40 beside it go. In the second the cuts are at 20
// and 60, and 40 between them is dropped. In the third the vowel ends at 60 and the final opens at
// 90, so 80 goes and the final takes two strokes.
TEST(Retouch, SplitsTheVowelStrokesAtTheBoundaries) {
  const struct {
    const char* what;
    u8 firstPoint, choEnd, lastPoint, jongStart;
    Want want;
  } cases[] = {
      {"the initial ends where the vowel begins; a near segmentation point on each side is dropped",
       3,
       3,
       6,
       7,
       {1, 2, 3, {0, 30, 30, 80, 100, 110, 130, 150}, {0, 2, 5, 8}}},
      {"points between the initial's end and the vowel's start belong to neither",
       4,
       2,
       6,
       7,
       {1, 2, 3, {0, 20, 60, 80, 100, 110, 130, 150}, {0, 2, 5, 8}}},
      {"a vowel ending inside its stroke opens the final there",
       0,
       0,
       4,
       5,
       {0, 1, 3, {0, 20, 40, 60, 90, 100, 110, 130, 150}, {0, 4, 6, 9}}},
  };
  const PREPDATA prep = Segmented();
  const PREPDATA samp = Sampled();
  for (const auto& c : cases) {
    JUNGCAND j{};
    j.firstStroke = 0;
    j.lastStroke = 0;
    j.firstPoint = c.firstPoint;
    j.choEnd = c.choEnd;
    j.lastPoint = c.lastPoint;
    j.jongStart = c.jongStart;
    PREPDATA out{};
    MAIN_RetouchPreprocessedData(&j, &prep, &samp, &out);
    EXPECT_EQ(j.recFirstStroke, c.want.recFirstStroke) << c.what;
    EXPECT_EQ(j.recEndStroke, c.want.recEndStroke) << c.what;
    ASSERT_EQ(out.nStrokes, c.want.nStrokes) << c.what;
    EXPECT_EQ(std::vector<u16>(out.sourceIndex, out.sourceIndex + out.nPoints), c.want.sources) << c.what;
    EXPECT_EQ(std::vector<u8>(out.strokeStart, out.strokeStart + out.nStrokes + 1), c.want.strokeStart) << c.what;
  }
}

// The boundaries are those of a split that works, so the one bad value in a row is what stops it.
// The segmentation record is then passed on with its eight points, and the vowel's range comes
// straight from the stroke numbers, even 6 for a last stroke of 5.
TEST(Retouch, UnsplittableRecordsAreMatchedAsTheyStand) {
  const PREPDATA prep = Segmented();
  PREPDATA badSamp = Sampled();
  badSamp.strokeStart[2] = 200;
  const struct {
    const char* what;
    const PREPDATA* samp;
    u8 lastStroke, lastPoint;
  } cases[] = {
      {"a sampled record with a stroke past its points", &badSamp, 0, 6},
      {"a last stroke past the record", nullptr, 5, 6},
      {"a boundary point past the record", nullptr, 0, 120},
  };
  const PREPDATA goodSamp = Sampled();
  for (const auto& c : cases) {
    JUNGCAND j{};
    j.lastStroke = c.lastStroke;
    j.lastPoint = c.lastPoint;
    j.firstPoint = j.choEnd = 3;
    j.jongStart = 7;
    PREPDATA out{};
    MAIN_RetouchPreprocessedData(&j, &prep, c.samp ? c.samp : &goodSamp, &out);
    EXPECT_EQ(out.nPoints, prep.nPoints) << c.what;
    EXPECT_EQ(j.recFirstStroke, 0) << c.what;
    EXPECT_EQ(j.recEndStroke, c.lastStroke + 1) << c.what;
  }
}

}  // namespace
