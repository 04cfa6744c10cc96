#pragma once

namespace android {

// The process's binder state. One per process; pool threads it starts
// become binder threads that wait for work.
class ProcessState {
 public:
  static ProcessState* self();

  // Starts the pool's first thread. Later calls do nothing.
  void startThreadPool();

 private:
  ProcessState() = default;
  bool mThreadPoolStarted = false;
};

}  // namespace android
