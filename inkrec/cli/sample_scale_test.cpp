// Every bundled sample ink, read as its own comment line asks, gives the same
// first answer at any size from a third to eight times its own, the writing
// area scaled alike, the same ink gives it in a phone's large pad, and so
// does the ink a screen gives pixel by pixel once thinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/ink_file.h"
#include "cli/options.h"
#include "cli/pixel_ink.h"

namespace {

constexpr double kScales[] = {0.33, 0.5, 0.75, 1.25, 2, 4, 8};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The options of the sample's "# inkrec-cli:" line, the dictionary's path
// taken from the build.
CliOptions SampleOptions(const InkParse& ink) {
  std::istringstream line(ink.options);
  std::vector<std::string> args;
  for (std::string word; line >> word;) args.push_back(word == "build/english.qdf" ? ENGLISH_QDF : word);
  args.push_back("sample.ink");
  const CliParse parse = ParseOptions(args);
  EXPECT_EQ(parse.error, "");
  return parse.options;
}

std::u16string FirstAnswer(CliOptions o, const std::vector<Stroke>& ink, double k) {
  std::string dict;
  if (!o.dictPath.empty()) dict = ReadText(o.dictPath);
  std::u16string first;
  if (QHWRCreate() != QHWR_OK) return first;
  if (!dict.empty()) QHWRLoadDict(reinterpret_cast<const u8*>(dict.data()), static_cast<u32>(dict.size()), nullptr);
  const auto scaled = [k](i32 v) { return static_cast<i32>(v * k + 0.5); };
  if (!o.hasArea) o.area[2] = o.area[3] = 100;
  QHWRSetWritingArea(scaled(o.area[0]), scaled(o.area[1]), scaled(o.area[2]), scaled(o.area[3]), 40);
  QHWRSetAttribute(&o.type, o.modes.data(), static_cast<i32>(o.modes.size()), &o.cands);
  for (const Stroke& stroke : ink) {
    for (const InkPoint& p : stroke) QHWRAddPoint(static_cast<i16>(scaled(p.x)), static_cast<i16>(scaled(p.y)));
    QHWREndStroke();
  }
  u16* result = nullptr;
  if (QHWRecognize(&result) == QHWR_OK && result != nullptr) {
    for (const u16* c = result; *c != 0; ++c) first += static_cast<char16_t>(*c);
  }
  QHWRClose();
  return first;
}

TEST(SampleScale, EverySampleReadsTheSameAtEverySize) {
  int samples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SAMPLE_INK_DIR)) {
    if (entry.path().extension() != ".ink") continue;
    const std::string text = ReadText(entry.path());
    const InkParse ink = ParseInk(text);
    ASSERT_EQ(ink.error, "") << entry.path();
    const CliOptions o = SampleOptions(ink);
    const std::u16string base = FirstAnswer(o, ink.strokes, 1);
    EXPECT_FALSE(base.empty()) << entry.path();
    for (const double k : kScales) {
      EXPECT_TRUE(FirstAnswer(o, ink.strokes, k) == base) << entry.path().filename() << " at " << k;
    }
    ++samples;
  }
  EXPECT_GE(samples, 10);
}

// limits.md's thinning: a point closer than d to the last point kept is
// dropped; the stroke's first and last point stay.
Stroke Thinned(const Stroke& s, double d) {
  Stroke out{s.front()};
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    if (std::hypot(s[i].x - out.back().x, s[i].y - out.back().y) >= d) out.push_back(s[i]);
  }
  if (s.size() > 1) out.push_back(s.back());
  return out;
}

// Every sample drawn pixel by pixel in an area 1 to 8 times its own reads as
// the sample once thinned at 2 units or the area's hundredth, whichever is
// larger. At 1 unit (only repeats dropped) the one-pixel staircase is left,
// and in the sample's own area letter_a then reads q.
TEST(SampleScale, EverySampleFromAPixelScreenReadsTheSameThinned) {
  for (const auto& entry : std::filesystem::directory_iterator(SAMPLE_INK_DIR)) {
    if (entry.path().extension() != ".ink") continue;
    const InkParse ink = ParseInk(ReadText(entry.path()));
    ASSERT_EQ(ink.error, "") << entry.path();
    CliOptions o = SampleOptions(ink);
    const std::u16string base = FirstAnswer(o, ink.strokes, 1);
    if (!o.hasArea) o.area[2] = o.area[3] = 100;
    o.hasArea = true;
    const i32 own[4] = {o.area[0], o.area[1], o.area[2], o.area[3]};
    for (const i32 k : {1, 2, 4, 8}) {
      for (int side = 0; side < 4; ++side) o.area[side] = own[side] * k;
      const double d = std::max(2.0, (o.area[3] - o.area[1]) / 100.0);
      std::vector<Stroke> screen;
      for (const Stroke& s : ink.strokes) screen.push_back(Thinned(EveryPixel(s, k), d));
      EXPECT_TRUE(FirstAnswer(o, screen, 1) == base) << entry.path().filename() << " at " << k << " thinned at " << d;
    }
  }
  const InkParse a = ParseInk(ReadText(std::filesystem::path(SAMPLE_INK_DIR) / "letter_a.ink"));
  std::vector<Stroke> staircase;
  for (const Stroke& s : a.strokes) staircase.push_back(Thinned(EveryPixel(s, 1), 1));
  EXPECT_TRUE(FirstAnswer(SampleOptions(a), staircase, 1) == u"q");
}

// A device sets the writing area to its pad, and people write in a small part
// of it: the same ink reads as in its own area. A lone kana alone may read
// small there, as the small kana are told by their size in the area.
TEST(SampleScale, EverySampleReadsTheSameInAPhonesPad) {
  const struct {
    const char* sample;
    std::u16string own, inPad;
  } cases[] = {
      {"digit_7.ink", u"7", u"7"},
      {"hangul_digits.ink", u"가방 25", u"가방 25"},
      {"hangul_ga.ink", u"가", u"가"},
      {"hangul_han.ink", u"한", u"한"},
      {"hangul_line.ink", u"우리 나라", u"우리 나라"},
      {"hangul_rieul.ink", u"ㄹ", u"ㄹ"},
      {"hanzi_shi.ink", u"十", u"十"},
      {"kana_a.ink", u"あ", u"ぁ"},
      {"kanji_hon.ink", u"本", u"本"},
      {"letter_a.ink", u"a", u"a"},
      {"row_sakura.ink", u"さくら", u"さくら"},
      {"row_zhongwen.ink", u"中文", u"中文"},
      {"word_hello.ink", u"Hello", u"Hello"},
      {"word_hi.ink", u"hi", u"hi"},
      {"word_heart.ink", u"heart", u"heart"},
  };
  for (const auto& c : cases) {
    const std::string text = ReadText(std::filesystem::path(SAMPLE_INK_DIR) / c.sample);
    const InkParse ink = ParseInk(text);
    ASSERT_EQ(ink.error, "") << c.sample;
    CliOptions o = SampleOptions(ink);
    EXPECT_TRUE(FirstAnswer(o, ink.strokes, 1) == c.own) << c.sample << " in its own area";
    o.hasArea = true;
    const i32 pad[4] = {0, 0, 1080, 1500};
    std::copy(std::begin(pad), std::end(pad), std::begin(o.area));
    EXPECT_TRUE(FirstAnswer(o, ink.strokes, 1) == c.inPad) << c.sample << " in 1080 x 1500";
  }
  // A new sample takes a row here.
  const auto files = std::filesystem::directory_iterator(SAMPLE_INK_DIR);
  EXPECT_EQ(std::count_if(begin(files), end(files), [](const auto& e) { return e.path().extension() == ".ink"; }),
            std::ssize(cases));
}

}  // namespace
