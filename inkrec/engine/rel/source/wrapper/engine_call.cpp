/*
 * Admits one thread at a time through an atomic flag, with a per-thread depth that lets nested
 * calls pass and leaves the release to the outermost.
 */
#include "engine/rel/source/wrapper/engine_call.h"
#include <atomic>
#include "core/qlog.h"

namespace {

const char kSource[] = "wrapper/engine_call.cpp";

std::atomic<bool> s_bInUse{false};
thread_local int t_nDepth = 0;  // calls of this thread inside the engine

}  // namespace

EngineCall::EngineCall(Access access) {
  if (access == Access::Changes && QLogInCallback()) {
    busy_ = true;
  } else if (t_nDepth > 0 || !s_bInUse.exchange(true, std::memory_order_acquire)) {
    ++t_nDepth;
  } else {
    busy_ = true;
  }
}

EngineCall::~EngineCall() {
  // A refused call never raised the depth, so lowering it here would release a flag it does not
  // hold.
  if (busy_) return;
  if (--t_nDepth == 0) s_bInUse.store(false, std::memory_order_release);
}

void QHWRLogFailure(const char* what) { QLOG_AT(kSource, QLOG_ERROR, "the call failed: %s\n", what); }
