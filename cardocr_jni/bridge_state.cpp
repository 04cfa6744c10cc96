/*
 * Defines the state that the natives share between calls and releases the engine's two heap
 * blocks, nulling each pointer so that a second release is harmless.
 */
#include "bridge_state.h"

#include <cstdlib>

uint8_t* pbTemplateData;
int32_t tempSize;
EnginePara* pbPara;
ClassifierInfo m_classifierInfo;
CardInfo CardInfoData;
uint8_t* m_pDataBuffer;
uint8_t pColorImage[kColorImageBytes];
ResultText recogResultText;
ResultImage recogResultImage;

void ReleaseEngine() {
  std::free(pbPara);
  pbPara = nullptr;
  std::free(pbTemplateData);
  pbTemplateData = nullptr;
  // No record may keep pointing into the freed blocks.
  m_classifierInfo = ClassifierInfo{};
  CardInfoData.pPara = nullptr;
}
