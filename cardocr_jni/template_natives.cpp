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

int LoadTemplateFile() {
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
  tempSize = static_cast<int32_t>(end);
  // One byte at least, so that an empty file is refused by the read below.
  pbTemplateData = static_cast<uint8_t*>(std::malloc(end > 0 ? end : 1));
  if (pbTemplateData == nullptr) {
    std::fclose(file);
    KRD_LOG("no enough memory!!");
    return -2;
  }
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(pbTemplateData, tempSize, 1, file) != 1) {
    std::free(pbTemplateData);
    pbTemplateData = nullptr;
    std::fclose(file);
    KRD_LOG("failed to READ file ClassifierCard data file!");
    return -3;
  }
  std::fclose(file);
  return 0;
}

}  // namespace

jint KRD_LoadTemplateData(JNIEnv* env, jclass, jbyteArray data, jint size) {
  if (data != nullptr && (size <= 0 || !ArrayHolds(env, data, size))) return -1;
  // The open engine points into the data it was given; new data closes it.
  ReleaseEngine();
  if (data == nullptr) return LoadTemplateFile();

  tempSize = size;
  pbTemplateData = static_cast<uint8_t*>(std::malloc(size));
  if (pbTemplateData == nullptr) {
    KRD_LOG("no enough memory!!");
    return -2;
  }
  if (!ReadArray(env, data, size, pbTemplateData)) {
    ReleaseEngine();
    return -1;
  }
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
