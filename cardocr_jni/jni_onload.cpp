// Registration of the natives on the Java class when the VM loads the library.
#include <mutex>
#include <string>

#include "bridge_log.h"
#include "halcyon/guarded.h"
#include "natives.h"

namespace {

constexpr char kClassPath[] = "com/tql/vcx/Native";

// The bridge keeps one engine and one result for the whole process, so the
// VM gets every native behind one lock: calls from several Java threads are
// taken one at a time rather than freeing each other's buffers. Whatever is
// thrown beneath a native is answered by its failure code, logged, where
// it would end the VM.
std::mutex bridgeLock;

template <typename R>
R Failed(R failure, const char* what) {
  KRD_LOG("the call failed: %s", what);
  return failure;
}

template <auto F, auto failure>
struct Serialised;

template <typename R, typename... A, R (*F)(A...), auto failure>
struct Serialised<F, failure> {
  static R Call(A... args) {
    return halcyon::Guarded([] { return Failed<R>(failure, "no memory"); },
                            [](const char* what) { return Failed<R>(failure, what); },
                            [&] {
                              std::lock_guard<std::mutex> hold(bridgeLock);
                              return F(args...);
                            });
  }
};

// The VM's record takes its names as char*, though it never writes them.
template <typename F>
JNINativeMethod Native(const char* name, const char* signature, F* function) {
  return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

const JNINativeMethod kMethods[] = {
    Native("KRD_Recognize", "([B[BII[I)I", Serialised<KRD_Recognize, -1>::Call),
    Native("KRD_InitEngine", "()I", Serialised<KRD_InitEngine, -4>::Call),
    Native("KRD_CloseEngine", "()I", Serialised<KRD_CloseEngine, 0>::Call),
    Native("KRD_LoadTemplateData", "([BI)I", Serialised<KRD_LoadTemplateData, -2>::Call),
    Native("KRD_get_lineNum", "()I", Serialised<KRD_get_lineNum, 0>::Call),
    Native("KRD_get_itemType", "(I)I", Serialised<KRD_get_itemType, 0>::Call),
    Native("KRD_get_itemText2", "(I)Ljava/lang/String;", Serialised<KRD_get_itemText2, nullptr>::Call),
    Native("KRD_DetectEdge", "([B)I", Serialised<KRD_DetectEdge, 0>::Call),
    Native("KRD_get_imageRoiWidth", "()I", Serialised<KRD_get_imageRoiWidth, 0>::Call),
    Native("KRD_get_imageRoiHeight", "()I", Serialised<KRD_get_imageRoiHeight, 0>::Call),
    Native("KRD_get_roiX", "()I", Serialised<KRD_get_roiX, 0>::Call),
    Native("KRD_get_roiY", "()I", Serialised<KRD_get_roiY, 0>::Call),
    Native("KRD_get_roiEndX", "()I", Serialised<KRD_get_roiEndX, 0>::Call),
    Native("KRD_get_roiEndY", "()I", Serialised<KRD_get_roiEndY, 0>::Call),
    Native("KRD_get_flgROI", "()I", Serialised<KRD_get_flgROI, 0>::Call),
    Native("KRD_get_ColorImageData", "()[B", Serialised<KRD_get_ColorImageData, nullptr>::Call),
    Native("KRD_get_itemPos", "(I)[I", Serialised<KRD_get_itemPos, nullptr>::Call),
};

// The VM's error (which class, which method), as "java.lang.NoSuchMethodError: ...".
std::string describe(JNIEnv* env, jthrowable error) {
  std::string text;
  jclass type = env->FindClass("java/lang/Throwable");
  jmethodID toString = type == nullptr ? nullptr : env->GetMethodID(type, "toString", "()Ljava/lang/String;");
  auto string = toString == nullptr ? nullptr : static_cast<jstring>(env->CallObjectMethod(error, toString));
  const char* chars = string == nullptr || env->ExceptionCheck() ? nullptr : env->GetStringUTFChars(string, nullptr);
  if (chars != nullptr) {
    text = chars;
    env->ReleaseStringUTFChars(string, chars);
  }
  env->ExceptionClear();
  return text;
}

// Without an error pending, the VM answers a refused load with "unsupported
// JNI version 0xFFFFFFFF" and the cause is only in the log. This one names the
// class and carries the VM's own error as its cause; the log gets the same.
void refuseLoad(JNIEnv* env, jthrowable cause, const char* message) {
  const std::string reason = cause == nullptr ? "" : describe(env, cause);
  KRD_LOG("%s%s%s", message, reason.empty() ? "" : ": ", reason.c_str());
  jclass type = env->FindClass("java/lang/UnsatisfiedLinkError");
  if (type == nullptr) return;
  jmethodID init = env->GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
  jstring text = init == nullptr ? nullptr : env->NewStringUTF(message);
  jobject error = text == nullptr ? nullptr : env->NewObject(type, init, text);
  if (error == nullptr) return;
  if (cause != nullptr) {
    jmethodID initCause = env->GetMethodID(type, "initCause", "(Ljava/lang/Throwable;)Ljava/lang/Throwable;");
    if (initCause != nullptr) env->DeleteLocalRef(env->CallObjectMethod(error, initCause, cause));
    env->ExceptionClear();
  }
  env->Throw(static_cast<jthrowable>(error));
}

// The VM's error, taken so that further calls may be made.
jthrowable takeError(JNIEnv* env) {
  jthrowable error = env->ExceptionOccurred();
  env->ExceptionClear();
  return error;
}

bool registerNatives(JNIEnv* env) {
  jclass nativeClass = env->FindClass(kClassPath);
  if (nativeClass == nullptr) {
    KRD_LOG("Native registration unable to find class '%s'", kClassPath);
    refuseLoad(env, takeError(env),
               "libKRDjni: the class that loads it must see com.tql.vcx.Native, where it registers its natives");
    return false;
  }
  const jint result = env->RegisterNatives(nativeClass, kMethods, sizeof(kMethods) / sizeof(kMethods[0]));
  if (result < 0) {
    KRD_LOG("RegisterNatives failed for '%s'", kClassPath);
    jthrowable cause = takeError(env);
    // The VM binds the natives one by one and keeps those before the one it
    // refused: the library stays mapped, so they would answer.
    env->UnregisterNatives(nativeClass);
    env->ExceptionClear();
    refuseLoad(env, cause,
               "libKRDjni: com.tql.vcx.Native lacks one of its natives or declares it with another signature");
  }
  env->DeleteLocalRef(nativeClass);
  return result >= 0;
}

jint Load(JavaVM* vm) {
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

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  return halcyon::Guarded([] { return Failed<jint>(-1, "no memory"); },
                          [](const char* what) { return Failed<jint>(-1, what); }, [&] { return Load(vm); });
}
