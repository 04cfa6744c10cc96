// The byte layouts of the card engine's records on the 32-bit device. The
// records without pointers are the same on every build; the others are
// checked where pointers are 4 bytes: on x86_64 they differ only in being
// built from 8-byte pointers (and the padding that follows from them).
#include <cstddef>
#include <cstdint>

#include "krd/krd_api.h"
#include "records/card_records.h"

static_assert(sizeof(BoundBox) == 8);
static_assert(sizeof(CharCell) == 20 && offsetof(CharCell, conf) == 8 && offsetof(CharCell, nCand) == 10 &&
              offsetof(CharCell, box) == 12);
static_assert(sizeof(ImageSizeInfo) == 44);

static_assert(offsetof(ResultText, itemType) == 4);
static_assert(offsetof(ResultText, itemText) == 132);
static_assert(offsetof(ResultText, itemPos) == 15492);
static_assert(offsetof(ResultText, itemAltTypes) == 16004);
static_assert(offsetof(ResultText, blockOfLine) == 18180);
static_assert(offsetof(ResultText, imageRoiWidth) == 18212);
static_assert(offsetof(ResultText, roiCornerX) == 18220);
static_assert(offsetof(ResultText, roiCornerY) == 18236);
static_assert(offsetof(ResultText, flgROI) == 18252);
static_assert(sizeof(ResultText) == 18256);

#if UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(CardInfo) == 20 && offsetof(CardInfo, pDataBuffer) == 4 && offsetof(CardInfo, pColorImage) == 8 &&
              offsetof(CardInfo, width) == 12 && offsetof(CardInfo, height) == 16);
static_assert(sizeof(ClassifierInfo) == 12 && offsetof(ClassifierInfo, pClassifierData) == 4 &&
              offsetof(ClassifierInfo, classifierDataSize) == 8);
static_assert(sizeof(ResultImageBlock) == 20 && offsetof(ResultImage, blocks) == 12 && sizeof(ResultImage) == 652);
static_assert(sizeof(LayoutNode) == 176 && offsetof(LayoutNode, count) == 160 && offsetof(LayoutNode, box) == 164 &&
              offsetof(LayoutNode, tag) == 172);
static_assert(sizeof(TextBlock) == 132 && offsetof(TextBlock, lineCount) == 120 && offsetof(TextBlock, box) == 124);
static_assert(sizeof(BlockRect) == 16 && offsetof(BlockRect, box) == 4 && offsetof(BlockRect, angle) == 12);
// The host's blocks need only be 4-aligned: the engine's -2 tests alignof.
static_assert(alignof(EnginePara) == 4 && alignof(LayoutNode) == 4);
#endif
