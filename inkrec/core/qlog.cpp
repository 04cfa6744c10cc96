#include "core/qlog.h"
#include <cxxabi.h>
#include "core/qlib.h"

namespace {

struct QLogInfo {
  u32 level;
  QLogCallback callback;
  QLogBuffer* ring;
  const char* file;
  const char* function;
  u32 messageLevel;
  u32 line;
};

// Belongs to the call inside the engine: a call from another thread is
// turned away before it can log, so one thread at a time writes the line,
// the ring and reaches the callback, and none of it takes a lock.
QLogInfo g_info;
// Set while this thread runs the callback. A call the callback makes may log
// too: its texts go to the ring alone, so the callback is never re-entered.
thread_local bool t_bInCallback = false;

const char* const STRING_LEVEL[] = {"N", "E", "W", "I", "D"};

const char* const QHWR_MSG_TABLE[] = {
    "Unknown error\n", "Null Pointer\n", "Out of memory\n", "Out of range\n", "Invalid arguments\n",
};

struct CodeIndex {
  u32 code;
  u32 index;
};
const CodeIndex QLogCodeIndex[] = {{2, 1}, {3, 2}, {4, 3}, {6, 4}};

bool has_sink() { return g_info.callback != nullptr || g_info.ring != nullptr; }

bool gate_open() { return g_info.level >= g_info.messageLevel && has_sink(); }

// The header lies in the caller's memory: it is read once, so the room and
// the copies agree whatever the caller does to it meanwhile.
void ring_write(QLogBuffer* ring, const u8* text, u32 len) {
  u8* bytes = QLogBufferText(ring);
  const u32 capacity = ring->capacity;
  u32 position = ring->position;
  if (position >= capacity) position = 0;
  const u32 room = capacity - position;
  if (len <= room) {
    QLIB_memcpy(bytes + position, text, len);
    ring->position = position + len;
    return;
  }
  QLIB_memcpy(bytes + position, text, room);
  QLIB_memcpy(bytes, text + room, len - room);
  ring->position = len - room;
}

// Marks this thread as inside the callback for as long as it runs, however
// the callback leaves.
class InCallback {
 public:
  InCallback() { t_bInCallback = true; }
  ~InCallback() { t_bInCallback = false; }
  InCallback(const InCallback&) = delete;
  InCallback& operator=(const InCallback&) = delete;
};

// Runs the callback; an exception it throws ends with it: the text is lost
// to the callback and the call that logged goes on, since nothing may leave
// the C interface by an exception. A thread that ends inside the callback
// (pthread_cancel, pthread_exit) is let go: its unwinding releases the
// engine on the way out. That unwinding is no C++ object, so the handler
// that lets it pass binds its reference to null, as the runtime means it to;
// the undefined-behaviour checks stay off here alone.
__attribute__((no_sanitize_undefined)) void run_callback(QLogCallback callback, const char* text) {
  const InCallback inside;
  try {
    callback(text);
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (...) {}
}

// The calls a callback makes set the line info of their own lines; the line
// being logged gets its own back, for the pieces that follow it.
void deliver(QLogCallback callback, const char* text) {
  const QLogInfo outer = g_info;
  run_callback(callback, text);
  g_info.file = outer.file;
  g_info.function = outer.function;
  g_info.messageLevel = outer.messageLevel;
  g_info.line = outer.line;
}

}  // namespace

bool QLogInCallback() { return t_bInCallback; }

void QLogSetLevel(u32 level) {
  if (level <= QLOG_DEBUG) g_info.level = level;
}

u32 QLogGetLevel() { return g_info.level; }

void QLogSetCallback(QLogCallback callback) {
  if (callback != nullptr) g_info.callback = callback;
}

void QLogSetBuffer(QLogBuffer* block, i32 size) {
  if (block == nullptr || size < QLOG_MIN_BUFFER) return;
  block->capacity = static_cast<u32>(size) - sizeof(QLogBuffer);
  block->flag = 1;
  block->position = 0;
  g_info.ring = block;
}

void QLogSetLineInfo(const char* file, u32 line, const char* function, u32 messageLevel) {
  g_info.file = file;
  g_info.line = line;
  g_info.function = function;
  g_info.messageLevel = messageLevel;
}

void QLogVPrintf(const char* format, va_list args) {
  if (!has_sink()) return;
  u8 text[QLOG_MAX_TEXT + 1];
  const u32 len = QLIB_vsnprintf(text, sizeof text, reinterpret_cast<const u8*>(format), args);
  if (len == 0) return;
  if (g_info.ring != nullptr) ring_write(g_info.ring, text, len);
  if (g_info.callback != nullptr && !t_bInCallback) deliver(g_info.callback, reinterpret_cast<const char*>(text));
}

void QLog(const char* format, ...) {
  if (!gate_open()) return;
  u8 joined[QLOG_MAX_TEXT + 1];
  const u32 level = g_info.messageLevel <= QLOG_DEBUG ? g_info.messageLevel : QLOG_DEBUG;
  // The caller's format becomes part of the new format, so its conversions
  // still take the caller's arguments.
  const u32 len =
      QLIB_snprintf(joined, sizeof joined, reinterpret_cast<const u8*>("[%s] %s(%d) %s: %s"), STRING_LEVEL[level],
                    g_info.file, static_cast<i32>(g_info.line), g_info.function, format);
  if (len == 0) return;
  va_list args;
  va_start(args, format);
  QLogVPrintf(reinterpret_cast<const char*>(joined), args);
  va_end(args);
}

void QLogPrintf(const char* format, ...) {
  if (!gate_open()) return;
  va_list args;
  va_start(args, format);
  QLogVPrintf(format, args);
  va_end(args);
}

const char* QLogGetCodeMessage(u32 code) {
  const u32 plain = code & 0x0FFFFFFFu;
  for (const CodeIndex& row : QLogCodeIndex) {
    if (row.code == plain) return QHWR_MSG_TABLE[row.index];
  }
  return QHWR_MSG_TABLE[0];
}

u32 QLogCode(const char* file, u32 line, const char* function, u32 messageLevel, u32 code) {
  QLogSetLineInfo(file, line, function, messageLevel);
  QLog(QLogGetCodeMessage(code));
  return code;
}

void QLogClear() { g_info = QLogInfo{}; }
