/*
 * Joins text pieces in line_ until a newline, a full buffer or a cut text sends them to the sink.
 */
#include "engine/rel/source/jni/log_lines.h"
#include <cstring>

void LogLines::Add(const char* text, Sink sink) {
  const size_t length = std::strlen(text);
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '\n') {
      End(sink);
      continue;
    }
    if (used_ == kCapacity) End(sink);
    line_[used_++] = text[i];
  }
  if (length >= QLOG_MAX_TEXT && text[length - 1] != '\n') End(sink);
}

void LogLines::End(Sink sink) {
  if (used_ == 0) return;
  // line_ holds one char past kCapacity for this terminator.
  line_[used_] = '\0';
  used_ = 0;
  sink(line_);
}
