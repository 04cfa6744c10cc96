// The card engine's C interface and the road of one card through it.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "classify/classifier_file.h"
#include "fields/fields.h"
#include "frontend/card_crop.h"
#include "frontend/frontend.h"
#include "frontend/image/scratch_heap.h"
#include "halcyon/guarded.h"
#include "linerec/keyword_words.h"
#include "pipeline/card_report.h"
#include "pipeline/engine_log.h"
#include "pipeline/proc_rate.h"
#include "pipeline/stage_drivers.h"
#include "records/card_records.h"

namespace {

// The work buffer and EnginePara carry records with pointers, which want
// pointer alignment on this build (4 bytes on the device).
template <typename T>
bool Aligned(const void* p) {
  return reinterpret_cast<uintptr_t>(p) % alignof(T) == 0;
}

// Logs the refusal of a misaligned block, naming it and its address; false
// for such a block.
template <typename T>
bool AlignedOrLog(const void* p, const char* message, const char* name) {
  if (Aligned<T>(p)) return true;
  KRD_ENGINE_LOG("%s(%s = %p, not a multiple of %zu)", message, name, p, alignof(T));
  return false;
}

// Logs the refusal of a null block, naming it; false for such a block.
bool GivenOrLog(const void* p, const char* message) {
  if (p != nullptr) return true;
  KRD_ENGINE_LOG("%s", message);
  return false;
}

// A recognition without memory: logged with what it was for, and told to
// the caller, besides the -1 it shares with other refusals, by errno.
i32 NoMemory(const char* what, size_t bytes) {
  KRD_ENGINE_LOG("ERROR! no memory for %s of %zu bytes", what, bytes);
  errno = ENOMEM;
  return -1;
}

// What an entry answers for an exception from a step: memory that ran out is
// told as for the engine's own blocks; anything else is -1, logged.
i32 NoMemoryInStep() {
  KRD_ENGINE_LOG("ERROR! no memory for a step of the engine");
  errno = ENOMEM;
  return -1;
}

i32 StepFailed(const char* what) {
  KRD_ENGINE_LOG("ERROR! a step of the engine failed: %s", what);
  return -1;
}

struct FreeDeleter {
  void operator()(u8* p) const { std::free(p); }
};
using CardBuffer = std::unique_ptr<u8[], FreeDeleter>;

// One call in the engine at a time: the border step's scratch heap and the
// progress are the process's, not the caller's.
std::mutex gEngineLock;

void PresetResult(ResultText* result) {
  result->lineNum = 0;
  for (i32 i = 0; i < KRD_RESULT_LINES; i++) {
    result->itemText[i][0] = 0;
    result->itemType[i] = FIELD_OTHER;
  }
}

// Steps after the text was read: the fields, then thumbnail and border.
// w x h is the deskewed gray card.
i32 FinishCard(EnginePara* pPara, CardInfo* in, ResultText* result, ResultImage* image, u8* card, i32 w, i32 h) {
  LayoutContext& ctx = pPara->layout;
  const size_t grayBytes = static_cast<size_t>(w) * h;
  if (grayBytes + kThumbBytes > kCardBufferSize) return -1;
  ctx.resultText = result;
  const i32 categorized = TextCategorize(&ctx, &pPara->keywords);
  if (categorized < 0) return categorized;
  ExaminateResultText(&ctx);
  if (result->lineNum <= 0) return -1;

  // The card's sides are looked for between the picture's edges and the
  // lines read, so the lines are known first.
  u8* thumb = card + grayBytes;
  ScaleImageTo320x240(card, w, h, thumb);
  const BoundBox lines = LinesExtent(ctx.textArea, result);
  const auto across = [w](i32 x) { return static_cast<i16>(x * kThumbWidth / w); };
  const auto down = [h](i32 y) { return static_cast<i16>(y * kThumbHeight / h); };
  const BoundBox text{across(lines.left), across(lines.right), down(lines.top), down(lines.bottom)};
  u8 sides[4] = {0, 0, 0, 0};
  BoundBox crop{};
  const i16 border = BorderLocationImg(thumb, kThumbWidth, kThumbHeight, sides, &crop, &text);
  if (border == kBorderNoMemory) return NoMemory("the border step's scratch heap", kScratchHeapSize);
  AdvanceProcRate(1);

  return ReportCard(pPara, in, result, image, card, w, h, sides, border, crop);
}

i32 Prepare(ClassifierInfo* pInput) {
  const std::lock_guard<std::mutex> one(gEngineLock);
  if (!GivenOrLog(pInput, "ERROR! pInput is NULL pointer ") ||
      !GivenOrLog(pInput->pPara, "ERROR! pInput->pPara is NULL pointer ") ||
      !GivenOrLog(pInput->pClassifierData, "ERROR! pInput->pClassifierData is NULL pointer "))
    return -1;
  if (!AlignedOrLog<EnginePara>(pInput->pPara, "ERROR! Memory Start pos Error ", "pInput->pPara") ||
      !AlignedOrLog<u32>(pInput->pClassifierData, "ERROR! Memory Start pos Error ", "pInput->pClassifierData"))
    return -2;
  EnginePara* para = pInput->pPara;
  para->preparedMark = 0;
  SetKeyWord(&para->keywords);
  para->layout.templateCard = &para->templateCard;
  const i32 size = pInput->classifierDataSize;
  const i32 mapped = GetTempCard(&para->templateCard, pInput->pClassifierData, size);
  if (mapped == 1)
    para->preparedMark = kPreparedMark;
  else if (size != KRD_CLASSIFIER_DATA_SIZE)
    KRD_ENGINE_LOG("ERROR! classifier data of %d bytes, not %d", static_cast<int>(size), KRD_CLASSIFIER_DATA_SIZE);
  else
    KRD_ENGINE_LOG("ERROR! the %d bytes of classifier data are no classifier file", static_cast<int>(size));
  return mapped;
}

i32 Recognize(CardInfo* pInput, ResultText* result, ResultImage* image) {
  const std::lock_guard<std::mutex> one(gEngineLock);
  if (!GivenOrLog(pInput, "ERROR! pInput is NULL pointer ")) return -1;
  // The size first: a host that has no picture to give gives no blocks either.
  if (pInput->width != KRD_IMAGE_WIDTH || pInput->height != KRD_IMAGE_HEIGHT) {
    KRD_ENGINE_LOG("ERROR! a picture of %d x %d, where the engine reads %d x %d only", static_cast<int>(pInput->width),
                   static_cast<int>(pInput->height), KRD_IMAGE_WIDTH, KRD_IMAGE_HEIGHT);
    return -1;
  }
  if (!GivenOrLog(pInput->pPara, "ERROR! pInput->pPara is NULL pointer ") ||
      !GivenOrLog(pInput->pDataBuffer, "ERROR! pInput->pDataBuffer is NULL pointer ") ||
      !GivenOrLog(pInput->pColorImage, "ERROR! pInput->pColorImage is NULL pointer ") ||
      !GivenOrLog(result, "ERROR! result is NULL pointer ") || !GivenOrLog(image, "ERROR! image is NULL pointer "))
    return -1;
  g_sProcRate.store(0);
  if (!AlignedOrLog<LayoutNode>(pInput->pDataBuffer, "ERROR! pInput->pDataBuffer Memory Start pos Error ",
                                "pInput->pDataBuffer") ||
      !AlignedOrLog<EnginePara>(pInput->pPara, "ERROR! pInput->pPara Memory Start pos Error ", "pInput->pPara"))
    return -2;
  EnginePara* pPara = pInput->pPara;
  if (pPara->preparedMark != kPreparedMark) {
    KRD_ENGINE_LOG("ERROR! pInput->pPara %p holds no classifier: PrepareClassifier has not succeeded on it",
                   static_cast<void*>(pPara));
    return -1;
  }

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
  i32 rc = ImageDownSample(&info, gray, work, AdvanceProcRate);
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
  if (!card) return NoMemory("the card buffer", kCardBufferSize);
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
  if (rc < 0) return NoMemory("a quarter turn's copy", static_cast<size_t>(w) * h);
  result->imageRoiWidth = w;
  result->imageRoiHeight = h;
  return FinishCard(pPara, pInput, result, image, card.get(), w, h);
}

}  // namespace

extern "C" int PrepareClassifier(ClassifierInfo* pInput) {
  return halcyon::Guarded(NoMemoryInStep, StepFailed, [&] { return Prepare(pInput); });
}

extern "C" int ResetProcessRate(void) {
  g_sProcRate.store(0);
  return 0;
}

extern "C" int GetProcessedRate(void) { return std::clamp<int>(g_sProcRate.load(), 0, 100); }

extern "C" int RecognizeOneImage(CardInfo* pInput, ResultText* result, ResultImage* image) {
  return halcyon::Guarded(NoMemoryInStep, StepFailed, [&] { return Recognize(pInput, result, image); });
}
