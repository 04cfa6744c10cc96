/*
 * Checks how consonants are read around a given vowel hypothesis. Most tests place jamo into a
 * syllable, turn it into ink, and run preprocessing and sampling, which fill the shared
 * _udPrepData and _udSampling. Only then can Hypothesis look up stroke starts. The hypotheses go
 * into _udJungCand with their number in _cJungCand, and MAIN_JasoRecognition leaves its results in
 * the same entries. The last test goes through the whole recogniser instead and counts how often
 * the written syllable is among five candidates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include "api_probe.h"
#include "hangul/jaso_recog.h"
#include "hangul/jaso_stages.h"
#include "jaso_builder.h"
#include "syllable_ink.h"

namespace {

struct Box {
  double x0, y0, x1, y1;
};

// The reference points into the caller's vector, which must outlive it. A missing jamo throws, so
// a test cannot go on with the wrong shape.
const jamo::Jamo& Find(const std::vector<jamo::Jamo>& all, u16 unicode) {
  for (const auto& j : all) {
    if (j.unicode == unicode) return j;
  }
  throw std::runtime_error("no such jamo");
}

// The first way of writing a jamo, moved from its source frame into a box of
// the syllable.
strokes::Shape Placed(const jamo::Jamo& j, const Box& from, const Box& to) {
  // Works on a copy, so the loaded set can serve several placements. The from box must be the
  // frame the jamo was written in, or the result misses its target box.
  strokes::Shape s = j.shapes[0];
  for (auto& stroke : s) {
    for (auto& p : stroke) {
      p.x = to.x0 + (p.x - from.x0) * (to.x1 - to.x0) / (from.x1 - from.x0);
      p.y = to.y0 + (p.y - from.y0) * (to.y1 - to.y0) / (from.y1 - from.y0);
    }
  }
  return s;
}

InkC Written(const strokes::Shape& shape) {
  // The fixed seed makes the same shape yield the same ink on every run.
  strokes::Rng rng(5);
  bool ok = false;
  InkC c = jamo::ToInkC(strokes::Distort(shape, rng, jamo::kJamoDistortion), &ok);
  EXPECT_TRUE(ok);
  return c;
}

// A vowel hypothesis over whole sampled strokes first..last.
JUNGCAND Hypothesis(int first, int last, u16 jung) {
  // Point bounds are inclusive and come from neighbouring stroke starts. With starts 0, 10, 20,
  // 32, strokes 1..2 cover points 10..31, the initial ends at 9 and the final starts at 32. For
  // first = 0 with a start of 0, choEnd wraps to 255, so no point precedes the vowel.
  const u8* ss = _udSampling.strokeStart;
  JUNGCAND j{};
  j.firstStroke = static_cast<u8>(first);
  j.lastStroke = static_cast<u8>(last);
  j.firstPoint = ss[first];
  j.lastPoint = static_cast<u8>(ss[last + 1] - 1);
  j.choEnd = static_cast<u8>(ss[first] - 1);
  j.jongStart = ss[last + 1];
  j.jung = jung;
  return j;
}

constexpr Box kConsonantFrame = {0, 0, 100, 100};
constexpr Box kVerticalFrame = {0, 0, 40, 100};
// Codes as the recogniser packs them: the initial sits from bit 10 up, the vowel from bit 5 up, so
// these are 1 << 10 and 2 << 5.
constexpr u16 kG = 0x0400, kA = 0x0040;

TEST(JasoRecognition, SyllableReadsItsConsonantsAroundTheVowel) {
  const auto all = jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt");
  const jamo::Jamo &g = Find(all, 0x3131), &a = Find(all, 0x314F);
  const struct {
    const char* what;
    bool final;
  } cases[] = {{"가 has no final", false}, {"각 has a final ㄱ", true}};
  for (const auto& c : cases) {
    // A final takes the lower part of the square, so the initial and the vowel are squeezed
    // upwards to leave it room.
    strokes::Shape shape = Placed(g, kConsonantFrame, c.final ? Box{0, 5, 55, 50} : Box{0, 10, 55, 90});
    for (const auto& s : Placed(a, kVerticalFrame, c.final ? Box{62, 0, 92, 58} : Box{62, 0, 92, 100}))
      shape.push_back(s);
    if (c.final) {
      for (const auto& s : Placed(g, kConsonantFrame, Box{10, 64, 90, 100})) shape.push_back(s);
    }
    InkC ink = Written(shape);
    RCCONTEXT rc{5, RM_HANGUL_KSC, 0, 0, 0, 0, 0};
    ASSERT_EQ(PREP_Preprocessing(&rc, &ink), 1) << c.what;
    ASSERT_EQ(PREP_SameIntervalSampling(&ink, &_udPrepData, &_udSampling), 1) << c.what;
    // Stroke 0 is the initial and strokes 1 and 2 the vowel. The second hypothesis repeats the
    // first to exercise sharing, and the third claims stroke 0 for the vowel, which leaves nothing
    // for an initial.
    _udJungCand[0] = Hypothesis(1, 2, kA);
    _udJungCand[1] = Hypothesis(1, 2, kA);
    _udJungCand[2] = Hypothesis(0, 1, kA);
    _cJungCand = 3;
    ASSERT_EQ(MAIN_JasoRecognition(&ink, &rc), 1) << c.what;
    const JUNGCAND& j = _udJungCand[0];
    // 300 is the score these tests expect of a rejected hypothesis or an unreadable part, so a
    // hypothesis that was read must stay below it.
    EXPECT_LT(j.score, 300) << c.what;
    EXPECT_EQ(j.cho[0].code, kG) << c.what;
    EXPECT_GT(j.choWidth, 0) << c.what;
    EXPECT_EQ(_udJungCand[1].cho[0].code, kG) << c.what << ": shared with the same initial";
    EXPECT_EQ(_udJungCand[2].cho[0].score, 300) << c.what << ": no strokes before the vowel";
    if (c.final) {
      EXPECT_EQ(j.jong[0].code, kG) << c.what;
      EXPECT_GT(j.jongWidth, 0) << c.what;
    } else {
      // A missing final is legal and costs nothing, unlike a missing initial, which scores 300.
      EXPECT_EQ(j.jongWidth, 0) << c.what;
      EXPECT_EQ(j.jong[0].score, 0) << c.what;
    }
  }
}

TEST(JasoRecognition, HypothesisOutsideTheCharacterIsRejected) {
  // Strokes 1..7 are claimed where only two exist. The call still returns 1, as the rejection
  // shows in the hypothesis' score and not in the return value.
  _udSampling.nStrokes = 2;
  _udJungCand[0] = JUNGCAND{};
  _udJungCand[0].firstStroke = 1;
  _udJungCand[0].lastStroke = 7;
  _cJungCand = 1;
  RCCONTEXT rc{5, 0, 0, 0, 0, 0, 0};
  InkC ink{};
  EXPECT_EQ(MAIN_JasoRecognition(&ink, &rc), 1);
  EXPECT_EQ(_udJungCand[0].score, 300);
}

// A final read for one vowel is not handed to a hypothesis of another vowel
// on the same points: the finals a vowel can take decide which models are
// matched, so 각's ㅏ reads its final as it would alone.
TEST(JasoRecognition, FinalIsSharedOnlyWithTheSameVowel) {
  const auto all = jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt");
  const jamo::Jamo &g = Find(all, 0x3131), &a = Find(all, 0x314F);
  strokes::Shape shape = Placed(g, kConsonantFrame, Box{0, 5, 55, 50});
  for (const auto& s : Placed(a, kVerticalFrame, Box{62, 0, 92, 58})) shape.push_back(s);
  for (const auto& s : Placed(g, kConsonantFrame, Box{10, 64, 90, 100})) shape.push_back(s);
  InkC ink = Written(shape);
  RCCONTEXT rc{5, RM_HANGUL_KSC, 0, 0, 0, 0, 0};
  ASSERT_EQ(PREP_Preprocessing(&rc, &ink), 1);
  ASSERT_EQ(PREP_SameIntervalSampling(&ink, &_udPrepData, &_udSampling), 1);
  _udJungCand[0] = Hypothesis(1, 2, kA);
  _cJungCand = 1;
  ASSERT_EQ(MAIN_JasoRecognition(&ink, &rc), 1);
  // A copy, because the loop below overwrites _udJungCand.
  const JUNGCAND alone = _udJungCand[0];
  ASSERT_EQ(alone.jong[0].code, kG);
  int sharedBefore = 0;
  // The twenty vowels other than ㅏ. The ink is sampled once for all of them, and only the
  // hypotheses are set afresh, since each recognition writes its results into them.
  for (u16 other : {0x60,  0x80,  0xA0,  0xC0,  0xE0,  0x140, 0x160, 0x180, 0x1A0, 0x1C0,
                    0x1E0, 0x240, 0x260, 0x280, 0x2A0, 0x2C0, 0x2E0, 0x340, 0x360, 0x380}) {
    _udJungCand[0] = Hypothesis(1, 2, other);
    _udJungCand[1] = Hypothesis(1, 2, kA);
    _cJungCand = 2;
    ASSERT_EQ(MAIN_JasoRecognition(&ink, &rc), 1);
    // Counts the vowels that did read a final before ㅏ. If none had, there would have been nothing
    // to share and the comparisons would prove nothing.
    sharedBefore += _udJungCand[0].jongWidth != 0;
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(_udJungCand[1].jong[k].code, alone.jong[k].code) << std::hex << "after vowel " << other;
      EXPECT_EQ(_udJungCand[1].jong[k].score, alone.jong[k].score) << std::hex << "after vowel " << other;
    }
  }
  EXPECT_GT(sharedBefore, 0) << "no other vowel read a final first";
}

// The models know a final the pen runs on into from the vowel, as people
// often write it: the ligature cut off, what is left of the final still
// reads as the final. The 600 most frequent syllables with a final, each
// jamo written in a way of its own picking.
TEST(JasoRecognition, RunOnFinalReadsAsItself) {
  const jamo::JamoSet set(jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt", true));
  std::ifstream in(std::string(HANGUL_DATA_DIR) + "/ksc_by_frequency.txt");
  std::u16string syllables;
  for (std::string line; std::getline(in, line) && syllables.size() < 600;) {
    if (line.empty() || line[0] == '#') continue;
    // Each Hangul syllable takes three bytes in UTF-8, hence the step of 3. The list is in order
    // of frequency, so stopping at 600 keeps the most frequent.
    for (size_t i = 0; i + 2 < line.size() && syllables.size() < 600; i += 3) {
      const auto b = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(line[i + k])); };
      // Joins the payload bits of the three bytes: EA B0 81 gives 0xA000 | 0xC00 | 1 = 0xAC01, 각.
      const auto u = static_cast<char16_t>((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
      // Unicode orders syllables in runs of 28 by final, the first of each run having none: 0xAC00
      // leaves 0 and is skipped, 0xAC01 leaves 1 and is kept.
      if ((u - 0xAC00) % 28 != 0) syllables.push_back(u);
    }
  }
  ASSERT_EQ(syllables.size(), 600u);
  strokes::Rng rng(21);
  ASSERT_EQ(QHWRCreate(), 0);
  QHWRSetWritingArea(0, 0, 400, 400, 40);
  int read5 = 0;
  for (char16_t u : syllables) {
    jamo::SyllablePick pick;
    strokes::Shape shape;
    ASSERT_TRUE(set.Pick(u, rng, &pick) && set.Write(pick, {2, 1.0}, rng, &shape));
    const strokes::BoxPlacement box = {100, 100, 1.6, 0.1, 0.02};
    const std::vector<u16> read =
        strokes::Candidates(strokes::Distort(shape, rng, strokes::kHeldOutDistortion, &box), {{101, 0x100}}, 5);
    read5 += std::find(read.begin(), read.end(), u) != read.end();
  }
  QHWRClose();
  // A floor of about 92 percent, not a demand for every syllable, as the handwriting is distorted
  // at random from one fixed seed.
  EXPECT_GE(read5, 554) << "of 600";
}
}  // namespace
