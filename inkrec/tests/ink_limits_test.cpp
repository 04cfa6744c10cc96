// The limits of docs/limits.md that a caller meets through the QHWR calls,
// each met one under and one over its boundary. The ink buffer's and the
// coordinates' limits are in qhwr_api_test, the compact ink's stroke count in
// resample_test and the template engine's 64 strokes in hw_ink_test.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/rel/source/wrapper/qhwr_main.h"
#include "support/ink_fixture.h"
#include "support/jamo_syllable.h"
#include "support/word_ink.h"

namespace {

constexpr u32 kRead = QHWR_OK;
constexpr u32 kNotRead = QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED;

using Strokes = std::vector<Stroke>;

struct Answer {
  u32 code = 0;
  std::u16string top;  // the best candidate
};

// n points at equal arc length along the stroke, first and last kept.
Stroke Resampled(const Stroke& s, int n) {
  std::vector<double> at{0};
  for (size_t i = 1; i < s.size(); ++i) at.push_back(at.back() + std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y));
  Stroke out;
  size_t i = 1;
  for (int k = 0; k < n; ++k) {
    const double t = at.back() * k / (n - 1);
    while (i + 1 < s.size() && at[i] < t) ++i;
    const double f = at[i] > at[i - 1] ? (t - at[i - 1]) / (at[i] - at[i - 1]) : 0;
    out.push_back({static_cast<i16>(std::lround(s[i - 1].x + f * (s[i].x - s[i - 1].x))),
                   static_cast<i16>(std::lround(s[i - 1].y + f * (s[i].y - s[i - 1].y)))});
  }
  return out;
}

// The strokes resampled to n points in all, shared by their lengths.
Strokes ResampledTo(const Strokes& strokes, int n) {
  std::vector<double> length;
  double total = 0;
  for (const Stroke& s : strokes) {
    double l = 0;
    for (size_t i = 1; i < s.size(); ++i) l += std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
    length.push_back(l);
    total += l;
  }
  std::vector<int> counts;
  int given = 0;
  for (double l : length) {
    counts.push_back(std::max(2, static_cast<int>(n * l / total)));
    given += counts.back();
  }
  for (size_t k = 0; given < n; k = (k + 1) % counts.size(), ++given) ++counts[k];
  Strokes out;
  for (size_t k = 0; k < strokes.size(); ++k) out.push_back(Resampled(strokes[k], counts[k]));
  return out;
}

Strokes Scaled(const Strokes& strokes, int factor) {
  Strokes out = strokes;
  for (Stroke& s : out) {
    for (InkPoint& p : s) p = {static_cast<i16>(p.x * factor), static_cast<i16>(p.y * factor)};
  }
  return out;
}

template <class Ink>
Strokes StrokesOf(const Ink& ink) {
  Strokes out;
  for (int s = 0; s < ink.nStrokes; ++s) {
    Stroke stroke;
    for (int k = ink.strokeStart[s]; k < ink.strokeStart[s + 1]; ++k) {
      stroke.push_back({static_cast<i16>(ink.points[k].x), static_cast<i16>(ink.points[k].y)});
    }
    out.push_back(stroke);
  }
  return out;
}

// A Hangul syllable or a lone jamo, drawn without distortion over 0..3000.
Strokes Syllable(u16 initial, u16 vowel, u16 final) {
  bool ok = false;
  const InkC ink = WriteSyllable({initial, 0}, {vowel, 0}, {final, 0}, 0, &ok);
  EXPECT_TRUE(ok);
  return StrokesOf(SpreadOverRange(ink, 0, 3000, false));
}

Strokes Jamo(u16 jamo) {
  bool ok = false;
  const InkC ink = WriteJamo({jamo, 0}, 0, &ok);
  EXPECT_TRUE(ok);
  return StrokesOf(SpreadOverRange(ink, 0, 3000, false));
}

// A word five times the tests' usual size: its strokes take some 500 points
// without many repeated.
Strokes Word(const std::u16string& word) {
  WordLayout layout;
  layout.scale = 3;
  layout.gap = 40;
  return StrokesOf(WriteWord(word, layout));
}

// A full stop written as a small spiral of n points, as a pen resting on a
// fast screen leaves it: the points crowd within 6 units, on the baseline
// of the word kHi, right of its last letter.
Stroke FullStop(int n) {
  Stroke s;
  for (int k = 0; k < n; ++k) {
    const double t = n > 1 ? static_cast<double>(k) / (n - 1) : 0;
    const double r = 0.5 + 2.5 * t;
    const double a = 6 * 3.14159265358979 * t;
    s.push_back(
        {static_cast<i16>(1500 + std::lround(r * std::cos(a))), static_cast<i16>(1570 + std::lround(r * std::sin(a)))});
  }
  return s;
}

class InkLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    QHWRClose();
    ASSERT_EQ(QHWRCreate(), 0u);
    ASSERT_EQ(QHWRSetWritingArea(0, 0, 8000, 3000, 40), 0u);
  }
  void TearDown() override { QHWRClose(); }

  Answer Read(const Strokes& ink, i32 type, std::vector<QHWRMode> modes) {
    EXPECT_EQ(QHWRInkClear(), 0u);
    for (const Stroke& s : ink) {
      for (InkPoint p : s) EXPECT_EQ(QHWRAddPoint(p.x, p.y), 0u);
      EXPECT_EQ(QHWREndStroke(), 0u);
    }
    type_ = type;
    modes_ = std::move(modes);
    cands_ = 3;
    EXPECT_EQ(QHWRSetAttribute(&type_, modes_.data(), static_cast<i32>(modes_.size()), &cands_), 0u);
    u16* result = nullptr;
    Answer a;
    a.code = QHWRecognize(&result);
    if (a.code == kRead && result != nullptr && cands_ > 0) {
      if (type == 0) {
        a.top = std::u16string(1, static_cast<char16_t>(result[0]));
      } else {
        for (const u16* c = result; *c != 0; ++c) a.top += static_cast<char16_t>(*c);
      }
    }
    return a;
  }

  i32 type_ = 0;
  std::vector<QHWRMode> modes_;
  i32 cands_ = 0;
};

const std::vector<QHWRMode> kLetters = {{0, 0xC}};
const std::vector<QHWRMode> kSyllables = {{101, 0x100}};
const std::vector<QHWRMode> kConsonants = {{101, 0x400}};

TEST_F(InkLimits, ACharacterReadsUpToItsLimitOfPointsAndNothingPastIt) {
  const struct {
    const char* what;
    std::function<Strokes()> ink;
    std::vector<QHWRMode> modes;
    int limit;  // the most points that still read
    char16_t reads;
  } cases[] = {
      {"a letter", [] { return Scaled({kLowerA}, 20); }, kLetters, 498, u'a'},
      {"the syllable ga", [] { return Syllable(0x3131, 0x314F, 0); }, kSyllables, 500, u'\uAC00'},
      {"the syllable han", [] { return Syllable(0x314E, 0x314F, 0x3134); }, kSyllables, 500, u'\uD55C'},
      {"a lone rieul", [] { return Jamo(0x3139); }, kConsonants, 499, u'\u3139'},
      {"a full stop", [] { return Strokes{FullStop(60)}; }, kLetters, 498, u'.'},
  };
  for (const auto& c : cases) {
    const Strokes ink = c.ink();
    const Answer under = Read(ResampledTo(ink, c.limit), 0, c.modes);
    EXPECT_EQ(under.code, kRead) << c.what << " at " << c.limit;
    EXPECT_EQ(Utf8(under.top), Utf8(std::u16string(1, c.reads))) << c.what << " at " << c.limit;
    EXPECT_EQ(Read(ResampledTo(ink, c.limit + 1), 0, c.modes).code, kNotRead) << c.what << " at " << c.limit + 1;
  }
}

// A stroke of 498 points is read as a letter of the word; one of 499 points
// cannot be, and the line is then not read at all, wherever the stroke is.
TEST_F(InkLimits, AWordWithAStrokeTooLongForALetterIsNotRead) {
  const std::u16string word = u"hello";
  const Strokes written = Word(word);
  const Answer whole = Read(written, 1, kLetters);
  ASSERT_EQ(Utf8(whole.top), Utf8(word)) << std::hex << whole.code;
  const size_t last = written.size() - 1;
  for (size_t k : {size_t{0}, last / 2, last}) {
    for (int n : {498, 499, 600}) {
      Strokes ink = written;
      ink[k] = Resampled(ink[k], n);
      const Answer a = Read(ink, 1, kLetters);
      if (n <= 498) {
        EXPECT_EQ(a.code, kRead) << "stroke " << k << " of " << n << " points";
      } else {
        EXPECT_EQ(a.code, kNotRead) << "stroke " << k << " of " << n << " points, read " << Utf8(a.top);
      }
    }
  }
}

// The word "hi" of the samples, twenty times larger.
const Strokes kHi = Scaled({{{20, 20}, {20, 35}, {20, 50}, {20, 65}, {20, 80}},
                            {{20, 55}, {26, 48}, {33, 46}, {39, 50}, {41, 60}, {41, 70}, {41, 80}},
                            {{60, 50}, {60, 60}, {60, 70}, {60, 80}},
                            {{60, 32}, {61, 33}}},
                           20);

// "hi" and a full stop, read on every road a line takes: a full stop holds
// as many points as any other character of a line, and one it cannot hold
// leaves the whole line unread, never the line without it.
TEST_F(InkLimits, ALineWithAFullStopPastItsPointsIsNotRead) {
  const struct {
    const char* what;
    std::vector<QHWRMode> modes;
  } cases[] = {
      {"lower-case letters", {{0, 0x8}}},
      {"letters of both cases", {{0, 0xC}}},
      {"digits", {{130, 0}}},
      {"symbols", {{132, 0}}},
      {"letters and symbols", {{0, 0x8}, {132, 0}}},
      {"letters and digits", {{0, 0x8}, {130, 0}}},
      {"digits and symbols", {{130, 0}, {132, 0}}},
      {"Hangul and letters", {{101, 0x110}, {0, 0xC}}},
      {"Hangul and symbols", {{101, 0x110}, {132, 0}}},
  };
  for (const auto& c : cases) {
    for (int n : {2, 498, 499, 600}) {
      ASSERT_EQ(QHWRSetWritingArea(0, 0, 4000, 2000, 40), 0u);
      Strokes ink = kHi;
      ink.push_back(FullStop(n));
      const Answer a = Read(ink, 1, c.modes);
      const std::string at = std::string(c.what) + ", a full stop of " + std::to_string(n) + " points";
      if (n <= 498) {
        EXPECT_EQ(a.code, kRead) << at;
        EXPECT_TRUE(!a.top.empty() && a.top.back() == u'.') << at << ", read " << Utf8(a.top);
      } else {
        EXPECT_EQ(a.code, kNotRead) << at << ", read " << Utf8(a.top);
      }
    }
  }
}

// The thinning the limits page gives for a fast screen: drop a point closer
// than a hundredth of the area's height to the last point kept, keeping each
// stroke's ends.
Stroke Thinned(const Stroke& s, double step) {
  Stroke out{s.front()};
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    if (std::hypot(s[i].x - out.back().x, s[i].y - out.back().y) >= step) out.push_back(s[i]);
  }
  out.push_back(s.back());
  return out;
}

TEST_F(InkLimits, ALetterFromAFastScreenReadsOnceThinned) {
  const Stroke fast = Resampled(Scaled({kLowerA}, 20)[0], 2400);
  EXPECT_EQ(Read({fast}, 0, kLetters).code, kNotRead);
  const Stroke thinned = Thinned(fast, 3000 / 100.0);
  EXPECT_LE(thinned.size(), 498u);
  const Answer a = Read({thinned}, 0, kLetters);
  EXPECT_EQ(a.code, kRead);
  EXPECT_EQ(Utf8(a.top), "a");
}

// The syllables han and ga as the samples write them on a 100 x 100 pad.
const Strokes kHan = {
    {{30, 8}, {40, 14}},
    {{14, 22}, {20, 22}, {27, 22}, {33, 22}, {39, 22}, {45, 22}, {52, 22}, {58, 22}},
    {{36, 29},
     {31, 30},
     {26, 32},
     {23, 36},
     {22, 40},
     {23, 44},
     {26, 48},
     {31, 50},
     {36, 51},
     {41, 50},
     {46, 48},
     {49, 44},
     {50, 40},
     {49, 36},
     {46, 32},
     {41, 30},
     {36, 29}},
    {{72, 4}, {72, 10}, {72, 17}, {72, 23}, {72, 30}, {72, 36}, {72, 43}, {72, 49}, {72, 56}, {72, 62}},
    {{72, 32}, {80, 32}, {88, 32}},
    {{22, 68},
     {22, 74},
     {22, 81},
     {22, 88},
     {22, 94},
     {28, 94},
     {35, 94},
     {41, 94},
     {48, 94},
     {54, 94},
     {60, 94},
     {67, 94},
     {73, 94},
     {80, 94},
     {86, 94}},
};
const Strokes kGa = {
    {{18, 28}, {30, 28}, {42, 28}, {46, 32}, {44, 44}, {40, 56}, {34, 68}, {26, 78}},
    {{66, 18}, {66, 32}, {66, 46}, {66, 60}, {66, 74}, {66, 86}},
    {{66, 50}, {74, 50}, {82, 50}},
};

// The stroke-model engine's ink holds 98 strokes and 2,500 points; a line
// with more is not read rather than read without its end.
TEST_F(InkLimits, ALineTheEnginesInkCannotHoldIsNotRead) {
  const struct {
    const char* what;
    int syllables;  // han, each of 6 strokes
    int hanPoints;  // the points of each
    int gaStrokes;  // then the first strokes of ga
    int gaPoints;   // with these points
    u32 code;
  } cases[] = {
      {"98 strokes", 16, 55, 2, 14, kRead},
      {"99 strokes", 16, 55, 3, 17, kNotRead},
      {"2,500 points", 15, 160, 3, 100, kRead},
      {"2,501 points", 15, 160, 3, 101, kNotRead},
  };
  for (const auto& c : cases) {
    Strokes line;
    auto place = [&line](const Strokes& syllable, int k) {
      for (Stroke s : Scaled(syllable, 10)) {
        for (InkPoint& p : s) p.x = static_cast<i16>(p.x + 1000 * k);
        line.push_back(s);
      }
    };
    for (int k = 0; k < c.syllables; ++k) place(ResampledTo(kHan, c.hanPoints), k);
    place(ResampledTo(Strokes(kGa.begin(), kGa.begin() + c.gaStrokes), c.gaPoints), c.syllables);
    ASSERT_EQ(QHWRSetWritingArea(0, 0, 1000 * (c.syllables + 1), 1000, 40), 0u);
    const Answer a = Read(line, 1, kSyllables);
    EXPECT_EQ(a.code, c.code) << c.what << ", read " << Utf8(a.top);
    if (c.code == kRead) {
      EXPECT_EQ(a.top.size(), static_cast<size_t>(c.syllables + 1)) << c.what;
    }
  }
}

}  // namespace
