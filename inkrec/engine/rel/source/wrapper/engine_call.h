// One call inside the engine at a time. The engine's state is process-global,
// so a call that finds another thread inside returns QHWR_BUSY at once and
// changes nothing. A call the engine makes to itself on the same thread (the
// bridge calling the API, Close freeing the sets) goes through. A log
// callback runs inside a call that is using that state: from it only the
// reading calls go in, and every call that could change something is BUSY.
#pragma once

#include "halcyon/guarded.h"

class EngineCall {
 public:
  enum class Access { Reads, Changes };
  explicit EngineCall(Access access);
  ~EngineCall();
  EngineCall(const EngineCall&) = delete;
  EngineCall& operator=(const EngineCall&) = delete;
  bool busy() const { return busy_; }

 private:
  bool busy_ = false;
};

// Opens a function that returns a result code and may change the engine.
#define QHWR_ENTER()                                         \
  const EngineCall engineCall_(EngineCall::Access::Changes); \
  if (engineCall_.busy()) return QHWR_BUSY
// Opens a function that only reads; busy, it returns neutral instead.
#define QHWR_ENTER_READ_OR(neutral)                        \
  const EngineCall engineCall_(EngineCall::Access::Reads); \
  if (engineCall_.busy()) return (neutral)
// Opens a function that returns a result code and only reads.
#define QHWR_ENTER_READ() QHWR_ENTER_READ_OR(QHWR_BUSY)

// Logs what ended a call of the interface by an exception.
void QHWRLogFailure(const char* what);

// In the handler that closes each call of the interface (catch (...)): the
// exception being handled goes no further towards the caller, which could
// only abort on it. Logged, it is answered by `failure`: the code for no
// memory, or the neutral value of a call that answers a value. A thread's
// forced unwind goes on through.
template <typename R>
R QHWRFailed(R failure) {
  return halcyon::Guarded(
      [failure] {
        QHWRLogFailure("no memory");
        return failure;
      },
      [failure](const char* what) {
        QHWRLogFailure(what);
        return failure;
      },
      []() -> R { throw; });
}
