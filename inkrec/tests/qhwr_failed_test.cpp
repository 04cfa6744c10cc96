// A call of the interface answers for what is thrown beneath it, logged at
// level 1, and lets a thread that ends inside it end.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/qlog.h"
#include "engine/rel/source/wrapper/engine_call.h"
#include "inkrec/qhwr_api.h"

namespace {

// The callback is a plain function that carries no state of its own, so the lines go to a global;
// one entry is one text the callback received.
std::vector<std::string> g_lines;
void collect(const char* text) { g_lines.emplace_back(text); }

// A call that throws, closed as every call of the interface is.
u32 Throwing(const std::function<void()>& thrower) try {
  thrower();
  return QHWR_OK;
} catch (...) {
  // Called inside the handler, while the exception is still the current one, so it can be told
  // apart there without being passed along.
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

TEST(QHWRFailed, AnswersNoMemoryForWhatIsThrownAndLogsIt) {
  struct Case {
    const char* sentence;
    std::function<void()> thrower;
    const char* logged;
  };
  const Case cases[] = {
      {"memory that runs out", [] { throw std::bad_alloc(); }, "no memory"},
      {"a standard exception", [] { throw std::length_error("vector::_M_default_append"); },
       "vector::_M_default_append"},
      {"an exception of no standard type", [] { throw 3; }, "an exception of no standard type"},
  };
  QLogClear();
  QLogSetCallback(collect);
  QLogSetLevel(1);
  for (const Case& c : cases) {
    // Emptied for each case, so the size of 1 below counts this case's text alone.
    g_lines.clear();
    EXPECT_EQ(Throwing(c.thrower), static_cast<u32>(QHWR_OUT_OF_MEMORY)) << c.sentence;
    ASSERT_EQ(g_lines.size(), 1u) << c.sentence;
    EXPECT_NE(g_lines[0].find(std::string("the call failed: ") + c.logged + "\n"), std::string::npos)
        << c.sentence << ": " << g_lines[0];
  }
  QLogClear();
}

TEST(QHWRFailed, LetsAThreadThatEndsInsideACallEnd) {
  // Static because the thread function is a lambda without captures, as pthread_create needs a
  // plain function pointer.
  static bool answered = false;
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, nullptr,
                [](void*) -> void* {
                  // With glibc, pthread_exit unwinds the stack in a way that catch (...) also
                  // stops, so the handler above runs here too; the unwinding has to go on from it,
                  // or the next line would be reached or the process aborted.
                  Throwing([] { pthread_exit(nullptr); });
                  answered = true;
                  return nullptr;
                },
                nullptr),
            0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  EXPECT_FALSE(answered) << "the thread's end was answered as a failure";
}

}  // namespace
