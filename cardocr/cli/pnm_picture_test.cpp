/*
 * Checks the PNM reader on byte strings built in memory, so no picture file is needed. Small cases
 * go through one helper that fixes the expected size at 3 x 2 and hands back the error text,
 * pixels and channels together. Tables of headers then pin down which are refused, with the exact
 * message, and which are accepted, with the exact pixels. Two tests call the reader directly: one
 * for the full 1600 x 1200 frame, one for judging a header without its pixels. The tests share no
 * state and may run in any order.
 */
#include "pnm_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Channels stay 0 and pixels empty unless parsing succeeds, so a test can tell a refused file from
// a read one by these too.
struct Parsed {
  std::string error;
  std::vector<uint8_t> pixels;
  int channels = 0;
};

constexpr PnmKind kColour = PnmKind::kColour, kGray = PnmKind::kGray, kEither = PnmKind::kColourOrGray;

// A 3 x 2 picture of the given kind.
Parsed Parse(const std::string& file, PnmKind kind) {
  PnmPicture picture;
  Parsed p;
  // At 3 x 2 a gray picture needs 6 bytes after its header and a colour one 18. The length comes
  // from the string, so pixel bytes need no terminator.
  p.error = ParsePnm(reinterpret_cast<const uint8_t*>(file.data()), file.size(), kind, 3, 2, &picture);
  p.pixels = picture.pixels;
  p.channels = picture.channels;
  return p;
}

TEST(PnmPicture, ReadsGrayAndColourPixelsTopRowFirst) {
  // The letters make the order visible: "abc" is the top row and "def" the one below, copied as
  // they lie in the file.
  const Parsed gray = Parse(std::string("P5\n3 2\n255\n") + "abcdef", kGray);
  EXPECT_EQ(gray.error, "");
  EXPECT_EQ(std::string(gray.pixels.begin(), gray.pixels.end()), "abcdef");

  const std::string rgb(18, 'x');
  // Each comment counts as its line end, so the width is found after two of them. The bytes of
  // "trailing" lie past the 18 needed and are ignored, not refused.
  const Parsed colour = Parse("P6 # a comment\n# another\n3\t2 255 " + rgb + "trailing", kColour);
  EXPECT_EQ(colour.error, "");
  EXPECT_EQ(colour.pixels.size(), 18u);
}

// The card picture may be either kind; each is read with its own channels.
TEST(PnmPicture, TakesEitherKindWhereBothAreAsked) {
  const Parsed gray = Parse("P5\n3 2\n255\nabcdef", kEither);
  EXPECT_EQ(gray.error, "");
  EXPECT_EQ(gray.channels, 1);
  EXPECT_EQ(std::string(gray.pixels.begin(), gray.pixels.end()), "abcdef");
  const Parsed colour = Parse("P6\n3 2\n255\n" + std::string(18, 'x'), kEither);
  EXPECT_EQ(colour.error, "");
  EXPECT_EQ(colour.channels, 3);
  EXPECT_EQ(colour.pixels.size(), 18u);
  EXPECT_EQ(Parse("P3\n3 2\n255\n1 2 3", kEither).error, "not a binary PPM (P6) or PGM (P5) picture");
  // Five pixel bytes where 3 x 2 x 1 = 6 are needed: the header passes and the length check
  // refuses the file.
  EXPECT_EQ(Parse("P5\n3 2\n255\nabcde", kEither).error, "the picture is cut short");
}

TEST(PnmPicture, RefusesWhatItCannotRead) {
  // Messages are compared word for word, so rewording one in the parser means changing it here. As
  // the files are C strings, a case can't hold a zero byte: the text would end there. A number
  // that runs into the end of the file counts as cut short, since more digits might follow, while
  // a maxval token that is no number is malformed even there.
  const struct {
    const char* file;
    PnmKind kind;
    const char* error;
  } cases[] = {
      {"", kGray, "the file is empty"},
      {"", kEither, "the file is empty"},
      {"P", kColour, "the picture is cut short"},
      {"P6", kColour, "the picture is cut short"},
      {"Q", kColour, "not a binary PPM (P6) picture"},
      {"P6\n1600x1200\n255\nabcdef", kColour, "malformed header: the width \"1600x1200\" is not a decimal number"},
      {"P5\n3 2x\n255\nabcdef", kGray, "malformed header: the height \"2x\" is not a decimal number"},
      {"P5\n3 2\n255\nabcdef", kColour, "not a binary PPM (P6) picture"},
      {"P2\n3 2\n255\nabcdef", kGray, "not a binary PGM (P5) picture"},
      {"P5\n4 2\n255\nabcdefgh", kGray, "the picture must be 3 x 2, not 4 x 2"},
      {"P5\n3", kGray, "the picture is cut short"},
      {"P5\n004 2\n255\nabcdefgh", kGray, "the picture must be 3 x 2, not 4 x 2"},
      {"P5x\n3 2\n255\nabcdef", kGray, "not a binary PGM (P5) picture"},
      {"P53 2\n255\nabcdef", kGray, "not a binary PGM (P5) picture"},
      {"P5 #c\r4 2\n255\nabcdefgh", kGray, "the picture must be 3 x 2, not 4 x 2"},
      {"P5\n3\v2\n255\nabcdef", kGray, "malformed header: the width \"3\\x0b2\" is not a decimal number"},
      {"P5\n3\x1b[2J 2\n255\nabcdef", kGray, "malformed header: the width \"3\\x1b[2J\" is not a decimal number"},
      {"P5\nwidth\\\xc3\xa9 2\n255\nabcdef", kGray,
       "malformed header: the width \"width\\x5c\\xc3\\xa9\" is not a decimal number"},
      {"P5\n12345678901234567890 2\n255\nabcdef", kGray, "the picture must be 3 x 2, not 1234567890123456... x 2"},
      {"P5\n#abc", kGray, "the picture is cut short"},
      {"P5\n3 2\n0256\nabcdef", kGray, "only 8-bit pictures (maxval 255) are read"},
      {"P5\n3 2\n65535\nabcdef", kGray, "only 8-bit pictures (maxval 255) are read"},
      {"P5\n3 2\n\xff\x01\x02\x03\x04\x05", kGray, "malformed header: no maxval after the size"},
      {"P5\n3 2\n", kGray, "the picture is cut short"},
      {"P5\n3 2\n255", kGray, "the picture is cut short"},
      {"P5\n3 2\n255\nabcde", kGray, "the picture is cut short"},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.file, c.kind);
    EXPECT_EQ(p.error, c.error) << c.file;
    // A refusal must leave the caller's picture untouched, here still empty.
    EXPECT_TRUE(p.pixels.empty()) << c.file;
  }
}

// Headers as the format allows them, each followed by the pixels "abcdef".
TEST(PnmPicture, ReadsEveryHeaderTheFormatAllows) {
  // Every header must end in the single whitespace byte that closes the maxval, because the pixels
  // are appended directly. In "255#c\n" the comment ends the number and its LF is that byte.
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
    const Parsed p = Parse(c.header + "abcdef", kGray);
    EXPECT_EQ(p.error, "") << c.why;
    EXPECT_EQ(std::string(p.pixels.begin(), p.pixels.end()), "abcdef") << c.why;
  }
}

// Exactly one whitespace byte ends the header: the pixels start right
// after it, whatever they are.
TEST(PnmPicture, PixelsStartAfterOneWhitespaceByte) {
  // Each string is exactly 6 bytes and begins with one the header reader would treat specially.
  // Skipping further whitespace or a comment after the maxval would swallow pixels and leave too
  // few.
  for (const std::string pixels : {" \tabcd", "\n\nabcd", "#abcde", "\rab\ncd"}) {
    const Parsed p = Parse("P5 3 2 255\n" + pixels, kGray);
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
    // 1,920,000 bytes for gray and three times that, 5,760,000, for colour.
    const size_t size = size_t{1600} * 1200 * static_cast<size_t>(c.channels);
    const std::string file = c.header + std::string(size, '\x80');
    PnmPicture picture;
    const PnmKind kind = c.channels == 3 ? kColour : kGray;
    // Called directly because the helper expects 3 x 2. The failure text shows just the first 24
    // characters, as some headers run to thousands.
    EXPECT_EQ(ParsePnm(reinterpret_cast<const uint8_t*>(file.data()), file.size(), kind, 1600, 1200, &picture), "")
        << c.header.substr(0, 24);
    EXPECT_EQ(picture.pixels.size(), size);
  }
}

// The header alone, as the first bytes of a longer file, is judged as the
// whole file would be.
TEST(PnmPicture, JudgesAHeaderWithoutItsPixels) {
  // The first case passes with no pixels at all, where a full parse would report the picture cut
  // short. A wrong size is still named when a comment comes before it, but a head that ends inside
  // a comment can't be judged further.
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
    EXPECT_EQ(CheckPnmHeader(reinterpret_cast<const uint8_t*>(head.data()), head.size(), kGray, 3, 2), c.error)
        << c.head;
  }
}

}  // namespace
