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
      {"P5\n3", 1, "the picture must be 3 x 2, not 3 x "},
      {"P5\n03 2\n255\nabcdef", 1, "the picture must be 3 x 2, not 03 x 2"},
      {"P5\n3 2\n65535\nabcdef", 1, "only 8-bit pictures (maxval 255) are read"},
      {"P5\n3 2\n\xff\x01\x02\x03\x04\x05", 1, "malformed header: no maxval after the size"},
      {"P5\n3 2\n", 1, "malformed header: no maxval after the size"},
      {"P5\n3 2\n255", 1, "the picture is cut short"},
      {"P5\n3 2\n255\nabcde", 1, "the picture is cut short"},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.file, c.channels);
    EXPECT_EQ(p.error, c.error) << c.file;
    EXPECT_TRUE(p.pixels.empty()) << c.file;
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
  };
  for (const auto& c : cases) {
    const std::string head = c.head;
    EXPECT_EQ(CheckPnmHeader(reinterpret_cast<const uint8_t*>(head.data()), head.size(), 1, 3, 2), c.error) << c.head;
  }
}

}  // namespace
