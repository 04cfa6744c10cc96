/*
 * Runs the stages ahead of recognition on drawn cards and measures what they find against the
 * known places of the text and the card's corners. FrontEnd puts the gray picture into one work
 * buffer and takes it through shrinking, edge detection, skew, deskewing and the text area search,
 * each stage reading what the one before left there. The true text lines are then carried into the
 * same deskewed map and compared with the area and blocks found. The border search goes its own
 * way from the gray picture, but needs the skew from the first run. Skew is in half-degrees
 * throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "frontend/edge_map.h"
#include "frontend/frontend.h"
#include "frontend/text_finder.h"
#include "support/card_fixtures.h"
#include "synthetic_card.h"

namespace {

constexpr i32 kW = KRD_IMAGE_WIDTH;
constexpr i32 kH = KRD_IMAGE_HEIGHT;

// The front end run as the recognition runs it, up to the text blocks.
struct FrontEnd {
  std::vector<u8> work = std::vector<u8>(kWorkBufferBytes);
  std::unique_ptr<LayoutContext> ctx = std::make_unique<LayoutContext>();
  ImageSizeInfo info{};
  i32 downResult = 0;
  i32 edgeResult = 0;
  i32 areaResult = 0;
  // Points into the work buffer and owns nothing. It is null until Run has a usable skew, then
  // marks either the edge map or its deskewed copy, with edgeWidth and edgeHeight as its size.
  u8* edges = nullptr;
  i32 edgeWidth = 0;
  i32 edgeHeight = 0;

  explicit FrontEnd(const std::vector<u8>& gray) {
    std::memset(ctx.get(), 0, sizeof(LayoutContext));
    // The picture sits at its fixed offset because the front of the same buffer is needed for the
    // edge map. It must fit in what is left behind that offset, as the copy checks no length.
    std::memcpy(work.data() + KRD_WORK_GRAY_OFFSET, gray.data(), gray.size());
    ctx->workBuffer = work.data();
    ctx->workBufferSize = static_cast<i32>(work.size());
    info.srcWidth = info.width = info.rotWidth = kW;
    info.srcHeight = info.height = info.rotHeight = kH;
  }

  i32 Run() {
    u8* map = work.data();
    // Fills in the down-sized width, height and factor, which the constructor leaves at zero and
    // the later stages depend on, so it has to come first.
    downResult = ImageDownSample(&info, work.data() + KRD_WORK_GRAY_OFFSET, map, nullptr);
    if (downResult < 0) return downResult;
    edgeResult = DetectEdge(map, 0.2f, 0.4f, info.downWidth, info.downHeight);
    if (edgeResult < 0) return edgeResult;
    FillImageBound(map, 2, &info);
    RemoveLongEdge(map, info.downWidth, info.downHeight);
    ctx->skew = GetImageSkew(ctx.get(), map, info.downWidth, info.downHeight);
    // In half-degrees, 180 is a quarter turn; such a skew is refused before any rotation is tried.
    if (std::abs(ctx->skew) >= 180) return -6;
    edges = map;
    edgeWidth = info.downWidth;
    edgeHeight = info.downHeight;
    if (ctx->skew != 0) {
      // The deskewed copy goes directly behind the map, since the rotation still reads the map
      // while writing. A level card needs no copy and goes on with the map itself.
      edges = map + info.downWidth * info.downHeight;
      RotateEdgeImage(ctx->skew, map, edges, &info);
      edgeWidth = info.edgeWidth;
      edgeHeight = info.edgeHeight;
    }
    areaResult = FindTextArea(edges, edgeWidth, edgeHeight, ctx.get());
    return areaResult;
  }

  // A picture point carried into the deskewed edge map.
  Point ToEdgeMap(Point p) const {
    const double x = p.x / info.factor;
    const double y = p.y / info.factor;
    if (ctx->skew == 0) return {x, y};
    // Half-degrees to radians: a skew of 10 is 5 degrees, or about 0.087.
    const double a = ctx->skew * 3.14159265358979 / 360.0;
    const double c = std::cos(a), s = std::sin(a);
    // Coordinates are doubled and taken from the map's centre, which keeps the centre of an
    // even-sized map a whole number: with a width of 100, columns 49 and 50 become -1 and 1. The
    // turned point is then set around the centre of the deskewed map, whose size may differ, and
    // halved again.
    const double u = 2 * x - (info.downWidth - 1);
    const double v = 2 * y - (info.downHeight - 1);
    return {((edgeWidth - 1) + c * u + s * v) / 2, ((edgeHeight - 1) + c * v - s * u) / 2};
  }

  BoundBox LineInMap(const LineTruth& t) const {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Point& p : t.corner) {
      const Point q = ToEdgeMap(p);
      x0 = std::min(x0, q.x);
      x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y);
      y1 = std::max(y1, q.y);
    }
    // Rounds outwards on each side, so the box never cuts into the turned line.
    return BoundBox{static_cast<i16>(std::floor(x0)), static_cast<i16>(std::ceil(x1)), static_cast<i16>(std::floor(y0)),
                    static_cast<i16>(std::ceil(y1))};
  }
};

struct CardCase {
  const char* what;
  double angleDeg;
  i32 textPx;
  const char* font;
  bool chinese;
  u8 background;
  bool blur;
  i32 noise;
  i32 gradient;
};

CardPlan PlanOf(const CardCase& c) {
  CardPlan s;
  s.angleDeg = c.angleDeg;
  s.cardWidth = 1400;
  s.cardHeight = 900;
  s.font = c.font;
  s.lines = BusinessLines(c.textPx, c.chinese);
  s.background = c.background;
  s.blur = c.blur;
  s.noise = c.noise;
  s.gradient = c.gradient;
  return s;
}

const CardCase kCards[] = {
    {"level card, sans", 0, 40, kDejaVuSans, false, 40, false, 0, 0},
    {"turned 5 degrees, serif", 5, 40, kDejaVuSerif, false, 30, false, 0, 0},
    {"turned -3 degrees, blurred", -3, 44, kDejaVuSans, false, 60, true, 0, 0},
    {"turned 2.5 degrees, noisy, lit from one side", 2.5, 40, kDejaVuSans, false, 80, false, 4, 40},
    {"turned -6 degrees, Chinese name", -6, 40, kWqyMicroHei, true, 50, false, 0, 0},
    {"turned 1 degree, small text", 1, 32, kDejaVuSans, false, 20, false, 4, 0},
};

// Slack lets the inner box stick out by that many pixels on each side. An outer box that is far
// too large passes as well, so this says nothing about a tight fit.
bool Inside(const BoundBox& outer, const BoundBox& inner, i32 slack) {
  return outer.left <= inner.left + slack && outer.right >= inner.right - slack && outer.top <= inner.top + slack &&
         outer.bottom >= inner.bottom - slack;
}

// Strict comparisons: boxes that just touch along an edge do not overlap.
bool Overlap(const BoundBox& a, const BoundBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The border as the recognition finds it: the gray picture deskewed, shrunk
// to the thumbnail, searched, and the sides carried back as corners.
struct Border {
  i16 result = 0;
  u8 sides[4] = {};
  BoundBox box{};
  i32 cropWidth = 0;
  i32 cropHeight = 0;
  i32 xs[4] = {};
  i32 ys[4] = {};
};

// Puts lo in the lower 16 bits and hi in the upper ones; 3 and 700 give 700 * 65536 + 3. Going
// through u16 first keeps the sign bits of a negative lo out of hi's half.
u32 Pack(i32 lo, i32 hi) {
  return static_cast<u32>(static_cast<u16>(lo)) | static_cast<u32>(static_cast<u16>(hi)) << 16;
}

Border FindBorder(const std::vector<u8>& gray, i32 skew) {
  i32 w = kW;
  i32 h = kH;
  std::vector<u8> card;
  if (skew != 0) {
    // Turning enlarges the picture, so w and h take the new size and everything below must use
    // them instead of kW and kH. The same negated skew goes to the size, the rotation and the way
    // back to the corners; if one differed, the corners would land elsewhere.
    GetRotateImageSize(-skew, kW, kH, &w, &h);
    card.assign(static_cast<size_t>(w) * h, 0);
    RotateImage(gray.data(), kW, kH, -skew, card.data(), w, h);
  } else {
    card = gray;
  }
  std::vector<u8> thumb(320 * 240);
  ScaleImageTo320x240(card.data(), w, h, thumb.data());
  Border b;
  b.result = BorderLocationImg(thumb.data(), 320, 240, b.sides, &b.box);
  // The thumbnail is 320 by 240 whatever the shape of the turned picture, so each direction has
  // its own scale. A width of 1600 gives 5, which takes thumbnail column 20 to column 100.
  const double sx = w / 320.0;
  const double sy = h / 240.0;
  const BoundBox crop{static_cast<i16>(b.box.left * sx), static_cast<i16>(b.box.right * sx),
                      static_cast<i16>(b.box.top * sy), static_cast<i16>(b.box.bottom * sy)};
  // The left and right columns both belong to the crop, hence the one added.
  b.cropWidth = crop.right - crop.left + 1;
  b.cropHeight = crop.bottom - crop.top + 1;
  getPointInSrcImg(Pack(crop.left, crop.right), Pack(crop.top, crop.bottom), kW, kH, -skew, w, h, b.xs, b.ys);
  return b;
}

// The text area holds every line, every block lies on the text, and every
// line has a block, each within `slack` map pixels.
void CheckTextStages(const FrontEnd& fe, const SyntheticCard& card, i32 slack) {
  std::vector<BoundBox> lines;
  for (const LineTruth& t : card.lines) lines.push_back(fe.LineInMap(t));
  for (const BoundBox& line : lines) EXPECT_TRUE(Inside(fe.ctx->textArea, line, slack));
  for (i32 i = 0; i < fe.ctx->blockCount; ++i) {
    const BoundBox& block = fe.ctx->blocks[i]->box;
    bool holdsText = false;
    for (const BoundBox& line : lines) holdsText = holdsText || Overlap(block, line);
    EXPECT_TRUE(holdsText) << "block " << i << " lies off the text";
  }
  // A line may be split at a wide gap; the block that holds its start must
  // hold all its rows.
  for (size_t k = 0; k < lines.size(); ++k) {
    const BoundBox& line = lines[k];
    bool covered = false;
    for (i32 i = 0; i < fe.ctx->blockCount; ++i) {
      const BoundBox& b = fe.ctx->blocks[i]->box;
      // The block needs to begin at the line's start and reach past it, but not to its end, while
      // its rows must span the whole line.
      covered = covered || (b.left <= line.left + slack && b.right > line.left && b.top <= line.top + slack &&
                            b.bottom >= line.bottom - slack);
    }
    EXPECT_TRUE(covered) << "line " << k << " has no block";
  }
}

TEST(FrontEndStages, FindsSkewTextAreaBlocksAndBorderOfSyntheticCards) {
  for (const CardCase& c : kCards) {
    SCOPED_TRACE(c.what);
    const CardPlan plan = PlanOf(c);
    const SyntheticCard card = DrawCard(plan);
    FrontEnd fe(card.gray);
    // The text area and blocks are filled in by a complete run, so a failure here has to end the
    // test before they are read.
    ASSERT_EQ(fe.Run(), 1);
    // A tolerance of 1.0 is half a degree.
    EXPECT_NEAR(fe.ctx->skew, 2 * c.angleDeg, 1.0);

    CheckTextStages(fe, card, 3);

    const Border border = FindBorder(card.gray, fe.ctx->skew);
    EXPECT_EQ(border.result, 0);
    // The crop box is upright in the deskewed card, so a skew off by a
    // half-degree moves the far corners of the card by about 8 pixels more.
    const double slack = 10.0 + 8.0 * std::fabs(fe.ctx->skew - 2 * c.angleDeg);
    for (i32 k = 0; k < 4; ++k) {
      EXPECT_EQ(border.sides[k], 1) << "side " << k;
      EXPECT_NEAR(border.xs[k], card.corner[k].x, slack) << "corner " << k;
      EXPECT_NEAR(border.ys[k], card.corner[k].y, slack) << "corner " << k;
    }
    EXPECT_NEAR(border.cropWidth, plan.cardWidth, 20);
    EXPECT_NEAR(border.cropHeight, plan.cardHeight, 20);
  }
}

TEST(FrontEndStages, QuarterTurnedCardsKeepTheirLinesInBlocks) {
  for (const double angle : {0.0, 3.0, -4.0}) {
    SCOPED_TRACE(angle);
    CardPlan plan;
    plan.angleDeg = angle;
    plan.cardWidth = 1100;
    plan.cardHeight = 700;
    plan.quarterTurn = true;
    plan.lines = BusinessLines(36, false);
    const SyntheticCard card = DrawCard(plan);
    FrontEnd fe(card.gray);
    ASSERT_EQ(fe.Run(), 1);
    // The quarter turn must not appear in the skew: a card at 3 degrees still gives about 6, with
    // its text running up the map.
    EXPECT_NEAR(fe.ctx->skew, 2 * angle, 1.0);
    // Text running up the map: a last glyph that a blank row parts from
    // its line falls outside the text area, so allow one glyph.
    CheckTextStages(fe, card, 8);
  }
}

}  // namespace
