// The engine's log texts as lines, one log entry a line. The engine ends each
// line with "\n" and writes some in pieces (a candidate's trace comes as "\t",
// one piece a code and "\n"), where the Android log takes each text as an
// entry of its own and ends it with a newline of its own.
#pragma once
#include <cstddef>
#include "core/qlog.h"

class LogLines {
 public:
  using Sink = void (*)(const char* line);

  // Adds a text; hands each line it completes to sink, without its "\n".
  // Empty lines are dropped. A text the log cut at its longest ends its line,
  // having lost its "\n", and so does a line too long to hold.
  void Add(const char* text, Sink sink);

 private:
  void End(Sink sink);

  static constexpr size_t kCapacity = 2 * QLOG_MAX_TEXT;
  char line_[kCapacity + 1] = {};
  size_t used_ = 0;
};
