// QLog: leveled logging of the API layer into a callback and a ring buffer.
// Silent until the application sets a level and installs a sink.
#pragma once
#include <cstdarg>
#include "core/types.h"
#include "inkrec/qhwr_api.h"

// Message levels: 0 N, 1 E, 2 W, 3 I, 4 D.
enum : u32 { QLOG_NONE = 0, QLOG_ERROR = 1, QLOG_WARNING = 2, QLOG_INFO = 3, QLOG_DEBUG = 4 };

// Longest text delivered to a sink, without its terminator.
constexpr u32 QLOG_MAX_TEXT = 255;

// QLogCallback and QLogBuffer, the application's sinks, are part of the API.
static_assert(sizeof(QLogBuffer) == 12, "the ring header is three words");
inline u8* QLogBufferText(QLogBuffer* b) { return reinterpret_cast<u8*>(b + 1); }

// Smallest block that holds one whole text.
constexpr i32 QLOG_MIN_BUFFER = static_cast<i32>(sizeof(QLogBuffer) + QLOG_MAX_TEXT + 1);

void QLogSetLevel(u32 level);
u32 QLogGetLevel();
void QLogSetCallback(QLogCallback callback);
// Refuses a null block or one too small to hold one text.
void QLogSetBuffer(QLogBuffer* block, i32 size);
void QLogSetLineInfo(const char* file, u32 line, const char* function, u32 messageLevel);
void QLog(const char* format, ...);
void QLogPrintf(const char* format, ...);
void QLogVPrintf(const char* format, va_list args);
const char* QLogGetCodeMessage(u32 code);
u32 QLogCode(const char* file, u32 line, const char* function, u32 messageLevel, u32 code);
void QLogClear();
// True while this thread runs the log callback.
bool QLogInCallback();

// A log line from the calling function; src is the module's source path.
#define QLOG_AT(src, lvl, ...) (QLogSetLineInfo((src), __LINE__, __func__, (lvl)), QLog(__VA_ARGS__))
// Logs the message of code at the error level and yields code.
#define QLOG_CODE(src, code) QLogCode((src), __LINE__, __func__, QLOG_ERROR, (code))

// Addresses are printed as the 32-bit words the log format was made for.
inline u32 QLogAddr(const void* p) { return static_cast<u32>(reinterpret_cast<uintptr_t>(p)); }
