#define LOG_TAG "ProcessState"
#include <binder/ProcessState.h>

#include <binder/IPCThreadState.h>
#include <log/log.h>

#include <pthread.h>
#include <cstring>
#include <mutex>

namespace android {

namespace {

std::mutex gProcessLock;

void* pool_thread_main(void*) {
  IPCThreadState::self()->joinThreadPool(false);
  return nullptr;
}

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
  // As the platform's pool does, a thread that cannot be made is logged and
  // left out: the caller's own join serves binder all the same.
  pthread_t thread;
  int error = pthread_create(&thread, nullptr, pool_thread_main, nullptr);
  if (error != 0) {
    ALOGE("cannot start a binder pool thread: %s", strerror(error));
    return;
  }
  pthread_detach(thread);
}

}  // namespace android
