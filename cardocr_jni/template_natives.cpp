// Loading the classifier data and opening and closing the engine on it.
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "bridge_log.h"
#include "bridge_state.h"
#include "java_arrays.h"
#include "natives.h"

namespace {

constexpr char kDataFilePath[] = "/system/etc/ClassifierCard.dat";

// Reads the installed data file into a new block. 0 with the block and its
// size; otherwise the failure's code, logged, and no block.
int ReadTemplateFile(uint8_t** block, int32_t* size) {
  FILE* file = std::fopen(kDataFilePath, "rb");
  if (file == nullptr) {
    KRD_LOG("failed to open file ClassifierCard data file!");
    return -1;
  }
  long end = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) end = std::ftell(file);
  if (end < 0 || end > std::numeric_limits<int32_t>::max()) {
    std::fclose(file);
    KRD_LOG("failed to get file size!");
    return -1;
  }
  // One byte at least, so that an empty file is refused by the read below.
  auto* data = static_cast<uint8_t*>(std::malloc(end > 0 ? end : 1));
  if (data == nullptr) {
    std::fclose(file);
    KRD_LOG("no enough memory!!");
    return -2;
  }
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(data, end, 1, file) != 1) {
    std::free(data);
    std::fclose(file);
    KRD_LOG("failed to READ file ClassifierCard data file!");
    return -3;
  }
  std::fclose(file);
  *block = data;
  *size = static_cast<int32_t>(end);
  return 0;
}

// Copies the first size bytes of a checked array into a new block.
int CopyTemplateArray(JNIEnv* env, jbyteArray array, int32_t size, uint8_t** block) {
  auto* data = static_cast<uint8_t*>(std::malloc(size));
  if (data == nullptr) {
    KRD_LOG("no enough memory!!");
    return -2;
  }
  if (!ReadArray(env, array, size, data, "KRD_LoadTemplateData: the data")) {
    std::free(data);
    return -1;
  }
  *block = data;
  return 0;
}

}  // namespace

jint KRD_LoadTemplateData(JNIEnv* env, jclass, jbyteArray data, jint size) {
  if (data != nullptr && size <= 0) {
    KRD_LOG("KRD_LoadTemplateData: size %d, where it must be 1 or more", static_cast<int>(size));
    return -1;
  }
  if (data != nullptr && !ArrayHoldsOrLog(env, data, size, "KRD_LoadTemplateData: the data")) return -1;
  // The new data is read aside: a load that fails leaves the engine and the
  // data it points into as they were.
  uint8_t* block = nullptr;
  int32_t bytes = size;
  const int result = data == nullptr ? ReadTemplateFile(&block, &bytes) : CopyTemplateArray(env, data, size, &block);
  if (result != 0) return result;
  // The open engine points into the data it was given; new data closes it.
  ReleaseEngine();
  pbTemplateData = block;
  tempSize = bytes;
  return 0;
}

jint KRD_InitEngine(JNIEnv*, jclass) {
  // A second initialisation replaces the workspace; the loaded data stays.
  std::free(pbPara);
  pbPara = static_cast<EnginePara*>(std::calloc(1, KRD_ENGINE_PARA_SIZE));
  if (pbPara == nullptr) {
    ReleaseEngine();
    KRD_LOG("no enough memory!!");
    return -4;
  }
  m_classifierInfo = ClassifierInfo{};
  m_classifierInfo.pPara = pbPara;
  m_classifierInfo.pClassifierData = pbTemplateData;
  m_classifierInfo.classifierDataSize = tempSize;
  if (PrepareClassifier(&m_classifierInfo) >= 0) return 0;
  ReleaseEngine();
  KRD_LOG("Engine initialization failed!!");
  return -5;
}

jint KRD_CloseEngine(JNIEnv*, jclass) {
  ReleaseEngine();
  return 0;
}
