// Times the image front end of one recognition on a drawn card, from the
// down-sampling to the card corners in the picture. Target: a median under
// 50 ms on the build machine (Release build).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "command_line.h"
#include "frontend/frontend.h"
#include "synthetic_card.h"

namespace {

constexpr i32 kW = KRD_IMAGE_WIDTH;
constexpr i32 kH = KRD_IMAGE_HEIGHT;
// Room for the grey picture at one byte per pixel, behind the area at the start that holds the
// edge maps.
constexpr size_t kWork = static_cast<size_t>(kW) * kH + KRD_WORK_GRAY_OFFSET;

// The cast through u16 stops a negative low half from spilling its sign into the high one: -1 and
// 2 pack to 0x0002FFFF.
u32 Pack(i32 lo, i32 hi) {
  return static_cast<u32>(static_cast<u16>(lo)) | static_cast<u32>(static_cast<u16>(hi)) << 16;
}

// One pass of the front end; returns the corner flag, or a negative code.
i32 FrontEnd(const std::vector<u8>& gray, std::vector<u8>& work, std::vector<u8>& card, LayoutContext* ctx) {
  // The context and buffers are reused between runs, so the record is cleared and the grey picture
  // copied in again. Both are part of the measured time.
  std::memset(ctx, 0, sizeof(LayoutContext));
  ctx->workBuffer = work.data();
  ctx->workBufferSize = static_cast<i32>(work.size());
  std::memcpy(work.data() + KRD_WORK_GRAY_OFFSET, gray.data(), gray.size());
  ImageSizeInfo info{};
  info.srcWidth = info.width = info.rotWidth = kW;
  info.srcHeight = info.height = info.rotHeight = kH;
  u8* map = work.data();
  i32 rc = ImageDownSample(&info, work.data() + KRD_WORK_GRAY_OFFSET, map, nullptr);
  if (rc < 0) return rc;
  rc = DetectEdge(map, 0.2f, 0.4f, info.downWidth, info.downHeight);
  if (rc < 0) return rc;
  FillImageBound(map, 2, &info);
  RemoveLongEdge(map, info.downWidth, info.downHeight);
  // Skew is measured after the bound fill and the removal of long edges, as both change the map it
  // reads.
  ctx->skew = GetImageSkew(ctx, map, info.downWidth, info.downHeight);
  if (std::abs(ctx->skew) >= 180) return -6;
  i32 w = kW;
  i32 h = kH;
  const u8* grayIn = work.data() + KRD_WORK_GRAY_OFFSET;
  if (ctx->skew != 0) {
    // The grey picture turns by -skew while the edge map below turns by +skew; the corner search
    // at the end takes the grey picture's sign.
    GetRotateImageSize(-ctx->skew, kW, kH, &w, &h);
    // Cleared so that pixels RotateImage does not write are 0 and not left from the previous run.
    std::memset(card.data(), 0, static_cast<size_t>(w) * h);
    RotateImage(grayIn, kW, kH, -ctx->skew, card.data(), w, h);
    // Lies right behind the down-sampled map in the work buffer. The grey picture there has
    // already been turned into `card` and is not read again.
    u8* rotated = map + info.downWidth * info.downHeight;
    RotateEdgeImage(ctx->skew, map, rotated, &info);
    rc = FindTextArea(rotated, info.edgeWidth, info.edgeHeight, ctx);
    if (rc < 0) return rc;
    AmendTextBlockBound(ctx, info);
  } else {
    std::memcpy(card.data(), grayIn, gray.size());
    rc = FindTextArea(map, info.downWidth, info.downHeight, ctx);
    if (rc < 0) return rc;
  }
  // The thumbnail follows the w * h card pixels, so `card` must have 76800 bytes left after them.
  u8* thumb = card.data() + static_cast<size_t>(w) * h;
  ScaleImageTo320x240(card.data(), w, h, thumb);
  u8 sides[4];
  // A copy, so the border search adjusts the box without changing the context's text area.
  BoundBox box = ctx->textArea;
  BorderLocationImg(thumb, 320, 240, sides, &box);
  // Factors from the thumbnail back to the turned picture: with w at 1600, a left edge of 20
  // becomes 100.
  const double sx = w / 320.0;
  const double sy = h / 240.0;
  i32 xs[4];
  i32 ys[4];
  return getPointInSrcImg(Pack(static_cast<i32>(box.left * sx), static_cast<i32>(box.right * sx)),
                          Pack(static_cast<i32>(box.top * sy), static_cast<i32>(box.bottom * sy)), kW, kH, -ctx->skew,
                          w, h, xs, ys);
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: krd_frontend_bench [RUNS]\n  times the image front end on a drawn card\n");
  const std::vector<const char*>& operands = cli.Operands(0, 1);
  const i32 runs = operands.size() > 0 ? cli.Int("RUNS", operands[0], 1, 1000000) : 30;
  CardPlan plan;
  // The tilt gives the skew search something to find; a measured skew of 0 would take the branch
  // without rotation and time less work.
  plan.angleDeg = 3;
  plan.cardWidth = 1400;
  plan.cardHeight = 900;
  plan.lines = BusinessLines(40, false);
  const SyntheticCard drawn = DrawCard(plan);
  // Buffers are allocated once, outside the timed loop. `card` has to hold the turned picture,
  // which can be larger than the source, plus the thumbnail.
  std::vector<u8> work(kWork);
  std::vector<u8> card(20000000);
  auto ctx = std::make_unique<LayoutContext>();
  std::vector<double> ms;
  i32 result = 0;
  for (i32 i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    result = FrontEnd(drawn.gray, work, card, ctx.get());
    const auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  // The median is the entry at size / 2 of the sorted times, so 30 runs give the 16th smallest. At
  // least one run is needed, hence the lower limit of 1 for RUNS. Result and skew come from the
  // last run.
  std::printf("front end, %d runs: median %.2f ms, min %.2f ms, max %.2f ms (result %d, skew %d)\n", runs,
              ms[ms.size() / 2], ms.front(), ms.back(), result, ctx->skew);
  return 0;
}
