/*
 * Checks the rules that settle confusable pairs of lone jamo. ExpectTop draws a jamo for six
 * seeds, and Dispatch prepares the ink, builds a two-entry candidate list and hands both to the
 * consonant, vowel or consonant-against-vowel rules. What counts is which code heads the list
 * afterwards, or in the siot test its distance. Prepare overwrites the shared _udPrepData and
 * _udSampling, so each drawing is prepared right before its rules run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/geometry.h"
#include "hangul/jaso_recog.h"
#include "hangul/pair_rules.h"
#include "jaso_builder.h"

namespace {

const std::vector<jamo::Jamo>& All() {
  // Loaded once. Find returns references into this list, which stay valid because it is static and
  // const.
  static const auto all = jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt");
  return all;
}

const jamo::Jamo& Find(u16 unicode) {
  for (const auto& j : All())
    if (j.unicode == unicode) return j;
  throw std::runtime_error("no such jamo");
}

// One way of writing a jamo, written once and prepared as the lone-jamo
// recogniser prepares it; box is the ink as written.
struct Written {
  InkC ink{};
  InkRect box{};
};

Written Prepare(const strokes::Shape& shape, uint64_t seed) {
  Written w;
  strokes::Rng rng(seed);
  bool ok = false;
  w.ink = jamo::ToInkC(strokes::Distort(shape, rng, jamo::kJamoDistortion), &ok);
  EXPECT_TRUE(ok);
  // Measured before PREP_Preprocessing is given the ink to work on, so the box keeps the extent of
  // the untouched points.
  PREP_GetBoundingRectangle(w.ink.points, 0, w.ink.nPoints, &w.box);
  RCCONTEXT rc{5, 0, 0, 0, 0, 0, 0};
  PREP_Preprocessing(&rc, &w.ink);
  EXPECT_EQ(PREP_SameIntervalSampling(&w.ink, &_udPrepData, &_udSampling), 1);
  return w;
}

RCRESULT List(std::initializer_list<u16> codes, u16 topFlags) {
  RCRESULT r{};
  for (u16 c : codes) {
    // nCand is both the slot to fill and the rank, so the first code gets distance 60 and the
    // second 70.
    r.cand[r.nCand] = {c, static_cast<u16>(60 + 10 * r.nCand), 0, {}};
    ++r.nCand;
  }
  // The flags go to the first candidate only; the others keep 0.
  r.cand[0].flags = topFlags;
  return r;
}

// Turns a Unicode jamo into the engine's own code, which is what candidate lists hold: U+3139
// becomes 0x2400.
u16 Code(u16 unicode) { return Find(unicode).code; }

// Runs one dispatcher on the shape with `top` first and `other` second;
// answers the top code afterwards.
enum class Kind { kCon, kVow, kConVow };
// con and vow are used by the consonant-against-vowel rules alone, so other callers may pass 0. A
// given dist receives the distance of whichever candidate is first after the rules, which need not
// be the one that started there.
u16 Dispatch(Kind kind, const strokes::Shape& shape, uint64_t seed, u16 top, u16 other, u16 flags, u16 con, u16 vow,
             u16* dist = nullptr) {
  const RCCONTEXT rc{10, 0, 0, 0, 0, 0, 0};
  Written w = Prepare(shape, seed);
  RCRESULT r = List({top, other}, flags);
  if (kind == Kind::kCon) PAIR_JasoConsonantRules(&rc, &r, &w.ink, &w.box);
  if (kind == Kind::kVow) PAIR_JasoVowelRules(&rc, &r, &w.ink, &w.box);
  // The 60 repeats the distance List gives the first candidate, so the two must be changed
  // together.
  if (kind == Kind::kConVow) PAIR_JasoConsonantVowelRules(&rc, &r, con, vow, 60, &w.ink, &w.box);
  if (dist) *dist = r.cand[0].distance;
  return r.cand[0].code;
}

// Unicode values, so they must go through Code before they are compared with a candidate.
constexpr u16 kRiul = 0x3139, kDigut = 0x3137, kTiut = 0x314C, kSiot = 0x3145, kGiyuk = 0x3131, kNiun = 0x3134,
              kKiuk = 0x314B, kChiut = 0x314A, kJiut = 0x3148, kA = 0x314F, kO = 0x3157, kEo = 0x3153, kU = 0x315C,
              kYeo = 0x3155, kWi = 0x315F, kYu = 0x3160, kEu = 0x3161, kUi = 0x3162, kI = 0x3163;

// A drawn jamo (way `way` of the data), its list with `top` first and
// `other` second, and the code that must head the list afterwards, for every
// one of six writers.
struct DrawnCase {
  const char* what;
  u16 jamo;
  size_t way;
  u16 top, other, flags, want;
};

void ExpectTop(Kind kind, const DrawnCase& c) {
  // The seed changes only the distortion of the drawing, so a rule has to hold for six variants of
  // the same way.
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    // In Unicode's compatibility block the consonants come before the vowels, so of a mixed pair
    // the smaller value is the consonant: for U+3134 and U+314F, con is ㄴ and vow is ㅏ. The
    // comparison has to be made before Code converts the values.
    const u16 got =
        Dispatch(kind, Find(c.jamo).shapes[c.way], seed, Code(c.top), Code(c.other), c.flags,
                 Code(kind == Kind::kConVow ? std::min(c.top, c.other) : c.top), Code(std::max(c.top, c.other)));
    EXPECT_EQ(got, Code(c.want)) << c.what << ", writer " << seed;
  }
}

TEST(JasoPairRules, LoneConsonants) {
  // The way matters as much as the jamo, since it sets the number and order of strokes a rule gets
  // to see. The last row repeats the third with the bit cleared, which shows that the bit alone
  // lets the rule act.
  const DrawnCase cases[] = {
      {"a one-stroke riul read as digut gets its place back", kRiul, 1, kDigut, kRiul, 0, kRiul},
      {"a one-stroke digut begun at the right stays digut", kDigut, 1, kDigut, kRiul, 0, kDigut},
      {"a three-stroke riul read as tiut, with the model's pair bit", kRiul, 0, kTiut, kRiul, 1, kRiul},
      {"a two-stroke riul read as tiut, with the model's pair bit", kRiul, 2, kTiut, kRiul, 1, kRiul},
      {"a tiut read as riul, with the model's pair bit", kTiut, 0, kRiul, kTiut, 1, kTiut},
      {"without the pair bit the riul/tiut rule stays out", kRiul, 0, kTiut, kRiul, 0, kTiut},
  };
  for (const auto& c : cases) ExpectTop(Kind::kCon, c);
}

TEST(JasoPairRules, TwoStrokeSiotIsCheckedForItsDirections) {
  // This rule leaves the order of the list alone as far as the test looks, so the distance is
  // checked: it starts at 60 and either stays or rises to 100.
  const struct {
    const char* what;
    u16 jamo;
    u16 flags;
    u16 want;
  } cases[] = {
      {"a siot keeps its distance", kSiot, 1, 60},
      {"a-shaped strokes read as siot are pushed to 100", kA, 1, 100},
      {"without the pair bit nothing is checked", kA, 0, 60},
  };
  for (const auto& c : cases) {
    u16 dist = 0;
    Dispatch(Kind::kCon, Find(c.jamo).shapes[0], 1, Code(kSiot), Code(kJiut), c.flags, 0, 0, &dist);
    EXPECT_EQ(dist, c.want) << c.what;
  }
}

TEST(JasoPairRules, LoneVowels) {
  // Several pairs appear in both directions, so a rule that simply favoured one side would fail.
  // In the last row ㅏ is drawn but missing from the list: a rule can move up a listed candidate,
  // not add one, and ㅗ stays first.
  const DrawnCase cases[] = {
      {"a read as o", kA, 0, kO, kA, 0, kA},
      {"o read as a", kO, 0, kA, kO, 0, kO},
      {"eo read as u", kEo, 0, kU, kEo, 0, kEo},
      {"u read as eo", kU, 1, kEo, kU, 0, kU},
      {"a three-stroke wi read as yu", kWi, 0, kYu, kWi, 0, kWi},
      {"a three-stroke yeo read as wi", kYeo, 0, kYeo, kWi, 0, kYeo},
      {"eo read as ui", kEo, 0, kUi, kEo, 0, kEo},
      {"ui stays ui", kUi, 0, kUi, kEo, 0, kUi},
      {"a one-stroke eo read as i, with the model's pair bit", kEo, 2, kI, kEo, 1, kEo},
      {"the same without the pair bit", kEo, 2, kI, kEo, 0, kI},
      {"eu read as i", kEu, 0, kI, kEu, 0, kEu},
      {"i stays i", kI, 2, kI, kEu, 1, kI},
      {"a decision absent from the list changes nothing", kA, 0, kO, kEo, 0, kO},
  };
  for (const auto& c : cases) ExpectTop(Kind::kVow, c);
}

TEST(JasoPairRules, ConsonantAgainstVowel) {
  // The pair bit is 0 throughout, so these decisions must come from the ink without help from the
  // model's flags.
  const DrawnCase cases[] = {
      {"niun read as a", kNiun, 0, kA, kNiun, 0, kNiun},     {"a read as niun", kA, 0, kNiun, kA, 0, kA},
      {"niun read as o", kNiun, 1, kO, kNiun, 0, kNiun},     {"o read as niun", kO, 0, kNiun, kO, 0, kO},
      {"kiuk read as a", kKiuk, 0, kA, kKiuk, 0, kKiuk},     {"tiut read as a", kTiut, 0, kA, kTiut, 0, kTiut},
      {"tiut read as yeo", kTiut, 2, kYeo, kTiut, 0, kTiut}, {"giyuk read as eo", kGiyuk, 0, kEo, kGiyuk, 0, kGiyuk},
      {"giyuk read as u", kGiyuk, 1, kU, kGiyuk, 0, kGiyuk}, {"giyuk read as eu", kGiyuk, 2, kEu, kGiyuk, 0, kGiyuk},
      {"niun read as eu", kNiun, 0, kEu, kNiun, 0, kNiun},   {"siot read as o", kSiot, 0, kO, kSiot, 0, kSiot},
      {"o read as siot", kO, 0, kSiot, kO, 0, kO},           {"chiut read as wi", kChiut, 0, kWi, kChiut, 0, kChiut},
      {"jiut read as yu", kJiut, 0, kYu, kJiut, 0, kJiut},   {"riul read as ui", kRiul, 0, kUi, kRiul, 0, kRiul},
      {"eu read as riul", kEu, 0, kRiul, kEu, 0, kEu},
  };
  for (const auto& c : cases) ExpectTop(Kind::kConVow, c);
}

}  // namespace
