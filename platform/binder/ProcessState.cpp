#include <binder/ProcessState.h>

#include <binder/IPCThreadState.h>

#include <mutex>
#include <thread>

namespace android {

namespace {
std::mutex gProcessLock;
}  // namespace

ProcessState* ProcessState::self() {
  // Never destroyed: pool threads may outlive main's return.
  static ProcessState* const instance = new ProcessState();
  return instance;
}

void ProcessState::startThreadPool() {
  std::lock_guard<std::mutex> lock(gProcessLock);
  if (mThreadPoolStarted) return;
  mThreadPoolStarted = true;
  std::thread([] { IPCThreadState::self()->joinThreadPool(false); }).detach();
}

}  // namespace android
