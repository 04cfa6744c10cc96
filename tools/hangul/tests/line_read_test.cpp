/*
 * Reads whole written lines through zelRecognizeSentence and compares the text or the full
 * candidate lists. Written turns a text and a seed into ink, Times enlarges it, and Read and
 * Candidates flatten the positions that come back into a string. The writing area is the global
 * _rtWritingArea, so whoever changes it puts back 100 x 100 before the next reading. Fixed seeds
 * keep the ink the same from run to run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "driver/zel_entry.h"
#include "syllable_ink.h"

namespace {

const jamo::JamoSet& Set() {
  // Loaded on first use and then shared by the tests of this program.
  static const jamo::JamoSet set(jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt"));
  return set;
}

std::unique_ptr<ZelInk> Written(const std::u16string& text, u64 seed) {
  strokes::Rng rng(seed);
  strokes::Ink ink;
  EXPECT_TRUE(jamo::WriteLine(Set(), text, jamo::LineStyle{}, strokes::kTrainingDistortion, rng, &ink));
  auto z = std::make_unique<ZelInk>();
  std::memset(z.get(), 0, sizeof *z);
  for (const auto& s : ink) {
    for (const InkPoint& p : s) z->points[z->nPoints++] = {static_cast<u16>(p.x), static_cast<u16>(p.y)};
    // The end of one stroke is the start of the next, so strokeStart holds one entry more than
    // there are strokes. Strokes of 3 and 4 points give 0, 3, 7, the leading 0 coming from the
    // cleared struct.
    z->strokeStart[++z->nStrokes] = z->nPoints;
  }
  return z;
}

// The ink k times larger.
std::unique_ptr<ZelInk> Times(const ZelInk& ink, int k) {
  auto z = std::make_unique<ZelInk>(ink);
  for (int i = 0; i < z->nPoints; ++i) {
    // Whole factors keep the proportions exact, with no rounding. The product must still fit in 16
    // bits.
    z->points[i].x = static_cast<u16>(k * z->points[i].x);
    z->points[i].y = static_cast<u16>(k * z->points[i].y);
  }
  return z;
}

// The reading's positions, each with up to nCand candidates.
std::vector<RCRESULT> Positions(const ZelInk& ink, u32 mode, u16 nCand) {
  RCCONTEXT ctx{};
  ctx.nCand = nCand;
  ctx.nRecMode = mode;
  std::vector<RCRESULT> pos(20);
  const i32 n = zelRecognizeSentence(&ctx, &ink, pos.data(), 20);
  // A result of zero or less becomes an empty list, so callers see no positions and need no error
  // path.
  pos.resize(static_cast<size_t>(n > 0 ? n : 0));
  return pos;
}

std::u16string Read(const ZelInk& ink, u32 mode) {
  std::u16string s;
  // A position without candidates shows up as '?' and still counts in the length of the text.
  for (const RCRESULT& p : Positions(ink, mode, 3)) s += static_cast<char16_t>(p.nCand > 0 ? p.cand[0].code : '?');
  return s;
}

// Every position's candidates, codes and distances.
std::u16string Candidates(const ZelInk& ink, u32 mode, i16 side) {
  _rtWritingArea = InkRect{0, 0, side, side};
  std::u16string s;
  for (const RCRESULT& p : Positions(ink, mode, 5)) {
    // The distance is stored as a character next to its code, so comparing two strings also
    // catches a change in score alone. The bar after each position keeps candidates from passing
    // for those of a neighbour.
    for (i16 c = 0; c < p.nCand; ++c) s += {static_cast<char16_t>(p.cand[c].code), p.cand[c].distance};
    s += u'|';
  }
  _rtWritingArea = InkRect{0, 0, 100, 100};
  return s;
}

TEST(LineRead, WordsAndCodeSets) {
  const auto ink = Written(u"우리 나라", 1);
  struct Case {
    const char* what;
    u32 mode;
    std::u16string want;
  };
  // One ink serves all cases, so only the mode bits can account for the differences. In the
  // two-byte code sets the word space is still 0x0020.
  const Case cases[] = {
      {"Unicode with word spaces", RM_HANGUL_KSC | RM_UNICODE | RM_WORDSPACE, u"우리 나라"},
      {"Unicode in one run", RM_HANGUL_KSC | RM_UNICODE, u"우리나라"},
      {"KS X 1001", RM_HANGUL_KSC | RM_WORDSPACE, u"\xBFEC\xB8AE\x0020\xB3AA\xB6F3"},
      {"johab", RM_HANGUL_KSC | 0x4 | RM_WORDSPACE, u"\xB681\x9FA1\x0020\x9061\x9C61"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(*ink, c.mode), c.want) << c.what;
}

TEST(LineRead, LoneJamoWhereAsked) {
  const u32 both = RM_HANGUL_KSC | RM_UNICODE | RM_JASO_CONSONANT | RM_JASO_VOWEL | RM_WORDSPACE;
  EXPECT_EQ(Read(*Written(u"ㅋㅋ", 2), both), u"ㅋㅋ");
  EXPECT_EQ(Read(*Written(u"우리 ㄱ", 1), both), u"우리 ㄱ");
  // Crying eyes: two ㅠ with long legs.
  auto eyes = std::make_unique<ZelInk>();
  std::memset(eyes.get(), 0, sizeof *eyes);
  for (int k = 0; k < 2; ++k) {
    // The eyes start at x = 10 and x = 100. Each bar is 60 wide, which leaves a gap of 30 between
    // them, and the legs spread by 3 units on their way down.
    const int x = 10 + 90 * k;
    for (const auto& [x0, y0, x1, y1] :
         {std::array<int, 4>{x, 20, x + 60, 19}, {x + 20, 20, x + 17, 62}, {x + 40, 20, x + 43, 62}}) {
      // Eight points with i / 7 include both ends of the line. Integer division cuts towards zero,
      // so the bar stays at y = 20 and reaches 19 only at its last point.
      for (int i = 0; i < 8; ++i) {
        eyes->points[eyes->nPoints++] = {static_cast<u16>(x0 + (x1 - x0) * i / 7),
                                         static_cast<u16>(y0 + (y1 - y0) * i / 7)};
      }
      eyes->strokeStart[++eyes->nStrokes] = eyes->nPoints;
    }
  }
  EXPECT_EQ(Read(*eyes, both), u"ㅠㅠ");
  for (char16_t c : Read(*eyes, RM_HANGUL_KSC | RM_UNICODE)) {
    // Covers the modern and the old letters of the compatibility jamo block.
    EXPECT_FALSE(c >= 0x3131 && c <= 0x318E) << "no lone jamo asked";
  }
}

// A line k times larger in a writing area k times larger reads the same.
// 오이 김치 read 오이 김 치 at 1x and 오이 김치 at 2x to 8x while the line
// counted its sizes, block kinds and jitter in whole ink units.
TEST(LineRead, ALineReadsAlikeAtWholeMultiplesOfItsSize) {
  const struct {
    std::u16string text;
    u64 seed;
  } cases[] = {{u"사과 배", 38}, {u"오이 김치", 25}, {u"하늘", 39}, {u"아이", 13}};
  const u32 mode = RM_HANGUL_KSC | RM_UNICODE | RM_WORDSPACE;
  for (const auto& c : cases) {
    const auto ink = Written(c.text, c.seed);
    const std::u16string base = Read(*ink, mode);
    EXPECT_FALSE(base.empty());
    for (const int k : {2, 4, 8}) {
      // The area grows with the ink, so their ratio stays the same and only the absolute size
      // differs.
      _rtWritingArea = InkRect{0, 0, static_cast<i16>(100 * k), static_cast<i16>(100 * k)};
      EXPECT_TRUE(Read(*Times(*ink, k), mode) == base) << "seed " << c.seed << " at " << k << "x";
    }
    _rtWritingArea = InkRect{0, 0, 100, 100};
  }
}

// The same ink reads the same whatever was read before it: nothing of one
// call (lists, boxes, sizes) may reach the next.
TEST(LineRead, AReadingDoesNotDependOnEarlierOnes) {
  const u32 han = RM_HANGUL_KSC | RM_UNICODE | RM_WORDSPACE;
  const u32 both = han | RM_JASO_CONSONANT | RM_JASO_VOWEL;
  const struct {
    std::unique_ptr<ZelInk> ink;
    u32 mode;
    i16 side;
  } inks[] = {{Times(*Written(u"사과 배", 38), 2), han, 200},
              {Written(u"하늘", 39), both, 100},
              {Written(u"우리 ㄱ", 1), both, 100},
              {Times(*Written(u"아이", 13), 3), RM_LETTERS | RM_DIGIT, 300}};
  // The reference readings, taken before the unrelated lines below are read.
  std::u16string first[std::size(inks)];
  for (size_t i = 0; i < std::size(inks); ++i) first[i] = Candidates(*inks[i].ink, inks[i].mode, inks[i].side);
  // Others between: other lines, other scripts, other areas and sizes.
  for (u64 seed = 50; seed < 56; ++seed) {
    // Seeds 50 to 55 vary text, mode, size and area together: 50 is enlarged 3 times in an area of
    // side 200, while 52 keeps its size in one of 60.
    const auto other = Written(seed % 2 ? u"바다 꽃집" : u"ㅋㅋ 친구", seed);
    Candidates(*Times(*other, 1 + static_cast<int>(seed % 4)), seed % 2 ? both : RM_LETTERS | RM_SYMBOL,
               static_cast<i16>(60 + 70 * (seed % 4)));
  }
  // Going backwards gives the inks other predecessors than in the first pass: ink 2 now follows
  // ink 3 instead of ink 1.
  for (size_t i = std::size(inks); i-- > 0;) {
    EXPECT_TRUE(Candidates(*inks[i].ink, inks[i].mode, inks[i].side) == first[i]) << "ink " << i;
  }
}

}  // namespace
