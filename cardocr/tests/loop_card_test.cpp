// A card whose Chinese lines once kept the box merge retrying the same cell
// for ever: the second line's words still pointed where the first line's
// cells had been before its merges.
//
// The card is marginal for the English tables: line finding keeps three of
// its lines, one of them its Chinese title read as four Latin marks. Tables
// that read a second mark or an unread cell there have that line erased as
// noise, and a card of one line is refused.
#include <gtest/gtest.h>

#include "krd/krd_api.h"
#include "support/host_blocks.h"
#include "support/picture_files.h"

TEST(LoopCard, QuarterTurnedChineseLinesAreReadAndTheCallEnds) {
  const std::vector<u8> data = ReadBytes(CARDDATA_FILE);
  HostBlocks host;
  ASSERT_TRUE(host.Prepare(data));
  const std::vector<u8> gray = PpmLuma(LOOP_CARD_FILE);
  ASSERT_FALSE(gray.empty());
  EXPECT_EQ(host.Recognize(gray), 1);
  EXPECT_GT(host.text->lineNum, 0);
}
