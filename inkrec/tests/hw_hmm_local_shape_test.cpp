/*
 * Checks local-shape features from the bottom up: single measures on simple shapes, the window
 * around one point, whole frame sequences, and finally which models the loader accepts. ShapeSpec
 * and RawSpec describe models that hwhmm::WriteModel turns into bytes. Frames then loads the
 * tables, sets the ink and extracts the frames, in that order, because each step uses what the one
 * before has filled in. Coded frames hold codebook indices and raw frames hold the values
 * themselves, so running the same ink through both lets one check the other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/hmm_fixture.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_local_shape.h"
#include "template/hw_ink.h"

namespace {

using hmmfix::Ink;
using Points = std::vector<HWPoint16>;

constexpr u16 kFlat = 'F';
constexpr u16 kUpright = 'U';
constexpr u8 kFlatCode = 0;
constexpr u8 kUprightCode = 1;
constexpr u8 kCornerCode = 2;
// One past the last codebook index. It sizes the emission tables and also serves below as a value
// that no frame code can equal.
constexpr u32 kShapeSymbols = hwhmm::kCodebookEntries;

const std::vector<std::pair<u16, u16>> kHorizontal = {{20, 100}, {60, 100}, {100, 100}, {140, 100}, {180, 100}};
const std::vector<std::pair<u16, u16>> kVertical = {{100, 20}, {100, 60}, {100, 100}, {100, 140}, {100, 180}};
// Runs 120 units right and then 120 down, so the arms are equal and a window centred on the turn
// sees a symmetric corner.
const std::vector<std::pair<u16, u16>> kCorner = {{20, 40},  {60, 40},   {100, 40}, {140, 40},
                                                  {140, 80}, {140, 120}, {140, 160}};

// Components liking a flat straight, an upright straight and a cornering
// window, coded with a three-entry codebook.
hwhmm::ModelSpec ShapeSpec() {
  // Components 8 and 9 are the two appended below, behind the eight from hmmfix::Spec. The order
  // of that loop decides that 8 likes the flat code and 9 the upright one.
  hwhmm::ModelSpec spec = hmmfix::Spec({{kFlat, {hwhmm::Variant{{8}, {}}}}, {kUpright, {hwhmm::Variant{{9}, {}}}}});
  // Bit 0x8 selects local shapes, here for both component scoring and verification.
  spec.componentBits = spec.verifyBits = 0x8;
  spec.shapeScales = {1, 1, 1};
  spec.emissionLength = spec.connectorEmissionLength = kShapeSymbols;
  // Parks the unused entries far from real measures, which at scale 1 reach 31, so the nearest
  // entry is one of the three set below.
  spec.shapeCodebook.assign(hwhmm::kCodebookEntries, {30000, 30000, 30000});
  // An entry holds aspect, length ratio and straightness, and these are the values the measures
  // give for the obvious shapes tested below.
  spec.shapeCodebook[kFlatCode] = {0, 29, 0};
  spec.shapeCodebook[kUprightCode] = {31, 29, 0};
  spec.shapeCodebook[kCornerCode] = {16, 31, 10};
  for (const u8 code : {kFlatCode, kUprightCode}) spec.components.push_back(hmmfix::Likes(code));
  for (hwhmm::Component& c : spec.components) {
    // The emissions must reach as far as the largest code. The added symbols get the bad cost, so
    // components made for step codes don't profit from shape codes.
    for (std::vector<u8>& e : c.emission) e.resize(kShapeSymbols, hmmfix::kBad);
  }
  for (std::vector<u8>& e : spec.connectorTables) e.resize(kShapeSymbols, hmmfix::kBad);
  return spec;
}

// Raw step vectors for the component word, the step codes for verification.
hwhmm::ModelSpec RawSpec(u32 rawBits) {
  hwhmm::ModelSpec spec = hmmfix::Spec({});
  spec.componentBits = rawBits;
  spec.verifyBits = 0x2;
  // Four bytes hold either two 16-bit step values or three shape measures and a zero byte.
  spec.componentFrameBytes = spec.verifyFrameBytes = 4;
  // The first byte of a raw frame serves as its symbol and can take 256 values.
  spec.emissionLength = spec.connectorEmissionLength = 256;
  return spec;
}

// Runs one ink through one model up to the extracted frames. The model bytes are a member so that
// they live as long as the tables loaded from them.
struct Frames {
  std::unique_ptr<HWHmmScratch> s = std::make_unique<HWHmmScratch>();
  std::vector<u8> model;
  i32 count = 0;
  Frames(const hwhmm::ModelSpec& spec, const std::vector<u16>& ink, i32 forVerification = 1)
      : model(hwhmm::WriteModel(spec)) {
    // An EXPECT, because gtest's ASSERT macros return from the function and can't be used in a
    // constructor.
    EXPECT_EQ(HWX_LoadHmmModel(model.data(), &s->tables), 0);
    // forVerification chooses which feature word applies: the verify word when 1, the component
    // word when 0.
    HWX_HmmSetInput(&s->context, ink.data(), &s->tables, forVerification);
    count = Apl_ExtractFineFeaturesPlus(&s->context, &s->record);
  }
  const u8* Frame(i32 i) const { return s->context.frames + i * s->context.frameBytes; }
  // Value k of frame i, stored low byte first and signed, as steps can go left or up.
  i16 RawValue(i32 i, u32 k) const { return static_cast<i16>(Frame(i)[2 * k] | (Frame(i)[2 * k + 1] << 8)); }
};

TEST(HwHmmLocalShape, MeasuresOfObviousShapes) {
  struct Case {
    const char* what;
    // Scaling comes before rounding: equal arms give an aspect of 155 at scale 10, that is 15.5,
    // which becomes 16 at scale 1. A single point has no extent to divide by and answers 0 for
    // both measures.
    i32 w, h, length, scale;
    i32 aspect, ratio;
  } cases[] = {
      {"a flat line", 100, 0, 100, 1, 0, 29},
      {"an upright line", 0, 100, 100, 1, 31, 29},
      {"a right angle of equal arms", 100, 100, 200, 1, 16, 31},
      {"a right angle, scaled by ten", 100, 100, 200, 10, 155, 319},
      {"a flat line, scaled by ten", 100, 0, 100, 10, 0, 317},
      {"a single point", 0, 0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HWX_AspectMeasure(c.w, c.h, c.scale), c.aspect) << c.what;
    EXPECT_EQ(HWX_LengthRatioMeasure(c.w, c.h, c.length, c.scale), c.ratio) << c.what;
  }
  i32 box[4] = {5, 5, 5, 5};
  // The box is left, top, right, bottom, and a bound moves only if the point lies beyond it. Here
  // -3 lowers the left and 9 raises the bottom, while the right stays at 5.
  HWX_GrowBox(box, HWPoint16{-3, 9});
  EXPECT_EQ(box[0], -3);
  EXPECT_EQ(box[3], 9);
  EXPECT_EQ(box[2], 5);
}

TEST(HwHmmLocalShape, StraightnessOfObviousShapes) {
  // Steps of 800 with a mean step of 800: the unit is 100.
  const Points line = {{0, 0}, {800, 0}, {1600, 0}, {2400, 0}, {3200, 0}, {4000, 0}, {4800, 0}};
  // The chord runs from (0, 0) to (2400, 2400). The five inner points lie about 566, 1131, 1697,
  // 1131 and 566 from it, a mean of 1018.
  const Points corner = {{0, 0}, {800, 0}, {1600, 0}, {2400, 0}, {2400, 800}, {2400, 1600}, {2400, 2400}};
  // First and last point coincide, so there is no chord to measure from and the result is the
  // maximum, 31 times the scale.
  const Points loop = {{0, 0}, {800, 0}, {1200, 700}, {800, 1400}, {0, 1400}, {-400, 700}, {0, 0}};
  const Points still = {{7, 7}, {7, 7}, {7, 7}};
  struct Case {
    const char* what;
    const Points& p;
    i32 scale;
    i32 straightness;
  } cases[] = {
      {"a straight line", line, 1, 0},
      // Inner points stray 1,018 on average from the diagonal chord: 10 units.
      {"a right angle", corner, 1, 10},
      {"a right angle, scaled by ten", corner, 10, 108},
      {"a closed loop has no chord and is the least straight", loop, 1, 31},
      {"a closed loop, scaled by ten", loop, 10, 310},
      {"points that never move", still, 1, 0},
  };
  for (const Case& c : cases) {
    // The index of the last point, inclusive, not a count.
    const u32 b = static_cast<u32>(c.p.size()) - 1;
    EXPECT_EQ(HWX_StraightnessMeasure(c.p.data(), 0, b, 800, c.scale), c.straightness) << c.what;
  }
  EXPECT_EQ(HWX_StraightnessMeasure(corner.data(), 2, 3, 800, 1), 0) << "no inner point";
}

TEST(HwHmmLocalShape, RawWindowOfAFlatLine) {
  auto context = std::make_unique<HWHmmFeatureContext>();
  // Set by hand because no ink passes through this context, and straightness is measured in units
  // of the mean step.
  context->meanStep = 800;
  Points line;
  for (i16 k = 0; k < 10; ++k) line.push_back({static_cast<i16>(800 * k), 0});
  // Filled with 9 so that the zeros expected below prove that the bytes were written, the fourth
  // one included.
  u8 out[4] = {9, 9, 9, 9};
  // The window of point 5 runs over points 2..8; the one of point 1 is cut at 0.
  for (const u32 j : {5u, 1u}) {
    // The return value points just behind the four bytes written, ready for the next feature.
    EXPECT_EQ(HWX_LocalShapeCode(context.get(), out, line.data(), 10, j, 1), out + 4);
    EXPECT_EQ(out[0], 0) << j;
    EXPECT_EQ(out[1], 29) << j;
    EXPECT_EQ(out[2], 0) << j;
    EXPECT_EQ(out[3], 0) << j;
  }
}

TEST(HwHmmLocalShape, CodedFramesFollowTheShapeAndVerify) {
  const hwhmm::ModelSpec spec = ShapeSpec();
  struct Case {
    const char* what;
    std::vector<u16> ink;
    u8 everywhere;  // the code of every frame, or kShapeSymbols
    u8 somewhere;
    u16 better, worse;
  } cases[] = {
      {"a flat stroke", Ink({kHorizontal}), kFlatCode, kFlatCode, kFlat, kUpright},
      {"an upright stroke", Ink({kVertical}), kUprightCode, kUprightCode, kUpright, kFlat},
      {"a stroke that turns a corner", Ink({kCorner}), kShapeSymbols, kCornerCode, 0, 0},
  };
  for (const Case& c : cases) {
    const Frames f(spec, c.ink);
    ASSERT_GE(f.count, 8) << c.what;
    bool seen = false;
    for (i32 i = 0; i < f.count; ++i) {
      if (c.everywhere != kShapeSymbols) {
        EXPECT_EQ(f.Frame(i)[0], c.everywhere) << c.what << " frame " << i;
      }
      // For the corner one matching frame is enough: windows along the arms still look straight,
      // and those near the turn get the corner code.
      seen = seen || f.Frame(i)[0] == c.somewhere;
    }
    EXPECT_TRUE(seen) << c.what;
    // The corner case names no characters, since the model has none that prefers a corner.
    if (c.better == 0) continue;
    auto scratch = std::make_unique<HWHmmScratch>();
    // Codes fill the first half and costs the second, so with two candidates the costs arrive in
    // slots 2 and 3.
    u32 exchange[4] = {c.better, c.worse, 0, 0};
    EXPECT_EQ(HWX_HmmVerify(scratch.get(), c.ink.data(), exchange, 2, f.model.data()), 210u) << c.what;
    EXPECT_LT(exchange[2], exchange[3]) << c.what;
  }
}

TEST(HwHmmLocalShape, RawFramesHoldValuesAndDropPenUpSteps) {
  const std::vector<u16> twoStrokes = hmmfix::TwoUprightStrokes();
  const Frames coded(hmmfix::Spec({}), twoStrokes);
  ASSERT_GT(coded.count, 0);
  i32 penUp = 0;
  // Step codes from kStepCodewords upwards mark pen-up movement.
  for (i32 i = 0; i < coded.count; ++i) penUp += coded.Frame(i)[0] >= hwhmm::kStepCodewords ? 1 : 0;
  // Without a pen-up step in the ink, the dropping checked below would go untested.
  ASSERT_GT(penUp, 0);

  // Raw step vectors: the pen-up steps are dropped, the others kept in order.
  const Frames raw(RawSpec(0x802), twoStrokes, 0);
  EXPECT_EQ(raw.s->context.frameBytes, 4u);
  EXPECT_EQ(raw.count, coded.count - penUp);
  EXPECT_EQ(raw.s->record.frameCount, static_cast<u32>(raw.count));
  i32 k = 0;
  for (i32 i = 0; i < coded.count; ++i) {
    // Skips the frames that raw mode drops, so k follows the raw frames. The bound on k prevents
    // reading past them if the counts differ.
    if (coded.Frame(i)[0] >= hwhmm::kStepCodewords || k >= raw.count) continue;
    const HWPoint16* p = coded.s->context.points;
    // Frame i describes the step from point i + 1 to point i + 2, and the raw frame must hold that
    // exact difference.
    EXPECT_EQ(raw.RawValue(k, 0), p[i + 2].x - p[i + 1].x) << "frame " << i;
    EXPECT_EQ(raw.RawValue(k, 1), p[i + 2].y - p[i + 1].y) << "frame " << i;
    ++k;
  }
  EXPECT_EQ(k, raw.count);
  const Frames flat(RawSpec(0x802), Ink({kHorizontal}), 0);
  ASSERT_GE(flat.count, 8);
  // The line runs to the right, so x steps may be 0 but not negative. This flag rejects frames
  // that are zero throughout.
  bool moved = false;
  for (i32 i = 0; i < flat.count; ++i) {
    EXPECT_GE(flat.RawValue(i, 0), 0) << i;
    EXPECT_EQ(flat.RawValue(i, 1), 0) << i;
    moved = moved || flat.RawValue(i, 0) > 0;
  }
  EXPECT_TRUE(moved);

  // Raw local shapes alone keep the pen-up frames; every measure is unscaled.
  const Frames shapes(RawSpec(0x808), twoStrokes, 0);
  EXPECT_EQ(shapes.count, coded.count);
  for (i32 i = 0; i < shapes.count; ++i) {
    for (u32 m = 0; m < 3; ++m) EXPECT_LE(shapes.Frame(i)[m], 31) << i;
    EXPECT_EQ(shapes.Frame(i)[3], 0) << i;
  }

  // A raw model still verifies: the first byte of each frame is its symbol.
  hwhmm::ModelSpec scored = RawSpec(0x802);
  scored.verifyBits = 0x2;
  scored.characters = {{'R', {hwhmm::Variant{{0}, {}}}}};
  const std::vector<u8> model = hwhmm::WriteModel(scored);
  auto scratch = std::make_unique<HWHmmScratch>();
  u32 exchange[2] = {'R', 0};
  EXPECT_EQ(HWX_HmmVerify(scratch.get(), twoStrokes.data(), exchange, 1, model.data()), 210u);
  // Verification drops the pen-up steps as well, so its frame count matches the raw extraction.
  EXPECT_EQ(scratch->context.frameCount, static_cast<u32>(raw.count));
  EXPECT_LT(exchange[1], hwhmm::kNoScore);
}

TEST(HwHmmLocalShape, ModelsAskingForShapesOrRawValuesMustFitTheirAlphabet) {
  using Edit = void (*)(hwhmm::ModelSpec&);
  struct Case {
    const char* what;
    hwhmm::ModelSpec (*base)();
    Edit edit;
    // What HWX_LoadHmmModel returns: 0 if it accepts the model, 6 if it refuses.
    i32 loaded;
  } cases[] = {
      {"coded local shapes with their codebook", ShapeSpec, [](hwhmm::ModelSpec&) {}, 0},
      {"step codes first, local shapes behind them", ShapeSpec,
       [](hwhmm::ModelSpec& s) {
         // 0xA is 0x2 for step codes plus 0x8 for local shapes. Each code takes one byte, hence
         // two bytes per frame.
         s.verifyBits = 0xA;
         s.verifyFrameBytes = 2;
       },
       0},
      {"local-shape codes with emissions of 36", ShapeSpec,
       [](hwhmm::ModelSpec& s) { s.emissionLength = s.connectorEmissionLength = hwhmm::kSymbols; }, 6},
      {"local-shape codes without a codebook", ShapeSpec, [](hwhmm::ModelSpec& s) { s.shapeCodebook.clear(); }, 6},
      {"a local-shape codebook cut short", ShapeSpec, [](hwhmm::ModelSpec& s) { s.shapeCodebook.resize(60); }, 6},
      {"a local-shape scale of 0", ShapeSpec, [](hwhmm::ModelSpec& s) { s.shapeScales[1] = 0; }, 6},
      {"a local-shape scale beyond the codebook's range", ShapeSpec,
       [](hwhmm::ModelSpec& s) { s.shapeScales[2] = 5000; }, 6},
      {"raw local shapes need no codebook", ShapeSpec,
       [](hwhmm::ModelSpec& s) {
         // Replaces the whole spec, so the codebook of ShapeSpec is gone, and a raw model must
         // load without one.
         s = RawSpec(0x808);
         s.verifyBits = 0x8;
       },
       0},
      {"raw step vectors", [] { return RawSpec(0x802); }, [](hwhmm::ModelSpec&) {}, 0},
      {"raw values with emissions of 64", [] { return RawSpec(0x802); },
       [](hwhmm::ModelSpec& s) { s.emissionLength = s.connectorEmissionLength = 64; }, 6},
      {"a raw value in one frame byte", [] { return RawSpec(0x802); },
       [](hwhmm::ModelSpec& s) { s.componentFrameBytes = 1; }, 6},
      {"two raw kinds overflow the frame area", [] { return RawSpec(0x803); },
       [](hwhmm::ModelSpec& s) { s.componentFrameBytes = 8; }, 6},
      {"no feature kind at all", [] { return RawSpec(0x802); }, [](hwhmm::ModelSpec& s) { s.verifyBits = 0; }, 6},
  };
  for (const Case& c : cases) {
    hwhmm::ModelSpec spec = c.base();
    c.edit(spec);
    const std::vector<u8> model = hwhmm::WriteModel(spec);
    HWHmmTables t{};
    EXPECT_EQ(HWX_LoadHmmModel(model.data(), &t), c.loaded) << c.what;
    // The codebook pointer is expected only where shapes are verified as codes: bit 0x8 set and
    // raw mode off. For other accepted models it must stay null.
    const bool coded = (spec.verifyBits & 0x8u) != 0 && (spec.componentBits & hwhmm::kRawMode) == 0;
    if (c.loaded == 0) {
      EXPECT_EQ(t.shapeCodebook != nullptr, coded) << c.what;
    }
  }
}

}  // namespace
