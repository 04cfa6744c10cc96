#include "pnm_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
  std::string error;
  std::vector<uint8_t> pixels;
};

// A 3 x 2 picture of the given channels.
Parsed Parse(const std::string& file, int channels) {
  Parsed p;
  p.error = ParsePnm(reinterpret_cast<const uint8_t*>(file.data()), file.size(), channels, 3, 2, &p.pixels);
  return p;
}

TEST(PnmPicture, ReadsGrayAndColourPixelsTopRowFirst) {
  const Parsed gray = Parse(std::string("P5\n3 2\n255\n") + "abcdef", 1);
  EXPECT_EQ(gray.error, "");
  EXPECT_EQ(std::string(gray.pixels.begin(), gray.pixels.end()), "abcdef");

  const std::string rgb(18, 'x');
  const Parsed colour = Parse("P6 # a comment\n# another\n3\t2 255 " + rgb + "trailing", 3);
  EXPECT_EQ(colour.error, "");
  EXPECT_EQ(colour.pixels.size(), 18u);
}

TEST(PnmPicture, RefusesWhatItCannotRead) {
  const struct {
    const char* file;
    int channels;
    const char* error;
  } cases[] = {
      {"", 1, "not a binary PGM (P5) picture"},
      {"P5\n3 2\n255\nabcdef", 3, "not a binary PPM (P6) picture"},
      {"P2\n3 2\n255\nabcdef", 1, "not a binary PGM (P5) picture"},
      {"P5\n4 2\n255\nabcdefgh", 1, "the picture must be 3 x 2, not 4 x 2"},
      {"P5\n3", 1, "the picture is cut short"},
      {"P5\n004 2\n255\nabcdefgh", 1, "the picture must be 3 x 2, not 4 x 2"},
      {"P5x\n3 2\n255\nabcdef", 1, "not a binary PGM (P5) picture"},
      {"P53 2\n255\nabcdef", 1, "not a binary PGM (P5) picture"},
      {"P5 #c\r4 2\n255\nabcdefgh", 1, "the picture must be 3 x 2, not 4 x 2"},
      {"P5\n3\v2\n255\nabcdef", 1, "the picture must be 3 x 2, not 3\\x0b2 x 255"},
      {"P5\n3\x1b[2J 2\n255\nabcdef", 1, "the picture must be 3 x 2, not 3\\x1b[2J x 2"},
      {"P5\nwidth\\\xc3\xa9 2\n255\nabcdef", 1, "the picture must be 3 x 2, not width\\x5c\\xc3\\xa9 x 2"},
      {"P5\n12345678901234567890 2\n255\nabcdef", 1, "the picture must be 3 x 2, not 1234567890123456... x 2"},
      {"P5\n#abc", 1, "the picture is cut short"},
      {"P5\n3 2\n0256\nabcdef", 1, "only 8-bit pictures (maxval 255) are read"},
      {"P5\n3 2\n65535\nabcdef", 1, "only 8-bit pictures (maxval 255) are read"},
      {"P5\n3 2\n\xff\x01\x02\x03\x04\x05", 1, "malformed header: no maxval after the size"},
      {"P5\n3 2\n", 1, "the picture is cut short"},
      {"P5\n3 2\n255", 1, "the picture is cut short"},
      {"P5\n3 2\n255\nabcde", 1, "the picture is cut short"},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.file, c.channels);
    EXPECT_EQ(p.error, c.error) << c.file;
    EXPECT_TRUE(p.pixels.empty()) << c.file;
  }
}

// Headers as the format allows them, each followed by the pixels "abcdef".
TEST(PnmPicture, ReadsEveryHeaderTheFormatAllows) {
  const struct {
    const char* why;
    std::string header;
  } cases[] = {
      {"the plain form", "P5\n3 2\n255\n"},
      {"a comment after each token, also right after the magic", "P5#a\n3#b\n2#c\n255\n"},
      {"numbers with leading zeros", "P5\n003 02\n0255\n"},
      {"a comment longer than a few kilobytes", "P5\n#" + std::string(5000, 'x') + "\n3 2\n255\n"},
      {"a comment ended by CR alone", "P5\n# made by hand\r3 2\n255\n"},
      {"comments one after another", "P5\n#a\n#b\r\n# c\n3 2\n255\n"},
      {"tabs, CRs and blanks between tokens, a CR before the pixels", "P5\t3 \r\n2\r255\r"},
      {"a comment after the maxval, ended by the line end before the pixels", "P5\n3 2\n255#c\n"},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.header + "abcdef", 1);
    EXPECT_EQ(p.error, "") << c.why;
    EXPECT_EQ(std::string(p.pixels.begin(), p.pixels.end()), "abcdef") << c.why;
  }
}

// Exactly one whitespace byte ends the header: the pixels start right
// after it, whatever they are.
TEST(PnmPicture, PixelsStartAfterOneWhitespaceByte) {
  for (const std::string pixels : {" \tabcd", "\n\nabcd", "#abcde", "\rab\ncd"}) {
    const Parsed p = Parse("P5 3 2 255\n" + pixels, 1);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(std::string(p.pixels.begin(), p.pixels.end()), pixels);
  }
}

// The headers of whole 1600 x 1200 pictures that were once refused.
TEST(PnmPicture, ReadsLegalHeadersOfTheEngineFrameSize) {
  const struct {
    std::string header;
    int channels;
  } cases[] = {
      {"P6\n#" + std::string(4090, 'x') + "\n1600 1200\n255\n", 3},
      {"P6\n#" + std::string(5000, 'x') + "\n1600 1200\n255\n", 3},
      {"P5\n#" + std::string(5000, 'x') + "\n1600 1200\n255\n", 1},
      {"P6\n01600 01200\n0255\n", 3},
      {"P6#a\n1600#b\n1200#c\n255\n", 3},
      {"P6\n# by hand\r1600 1200\n255\n", 3},
  };
  for (const auto& c : cases) {
    const size_t size = size_t{1600} * 1200 * static_cast<size_t>(c.channels);
    const std::string file = c.header + std::string(size, '\x80');
    std::vector<uint8_t> pixels;
    EXPECT_EQ(ParsePnm(reinterpret_cast<const uint8_t*>(file.data()), file.size(), c.channels, 1600, 1200, &pixels), "")
        << c.header.substr(0, 24);
    EXPECT_EQ(pixels.size(), size);
  }
}

// The header alone, as the first bytes of a longer file, is judged as the
// whole file would be.
TEST(PnmPicture, JudgesAHeaderWithoutItsPixels) {
  const struct {
    const char* head;
    const char* error;
  } cases[] = {
      {"P5\n3 2\n255\n", ""},
      {"P5 # the pixels follow\n3 2 255 ab", ""},
      {"P5\n3 2\n65535\n", "only 8-bit pictures (maxval 255) are read"},
      {"P2\n3 2\n255\n", "not a binary PGM (P5) picture"},
      {"P5\n40 30\n255\n", "the picture must be 3 x 2, not 40 x 30"},
      {"P5\n# a long comment\r40 30\n255\n", "the picture must be 3 x 2, not 40 x 30"},
      {"P5\n# a comment the head ends in", "the picture is cut short"},
  };
  for (const auto& c : cases) {
    const std::string head = c.head;
    EXPECT_EQ(CheckPnmHeader(reinterpret_cast<const uint8_t*>(head.data()), head.size(), 1, 3, 2), c.error) << c.head;
  }
}

}  // namespace
