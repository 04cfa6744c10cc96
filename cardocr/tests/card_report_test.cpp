// The end of a recognition: crop box, corners, line positions in the
// cropped card, block images and the rejection of name-only cards.
#include <gtest/gtest.h>

#include <cstring>

#include "pipeline/card_report.h"
#include "support/card_fixtures.h"
#include "support/result_lines.h"

namespace {

class ReportCardTest : public testing::Test {
 protected:
  void SetUp() override {
    ctx = &host.Para()->layout;
    // Clears whatever layout the host setup left, which also sets the text direction to 0 for the
    // tests that do not turn the card.
    std::memset(ctx, 0, sizeof *ctx);
    blocks[0] = BlockRect{host.work.get(), BoundBox{0, 601, 0, 401}, 0};
    blocks[1] = BlockRect{host.work.get() + 4096, BoundBox{0, 1201, 450, 700}, 0};
    ctx->blocks[0] = &blocks[0];
    ctx->blocks[1] = &blocks[1];
    ctx->blockCount = 2;
  }

  // Lines at text-area rows 100 to 550, 50 high.
  std::unique_ptr<ResultText> Lines(std::vector<i32> types) {
    std::vector<TestLine> lines;
    for (i32 t : types) lines.push_back({t, u"line"});
    auto r = MakeResult(lines);
    // One row position per line, so at most five types can be passed.
    const i32 ys[5] = {300, 300, 300, 100, 500};
    for (size_t i = 0; i < types.size(); i++) {
      const i32 pos[4] = {10, ys[i], 200, 50};
      std::copy(pos, pos + 4, r->itemPos[i]);
    }
    return r;
  }

  // Passes no found sides and -1 for the border result, so the crop always comes from the text
  // box. The card size is set in the result as well as passed along.
  i32 Report(ResultText* r, i32 w, i32 h) {
    r->imageRoiWidth = w;
    r->imageRoiHeight = h;
    CardInfo card = host.Card();
    const u8 none[4] = {0, 0, 0, 0};
    return ReportCard(host.Para(), &card, r, host.image.get(), cardBuffer.data(), w, h, none, -1, BoundBox{});
  }

  HostBlocks host;
  // Points into host, so it is valid as long as the fixture is.
  LayoutContext* ctx = nullptr;
  BlockRect blocks[2];
  std::vector<u8> cardBuffer = std::vector<u8>(kCardBufferSize);
};

TEST_F(ReportCardTest, AnUnturnedCardIsCroppedAroundItsLines) {
  ctx->textArea = BoundBox{100, 1300, 200, 900};
  auto r = Lines({FIELD_NAME, FIELD_FAMILY_NAME, FIELD_GIVEN_NAME, FIELD_TELEPHONE, FIELD_COMPANY});
  ResetProcessRate();
  ASSERT_EQ(Report(r.get(), 1600, 1200), 1);
  // Text box 100..1300 x 300..750, widened by 30; corners flipped back to
  // the host's frame.
  EXPECT_EQ(r->flgROI, 1);
  // The crop is 70 to 1330 by 270 to 780. The host counts rows from the other edge, so these
  // become 1200 - 780 = 420 and 1200 - 270 = 930.
  const i32 xs[4] = {70, 1330, 1330, 70};
  const i32 ys[4] = {420, 420, 930, 930};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(r->roiCornerX[i], xs[i]) << i;
    EXPECT_EQ(r->roiCornerY[i], ys[i]) << i;
  }
  // Both crop edges are inclusive: 1330 - 70 + 1 = 1261.
  EXPECT_EQ(r->imageRoiWidth, 1261);
  EXPECT_EQ(r->imageRoiHeight, 511);
  // Moved into the crop, then counted from its other edge.
  EXPECT_EQ(r->itemPos[0][0], 40);
  // The line's row 300 lies at 200 + 300 - 270 = 230 in the crop before it is counted from the
  // other edge.
  EXPECT_EQ(r->itemPos[0][1], 511 - 230 - 50 + 1);
  EXPECT_EQ(r->itemPos[4][1], 511 - 430 - 50 + 1);
  EXPECT_EQ(host.image->count, 2);
  EXPECT_EQ(host.image->maxBottom, 700);
  // The text area is 1200 wide, which rounds up to 38 * 32 = 1216.
  EXPECT_EQ(host.image->width, 1216);
  EXPECT_EQ(r->blockOfLine[0], 0);
  EXPECT_EQ(r->blockOfLine[2], 0);
  EXPECT_EQ(GetProcessedRate(), 100);
}

TEST_F(ReportCardTest, ATurnedCardGetsItsCornersInTheTurnedFrame) {
  ctx->textArea = BoundBox{100, 1100, 200, 1400};
  ctx->textDirection = 90;
  auto r = Lines({FIELD_NAME, FIELD_TITLE, FIELD_COMPANY, FIELD_TELEPHONE, FIELD_ADDRESS});
  ASSERT_EQ(Report(r.get(), 1200, 1600), 1);
  // The crop is 70 to 1130 by 270 to 780. At 90 degrees its rows, less one, become x, giving 779
  // and 269, and its columns become y.
  const i32 xs[4] = {779, 779, 269, 269};
  const i32 ys[4] = {70, 1130, 1130, 70};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(r->roiCornerX[i], xs[i]) << i;
    EXPECT_EQ(r->roiCornerY[i], ys[i]) << i;
  }
}

TEST_F(ReportCardTest, ACardOfNamesAloneIsRejectedAfterTheProgressReached100) {
  ctx->textArea = BoundBox{100, 1300, 200, 900};
  auto r = Lines({FIELD_NAME, FIELD_FAMILY_NAME, FIELD_GIVEN_NAME});
  // The progress is shared by the whole process, so it is reset to make sure the 100 comes from
  // this report.
  ResetProcessRate();
  EXPECT_EQ(Report(r.get(), 1600, 1200), -1);
  EXPECT_EQ(GetProcessedRate(), 100);

  // Lines of type FIELD_OTHER do not save a card: with names beside them it is still rejected.
  auto other = Lines({FIELD_NAME, FIELD_OTHER, FIELD_OTHER, FIELD_GIVEN_NAME});
  EXPECT_EQ(Report(other.get(), 1600, 1200), -1);
}

}  // namespace
