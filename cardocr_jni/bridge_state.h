// The bridge's process-global state: every block the engine uses across calls.
// All of it is zero when the library is loaded; the natives run one at a time,
// behind the lock that registration puts around each.
#pragma once

#include <cstdint>

#include "krd/krd_api.h"

// One 1600 x 1200 picture at 3 bytes a pixel.
inline constexpr int64_t kColorImageBytes = int64_t{KRD_IMAGE_WIDTH} * KRD_IMAGE_HEIGHT * 3;

extern uint8_t* pbTemplateData;
extern int32_t tempSize;
extern EnginePara* pbPara;
extern ClassifierInfo m_classifierInfo;
extern CardInfo CardInfoData;
extern uint8_t* m_pDataBuffer;
extern uint8_t pColorImage[kColorImageBytes];
extern ResultText recogResultText;
extern ResultImage recogResultImage;

// Gives up the engine: frees the workspace and the classifier data it points into.
void ReleaseEngine();
