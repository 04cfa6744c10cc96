// Test seam for the Java tests: holds the engine from one Java thread, inside
// a reading call whose log callback waits, until another thread lets it go.
// Every call made meanwhile meets a held engine, without any timing.
#include <inkrec/qhwr_api.h>
#include <jni.h>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex s_lock;
std::condition_variable s_changed;
bool s_held = false;
bool s_released = false;

void wait_for_release(const char*) {
  std::unique_lock<std::mutex> hold(s_lock);
  s_held = true;
  s_changed.notify_all();
  s_changed.wait(hold, [] { return s_released; });
}

}  // namespace

extern "C" {

// Runs QHWRGetInkCount with the waiting callback installed and the log open,
// and returns its answer once released. The bridge's own callback comes back
// with the next Create.
JNIEXPORT jint JNICALL Java_QHWRHold_hold(JNIEnv*, jclass) {
  {
    const std::lock_guard<std::mutex> hold(s_lock);
    s_held = false;
    s_released = false;
  }
  QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, reinterpret_cast<void*>(&wait_for_release));
  uint32_t level = 3;
  QHWRSetParam(QHWR_PARAM_LOG_LEVEL, &level);
  int32_t count = 0;
  return static_cast<jint>(QHWRGetInkCount(&count));
}

JNIEXPORT void JNICALL Java_QHWRHold_awaitHeld(JNIEnv*, jclass) {
  std::unique_lock<std::mutex> hold(s_lock);
  s_changed.wait(hold, [] { return s_held; });
}

JNIEXPORT void JNICALL Java_QHWRHold_release(JNIEnv*, jclass) {
  const std::lock_guard<std::mutex> hold(s_lock);
  s_released = true;
  s_changed.notify_all();
}

}  // extern "C"
