// One call inside the engine at a time. The engine's state is process-global,
// so a call that finds another thread inside returns QHWR_BUSY at once and
// changes nothing. A call made from inside a call on the same thread (the
// bridge calling the API, a log callback calling back) goes through.
#pragma once

class EngineCall {
 public:
  EngineCall();
  ~EngineCall();
  EngineCall(const EngineCall&) = delete;
  EngineCall& operator=(const EngineCall&) = delete;
  bool busy() const { return busy_; }

 private:
  bool busy_ = false;
};

// Opens a function that returns a result code.
#define QHWR_ENTER()            \
  const EngineCall engineCall_; \
  if (engineCall_.busy()) return QHWR_BUSY
