#pragma once

namespace android {

// The process's binder state. One per process, made at the first self(),
// which throws std::bad_alloc when it cannot be; pool threads it starts
// become binder threads that wait for work.
class ProcessState {
 public:
  static ProcessState* self();

  // Starts the pool's first thread; one that cannot be made is logged and
  // left out. Later calls do nothing.
  void startThreadPool();

 private:
  ProcessState() = default;
  bool mThreadPoolStarted = false;
};

}  // namespace android
