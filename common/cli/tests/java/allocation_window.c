/* The natives of AllocationWindow: the preloaded fail_nth_alloc's window,
 * found by name when the class loads, so that it loads without it too. */
#include <dlfcn.h>
#include <jni.h>

static void (*window_arm)(unsigned long);
static unsigned long (*window_disarm)(void);

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
  (void)vm;
  (void)reserved;
  *(void**)&window_arm = dlsym(RTLD_DEFAULT, "FailAllocArm");
  *(void**)&window_disarm = dlsym(RTLD_DEFAULT, "FailAllocDisarm");
  return JNI_VERSION_1_4;
}

JNIEXPORT jboolean JNICALL Java_AllocationWindow_arm(JNIEnv* env, jclass type, jlong n) {
  (void)env;
  (void)type;
  if (window_arm == NULL || window_disarm == NULL) return JNI_FALSE;
  window_arm((unsigned long)n);
  return JNI_TRUE;
}

JNIEXPORT jlong JNICALL Java_AllocationWindow_disarm(JNIEnv* env, jclass type) {
  (void)env;
  (void)type;
  return window_disarm != NULL ? (jlong)window_disarm() : 0;
}
