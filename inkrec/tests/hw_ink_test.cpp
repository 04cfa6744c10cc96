/*
 * Checks how raw pen ink is measured, cleaned and fitted to a square frame before recognition. Ink
 * is a flat run of x, y pairs in which a pen-up value in x separates strokes and a doubled one
 * ends the ink. Normalisation drops repeats and empty strokes, applies the stroke and entry
 * limits, and then scales the result, so expected values are either written raw and passed through
 * the same fitting or given as frame coordinates. The last test covers a separate routine that
 * moves ink in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/hw_ink_writer.h"
#include "template/hw_engine.h"
#include "template/hw_ink.h"

namespace {

using Ink = std::vector<u16>;
using Pt = HWPoint;
using Strokes = std::vector<HWStroke>;

constexpr u16 kUp = HW_PEN_UP;

struct Normalized {
  i32 strokes;
  Ink out;
};

// The cleaned ink as it comes out, fitted to the frame.
Ink Fitted(Ink ink) {
  // The function counts entries and the vector counts values, two to an entry, hence the division.
  HWX_FitInkToFrame(ink.data(), static_cast<i32>(ink.size() / 2), HW_FRAME_SIZE);
  return ink;
}

Normalized Normalize(const Ink& in, i32 limit = 4000) {
  // Two entries more than the limit leave room for the closing marker. The fill value is not a
  // pen-up, so the search below can't stop on memory that was never written.
  Normalized n{0, Ink(2 * static_cast<size_t>(limit + 2), 0xAAAA)};
  n.strokes = HWX_NormalizeInk(in.data(), n.out.data(), limit);
  size_t end = 0;
  while (!(n.out[2 * end] == kUp && n.out[2 * end + 1] == kUp)) ++end;
  // Keeps the end marker itself, so the results compare equal to ink that is written out in full.
  n.out.resize(2 * end + 2);
  return n;
}

TEST(HWInk, BoxCountsPenUpsAfterTheFirstPoint) {
  // The pen-up at the start precedes the first point and isn't counted, nor is the end marker,
  // which leaves one. The point (100, 100) lies behind the end and must not widen the box.
  const Ink ink = {kUp, 0, 5, 7, 9, 2, kUp, 0, 3, 8, kUp, kUp, 100, 100};
  i16 box[4] = {-1, -1, -1, -1};
  EXPECT_EQ(HWX_GetInkBox(ink.data(), -1, box), 1);
  EXPECT_EQ(box[0], 3);
  EXPECT_EQ(box[1], 2);
  EXPECT_EQ(box[2], 9);
  EXPECT_EQ(box[3], 8);
  // Only the first three entries examined: the box of (5, 7) and (9, 2).
  EXPECT_EQ(HWX_GetInkBox(ink.data(), 3, box), 0);
  EXPECT_EQ(box[0], 5);
  EXPECT_EQ(box[3], 7);
  // Ink without points gives a box of zeros rather than the values left by the previous call.
  const Ink markers = {kUp, 0, kUp, kUp};
  EXPECT_EQ(HWX_GetInkBox(markers.data(), -1, box), 0);
  EXPECT_EQ(box[2], 0);
}

TEST(HWInk, CleaningDropsRepeatsAndEmptyStrokes) {
  struct Case {
    const char* what;
    Ink in;
    i32 strokes;
    Ink out;
  } cases[] = {
      {"a single point becomes that point twice", HWInkOf({{{7, 9}}}), 1, {7, 9, 7, 9, kUp, kUp}},
      {"repeated copies of one point too", HWInkOf({{{7, 9}, {7, 9}, {7, 9}}}), 1, {7, 9, 7, 9, kUp, kUp}},
      {"a repeated point inside a stroke is dropped", HWInkOf({{{1, 1}, {1, 1}, {4, 1}}}), 1, {1, 1, 4, 1, kUp, kUp}},
      {"leading and doubled pen-ups make no stroke",
       Ink{kUp, 0, 1, 1, 2, 2, kUp, 0, kUp, 0, 5, 5, 6, 6, kUp, kUp},
       2,
       {1, 1, 2, 2, kUp, 0, 5, 5, 6, 6, kUp, kUp}},
      {"a point ending on the end marker is doubled",
       Ink{1, 1, 2, 2, kUp, 0, 9, 9, kUp, kUp},
       2,
       {1, 1, 2, 2, kUp, 0, 9, 9, 9, 9, kUp, kUp}},
      {"only markers", Ink{kUp, 0, kUp, 0, kUp, kUp}, 0, {kUp, kUp}},
      {"any y of 0xFFFF ends the ink", Ink{1, 1, 2, 2, 3, kUp, 4, 4, kUp, kUp}, 1, {1, 1, 2, 2, kUp, kUp}},
  };
  for (const Case& c : cases) {
    const Normalized n = Normalize(c.in);
    EXPECT_EQ(n.strokes, c.strokes) << c.what;
    // The expected ink in the cases is unscaled and goes through the same fitting here, so this
    // test is about cleaning alone.
    EXPECT_EQ(n.out, Fitted(c.out)) << c.what;
  }
}

TEST(HWInk, SeventyStrokesKeepTheFirstSixtyFour) {
  Strokes strokes;
  for (i32 s = 0; s < 70; ++s) strokes.push_back({{s, 0}, {s, 5}});
  const Normalized n = Normalize(HWInkOf(strokes));
  EXPECT_EQ(n.strokes, 64);
  // Each stroke takes three entries, its two points and a separator, with the end marker serving
  // as the separator of the last one.
  ASSERT_EQ(n.out.size(), 64u * 3 * 2);
  EXPECT_EQ(n.out[n.out.size() - 6], 511);  // the 64th stroke's points (x 63 of 0..63), then the end
  EXPECT_EQ(n.out[n.out.size() - 3], 276);  // y 5 of 0..5, centred
}

// Separators count towards the limit. The five entries are two points, a pen-up and two more
// points, so (5, 5) is lost while the second stroke survives with what it has.
TEST(HWInk, TheEntryLimitEndsTheInkKeepingWhatWasCopied) {
  const Normalized n = Normalize(HWInkOf({{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}, {5, 5}}}), 5);
  EXPECT_EQ(n.strokes, 2);
  EXPECT_EQ(n.out, Fitted(Ink{1, 1, 2, 2, kUp, 0, 3, 3, 4, 4, kUp, kUp}));
}

// The longer side is stretched to 1..511 around the centre 256, and the other side uses the same
// scale. In the second case 200 becomes 510, so the y values lie 50 * 510 / 200 = 127.5 from the
// centre; cutting this to 127 gives 129 and 383.
TEST(HWInk, FittingScalesEveryInkToTheFrame) {
  struct Case {
    const char* what;
    Pt a, b;
    Pt wantA, wantB;
  } cases[] = {
      {"ink below 512 is scaled up", {400, 3}, {511, 40}, {1, 171}, {511, 341}},
      {"a span of 200 too", {600, 0}, {800, 100}, {1, 129}, {511, 383}},
      {"a span of 1023 is scaled down", {100, 0}, {1123, 99}, {1, 232}, {511, 280}},
      {"negative ink", {-50, 0}, {50, 10}, {1, 231}, {511, 281}},
  };
  for (const Case& c : cases) {
    const Normalized n = Normalize(HWInkOf({{c.a, c.b}}));
    ASSERT_EQ(n.out.size(), 6u) << c.what;
    EXPECT_EQ(static_cast<i16>(n.out[0]), c.wantA.x) << c.what;
    EXPECT_EQ(static_cast<i16>(n.out[1]), c.wantA.y) << c.what;
    EXPECT_EQ(static_cast<i16>(n.out[2]), c.wantB.x) << c.what;
    EXPECT_EQ(static_cast<i16>(n.out[3]), c.wantB.y) << c.what;
  }
}

// Multiplying the ink by k multiplies both the offsets and the span they are divided by, so the
// quotients, and with them the rounding, must not change.
TEST(HWInk, TheSameInkAtAWholeMultipleOfItsSizeFitsToTheSamePoints) {
  const Strokes strokes = {{{40, 52}, {61, 50}, {77, 58}}, {{45, 70}, {90, 71}}, {{66, 40}, {64, 99}}};
  const Ink base = Normalize(HWInkOf(strokes)).out;
  for (const i32 k : {2, 3, 8}) {
    Strokes larger = strokes;
    for (HWStroke& s : larger) {
      for (Pt& p : s) p = {p.x * k, p.y * k};
    }
    EXPECT_EQ(Normalize(HWInkOf(larger)).out, base) << k << " times";
  }
}

TEST(HWInk, NullInputsAreRefused) {
  // Eight values are exactly the limit of 2 plus two spare entries, the same sizing as in
  // Normalize.
  Ink out(8, 0);
  EXPECT_EQ(HWX_NormalizeInk(nullptr, out.data(), 2), 0);
  // Null ink still yields a properly ended, empty output, so a caller can read it without looking
  // at the return value.
  EXPECT_EQ(out[0], kUp);
  EXPECT_EQ(out[1], kUp);
  const Ink in = HWInkOf({{{1, 1}, {2, 2}}});
  EXPECT_EQ(HWX_NormalizeInk(in.data(), nullptr, 2), 0);
  i16 box[4] = {9, 9, 9, 9};
  EXPECT_EQ(HWX_GetInkBox(nullptr, -1, box), 0);
  // Null ink leaves the box alone, unlike ink made of markers only, which sets it to zeros.
  EXPECT_EQ(box[0], 9);
}

}  // namespace

namespace {

TEST(HWInk, ShiftingHalvesWideInkAndMovesItsCornerTo256) {
  Ink ink = HWInkOf({{{100, 40}, {1123, 41}}});
  // Works on the ink itself and returns a pointer to its end marker, the last two values. Both y
  // values become 20 when halved, so they meet at 256; the pen-up entries are not moved.
  u16* end = HWX_ShiftInkToFrame(ink.data());
  EXPECT_EQ(end, ink.data() + ink.size() - 2);
  // Halved once to 50..561 (span 512), then moved so the box starts at 256.
  EXPECT_EQ(ink, (Ink{256, 256, 767, 256, kUp, 0, kUp, kUp}));
}

}  // namespace
