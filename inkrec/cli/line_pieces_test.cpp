// A line is never left unread for a character too large to read whole: the
// sample lines drawn with 4 and 8 times their points (a pen that samples
// fast, a hand that writes slowly), no stroke past the points of one
// character, read on every road whose language list holds their script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ink_file.h"
#include "cli/options.h"

namespace {

using Strokes = std::vector<Stroke>;

constexpr int kMaxStrokePoints = 498;
// The ink buffer's 2,598 points, with room for the stroke ends.
constexpr int kMaxInkPoints = 2400;

struct Reading {
  u32 code = 0;
  std::u16string first;
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each stroke drawn with k times its points along the same polyline, at most
// a character's points a stroke and the buffer's points in all.
Strokes Resampled(const Strokes& ink, double k) {
  size_t total = 0;
  for (const Stroke& s : ink) total += s.size();
  k = std::min(k, static_cast<double>(kMaxInkPoints) / static_cast<double>(total));
  Strokes out;
  for (const Stroke& s : ink) {
    const int n = static_cast<int>(s.size());
    const int m = n < 2 ? n : std::min(static_cast<int>(n * k), kMaxStrokePoints);
    Stroke r;
    for (int i = 0; i < m; ++i) {
      const double t = m > 1 ? static_cast<double>(i) * (n - 1) / (m - 1) : 0;
      const int j = std::min(static_cast<int>(t), n - 2 < 0 ? 0 : n - 2);
      const double f = n < 2 ? 0 : t - j;
      const InkPoint& a = s[static_cast<size_t>(j)];
      const InkPoint& b = s[static_cast<size_t>(n < 2 ? j : j + 1)];
      r.push_back(
          {static_cast<i16>(std::lround(a.x + (b.x - a.x) * f)), static_cast<i16>(std::lround(a.y + (b.y - a.y) * f))});
    }
    out.push_back(r);
  }
  return out;
}

// The ink as a screen that reports each pixel the pen moves to, its points
// k times the file's (samples/ink/every_pixel.awk).
Strokes EveryPixel(const Strokes& ink, int k) {
  Strokes out;
  for (const Stroke& s : ink) {
    Stroke r;
    const auto add = [&r](long x, long y) {
      if (r.empty() || r.back().x != x || r.back().y != y) r.push_back({static_cast<i16>(x), static_cast<i16>(y)});
    };
    for (size_t i = 0; i < s.size(); ++i) {
      const long x = s[i].x * k;
      const long y = s[i].y * k;
      if (i == 0) {
        add(x, y);
        continue;
      }
      const long px = s[i - 1].x * k;
      const long py = s[i - 1].y * k;
      const long steps = 8 * std::max(std::labs(x - px), std::labs(y - py));
      for (long j = 1; j <= steps; ++j) {
        add(std::lround(std::floor(px + static_cast<double>(x - px) * j / steps + 0.5)),
            std::lround(std::floor(py + static_cast<double>(y - py) * j / steps + 0.5)));
      }
    }
    out.push_back(r);
  }
  return out;
}

Reading ReadLine(const Strokes& ink, std::vector<QHWRMode> modes, const i32* area) {
  Reading r;
  if (QHWRCreate() != QHWR_OK) return r;
  QHWRSetWritingArea(area[0], area[1], area[2], area[3], 40);
  i32 type = 1;
  i32 cands = 2;
  QHWRSetAttribute(&type, modes.data(), static_cast<i32>(modes.size()), &cands);
  for (const Stroke& stroke : ink) {
    for (const InkPoint& p : stroke) QHWRAddPoint(p.x, p.y);
    QHWREndStroke();
  }
  u16* result = nullptr;
  r.code = QHWRecognize(&result);
  if (r.code == QHWR_OK && result != nullptr) {
    for (const u16* c = result; *c != 0; ++c) r.first += static_cast<char16_t>(*c);
  }
  QHWRClose();
  return r;
}

using Lists = std::vector<std::vector<QHWRMode>>;

// Every road a list of Latin letters takes: run-on letters, the second
// run-on recogniser, letters with digits or symbols, Cyrillic, and Hangul
// mixed with letters.
const Lists kLetterLists = {
    {{0, 0xC}},
    {{0, 0x8}},
    {{0, 0x4}},
    {{122, 0}, {0, 0xC}},
    {{0, 0xC}, {130, 0}},
    {{0, 0xC}, {132, 0}},
    {{1, 0xC}},
    {{38, 0xC}},
    {{101, 0x110}, {0, 0xC}},
    {{101, 0x100}, {0, 0xC}},
    {{101, 0x110}, {38, 0xC}},
};
const Lists kDigitLists = {
    {{130, 0}}, {{136, 0}}, {{130, 0}, {132, 0}}, {{0, 0xC}, {130, 0}}, {{101, 0x110}, {130, 0}},
};
const Lists kHangulLists = {
    {{101, 0x110}},           {{101, 0x100}},           {{101, 0x1510}},
    {{101, 0x110}, {0, 0xC}}, {{101, 0x110}, {130, 0}}, {{101, 0x110}, {132, 0}},
};
const Lists kHangulDigitLists = {
    {{101, 0x110}, {130, 0}},
    {{101, 0x100}, {130, 0}},
    {{101, 0x110}, {136, 0}},
};
const Lists kKanaLists = {{{112, 0}, {113, 0}}, {{112, 0}}};

std::string Named(const std::vector<QHWRMode>& modes) {
  std::string s;
  for (const QHWRMode& m : modes) s += " " + std::to_string(m.lang) + ":" + std::to_string(m.type);
  return s;
}

TEST(LinePieces, EverySampleLineReadsAtEveryNumberOfPoints) {
  const struct {
    const char* sample;
    const Lists* lists;
  } cases[] = {
      {"word_hello.ink", &kLetterLists},         {"word_hi.ink", &kLetterLists},    {"word_heart.ink", &kLetterLists},
      {"letter_a.ink", &kLetterLists},           {"digit_7.ink", &kDigitLists},     {"hangul_line.ink", &kHangulLists},
      {"hangul_ga.ink", &kHangulLists},          {"hangul_han.ink", &kHangulLists}, {"row_sakura.ink", &kKanaLists},
      {"hangul_digits.ink", &kHangulDigitLists},
  };
  for (const auto& c : cases) {
    const InkParse ink = ParseInk(ReadText(std::filesystem::path(SAMPLE_INK_DIR) / c.sample));
    ASSERT_EQ(ink.error, "") << c.sample;
    std::istringstream line(ink.options);
    std::vector<std::string> args;
    for (std::string word; line >> word;) args.push_back(word == "build/english.qdf" ? ENGLISH_QDF : word);
    args.push_back("sample.ink");
    const CliOptions o = ParseOptions(args).options;
    const i32 area[4] = {o.area[0], o.area[1], o.hasArea ? o.area[2] : 100, o.hasArea ? o.area[3] : 100};
    for (const double k : {1.0, 4.0, 8.0}) {
      const Strokes drawn = Resampled(ink.strokes, k);
      for (const auto& modes : *c.lists) {
        const Reading r = ReadLine(drawn, modes, area);
        EXPECT_EQ(r.code, QHWR_OK) << c.sample << " at " << k << " times its points, read with" << Named(modes);
        EXPECT_FALSE(r.first.empty()) << c.sample << " at " << k << " times its points, read with" << Named(modes);
      }
    }
  }
}

// The bar of a straight stroke of n points from (x0, y0) to (x1, y1).
Stroke Bar(int x0, int y0, int x1, int y1, int n) {
  Stroke s;
  for (int i = 0; i < n; ++i) {
    s.push_back({static_cast<i16>(std::lround(x0 + (x1 - x0) * i / (n - 1.0))),
                 static_cast<i16>(std::lround(y0 + (y1 - y0) * i / (n - 1.0)))});
  }
  return s;
}

// An H of 240 + 240 + 19 points: 499 together, past a character's 498,
// though each stroke reads; with 239 in its second bar it reads whole.
TEST(LinePieces, AnHOfMorePointsThanACharacterReadsAsPieces) {
  const i32 area[4] = {0, 0, 260, 120};
  for (const int second : {239, 240}) {
    const Strokes h = {Bar(10, 10, 10, 70, 240), Bar(46, 10, 46, 70, second), Bar(10, 40, 46, 40, 19)};
    for (const auto& modes : kLetterLists) {
      const Reading r = ReadLine(h, modes, area);
      const std::string at = "an H of 240 + " + std::to_string(second) + " + 19 points, read with" + Named(modes);
      EXPECT_EQ(r.code, QHWR_OK) << at;
      EXPECT_FALSE(r.first.empty()) << at;
      if (second == 239 && modes.size() == 2 && modes[0].lang == 101 && modes[1].lang == 0) {
        EXPECT_TRUE(r.first == u"H") << at;
      }
    }
  }
}

Strokes Sample(const char* name) {
  const InkParse ink = ParseInk(ReadText(std::filesystem::path(SAMPLE_INK_DIR) / name));
  EXPECT_EQ(ink.error, "") << name;
  return ink.strokes;
}

bool IsHangul(char16_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7A3);
}

// A word of letters drawn with 8 times its points is too large to read
// whole; read as pieces on the Hangul line road, a list that holds no Hangul
// class still answers no jamo.
TEST(LinePieces, AListWithoutHangulAnswersNoHangulForPieces) {
  const Strokes hello = Resampled(Sample("word_hello.ink"), 8.0);
  const i32 area[4] = {0, 0, 260, 120};
  const Lists lists = {{{0, 0}}, {{38, 0}}, {{101, 0}}, {{101, 0x10}}, {{127, 0}}, {{131, 0}}, {{122, 0}}};
  for (const auto& modes : lists) {
    const Reading r = ReadLine(hello, modes, area);
    EXPECT_EQ(std::count_if(r.first.begin(), r.first.end(), IsHangul), 0) << "read with" << Named(modes);
  }
}

// A list that asks for lone jamo beside the syllables reads a line at least
// as a list of syllables alone does: the pieces of a syllable may be either
// kind of jamo wherever the list asks for syllables.
TEST(LinePieces, AHangulListThatAsksForMoreReadsNoLess) {
  const struct {
    const char* sample;
    Strokes ink;
    i32 area[4];
  } cases[] = {
      {"hangul_digits.ink drawn pixel by pixel at twice its size",
       EveryPixel(Sample("hangul_digits.ink"), 2),
       {0, 0, 200, 200}},
      {"hangul_line.ink with 8 times its points", Resampled(Sample("hangul_line.ink"), 8.0), {0, 0, 100, 100}},
  };
  for (const auto& c : cases) {
    const Reading syllables = ReadLine(c.ink, {{101, 0x110}}, c.area);
    EXPECT_EQ(syllables.code, QHWR_OK) << c.sample;
    for (const i32 options : {0x510, 0x1110, 0x1510}) {
      const Reading more = ReadLine(c.ink, {{101, options}}, c.area);
      EXPECT_EQ(more.code, QHWR_OK) << c.sample << " read with 101:" << std::hex << options;
      EXPECT_EQ(more.first.size(), syllables.first.size()) << c.sample << " read with 101:" << std::hex << options;
    }
  }
}

// A syllable drawn pixel by pixel, too large to read whole, is read as its
// pieces alike whether or not the list asks for lone jamo of its own.
TEST(LinePieces, ASyllableTooLargeToReadWholeReadsAlikeWithOrWithoutLoneJamo) {
  const struct {
    const char* sample;
    int k;
  } cases[] = {{"hangul_ga.ink", 3}, {"hangul_ga.ink", 4}, {"hangul_han.ink", 2}, {"hangul_han.ink", 3}};
  for (const auto& c : cases) {
    const Strokes ink = EveryPixel(Sample(c.sample), c.k);
    const i32 area[4] = {0, 0, 100 * c.k, 100 * c.k};
    const std::string at =
        std::string(c.sample) + " drawn pixel by pixel at " + std::to_string(c.k) + " times its size";
    const Reading syllables = ReadLine(ink, {{101, 0x110}}, area);
    ASSERT_EQ(syllables.code, QHWR_OK) << at;
    EXPECT_EQ(std::count_if(syllables.first.begin(), syllables.first.end(), IsHangul), syllables.first.size()) << at;
    for (const i32 options : {0x510, 0x1110, 0x1510}) {
      const Reading more = ReadLine(ink, {{101, options}}, area);
      EXPECT_EQ(more.code, QHWR_OK) << at << ", read with 101:" << std::hex << options;
      EXPECT_TRUE(more.first == syllables.first) << at << ", read with 101:" << std::hex << options;
    }
  }
}

// The template engine reads a row as a whole however many points and
// strokes it holds, up to the buffer's 2,599 slots of points and stroke
// ends: never its first part as the row.
TEST(LinePieces, ATemplateRowReadsWholeUpToTheBuffersEnd) {
  const Strokes zhongwen = Sample("row_zhongwen.ink");
  // Ten copies of the two characters side by side, the last drawn pixel by
  // pixel when `pixels`.
  const auto tenCopies = [&](bool pixels) {
    Strokes row;
    for (int k = 0; k < 10; ++k) {
      for (Stroke s : k == 9 && pixels ? EveryPixel(zhongwen, 1) : zhongwen) {
        for (InkPoint& p : s) p.x = static_cast<i16>(p.x + 250 * k);
        row.push_back(s);
      }
    }
    return row;
  };
  // n strokes of `points` points, two bars a character.
  const auto bars = [](int n, int points) {
    Strokes row;
    for (int k = 0; k < n; ++k) {
      const int x = 40 * (k / 2);
      const i16 y = k % 2 == 0 ? 40 : 70;
      row.push_back(Bar(x + 5, y, x + 30, y, points));
    }
    return row;
  };
  // 18 grids of 14 crossing lines, then the row: 260 strokes.
  Strokes grids;
  for (int k = 0; k < 18; ++k) {
    const int x = 250 * k;
    for (int line = 0; line < 7; ++line) {
      grids.push_back(Bar(x + 30, 40 + 30 * line, x + 220, 40 + 30 * line, 6));
      grids.push_back(Bar(x + 30 + 30 * line, 40, x + 30 + 30 * line, 230, 6));
    }
  }
  for (Stroke s : zhongwen) {
    for (InkPoint& p : s) p.x = static_cast<i16>(p.x + 250 * 18);
    grids.push_back(s);
  }
  // The row at four times its size and a stroke after it that fills the
  // buffer's last slots.
  Strokes full = EveryPixel(zhongwen, 4);
  full.push_back(Bar(950, 280, 1250, 280, 2599 - 2356 - 1));
  // What the row reads: its first characters, its last, and how many.
  const struct {
    const char* what;
    Strokes ink;
    i32 width;
    std::u16string first, last;
    size_t characters;
  } cases[] = {
      {"row_zhongwen.ink drawn pixel by pixel at 3 times its size (1,771 slots)", EveryPixel(zhongwen, 3), 1000,
       u"中文", u"中文", 2},
      {"at 4 times its size (2,356 slots)", EveryPixel(zhongwen, 4), 1000, u"中文", u"中文", 2},
      {"with a bar after it that fills the buffer (2,599 slots)", full, 1300, u"中文一", u"中文一", 3},
      {"ten copies of it side by side (1,682 slots)", tenCopies(false), 2500, u"中文", u"中文", 20},
      {"one of them drawn pixel by pixel (2,275 slots)", tenCopies(true), 2500, u"中文", u"中文", 20},
      {"18 grids of 14 strokes before it (260 strokes)", grids, 5000, u"", u"中文", 20},
      {"257 strokes", bars(257, 6), 5200, u"", u"", 20},
      {"600 strokes (2,400 slots)", bars(600, 3), 12000, u"", u"", 20},
  };
  for (const auto& c : cases) {
    const i32 area[4] = {0, 0, c.width, 800};
    const Reading r = ReadLine(c.ink, {{104, 0}}, area);
    EXPECT_EQ(r.code, QHWR_OK) << c.what;
    EXPECT_EQ(r.first.size(), c.characters) << c.what;
    EXPECT_TRUE(r.first.substr(0, c.first.size()) == c.first) << c.what;
    EXPECT_TRUE(r.first.size() >= c.last.size() && r.first.substr(r.first.size() - c.last.size()) == c.last) << c.what;
  }
}

}  // namespace
