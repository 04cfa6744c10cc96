// The card engine's C interface and the road of one card through it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "classify/template_card.h"
#include "fields/fields.h"
#include "pipeline/card_crop.h"
#include "pipeline/card_records.h"
#include "pipeline/frontend.h"
#include "pipeline/result_repair.h"
#include "pipeline/stage_drivers.h"

std::atomic<i16> g_sProcRate{0};

void AdvanceProcRate(i32 n)
{
    const i16 rate = g_sProcRate.load();
    if (rate < 98) g_sProcRate.store(static_cast<i16>(std::min(rate + n, 98)));
}

namespace {

constexpr size_t kCardBufferSize = 20000000;
constexpr i32 kThumbBytes = kThumbWidth * kThumbHeight;

// The work buffer and EnginePara carry records with pointers, which want
// pointer alignment on this build (4 bytes on the device).
template <typename T>
bool Aligned(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) % alignof(T) == 0;
}

struct FreeDeleter {
    void operator()(u8* p) const { std::free(p); }
};
using CardBuffer = std::unique_ptr<u8[], FreeDeleter>;

u32 Pack(i16 low, i16 high) { return static_cast<u16>(low) | static_cast<u32>(static_cast<u16>(high)) << 16; }

void PresetResult(ResultText* result)
{
    result->lineNum = 0;
    for (i32 i = 0; i < KRD_RESULT_LINES; i++) {
        result->itemText[i][0] = 0;
        result->itemType[i] = FIELD_OTHER;
    }
}

// Corners of the crop box in the turned frame, for a card read at a quarter
// or half turn.
void TurnedCorners(i32 direction, const BoundBox& crop, i32 w, i32 h, ResultText* r)
{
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

bool OnlyNames(const ResultText* r)
{
    if (r->lineNum > 4) return false;
    for (i32 i = 0; i < std::clamp<i32>(r->lineNum, 0, KRD_RESULT_LINES); i++) {
        const i32 t = r->itemType[i];
        if (t != FIELD_NAME && t != FIELD_GIVEN_NAME && t != FIELD_FAMILY_NAME && t != FIELD_OTHER) return false;
    }
    return true;
}

// Steps after the text was read: thumbnail and border, fields, crop box,
// corners, colour card, result image. w x h is the deskewed gray card.
i32 FinishCard(EnginePara* pPara, CardInfo* in, ResultText* result, ResultImage* image, u8* card, i32 w, i32 h)
{
    LayoutContext& ctx = pPara->layout;
    const size_t grayBytes = static_cast<size_t>(w) * h;
    if (kCardBufferSize - grayBytes < static_cast<size_t>(kThumbBytes)) return -1;
    u8* thumb = card + grayBytes;
    ScaleImageTo320x240(card, w, h, thumb);
    u8 sides[4] = {0, 0, 0, 0};
    BoundBox crop{};
    const i16 border = BorderLocationImg(thumb, kThumbWidth, kThumbHeight, sides, &crop);
    AdvanceProcRate(1);

    ctx.resultText = result;
    const i32 categorized = TextCategorize(&ctx, &pPara->keywords);
    if (categorized < 0) return categorized;
    ExaminateResultText(&ctx);
    if (result->lineNum <= 0) return -1;

    const BoundBox textBox = TextBoxOfLines(ctx.textArea, result);
    GetCardROIRect(textBox, result, w / 320.0, h / 240.0, sides, border, &crop);

    i32 xs[4], ys[4];
    result->flgROI = getPointInSrcImg(Pack(crop.left, crop.right), Pack(crop.top, crop.bottom), KRD_IMAGE_WIDTH,
                                      KRD_IMAGE_HEIGHT, -ctx.skew, w, h, xs, ys);
    for (i32 i = 0; i < 4; i++) {
        // Back to the host's upside-down frame, in its corner order.
        result->roiCornerX[i] = result->flgROI == 1 ? xs[3 - i] : xs[i];
        result->roiCornerY[i] = result->flgROI == 1 ? KRD_IMAGE_HEIGHT - ys[3 - i] : ys[i];
    }

    const size_t colorBytes = grayBytes * 3;
    if (kCardBufferSize - grayBytes - kThumbBytes < colorBytes) return -1;
    u8* color = thumb + kThumbBytes;
    std::memset(color, 0, colorBytes);
    RotateColorImage(in->pColorImage, KRD_IMAGE_WIDTH, KRD_IMAGE_HEIGHT, -ctx.skew, color, w, h);
    if (ctx.textDirection > 0) {
        RotateColorImage(in->pColorImage, KRD_IMAGE_WIDTH, KRD_IMAGE_HEIGHT, 2 * ctx.textDirection, color, w, h);
        TurnedCorners(ctx.textDirection, crop, w, h, result);
    }

    i32 cropWidth = 0;
    i32 cropHeight = 0;
    if (!CropColorCard(color, w, h, &crop, in->pColorImage, &cropWidth, &cropHeight)) return -1;
    for (i32 i = 0; i < std::clamp<i32>(result->lineNum, 0, KRD_RESULT_LINES); i++) {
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
    if (OnlyNames(result)) return -1;
    ExaminateCompanyAndNameItem(result);
    return 1;
}

}  // namespace

extern "C" int PrepareClassifier(ClassifierInfo* pInput)
{
    if (pInput == nullptr || pInput->pPara == nullptr) {
        std::puts("ERROR! pInput->pPara is NULL pointer ");
        return -1;
    }
    if (pInput->pClassifierData == nullptr) {
        std::puts("ERROR! pInput->pClassifierData is NULL pointer ");
        return -1;
    }
    if (!Aligned<EnginePara>(pInput->pPara) || !Aligned<u32>(pInput->pClassifierData)) {
        std::puts("ERROR! Memory Start pos Error ");
        return -2;
    }
    EnginePara* para = pInput->pPara;
    para->preparedMark = 0;
    SetKeyWord(&para->keywords);
    para->layout.templateCard = &para->templateCard;
    const i32 mapped = GetTempCard(&para->templateCard, pInput->pClassifierData, pInput->classifierDataSize);
    if (mapped == 1) para->preparedMark = kPreparedMark;
    return mapped;
}

extern "C" int ResetProcessRate(void)
{
    g_sProcRate.store(0);
    return 0;
}

extern "C" int GetProcessedRate(void) { return std::clamp<int>(g_sProcRate.load(), 0, 100); }

extern "C" int RecognizeOneImage(CardInfo* pInput, ResultText* result, ResultImage* image)
{
    if (pInput == nullptr || pInput->pPara == nullptr || pInput->pColorImage == nullptr ||
        pInput->pDataBuffer == nullptr || result == nullptr || image == nullptr ||
        pInput->width != KRD_IMAGE_WIDTH || pInput->height != KRD_IMAGE_HEIGHT)
        return -1;
    g_sProcRate.store(0);
    if (!Aligned<LayoutNode>(pInput->pDataBuffer) || !Aligned<EnginePara>(pInput->pPara)) {
        std::puts("ERROR! pInput->pPara Memory Start pos Error ");
        return -2;
    }
    EnginePara* pPara = pInput->pPara;
    if (pPara->preparedMark != kPreparedMark) return -1;

    LayoutContext& ctx = pPara->layout;
    std::memset(&ctx, 0, sizeof ctx);
    ctx.templateCard = &pPara->templateCard;
    ctx.workBuffer = pInput->pDataBuffer;
    ctx.workBufferSize = KRD_IMAGE_WIDTH * KRD_IMAGE_HEIGHT + KRD_WORK_GRAY_OFFSET;
    ctx.textDirection = -180;
    PresetResult(result);

    u8* work = pInput->pDataBuffer;
    const u8* gray = work + KRD_WORK_GRAY_OFFSET;
    ImageSizeInfo info{};
    info.srcWidth = info.width = info.rotWidth = KRD_IMAGE_WIDTH;
    info.srcHeight = info.height = info.rotHeight = KRD_IMAGE_HEIGHT;
    i32 rc = ImageDownSample(&info, gray, work);
    if (rc < 0) return rc;
    rc = DetectEdge(work, 0.2f, 0.4f, info.downWidth, info.downHeight);
    if (rc < 0) return rc;
    AdvanceProcRate(2);
    FillImageBound(work, 2, &info);
    RemoveLongEdge(work, info.downWidth, info.downHeight);
    ctx.skew = 0;
    ctx.skew = GetImageSkew(&ctx, work, info.downWidth, info.downHeight);
    AdvanceProcRate(5);
    if (std::abs(ctx.skew) >= 180) return -6;

    CardBuffer card(static_cast<u8*>(std::malloc(kCardBufferSize)));
    if (!card) return -1;
    i32 w = KRD_IMAGE_WIDTH;
    i32 h = KRD_IMAGE_HEIGHT;
    if (ctx.skew != 0) {
        GetRotateImageSize(-ctx.skew, KRD_IMAGE_WIDTH, KRD_IMAGE_HEIGHT, &w, &h);
        result->imageRoiWidth = w;
        result->imageRoiHeight = h;
        if (w < 1 || h < 1 || static_cast<i64>(w) * h > static_cast<i64>(kCardBufferSize)) return -1;
        std::memset(card.get(), 0, static_cast<size_t>(w) * h);
        RotateImage(gray, KRD_IMAGE_WIDTH, KRD_IMAGE_HEIGHT, -ctx.skew, card.get(), w, h);
        u8* rotatedEdges = work + static_cast<size_t>(info.downWidth) * info.downHeight;
        RotateEdgeImage(ctx.skew, work, rotatedEdges, &info);
        rc = FindTextArea(rotatedEdges, info.edgeWidth, info.edgeHeight, &ctx);
        if (rc < 0) return rc;
        AmendTextBlockBound(&ctx, info);
    } else {
        result->imageRoiWidth = w;
        result->imageRoiHeight = h;
        std::memcpy(card.get(), gray, static_cast<size_t>(w) * h);
        rc = FindTextArea(work, info.downWidth, info.downHeight, &ctx);
        if (rc < 0) return rc;
    }

    rc = RecogTextInCard(pPara, gray, &info);
    if (rc < 0) return rc;

    switch (ctx.textDirection) {
    case 90: rc = rotateImg90(card.get(), &w, &h); break;
    case 180: rc = rotateImg180(card.get(), w, h); break;
    case 270:
    case -90: rc = rotateImg270(card.get(), &w, &h); break;
    default: rc = 0; break;
    }
    if (rc < 0) return -1;
    result->imageRoiWidth = w;
    result->imageRoiHeight = h;
    return FinishCard(pPara, pInput, result, image, card.get(), w, h);
}
