// Every call of the QHWR interface once, with arguments that stay valid for
// a whole session: for the tests that call in while another call runs.
#pragma once
#include <vector>
#include "engine/rel/source/wrapper/qhwr_main.h"

struct QhwrCall {
  const char* name;
  u32 (*call)();  // a value the call answers is cast to u32
  bool reads;     // a reading call: it answers from the log callback
  u32 busy;       // its answer to another thread while a call runs
};

const std::vector<QhwrCall>& QhwrCalls();
