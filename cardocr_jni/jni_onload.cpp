// Registration of the natives on the Java class when the VM loads the library.
#include "bridge_log.h"
#include "natives.h"

namespace {

constexpr char kClassPath[] = "com/tql/vcx/Native";

// The VM's record takes its names as char*, though it never writes them.
template <typename F>
JNINativeMethod Native(const char* name, const char* signature, F* function) {
  return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

const JNINativeMethod kMethods[] = {
    Native("KRD_Recognize", "([B[BII[I)I", KRD_Recognize),
    Native("KRD_InitEngine", "()I", KRD_InitEngine),
    Native("KRD_CloseEngine", "()I", KRD_CloseEngine),
    Native("KRD_LoadTemplateData", "([BI)I", KRD_LoadTemplateData),
    Native("KRD_get_lineNum", "()I", KRD_get_lineNum),
    Native("KRD_get_itemType", "(I)I", KRD_get_itemType),
    Native("KRD_get_itemText2", "(I)Ljava/lang/String;", KRD_get_itemText2),
    Native("KRD_DetectEdge", "([B)I", KRD_DetectEdge),
    Native("KRD_get_imageRoiWidth", "()I", KRD_get_imageRoiWidth),
    Native("KRD_get_imageRoiHeight", "()I", KRD_get_imageRoiHeight),
    Native("KRD_get_roiX", "()I", KRD_get_roiX),
    Native("KRD_get_roiY", "()I", KRD_get_roiY),
    Native("KRD_get_roiEndX", "()I", KRD_get_roiEndX),
    Native("KRD_get_roiEndY", "()I", KRD_get_roiEndY),
    Native("KRD_get_flgROI", "()I", KRD_get_flgROI),
    Native("KRD_get_ColorImageData", "()[B", KRD_get_ColorImageData),
    Native("KRD_get_itemPos", "(I)[I", KRD_get_itemPos),
};

bool registerNatives(JNIEnv* env) {
  jclass nativeClass = env->FindClass(kClassPath);
  if (nativeClass == nullptr) {
    env->ExceptionClear();
    KRD_LOG("Native registration unable to find class '%s'", kClassPath);
    return false;
  }
  const jint result = env->RegisterNatives(nativeClass, kMethods, sizeof(kMethods) / sizeof(kMethods[0]));
  if (result < 0) env->ExceptionClear();
  env->DeleteLocalRef(nativeClass);
  if (result < 0) {
    KRD_LOG("RegisterNatives failed for '%s'", kClassPath);
    return false;
  }
  return true;
}

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
    KRD_LOG("ERROR: GetEnv failed");
    return -1;
  }
  if (!registerNatives(env)) {
    KRD_LOG("registerNatives  False");
    KRD_LOG("ERROR: registerNatives failed");
    return -1;
  }
  return JNI_VERSION_1_4;
}
