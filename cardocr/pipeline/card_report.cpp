/*
 * Turns the sorted lines into what the host receives. The crop box is settled first, from the
 * text's extent and the sides found; it then gives the corners in the source picture, the cut of
 * the colour card and the shift of the line positions. The host's colour picture is the source of
 * the rotations and also receives the crop, so the rotations must come first.
 */
#include "pipeline/card_report.h"

#include <algorithm>
#include <cstring>

#include "fields/result_repair.h"
#include "frontend/card_crop.h"
#include "frontend/frontend.h"
#include "pipeline/proc_rate.h"

namespace {

// The casts through u16 keep a negative low half from spilling its sign into the high one: -1 and
// 2 give 0x2FFFF.
u32 Pack(i16 low, i16 high) { return static_cast<u16>(low) | static_cast<u32>(static_cast<u16>(high)) << 16; }

// Corners of the crop box in the turned frame, for a card read at a quarter
// or half turn.
void TurnedCorners(i32 direction, const BoundBox& crop, i32 w, i32 h, ResultText* r) {
  // At direction 180 with w = 1000, a left side of 100 becomes x = 899. The last branch takes each
  // direction other than 90 and 180.
  const i32 L = crop.left, R = crop.right, T = crop.top, B = crop.bottom;
  i32 x[4], y[4];
  if (direction == 90) {
    const i32 xs[4] = {B - 1, B - 1, T - 1, T - 1}, ys[4] = {L, R, R, L};
    std::copy(xs, xs + 4, x), std::copy(ys, ys + 4, y);
  } else if (direction == 180) {
    const i32 xs[4] = {w - 1 - L, w - 1 - R, w - 1 - R, w - 1 - L}, ys[4] = {B - 1, B - 1, T - 1, T - 1};
    std::copy(xs, xs + 4, x), std::copy(ys, ys + 4, y);
  } else {
    const i32 xs[4] = {h - B, h - B, h - T, h - T}, ys[4] = {w - 1 - L, w - 1 - R, w - 1 - R, w - 1 - L};
    std::copy(xs, xs + 4, x), std::copy(ys, ys + 4, y);
  }
  std::copy(x, x + 4, r->roiCornerX);
  std::copy(y, y + 4, r->roiCornerY);
}

bool OnlyNames(const ResultText* r) {
  if (r->lineNum > 4) return false;
  for (i32 i = 0; i < ResultLineCount(r); i++) {
    const i32 t = r->itemType[i];
    if (t != FIELD_NAME && t != FIELD_GIVEN_NAME && t != FIELD_FAMILY_NAME && t != FIELD_OTHER) return false;
  }
  return true;
}

}  // namespace

i32 ReportCard(EnginePara* pPara, CardInfo* in, ResultText* result, ResultImage* image, u8* card, i32 w, i32 h,
               const u8* sides, i16 border, BoundBox sideBox) {
  LayoutContext& ctx = pPara->layout;
  BoundBox crop = sideBox;
  const BoundBox textBox = TextBoxOfLines(ctx.textArea, result);
  // The two factors scale thumbnail pixels up to card pixels: a card 1600 wide gives 5.
  GetCardROIRect(textBox, result, w / 320.0, h / 240.0, sides, border, &crop);

  i32 xs[4], ys[4];
  result->flgROI = getPointInSrcImg(Pack(crop.left, crop.right), Pack(crop.top, crop.bottom), KRD_IMAGE_WIDTH,
                                    KRD_IMAGE_HEIGHT, -ctx.skew, w, h, xs, ys);
  for (i32 i = 0; i < 4; i++) {
    // Back to the host's upside-down frame, in its corner order.
    result->roiCornerX[i] = result->flgROI == 1 ? xs[3 - i] : xs[i];
    result->roiCornerY[i] = result->flgROI == 1 ? KRD_IMAGE_HEIGHT - ys[3 - i] : ys[i];
  }

  const size_t grayBytes = static_cast<size_t>(w) * h;
  const size_t colorBytes = grayBytes * 3;
  // The buffer holds the gray card, the thumbnail and then three colour bytes a pixel, so all
  // three must fit together.
  if (grayBytes + kThumbBytes + colorBytes > kCardBufferSize) return -1;
  u8* color = card + grayBytes + kThumbBytes;
  std::memset(color, 0, colorBytes);
  RotateColorImage(in->pColorImage, KRD_IMAGE_WIDTH, KRD_IMAGE_HEIGHT, -ctx.skew, color, w, h);
  if (ctx.textDirection > 0) {
    RotateColorImage(in->pColorImage, KRD_IMAGE_WIDTH, KRD_IMAGE_HEIGHT, 2 * ctx.textDirection, color, w, h);
    // Replaces the corners stored above.
    TurnedCorners(ctx.textDirection, crop, w, h, result);
  }

  i32 cropWidth = 0;
  i32 cropHeight = 0;
  if (!CropColorCard(color, w, h, &crop, in->pColorImage, &cropWidth, &cropHeight)) return -1;
  for (i32 i = 0; i < ResultLineCount(result); i++) {
    i32* pos = result->itemPos[i];
    pos[0] += ctx.textArea.left - crop.left;
    pos[1] += ctx.textArea.top - crop.top;
    pos[1] = cropHeight - pos[1] - pos[3] + 1;
  }
  result->imageRoiWidth = cropWidth;
  result->imageRoiHeight = cropHeight;
  if (g_sProcRate.load() < 99) g_sProcRate.store(99);

  FillResultImage(&ctx, image);
  AssignLineBlocks(result, image);
  g_sProcRate.store(100);
  // Progress already stands at 100 here, so a card refused for holding only names still reports as
  // finished.
  if (OnlyNames(result)) return -1;
  ExaminateCompanyAndNameItem(result);
  return 1;
}
