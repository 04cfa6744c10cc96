/*
 * Runs the in-place row reversal on short strings, whose letters show where each byte went.
 */
#include "top_to_bottom.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FlipCase {
  const char* what;
  std::string rows;  // one letter a byte, rows of 2 bytes
  std::string flipped;
};

TEST(TopToBottom, ReversesTheRowsAndKeepsAMiddleRow) {
  const FlipCase cases[] = {
      {"no rows stay no rows", "", ""},
      {"a single row stays", "ab", "ab"},
      {"two rows swap", "abcd", "cdab"},
      {"the middle of three rows stays", "abcdef", "efcdab"},
      {"four rows reverse", "abcdefgh", "ghefcdab"},
  };
  for (const FlipCase& c : cases) {
    std::string picture = c.rows;
    // With 2 bytes a row, "abcdef" is passed as 3 rows and "cd" must stay put.
    TopToBottom(reinterpret_cast<uint8_t*>(picture.data()), 2, picture.size() / 2);
    EXPECT_EQ(picture, c.flipped) << c.what;
  }
}

}  // namespace
