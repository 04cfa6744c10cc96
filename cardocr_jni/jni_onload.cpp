// Registration of the natives on the Java class when the VM loads the library.
#include <mutex>

#include "bridge_log.h"
#include "natives.h"

namespace {

constexpr char kClassPath[] = "com/tql/vcx/Native";

// The bridge keeps one engine and one result for the whole process, so the
// VM gets every native behind one lock: calls from several Java threads are
// taken one at a time rather than freeing each other's buffers.
std::mutex bridgeLock;

template <auto F>
struct Serialised;

template <typename R, typename... A, R (*F)(A...)>
struct Serialised<F> {
  static R Call(A... args) {
    std::lock_guard<std::mutex> hold(bridgeLock);
    return F(args...);
  }
};

// The VM's record takes its names as char*, though it never writes them.
template <typename F>
JNINativeMethod Native(const char* name, const char* signature, F* function) {
  return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

const JNINativeMethod kMethods[] = {
    Native("KRD_Recognize", "([B[BII[I)I", Serialised<KRD_Recognize>::Call),
    Native("KRD_InitEngine", "()I", Serialised<KRD_InitEngine>::Call),
    Native("KRD_CloseEngine", "()I", Serialised<KRD_CloseEngine>::Call),
    Native("KRD_LoadTemplateData", "([BI)I", Serialised<KRD_LoadTemplateData>::Call),
    Native("KRD_get_lineNum", "()I", Serialised<KRD_get_lineNum>::Call),
    Native("KRD_get_itemType", "(I)I", Serialised<KRD_get_itemType>::Call),
    Native("KRD_get_itemText2", "(I)Ljava/lang/String;", Serialised<KRD_get_itemText2>::Call),
    Native("KRD_DetectEdge", "([B)I", Serialised<KRD_DetectEdge>::Call),
    Native("KRD_get_imageRoiWidth", "()I", Serialised<KRD_get_imageRoiWidth>::Call),
    Native("KRD_get_imageRoiHeight", "()I", Serialised<KRD_get_imageRoiHeight>::Call),
    Native("KRD_get_roiX", "()I", Serialised<KRD_get_roiX>::Call),
    Native("KRD_get_roiY", "()I", Serialised<KRD_get_roiY>::Call),
    Native("KRD_get_roiEndX", "()I", Serialised<KRD_get_roiEndX>::Call),
    Native("KRD_get_roiEndY", "()I", Serialised<KRD_get_roiEndY>::Call),
    Native("KRD_get_flgROI", "()I", Serialised<KRD_get_flgROI>::Call),
    Native("KRD_get_ColorImageData", "()[B", Serialised<KRD_get_ColorImageData>::Call),
    Native("KRD_get_itemPos", "(I)[I", Serialised<KRD_get_itemPos>::Call),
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
