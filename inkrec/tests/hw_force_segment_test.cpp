// Forced segmentation of a character's ink into its chain's components.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "source_data.h"
#include "support/hmm_fixture.h"
#include "template/hw_force_segment.h"
#include "template/hw_hmm.h"
#include "template/hw_model.h"
#include "template/hw_recognize.h"

namespace {

using hmmfix::Ink;
using hwhmm::Variant;

// Five points per stroke, 40 units apart, so ink made of both strokes numbers its points 0 to 4
// and 5 to 9. The piece bounds expected below rest on this.
const std::vector<std::pair<u16, u16>> kHorizontal = {{20, 100}, {60, 100}, {100, 100}, {140, 100}, {180, 100}};
const std::vector<std::pair<u16, u16>> kVertical = {{100, 20}, {100, 60}, {100, 100}, {100, 140}, {100, 180}};

// One character, 'U', whose single variant chains components 0 and 2 through one connector, 0x00.
hwhmm::ModelSpec RightThenDown() { return hmmfix::Spec({{'U', {Variant{{0, 2}, {0x00}}}}}); }

// Keeps the context and the result together so that one object can run several requests. A second
// Run writes into the same out, so a value needed later has to be copied first. The request
// borrows the model and ink pointers for the length of the call.
struct Segmenter {
  std::unique_ptr<HWForceSegContext> context = std::make_unique<HWForceSegContext>();
  HWForceSegmentation out{};
  i32 Run(const u8* model, const std::vector<u16>& ink, u16 code) {
    const HWSegRequest request{model, ink.data(), code};
    return Seg_SegmentAChar(context.get(), &out, &request);
  }
};

// A source shape in the engine's 0..255 frame, a point every two units.
std::vector<u16> EngineInkOf(const strokes::Shape& shape, u32* points) {
  std::vector<std::vector<std::pair<u16, u16>>> strokes;
  *points = 0;
  for (const strokes::Stroke& s : shape) {
    std::vector<std::pair<u16, u16>> st;
    // The first point has no predecessor: a equals s[0] and one step with t = 1 yields the point
    // itself. Later points interpolate from the one before, excluding t = 0, so a shared end point
    // isn't added twice.
    for (size_t k = 0; k < s.size(); ++k) {
      const strokes::Point a = k == 0 ? s[0] : s[k - 1];
      // One step per whole source unit of distance. From (0, 0) to (30, 40) the distance is 50,
      // which gives 50 steps, two engine units apart after scaling. The minimum of 1 keeps short
      // segments and avoids dividing by zero below.
      const int steps = k == 0 ? 1 : std::max(1, static_cast<int>(std::hypot(s[k].x - a.x, s[k].y - a.y)));
      for (int j = 1; j <= steps; ++j) {
        const double t = static_cast<double>(j) / steps;
        // A source coordinate v lands on 2v + 20: 0 becomes 20 and 117 becomes 254.
        const std::pair<u16, u16> p{static_cast<u16>(std::lround(2 * (a.x + (s[k].x - a.x) * t) + 20)),
                                    static_cast<u16>(std::lround(2 * (a.y + (s[k].y - a.y) * t) + 20))};
        // Rounding can put neighbouring steps on the same point. Dropping the repeat before
        // counting keeps *points equal to the number of points written.
        if (st.empty() || st.back() != p) st.push_back(p);
      }
    }
    *points += static_cast<u32>(st.size());
    strokes.push_back(st);
  }
  return Ink(strokes);
}

// First point of stroke k in EngineInkOf's points.
u32 StrokeStart(const strokes::Shape& shape, i32 k) {
  u32 points = 0;
  for (i32 j = 0; j < k; ++j) {
    u32 n = 0;
    // Converts one stroke at a time. Repeats are dropped within a stroke and not across strokes,
    // so these counts add up to the same positions as converting the whole shape.
    EngineInkOf({shape[j]}, &n);
    points += n;
  }
  return points;
}

TEST(HwForceSegment, TwoStrokesSplitAtTheirPenUp) {
  const std::vector<u8> model = hwhmm::WriteModel(RightThenDown());
  Segmenter s;
  // The return value is the number of pieces on success and a negative code on refusal.
  ASSERT_EQ(s.Run(model.data(), Ink({kHorizontal, kVertical}), 'U'), 2);
  EXPECT_EQ(s.out.variant, 0);
  EXPECT_EQ(s.out.pieces[0].first, 0);
  EXPECT_EQ(s.out.pieces[0].last, 4);
  EXPECT_EQ(s.out.pieces[1].component, 1);
  EXPECT_EQ(s.out.pieces[1].first, 5);
  EXPECT_EQ(s.out.pieces[1].last, 9);
  // Saved here because the next Run overwrites out.
  const u32 plain = s.out.cost;

  // Site tables add the mean site cost of the frames.
  hwhmm::ModelSpec spec = RightThenDown();
  // With the same value in the whole table, the mean is 7 whichever sites the ink touches, so the
  // cost must rise by exactly 7.
  spec.sites.assign(hwhmm::kSiteTableBytes, 7);
  const std::vector<u8> sited = hwhmm::WriteModel(spec);
  ASSERT_EQ(s.Run(sited.data(), Ink({kHorizontal, kVertical}), 'U'), 2);
  EXPECT_EQ(s.out.cost, plain + 7);
}

TEST(HwForceSegment, RealInkOfBuiltInCharactersSplitsInOrder) {
  static const strokes::SourceData data = strokes::LoadSourceData(INKREC_STROKE_DATA);
  // The HMM model lies directly behind the model at the start of _HWModel, so the declared size of
  // that one is the offset.
  const u8* hmm = _HWModel + HWX_DeclaredModelSize(_HWModel);
  for (const u16 code : {u16{'H'}, u16{'E'}, u16{'F'}, u16{'K'}, u16{'A'}, u16{'#'}}) {
    const strokes::Shape& shape = data.libraries.at("letters").at(code).front();
    u32 points = 0;
    const std::vector<u16> ink = EngineInkOf(shape, &points);
    Segmenter s;
    const i32 n = s.Run(hmm, ink, code);
    // Has to be an ASSERT: n - 1 indexes pieces below, and a refusal would make it negative.
    ASSERT_GE(n, 2) << static_cast<char>(code);
    EXPECT_EQ(s.out.pieces[0].first, 0u);
    EXPECT_EQ(s.out.pieces[n - 1].last, points - 1);
    for (i32 k = 0; k < n; ++k) {
      const HWForcePiece& p = s.out.pieces[k];
      EXPECT_LE(p.first, p.last) << static_cast<char>(code) << " piece " << k;
      EXPECT_LT(p.last, points) << static_cast<char>(code) << " piece " << k;
      // Pieces may not overlap and their components must ascend, but a gap in either is accepted.
      if (k > 0) {
        EXPECT_GT(p.first, s.out.pieces[k - 1].last) << static_cast<char>(code) << " piece " << k;
        EXPECT_GT(p.component, s.out.pieces[k - 1].component) << static_cast<char>(code) << " piece " << k;
      }
      // A piece per stroke: each starts where its stroke does.
      if (static_cast<size_t>(n) == shape.size()) {
        EXPECT_EQ(p.first, StrokeStart(shape, k)) << static_cast<char>(code);
      }
    }
  }
}

TEST(HwForceSegment, UnsoundRequestsAreRefused) {
  const std::vector<u8> model = hwhmm::WriteModel(RightThenDown());
  std::vector<u8> wrong = model;
  // Changes a byte behind the first word, so the declared size stays intact and the magic is what
  // fails.
  wrong[4] = 'h';
  std::vector<u8> shortModel = model;
  hmmfix::SetWord(shortModel, 0, 1000);
  // A chain of 64 two-state components and 63 connectors: 191 states.
  Variant longChain;
  // The remainder keeps the ids within 0 to 7, the components the fixture supplies.
  for (u32 k = 0; k < 64; ++k) longChain.components.push_back(static_cast<u16>(k % 8));
  longChain.connectors.assign(63, 0x00);
  Variant midChain;
  // Twenty components and 19 connectors make 59 states, well under 128, so the refusal of 'M'
  // comes from the short ink and not from the chain limit.
  for (u32 k = 0; k < 20; ++k) midChain.components.push_back(static_cast<u16>(k % 8));
  midChain.connectors.assign(19, 0x00);
  const std::vector<u8> tooLong = hwhmm::WriteModel(hmmfix::Spec({{'L', {longChain}}, {'M', {midChain}}}));
  const std::vector<u16> ink = Ink({kHorizontal, kVertical});
  const std::vector<u16> dot = Ink({{{50, 50}, {50, 50}}});
  const std::vector<u16> tiny = Ink({{{50, 50}, {60, 50}}, {{50, 60}, {60, 60}}});
  struct Case {
    const char* what;
    const u8* model;
    const std::vector<u16>* ink;
    u16 code;
    i32 want;
  } cases[] = {
      {"a wrong magic", wrong.data(), &ink, 'U', -6},
      {"a model shorter than its tables", shortModel.data(), &ink, 'U', -6},
      {"a null model", nullptr, &ink, 'U', -6},
      {"a dot", model.data(), &dot, 'U', -13},
      {"a character the model lacks", model.data(), &ink, 'Q', -2},
      {"a chain of 128 states or more", tooLong.data(), &ink, 'L', -3},
      {"more states than frames", tooLong.data(), &tiny, 'M', -3},
  };
  for (const Case& c : cases) {
    // A fresh context per case, so no result depends on an earlier request.
    Segmenter s;
    EXPECT_EQ(s.Run(c.model, *c.ink, c.code), c.want) << c.what;
  }
  Segmenter s;
  const HWSegRequest request{model.data(), ink.data(), 'U'};
  // Null ink answers -1 like the other null arguments, while a null model is reported as -6 in the
  // table above.
  const HWSegRequest noInk{model.data(), nullptr, 'U'};
  EXPECT_EQ(Seg_SegmentAChar(nullptr, &s.out, &request), -1);
  EXPECT_EQ(Seg_SegmentAChar(s.context.get(), nullptr, &request), -1);
  EXPECT_EQ(Seg_SegmentAChar(s.context.get(), &s.out, nullptr), -1);
  EXPECT_EQ(Seg_SegmentAChar(s.context.get(), &s.out, &noInk), -1);
}

TEST(HwForceSegment, HelpersOfTheTraceAndThePieces) {
  HWSparseTrace trace{};
  SLH_AddNewMatchRow(&trace, 0);
  SLH_AddNewMatchRow(&trace, 1);
  // The trace stores a decision where it changes, and a lookup takes the last entry at or before
  // t. With entries at 1, 3 and 6, t = 5 finds the one at 3 and answers 0, and t = 9 finds the one
  // at 6 and answers 1.
  ASSERT_TRUE(SLH_AddSprseElem(&trace, 1, 1));
  ASSERT_TRUE(SLH_AddSprseElem(&trace, 3, 0));
  ASSERT_TRUE(SLH_AddSprseElem(&trace, 6, 1));
  struct Case {
    u32 t;
    u8 want;
  } cases[] = {{1, 1}, {2, 1}, {3, 0}, {5, 0}, {6, 1}, {9, 1}};
  for (const Case& c : cases) EXPECT_EQ(SLH_Decision(&trace, 1, c.t), c.want) << c.t;
  // Row 0 got no entries, and an empty row answers 0.
  EXPECT_EQ(SLH_Decision(&trace, 0, 4), 0);
  // Sets the count to the capacity directly instead of filling the trace.
  trace.count = HW_SEG_SPARSE_ENTRIES;
  EXPECT_FALSE(SLH_AddSprseElem(&trace, 7, 0)) << "a full trace takes no more";

  EXPECT_EQ(GetForcePtLen(10), 5u);
  EXPECT_EQ(GetForcePtLen(60), 10u);
  EXPECT_EQ(GetForcePtLen(600), 48u);
  // Fields are component, first and last. The first two pieces share the range 0 to 9 and become
  // one; the third ends before it starts and goes. The survivors close up, so component 3 moves to
  // index 1.
  HWForcePiece pieces[4] = {{0, 0, 9}, {1, 0, 9}, {2, 10, 5}, {3, 10, 19}};
  ASSERT_EQ(SLH_PostSegment(pieces, 4), 2u) << "equal neighbours merge, empty pieces go";
  EXPECT_EQ(pieces[1].component, 3);
  EXPECT_EQ(SegRS_ComputeStateLen(pieces[1]), 10u);

  const u16 lengths[3] = {10, 30, 0};
  u8 ratio[3];
  // The expected values put the whole length at 96: 10 of 40 gives 24 and 30 of 40 gives 72.
  Seg_ComputeStateLenRatio(lengths, 3, 40, ratio);
  EXPECT_EQ(ratio[0], 24);
  EXPECT_EQ(ratio[1], 72);
  EXPECT_EQ(ratio[2], 0);
  Seg_ComputeRadicalLenRatio(lengths, 3, 5, ratio);
  EXPECT_EQ(ratio[1], 255) << "capped";
  // A total of 0 answers 0 instead of dividing by it.
  Seg_ComputeRadicalLenRatio(lengths, 3, 0, ratio);
  EXPECT_EQ(ratio[0], 0);
  const i32 box[4] = {0, 0, 159, 79};
  // The site is row * 16 + column. The box is 160 by 80 and its longer side sets the cell size of
  // 10 for both axes, so (159, 79) falls in column 15, row 7.
  EXPECT_EQ(Seg_QuantizeFtrSite(HWPoint16{159, 79}, box), 7u * 16u + 15u);
  // Points outside the box are clamped to the grid: x = -5 gives column 0 and y = 500 gives row
  // 15.
  EXPECT_EQ(Seg_QuantizeFtrSite(HWPoint16{-5, 500}, box), 15u * 16u);
}

}  // namespace
