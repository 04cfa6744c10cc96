/*
 * Gives each thread its own state object and parks a thread that joins the pool in an endless
 * wait, which no spurious wakeup can end.
 */
#include <binder/IPCThreadState.h>

#include <condition_variable>
#include <mutex>

namespace android {

namespace {
std::mutex gPoolLock;
std::condition_variable gPoolWork;  // nobody posts work here
}  // namespace

IPCThreadState* IPCThreadState::self() {
  static thread_local IPCThreadState state;
  return &state;
}

void IPCThreadState::joinThreadPool(bool /*isMain*/) {
  std::unique_lock<std::mutex> lock(gPoolLock);
  for (;;) gPoolWork.wait(lock);
}

}  // namespace android
