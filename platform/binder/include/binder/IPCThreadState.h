#pragma once

namespace android {

// The calling thread's binder state.
class IPCThreadState {
 public:
  static IPCThreadState* self();

  // Makes the calling thread a pool thread. Without a driver there is no
  // work to wait for, so the thread idles and the call does not return.
  void joinThreadPool(bool isMain = true);
};

}  // namespace android
